#pragma once
// The purchase dialog of one amulet.

#include <optional>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// "MENU_BUY_AMULETH": one amulet's picture, name, description and price. Its buy button buys
/// the amulet with enough eggs and closes; with too few it opens the egg shop and tries once more
/// when that closes. Closing by any means runs the opener's callback (the big shop comes back),
/// then steps the dialog queue on (a start dialog that stepped aside comes back). An amulet the
/// catalogue has no price for throws from the constructor.
class MenuBuyAmulet : public BaseVexelDialog {
public:
    MenuBuyAmulet(std::optional<std::string> amuletName, DialogData::Callback callback = nullptr);

    /// Plays in up to "pause".
    void start();
    void closeDialog() override { hide(); }
    void hide(Callback callback = nullptr) override;
    void buyAmulet();
    const std::string& amuletName() const { return _amuletName; }

    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    bool exceptionNamElements(const std::string& partName) override;
    void RotateDlg() override {}
    void destructor() override;

    DialogData::Callback callBack;

private:
    void validBuyAmulet();
    bool buyIfEnough();

    std::string _amuletName;
    std::string _title;
    int64_t price_ = 0;
    bool hiding_ = false;
};

}  // namespace nestora
