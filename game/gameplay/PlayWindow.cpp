/*
 * Carries one level from loading its assets to handing control back to DisplayManager. create()
 * leads to the ingame screen; a level-end event then freezes play, settles the score in levelInfo_
 * and ends in a win banner, an offer of moves or a loss. The banner's callback starts the
 * teardown, which waits for the preloader before it releases the screen. All dialogs share the one
 * record from dialogData(), and delayed callbacks hold a weak copy of alive_ to notice that the
 * window has gone.
 */
#include "game/gameplay/PlayWindow.h"

#include <chrono>

#include "game/AssetLib.h"
#include "game/config/SoundNames.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/figures/Userlevels.h"
#include "game/figures/levels/IStepsLimited.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gameplay/LevelCompleteSystem.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/blocks/Mould.h"
#include "game/gameplay/score/GameEndReason.h"
#include "game/gameplay/score/RemovalScore.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/MenuNotEnough.h"
#include "game/gui/dialogs/MenuQuit.h"
#include "game/gui/text/IngamePopupCreater.h"
#include "game/mobile/Config.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/Log.h"
#include "game/utils/SoundManager.h"
#include "vexel/animation/Animator.h"

namespace nestora {

namespace {

constexpr double BANNER_DELAY_MS = 1000;
constexpr double CURTAIN_AFTER_CALCSIZE_MS = 1000;
constexpr int32_t DEBUG_SCORE_PER_STAR = 10000;
constexpr int32_t DEBUG_SCORE_NO_STAR = 99999;
const std::string CHEATER_TEXT = "ЧИТЕР!!!";

VexelGlobalEventDispatcher& bus() {
    return VexelGlobalEventDispatcher::instance();
}

// A steady clock does not jump when the system time is changed; only differences between two
// readings mean something.
double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Without a queue the function runs at once, inside the caller, so callers must be ready for both.
void queueOneShot(std::function<void()> fn) {
    auto& queue = ScreenSources::get().addSingleExecFunc;
    if (queue)
        queue(std::move(fn));
    else
        fn();
}

// What the field still holds, for the refined reason of a dead field.
DeadFieldState deadFieldState() {
    DeadFieldState state;
    auto field = Field::instance();
    // With no field the default state is returned.
    if (!field) return state;
    state.anyBlocks = field->fieldHaveAnyBlocks();
    state.chainInTopRow = field->isRowHaveChains(1);
    state.onlyNestlings = field->fieldHaveOnlyNestling();
    state.stoneBlocks = field->fieldHaveStoneBlocks();
    return state;
}

}  // namespace

// Data passed in wins over the stored level; the store is asked only when it is null. If neither
// gives an object, levelInfo_ stays null and create() reports a level without data.
PlayWindow::PlayWindow(int32_t location, int32_t level, nlohmann::json levelData)
    : location_(location), level_(level), levelData_(std::move(levelData)) {
    ++live_;
    setName(NAME);
    gameEnd_ =
        bus().addEventListener(EngineEvents::LOOSE_GAME_END, [this](const GameEvent& e) { onGameEnd(e); });
    rescued_ = bus().addEventListener(EngineEvents::OUT_OF_COMBINATIONS_BOOSTER_ACTIVATED,
                                      [this](const GameEvent&) { onOutOfCombinationsBoosterActivated(); });
    nlohmann::json data = levelData_;
    if (data.is_null())
        if (auto stored = Userlevels::getLevelInfo(location_, level_)) data = *stored;
    if (data.is_object()) levelInfo_ = LevelInfo::create(data);
    Log::add("PLAY WINDOW LEVEL_INFO CREATE");
}

PlayWindow::~PlayWindow() {
    *alive_ = false;
    // Still set only if the teardown did not get as far as onShowPreloader(), which destroys and
    // resets it.
    if (levelInfo_) levelInfo_->destroy();
    --live_;
}

// Created on first use and shared with the dialogs, so later changes show up in a dialog that
// already holds it.
DialogDataPtr& PlayWindow::dialogData() {
    if (!record_) record_ = std::make_shared<DialogData>();
    return record_;
}

// ----- the start

void PlayWindow::create() {
    if (!levelInfo_) return noLevelData();
    if (AssetLib::INGAME_ASSETS_LOADED) return onAssetsLoaded();
    AssetLib::INGAME_ASSETS_IS_LOADING = true;
    AssetLoader::instance().unloadMap();
    loadInGameTime_ = nowMs();
    std::weak_ptr<bool> alive = alive_;
    AssetLoader::instance().loadIngame([this, alive] {
        // Loading may finish after the window was destroyed or torn down; the weak pointer is
        // tested first because tornDown_ is a member.
        if (alive.expired() || tornDown_) return;
        Log::add("In game assets load in " + std::to_string(static_cast<int64_t>(nowMs() - loadInGameTime_)) +
                 " ms");
        AssetLib::INGAME_ASSETS_LOADED = true;
        AssetLib::INGAME_ASSETS_IS_LOADING = false;
        onAssetsLoaded();
    });
}

void PlayWindow::noLevelData() {
    Log::add("[PlayWindow] no level data for location " + std::to_string(location_) + " level " +
             std::to_string(level_));
    if (Config::iam) Config::iam->clearReservLife();
    // Marks the level as finished, so a later withdraw(), destroyLevel() or end event does
    // nothing.
    tornDown_ = true;
    gameEnd_.reset();
    rescued_.reset();
    // The function captures nothing of this window, so it may run after the window has gone.
    queueOneShot([] { DisplayManager::getInstance().onPlayWindowDestroyed(); });
}

void PlayWindow::onAssetsLoaded() {
    SoundManager::playMusic(SoundNames::MUSIC_INGAME);
    createIngame();
}

void PlayWindow::createIngame() {
    // Listeners are attached before startGame(), so events sent while the screen is being built
    // are heard.
    listenToPlay();
    curtainCalls_ = std::make_shared<bool>(true);
    calcSize_ = bus().addEventListener(EngineEvents::CALCSIZE, [this](const GameEvent&) {
        // The curtain that covered the way into the level goes once the field has its size.
        // The calls die with the level's play: a field measured again for a resized window
        // just before the teardown must not take away the curtain the teardown slides in.
        vexel::Animator::shared()
            .delayCall([] { bus().dispatchEventWith(EngineEvents::ADDITIONAL_ASSETS_LOAD_END); },
                       CURTAIN_AFTER_CALCSIZE_MS)
            ->bindTo(curtainCalls_);
    });
    auto screen = IngameWindow::instance();
    if (!screen->startGame(STONE_COLORS, levelInfo_)) {
        // Without its screen the level cannot be shown: it goes as a level without data.
        screen->destroy();
        // noLevelData() drops only the end and rescue listeners, so those attached in this method
        // are released here.
        calcSize_.reset();
        buyMoves_.reset();
        addPoints_.reset();
        return noLevelData();
    }
    addChild(screen);
    Config::gameIsOver = false;
    playing_ = true;
    Log::add("[PlayWindow] level " + std::to_string(level_) + " location " + std::to_string(location_) +
             " built");
}

// Can be called repeatedly: a listener still active is kept, so no event is handled twice. After a
// loss only the points listener is missing and gets restored.
void PlayWindow::listenToPlay() {
    if (!buyMoves_.active())
        buyMoves_ = bus().addEventListener(EngineEvents::BUY_MOVES_RESULT,
                                           [this](const GameEvent& e) { onBuyMovesResult(e); });
    if (!addPoints_.active())
        addPoints_ = bus().addEventListener(EngineEvents::ADD_POINTS,
                                            [this](const GameEvent& e) { addPointsHandler(e); });
}

// ----- scoring

void PlayWindow::addPointsHandler(const GameEvent& event) {
    // A removed Mould earns nothing and is not passed on to the user's points either.
    if (const auto* touched = event.data.ref<std::shared_ptr<Block>>("deletingBlock"))
        if (std::dynamic_pointer_cast<Mould>(*touched)) return;
    const RemovalScore score = RemovalScore::of(event.data.data);
    dialogData()->jelly = RemovalScore::saturatedSum(dialogData()->jelly, score.counted);
    if (!score.sound.empty()) SoundManager::playSound(score.sound);
    if (!score.praise.empty()) IngamePopupCreater::create(score.praise);
    const auto& report = event.data.data;
    // Passes on the computed points and, where present, the two block entries; sound and praise
    // are used up here.
    nlohmann::json out{{"points", score.points}};
    for (const char* key : {"blocksCount", "blocks"})
        if (report->is_object() && report->contains(key)) out[key] = report[key];
    // The block is a live object that JSON cannot hold, so it travels as a reference beside the
    // data.
    vexel::Payload payload(std::move(out));
    if (const auto* touched = event.data.ref<std::shared_ptr<Block>>("deletingBlock"))
        payload.setRef("deletingBlock", *touched);
    bus().dispatchEventWith(EngineEvents::ADD_POINTS_TO_USER, false, std::move(payload));
}

// ----- the end

int32_t PlayWindow::foldSavedEggs() {
    const int64_t eggPoints = int64_t{levelInfo_->eggsSaveCount()} * Config::POINTS_FOR_EGG;
    // Takes off the egg points of an earlier end before adding the current ones, so a rescued
    // level does not count its eggs twice. If an egg were worth 1000: 5000 points with 2 eggs
    // become 7000; at a second end with 3 eggs, 7000 - 2000 + 3000 gives 8000.
    const int32_t score = RemovalScore::saturatedSum(
        levelInfo_->realPoints - int64_t{levelInfo_->minusForOutCombination}, eggPoints);
    levelInfo_->realPoints = score;
    levelInfo_->minusForOutCombination = static_cast<int32_t>(std::min<int64_t>(eggPoints, INT32_MAX));
    return score;
}

// Credits nestlings still on their way out as if saved. The register is empty when
// LevelCompleteSystem ends the level, so this matters for ends sent from elsewhere.
int32_t PlayWindow::getRunningNestlingsScore(int32_t score) {
    const int64_t running = int64_t{LevelCompleteSystem::numOfNestlings()} * Config::POINTS_FOR_EGG;
    if (running <= 0) return score;
    const int32_t total = RemovalScore::saturatedSum(score, running);
    Log::add("POINTS += ", running, " == ", total);
    levelInfo_->realPoints = total;
    return total;
}

void PlayWindow::fillRecord(int32_t stars) {
    auto& r = dialogData();
    r->location = location_;
    r->level = level_;
    r->stars = stars;
    r->eggsCount = levelInfo_->eggsSaveCount();
    r->levelInfo = levelInfo_;
}

void PlayWindow::onGameEnd(const GameEvent& event) {
    // An end arriving after the teardown has started is ignored.
    if (!levelInfo_ || tornDown_) return;
    stopForLevelEnd();
    int32_t score = foldSavedEggs();
    const int32_t stars = levelInfo_->getStarsCount();
    fillRecord(stars);
    Log::add("POINTS ", score);
    score = getRunningNestlingsScore(score);
    const auto& data = event.data.data;
    // The debug request is served before the reason is looked at, so it skips the win test and the
    // offers.
    if (data->is_object() && JsonValue::truthy(data->value("secretParam", nlohmann::json(false))))
        return debugWin(data);
    const std::string reason = JsonValue::textAt(data, "reason");
    const bool needCheckWin =
        data->is_object() && JsonValue::truthy(data->value("needCheckWin", nlohmann::json(false)));
    double delay = BANNER_DELAY_MS;
    if (needCheckWin) {
        // A player who closes the window does not wait for the banner; the zero delay also holds
        // for the loss further down.
        if (reason == EngineEvents::USER_CLOSE_WINDOW) delay = 0;
        // Tested before the reasons below, so a level won with its last move gets the banner and
        // not the offer of moves.
        if (levelInfo_->isWin()) return winLevel(score, delay);
    }
    if (reason == EngineEvents::STEPS_ENDED) {
        // Bought moves let the level go on, so every listener stays.
        if (auto field = Field::instance()) field->stop();
        dialogData()->levelInfo = levelInfo_;
        // Set before the dialog opens, because onBuyMovesResult() treats an answer as a reply to
        // this offer only while it is true.
        outOfMovesPending_ = true;
        DisplayManager::openDialog(DisplayManager::SHOW_OUT_OF_MOVES, dialogData());
        return;
    }
    // Only a dead field is examined more closely; other reasons are refined with a default state.
    const GameEndReason why = reason == EngineEvents::HAS_NOT_COMBINATIONS
                                  ? GameEndReason::refine(reason, deadFieldState())
                                  : GameEndReason::refine(reason, {});
    failLevel(why, delay);
}

void PlayWindow::winLevel(int32_t score, double delayMs) {
    auto& r = dialogData();
    r->colorType = MenuNotEnough::GREEN;
    r->text = bannerText(score);
    r->score = score;
    r->levelInfo = levelInfo_;
    r->callback = teardownCallback();
    showMenuNotEnough(delayMs, {});
    Log::add("Вы выиграли!!!");
}

// The first entry of starPoints is the threshold for the best banner: with 9000 there, a score of
// 9000 reaches it and 8999 does not. A missing or empty list gives the plain banner.
std::string PlayWindow::bannerText(int32_t score) const {
    const auto& points = levelInfo_->starPoints;
    const bool threeStars = points && points->is_array() && !points->empty() &&
                            score >= JsonValue::toInt((*points)[0], INT32_MAX);
    return threeStars ? MenuNotEnough::LEVEL_GESCHAFFT : MenuNotEnough::LEVEL_CLEARED;
}

void PlayWindow::failLevel(const GameEndReason& why, double delayMs) {
    Log::add("Поражение! " + why.text);
    // Only this object's own listeners go: the other listeners of the level end must still
    // hear a second end of a rescued level.
    gameEnd_.reset();
    addPoints_.reset();
    recordLoss();
    // A non-empty reason makes showMenuNotEnough() offer a way to go on before it shows the loss.
    showMenuNotEnough(delayMs, why.offer ? why.reason : std::string());
}

// A failed level's record reports no score.
void PlayWindow::recordLoss() {
    auto& r = dialogData();
    r->colorType = MenuNotEnough::RED;
    r->text = MenuNotEnough::LEVEL_FAILED;
    r->score = 0;
    r->levelInfo = levelInfo_;
    r->callback = teardownCallback();
}

// A star from 1 to 3 sets both values: 2 gives 20000 points and two stars. Anything else gives
// 99999 points and three stars.
void PlayWindow::debugWin(const nlohmann::json& request) {
    const int32_t star = JsonValue::intAt(request, "star");
    const bool given = star >= 1 && star <= 3;
    const int32_t score = given ? star * DEBUG_SCORE_PER_STAR : DEBUG_SCORE_NO_STAR;
    levelInfo_->realPoints = score;
    fillRecord(given ? star : 3);
    auto& r = dialogData();
    r->colorType = MenuNotEnough::GREEN;
    r->text = CHEATER_TEXT;
    r->score = score;
    r->callback = teardownCallback();
    showMenuNotEnough(0, {});
}

// The delay applies to the banner only; an offer opens at once.
void PlayWindow::showMenuNotEnough(double delayMs, const std::string& reason) {
    if (!reason.empty()) {
        // The offer to go on; it shows the banner itself when none can be made.
        DisplayManager::openDialog(DisplayManager::SHOW_PSEUDO_BOOSTER_SHUFFLE_IF_POSSIBLE, dialogData());
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // The delayed call keeps its own pointer to the record, so it needs nothing from this object
    // but the liveness test.
    DialogDataPtr record = dialogData();
    vexel::Animator::shared().delayCall(
        [alive, record] {
            if (!alive.expired()) DisplayManager::openDialog(DisplayManager::SHOW_MENU_NOT_ENOUGH, record);
        },
        delayMs);
}

// The teardown is queued so that it can run outside the dialog's own callback. Liveness is tested
// when the queued call runs, before this is touched.
DialogData::Callback PlayWindow::teardownCallback() {
    std::weak_ptr<bool> alive = alive_;
    return [this, alive](const std::string&) {
        queueOneShot([this, alive] {
            if (!alive.expired()) destroyLevel();
        });
    };
}

void PlayWindow::stopForLevelEnd() {
    Log::add("GAME END");
    // A quit question still open has lost its level.
    DisplayManager::hideDialog(MenuQuit::KEY);
    Config::gameIsOver = true;
    playing_ = false;
    if (auto field = Field::instance()) field->stop();
}

// Ends the level with a given result and without an event: the score replaces realPoints as it is,
// no egg points are added and nothing is delayed. A loss is treated as the player closing the
// window.
void PlayWindow::finishLevel(bool won, int32_t score, int32_t stars) {
    if (!levelInfo_) return;
    stopForLevelEnd();
    levelInfo_->realPoints = score;
    fillRecord(stars);
    if (won) return winLevel(score, 0);
    failLevel(GameEndReason::refine(EngineEvents::USER_CLOSE_WINDOW, {}), 0);
}

// ----- bought moves and rescue

void PlayWindow::onBuyMovesResult(const GameEvent& event) {
    const bool isBuy = JsonValue::truthy(event.data.data->is_object()
                                             ? event.data.data->value("isBuy", nlohmann::json(false))
                                             : nlohmann::json(false));
    auto* limited = dynamic_cast<IStepsLimited*>(levelInfo_.get());
    // Moves bought in mid-play are added to those left, and nothing has to be restarted.
    if (limited && !outOfMovesPending_ && limited->stepsDoing() >= 1) {
        if (isBuy) butMovesNotFinishGame(true);
        return;
    }
    // A repeated answer, or one without an open offer, has no effect.
    if (!outOfMovesPending_) return;
    outOfMovesPending_ = false;
    if (isBuy) {
        // Sets the count instead of adding, since none were left; the lines below undo what
        // stopForLevelEnd() did.
        if (limited) limited->setSteps(Config::buy_steps_count);
        if (auto field = Field::instance()) field->start();
        Config::gameIsOver = false;
        playing_ = true;
        return;
    }
    // Declining the offer is what turns running out of moves into a loss.
    recordLoss();
    showMenuNotEnough(0, {});
}

void PlayWindow::butMovesNotFinishGame(bool isBuy) {
    auto* limited = dynamic_cast<IStepsLimited*>(levelInfo_.get());
    if (!isBuy || !limited) return;
    // Added in 64 bits and capped, so a large count cannot overflow: 3 left and 5 bought give 8.
    const int64_t left = static_cast<int64_t>(limited->stepsDoing());
    limited->setSteps(static_cast<int32_t>(std::min<int64_t>(left + Config::buy_steps_count, INT32_MAX)));
}

// Brings back the listeners that failLevel() dropped, so the rescued level scores again and can
// end a second time.
void PlayWindow::onOutOfCombinationsBoosterActivated() {
    if (tornDown_) return;
    if (!gameEnd_.active())
        gameEnd_ = bus().addEventListener(EngineEvents::LOOSE_GAME_END,
                                          [this](const GameEvent& e) { onGameEnd(e); });
    listenToPlay();
    playing_ = true;
}

// ----- teardown

void PlayWindow::withdraw() {
    // Leaves the level without a result: no banner is shown and no record filled.
    if (tornDown_) return;
    Log::add("[PlayWindow] level " + std::to_string(level_) + " location " + std::to_string(location_) +
             " withdrawn");
    playing_ = false;
    if (auto field = Field::instance()) field->stop();
    if (Config::iam) Config::iam->clearReservLife();
    destroyLevel();
}

// First half of the teardown. It silences the level's listeners but keeps the screen and
// levelInfo_ until the preloader is up.
void PlayWindow::destroyLevel() {
    if (tornDown_) return;
    tornDown_ = true;
    playing_ = false;
    rescued_.reset();
    buyMoves_.reset();
    calcSize_.reset();
    curtainCalls_.reset();
    gameEnd_.reset();
    addPoints_.reset();
    // The flag is used up here, and the teardown goes on without asking for a preloader.
    if (Config::isMenuFailConnected) {
        Config::isMenuFailConnected = false;
        return onShowPreloader();
    }
    // Listens before sending the request, so an answer given during the dispatch is not missed.
    showPreloader_ =
        bus().addEventListener(EngineEvents::SHOW_PRELOADER, [this](const GameEvent&) { onShowPreloader(); });
    bus().dispatchEventWith(EngineEvents::ADDITIONAL_ASSETS_LOAD_START, false,
                            vexel::Payload(nlohmann::json{{"type", "ingame"}}));
}

void PlayWindow::onShowPreloader() {
    // Dropped first, so a second preloader event cannot start the release again.
    showPreloader_.reset();
    std::weak_ptr<bool> alive = alive_;
    queueOneShot([this, alive] {
        if (alive.expired()) return;
        // The screen was given levelInfo_ at its start, so it goes before levelInfo_ is destroyed.
        removeIngameWindow();
        if (levelInfo_) levelInfo_->destroy();
        levelInfo_.reset();
        record_.reset();
        // A replay keeps the ingame assets and their loaded flag, so the next window's create()
        // skips loading.
        if (Config::isReplay) {
            DisplayManager::getInstance().onPlayWindowDestroyed();
            return;
        }
        AssetLoader::instance().unloadIngame();
        if (Config::sychClickBtn) AssetLoader::instance().unloadMap(true);
        // Must follow the unloading, or the next create() would build a screen on assets that are
        // gone.
        AssetLib::INGAME_ASSETS_LOADED = false;
        AssetLoader::instance().loadMap([alive] {
            // DisplayManager is told only after the map has loaded, and only if this window still
            // exists by then.
            if (!alive.expired()) DisplayManager::getInstance().onPlayWindowDestroyed();
        });
    });
}

void PlayWindow::removeIngameWindow() {
    if (auto screen = IngameWindow::current()) {
        screen->destroy();
        screen->removeFromParent(true);
    }
}

}  // namespace nestora
