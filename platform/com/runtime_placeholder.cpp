// Replaced by the runtime's sources.
