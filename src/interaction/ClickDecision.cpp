// ClickDecision: in progress.
