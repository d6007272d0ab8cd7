/*
 * Turns tab-separated text into rows of translations and writes one language column back out as
 * XML. parse reads line by line, takes the languages from the first row that is neither blank nor
 * a comment, and keeps a row only if it passes each check. Problems are collected in errors_
 * instead of stopping at the first bad row, so a caller must look at errors() before using the
 * table. document relies on those checks: isKey has made each key usable as an element name, and
 * keys_ and texts_ have the same length and order.
 */
#include "tools/text-compiler/TextTable.h"

#include <pugixml.hpp>

#include <set>
#include <sstream>

namespace nestora::content {
namespace {

// Empty cells are kept, so the result has one cell more than the line has tabs: "a", tab, tab, "b"
// gives "a", "" and "b". parse needs this to tell an empty text from an absent column.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return cells;
}

// Accepts well-formed UTF-8 only: the documents are read as UTF-8.
bool isUtf8(const std::string& s) {
    // n is the number of continuation bytes that the lead byte asks for. For the bytes C3 A9 it is
    // 1, so A9 is tested and i moves on by 2; a plain ASCII byte leaves it 0.
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        if (c >= 0x80) {
            // C0 and C1 are left out because they could only begin overlong forms of ASCII
            // characters.
            if (c >= 0xC2 && c <= 0xDF) {
                n = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                n = 2;
            } else if (c >= 0xF0 && c <= 0xF4) {
                n = 3;
            } else {
                return false;
            }
        }
        // A sequence cut off by the end of the text is refused here, before the loop below would
        // read beyond it.
        if (i + n >= s.size() && n > 0) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

// Collects what pugixml saves; the output may arrive in several pieces, so each is appended.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

// Setting bit 32 turns an ASCII capital into its small letter, so "XML_a" and "xmlFoo" are both
// refused.
bool TextTable::isKey(const std::string& key) {
    if (key.empty()) return false;
    char first = key[0];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') || first == '_')) return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    // Names beginning with "xml" are reserved in XML.
    return !(key.size() >= 3 && (key[0] | 32) == 'x' && (key[1] | 32) == 'm' && (key[2] | 32) == 'l');
}

TextTable TextTable::parse(const std::string& text, const std::string& origin) {
    TextTable table;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::set<std::string> seen;
    // Reads number at the moment of the call, so the message names the line being parsed, as in
    // "texts.tsv:7: ...".
    auto fail = [&](const std::string& what) {
        table.errors_.push_back(origin + ":" + std::to_string(number) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++number;
        // getline cuts at the line feed only; without this a file with Windows line ends would
        // carry a carriage return in the last cell of each row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto cells = splitTabs(line);
        // An empty languages_ means that the header has not been seen yet. The header must have at
        // least two cells, so this is true for one row only.
        if (table.languages_.empty()) {
            if (cells.size() < 2 || cells[0] != "key") {
                fail("the first row must be the header: key, then one language code per column");
                // Without languages no later row could be checked, so parsing ends here.
                return table;
            }
            table.languages_.assign(cells.begin() + 1, cells.end());
            continue;
        }
        // With two languages a row needs three cells; a stray tab inside a text makes four and is
        // reported here.
        if (cells.size() != table.languages_.size() + 1) {
            fail("expected " + std::to_string(table.languages_.size() + 1) + " cells, found " +
                 std::to_string(cells.size()));
            continue;
        }
        const std::string& key = cells[0];
        if (!isKey(key)) {
            fail("\"" + key +
                 "\" is not a usable key (letters, digits, underscores; not starting with a digit)");
            continue;
        }
        // The key is remembered before its texts are checked, so a second row with it is reported
        // even when the first was dropped.
        if (!seen.insert(key).second) {
            fail("key " + key + " appears twice");
            continue;
        }
        bool ok = true;
        // Cell 0 is the key, so cell c belongs to language c - 1. The loop goes on after a bad
        // cell to report each one in the row.
        for (size_t c = 1; c < cells.size(); ++c) {
            if (cells[c].empty()) {
                fail("key " + key + " has no " + table.languages_[c - 1] + " text");
                ok = false;
            } else if (!isUtf8(cells[c])) {
                fail("key " + key + ": the " + table.languages_[c - 1] + " text is not UTF-8");
                ok = false;
            }
        }
        if (!ok) continue;
        // Both vectors grow together; document and text() depend on the same row index in each.
        table.keys_.push_back(key);
        table.texts_.emplace_back(cells.begin() + 1, cells.end());
    }
    if (table.languages_.empty()) {
        number = 0;
        fail("the table has no header");
    }
    return table;
}

// column must be below languages().size(); at() throws for a larger one. pugixml escapes
// characters such as & and < when saving, so the texts are passed in as they are.
std::string TextTable::document(size_t column) const {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto root = doc.append_child("LocalizationText");
    root.append_attribute("localization_name") = languages_.at(column).c_str();
    for (size_t row = 0; row < keys_.size(); ++row)
        root.append_child(keys_[row].c_str())
            .append_child(pugi::node_pcdata)
            .set_value(texts_[row][column].c_str());
    StringWriter writer;
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return writer.out;
}

}  // namespace nestora::content
