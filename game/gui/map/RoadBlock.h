#pragma once
// The plate at the closed end of a location.

#include <memory>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// The looping layout "ROAD_BLOCK" inside the wall of trees. It leaves out the to-be-continued
/// texts always and its birds at the last location; its two bird lights run as clips.
class RoadBlock : public BaseVexelDialog {
public:
    static inline const std::string KEY = "ROAD_BLOCK";

    RoadBlock();

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;
    size_t lightCount() const { return lightVector.size(); }

private:
    std::vector<std::weak_ptr<vexel::DisplayNode>> lightVector;
};

}  // namespace nestora
