/*
 * Checks the in-memory log: the form of a line, the size cap, saving to disk, the hiding of
 * secrets and the exchange of lines with the platform log. The fixture freezes a virtual clock at
 * 09:05:03.007 and sets the time zone to UTC, so whole lines can be compared literally. Log is
 * reached through one shared instance, which is why TearDown resets the runtime and puts the
 * environment back after each test. Tests that need another zone call setTz themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/utils/Log.h"
#include "tests/support/TempDir.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {
namespace {

// Milliseconds since the epoch of a UTC time of day on 26 December 2026.
int64_t utcAt(int h, int m, int s, int ms) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from zero, so 11 is December.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 26;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    // timegm reads the fields as UTC whatever TZ says, so the zone changes made by tests don't
    // move this instant. The cast comes before the multiplication to keep the product in 64 bits.
    return static_cast<int64_t>(timegm(&t)) * 1000 + ms;
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // The value is copied because setenv may invalidate the pointer from getenv. Null records
        // that TZ was not set, which TearDown restores with unsetenv.
        savedTz_ = tz ? std::make_unique<std::string>(tz) : nullptr;
        setTz("UTC");
        clock_ = std::make_shared<vexel::VirtualClock>(utcAt(9, 5, 3, 7));
        vexel::setClock(clock_);
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void setTz(const char* tz) {
        setenv("TZ", tz, 1);
        // Makes the C library take up the changed variable; local time conversions may otherwise
        // keep the former zone.
        tzset();
    }
    // Returns the newest line with its line break. The search starts just before the final break,
    // so it finds the one that ends the previous line; if there is none, the whole buffer is the
    // line. The buffer must already hold a line.
    static std::string lastLine() {
        std::string all = Log::getInstanse().getLog();
        auto end = all.size() - 1;
        auto start = all.rfind('\n', end - 1);
        return all.substr(start == std::string::npos ? 0 : start + 1);
    }
    std::shared_ptr<vexel::VirtualClock> clock_;
    std::unique_ptr<std::string> savedTz_;
};

TEST_F(LogTest, LineIsTimePrefixThenEachArgumentAndABlank) {
    Log::add();
    EXPECT_EQ(Log::getInstanse().getLog(), "[09:05:03:007] \n");
    // Each argument is followed by a blank, so the blank inside the text and the added one make
    // two.
    Log::add("POINTS ", 120);
    EXPECT_EQ(lastLine(), "[09:05:03:007] POINTS  120 \n");
    // Covers the conversions: a null pointer prints as a word, a vector is joined by commas
    // without blanks, and a large double takes the exponent form.
    Log::add(true, nullptr, 0.5, std::vector<int>{1, 2, 3}, -7, 1e21);
    EXPECT_EQ(lastLine(), "[09:05:03:007] true null 0.5 1,2,3 -7 1e+21 \n");
}

TEST_F(LogTest, TimePrefixPadsEveryField) {
    const std::pair<int64_t, const char*> cases[] = {
        {utcAt(9, 5, 3, 45), "[09:05:03:045] "},
        {utcAt(0, 1, 0, 0), "[00:01:00:000] "},
        {utcAt(23, 59, 59, 999), "[23:59:59:999] "},
    };
    for (const auto& [ms, prefix] : cases) EXPECT_EQ(Log::timePrefixAt(ms), prefix);
}

TEST_F(LogTest, TimeIsTheLocalTimeOfDay) {
    // POSIX zone strings count the offset westwards, so -3 means three hours ahead of UTC: 22:30
    // becomes 01:30 of the next day.
    setTz("<+03>-3");
    EXPECT_EQ(Log::timePrefixAt(utcAt(22, 30, 0, 0)), "[01:30:00:000] ");
}

TEST_F(LogTest, ReportNameTakesTheUtcDateAndTheLocalTime) {
    setTz("<-02>2");  // two hours behind UTC
    std::tm t{};
    t.tm_year = 2027 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 1;
    t.tm_hour = 1;
    t.tm_min = 30;
    const int64_t newYearUtc = static_cast<int64_t>(timegm(&t)) * 1000;  // 23:30 on 31 December, local
    // The date is already 1 January in UTC while the time is still 23:30 of the day before. An
    // empty user id is written as null.
    EXPECT_EQ(Log::bugReportName(newYearUtc, ""), "2027-01-01/null(23-30-00)");
    // 09:05:03 UTC is 07:05:03 two hours behind; the milliseconds are dropped.
    EXPECT_EQ(Log::bugReportName(utcAt(9, 5, 3, 7), "4242"), "2026-12-26/4242(07-05-03)");
}

TEST_F(LogTest, BufferIsCappedToTheLastMillionCharactersEndingWithTheNewestLine) {
    auto& log = Log::getInstanse();
    // A line takes 110 characters: 15 of prefix, 93 of filler, a blank and a line break. One
    // million is no multiple of 110, so the last line added passes the cap and the front has to be
    // cut within a line.
    const std::string filler(93, 'x');
    while (log.length() < Log::MAX_CARACTERS) Log::add(filler);
    EXPECT_EQ(log.length(), Log::MAX_CARACTERS);
    EXPECT_EQ(log.getLog().size(), Log::MAX_CARACTERS);
    // These lines come to about 664,000 characters, so they push out the oldest filler but not all
    // of it.
    for (int i = 0; i < 25000; ++i) Log::add("line", i);
    const std::string text = log.getLog();
    EXPECT_EQ(text.size(), Log::MAX_CARACTERS);
    EXPECT_EQ(lastLine(), "[09:05:03:007] line 24999 \n");
    // 27 is 15 for the prefix, 10 for the text, and 2 for the blank and the line break.
    EXPECT_EQ(text.substr(text.size() - 27), "[09:05:03:007] line 24999 \n");
}

TEST_F(LogTest, CapCountsCharactersNotBytesAndNeverSplitsOne) {
    auto& log = Log::getInstanse();
    std::string cyrillic;
    for (int i = 0; i < 40; ++i) cyrillic += "\xD0\xB9";  // 'й', two bytes each
    while (log.length() < Log::MAX_CARACTERS) Log::add(cyrillic);
    // Adds to a full buffer, so another cut at the front is certain.
    Log::add(cyrillic);
    EXPECT_EQ(log.length(), Log::MAX_CARACTERS);
    const std::string text = log.getLog();
    EXPECT_GT(text.size(), Log::MAX_CARACTERS);
    // In UTF-8 a continuation byte has 10 as its top two bits: 0xB9 masked with 0xC0 gives 0x80,
    // while the leading byte 0xD0 gives 0xC0. The first byte kept must not be a continuation.
    EXPECT_NE(static_cast<unsigned char>(text[0]) & 0xC0, 0x80) << "the cut left half a character";
}

TEST_F(LogTest, SavingRewritesTheFileEndingWithItsOwnSaveLine) {
    test::TempDir docs;
    auto& log = Log::getInstanse();
    log.setDocumentsFolder(docs.path());
    Log::add("first run");
    log.saveLogToDisk();
    Log::add("second run");
    log.saveLogToDisk();

    std::ifstream in(docs / "NestoraLog.txt", std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    const std::string expectedTail = "Save log to " + (docs / "NestoraLog.txt").string() + " \n";
    // Equality shows two things: the second save replaced the first file instead of adding to it,
    // and the save line entered the buffer before the file was written.
    EXPECT_EQ(saved.str(), log.getLog());
    ASSERT_GE(saved.str().size(), expectedTail.size());
    EXPECT_EQ(saved.str().substr(saved.str().size() - expectedTail.size()), expectedTail);
    EXPECT_NE(saved.str().find("second run"), std::string::npos);
}

TEST_F(LogTest, FailedSaveIsLoggedAndNothingElse) {
    test::TempDir docs;
    // The temporary stream closes at the end of the statement, leaving a regular file where the
    // path below needs a folder.
    std::ofstream(docs / "plain-file") << "x";
    auto& log = Log::getInstanse();
    log.setDocumentsFolder(docs / "plain-file" / "deeper");  // no folder can be made there
    Log::add("kept");
    log.saveLogToDisk();
    EXPECT_NE(log.getLog().find("kept"), std::string::npos);
    // rfind at position 0 is a starts-with test. The reason after the equals sign is left open,
    // since its wording depends on the system.
    EXPECT_EQ(lastLine().rfind("[09:05:03:007] ERROR_SAVE LOG e = ", 0), 0u) << lastLine();
}

TEST_F(LogTest, TheDocumentsFolderComesWithTheFirstSavedLog) {
    test::TempDir docs;
    auto& log = Log::getInstanse();
    log.setDocumentsFolder(docs / "missing" / "deeper");
    // Setting the folder creates nothing; the folders appear with the save.
    EXPECT_FALSE(std::filesystem::exists(docs / "missing"));
    Log::add("kept");
    log.saveLogToDisk();
    EXPECT_TRUE(std::filesystem::is_regular_file(docs / "missing" / "deeper" / Log::FILE_NAME));
}

TEST_F(LogTest, InitStartsAfreshWithTheBuildLineAndTakesThePlatformLines) {
    Log::add("before init");
    Log::getInstanse().init();
    const std::string afterInit = Log::getInstanse().getLog();
    EXPECT_EQ(afterInit.find("before init"), std::string::npos);
    EXPECT_EQ(afterInit.rfind("[09:05:03:007] [Build] ", 0), 0u);
    vexel::logLine("[sound] no device, using the silent backend");
    EXPECT_EQ(lastLine(), "[09:05:03:007] [sound] no device, using the silent backend \n");
}

TEST_F(LogTest, SecretsNeverReachALine) {
    // Three shapes are covered: a JSON value with a nested object, a query string, and JSON
    // already turned into text.
    Log::add("auth reply",
             nlohmann::json{{"access_token", "tok-123"}, {"level", 3}, {"user", {{"secret", "s3cr3t"}}}});
    Log::add("GET https://api.example/method?uid=5&access_token=tok-456&v=5");
    Log::add(R"({"act":"auth","sig":"abcdef","auth_key":"k-789"})");
    const std::string text = Log::getInstanse().getLog();
    for (const char* secret : {"tok-123", "s3cr3t", "tok-456", "abcdef", "k-789"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    // The neighbours of the hidden values survive, so the values are taken out and the lines are
    // kept.
    EXPECT_NE(text.find("uid=5"), std::string::npos);
    EXPECT_NE(text.find("\"level\":3"), std::string::npos);
    EXPECT_NE(text.find("v=5"), std::string::npos);
}

}  // namespace
}  // namespace nestora

namespace nestora {
namespace {

TEST_F(LogTest, ObserversOfThePlatformLogSeeGameAndPlatformLinesOnce) {
    Log::getInstanse().init();
    std::vector<std::string> seen;
    auto token = vexel::addLogObserver([&](const std::string& line) { seen.push_back(line); });
    Log::add("game line", 7);
    vexel::logLine("platform line");
    // After init the log takes in platform lines and also passes its own on, so a game line could
    // come round again. Exactly two entries rule that out.
    ASSERT_EQ(seen.size(), 2u);
    // An observer gets the game line with its time prefix and without the line break; a platform
    // line arrives as it was given.
    EXPECT_EQ(seen[0], "[09:05:03:007] game line 7 ");
    EXPECT_EQ(seen[1], "platform line");
    EXPECT_NE(Log::getInstanse().getLog().find("platform line"), std::string::npos)
        << "the log still keeps it";
}

}  // namespace
}  // namespace nestora
