#pragma once
// The boxes that the headless `log-bounds PART` command logs, read back from a run's log, and the
// tests on them.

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

/// The box less `margin` on every side (a button without its rim).
inline Box inset(const Box& b, double margin) {
    return {b.x + margin, b.y + margin, b.width - 2 * margin, b.height - 2 * margin};
}

/// Whether `inner` lies inside `outer` at least `margin` from each of its edges.
inline bool insideBy(const Box& inner, const Box& outer, double margin) {
    return inside(inner, inset(outer, margin));
}

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << b.x << "," << b.y << " " << b.width << "x" << b.height;
}

/// The "[bounds] NAME {...}" lines of a log between `from` and `to`, by name (the last line of a
/// name wins).
inline std::map<std::string, Box> boundsIn(const std::string& log, std::string::size_type from = 0,
                                           std::string::size_type to = std::string::npos) {
    std::map<std::string, Box> out;
    const std::string mark = "[bounds] ";
    for (auto at = log.find(mark, from); at < to && at != std::string::npos; at = log.find(mark, at + 1)) {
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
