/*
 * Gives the fuzz entries their shared failure reporting, scratch space and UTF-8 check. The
 * failure handler and the scratch folder are function-local statics, created on first use and then
 * shared by the whole process. A failure goes to the installed handler, or is printed and aborts
 * the process when there is none. Entries put their files below the one scratch folder, which is
 * deleted at normal exit.
 */
#include "fuzz/entries/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "vexel/runtime/LogSink.h"

namespace nestora::fuzz {

namespace {

FailureFn& failureHandler() {
    static FailureFn handler;
    return handler;
}

class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() /
                               ("nestora-fuzz-" + std::to_string(getpid()) + "-XXXXXX"))
                                  .string();
        // mkdtemp replaces the six X characters inside the string itself, so path may be taken
        // from it only after the call has succeeded.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~Scratch() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

}  // namespace

// Passing an empty function brings back the default of printing and aborting.
void setFailureHandler(FailureFn handler) {
    failureHandler() = std::move(handler);
}

void fail(const std::string& what) {
    // With a handler installed, fail returns if the handler does, so callers must be able to carry
    // on after a broken promise.
    if (failureHandler()) {
        failureHandler()(what);
        return;
    }
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
    std::abort();
}

void silenceLogs() {
    vexel::setLogSink([](const std::string&) {});
}

const std::filesystem::path& scratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

// Removes the contents but keeps the folder. A folder that does not exist yields no entries and is
// left uncreated.
void emptyFolder(const std::filesystem::path& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 are left out because they could only begin two-byte forms of codes below 0x80.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Refuses codes written longer than needed, surrogates, and values past the Unicode range.
        // E2 82 AC gives 0x20AC and passes; E0 80 80 gives 0, below 0x800, and fails; ED A0 80
        // gives the surrogate 0xD800 and fails.
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace nestora::fuzz
