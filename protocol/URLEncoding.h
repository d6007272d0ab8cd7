#pragma once
// Percent-encoding of free text, so text beyond Latin-1 survives the 8-bit wire codec.

#include <string>
#include <string_view>

namespace nestora {

/// Static text functions that carry free text (pet names, notification texts) through the
/// wire. Texts are UTF-8; where a step yields "one character per byte", each byte is the
/// character with that code (U+0000 to U+00FF).
class URLEncoding {
public:
    /// UTF-8 bytes of every 16-bit unit on its own, one character per byte; each surrogate
    /// half becomes three bytes (no four-byte sequences).
    static std::string utf8Encode(std::string_view text);
    /// "0"-"9", "A"-"Z", "a"-"z", "-", "_", ".", "~" stay; every other character (taken as its
    /// low byte) becomes "%" and two upper-case hexadecimal digits. A blank is "%20".
    static std::string urlEncode(std::string_view text);
    /// Line breaks folded to "\n", then `utf8Encode`, then `urlEncode`.
    static std::string encode(std::string_view text);
    /// "+" becomes a blank; then each "%" followed by two characters that are not "%" becomes
    /// one character whose code is their hexadecimal value (0 when the first is no digit).
    /// Other "%" stay; a character produced by an escape is not read again.
    static std::string decode(std::string_view text);
    /// Each character taken as one byte and the bytes read as UTF-8 (bad sequences become
    /// U+FFFD; characters above U+00FF, which are no byte, are kept as they are).
    static std::string setToUTF8(std::string_view text);
};

}  // namespace nestora
