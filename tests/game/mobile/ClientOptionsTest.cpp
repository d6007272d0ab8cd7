/*
 * Checks how the client's command line becomes an options struct or an error text. A value may
 * follow its option as the next argument or after an equals sign, while plain flags take none. The
 * caller looks at ok() first; on failure, error names the option and the refused value. The usage
 * text is checked against the list of options.
 */
#include "game/mobile/ClientOptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using nestora::parseClientOptions;

TEST(ClientOptions, EveryOptionIsReadInBothForms) {
    // The two ways of giving a value are mixed in one command line, so an option that consumed one
    // argument too many or too few would upset those after it.
    auto r = parseClientOptions({"--headless",
                                 "--data-dir",
                                 "/tmp/d",
                                 "--documents-dir=/tmp/docs",
                                 "--server",
                                 "http://127.0.0.1:8080/game",
                                 "--size=640x960",
                                 "--seed",
                                 "18446744073709551615",
                                 "--epoch=1700000000",
                                 "--script",
                                 "s.txt",
                                 "--frame-report",
                                 "f.json",
                                 "--demo",
                                 "--device-id",
                                 "test-device-1",
                                 "--test-social=vkm:1001",
                                 "--test-social-app",
                                 "app.txt"});
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.demo);
    EXPECT_FALSE(o.help);
    EXPECT_FALSE(o.version);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.documentsDir, "/tmp/docs");
    EXPECT_EQ(o.serverUrl, "http://127.0.0.1:8080/game");
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 960);
    // The largest 64-bit unsigned number, 2^64 - 1, has to pass unchanged. The refused list below
    // holds the number one above it.
    EXPECT_EQ(o.seed, 18446744073709551615ULL);
    EXPECT_EQ(o.epochSeconds, 1700000000);
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.frameReportFile, "f.json");
    EXPECT_EQ(o.deviceIdSource, "test-device-1");
    EXPECT_EQ(o.testSocial, "vkm:1001");
    EXPECT_EQ(o.testSocialApp, "app.txt");
}

TEST(ClientOptions, NothingGivenKeepsTheDefaults) {
    auto r = parseClientOptions({});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.options.headless);
    // A width of 0 means that no size was given; an explicit zero such as 0x960 is refused, so the
    // two cannot be confused.
    EXPECT_EQ(r.options.width, 0);
    // The seed is optional rather than 0 by default, because 0 is itself a number a user could ask
    // for.
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_TRUE(parseClientOptions({"--help"}).options.help);
    EXPECT_TRUE(parseClientOptions({"--version"}).options.version);
}

TEST(ClientOptions, BadCommandLinesAreRefusedWithAClearReason) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // An option at the end of the line without a value and one with an empty value after the
    // equals sign get different messages. Numbers have to be used up to their last character, so
    // 12abc, 1.5 and 640x960x2 fail instead of being cut short. A social id needs text on both
    // sides of its colon.
    const std::vector<Case> cases = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"-h"}, "unknown option '-h'"},
        {{"level1"}, "unknown option 'level1'"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir="}, "bad value '' for --data-dir: an empty value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--size", "640"}, "bad value '640' for --size"},
        {{"--size", "0x960"}, "bad value '0x960' for --size"},
        {{"--size", "640x-1"}, "bad value '640x-1' for --size"},
        {{"--size", "640x960x2"}, "bad value '640x960x2' for --size"},
        {{"--size", "99999x100"}, "bad value '99999x100' for --size"},
        {{"--seed", "-1"}, "bad value '-1' for --seed"},
        {{"--seed", "12abc"}, "bad value '12abc' for --seed"},
        {{"--seed", "18446744073709551616"}, "bad value '18446744073709551616' for --seed"},
        {{"--epoch", "-5"}, "bad value '-5' for --epoch"},
        {{"--epoch", "1.5"}, "bad value '1.5' for --epoch"},
        {{"--server", "ftp://x"}, "bad value 'ftp://x' for --server"},
        {{"--server", "http://"}, "bad value 'http://' for --server"},
        {{"--test-social", "vkm"}, "bad value 'vkm' for --test-social: not CODE:USER_ID"},
        {{"--test-social", ":1001"}, "bad value ':1001' for --test-social"},
        {{"--test-social", "vkm:"}, "bad value 'vkm:' for --test-social"},
        {{"--device-id="}, "bad value '' for --device-id: an empty value"},
    };
    for (const auto& c : cases) {
        auto r = parseClientOptions(c.args);
        EXPECT_FALSE(r.ok()) << c.args[0];
        // Only the start of the message is compared, so an entry may leave out the explanation
        // that follows the option's name.
        EXPECT_THAT(r.error, ::testing::StartsWith(c.error)) << c.args[0];
    }
}

TEST(ClientOptions, UsageNamesEveryOption) {
    auto usage = nestora::clientUsage("nestora");
    EXPECT_THAT(usage, ::testing::StartsWith("Usage: nestora"));
    // A new option has to be added to this list by hand, or its absence from the usage text goes
    // unnoticed.
    for (const char* option : {"--help", "--version", "--headless", "--data-dir", "--documents-dir",
                               "--server", "--size", "--seed", "--epoch", "--script", "--frame-report",
                               "--demo", "--device-id", "--test-social", "--test-social-app"}) {
        EXPECT_THAT(usage, ::testing::HasSubstr(option));
    }
}

}  // namespace
