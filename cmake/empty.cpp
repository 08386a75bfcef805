// Keeps a library target valid while its folders hold no source yet.
