#pragma once
// The map's button that folds the network menu out and back in.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// Plays "BTN_SOCIAL" once to "finish"; a tap on "BTN_SOCIAL_BODY" sends "showSocialMenu" on
/// the game bus, which the network menu (MenuSocial) folds on.
class BtnSocial : public BaseVexelDialog {
public:
    static inline const std::string KEY = "BTN_SOCIAL";
    static inline const std::string BODY = "BTN_SOCIAL_BODY";

    BtnSocial();

    void onTouchHeader(const std::string& partName) override;
};

}  // namespace nestora
