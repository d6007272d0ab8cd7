#pragma once
// The settings strip of the browser layouts' level screen.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// The browser layouts' flat settings panel ("INGAME_SETUP"): full screen, sound, music, the
/// language indicator and leaving the level. The log-out button exists only online. It keeps no
/// state of its own and never stops the field.
class IngameSetupSN : public BaseVexelDialog {
public:
    static inline const std::string KEY = "INGAME_SETUP";

    IngameSetupSN();

    void setPositionForDialog() override;
    void typeBtnFullScreen() override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void destructor() override;
};

}  // namespace nestora
