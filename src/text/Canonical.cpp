// Canonical: in progress.
