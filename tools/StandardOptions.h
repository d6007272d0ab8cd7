#pragma once
// The two options every tool answers alike.

#include <iostream>
#include <optional>
#include <string_view>

namespace nestora::tools {

/// Answers a lone "--version" (the program's name and version) or "--help" / "-h" (the help
/// text) on standard output; the exit status (0) when it did, nothing otherwise.
inline std::optional<int> answerStandardOption(int argc, char** argv, std::string_view program,
                                               std::string_view help) {
    if (argc != 2) return std::nullopt;
    const std::string_view option = argv[1];
    if (option == "--version") {
        std::cout << program << " " << NESTORA_VERSION << "\n";
        return 0;
    }
    if (option == "--help" || option == "-h") {
        std::cout << help;
        return 0;
    }
    return std::nullopt;
}

}  // namespace nestora::tools
