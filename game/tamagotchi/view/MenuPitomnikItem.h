#pragma once
// The notice of a won pet item (in-browser editions).

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// Tells the player which food or toy the server's reply ("probabilityName") gave: its icon and
/// its name. Each reply gives one notice: the name is taken and cleared at creation. Every way
/// of closing runs the callback after the hide.
class MenuPitomnikItem : public BaseVexelDialog {
public:
    explicit MenuPitomnikItem(DialogData::Callback callback);

    void start() { show(KEY_PAUSE); }
    const std::string& itemName() const { return itemName_; }

    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void closeDialog() override;

private:
    std::string itemName_;
    DialogData::Callback callback_;
    bool closing_ = false;
};

}  // namespace nestora
