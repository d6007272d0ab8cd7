#pragma once
// The choice between the device's progress and the progress the mob server keeps.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The progress choice ("MENU_SYNC"), opened by the mob-server client when the device and the
/// server both hold won levels. The player marks the device ("BTN_SELECT__1") or the server
/// ("BTN_SELECT__2"); only then does the confirm button "BTN_BLUE" show. Confirming applies
/// the server's record, or sends the device's progress to the mob server, runs the
/// continuation and closes. Nothing else closes it: not the Back key, not the dim layer.
class MenuChoiceSynch : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_SYNC";
    static inline const std::string BTN_DEVICE = "BTN_SELECT__1";
    static inline const std::string BTN_SERVER = "BTN_SELECT__2";
    static inline const std::string BTN_CONFIRM = "BTN_BLUE";
    static inline const std::string TEXT_CONFIRM = "TEXT_CONTINUE";

    MenuChoiceSynch(nlohmann::json dataServer, DialogData::Callback callBack);

    /// Shows at once; when the opening has ended the connecting overlay goes.
    void start();
    void closeDialog() override {}
    void validCloseDialog(const vexel::TouchEvent&) override {}
    void onTouchHeader(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;

    /// The server's progress record the dialog was opened with.
    const nlohmann::json& dataServer() const { return _dataServer; }
    /// The marked choice's part name, or none before the first choice.
    const std::optional<std::string>& marked() const { return marked_; }

    /// The level the server's record reaches: its won levels plus one.
    static int32_t serverLevel(const nlohmann::json& record);
    /// The server's boosters: the counts of its "b" added up.
    static int32_t serverBoosters(const nlohmann::json& record);

private:
    void mark(const std::string& partName);
    void confirm();
    void setPartText(const std::string& partName, const std::string& text);
    void showConfirm(bool visible);

    nlohmann::json _dataServer;
    DialogData::Callback callBack;
    std::optional<std::string> marked_;
    bool confirmed_ = false;
};

}  // namespace nestora
