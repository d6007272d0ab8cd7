/*
 * Checks that LogWriter turns each call into exactly one line of output, with control characters
 * written as visible escapes. The helper writes to a temporary file and returns its bytes for an
 * exact comparison.
 */
#include "server/app/LogWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace nestora::server {
namespace {

std::string written(const std::vector<std::string>& lines) {
    std::FILE* out = std::tmpfile();
    EXPECT_NE(out, nullptr);
    {
        // The writer is destroyed at the end of this block, before the file is rewound and read.
        LogWriter writer(out, true);
        for (const auto& line : lines) writer.write(line);
    }
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

TEST(LogWriterTest, EachCallIsOneLineWhateverTheTextHolds) {
    struct Case {
        std::string line;
        std::string expected;
    };
    // A newline inside the text becomes the four characters \x0A, so what follows cannot pass for
    // a separate entry.
    const std::vector<Case> cases = {
        {"game: unknown command \"buy\"", "game: unknown command \"buy\"\n"},
        {"game: unknown command \"x\ngame: wrong signature\"",
         "game: unknown command \"x\\x0Agame: wrong signature\"\n"},
        {"a\rb\tc\x1b[2Jd\x7f", "a\\x0Db\\x09c\\x1B[2Jd\\x7F\n"},
        {"Привет", "Привет\n"},  // UTF-8 passes as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(written({c.line}), c.expected);
    }
}

}  // namespace
}  // namespace nestora::server
