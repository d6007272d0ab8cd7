/*
 * Builds a drawer of test commands that waits beyond the right edge with only its handle showing,
 * and slides in or out by changing x. The constructor lays a grid of square tiles over the panel
 * and fills it with buttons, whose texts double as the keys on which press picks an action. Events
 * from the connection and the engine refresh the SMART label. The reset command rebuilds the
 * player's state step by step and finishes in a callback once two locations have been loaded
 * again.
 */
#include "game/utils/DebugPanel.h"

#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/figures/Userlevels.h"
#include "game/gui/buttons/DebugButton.h"
#include "game/gui/map/Map.h"
#include "game/managers/QuestManager.h"
#include "game/managers/RateBoxApp.h"
#include "game/mobile/Config.h"
#include "game/mobile/GameScreen.h"
#include "game/mobile/StartupHooks.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/version/VersionGame.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/Log.h"
#include "game/utils/OpenLevel.h"
#include "game/utils/SharedManager.h"
#include "game/utils/Stats.h"
#include "game/utils/StoppingPropagationManager.h"
#include "game/utils/cache/AssetsCache.h"
#include "protocol/NumberText.h"
#include "vexel/native/NativeLabel.h"
#include "vexel/native/NativeShape.h"
#include "vexel/native/NativeStage.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

// Side before scaling: at my_scale 1 the button scale is 2, so a button takes 100 of a 150 tile.
constexpr double kButtonSide = 50;
constexpr uint32_t kSmartHigh = 0xC22313;
constexpr uint32_t kSmartLow = 0x69AB35;

std::optional<int32_t>& tileSlot() {
    static std::optional<int32_t> tile;
    return tile;
}

vexel::NativeTextStyle whiteText() {
    vexel::NativeTextStyle s;
    s.size = 10;
    s.colour = 0xFFFFFF;
    return s;
}

// Before the screen metrics are known the panel is drawn at scale 1.
double positive(double v) {
    return v > 0 ? v : 1;
}

}  // namespace

int32_t DebugPanel::sizeTile() {
    auto& tile = tileSlot();
    // Worked out once and kept, so a later change of my_scale has no effect until the slot is
    // cleared. A scale of 0.5 gives 75, an unset one 150, and the lower bound of 1 keeps the
    // grid's divisions from dividing by zero.
    if (!tile) tile = std::max<int32_t>(1, static_cast<int32_t>(150 * positive(Config::my_scale)));
    return *tile;
}

void DebugPanel::resetForTests() {
    tileSlot().reset();
}

std::vector<std::string> DebugPanel::buttonsList() {
    std::vector<std::string> list = {"Reset",        "TEST",       "Rotate",   "Win 1",        "Win 2",
                                     "Win 3",        "Stat",       "Log",      "SendLog",      "OpenLvl",
                                     "BlockID(off)", "ClearCache", "GC Reset", "RateBox Reset"};
    if (!Config::isMobile) list.push_back("stopWheel");
    return list;
}

std::string DebugPanel::smartText() {
    return "SMART: " + protocol::formatNumber(Config::UNIQUE_BLOCK_CHANCE) + "%";
}

DebugPanel::DebugPanel(double width, double height)
    : _width(width), _height(height), _btnScale(2 * positive(Config::my_scale)) {
    name = "DebugPanel";
    background_ = std::make_shared<vexel::NativeShape>();
    background_->fillRect({0, 0, width, height}, 0x000000, 0.5);
    addChild(background_);
    // The closed position: the panel starts exactly one width to the right, as close() leaves it.
    x = width;

    const double handleScale = positive(Config::my_scale) * positive(Config::scaleFactor);
    const double hw = 50 * handleScale;
    const double hh = 100 * handleScale;
    _slider = std::make_shared<vexel::NativeShape>();
    _slider->name = "slider";
    _slider->fillRoundRect({0, 0, hw, hh}, hw / 4, 0x002244, 0.6);
    // Nine tenths of the handle stick out to the left of the panel, so it can still be clicked
    // while the drawer is closed; a handle 50 wide sits at -45.
    _slider->x = -hw * 0.9;
    _slider->y = (height - hh) / 2;
    addChild(_slider);

    const int32_t tile = sizeTile();
    // Rounding to the nearest count lets a last tile overhang by up to half, yet its centre stays
    // within the panel: 830 / 150 gives 6 columns, the last centred at 825.
    const auto columns = static_cast<int32_t>(std::lround(width / tile));
    const auto rows = static_cast<int32_t>(std::lround(height / tile));
    for (int32_t r = 0; r < rows; ++r) {
        std::vector<vexel::Point> row;
        for (int32_t c = 0; c < columns; ++c)
            row.push_back({c * double(tile) + tile / 2.0, r * double(tile) + tile / 2.0});
        _grid.push_back(std::move(row));
    }

    _panel = std::make_shared<vexel::NativeContainer>();
    addChild(_panel);
    // Both calls add to _panel, and buildButtons also needs the finished _grid.
    placeLabels();
    buildButtons();

    click_ = addPointerHandler(vexel::NativePointerKind::Click, [this](vexel::NativePointerEvent& e) {
        // A button's own click does its action; the handle and the background open and close.
        if (!dynamic_cast<DebugButton*>(e.target())) toggle();
        e.stopPropagation();
    });
    move_ = addPointerHandler(vexel::NativePointerKind::Move,
                              [](vexel::NativePointerEvent& e) { e.stopPropagation(); });
    // Both events run the same full refresh from Config, so their order does not matter.
    gameStarted_ = Connection::GLOBAL_DISPATCHER().addEventListener(
        NetworkEvent::GAME_STARTED, [this](const GameEvent&) { updateSmart(); });
    smartChanged_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CHANGE_MY_LEVEL_SMART, [this](const GameEvent&) { updateSmart(); });
}

