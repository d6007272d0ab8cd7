/*
 * Checks how command-line arguments turn into either a stop with an exit code or a set of options
 * to apply. Each case goes through run(), which captures both output streams, so the tests can
 * compare printed text as well as the decision. When the start proceeds, applyClientOptions pushes
 * the options into process-wide objects, and the assertions read them back from there. Since those
 * objects outlive a test, the tests that apply options end by resetting the ones they touched.
 */
#include "game/mobile/ClientStart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/net/socialapi/SocialHosts.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/GameRandom.h"
#include "game/version/BuildInfo.h"
#include "tests/support/TempDir.h"
#include "vexel/codec/Digest.h"
#include "vexel/runtime/Clock.h"
#include "vexel/services/DeviceId.h"
#include "vexel/services/StorageFolder.h"

namespace {

using nestora::readCommandLine;

// What one parse produced: the decision with its options, and the text sent to each stream.
struct Outcome {
    nestora::ClientStart start;
    std::string out;
    std::string err;
};

// String streams stand in for the console, so nothing is printed during the tests and each call
// starts with empty output.
Outcome run(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    auto start = readCommandLine(args, out, err);
    return {start, out.str(), err.str()};
}

TEST(ClientStart, HelpAndVersionPrintAndStopWithZero) {
    auto help = run({"--help"});
    EXPECT_FALSE(help.start.proceed);
    EXPECT_EQ(help.start.exitCode, 0);
    // Only the beginning is compared, so the option list in the help text can change freely,
    // whereas the version line below is matched in full against BuildInfo.
    EXPECT_THAT(help.out, ::testing::StartsWith("Usage: nestora"));
    EXPECT_TRUE(help.err.empty());

    auto version = run({"--version"});
    EXPECT_FALSE(version.start.proceed);
    EXPECT_EQ(version.start.exitCode, 0);
    EXPECT_EQ(version.out, "nestora " + nestora::BuildInfo::version() + " (build " +
                               std::to_string(nestora::BuildInfo::build()) + ")\n");
}

TEST(ClientStart, ABadCommandLineExplainsAndStopsWithTwo) {
    auto bad = run({"--size", "big"});
    EXPECT_FALSE(bad.start.proceed);
    EXPECT_EQ(bad.start.exitCode, 2);
    // The message has to quote both the rejected value and its option, and point to the help. It
    // goes to the error stream alone, leaving normal output empty.
    EXPECT_THAT(bad.err, ::testing::StartsWith("nestora: bad value 'big' for --size"));
    EXPECT_THAT(bad.err, ::testing::HasSubstr("--help"));
    EXPECT_TRUE(bad.out.empty());
}

TEST(ClientStart, AGoodCommandLineGoesOnAndConfiguresThePlatform) {
    nestora::test::TempDir tmp;
    auto ok = run({"--headless", "--data-dir", (tmp / "d").string(), "--seed", "7", "--epoch", "1600000000"});
    // Options are applied only after a start that proceeds; stopping here leaves no shared state
    // to undo.
    ASSERT_TRUE(ok.start.proceed);
    nestora::applyClientOptions(ok.start.options);
    EXPECT_EQ(vexel::StorageFolder::instance().dataDir(), tmp / "d");
    // No documents folder was passed, so it is derived from the data folder.
    EXPECT_EQ(vexel::StorageFolder::instance().documentsDir(), tmp / "d" / "documents");
    // The option is in seconds and the clock answers in milliseconds: 1600000000 becomes
    // 1600000000000.
    EXPECT_EQ(vexel::clock().epochMs(), 1'600'000'000'000LL);
    EXPECT_EQ(GameRandom::runSeed(), 7u);
    // Without these resets the temporary folder, the fixed clock and the seed 7 would carry over
    // into later tests.
    vexel::StorageFolder::resetInstance();
    vexel::setClock(nullptr);
    GameRandom::resetForTests();
}

TEST(ClientStart, SocialHostsReplaceTheRolesTheyNameAndABadFileStopsWithTwo) {
    nestora::test::TempDir tmp;
    struct Case {
        const char* what;
        std::string text;
        const char* complaint;  // "" : taken
    };
    // The rejected entries cover separate checks: the role name, a path after the host, the
    // scheme, and the shape of the JSON itself.
    const std::vector<Case> cases = {
        {"two roles", R"({"vk_api": "http://127.0.0.1:4001", "vk_oauth": "https://127.0.0.1:4002"})", ""},
        {"an unknown role", R"({"vk_photos": "http://127.0.0.1:4001"})", "unknown host role 'vk_photos'"},
        {"an address with a path", R"({"vk_api": "http://127.0.0.1:4001/method"})",
         "the address of 'vk_api' is not http(s)://HOST[:PORT]"},
        {"another scheme", R"({"vk_site": "ftp://vk.example"})", "the address of 'vk_site' is not"},
        {"no JSON object", "[1, 2]", "is not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = tmp / "hosts.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before run() reads it. Each case overwrites the file of the one before.
        std::ofstream(file) << c.text;
        auto result = run({"--social-hosts", file.string()});
        if (c.complaint[0] == '\0') {
            ASSERT_TRUE(result.start.proceed) << result.err;
            nestora::applyClientOptions(result.start.options);
            EXPECT_EQ(nestora::SocialHosts::base("vk_api"), "http://127.0.0.1:4001");
            // The host name keeps its port but loses the scheme.
            EXPECT_EQ(nestora::SocialHosts::hostName("vk_oauth"), "127.0.0.1:4002");
            EXPECT_EQ(nestora::SocialHosts::base("vk_site"), "http://vk.com")
                << "a role not named keeps its address";
            // Resetting inside the loop stops the replaced addresses from reaching the next case.
            nestora::SocialHosts::resetForTests();
            vexel::StorageFolder::resetInstance();
            GameRandom::resetForTests();
        } else {
            EXPECT_FALSE(result.start.proceed);
            EXPECT_EQ(result.start.exitCode, 2);
            EXPECT_THAT(result.err, ::testing::HasSubstr(c.complaint));
        }
    }
    // A file that cannot be found stops the start with the same code as one with bad content.
    EXPECT_EQ(run({"--social-hosts", (tmp / "missing.json").string()}).start.exitCode, 2);
}

TEST(ClientStart, TestIdentitiesAreTakenOnlyWhenNamed) {
    nestora::test::TempDir tmp;
    // The identifier is chosen once and then kept, so one left by an earlier test would hide the
    // default checked here.
    nestora::DeviceInfo::resetForTests();
    auto plain = run({"--data-dir", (tmp / "d").string()});
    ASSERT_TRUE(plain.start.proceed);
    nestora::applyClientOptions(plain.start.options);
    EXPECT_FALSE(nestora::MobileApiManager::testIdentity) << "no test login by default";
    const std::string own = nestora::DeviceInfo::platform().desktopIdentifier();
    EXPECT_EQ(own.size(), 64u) << "the machine's own id by default: " << own;
    EXPECT_EQ(nestora::DeviceInfo::platform().desktopIdentifier(), own) << "chosen once";
    EXPECT_EQ(nestora::DeviceInfo::instance().deviceKey(), vexel::DeviceId::deviceKeyOf(own));

    // This is a test build: the options are taken (a release build stops with 2 instead).
    auto named =
        run({"--data-dir", (tmp / "d").string(), "--device-id", "bench-7", "--test-social", "vkm:42:x"});
    ASSERT_TRUE(named.start.proceed) << named.err;
    // Nothing is reset between the two applications, so this also shows that a named device id
    // replaces an identifier already chosen.
    nestora::applyClientOptions(named.start.options);
    ASSERT_TRUE(nestora::MobileApiManager::testIdentity);
    EXPECT_EQ(nestora::MobileApiManager::testIdentity->network, "vkm");
    // Only the first colon separates the parts: "vkm:42:x" gives network "vkm" and user id "42:x".
    EXPECT_EQ(nestora::MobileApiManager::testIdentity->userId, "42:x");
    EXPECT_EQ(nestora::DeviceInfo::platform().desktopIdentifier(), "bench-7");
    // Both derived identifiers must follow the new device id, which shows that neither was cached
    // from the default one.
    EXPECT_EQ(nestora::DeviceInfo::instance().getOpenUDID(), vexel::md5Hex("bench-7"));
    EXPECT_EQ(nestora::DeviceInfo::instance().deviceKey(), vexel::DeviceId::deviceKeyOf("bench-7"));

    nestora::MobileApiManager::resetForTests();
    nestora::DeviceInfo::resetForTests();
    vexel::StorageFolder::resetInstance();
}

}  // namespace
