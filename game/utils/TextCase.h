#pragma once
// Upper-casing of the ASCII names the content uses.

#include <algorithm>
#include <cctype>
#include <string>

namespace nestora {

/// The text with its ASCII letters in upper case (names of pictures, layouts and colours).
inline std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace nestora
