#include "game/mobile/ClientStart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "game/version/BuildInfo.h"
#include "tests/support/TempDir.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/Random.h"
#include "vexel/services/StorageFolder.h"

namespace {

using nestora::readCommandLine;

struct Outcome {
    nestora::ClientStart start;
    std::string out;
    std::string err;
};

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
    EXPECT_THAT(bad.err, ::testing::StartsWith("nestora: bad value 'big' for --size"));
    EXPECT_THAT(bad.err, ::testing::HasSubstr("--help"));
    EXPECT_TRUE(bad.out.empty());
}

TEST(ClientStart, AGoodCommandLineGoesOnAndConfiguresThePlatform) {
    nestora::test::TempDir tmp;
    auto ok = run({"--headless", "--data-dir", (tmp / "d").string(), "--seed", "7", "--epoch", "1600000000"});
    ASSERT_TRUE(ok.start.proceed);
    nestora::applyClientOptions(ok.start.options);
    EXPECT_EQ(vexel::StorageFolder::instance().dataDir(), tmp / "d");
    EXPECT_EQ(vexel::StorageFolder::instance().documentsDir(), tmp / "d" / "documents");
    EXPECT_EQ(vexel::clock().epochMs(), 1'600'000'000'000LL);
    vexel::Random expected(7);
    EXPECT_EQ(vexel::random().next(), expected.next());
    vexel::StorageFolder::resetInstance();
    vexel::setClock(nullptr);
    vexel::random() = vexel::Random();
}

}  // namespace
