/*
 * Puts two saved progresses side by side and lets the player keep one. The parts are filled as the
 * layout adds them, device figures from Config::iam and UserBoosters, server figures from the JSON
 * record held since construction. A tap goes through mark, which stores the choice in marked_ and
 * reveals the confirm button, and then through confirm, which applies the choice, runs the
 * continuation and hides the dialog. Since closeDialog is empty here, confirm calls hide itself.
 */
#include "game/gui/dialogs/MenuChoiceSynch.h"

#include <algorithm>
#include <climits>

#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/figures/UserBoosters.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/ButtonLabel.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/mobile/Config.h"
#include "game/net/PreLoaderConnect.h"
#include "game/net/mobserver/ConnectMobServer.h"
#include "game/utils/Log.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

namespace {

std::string labelled(const std::string& key, int32_t value) {
    return ScreenSources::text(key) + ": " + std::to_string(value);
}

}  // namespace

MenuChoiceSynch::MenuChoiceSynch(nlohmann::json dataServer, DialogData::Callback callBack)
    : BaseVexelDialog(KEY, nullptr, true, true),
      _dataServer(std::move(dataServer)),
      callBack(std::move(callBack)) {}

// Twelve entries in "l" give level 13. A record that is no object, or whose "l" is missing or no
// array, counts as no won levels and gives 1.
int32_t MenuChoiceSynch::serverLevel(const nlohmann::json& record) {
    const auto levels = record.is_object() ? record.find("l") : record.end();
    const bool hasList = record.is_object() && levels != record.end() && levels->is_array();
    return static_cast<int32_t>(hasList ? levels->size() : 0) + 1;
}

// Accepts "b" as an object or an array, since iterating either yields the counts: {"x": 2, "y": 3}
// gives 5. Anything else gives 0.
int32_t MenuChoiceSynch::serverBoosters(const nlohmann::json& record) {
    if (!record.is_object()) return 0;
    const auto b = record.find("b");
    if (b == record.end() || !(b->is_object() || b->is_array())) return 0;
    // Summed in 64 bits and clamped afterwards, so that large counts from the record end at the
    // int32_t limits instead of wrapping.
    int64_t total = 0;
    for (const auto& count : *b) total += JsonValue::toInt(count);
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

void MenuChoiceSynch::start() {
    show(KEY_FINISH, [] { PreLoaderConnect::destroy(); });
}

void MenuChoiceSynch::onNewElementAdded(const std::string& partName) {
    // May be null; the device's level and coins then read 0.
    const User* device = Config::iam.get();
    if (partName == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "title_synch", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (partName == "TEXT_DESCRIPTION") {
        setPartText(partName, ScreenSources::text("desc_synch"));
    } else if (partName == "TEXT_DEVICE1" || partName == "TEXT_DEVICE2") {
        setPartText(partName, "");
    } else if (partName == "TEXT_LEVEL1") {
        setPartText(partName, labelled("lvl_synch", device ? device->currentLvl() : 0));
    } else if (partName == "TEXT_LEVEL2") {
        setPartText(partName, labelled("lvl_synch", serverLevel(_dataServer)));
    } else if (partName == "TEXT_COINS1") {
        setPartText(partName, std::to_string(device ? device->money() : 0));
    } else if (partName == "TEXT_COINS2") {
        setPartText(partName, std::to_string(JsonValue::intAt(_dataServer, "c")));
    } else if (partName == "TEXT_BUSTERS1") {
        setPartText(partName, labelled("booster_elements", UserBoosters::countAllBooster()));
    } else if (partName == "TEXT_BUSTERS2") {
        setPartText(partName, labelled("booster_elements", serverBoosters(_dataServer)));
    } else if (partName == BTN_DEVICE || partName == BTN_SERVER) {
        // The frame and the confirm button's visibility follow marked_, so a part added after a
        // choice still comes up matching it.
        auto holder = part(partName);
        if (auto clip = holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr)
            clip->setCurrentFrame(marked_ == partName ? 1 : 0);
    } else if (partName == BTN_CONFIRM || partName == TEXT_CONFIRM) {
        if (auto holder = part(partName)) holder->setVisible(marked_.has_value());
    } else if (partName == "BTN_CLOSE") {
        if (auto holder = part(partName)) holder->setVisible(false);
    }
}

void MenuChoiceSynch::setPartText(const std::string& partName, const std::string& text) {
    TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", text, TextDialogCreater::SET_THIS);
}

void MenuChoiceSynch::onTouchHeader(const std::string& partName) {
    // Taps count only until the choice is confirmed and while the dialog is neither hiding nor
    // destroyed.
    if (confirmed_ || typeShow == HIDE || isDestroyed()) return;
    if (partName == BTN_DEVICE || partName == BTN_SERVER)
        mark(partName);
    else if (partName == BTN_CONFIRM && marked_)
        confirm();
}

// Frame 1 is the marked look and frame 0 the plain one. Both buttons are set each time, so marking
// the server after the device clears the device's mark.
void MenuChoiceSynch::mark(const std::string& partName) {
    marked_ = partName;
    for (const auto& name : {BTN_DEVICE, BTN_SERVER}) {
        auto holder = part(name);
        if (auto clip = holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr)
            clip->setCurrentFrame(name == partName ? 1 : 0);
    }
    showConfirm(true);
}

void MenuChoiceSynch::showConfirm(bool visible) {
    for (const auto& name : {BTN_CONFIRM, TEXT_CONFIRM})
        if (auto holder = part(name)) holder->setVisible(visible);
}

void MenuChoiceSynch::confirm() {
    // Set before any work and never reset, so a second tap cannot apply a choice twice.
    confirmed_ = true;
    try {
        if (marked_ == BTN_SERVER)
            ConnectMobServer::saveGCData(_dataServer);
        else
            ConnectMobServer::updateDataUser();
    } catch (const std::exception& e) {
        // The server's record is a peer's: one that cannot be applied leaves the device as it is.
        Log::add("[MenuChoiceSynch] the server's progress was not applied:", e.what());
    }
    // The callback is moved out and the member cleared before the call, so it can run only once
    // even if it leads back here. It runs after a caught failure too.
    auto once = std::move(callBack);
    callBack = nullptr;
    if (once) once("");
    // The continuation may itself have hidden or destroyed the dialog, so the state is checked
    // again.
    if (!isDestroyed() && typeShow != HIDE) hide();
}

std::vector<BaseConstructor::NodePtr> MenuChoiceSynch::getTextFieldForAJellyButton(
    const std::string& partName) {
    return buttonLabel(*this, partName, BTN_CONFIRM, TEXT_CONFIRM);
}

}  // namespace nestora
