/*
 * Offers a player without lives a refill, an amulet or help from friends, and then steers the
 * dialog queue. The button handlers try the purchase at once, or open the coin shop and try again
 * when it closes. The ways out pass through closeWith(), which lets one closing through; the
 * action given to it decides what follows: a waiting level, the next queued dialog or the
 * ask-friends dialog. These actions capture nothing of the dialog, so they can run when it has
 * gone.
 */
#include "game/gui/dialogs/MenuNoLives.h"

#include <cmath>
#include <exception>

#include "game/config/AmuletType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/BalanceData.h"
#include "game/figures/FriendsLock.h"
#include "game/figures/JsonValue.h"
#include "game/figures/TimerLife.h"
#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/dialogInterface/IStartGame.h"
#include "game/gui/dialogs/CoinShopVisit.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/panels/PanelLabel.h"
#include "game/gui/utils/DialogData.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/gui/vexel/VexelGuiEffects.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/Data/GiftType.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Managers/WallPostManager.h"
#include "game/utils/SpritesUtils.h"

namespace nestora {

namespace {
// Lists the parts that make up the amulet offer. A part added to that offer in the layout must be
// named here too, or it will appear when the offer is left out.
bool isAmuletOffer(const std::string& name) {
    static const char* parts[] = {"JEL_TITLE_SUBSTRATE__2",
                                  "TEXT_LIVES_FOREVER",
                                  "FRIENDS_HEART_ADD_1",
                                  "SPLASH_STARS_1",
                                  "GREEN_SUBSTATE",
                                  "TEXT_BUY_11",
                                  "TEXT_3_11",
                                  "COINS__2",
                                  "BTN_PINK__2"};
    for (const char* p : parts)
        if (name == p) return true;
    return false;
}
}  // namespace

MenuNoLives::MenuNoLives() : BaseVexelDialog("MENU_NO_LIVES", nullptr, true, true) {
    for (const auto& id : FriendsAppList::appFriends) {
        // Friends still locked for a life request are skipped, as are those without a record in
        // FriendsAllList. The result also decides whether the ask button is visible.
        if (FriendsLock::isLock(id, RequestType::ASK_LIFE)) continue;
        if (auto user = FriendsAllList::getFriendById(id)) _allFriends.push_back(*user);
    }
    // Decided before the first frame: the offer stays as it was for the dialog's life.
    if (Config::iam && Config::iam->max_life > Config::MAX_LIFE) bigLife = false;
    keepInsideLandscapeWindow(0, LANDSCAPE_HEIGHT);
}

void MenuNoLives::start() {
    auto self = std::static_pointer_cast<BaseConstructor>(shared_from_this());
    std::weak_ptr<BaseConstructor> weak = self;
    WindowMonitor::addStack(self, [weak] {
        auto dialog = std::dynamic_pointer_cast<MenuNoLives>(weak.lock());
        // The entry may come up after the dialog has gone or begun to close, and then nothing is
        // shown.
        if (!dialog || dialog->closing_) return;
        dialog->show(KEY_PAUSE, [weak] {
            if (auto shown = std::dynamic_pointer_cast<MenuNoLives>(weak.lock())) shown->showed();
        });
    });
    WindowMonitor::activedialog();
}

void MenuNoLives::showed() {
    // The amulet's panel keeps its taps: they never reach the dim layer behind the dialog.
    if (auto panel = part("GREEN_SUBSTATE")) SpritesUtils::setTouchableRecursive(panel.get(), true);
}

int32_t MenuNoLives::amuletPrice() {
    try {
        // The price is cut to whole units, so 49.9 becomes 49; a lookup that throws gives 0.
        return static_cast<int32_t>(std::trunc(UserAmuletes::getPriceAmulByName(AmuletType::LIFE)));
    } catch (const std::exception&) {
        return 0;
    }
}

bool MenuNoLives::elementIsEnabledToAdd(const std::string& name) {
    return bigLife || !isAmuletOffer(name);
}

void MenuNoLives::onNewElementAdded(const std::string& name) {
    auto* box = dialog().get();
    auto holder = part(name);
    if (name == "TEXT_3_12") {
        TextDialogCreater::setText(box, dialogKey, name, "", std::to_string(BalanceData::life_cost),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "TEXT_3_11") {
        TextDialogCreater::setText(box, dialogKey, name, "", std::to_string(amuletPrice()),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(box, dialogKey, name, "TEXT_NO_LIVES_LEFT", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (name == "JEL_TITLE_SUBSTRATE__2") {
        TextDialogCreater::setText(box, dialogKey, name, "TEXT_BEST_OFFER", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (name == "TEXT_NEXT_LIFE_TIMER" && holder && holder->object()) {
        // The label is registered with TimerLife, which updates the countdown. The reference is
        // kept so that destructor() can take the label off again.
        timerText_ = labelRef(holder->object());
        TimerLife::initTimerText(nullptr, timerText_);
    } else if ((name == "BTN_BLUE" || name == "TEXT_ASK_FRIENDS") && holder) {
        // Names are recorded whether or not the part is hidden, so that login() can reveal them
        // later.
        elemHide.push_back(name);
        if (!KroSocApi::hasNetwork() || _allFriends.empty()) holder->setVisible(false);
    } else if (name == "MAP_INDIKATORS_ADD2" && holder && holder->object()) {
        VexelGuiEffects::instance().addDialog(this, {holder->object()}, VexelGuiEffects::JELLY_EFFECT);
    }
}

bool MenuNoLives::exceptionNamElements(const std::string& name) {
    return name == "BTN_PINK" || name == "BTN_PINK_2" || name == "BTN_PINK__2" ||
           BaseVexelDialog::exceptionNamElements(name);
}

std::vector<BaseConstructor::NodePtr> MenuNoLives::getTextFieldForAJellyButton(const std::string& name) {
    std::vector<const char*> moving;
    if (name == "BTN_PINK" || name == "BTN_PINK__1")
        moving = {"TEXT_3_12", "COINS", "TEXT_BUY_12"};
    else if (name == "BTN_PINK__2")
        moving = {"TEXT_BUY_11", "COINS__2", "TEXT_3_11"};
    // Parts that were not added are left out, so the list may be shorter than the names above.
    std::vector<NodePtr> out;
    for (const char* p : moving)
        if (auto found = part(p)) out.push_back(found);
    return out;
}

void MenuNoLives::onTouchHeader(const std::string& name) {
    if (closing_) return;
    if (name == "BTN_PINK" || name == "BTN_PINK__1")
        buyLife();
    else if (name == "BTN_PINK__2")
        buyAmulet();
    else if (name == "BTN_BLUE" || name == "BTN_BLUE_4")
        hellp();
    else if (name == "BTN_CLOSE_BODY")
        closeDialog();
}

void MenuNoLives::buyLife() {
    User* user = Config::iam.get();
    // Full lives leave nothing to buy, so neither the purchase nor the shop is started.
    if (!user || user->life() >= user->max_life) return;
    if (Connection::buyLife()) {
        valdStartGame();
        return;
    }
    // The shop's closing action holds a weak pointer, because this dialog may be gone by the time
    // the player returns.
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    CoinShopVisit::open(shared_from_this(), [weak] {
        if (auto self = std::dynamic_pointer_cast<MenuNoLives>(weak.lock())) self->afteBuyEggForLives();
    });
}

void MenuNoLives::afteBuyEggForLives() {
    // Lives that came back meanwhile leave nothing to buy.
    if (closing_ || !Config::iam || Config::iam->life() >= Config::iam->max_life) return;
    // A second refusal does not reopen the shop; the dialog simply stays, and the player can press
    // the button again.
    if (Connection::buyLife()) valdStartGame();
}

void MenuNoLives::buyAmulet() {
    const int32_t price = amuletPrice();
    if (Config::iam && Config::iam->hasMoney(price)) {
        Connection::buyAmulet(AmuletType::LIFE, 0, Connection::BUY_FROM_AMULET_NO_LIVES);
        // A direct purchase only steps the queue on, unlike the purchase after a shop visit, which
        // goes through valdStartGame().
        closeDialog();
        return;
    }
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    CoinShopVisit::open(shared_from_this(), [weak] {
        if (auto self = std::dynamic_pointer_cast<MenuNoLives>(weak.lock())) self->afteBuyEggForAmulet();
    });
}

void MenuNoLives::afteBuyEggForAmulet() {
    // Everything is checked afresh after the shop: the dialog may be closing, and the player may
    // have come back without enough money for the current price.
    if (closing_ || !Config::iam || !Config::iam->hasMoney(amuletPrice())) return;
    Connection::buyAmulet(AmuletType::LIFE, 0, Connection::BUY_FROM_AMULET_NO_LIVES);
    valdStartGame();
}

void MenuNoLives::closeWith(Callback then) {
    // When a closing is already running, `then` is dropped, so a quick second tap cannot step the
    // queue twice.
    if (closing_ || isDestroyed()) return;
    closing_ = true;
    hide(std::move(then));
}

void MenuNoLives::valdStartGame() {
    closeWith([] {
        // A queued dialog that can start a level takes precedence over simply showing the next
        // entry.
        if (IStartGame* waiting = WindowMonitor::getDialogForStartGame()) {
            VexelGlobalEventDispatcher::instance().dispatchEventWith(
                EngineEvents::BUY_LIVES_RESULT, false, vexel::Payload(nlohmann::json{{"isBuy", true}}));
            // The event goes out before the level is started. `waiting` is a raw pointer, so the
            // queue is emptied only after initGame() has returned.
            waiting->initGame();
            WindowMonitor::removeAll();
            return;
        }
        // With no level waiting, this dialog's entry is removed first so that activedialog()
        // reaches the one behind it.
        WindowMonitor::removeStack();
        WindowMonitor::activedialog();
    });
}

void MenuNoLives::hellp() {
    // The queue entry stays the head: the ask dialog steps the queue on when it closes.
    closeWith([] {
        auto record = std::make_shared<DialogData>();
        record->typeHelp = RequestType::ASK_LIFE;
        record->callback = [](const std::string& chosen) {
            // Parsing is told not to throw: malformed text yields a discarded value, which is not
            // an array, so onFriendChosen() ignores it.
            onFriendChosen(nlohmann::json::parse(chosen, nullptr, false));
        };
        DisplayManager::openDialog(DisplayManager::SHOW_ASK_FRIENDS, record);
    });
}

// Joins the ids with commas and skips records without one: "a", "" and "b" give "a,b". If no id
// remains, no request is sent.
void MenuNoLives::onFriendChosen(const nlohmann::json& friends) {
    if (!friends.is_array()) return;
    std::string ids;
    for (const auto& user : friends) {
        const std::string id = JsonValue::textAt(user, "network_id");
        if (id.empty()) continue;
        if (!ids.empty()) ids += ',';
        ids += id;
    }
    if (ids.empty()) return;
    Connection::friendRequest(ids, RequestType::ASK_LIFE, GiftType::HELP, "");
    WallPostManager::instance().requestLifeAsk(ids);
}

void MenuNoLives::closeDialog() {
    closeWith([] {
        WindowMonitor::removeStack();
        WindowMonitor::activedialog();
    });
}

void MenuNoLives::login() {
    BaseVexelDialog::login();
    // elemHide lists the ask button and its text, which may have been hidden for want of a network
    // when they were added.
    for (const auto& name : elemHide)
        if (auto holder = part(name)) holder->setVisible(true);
    if (auto marker = part("NETWORK_CONNECTION_V")) marker->setVisible(false);
}

void MenuNoLives::destructor() {
    if (isDestroyed()) return;
    // Must happen before the base teardown, while the label still exists; otherwise the timer
    // would keep a reference to a destroyed label. The guard above makes a repeated call do
    // nothing.
    if (!timerText_.empty()) TimerLife::deleteTimeText(timerText_);
    timerText_ = LifeTextRef();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
