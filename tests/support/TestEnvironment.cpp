// What every test program needs of its environment, built in: plain `ctest` in a build tree,
// a test program started by hand and `ctest --preset dev` then run alike. The environment
// still wins where it says otherwise (the whole-program runs turn leak checks off).

#include <cstdlib>

extern "C" {

// Read by the sanitiser runtimes before main; unused in builds without them.
const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=0";
}
const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}
// Leaks inside system libraries that are not ours to fix.
const char* __lsan_default_options() {
    return "suppressions=" NESTORA_SOURCE_DIR "/tests/lsan.supp";
}
}

namespace {

// Sound without a sound card, and no shader cache left behind by the GL driver. Four raster
// threads for the software GL: with one a processor, the leak checker's end-of-program stop of
// every thread crashed now and then in a drawing program whose tests had all passed.
const bool environmentSet = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    setenv("LP_NUM_THREADS", "4", 0);
    return true;
}();

}  // namespace
