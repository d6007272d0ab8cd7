#pragma once
// Placeholder of the progress choice (the dialog itself is not built yet).

#include <nlohmann/json.hpp>

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"
#include "game/net/mobserver/ConnectMobServer.h"

namespace nestora {

/// The progress choice: a placeholder that shows the layout "MENU_SYNC" (or an empty panel)
/// and keeps what it was built with. Closing it is the device's choice: the device's progress
/// goes to the mob server, then the callback runs.
class MenuChoiceSynch : public PlaceholderDialog {
public:
    MenuChoiceSynch(nlohmann::json object, DialogData::Callback callback)
        : PlaceholderDialog("MenuChoiceSynch", "MENU_SYNC"),
          object(std::move(object)),
          callback(std::move(callback)) {
        setOnClosed([cb = this->callback] {
            ConnectMobServer::updateDataUser();
            if (cb) cb("");
        });
    }

    nlohmann::json object;
    DialogData::Callback callback;
};

}  // namespace nestora
