#pragma once
// A layout drawn once from its first frame, with untouchable parts (the map's road pieces).

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/gui/dialogs/FrameLayout.h"
#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// Draws frame 1 of its layout in its constructor and never again; taking it off the stage
/// destroys it. A malformed layout throws LayoutError from the constructor.
class BaseVexelStaticElement : public vexel::DisplayGroup {
public:
    BaseVexelStaticElement(std::string key, std::shared_ptr<const nlohmann::json> layout,
                           std::function<void()> callback = nullptr);

    std::string dialogKey;
    const std::shared_ptr<vexel::DisplayGroup>& dialog() const { return dialog_; }
    int curFrame = 1;
    int totalFrame = 1;

    virtual void show();
    virtual void destructor();

private:
    std::shared_ptr<vexel::DisplayGroup> dialog_;
    std::shared_ptr<const FrameLayout> layout_;
    std::function<void()> callback_;
};

}  // namespace nestora
