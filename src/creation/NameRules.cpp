// NameRules: in progress.
