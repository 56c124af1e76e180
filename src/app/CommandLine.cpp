// CommandLine: in progress.
