// pack-builder: zips the asset tree into the content packs of the update server.

#include "tools/StandardOptions.h"
#include "tools/pack-builder/PackBuilder.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

const char* kHelp =
    "usage: pack-builder --assets DIR --out DIR --version N\n"
    "\n"
    "Writes one zip pack per asset-group folder of the tree (one per scale for texture\n"
    "folders) into the output folder, at the paths the content update asks for, and\n"
    "manifest.json: the packs with sizes and MD5 sums, the file-list reply per texture\n"
    "scale, and every name the content holds. The output folder is emptied first.\n";

}  // namespace

int main(int argc, char** argv) {
    // A value here is the exit code, and the run ends before the arguments below are looked at.
    if (auto done = nestora::tools::answerStandardOption(argc, argv, "pack-builder", kHelp)) return *done;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--help") {
        std::cout << kHelp;
        return 0;
    }
    std::string assets, out;
    int version = -1;
    // Reads name and value in steps of two; a last name without a value is not read and fails the
    // count check below.
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--assets") {
            assets = args[i + 1];
        } else if (args[i] == "--out") {
            out = args[i + 1];
        } else if (args[i] == "--version") {
            try {
                version = std::stoi(args[i + 1]);
            } catch (const std::exception&) {
                // Text that is no number, or one too large for int, falls back to a value the
                // check below refuses.
                version = -1;
            }
        }
    }
    // Six arguments are exactly three pairs, so with all three values required each option must
    // appear once: an unknown or repeated one leaves another unset and ends in the usage text.
    if (assets.empty() || out.empty() || version < 1 || args.size() != 6) {
        std::cerr << kHelp;
        return 1;
    }
    auto result = nestora::content::PackBuilder::build(assets, out, version);
    for (const auto& e : result.errors) std::cerr << e << "\n";
    return result.errors.empty() ? 0 : 1;
}
