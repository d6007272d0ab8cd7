// content-lint: checks a built asset tree, or validates and copies the data objects into it.

#include "tools/StandardOptions.h"
#include "tools/content-lint/ContentLint.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* kHelp =
    "usage: content-lint --copy-data SOURCE_DIR DEST_DIR\n"
    "       content-lint ASSETS_DIR [--sounds NAMES.txt]\n"
    "\n"
    "The first form validates the data objects (catalogues, level records) of SOURCE_DIR\n"
    "against the fields the game reads and copies them into DEST_DIR (emptied first).\n"
    "The second form lints a built asset tree; NAMES.txt lists the sound names the game\n"
    "plays, one a line. Both exit with 1 on any problem.\n";

}  // namespace

// Arguments are recognised by count and position, so --sounds is accepted only after the asset
// folder. Problems go to the error stream in both modes.
int main(int argc, char** argv) {
    // A value here is the exit code of an option already answered, so nothing else runs.
    if (auto done = nestora::tools::answerStandardOption(argc, argv, "content-lint", kHelp)) return *done;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--help") {
        std::cout << kHelp;
        return 0;
    }
    if (args.size() == 3 && args[0] == "--copy-data") {
        auto errors = nestora::content::ContentLint::copyData(args[1], args[2]);
        for (const auto& e : errors) std::cerr << e << "\n";
        return errors.empty() ? 0 : 1;
    }
    // Any other count or middle word ends here, so args[0], and args[2] when there are three, can
    // be read below without a further test.
    if (args.size() != 1 && !(args.size() == 3 && args[1] == "--sounds")) {
        std::cerr << kHelp;
        return 1;
    }
    std::vector<std::string> sounds;
    if (args.size() == 3) {
        std::ifstream in(args[2]);
        // Empty lines and lines that start with # are not sound names.
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') sounds.push_back(line);
    }
    auto report = nestora::content::ContentLint::run(args[0], sounds);
    for (const auto& e : report.errors) std::cerr << "error: " << e << "\n";
    // Parts left unchecked are listed on standard output and do not change the exit code.
    for (const auto& u : report.unchecked) std::cout << "not checked: " << u << "\n";
    return report.errors.empty() ? 0 : 1;
}
