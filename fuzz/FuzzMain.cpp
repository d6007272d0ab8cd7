// The libFuzzer program of one target; the build names the entry it runs.

#include <cstddef>
#include <cstdint>

#include "fuzz/entries/FuzzEntries.h"

#ifndef NESTORA_FUZZ_ENTRY
#error "NESTORA_FUZZ_ENTRY names the entry of this fuzz target"
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nestora::fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return nestora::fuzz::NESTORA_FUZZ_ENTRY(data, size);
}
