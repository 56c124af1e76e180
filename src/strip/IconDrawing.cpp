// IconDrawing: in progress.
