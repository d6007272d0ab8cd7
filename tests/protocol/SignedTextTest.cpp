/*
 * Checks the text that is built for signing: each parameter becomes name=value, these texts are
 * sorted, and they are joined with nothing between them.
 */
#include <gtest/gtest.h>

#include "protocol/SignedText.h"

namespace nestora::protocol {
namespace {

// Callers may pass parameters in any order; repeated names and empty values are kept, not dropped.
TEST(SignedTextTest, JoinsTheSortedNameValueTexts) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> params;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"no parameters", {}, ""},
        {"sorted by name", {{"method", "users.get"}, {"app_id", "7"}}, "app_id=7method=users.get"},
        // The whole text is compared: '1' (0x31) sorts before '=' (0x3d).
        {"a name that begins another", {{"uids", "5"}, {"uids1", "6"}}, "uids1=6uids=5"},
        {"a repeated name kept twice, by value", {{"id", "b"}, {"id", "a"}}, "id=aid=b"},
        {"an empty value", {{"x", ""}}, "x="},
    };
    for (const auto& c : cases) EXPECT_EQ(signedText(c.params), c.text) << c.what;
}

}  // namespace
}  // namespace nestora::protocol
