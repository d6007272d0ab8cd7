/*
 * Decodes form bodies held whole in memory into multimaps, so a repeated name keeps all its
 * values. For multipart data, multipartBoundary() takes the boundary from the Content-Type, and
 * addMultipartParts() walks the body with it, reading each part's head through readPartHead() and
 * headerParameter(). Parsing works on views into the caller's text, and results are copied out as
 * strings.
 */
#include "server/http/FormDecoding.h"

#include <strings.h>

#include <cctype>

namespace nestora::server {

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

/// The value of `name=...` in a header's parameters ("form-data; name=\"a\""), unquoted.
std::string headerParameter(std::string_view header, std::string_view name) {
    size_t at = 0;
    while ((at = header.find(';', at)) != std::string_view::npos) {
        std::string_view rest = trimmed(header.substr(++at));
        // The size test makes the character after the name valid to look at, and the '=' there
        // keeps filename* from matching filename.
        if (rest.size() > name.size() && ::strncasecmp(rest.data(), name.data(), name.size()) == 0 &&
            rest[name.size()] == '=') {
            std::string_view value = rest.substr(name.size() + 1);
            if (!value.empty() && value.front() == '"') {
                size_t close = value.find('"', 1);
                // For "a" with its quotes, close is 2 and substr(1, 1) gives a; without a closing
                // quote, the rest of the header is the value.
                return std::string(value.substr(1, close == std::string_view::npos ? value.npos : close - 1));
            }
            return std::string(trimmed(value.substr(0, value.find(';'))));
        }
    }
    return {};
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && ::strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

/// Reads a part's head lines into its name and `part`. False without a form-data name.
bool readPartHead(std::string_view head, std::string& name, FormPart& part) {
    size_t at = 0;
    while (at < head.size()) {
        size_t end = head.find("\r\n", at);
        if (end == std::string_view::npos) end = head.size();
        std::string_view line = head.substr(at, end - at);
        // The last line has no line break of its own, so this passes the head's size and ends the
        // loop.
        at = end + 2;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view key = trimmed(line.substr(0, colon));
        std::string_view value = trimmed(line.substr(colon + 1));
        // The length turns the prefix test into an exact match that ignores case.
        if (startsWithNoCase(key, "Content-Disposition") && key.size() == 19) {
            name = headerParameter(value, "name");
            part.filename = headerParameter(value, "filename");
        } else if (startsWithNoCase(key, "Content-Type") && key.size() == 12) {
            part.contentType = std::string(value);
        }
    }
    return !name.empty();
}
}  // namespace

std::string percentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Both digits must lie inside the text: %41 gives 4 * 16 + 1 = 65, the letter A, while a
        // final %4 is copied unchanged.
        if (c == '%' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                // Skipping the digits keeps decoded output from being decoded again: %2541 becomes
                // %41.
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return out;
}

void addUrlEncodedFields(std::string_view text, std::multimap<std::string, std::string>& fields) {
    while (!text.empty()) {
        size_t amp = text.find('&');
        // Cut before decoding, so an encoded %26 or %3D stays part of its key or value.
        std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        std::string key = percentDecode(pair.substr(0, eq), true);
        std::string value =
            eq == std::string_view::npos ? std::string() : percentDecode(pair.substr(eq + 1), true);
        fields.emplace(std::move(key), std::move(value));
    }
}

std::string multipartBoundary(std::string_view contentType) {
    if (!startsWithNoCase(contentType, "multipart/form-data")) return {};
    return headerParameter(contentType, "boundary");
}

bool addMultipartParts(std::string_view body, std::string_view boundary,
                       std::multimap<std::string, FormPart>& parts) {
    if (boundary.empty()) return false;
    const std::string delimiter = "--" + std::string(boundary);
    const std::string between = "\r\n" + delimiter;
    if (!body.starts_with(delimiter)) {
        size_t first = body.find(between);
        if (first == std::string_view::npos) return false;
        body.remove_prefix(first + 2);  // a preamble before the first delimiter is ignored
    }
    body.remove_prefix(delimiter.size());
    for (;;) {
        // Each round starts with body just behind a delimiter. With boundary b, content 12
        // followed by a line break and --b-- leaves -- for the next round, which ends the parse
        // and ignores what follows.
        if (body.starts_with("--")) return true;  // the closing delimiter
        if (!body.starts_with("\r\n")) return false;
        body.remove_prefix(2);
        size_t headEnd = body.find("\r\n\r\n");
        if (headEnd == std::string_view::npos) return false;
        std::string name;
        FormPart part;
        bool named = readPartHead(body.substr(0, headEnd), name, part);
        body.remove_prefix(headEnd + 4);
        size_t end = body.find(between);
        // Parts added in earlier rounds stay in the map, so after false it may hold some of the
        // body's parts.
        if (end == std::string_view::npos) return false;
        part.content = std::string(body.substr(0, end));
        if (named) parts.emplace(std::move(name), std::move(part));
        body.remove_prefix(end + between.size());
    }
}

}  // namespace nestora::server
