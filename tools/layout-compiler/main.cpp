// layout-compiler: builds the played frame-clip layouts of the asset tree from their sources,
// or checks played layouts.

#include "tools/StandardOptions.h"
#include "tools/layout-compiler/LayoutCompiler.h"
#include "tools/layout-compiler/LayoutValidator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using nestora::content::LayoutCompiler;
using nestora::content::LayoutValidator;

namespace {

const char* kHelp =
    "usage: layout-compiler --out DIR [--stamp FILE] SOURCE_DIR\n"
    "       layout-compiler --check LAYOUT.json...\n"
    "\n"
    "The first form compiles every *.json layout source under SOURCE_DIR into DIR,\n"
    "keeping the sub-folders (DIR is emptied first: it holds nothing but compiled layouts).\n"
    "The second form checks layouts in the played form and lists what the player could\n"
    "not play. Both exit with 1 on any problem.\n";

// Only parse errors are caught, and `out` keeps its old value on failure because the parse throws
// before the assignment. An empty file reads as empty text and so ends as "not JSON".
bool readJson(const fs::path& file, nlohmann::json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        out = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        error = file.string() + ": not JSON: " + e.what();
        return false;
    }
    return true;
}

// Goes on after a bad file, so one run lists the problems of all files. The file's stem serves as
// the layout name: "ui/SHOP.json" is reported as "SHOP". With no files the result is 0.
int check(const std::vector<std::string>& files) {
    int bad = 0;
    for (const auto& f : files) {
        nlohmann::json layout;
        std::string error;
        if (!readJson(f, layout, error)) {
            std::cerr << error << "\n";
            ++bad;
            continue;
        }
        auto problems = LayoutValidator::validate(layout, fs::path(f).stem().string());
        for (const auto& p : problems) std::cerr << p << "\n";
        if (!problems.empty()) ++bad;
    }
    return bad ? 1 : 0;
}

// Directory iteration has no set order, so the paths are sorted: which of two sources counts as
// the first maker of a name then stays the same from run to run.
std::vector<fs::path> sources(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json" && e.path().filename().string()[0] != '.')
            found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

// An existing source folder is handled in two phases: all sources are compiled in memory first,
// and `outDir` is touched only when none had a problem, so a failed compile leaves the earlier
// output and stamp in place.
int compileAll(const fs::path& sourceDir, const fs::path& outDir, const std::string& stamp) {
    // A content without layouts of its own yet still gets an (empty) layout folder.
    if (!fs::exists(sourceDir)) {
        fs::remove_all(outDir);
        fs::create_directories(outDir);
        if (!stamp.empty()) std::ofstream(stamp, std::ios::binary) << 0 << "\n";
        return 0;
    }
    if (!fs::is_directory(sourceDir)) {
        std::cerr << sourceDir.string() << ": not a folder\n";
        return 1;
    }
    std::map<std::string, std::string> written;  // asset name -> source, names are global in the store
    std::vector<std::pair<fs::path, std::string>> outputs;
    int bad = 0;
    for (const auto& src : sources(sourceDir)) {
        nlohmann::json source;
        std::string error;
        if (!readJson(src, source, error)) {
            std::cerr << error << "\n";
            ++bad;
            continue;
        }
        auto rel = fs::relative(src, sourceDir);
        auto result = LayoutCompiler::compile(source, rel.string());
        for (const auto& e : result.errors) std::cerr << rel.string() << ": " << e << "\n";
        // Counts the source once however many errors it has. Layouts it still yields are
        // registered below, so name clashes show up in the same run.
        if (!result.errors.empty()) ++bad;
        for (const auto& layout : result.layouts) {
            // On a clash emplace keeps the first entry, so `it->second` is the source that made
            // the name first. Sub-folders make no difference: the same name in "a/" and "b/"
            // clashes.
            auto [it, fresh] = written.emplace(layout.name, rel.string());
            if (!fresh) {
                std::cerr << rel.string() << ": " << layout.name << ": already made by " << it->second
                          << "\n";
                ++bad;
                continue;
            }
            // A layout SHOP from "ui/shop.json" goes to "ui/SHOP.json" under `outDir`: the folder
            // comes from the source, the file name from the layout.
            outputs.emplace_back(outDir / rel.parent_path() / (layout.name + ".json"),
                                 LayoutCompiler::serialize(layout.json));
        }
    }
    if (bad) return 1;
    // Emptying the folder drops layouts whose source was removed or renamed since the last run.
    fs::remove_all(outDir);
    fs::create_directories(outDir);
    for (const auto& [path, text] : outputs) {
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << text;
        if (!out) {
            std::cerr << path.string() << ": cannot be written\n";
            return 1;
        }
    }
    // Comes after the loop, whose early return on a write error leaves the stamp as it was.
    if (!stamp.empty()) std::ofstream(stamp, std::ios::binary) << outputs.size() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (auto done = nestora::tools::answerStandardOption(argc, argv, "layout-compiler", kHelp)) return *done;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::cout << kHelp;
        return args.empty() ? 1 : 0;
    }
    if (args[0] == "--check") return check({args.begin() + 1, args.end()});
    std::string out, stamp;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option given last has no value and falls through to `rest`, so "SRC --out DIR
        // --stamp" makes two entries there and ends in the usage text. A repeated option keeps its
        // last value.
        if (args[i] == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else if (args[i] == "--stamp" && i + 1 < args.size()) {
            stamp = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    if (out.empty() || rest.size() != 1) {
        std::cerr << kHelp;
        return 1;
    }
    return compileAll(rest[0], out, stamp);
}
