/*
 * Shows score, coins, lives and goal widgets during a level, and brings the offer of moves in and
 * out by switching layout states. The constructor subscribes to the events before the first show,
 * and the part hooks then choose and fill the parts as they are built. onFirstShow completes the
 * setup with the lives and money listeners and hands the life labels to TimerLife, which
 * destructor() must undo. The dialogs opened from here stop the field until their callback runs.
 */
#include "game/gui/dialogs/elements/IngameScoreBar.h"

#include <set>

#include "game/config/LevelType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/ScoreBar.h"
#include "game/gui/dialogs/panels/PanelLabel.h"
#include "game/gui/utils/DialogData.h"
#include "game/mobile/Config.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "game/utils/GameUtils.h"

namespace nestora {

namespace {
const std::string OWL = "OWL";
const std::string OFFER_PART = "PANEL_BUY_MOVES2";

// Gives an empty string when no level runs. That matches no type, so the birds panel is built and
// the percent bar is not.
std::string levelType() {
    auto field = Field::instance();
    return field && field->levelInfo() ? field->levelInfo()->type : std::string();
}

bool ownsOwl() {
    return Config::iam && Config::iam->tamagotchiModel().petSpecies == OWL;
}
}  // namespace

IngameScoreBar::IngameScoreBar()
    : BaseVexelDialog(KEY, nullptr, false, true, GuiPosition::REAL, GuiPosition::REAL) {
    auto& bus = VexelGlobalEventDispatcher::instance();
    points_ = bus.addEventListener(EngineEvents::ADD_POINTS_TO_USER_SHARE,
                                   [this](const GameEvent&) { setScoreEvent(); });
    language_ = bus.addEventListener(EngineEvents::CHANGE_LANGUAGE, [this](const GameEvent&) {
        TextDialogCreater::setText(dialog().get(), dialogKey, "TEXT_SCORE_INGAME", "",
                                   ScreenSources::text("TEXT_SCORE_INGAME"), TextDialogCreater::SET_THIS);
    });
    steps_ = bus.addEventListener(EngineEvents::CHANGE_STEPS, [this](const GameEvent& e) { onSteps(e); });
    buyResult_ =
        bus.addEventListener(EngineEvents::BUY_MOVES_RESULT, [this](const GameEvent& e) { onBuyResult(e); });
    // The first state depends on the moves panel: "pause1" when the step bar is valid, "pause0"
    // otherwise.
    show(GameUtils::getValidShowStepBar() ? "pause1" : "pause0", [this] { onFirstShow(); });
}

// Decides each part from the level type, the step bar and the pet. A green level gets the percent
// bar and the target panel but no birds; a golden one gets birds and the target panel but no
// percent bar.
bool IngameScoreBar::elementIsEnabledToAdd(const std::string& partName) {
    static const std::set<std::string> birds{"BIRDS_PANEL", "BIRDS_PANEL_V", "BIRDS_PANEL_H"};
    static const std::set<std::string> progress{"INGAME_PROGRESS_LEFT", "PANEL_PROGRESS_LEFT"};
    static const std::set<std::string> moves{"PANEL_MOVES_LEFT", "PANEL_MOVES_LEFT_V", "PANEL_MOVES_LEFT_H"};
    const std::string type = levelType();
    if (birds.count(partName)) return type != LevelType::GREEN;
    if (progress.count(partName)) return type == LevelType::GREEN;
    if (partName == "TARGET_PANEL") return type == LevelType::GREEN || type == LevelType::GOLDEN;
    if (moves.count(partName)) return GameUtils::getValidShowStepBar();
    // The two lives texts exclude each other: an owl's owner gets "TEXT_LIVES2", everyone else
    // "TEXT_LIVES".
    if (partName == "TEXT_LIVES") return !ownsOwl();
    if (partName == "OWL_GUI1" || partName == "TEXT_LIVES2") return ownsOwl();
    return true;
}

// Values are printed as soon as their part is made, so a part the layout builds later does not
// wait for the next event.
void IngameScoreBar::onNewElementAdded(const std::string& partName) {
    if (partName == "TEXT_MONEY") showMoney();
    if (partName == "TEXT_SCORE_NUM_INGAME") setScoreEvent();
}

void IngameScoreBar::showMoney() {
    TextDialogCreater::setText(dialog().get(), dialogKey, "TEXT_MONEY", "", GameUtils::getEggText(),
                               TextDialogCreater::SET_THIS);
}

// The event only signals a change; the number itself comes from the score bar element. Until that
// element exists, the text for a score of 0 stands in.
void IngameScoreBar::setScoreEvent() {
    auto barPart = part(ScoreBar::KEY);
    auto bar = barPart ? std::dynamic_pointer_cast<ScoreBar>(barPart->object()) : nullptr;
    setScoreText(bar ? bar->getScore() : ScoreBar::scoreText(0));
}

void IngameScoreBar::setScoreText(const std::string& text) {
    TextDialogCreater::setText(dialog().get(), dialogKey, "TEXT_SCORE_NUM_INGAME", "", text,
                               TextDialogCreater::SET_THIS);
}

// Later shows must not announce the panel again or register the labels twice, hence the flag.
void IngameScoreBar::onFirstShow() {
    if (shownOnce_) return;
    shownOnce_ = true;
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::COMPLITE_SHOW_SCORE_BAR);
    lives_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CHANGE_LIFES_COUNT, [this](const GameEvent&) { showCountdown(); });
    // The coins follow every change on phones too: a purchase of moves from this very panel
    // would otherwise leave the old count on screen.
    money_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CHANGE_MONEY, [this](const GameEvent&) { showMoney(); });
    showCountdown();
    // The choice must follow the same owl test as elementIsEnabledToAdd, or it would look for a
    // label that was never built.
    auto lives = part(ownsOwl() ? "TEXT_LIVES2" : "TEXT_LIVES");
    auto counter = part("TEXT_LIVE_COUNTER");
    if (lives && counter) {
        // Both references are kept because destructor() needs them to take the labels back from
        // TimerLife.
        livesText_ = labelRef(lives->object());
        counterText_ = labelRef(counter->object());
        TimerLife::initTimerText(livesText_, counterText_);
    }
}

