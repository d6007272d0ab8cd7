#pragma once
// The lint of a built asset tree: every name the content uses exists in it.

#include <filesystem>
#include <string>
#include <vector>

namespace nestora::content {

/// What a lint run found, and what it could not check (parts of the content not built yet).
struct LintReport {
    std::vector<std::string> errors;
    std::vector<std::string> unchecked;
};

/// Checks a built asset tree:
/// - every file lies in a folder an asset group loads; no asset name is given twice in one
///   group (the store is flat);
/// - atlases: their picture exists, no picture name twice within one atlas family and scale;
///   bitmap fonts: their page picture exists;
/// - layouts are playable, and every picture, clip and text key they name exists;
///   the style table "FONTS_MOB" names existing fonts;
/// - every data object parses and has the fields its readers need; level records are valid;
/// - both localisation documents exist with the same keys; every sound named exists as mp3.
class ContentLint {
public:
    static LintReport run(const std::filesystem::path& assets, const std::vector<std::string>& soundNames);

    /// Validates the data objects of a source folder and copies them into `dest` (emptied first).
    static std::vector<std::string> copyData(const std::filesystem::path& source,
                                             const std::filesystem::path& dest);
};

}  // namespace nestora::content
