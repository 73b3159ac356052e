// Replaced by the text helpers' sources.
