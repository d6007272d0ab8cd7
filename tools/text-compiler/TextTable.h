#pragma once
// The table of interface texts: one row per key, one column per language.

#include <string>
#include <vector>

namespace nestora::content {

/// A parsed text table (tab-separated: a header "key", then one language code per
/// column; "#" lines and blank lines are comments). Texts keep the two characters
/// backslash-n for line breaks, as the game expects them.
class TextTable {
public:
    /// Parses the table; problems name the line. `origin` names the table in messages.
    static TextTable parse(const std::string& text, const std::string& origin);

    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<std::string>& languages() const { return languages_; }
    const std::vector<std::string>& keys() const { return keys_; }
    /// The text of row `row` in language column `column`.
    const std::string& text(size_t row, size_t column) const { return texts_[row][column]; }

    /// The localisation document of one language column: root "LocalizationText"
    /// with "localization_name" = the column's language code, one element per key.
    std::string document(size_t column) const;

    /// True for keys that can be element names of the document.
    static bool isKey(const std::string& key);

private:
    std::vector<std::string> errors_;
    std::vector<std::string> languages_;
    std::vector<std::string> keys_;
    std::vector<std::vector<std::string>> texts_;
};

}  // namespace nestora::content
