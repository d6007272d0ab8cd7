// contact-sheet: one picture showing every picture of some asset folders, each with its name.
#include <iostream>
#include <string>
#include <vector>
#include "tools/StandardOptions.h"

#include "tools/contact-sheet/lib/ContactSheet.h"
#include "tools/picture-compiler/lib/PngFile.h"

using namespace nestora::art;

namespace {
const char* kHelp =
    "usage: contact-sheet --out SHEET.png [--cell PIXELS] [--columns N] [FOLDER_OR_FILE...]\n"
    "                     [--group startup|ingame|location_<n> --assets DIR [--scale SD]]\n"
    "\n"
    "Shows every picture found in the folders (walked recursively): each region of a TextureAtlas\n"
    "document at its untrimmed size, each single PNG, and a sample line of each bitmap font (.fnt),\n"
    "with its name under it, on a light checker that shows transparency. Give the folders of one\n"
    "scale (for example assets/textures/SD/gui_mob builtin/SD) to see a group at that scale.\n"
    "--group adds the folders of that asset group at --scale (default SD) under the asset tree\n"
    "--assets. Pictures larger than the cell (default 256) are shrunk to fit.\n";
}

// Options are parsed first, a group is expanded into folders, and only then are files read. Status
// 2 means wrong usage; status 1 means that nothing was found, the sheet could not be written, or
// some input was unreadable.
int main(int argc, char** argv) {
    if (auto done = nestora::tools::answerStandardOption(argc, argv, "contact-sheet", kHelp)) return *done;
    std::string out;
    int cell = 256, columns = 4;
    std::vector<std::string> inputs;
    std::string group, assets, scale = "SD";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances the loop index past the value it takes. As the last argument an option gets an
        // empty string, so a trailing "--cell" parses as 0 and is raised to 32.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--help" || a == "-h") {
            std::cout << kHelp;
            return 0;
        } else if (a == "--out")
            out = next();
        else if (a == "--group")
            group = next();
        else if (a == "--assets")
            assets = next();
        else if (a == "--scale")
            scale = next();
        else if (a == "--cell")
            cell = std::max(32, std::atoi(next().c_str()));
        else if (a == "--columns")
            columns = std::max(1, std::atoi(next().c_str()));
        else if (a.starts_with("--")) {
            // Only arguments with two dashes are refused as unknown; one with a single dash, other
            // than -h, is taken as an input path.
            std::cerr << "contact-sheet: unknown option " << a << "\n" << kHelp;
            return 2;
        } else
            inputs.push_back(a);
    }
    if (!group.empty()) {
        // The scale becomes a folder name in the lookup, so only the three known spellings are let
        // through. It is checked only when a group is asked for.
        if (assets.empty() || (scale != "MD" && scale != "SD" && scale != "HD")) {
            std::cerr << "contact-sheet: --group needs --assets and a scale of MD, SD or HD\n";
            return 2;
        }
        auto folders = ContactSheet::groupFolders(group, scale, assets);
        // A group without folders is only a warning, because inputs named on the command line can
        // still fill the sheet.
        if (folders.empty())
            std::cerr << "contact-sheet: group " << group << " has no folders under " << assets << "\n";
        // The group's folders go in front of the named inputs, and the sheet keeps this order.
        inputs.insert(inputs.begin(), folders.begin(), folders.end());
    }
    if (out.empty() || inputs.empty()) {
        std::cerr << kHelp;
        return 2;
    }
    std::vector<std::string> errors;
    auto items = ContactSheet::collect(inputs, errors);
    // Messages are printed before the check for an empty list, so a run that finds nothing still
    // shows why.
    for (const auto& e : errors) std::cerr << "contact-sheet: " << e << "\n";
    if (items.empty()) {
        std::cerr << "contact-sheet: no pictures found\n";
        return 1;
    }
    if (!PngFile::write(out, ContactSheet::layout(items, cell, columns))) {
        std::cerr << "contact-sheet: cannot write " << out << "\n";
        return 1;
    }
    std::cout << "contact-sheet: " << items.size() << " pictures -> " << out << "\n";
    // The sheet is written even when some files failed; the status then tells scripts that it is
    // incomplete.
    return errors.empty() ? 0 : 1;
}
