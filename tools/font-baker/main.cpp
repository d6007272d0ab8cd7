// font-baker: bakes the game's bitmap fonts (AngelCode BMFont XML + PNG page) with FreeType.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include "tools/StandardOptions.h"

#include "tools/font-baker/lib/FontBaker.h"
#include "tools/font-baker/lib/FontRecipe.h"
#include "tools/picture-compiler/lib/FileText.h"
#include "tools/picture-compiler/lib/OutputRecord.h"
#include "tools/picture-compiler/lib/PictureCompiler.h"
#include "tools/picture-compiler/lib/PngFile.h"

using namespace nestora;

namespace {

const char* kHelp =
    "usage: font-baker --out DIR [--faces DIR] [--scales MD,SD,HD] [--stamp FILE] [--record FILE]\n"
    "                  RECIPE.json\n"
    "\n"
    "Bakes every font of the recipe from its face (relative names are looked up in --faces,\n"
    "default /usr/share/fonts/truetype/dejavu) at each scale (MD 0.5, SD 1, HD 2): Latin, Cyrillic,\n"
    "digits and punctuation, with fill colour or vertical gradient, outline and drop shadow, and\n"
    "the face's kerning pairs. Writes <name>.fnt (BMFont XML) and <name>.png into the recipe's\n"
    "folder under --out ({scale} stands for the scale key), checks the recipe's style tables\n"
    "against the baked fonts and copies them into the table folder. --record FILE keeps the list\n"
    "of files written and removes those an earlier run wrote that are no longer made.\n"
    "Output is repeatable.\n";

// The search resumes after the inserted text, so a replacement that itself holds the search text
// is not expanded again. The search text must not be empty, since an empty one matches at every
// position.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}

}  // namespace

// Everything is read, checked and baked in memory first, and files are written only once no error
// has been collected. Exit code 2 means a command-line mistake, 1 a failure in the input or in
// writing, and 0 success.
int main(int argc, char** argv) {
    if (auto done = nestora::tools::answerStandardOption(argc, argv, "font-baker", kHelp)) return *done;
    namespace fs = std::filesystem;
    // A bare argument lands in recipePath, and the last one given wins.
    std::string out, faces = "/usr/share/fonts/truetype/dejavu", recipePath, stamp, record;
    auto scales = art::PictureCompiler::standardScales();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value so the loop does not read it as an argument. An option at the
        // very end yields an empty text, so a trailing "--out" ends at the usage check below.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--help" || a == "-h") {
            std::cout << kHelp;
            return 0;
        } else if (a == "--out")
            out = next();
        else if (a == "--faces")
            faces = next();
        else if (a == "--stamp")
            stamp = next();
        else if (a == "--record")
            record = next();
        else if (a == "--scales") {
            std::string error;
            if (!art::PictureCompiler::parseScales(next(), scales, error)) {
                std::cerr << "font-baker: " << error << "\n";
                return 2;
            }
        } else if (a.starts_with("--")) {
            std::cerr << "font-baker: unknown option " << a << "\n" << kHelp;
            return 2;
        } else
            recipePath = a;
    }
    if (out.empty() || recipePath.empty()) {
        std::cerr << kHelp;
        return 2;
    }
    std::vector<std::string> errors;
    std::ifstream in(recipePath);
    // With exceptions off, bad input gives a discarded value instead of a throw. A recipe that
    // cannot be opened reads as empty input and takes the same path.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    fonts::FontRecipe recipe;
    if (doc.is_discarded())
        errors.push_back(recipePath + ": not valid JSON");
    else
        fonts::FontRecipe::fromJson(doc, faces, recipe, errors);

    std::vector<std::pair<std::string, std::string>> files;
    // Style tables are named relative to the recipe's own folder, not the working directory.
    fs::path recipeDir = fs::path(recipePath).parent_path();
    for (const auto& table : recipe.styleTables) {
        std::ifstream t(recipeDir / table);
        std::stringstream ss;
        // The raw text is kept beside the parsed form, so the copied table has the source's own
        // bytes and layout rather than a re-serialised version.
        ss << t.rdbuf();
        auto tdoc = nlohmann::json::parse(ss.str(), nullptr, false);
        if (!t || tdoc.is_discarded())
            errors.push_back(table + ": not readable JSON");
        else if (recipe.checkStyleTable(tdoc, table, errors))
            files.emplace_back((fs::path(out) / recipe.tableFolder / fs::path(table).filename()).string(),
                               ss.str());
    }
    for (const auto& scale : scales) {
        // A failing style does not stop the others at its scale, but the next scale is not
        // started. A style that fails at the first of three scales is thus reported once, not
        // three times.
        if (!errors.empty()) break;
        fs::path folder = fs::path(out) / replaceAll(recipe.folder, "{scale}", scale.key);
        for (const auto& style : recipe.fonts) {
            std::string error;
            auto font = fonts::FontBaker::bake(style, scale.factor, fonts::charsetOf(style), error);
            if (!font) {
                errors.push_back(error);
                continue;
            }
            auto png = art::PngFile::encode(font->page);
            // The string serves as a plain byte buffer here; building it from a range keeps zero
            // bytes inside the PNG.
            files.emplace_back((folder / (style.name + ".png")).string(),
                               std::string(png.begin(), png.end()));
            files.emplace_back((folder / (style.name + ".fnt")).string(), font->toXml());
        }
    }
    for (const auto& e : errors) std::cerr << "font-baker: " << e << "\n";
    if (!errors.empty()) return 1;
    for (const auto& [path, bytes] : files)
        if (!art::FileText::write(path, bytes)) {
            // Files written before this point stay on disk, while the record and the stamp are
            // left as they were.
            std::cerr << "font-baker: cannot write " << path << "\n";
            return 1;
        }
    std::vector<std::string> written;
    for (const auto& f : files) written.push_back(f.first);
    if (!record.empty() && !art::OutputRecord::replace(record, written)) {
        std::cerr << "font-baker: cannot write " << record << "\n";
        return 1;
    }
    // The stamp comes last, so a run that failed at an earlier step does not touch it.
    if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
    return 0;
}
