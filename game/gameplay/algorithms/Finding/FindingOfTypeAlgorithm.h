#pragma once
// The finders that list every visible block of one reported type.

#include <string>

#include "game/gameplay/algorithms/Finding/FindingAlgorithm.h"

namespace nestora {

/// The index (when 0 or more), then every window cell whose block reads `type`, ascending; the
/// index may so stand twice.
class FindingOfTypeAlgorithm : public FindingAlgorithm {
public:
    FindingOfTypeAlgorithm(std::string type, std::string deleter)
        : type_(std::move(type)), deleter_(std::move(deleter)) {}
    Result execute(int32_t index = -1, int32_t param = -1, const std::string& who = "") override;

private:
    std::string type_;
    std::string deleter_;
};

}  // namespace nestora