void DebugPanel::addedToStage() {
    // shared_from_this needs a shared_ptr that already owns the panel, so this cannot be done in
    // the constructor.
    StoppingPropagationManager::add(shared_from_this());
}

DebugPanel::~DebugPanel() {
    if (_stats) _stats->onRemovedFromStage();
}

void DebugPanel::placeLabels() {
    const int32_t tile = sizeTile();
    version_ = std::make_shared<vexel::NativeLabel>(VersionGame::toString(), whiteText());
    version_->pointerEnabled = false;
    version_->scaleX = version_->scaleY = _btnScale;
    // Right-aligned by the scaled width: a label 60 wide at scale 2 on a panel of 800 starts at
    // 680.
    version_->x = _width - version_->width() * _btnScale;
    version_->y = _height - tile / 2.0 - version_->height() * _btnScale;
    _panel->addChild(version_);
    smart_ = std::make_shared<vexel::NativeLabel>(smartText(), whiteText());
    smart_->pointerEnabled = false;
    smart_->scaleX = smart_->scaleY = _btnScale;
    smart_->x = 0;
    // Shares the version label's line, so that label has to be placed first.
    smart_->y = version_->y;
    _panel->addChild(smart_);
}

void DebugPanel::updateSmart() {
    smart_->setText(smartText());
    // Starts from the label's present style so that only the colour changes. A chance of exactly
    // 50 still gets the low colour.
    vexel::NativeTextStyle style = smart_->style();
    style.colour = Config::UNIQUE_BLOCK_CHANCE > 50 ? kSmartHigh : kSmartLow;
    smart_->setStyle(style);
}

void DebugPanel::buildButtons() {
    size_t cell = 0;
    const size_t columns = _grid.empty() ? 0 : _grid.front().size();
    for (const auto& text : buttonsList()) {
        // A list longer than the grid loses its tail.
        if (columns == 0 || cell / columns >= _grid.size()) break;
        // Cells fill row by row: with 5 columns, cell 7 lands in row 1, column 2, both counted
        // from 0.
        const vexel::Point centre = _grid[cell / columns][cell % columns];
        ++cell;
        auto b = std::make_shared<DebugButton>(text, kButtonSide, kButtonSide);
        b->name = text;
        b->scaleX = b->scaleY = _btnScale;
        b->x = centre.x;
        b->y = centre.y;
        // The text is captured by value because the list it comes from ends with the loop.
        b->setOnClick([this, text] { press(text); });
        _panel->addChild(b);
        buttons_.push_back(b);
    }
}

std::shared_ptr<DebugButton> DebugPanel::button(const std::string& buttonName) const {
    for (const auto& b : buttons_)
        if (b->name == buttonName) return b;
    return nullptr;
}

void DebugPanel::toggle() {
    if (_isShown) {
        close();
        return;
    }
    _isShown = true;
    x = 0;
    // Read again at each opening, so the label shows the version as it is now.
    version_->setText(VersionGame::toString());
}

void DebugPanel::close() {
    _isShown = false;
    x = _width;
}

