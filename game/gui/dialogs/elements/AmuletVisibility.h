#pragma once
// The visibility amulet's button in the field border of tall levels.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// "AMULETH_VISIBILITY": the amulet's icon ("AMULETH_OBZORA") and the count of previews left
/// ("TEXT_CNTR", 3 at the start). When its layout has played it starts the level's count
/// (`AmuletManager::init`) and passes the touches on the icon to `AmuletManager::onAmuletTouch`;
/// each preview used ("changeAmuletOfVisibilityCount") lowers the count shown.
class AmuletVisibility : public BaseVexelDialog {
public:
    static inline const std::string KEY = "AMULETH_VISIBILITY";
    static inline const std::string AMULETH_OBZORA = "AMULETH_OBZORA";
    static inline const std::string TEXT_CNTR = "TEXT_CNTR";

    AmuletVisibility();

    /// The icon part, null until the layout has played.
    const std::shared_ptr<PartContainer>& amuletIcon() const { return _amuletIcon; }

    void RotateDlg() override {}
    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

private:
    void showed();
    void setCounter(int32_t count);
    void stopListeningToIcon();

    std::shared_ptr<PartContainer> _amuletIcon;
    std::weak_ptr<vexel::DisplayNode> iconObject_;
    vexel::Subscription countChanged_;
    char touchOwner_ = 0;  // the owner mark of the icon's touch listener
};

}  // namespace nestora
