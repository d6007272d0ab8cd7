/*
 * Runs the dialog around the disc, from its place in the window queue to one of two exits. A tap
 * on the pink button reaches spin(), which sets the disc moving; when WIN_IN_WHEEL arrives, the
 * dialog hides and the prize dialog opens. Closing without a spin goes on to the next start-up
 * dialog instead. Both exits pass through hideThen(), which lets the first one through and drops
 * later ones. Once spun_ is set closing is refused, so the player cannot leave between the spin
 * and its prize.
 */
#include "game/wheel/MenuRing.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/BalanceData.h"
#include "game/figures/User.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/dialogs/CoinShopVisit.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/mobile/Config.h"
#include "game/utils/GameRandom.h"
#include "game/wheel/RingSborka.h"
#include "game/wheel/WheelController.h"
#include "game/wheel/WheelLinks.h"

namespace nestora {

namespace {
bool isLargeBird(const std::string& name) {
    return name.find("BIRD_") != std::string::npos && name.find("SMALL") == std::string::npos;
}

// "BIRD_FLAMINGO" for "BIRD_FLAMINGO_RUN": the first two words of the name.
std::string birdClipName(const std::string& name) {
    // A name with fewer than two underscores comes back whole, so "BIRD_FLAMINGO" stays as it is.
    const auto first = name.find('_');
    if (first == std::string::npos) return name;
    const auto second = name.find('_', first + 1);
    return second == std::string::npos ? name : name.substr(0, second);
}
}  // namespace

MenuRing::MenuRing() : BaseVexelDialog("MENU_RING", nullptr, true, true) {
    // Gives the part callbacks a value to choose the button's texts by; the callback passed to
    // show() in start() reads it again.
    money = WheelController::getInstance().money;
    chooseBird();
    setBtnAnimationEnabled(false);
    keepInsideLandscapeWindow(0, LANDSCAPE_HEIGHT);
    win_ = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::WIN_IN_WHEEL,
                                                                   [this](const GameEvent&) { onWin(); });
}

void MenuRing::start() {
    auto self = std::static_pointer_cast<BaseConstructor>(shared_from_this());
    std::weak_ptr<BaseConstructor> weak = self;
    // The queue gets a weak pointer in its callback, so the callback alone does not keep the
    // dialog alive. A dialog that is gone or already hiding when its turn comes is not shown.
    WindowMonitor::addStack(self, [weak] {
        auto dialog = std::dynamic_pointer_cast<MenuRing>(weak.lock());
        if (!dialog || dialog->hiding_) return;
        dialog->show(KEY_PAUSE, [weak] {
            if (auto shown = std::dynamic_pointer_cast<MenuRing>(weak.lock()))
                shown->money = WheelController::getInstance().money;
        });
    });
    WindowMonitor::activedialog();
}

void MenuRing::chooseBird() {
    std::vector<std::string> candidates;
    if (layout_ && layout_->hasFrame(BIRD_FRAME)) {
        auto& hasClip = WheelLinks::get().hasMapClip;
        // A bird qualifies when the map has a clip for its shortened name. Without the hasMapClip
        // link none qualifies. A name listed twice in the frame is entered twice and is drawn
        // twice as often.
        for (const auto& entry : layout_->frame(BIRD_FRAME))
            if (isLargeBird(entry.name) && hasClip && hasClip(birdClipName(entry.name)))
                candidates.push_back(entry.name);
    }
    // With no candidate bird stays empty, and elementIsEnabledToAdd() then turns away all the
    // large birds. The return also keeps a range of zero from the random draw.
    if (candidates.empty()) return;
    bird = candidates[GameRandom::cosmetic().below(static_cast<uint32_t>(candidates.size()))];
}

std::shared_ptr<RingSborka> MenuRing::ring() const {
    auto holder = part("RING_SBORKA");
    return holder ? std::dynamic_pointer_cast<RingSborka>(holder->object()) : nullptr;
}

bool MenuRing::elementIsEnabledToAdd(const std::string& name) {
    if (name == "TEXT_ROLL" || name == "TEXT_PRICE") return money;
    if (name == "TEXT_ROLL2") return !money;
    if (name == "COINS") return WheelController::getInstance().money;
    if (isLargeBird(name)) return name == bird;
    return true;
}

