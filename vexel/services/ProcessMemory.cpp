/*
 * Measures the running process from two files under /proc: statm gives the current sizes in pages,
 * status gives the peak in kB. Parsing is kept apart from reading, so both parsers work on any
 * text. Only statm is essential; without a readable peak the result still stands, with 0 in that
 * field.
 */
#include "vexel/services/ProcessMemory.h"

#include <fstream>
#include <sstream>

#include <unistd.h>

namespace vexel {

namespace {
std::optional<std::string> readText(const char* path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

std::optional<ProcessMemory> ProcessMemory::fromStatm(const std::string& statm, uint64_t pageSize) {
    std::istringstream in(statm);
    uint64_t sizePages = 0;
    uint64_t residentPages = 0;
    if (!(in >> sizePages >> residentPages)) return std::nullopt;
    ProcessMemory m;
    m.virtualBytes = sizePages * pageSize;
    // With 4096-byte pages, "2500 600" gives 10240000 virtual and 2457600 resident bytes.
    m.residentBytes = residentPages * pageSize;
    return m;
}

std::optional<uint64_t> ProcessMemory::peakFromStatus(const std::string& status) {
    std::istringstream in(status);
    std::string line;
    while (std::getline(in, line)) {
        // rfind with position 0 tests only the start of the line, so it acts as a prefix check.
        if (line.rfind("VmHWM:", 0) != 0) continue;
        std::istringstream fields(line.substr(6));
        uint64_t kb = 0;
        std::string unit;
        if (!(fields >> kb >> unit) || unit != "kB") return std::nullopt;
        // "VmHWM: 600 kB" gives 614400, as kB here means 1024 bytes.
        return kb * 1024;
    }
    return std::nullopt;
}

std::optional<ProcessMemory> ProcessMemory::current() {
    auto statm = readText("/proc/self/statm");
    if (!statm) return std::nullopt;
    long page = sysconf(_SC_PAGESIZE);
    auto m = fromStatm(*statm, page > 0 ? static_cast<uint64_t>(page) : 4096);
    if (!m) return std::nullopt;
    if (auto status = readText("/proc/self/status"))
        m->peakResidentBytes = peakFromStatus(*status).value_or(0);
    return m;
}

}  // namespace vexel
