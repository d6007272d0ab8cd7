#pragma once
// How the engine runs: window or headless, its size, the script and the frame report.

#include <cstdint>
#include <string>

namespace vexel {

/// The platform's part of a command line; the program around it adds its own options.
struct RunOptions {
    bool headless = false;
    bool demo = false;
    int32_t width = 0;  ///< 0: the default size
    int32_t height = 0;
    std::string scriptFile;
    std::string frameReportFile;
};

}  // namespace vexel