// Runs the action that belongs to the name, then closes the drawer; an unknown name only closes
// it. TEST during a level is the one path that returns early.
void DebugPanel::press(const std::string& buttonName) {
    auto& hooks = StartupHooks::instance();
    auto& bus = VexelGlobalEventDispatcher::instance();
    if (buttonName == "Reset") {
        resetProgress();
    } else if (buttonName == "TEST") {
        // During a level nothing happens and the drawer stays open.
        if (hooks.playWindowShown()) return;
        // Set before the window is asked for, so the request is already in place when
        // addPlayWindow runs.
        Config::TEST_LEVEL_REQUEST = true;
        const auto& loaded = AssetLoader::instance().locationsLodedList;
        // Takes the location that finished loading first, or 1 when none is loaded.
        hooks.addPlayWindow(loaded.empty() ? 1 : loaded.front(), 0);
    } else if (buttonName == "Rotate") {
        // A desktop window has no device orientation to turn.
        Log::add("[DebugPanel] the screen cannot be rotated on this platform");
    } else if (buttonName.rfind("Win ", 0) == 0) {
        if (hooks.playWindowShown()) {
            // The last character carries the number: "Win 2" gives '2' - '0' = 2.
            const int star = buttonName.back() - '0';
            bus.dispatchEventWith(EngineEvents::LOOSE_GAME_END, false,
                                  vexel::Payload(nlohmann::json{{"secretParam", true}, {"star", star}}));
        }
    } else if (buttonName == "Stat") {
        toggleStats();
    } else if (buttonName == "Log") {
        auto& log = Log::getInstanse();
        if (log.isShowed)
            log.hide();
        else
            log.show();
    } else if (buttonName == "SendLog") {
        Log::getInstanse().sendLog();
    } else if (buttonName == "OpenLvl") {
        auto& cheats = OpenLevel::getInstanse();
        if (cheats.isShowed)
            cheats.hide();
        else
            cheats.show();
    } else if (buttonName == "BlockID(off)") {
        if (auto b = button(buttonName)) toggleBlockId(*b);
    } else if (buttonName == "ClearCache") {
        AssetsCache::clear();
    } else if (buttonName == "GC Reset") {
        QuestManager::instance().resetAchievement();
    } else if (buttonName == "RateBox Reset") {
        RateBoxApp::resetRateBox();
    } else if (buttonName == "stopWheel") {
        bus.dispatchEventWith(EngineEvents::DEBUG_MOVE);
    }
    close();
}

void DebugPanel::toggleStats() {
    if (_stats) {
        _stats->onRemovedFromStage();
        _stats->removeFromParent();
        _stats.reset();
        return;
    }
    // Leaving before the view is made keeps _stats empty, so the next press tries again.
    if (!Config::stage) return;
    _stats = std::make_shared<Stats>();
    const double s = 1.5 * positive(Config::my_scale);
    _stats->scaleX = _stats->scaleY = s;
    _stats->x = 0;
    // Cut to a whole number before and after halving: 641.9 becomes 641, then 320.
    _stats->y = double(int32_t(Config::stageHeight) / 2);
    Config::stage->addChild(_stats);
    _stats->onAddedToStage();
}

void DebugPanel::toggleBlockId(DebugButton& b) {
    Config::DEBUG_BLOCK = !Config::DEBUG_BLOCK;
    // Only the label's text changes; the button's name stays "BlockID(off)", which press and
    // button() go on matching.
    b.label().setText(Config::DEBUG_BLOCK ? "BlockID(on)" : "BlockID(off)");
    b.setLabelColor(Config::DEBUG_BLOCK ? 0x00FF00 : 0xFF0000);
    if (StartupHooks::instance().playWindowShown()) StartupHooks::instance().changeDebugId();
}

void DebugPanel::resetProgress() {
    Log::add("Reset progress...");
    // The clearing and unloading come before the new user and the progress loads, so those start
    // from the emptied state.
    SharedManager::clear();
    auto* screen = GameScreen::getInstance();
    if (screen && screen->_map) screen->_map->clear();
    auto& loader = AssetLoader::instance();
    // With true every loaded location goes, not just the neighbours of the last played one.
    loader.unloadMap(true);
    Config::iam = std::make_shared<User>();
    Config::iam->setMobileLocalData();
    Userlevels::loadLocalProgress();
    UserAmuletes::loadLocalProgress();
    UserBoosters::loadLocalProgress();
    StartupHooks::instance().resetConnection();
    Userlevels::setLevels(nlohmann::json::array());
    // The load may finish on a later frame, when the panel could be gone; the weak token lets the
    // callback notice and do nothing.
    std::weak_ptr<bool> alive = alive_;
    loader.loadLocations({1, 2}, [alive] {
        if (alive.expired()) return;
        // Fetched again rather than captured, as the screen or its map may have changed during the
        // load.
        auto* root = GameScreen::getInstance();
        if (root && root->_map) root->_map->init();
        if (Config::firstLoad) StartupHooks::instance().openDialog("comics");
    });
}

namespace {
// Clears the kept tile size, so the next panel measures with the scale then in force.
const vexel::TestReset resetsDebugPanel{vexel::ResetStage::Services, &DebugPanel::resetForTests};
}  // namespace

}  // namespace nestora
