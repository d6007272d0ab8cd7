/*
 * Shows a sliding window over a copy of the player's friends list and sends lives to the whole
 * list at once. Rows are hidden as their parts arrive and are filled only once the panel has
 * finished showing, then again after each page step and after a send-to-all that sent something.
 * `_page` is the list index shown in the first row, and `COUNT_PANEL` is the number of rows in
 * use.
 */
#include "game/friends/sendlives/PanelFrendsListSn.h"

#include <algorithm>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/friends/sendlives/UseSendLevsNameSn.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/GiftType.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/SpritesUtils.h"

namespace nestora {

PanelFrendsListSn::PanelFrendsListSn() : BaseVexelDialog(KEY, nullptr, false, true) {
    if (Config::iam) _appFriends = Config::iam->currentLevelFriend();
    if (!_appFriends.is_array()) _appFriends = nlohmann::json::array();
    // The list has to be in place first, because its length caps the row count.
    setSIZE_LIST(_SIZE_LIST);
    locked_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::FRIEND_BECAME_LOCKED, [this](const GameEvent&) { updateSendAll(); });
    show(KEY_FINISH, [this] {
        finished_ = true;
        fillRows();
    });
}

// With three friends and a size of 6, `COUNT_PANEL` is 3, so rows 4 to 6 are not filled and stay
// hidden.
void PanelFrendsListSn::setSIZE_LIST(uint32_t size) {
    _SIZE_LIST = size;
    COUNT_PANEL = static_cast<int32_t>(std::min<size_t>(_SIZE_LIST, _appFriends.size()));
}

bool PanelFrendsListSn::elementIsEnabledToAdd(const std::string& name) {
    // The answer for the seventh row also settles the window size, and with it `COUNT_PANEL`.
    if (name == USER_IN_PANEL + "7") {
        setSIZE_LIST(KroSocApi::getValidRuSoc() ? 7 : 6);
        return KroSocApi::getValidRuSoc();
    }
    if (name == SEND_ALL) return !KroSocApi::getValidRuSoc();
    return true;
}

void PanelFrendsListSn::onNewElementAdded(const std::string& name) {
    if (name.rfind(USER_IN_PANEL, 0) != 0) return;
    if (auto holder = part(name)) holder->setVisible(false);
}

// Row names count from 1 and list indexes from 0: with `_page` at 2, row 1 shows entry 2 and row 6
// shows entry 7.
void PanelFrendsListSn::fillRows() {
    const std::string me = Config::iam ? Config::iam->user_id : std::string();
    for (int32_t n = 1; n <= COUNT_PANEL; ++n) {
        const size_t at = static_cast<size_t>(_page + n - 1);
        if (at >= _appFriends.size()) break;
        const auto& entry = _appFriends[at];
        auto holder = part(USER_IN_PANEL + std::to_string(n));
        auto row = holder ? std::dynamic_pointer_cast<UseSendLevsNameSn>(holder->object()) : nullptr;
        if (!row) continue;
        const std::string id = JsonValue::textAt(entry, "user_id");
        // The player's own entry comes from `KroSocApi::iam` instead of a lookup among the
        // friends.
        std::optional<SocApiUser> user =
            id == me ? std::optional<SocApiUser>(KroSocApi::iam) : FriendsAllList::getFriendById(id);
        row->setData(user, JsonValue::toInt(entry.value("current_lvl", nlohmann::json(0))));
        holder->setVisible(true);
    }
    updateSendAll();
}

bool PanelFrendsListSn::anyoneMayGetALife() const {
    return std::any_of(_appFriends.begin(), _appFriends.end(), [](const nlohmann::json& entry) {
        return UseSendLevsNameSn::maySend(JsonValue::textAt(entry, "user_id"));
    });
}

// This only turns the button off, never on again. An empty list counts as nobody left.
void PanelFrendsListSn::updateSendAll() {
    auto holder = part(SEND_ALL);
    if (!holder || !holder->object() || anyoneMayGetALife()) return;
    SpritesUtils::setTouchableRecursive(holder.get(), false);
}

void PanelFrendsListSn::sendToAll() {
    int sent = 0;
    for (const auto& entry : _appFriends) {
        const std::string id = JsonValue::textAt(entry, "user_id");
        if (!UseSendLevsNameSn::maySend(id)) continue;
        Connection::friendRequest(id, RequestType::SEND_LIFE, GiftType::LIFE, "");
        ++sent;
    }
    if (sent > 0) fillRows();
}

void PanelFrendsListSn::onTouchHeader(const std::string& name) {
    if (!finished_) return;
    if (name == "BTN_ARROW_DOWN") {
        // Stops once the last entry sits in the last row: with 10 entries and 6 rows, page 3 may
        // still move to 4 (10 >= 10), but page 4 may not move on (10 >= 11).
        if (static_cast<int32_t>(_appFriends.size()) >= COUNT_PANEL + _page + 1) {
            ++_page;
            fillRows();
        }
    } else if (name == "BTN_ARROW_UP") {
        if (_page > 0) {
            --_page;
            fillRows();
        }
    } else if (name == "BTN_SEND_LIVE") {
        sendToAll();
    }
}

void PanelFrendsListSn::destructor() {
    if (isDestroyed()) return;
    // The listener captures `this`, so it is dropped before the base class tears the panel down.
    locked_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
