// text-compiler: writes one localisation document per language of the text table.

#include "tools/StandardOptions.h"
#include "tools/text-compiler/TextTable.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Shown on standard output for --help and on standard error when the arguments do not fit.
const char* kHelp =
    "usage: text-compiler --out DIR TABLE.tsv\n"
    "\n"
    "Reads the text table (tab-separated: key, then one column per language code) and\n"
    "writes DIR/<language>.xml for every column. Exits with 1 on any problem.\n";

}  // namespace

int main(int argc, char** argv) {
    if (auto done = nestora::tools::answerStandardOption(argc, argv, "text-compiler", kHelp)) return *done;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--help") {
        std::cout << kHelp;
        return 0;
    }
    // The order is fixed: --out, the folder, then the table.
    if (args.size() != 3 || args[0] != "--out") {
        std::cerr << kHelp;
        return 1;
    }
    std::ifstream in(args[2], std::ios::binary);
    if (!in) {
        std::cerr << args[2] << ": cannot be read\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto table = nestora::content::TextTable::parse(text.str(), args[2]);
    // All problems are printed before leaving, so they can be corrected in one go. Leaving here,
    // before the folder is deleted, keeps the earlier documents when the table is bad.
    for (const auto& e : table.errors()) std::cerr << e << "\n";
    if (!table.errors().empty()) return 1;
    fs::path out = args[1];
    // Removes the documents of languages that are no longer in the table.
    fs::remove_all(out);
    fs::create_directories(out);
    // The column number links a language code to its texts: it picks both the file name and the
    // document's content.
    for (size_t c = 0; c < table.languages().size(); ++c) {
        std::ofstream file(out / (table.languages()[c] + ".xml"), std::ios::binary);
        file << table.document(c);
        // A file that could not be opened is noticed here too, because the failed open leaves the
        // stream in an error state.
        if (!file) {
            std::cerr << (out / table.languages()[c]).string() << ".xml: cannot be written\n";
            return 1;
        }
    }
    return 0;
}
