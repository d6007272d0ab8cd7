#pragma once
// The boxes that the headless `log-bounds PART` command logs, read back from a run's log.

#include <map>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora::test {

/// A box in stage coordinates.
struct Box {
    double x = 0, y = 0, width = 0, height = 0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
};

inline bool overlap(const Box& a, const Box& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

inline bool inside(const Box& inner, const Box& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << b.x << "," << b.y << " " << b.width << "x" << b.height;
}

/// The "[bounds] NAME {...}" lines of a log, by name (the last line of a name wins).
inline std::map<std::string, Box> boundsIn(const std::string& log) {
    std::map<std::string, Box> out;
    const std::string mark = "[bounds] ";
    for (auto at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        const auto nameEnd = log.find(' ', at + mark.size());
        const auto end = log.find('\n', at);
        if (nameEnd == std::string::npos || nameEnd > end) continue;
        const auto box = nlohmann::json::parse(log.substr(nameEnd + 1, end - nameEnd - 1), nullptr, false);
        if (!box.is_object()) continue;
        out[log.substr(at + mark.size(), nameEnd - at - mark.size())] = {
            box.value("x", 0.0), box.value("y", 0.0), box.value("width", 0.0), box.value("height", 0.0)};
    }
    return out;
}

}  // namespace nestora::test
