#pragma once
// The nursery's way back to the map.

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "BTN_PITOMNIK_EXIT_SN" in the map indicators while the nursery is open; "BTN_TO_MAP" leaves.
class TamagotchiExit final : public BaseVexelDialog {
public:
    TamagotchiExit();
    void onTouchHeader(const std::string& partName) override;
};

}  // namespace nestora
