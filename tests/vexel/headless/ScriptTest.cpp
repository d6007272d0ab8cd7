/*
 * Checks how parseScript turns script text into commands, and how it reports text it refuses. Two
 * tables do most of the work: one pairs a line with every field of its command, the other pairs a
 * bad script with the number of the faulty line. The remaining tests cover line counting and
 * loadScript, which reads a file and gives the same kind of result.
 */
#include "vexel/headless/Script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.h"

namespace {

using Op = vexel::ScriptCommand::Op;

// The fields a command does not use are expected to be empty or zero.
struct GoodLine {
    const char* line;
    Op op;
    std::string text;
    double x, y;
    // Holds milliseconds for the waits, a frame count for frames and the width for resize. The
    // second number is used only by resize, for the height.
    int64_t number, number2;
};

inline void PrintTo(const GoodLine& c, std::ostream* os) {
    *os << c.line;
}

class ParsesGoodLine : public ::testing::TestWithParam<GoodLine> {};

TEST_P(ParsesGoodLine, IntoItsCommand) {
    const GoodLine& c = GetParam();
    const auto parsed = vexel::parseScript(c.line);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // Stops here if the count is wrong, because the next line indexes the first command.
    ASSERT_EQ(parsed.commands.size(), 1u);
    const auto& cmd = parsed.commands[0];
    EXPECT_EQ(cmd.op, c.op);
    EXPECT_EQ(cmd.text, c.text);
    EXPECT_DOUBLE_EQ(cmd.x, c.x);
    EXPECT_DOUBLE_EQ(cmd.y, c.y);
    EXPECT_EQ(cmd.number, c.number);
    EXPECT_EQ(cmd.number2, c.number2);
}

// For wait-for, a last word that is a number is the time limit, and 60000 applies without one. So
// "level 3 started 5000" keeps its inner 3 as text, and a lone 42 is text because something must
// be waited for. Quotes keep a closing number in the text, as in "score 100", and keep outer
// spaces that are otherwise trimmed. A # after a command is ordinary text, and the .PNG ending is
// accepted in capitals.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParsesGoodLine,
    ::testing::Values(GoodLine{"wait 250", Op::Wait, "", 0, 0, 250, 0},
                      GoodLine{"  frames 3  ", Op::Frames, "", 0, 0, 3, 0},
                      GoodLine{"wait-for level started", Op::WaitFor, "level started", 0, 0, 60000, 0},
                      GoodLine{"wait-for level 3 started 5000", Op::WaitFor, "level 3 started", 0, 0, 5000,
                               0},
                      GoodLine{"wait-for \"score 100\"", Op::WaitFor, "score 100", 0, 0, 60000, 0},
                      GoodLine{"wait-for \"score 100\" 250", Op::WaitFor, "score 100", 0, 0, 250, 0},
                      GoodLine{"wait-for 42", Op::WaitFor, "42", 0, 0, 60000, 0},
                      GoodLine{"tap 10.5 -3", Op::Tap, "", 10.5, -3, 0, 0},
                      GoodLine{"press 1 2", Op::Press, "", 1, 2, 0, 0},
                      GoodLine{"move 3 4", Op::Move, "", 3, 4, 0, 0},
                      GoodLine{"release 5 6", Op::Release, "", 5, 6, 0, 0},
                      GoodLine{"tap-name playButton", Op::TapName, "playButton", 0, 0, 0, 0},
                      GoodLine{"key Back", Op::Key, "Back", 0, 0, 0, 0},
                      GoodLine{"type hello world", Op::Type, "hello world", 0, 0, 0, 0},
                      GoodLine{"type \" padded \"", Op::Type, " padded ", 0, 0, 0, 0},
                      GoodLine{"deactivate", Op::Deactivate, "", 0, 0, 0, 0},
                      GoodLine{"activate", Op::Activate, "", 0, 0, 0, 0},
                      GoodLine{"resize 1024 768", Op::Resize, "", 0, 0, 1024, 768},
                      GoodLine{"shot out/map.PNG", Op::Shot, "out/map.PNG", 0, 0, 0, 0},
                      GoodLine{"expect-log # not a comment", Op::ExpectLog, "# not a comment", 0, 0, 0, 0},
                      GoodLine{"expect-name hud", Op::ExpectName, "hud", 0, 0, 0, 0},
                      GoodLine{"expect-no-name quit dialog", Op::ExpectNoName, "quit dialog", 0, 0, 0, 0},
                      GoodLine{"quit", Op::Quit, "", 0, 0, 0, 0}));

struct BadScript {
    const char* text;
    int line;
};

inline void PrintTo(const BadScript& c, std::ostream* os) {
    *os << c.text;
}

class RejectsBadLine : public ::testing::TestWithParam<BadScript> {};

// The number must appear both in the field and in the message, so that a reader of the message
// alone can find the line.
TEST_P(RejectsBadLine, NamingTheLine) {
    const auto parsed = vexel::parseScript(GetParam().text);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.errorLine, GetParam().line);
    EXPECT_NE(parsed.error.find("line " + std::to_string(GetParam().line) + ":"), std::string::npos)
        << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RejectsBadLine,
    ::testing::Values(BadScript{"jump 1 2", 1}, BadScript{"wait 10\n\n# c\nwait", 4}, BadScript{"wait -5", 1},
                      BadScript{"wait 1.5", 1}, BadScript{"frames 3 4", 1}, BadScript{"tap 10", 1},
                      BadScript{"tap x 10", 1}, BadScript{"tap 1 2 3", 1}, BadScript{"resize 0 10", 1},
                      BadScript{"shot picture.jpg", 1}, BadScript{"key", 1}, BadScript{"quit now", 1},
                      BadScript{"wait-for", 1}, BadScript{"wait-for \"open", 1},
                      BadScript{"wait-for \"a\" soon", 1}, BadScript{"ok\nwait 1", 1},
                      BadScript{"wait 99999999999999999999", 1}, BadScript{"tap nan 1", 1}));

TEST(Script, CommentsAndBlankLinesKeepLineNumbers) {
    const auto parsed = vexel::parseScript("# start\n\n   \nwait 5\r\n  # indented comment\nquit\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(parsed.commands.size(), 2u);
    EXPECT_EQ(parsed.commands[0].line, 4);
    EXPECT_EQ(parsed.commands[1].line, 6);
    EXPECT_EQ(parsed.commands[0].source, "wait 5");
}

TEST(Script, LoadsFromAFileAndReportsAMissingOne) {
    nestora::test::TempDir dir;
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before it is loaded.
    std::ofstream(dir / "s.txt") << "frames 2\nquit\n";
    EXPECT_EQ(vexel::loadScript((dir / "s.txt").string()).commands.size(), 2u);
    const auto missing = vexel::loadScript((dir / "none.txt").string());
    EXPECT_FALSE(missing.ok());
    // The message must name the file, since there is no script line to point to.
    EXPECT_NE(missing.error.find("none.txt"), std::string::npos);
}

}  // namespace
