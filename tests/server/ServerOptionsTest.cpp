/*
 * Checks how command lines and environment variables become ServerOptions, without starting a
 * server or touching the real environment. Each test hands parseServerOptions a list of arguments
 * and a lookup made by envOf. A result holds either options or an error text, so accepted lines
 * are asserted through options before its fields are read, and refused ones must leave it empty
 * and explain themselves.
 */
#include "server/app/ServerOptions.h"

#include <gtest/gtest.h>

#include <map>

namespace nestora::server {
namespace {

EnvLookup envOf(std::map<std::string, std::string> vars) {
    // The returned function owns the map, so the pointers it gives out stay valid as long as it
    // lives. A name that is not in the map gives null, as getenv does.
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

TEST(ServerOptions, DefaultsAreLoopbackAndXdgData) {
    // Both variables are set, so the result shows that XDG_DATA_HOME wins over HOME.
    auto parsed = parseServerOptions({}, envOf({{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}));
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->host, "127.0.0.1");
    EXPECT_EQ(parsed.options->port, 8707);
    EXPECT_EQ(parsed.options->dataDir, "/xdg/nestora/server");
    EXPECT_FALSE(parsed.options->help);
}

TEST(ServerOptions, DataDirFallsBackToHome) {
    EXPECT_EQ(defaultDataDir(envOf({{"HOME", "/home/p"}})), "/home/p/.local/share/nestora/server");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask, and HOME decides.
    EXPECT_EQ(defaultDataDir(envOf({{"HOME", "/home/p"}, {"XDG_DATA_HOME", "relative"}})),
              "/home/p/.local/share/nestora/server");
}

TEST(ServerOptions, AcceptedCommandLines) {
    struct Case {
        std::vector<std::string> args;
        std::string host;
        int port;
        std::string dataDir, content, config;
    };
    // The rows mix the "--name value" and "--name=value" forms. What a row leaves out must keep
    // its default, such as port 8707 in the third; 0 and 65535 are the two ends of the accepted
    // range.
    const Case cases[] = {
        {{"--port", "0"}, "127.0.0.1", 0, "/h/.local/share/nestora/server", "", ""},
        {{"--port=9000", "--host", "0.0.0.0"}, "0.0.0.0", 9000, "/h/.local/share/nestora/server", "", ""},
        {{"--data-dir", "/d", "--content=/c", "--config", "/f.json"},
         "127.0.0.1",
         8707,
         "/d",
         "/c",
         "/f.json"},
        {{"--port", "65535"}, "127.0.0.1", 65535, "/h/.local/share/nestora/server", "", ""},
    };
    for (const auto& c : cases) {
        auto parsed = parseServerOptions(c.args, envOf({{"HOME", "/h"}}));
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(parsed.options->host, c.host);
        EXPECT_EQ(parsed.options->port, c.port);
        EXPECT_EQ(parsed.options->dataDir, c.dataDir);
        EXPECT_EQ(parsed.options->contentDir, c.content);
        EXPECT_EQ(parsed.options->configFile, c.config);
    }
}

// Only a PostgreSQL address names the shared store or the target of a copy.
TEST(ServerOptions, DatabaseAddresses) {
    // Both spellings of the scheme are accepted, and the address is kept exactly as given.
    auto parsed = parseServerOptions(
        {"--database", "postgresql://nestora@db:5432/nestora", "--migrate-to", "postgres://other@db/copy"},
        envOf({}));
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->database, "postgresql://nestora@db:5432/nestora");
    EXPECT_EQ(parsed.options->migrateTo, "postgres://other@db/copy");
    EXPECT_TRUE(parseServerOptions({}, envOf({})).options->database.empty());
}

TEST(ServerOptions, FlagsForHelpAndVersion) {
    // Both flags are set in the result, so parsing goes on after the first.
    auto parsed = parseServerOptions({"--help", "--version"}, envOf({}));
    ASSERT_TRUE(parsed.options);
    EXPECT_TRUE(parsed.options->help);
    EXPECT_TRUE(parsed.options->version);
}

TEST(ServerOptions, RefusedCommandLines) {
    // The rows cover a missing or empty value, ports just outside the range (-1 and 65536), digits
    // followed by other text, an unknown option, a stray argument, and database addresses that are
    // not PostgreSQL ones.
    const std::vector<std::vector<std::string>> cases = {
        {"--port"},
        {"--port", "-1"},
        {"--port", "65536"},
        {"--port", "80x"},
        {"--port", ""},
        {"--port="},
        {"--bogus"},
        {"extra"},
        {"--data-dir"},
        {"--host="},
        {"--database", "/var/lib/nestora.db"},
        {"--database=sqlite:///x"},
        {"--migrate-to", "nestora"},
    };
    for (const auto& args : cases) {
        auto parsed = parseServerOptions(args, envOf({}));
        EXPECT_FALSE(parsed.options) << args[0];
        EXPECT_FALSE(parsed.error.empty());
    }
}

}  // namespace
}  // namespace nestora::server
