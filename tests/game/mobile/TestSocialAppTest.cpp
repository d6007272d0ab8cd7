#include "game/mobile/TestSocialApp.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.h"

namespace {

using nestora::readTestSocialApp;

TEST(TestSocialApp, OneLineOfIdAndSecretIsReadAndAnythingElseRefused) {
    nestora::test::TempDir dir;
    struct Case {
        const char* what;
        std::string text;
        bool read;
        std::string id, secret;
    };
    const std::vector<Case> cases = {
        {"a line", "7001:s3cret\n", true, "7001", "s3cret"},
        {"no final line break", "7001:s3cret", true, "7001", "s3cret"},
        {"a secret with a colon", "7001:a:b", true, "7001", "a:b"},
        {"a line break of another system", "7001:s3cret\r\n", true, "7001", "s3cret"},
        {"empty", "", false, "", ""},
        {"no secret", "7001:\n", false, "", ""},
        {"no id", ":s3cret\n", false, "", ""},
        {"no colon", "7001s3cret\n", false, "", ""},
        {"two lines", "7001:s3cret\n7002:other\n", false, "", ""},
        {"larger than 1 KiB", "7001:" + std::string(2000, 'x'), false, "", ""},
    };
    for (const auto& c : cases) {
        const auto file = (dir / "app.txt").string();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        std::string error;
        const auto app = readTestSocialApp(file, error);
        EXPECT_EQ(app.has_value(), c.read) << c.what;
        EXPECT_EQ(error.empty(), c.read) << c.what << ": " << error;
        if (app) {
            EXPECT_EQ(app->id, c.id) << c.what;
            EXPECT_EQ(app->secret, c.secret) << c.what;
        }
    }
    std::string error;
    EXPECT_FALSE(readTestSocialApp((dir / "missing.txt").string(), error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
