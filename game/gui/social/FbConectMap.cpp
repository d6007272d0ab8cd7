#include "game/gui/social/FbConectMap.h"

#include "game/gui/dialogs/GuiPosition.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"

namespace nestora {

FbConectMap::FbConectMap()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    auto& social = KroSocApi::GLOBAL_DISPATCHER();
    ready_ = social.addEventListener(NetworkEvent::API_READY, [this](const GameEvent&) { follow(); });
    logouts_ = social.addEventListener(NetworkEvent::LOGOUT, [this](const GameEvent&) { follow(); });
    setTouchable(false);
    // A sign made while the player is online (the map rebuilt after a login) plays out at once:
    // it must not offer a connection that is already there.
    show(KEY_PAUSE, [this] {
        if (Config::isOnline() && !emptied_) playOut();
    });
}

void FbConectMap::follow() {
    if (Config::isOnline())
        playOut();
    else
        comeBack();
}

void FbConectMap::playOut() {
    typeShow = SHOW;
    stopTick = totalFrame - 1;
    setOnComplete([this] {
        auto& parts = *dialog();
        while (parts.numChildren() > 0) {
            auto child = parts.getChildAt(0);
            parts.removeChildAt(0);
            child->dispose();
        }
        emptied_ = true;
    });
    resumeFramePasses();
}

void FbConectMap::comeBack() {
    emptied_ = false;
    setCurFrame(1);
    show(KEY_PAUSE);
}

void FbConectMap::destructor() {
    ready_.reset();
    logouts_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
