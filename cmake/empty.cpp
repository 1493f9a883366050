// Anchor source: the shared object is its static archive, linked whole.
