#pragma once
// The icon of one amulet, on the phones' amulet cards.

#include <set>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "AMULETH_ICONS": a small layout holding one picture part per amulet, of which it builds only
/// the parts of the amulets it was named. Nothing is built until `setName`; a second name adds
/// its icon beside the first (the parts are never removed). A name outside the amulet table
/// shows nothing.
class AmuletIcons : public BaseVexelDialog {
public:
    static inline const std::string KEY = "AMULETH_ICONS";

    AmuletIcons();
    void setName(const std::string& amuletName);
    /// The amulet named last.
    const std::string& shownName() const { return shownName_; }

    bool elementIsEnabledToAdd(const std::string& partName) override;

private:
    std::string shownName_;
    /// The picture parts to build: those of every amulet named so far.
    std::set<std::string> enabled_;
};

}  // namespace nestora
