#pragma once
// The locations and the full level numbers each covers.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora {

/// Location records {id, from, to} as the server sends them, and the fixed map zones.
class LocationList {
public:
    /// One zone of a location on the map.
    struct Zone {
        double x = 0;
        double y = 0;
        double scale = 1;
        std::optional<double> scaleX;
        std::optional<double> scaleY;
        std::string name;
    };

    static LocationList& getInstance();
    static void resetForTests();

    void initList(const nlohmann::json& records);
    const std::vector<nlohmann::json>& locations() const { return list_; }
    int32_t levelOfLocation(int32_t fullLevel) const;
    int32_t firstLevelOfLocation(int32_t fullLevel) const;
    int32_t lastLevelOfLocation(int32_t fullLevel) const;
    int32_t getLastLevel(int32_t locationId) const;
    std::optional<std::vector<Zone>> getAreaById(int32_t locationId) const;

private:
    std::vector<nlohmann::json> list_;
};

}  // namespace nestora
