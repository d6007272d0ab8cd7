/*
 * Stretches the edge shadows to the stage and lifts the connection icon out of its layout part
 * into the screen's corner. The icon is taken once and kept in network_; applyStatus then sets its
 * visibility and frame, right after placement and on each connection event once show has
 * completed.
 */
#include "game/gui/map/MapMenu.h"

#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/utils/CorvaCoreMobile.h"
#include "game/utils/GameUtils.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

MapMenu::MapMenu()
    : BaseVexelDialog(LAYOUT, nullptr, false, false, GuiPosition::CENTER, GuiPosition::CENTER) {
    show(KEY_FINISH, [this] {
        setOnComplete(nullptr);
        if (!statusConnect_.active())
            statusConnect_ = KroSocApi::GLOBAL_DISPATCHER().addEventListener(
                NetworkEvent::STATUS_CONNECT, [this](const GameEvent&) { applyStatus(); });
    });
}

void MapMenu::onNewElementAdded(const std::string& name) {
    if (name == "INGAME_PANEL_SHADOW" || name == "INGAME_PANEL_SHADOW_RIGHT") {
        auto holder = part(name);
        if (!holder) return;
        // Positions are scaled from the design size: on a stage twice the design width, an x of
        // 100 becomes 200.
        holder->setX(holder->x() * Config::stageWidth / Config::DEFAULT_W_SIZE);
        holder->setY(holder->y() * Config::stageHeight / Config::DEFAULT_H_SIZE);
        holder->setScaleX(holder->scaleX() * GameUtils::getScaleDifferentX());
        holder->setScaleY(holder->scaleY() * GameUtils::getScaleDifferentY());
    } else if (name == "WIFI_ICON" && !network_) {
        placeConnectionIcon(name);
    }
}

void MapMenu::placeConnectionIcon(const std::string& name) {
    auto holder = part(name);
    auto icon = holder ? holder->object() : nullptr;
    if (!icon || !dialog()) return;
    // The layout is unscaled, so the icon applies the dialog scale itself, plus 1 on a stage at
    // least twice the design size in either direction.
    const double extra =
        Config::stageHeight >= 2 * Config::DEFAULT_H_SIZE || Config::stageWidth >= 2 * Config::DEFAULT_W_SIZE
            ? 1
            : 0;
    CorvaCoreMobile::instance().checkInternetConnect();
    // The frame stands for the status, so the clip must not play on.
    if (auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(icon)) clip->stop();
    holder->removeChild(icon.get());
    dialog()->addChild(icon);
    const double scale = Config::my_dialog_scale + extra;
    icon->setScaleX(scale);
    icon->setScaleY(scale);
    // The origin is the stage's centre: with an 800 by 600 stage and an icon 40 high, this gives x
    // -400 and y 260.
    icon->setX(-(Config::stageWidth / 2));
    icon->setY(Config::stageHeight / 2 - icon->height());
    icon->setTouchable(false);
    network_ = icon;
    applyStatus();
}

void MapMenu::applyStatus() {
    if (!network_) return;
    if (!KroSocApi::hasNetwork()) {
        network_->setVisible(false);
        return;
    }
    network_->setVisible(true);
    if (auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(network_))
        clip->setCurrentFrame(CorvaCoreMobile::CONNECT_STATUS ? 0 : 1);
}

void MapMenu::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    statusConnect_.reset();
    network_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
