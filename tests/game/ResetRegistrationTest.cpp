// Every reset that a source file of the libraries declares is registered in the test program,
// however the libraries were linked: a reset left out lets one test's state leak into the next.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "vexel/runtime/TestReset.h"

namespace {

namespace fs = std::filesystem;

// The files, relative to the source folder, that declare a reset at namespace scope.
std::set<std::string> filesDeclaringResets() {
    const fs::path root = NESTORA_SOURCE_DIR;
    const std::regex declaration(R"(TestReset\s+\w+\s*\{)");
    std::set<std::string> found;
    for (const char* library : {"vexel", "game", "server"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / library)) {
            const fs::path relative = fs::relative(entry.path(), root);
            // The demo scene is not part of the libraries the game's tests link.
            if (entry.path().extension() != ".cpp" || relative.string().starts_with("vexel/demo/")) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            if (std::regex_search(text.str(), declaration)) found.insert(relative.generic_string());
        }
    }
    return found;
}

TEST(ResetRegistration, EveryFileThatDeclaresAResetHasRegisteredIt) {
    const std::set<std::string> declaring = filesDeclaringResets();
    // The flag of the discount offer sits alone in its file: the case a static link drops first.
    ASSERT_TRUE(declaring.count("game/gui/dialogs/MenuGiveDiscount.cpp")) << declaring.size();
    const std::vector<std::string> registered = vexel::registeredResetFiles();
    for (const std::string& file : declaring) {
        bool seen = false;
        for (const std::string& name : registered)
            seen = seen || name == file || fs::path(name).generic_string().ends_with("/" + file);
        EXPECT_TRUE(seen) << file << " declares a reset that the program does not run";
    }
}

}  // namespace
