// Linked into every program of the sanitizer tree: the leak checker reads the project's suppression file
// without anybody having to set LSAN_OPTIONS. An LSAN_OPTIONS of the environment still adds to it.

extern "C" const char* __lsan_default_options() {
    return "suppressions=" ZQ_SOURCE_DIR "/tools/lsan-suppressions.txt:print_suppressions=0";
}

// A report of undefined behaviour comes with the stack that led to it.
extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

// Libraries are never unloaded here. The system GL driver libraries that the SDL offscreen window loads
// keep memory after they are unloaded; once unloaded, the leak checker cannot tell which library a stack
// frame belonged to, and the suppressions by library name would not match. Keeping every library mapped
// until exit lets the report name them.
extern "C" int dlclose(void*) {
    return 0;
}
