#pragma once
// The nursery button of the map.

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "BTN_PITOMNIK_SN" in the map indicators (shown from overall level 9 while the nursery is
/// closed); a tap on "BTN_PITOMNIK_BODY" leads to the species choice, the naming or the nursery.
class BtnPitomnik final : public BaseVexelDialog {
public:
    BtnPitomnik();
    /// The entry: no pet, the species choice; a pet without a name, the free naming; else the
    /// nursery behind the map's preloader.
    static void enterNursery();
    void onTouchHeader(const std::string& partName) override;
};

}  // namespace nestora
