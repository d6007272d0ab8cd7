/*
 * Builds a cube button from two interface pictures, choosing the cube by a colour word cut out of
 * the part name. A picture the lookup doesn't supply is left out, and the button works without it.
 */
#include "game/gui/dialogs/elements/BtnColor.h"

#include "game/gui/ScreenSources.h"
#include "vexel/display/ImageNode.h"
#include "vexel/events/EventType.h"

namespace nestora {

namespace {

void smooth(const std::shared_ptr<vexel::DisplayNode>& picture) {
    if (auto image = std::dynamic_pointer_cast<vexel::ImageNode>(picture)) image->setSmoothing(true);
}

}  // namespace

std::string BtnColor::colorOf(const std::string& partName) {
    auto first = partName.find('_');
    if (first == std::string::npos) return "";
    auto second = partName.find('_', first + 1);
    // For "BTN_PINKBODY__1" the underscores are at 3 and 12, so 8 characters from index 4 give
    // "PINKBODY", and erasing "BODY" leaves "PINK".
    std::string word =
        partName.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (auto at = word.find("BODY"); at != std::string::npos) word.erase(at, 4);
    return word;
}

BtnColor::BtnColor(const std::string& partName) : color_(colorOf(partName)) {
    auto inner = std::make_shared<vexel::DisplayGroup>();
    auto& lookup = ScreenSources::get().getGuiTexture;
    if (auto cube = ScreenSources::ask(lookup, "GUI_CUBE_" + color_)) {
        cube->setScale(1.1);
        smooth(cube);
        inner->addChild(cube);
    }
    if (auto shadow = ScreenSources::ask(lookup, "BOOSTER_SHADOW")) {
        shadow->setPosition(4.2, 9);
        smooth(shadow);
        inner->addChild(shadow);
    }
    addChild(inner);
    firstOnStage_ = addEventListener(vexel::EventType::AddedToStage, [this](vexel::Event&) {
        // The parent isn't known in the constructor, so this waits for the stage; the listener
        // then drops itself and runs only once.
        if (parent()) parent()->setTouchable(true);
        firstOnStage_.reset();
    });
}

}  // namespace nestora
