#pragma once
// Text as 16-bit code units and as single bytes: the wire codec works on code units and cuts
// each to its low byte, so both client and server convert through these helpers.

#include <string>
#include <string_view>

namespace nestora::protocol {

/// True when every byte is below 0x80: then the text is its own UTF-16 units, low bytes and
/// ISO-8859-1 reading, and the conversions below may be skipped.
bool isAscii(std::string_view text);

/// The UTF-16 code units of UTF-8 text. Malformed UTF-8 becomes U+FFFD, one per bad sequence.
std::u16string toUtf16(std::string_view utf8);

/// UTF-8 of 16-bit code units. Surrogate pairs join into one character; a lone half becomes
/// U+FFFD.
std::string fromUtf16(std::u16string_view units);

/// One byte per code unit of the text: its low 8 bits (U+041F gives 0x1F).
std::string lowBytes(std::string_view utf8);

/// Bytes read as ISO-8859-1: each byte becomes the character with that code, written as UTF-8.
std::string latin1ToUtf8(std::string_view bytes);

/// Bytes read as UTF-8. Bad sequences become U+FFFD; a surrogate pair written as two
/// three-byte sequences (as the URL encoder writes astral characters) joins into one character.
std::u16string decodeUtf8Lenient(std::string_view bytes);

}  // namespace nestora::protocol
