#pragma once
#include <string>
#include <vector>

#include "tools/picture-compiler/lib/ArtRecipe.h"

namespace nestora::art {

/// A texture scale: its key ("MD", "SD", "HD") and factor against the design size.
struct Scale {
    std::string key;
    double factor = 1.0;
};

/// Turns art recipes into atlas pages and documents in the asset tree and single pictures in
/// the built-in folder, at every scale asked for.
class PictureCompiler {
public:
    struct Options {
        std::string artRoot;      // folder the recipes' sources are relative to
        std::string assetRoot;    // the built asset tree
        std::string builtinRoot;  // empty: no built-in pictures written
        std::vector<Scale> scales;
        std::string filesRoot;  // where pictures of their own ("file") go; empty: the asset tree
    };

    static std::vector<Scale> standardScales();
    /// Parses "MD,SD,HD" (any subset); unknown keys are reported.
    static bool parseScales(const std::string& list, std::vector<Scale>& out, std::string& error);

    /// Renders, packs and writes everything; on any error writes nothing more and returns false.
    static bool run(const ArtRecipe& recipe, const Options& options, std::vector<std::string>& errors,
                    std::vector<std::string>* written = nullptr);
    /// The file name of an atlas at a scale ("GUI_1_SD" or, without suffix, "BIRD_SMALL_OWL").
    static std::string atlasFileName(const AtlasSpec& atlas, const Scale& scale);
    /// The atlas folder at a scale, relative to the asset tree.
    static std::string atlasFolder(const AtlasSpec& atlas, const Scale& scale);
};

}  // namespace nestora::art
