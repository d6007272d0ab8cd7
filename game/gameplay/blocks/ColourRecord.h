#pragma once
// Reading the colours of a block record.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora {

/// The record's "color" (empty without one) and its "colors", text entries only.
struct ColourRecord {
    std::string color;
    std::vector<std::string> colors;
    static ColourRecord of(const nlohmann::json& record) {
        ColourRecord out;
        if (!record.is_object()) return out;
        if (auto c = record.find("color"); c != record.end() && c->is_string())
            out.color = c->get<std::string>();
        if (auto list = record.find("colors"); list != record.end() && list->is_array())
            for (const auto& c : *list)
                if (c.is_string()) out.colors.push_back(c.get<std::string>());
        return out;
    }
    /// True when any colour of `mine` is in `list`.
    static bool shareAColour(const std::vector<std::string>& mine, const std::vector<std::string>& list) {
        for (const auto& c : mine)
            for (const auto& o : list)
                if (c == o) return true;
        return false;
    }
};

}  // namespace nestora
