#pragma once
// The game's own Base64: 8 bits per character, a line feed after every 76 output characters.

#include <string>
#include <string_view>

namespace nestora {

/// Base64 of the command and reply bodies. Text is cut to one byte per 16-bit unit on the way
/// in and read back one byte per character (ISO-8859-1) on the way out, as both ends expect.
class Base64 {
public:
    /// Base64 of the low byte of every 16-bit unit of the text (U+041F becomes 0x1F).
    static std::string Encode(std::string_view text);
    /// The bytes of Base64 text, each read as the character with that code (0 to 255).
    static std::string Decode(std::string_view text);

    /// Base64 of raw bytes, with the same line feeds as `Encode`.
    static std::string EncodeBytes(std::string_view bytes);
    /// The raw bytes of Base64 text. Characters outside the alphabet (padding, blanks, line
    /// feeds, anything else) are skipped wherever they stand; a lone last character gives
    /// nothing.
    static std::string DecodeBytes(std::string_view text);
};

}  // namespace nestora