// The countdown to the next life shows only while a life is missing.
void IngameScoreBar::showCountdown() {
    // With a maximum of 5, the countdown shows at 4 lives and hides at 5; it also hides when there
    // is no user.
    if (auto counter = part("TEXT_LIVE_COUNTER"))
        counter->setVisible(Config::iam && Config::iam->life() < Config::iam->max_life);
}

void IngameScoreBar::onSteps(const GameEvent& event) {
    const auto& data = event.data.data;
    const int32_t count =
        data->is_object() ? JsonValue::toInt(data->value("count", nlohmann::json(0)), 0) : 0;
    // At 6 moves nothing happens, at 5 the offer comes in, and at 4 showBuySteps_ stops it from
    // being started again.
    if (count > OFFER_AT_MOVES || showBuySteps_) return;
    showBuySteps_ = true;
    show("pause2", nullptr, "pause1");
}

void IngameScoreBar::onBuyResult(const GameEvent& event) {
    const auto& data = event.data.data;
    // Only a successful purchase made while the offer is up takes it away; a failed one leaves it
    // in place.
    if (!data->is_object() || !data->value("isBuy", false) || !showBuySteps_) return;
    // Cleared at once, so the offer can come back when the bought moves run low.
    showBuySteps_ = false;
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    show(
        "defasult",
        [weak] {
            // The offer part is deleted only when the state has finished, so it is still there
            // while the state plays. The weak pointer covers a panel that goes before that.
            if (auto self = std::dynamic_pointer_cast<IngameScoreBar>(weak.lock()))
                self->deleteChild(OFFER_PART);
        },
        "hide");
}

// The field is stopped before the dialog opens. The callback looks the field up again instead of
// keeping it, since the level may be gone by the time it runs, and it ignores its argument, so any
// answer restarts the rows.
void IngameScoreBar::openPausingField(const std::string& dialogKey) {
    if (auto field = Field::instance()) field->fieldStopMove();
    auto record = std::make_shared<DialogData>();
    record->callback = [](const std::string&) {
        if (auto field = Field::instance()) field->fieldPlayMove();
    };
    DisplayManager::openDialog(dialogKey, record);
}

void IngameScoreBar::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_ADD_MONEY" || partName == "BTN_ADD_MONEY__2") {
        openPausingField(DisplayManager::SHOW_BUY_COINS_GOLD);
    } else if (partName == "BTN_ADD_LIVES") {
        // With full lives, or without a user, the button does nothing and the field keeps moving.
        if (Config::iam && Config::iam->life() < Config::iam->max_life)
            openPausingField(DisplayManager::SHOW_NO_MORE_LIVES);
    }
}

void IngameScoreBar::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    points_.reset();
    language_.reset();
    steps_.reset();
    buyResult_.reset();
    lives_.reset();
    money_.reset();
    // The references are filled only when the first show found both labels, so a panel removed
    // earlier has nothing to take back from TimerLife.
    if (!livesText_.empty()) TimerLife::deleteLifeText(livesText_);
    if (!counterText_.empty()) TimerLife::deleteTimeText(counterText_);
    BaseVexelDialog::destructor();
}

}  // namespace nestora
