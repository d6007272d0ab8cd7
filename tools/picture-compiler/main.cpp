// picture-compiler: renders the SVG art of the recipes into atlases and built-in pictures.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>
#include "tools/StandardOptions.h"

#include "tools/picture-compiler/lib/OutputRecord.h"
#include "tools/picture-compiler/lib/PictureCompiler.h"

using namespace nestora::art;

namespace {

// The scale factors and output paths described here repeat rules coded in PictureCompiler, so the
// two have to change together.
const char* kHelp =
    "usage: picture-compiler --art DIR --out DIR [--builtin DIR] [--files DIR] [--scales MD,SD,HD]\n"
    "                        [--stamp FILE] [--record FILE] RECIPE.json...\n"
    "\n"
    "Renders every picture named by the recipes from its SVG source (relative to --art) at each\n"
    "scale (MD 0.5, SD 1, HD 2 of the design size), trims transparent borders, packs each atlas\n"
    "onto one power-of-two page with 2 px padding and writes <atlas>.png and <atlas>.xml\n"
    "(TextureAtlas) into the atlas folder under --out. Pictures marked \"builtin\" are also written\n"
    "whole to --builtin/<scale>/<name>.png; a \"file\" (a .jpg path) gets the picture as a JPEG\n"
    "at its design size under --files (or --out), made with the SD scale. A name used twice in\n"
    "one atlas family is refused.\n"
    "--stamp writes a file after success (for build systems); --record FILE keeps the list of\n"
    "files written and removes those an earlier run wrote that are no longer made.\n"
    "Output is byte-for-byte repeatable.\n";

}  // namespace

// Returns 2 for wrong usage, 1 when a recipe, the compile or the record fails, and 0 on success.
// Record and stamp are touched only after a run without errors, so a failed run deletes none of
// the earlier outputs.
int main(int argc, char** argv) {
    if (auto done = nestora::tools::answerStandardOption(argc, argv, "picture-compiler", kHelp)) return *done;
    PictureCompiler::Options options;
    options.scales = PictureCompiler::standardScales();
    std::vector<std::string> recipes;
    std::string stamp, record;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Taking a value advances i, so the loop does not read it again as a recipe. A missing
        // last value comes back empty, which for --art or --out leads to the usage text below.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--help" || a == "-h") {
            std::cout << kHelp;
            return 0;
        } else if (a == "--art")
            options.artRoot = next();
        else if (a == "--out")
            options.assetRoot = next();
        else if (a == "--builtin")
            options.builtinRoot = next();
        else if (a == "--files")
            options.filesRoot = next();
        else if (a == "--stamp")
            stamp = next();
        else if (a == "--record")
            record = next();
        else if (a == "--scales") {
            std::string error;
            // Parsing clears the default scales first, so the list replaces them instead of adding
            // to them.
            if (!PictureCompiler::parseScales(next(), options.scales, error)) {
                std::cerr << "picture-compiler: " << error << "\n";
                return 2;
            }
        } else if (a.starts_with("--")) {
            // This branch has to stay behind the known options. Words without two leading dashes
            // are taken as recipe paths.
            std::cerr << "picture-compiler: unknown option " << a << "\n" << kHelp;
            return 2;
        } else
            recipes.push_back(a);
    }
    if (options.artRoot.empty() || options.assetRoot.empty() || recipes.empty()) {
        std::cerr << kHelp;
        return 2;
    }
    ArtRecipe recipe;
    std::vector<std::string> errors;
    for (const auto& path : recipes) {
        std::ifstream in(path);
        // With exceptions switched off, a missing or malformed file comes back as a discarded
        // value and gets its own message, and the remaining recipes are still read.
        auto doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded())
            errors.push_back(path + ": not valid JSON");
        else
            recipe.add(doc, path, errors);
    }
    std::vector<std::string> written;
    // Success is judged by the error list and not by the return value, so every failure inside run
    // has to add a message.
    if (errors.empty()) PictureCompiler::run(recipe, options, errors, &written);
    for (const auto& e : errors) std::cerr << "picture-compiler: " << e << "\n";
    if (!errors.empty()) return 1;
    // Files of the earlier run that are absent from `written` get deleted here, so the list must
    // be complete.
    if (!record.empty() && !OutputRecord::replace(record, written)) {
        std::cerr << "picture-compiler: cannot write " << record << "\n";
        return 1;
    }
    // The stamp comes last, so its presence tells a build system that outputs and record are in
    // place.
    if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
    return 0;
}
