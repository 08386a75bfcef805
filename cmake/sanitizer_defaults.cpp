// Linked into every program of the sanitizer tree: the leak checker reads the project's suppression file
// without anybody having to set LSAN_OPTIONS. An LSAN_OPTIONS of the environment still adds to it.

#include "engine/core/BuildPaths.h"

namespace {

// The sanitizers ask before any constructor has run, so the text is put together by hand in a buffer that
// needs no initialisation. The build compiles this file without instrumentation: its reads happen before
// the sanitizers' shadow memory is mapped.
char* appendText(char* out, const char* end, const char* text) {
    while (*text && out < end) *out++ = *text++;
    return out;
}

}  // namespace

extern "C" const char* __lsan_default_options() {
    static char options[4096];
    if (!options[0]) {
        const char* end = options + sizeof options - 1;
        char* out = appendText(options, end, "suppressions=");
        out = appendText(out, end, ZQ_SOURCE_DIR);
        appendText(out, end, "/tools/lsan-suppressions.txt:print_suppressions=0");
    }
    return options;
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
