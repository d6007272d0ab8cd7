#pragma once
// The friends' ribbon: how the player's friends scored on the level, best first.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

class FriendsIcon;

/// "PANEL_TOP" (parts "PANEL_TOP", "PANEL_TOP_V", "PANEL_TOP_H" of the start, won and failed
/// dialogs): one `FriendsIcon` per result of the last chosen level, the player's own best among
/// them. With more results than `MAX_SHOW` it scrolls sideways: drags and the arrows give it a
/// speed that decays each frame; icons beyond the edges fade out, a move past an edge shrinks
/// until it fits, and a ribbon that stops with an icon half cut glides at 1 unit a frame until
/// none is. A tap (no sideways travel) on a friend's icon sends that friend a life. Offline it
/// stays unbuilt; `validShow` builds it later.
class PanelTopSn : public BaseVexelDialog {
public:
    static inline const std::string KEY = "PANEL_TOP";
    static constexpr double FIRST_X = -223.8;
    static constexpr double LAST_X = 227.2;
    static constexpr double SPACING = 146;
    static constexpr double ICON_Y = -19.8;
    static constexpr double FADE_WIDTH = 65;
    static constexpr double DECAY = 0.95;
    static constexpr double STOP_SPEED = 0.1;
    static constexpr double ARROW_STEP = 7.5;
    static constexpr double SNAP_SPEED = 1;
    static constexpr double FULLY_SHOWN = 0.98;
    /// The most shrinkings of one move within a frame.
    static constexpr int MAX_SHRINKS = 700;

    PanelTopSn();

    /// Icons visible at once: 4, 7 in the browser layouts.
    static size_t MAX_SHOW();
    /// Builds the ribbon when it has not been built yet.
    void validShow();

    bool isInit = false;
    double speed = 0;
    bool fIs = false;
    double def = 0;

    const nlohmann::json& results() const { return results_; }
    const std::vector<std::shared_ptr<FriendsIcon>>& icons() const { return icons_; }
    /// One frame of the motion (the frame handler runs it when the ribbon scrolls).
    void motionStep();

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void destructor() override;

private:
    void build();
    void showed();
    void makeIcons();
    void placeIcons();
    void moveBy(double d);
    void setOpacities();
    bool scrolls() const { return results_.size() > MAX_SHOW(); }
    static bool partlyFaded(const FriendsIcon& icon);
    void onIconTouch(const std::shared_ptr<FriendsIcon>& icon, const vexel::TouchEvent& event);
    void setArrowVisible(const std::string& name, bool on);

    nlohmann::json results_ = nlohmann::json::array();
    std::vector<std::shared_ptr<FriendsIcon>> icons_;
    std::vector<vexel::Subscription> iconTouches_;
    vexel::Subscription sendLives_;
    vexel::Subscription motion_;
};

}  // namespace nestora
