/*
 * Reads a small file and splits its single line at the first colon into the two halves of an App.
 */
#include "game/mobile/TestSocialApp.h"

#include <fstream>

namespace nestora {

namespace {
constexpr std::size_t kMaxFileBytes = 1024;
}  // namespace

std::optional<TestSocNetwork::App> readTestSocialApp(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return std::nullopt;
    }
    // One byte over the limit is asked for, so 1025 bytes read prove the file too large without
    // loading the rest.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        error = file + " is larger than 1 KiB";
        return std::nullopt;
    }
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const auto colon = text.find(':');
    // Both halves must be non-empty, and a line break still left here means a second line. Later
    // colons stay in the second half: "12:a:b" gives "12" and "a:b".
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size() ||
        text.find_first_of("\r\n") != std::string::npos) {
        error = file + " does not hold one line APP_ID:SECRET";
        return std::nullopt;
    }
    error.clear();
    return TestSocNetwork::App{text.substr(0, colon), text.substr(colon + 1)};
}

}  // namespace nestora