void MenuRing::onNewElementAdded(const std::string& name) {
    auto* box = dialog().get();
    if (name == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(box, dialogKey, name, "TEXT_RING_TITLE", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (name == "TEXT_PRICE") {
        TextDialogCreater::setText(box, dialogKey, name, "", std::to_string(BalanceData::for_wheel),
                                   TextDialogCreater::SET_THIS);
    }
}

std::vector<BaseConstructor::NodePtr> MenuRing::getTextFieldForAJellyButton(const std::string& name) {
    if (name != "BTN_PINK") return {};
    // These lists follow the choice made in elementIsEnabledToAdd(): price texts for a paid spin,
    // the other text for a free one. Parts not in the layout at the moment are skipped, so the
    // result holds no null nodes.
    std::vector<NodePtr> out;
    const std::vector<std::string> moving = money
                                                ? std::vector<std::string>{"TEXT_ROLL", "TEXT_PRICE", "COINS"}
                                                : std::vector<std::string>{"TEXT_ROLL2"};
    for (const auto& p : moving)
        if (auto found = part(p)) out.push_back(found);
    return out;
}

bool MenuRing::shownAndStill() const {
    // The disc's own isMove is asked besides spun_, so a disc set moving by other code blocks the
    // button too. A missing disc does not block here; spin() handles that case.
    auto disc = ring();
    return !hiding_ && typeShow != HIDE && !spun_ && !(disc && disc->isMove);
}

void MenuRing::onTouchHeader(const std::string& name) {
    if (name == "BTN_PINK") {
        if (!shownAndStill()) return;
        auto& wheel = WheelController::getInstance();
        // A free spin skips the balance test, and so does a missing Config::iam. The price is
        // compared here, not deducted.
        if (!wheel.free && Config::iam && !Config::iam->hasMoney(BalanceData::for_wheel)) {
            // A further spin the player cannot pay would show a prize the server refuses.
            CoinShopVisit::open(shared_from_this(), nullptr);
            return;
        }
        spin();
    } else if (name == "BTN_CLOSE_BODY") {
        closeRing();
    }
}

void MenuRing::spin() {
    auto disc = ring();
    if (!disc) return;
    // Set after the disc has been found, so a missing disc leaves the button usable and the dialog
    // closable. Nothing in this class clears it again: one dialog gives one spin.
    spun_ = true;
    disc->move();
    if (auto button = part("BTN_PINK")) {
        button->setAlpha(alphaButton);
        setTouchElement("BTN_PINK", false);
    }
}

void MenuRing::validCloseDialog(const vexel::TouchEvent& event) {
    const auto& touches = event.touches();
    // Accepts one finger, tapped once and lifted; drags in progress, double taps and several
    // fingers do not close the dialog.
    if (touches.size() != 1 || touches.front().tapCount != 1 ||
        touches.front().phase != vexel::TouchPhase::Ended)
        return;
    closeRing();
}

void MenuRing::closeDialog() {
    closeRing();
}

void MenuRing::closeRing() {
    auto disc = ring();
    if (spun_ || (disc && disc->isMove) || hiding_) return;
    hideThen([] {
        if (auto& next = WheelLinks::get().showNextStartupDialog) next();
    });
}

void MenuRing::onWin() {
    hideThen([] {
        if (auto& open = WheelLinks::get().openDialog) open(DisplayManager::WIN_WHEEL);
    });
}

void MenuRing::hideThen(std::function<void()> next) {
    if (hiding_ || isDestroyed()) return;
    // Latched before hide() is called, so a win event or a second close during the hiding returns
    // above and its follow-up is dropped.
    hiding_ = true;
    win_.reset();
    // The dialog leaves the queue and the queue moves on before the follow-up runs, so what that
    // opens does not meet this dialog still in the stack. The callback captures no pointer to the
    // dialog and does not need it alive.
    hide([next = std::move(next)] {
        WindowMonitor::removeStack();
        WindowMonitor::activedialog();
        if (next) next();
    });
}

void MenuRing::tick() {
    BaseVexelDialog::tick();
    // Runs after the base tick, so the dimmed alpha is the last one written in the frame while a
    // spun dialog hides.
    if (spun_ && typeShow == HIDE && !isDestroyed())
        if (auto button = part("BTN_PINK")) button->setAlpha(alphaButton);
}

void MenuRing::destructor() {
    if (isDestroyed()) return;
    win_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
