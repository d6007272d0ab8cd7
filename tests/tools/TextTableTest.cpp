/*
 * Checks the parser that turns a tab-separated table of texts into one XML document per language.
 * Parsing hands back a table object even for bad input, and problems are read from its errors(). A
 * language is addressed by its index, which is the same for languages() and document().
 */
#include "tools/text-compiler/TextTable.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace nestora::content {
namespace {

// Holds a comment, an empty line and a last row ending in \r\n, which all have to be coped with.
// The "\\n" is a backslash and an n in the data, not a line break.
const char* kTable =
    "# comment\n"
    "key\tru\teng\n"
    "\n"
    "TEXT_TITLE\tСпасём птенцов!\tSave the chicks!\n"
    "TEXT_NO_CONNECTION\tНет связи.\\nЕщё раз?\tNo connection.\\nAgain?\n"
    "name_100\t{0} яиц & <ещё>\t{0} eggs\r\n";

TEST(TextTable, WritesOneDocumentPerLanguage) {
    auto table = TextTable::parse(kTable, "texts.tsv");
    ASSERT_TRUE(table.errors().empty()) << table.errors().front();
    ASSERT_EQ(table.languages(), (std::vector<std::string>{"ru", "eng"}));
    // Index 0 is the first language; the key column is not counted.
    for (size_t column = 0; column < 2; ++column) {
        pugi::xml_document doc;
        std::string text = table.document(column);
        ASSERT_TRUE(doc.load_string(text.c_str())) << text;
        auto root = doc.document_element();
        EXPECT_STREQ(root.name(), "LocalizationText");
        EXPECT_EQ(std::string(root.attribute("localization_name").as_string()), table.languages()[column]);
        // One element for each of the three keys: the comment and the empty line leave nothing
        // behind.
        EXPECT_EQ(std::distance(root.children().begin(), root.children().end()), 3);
    }
    pugi::xml_document ru;
    // Loading the XML again undoes its escapes, so the "&" and "<" compared below prove that they
    // were escaped when written.
    ru.load_string(table.document(0).c_str());
    auto root = ru.document_element();
    EXPECT_STREQ(root.child("TEXT_TITLE").text().get(), "Спасём птенцов!");
    // Line breaks stay as backslash-n: the game turns them into breaks when it reads them.
    EXPECT_STREQ(root.child("TEXT_NO_CONNECTION").text().get(), "Нет связи.\\nЕщё раз?");
    EXPECT_STREQ(root.child("name_100").text().get(), "{0} яиц & <ещё>");
}

TEST(TextTable, RefusesBadRowsNamingTheLine) {
    struct Case {
        std::string table;
        const char* message;
    };
    const Case cases[] = {
        {"ru\teng\n", "texts.tsv:1: the first row must be the header"},
        {"", "the table has no header"},
        {"key\tru\teng\nA\tа\n", "texts.tsv:2: expected 3 cells, found 2"},
        {"key\tru\teng\nA\tа\ta\nA\tб\tb\n", "texts.tsv:3: key A appears twice"},
        {"key\tru\teng\n1A\tа\ta\n", "texts.tsv:2: \"1A\" is not a usable key"},
        {"key\tru\teng\nA-B\tа\ta\n", "\"A-B\" is not a usable key"},
        {"key\tru\teng\nxmlThing\tа\ta\n", "\"xmlThing\" is not a usable key"},
        {"key\tru\teng\nA\t\ta\n", "texts.tsv:2: key A has no ru text"},
        {"key\tru\teng\nA\t\xC3\ta\n", "texts.tsv:2: key A: the ru text is not UTF-8"},
    };
    for (const auto& c : cases) {
        auto table = TextTable::parse(c.table, "texts.tsv");
        bool found = false;
        for (const auto& e : table.errors()) found = found || e.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.message
                           << " / got: " << (table.errors().empty() ? "nothing" : table.errors().front());
    }
}

}  // namespace
}  // namespace nestora::content
