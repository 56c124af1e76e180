// Decode: in progress.
