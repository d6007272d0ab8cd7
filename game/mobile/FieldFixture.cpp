/*
 * Puts a bare playing field on the stage from a level file or a built-in test level, and lets
 * scripts print it or wait for it to settle. fieldFixture() checks the request and starts the
 * in-game asset load; build() runs from the load's callback and creates the field, so the command
 * can return before a field exists. The static Fixture carries the holder, the end-of-game
 * subscription and the loading flag between these steps. Logging and waiting find the field
 * through Field::instance(), and closing goes through resetForTests().
 */
#include "game/mobile/FieldFixture.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "game/AssetLib.h"
#include "game/config/BlockType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/levels/IStepsLimited.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gameplay/KinetPhysicsField.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/blocks/Stone.h"
#include "game/mobile/Config.h"
#include "game/mobile/LevelCommands.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/GameRandom.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"
#include "vexel/display/Stage.h"
#include "vexel/headless/ScriptExtensions.h"
#include "vexel/headless/ScriptHost.h"

namespace nestora {

namespace {

constexpr double FIXTURE_X = 69;
constexpr double FIXTURE_Y = 197;
// Nine cells of 70, so 630 on each side: Config's FIELD_SIZE times CELL_SIZE.
constexpr double WINDOW_SIDE = 9 * 70;
constexpr std::uintmax_t MAX_LEVEL_FILE = 1 << 20;
constexpr int64_t DEFAULT_SETTLE_MS = 10000;
const std::vector<std::string> PALETTE = {"RED", "BLUE", "PINK", "YELLOW", "GREEN"};

// What outlives a single command. loading covers the gap between an accepted request and build(),
// when Field::instance() can't yet show that a field is coming; ended records that the first end
// of game has been handled.
struct Fixture {
    std::shared_ptr<vexel::DisplayGroup> holder;
    vexel::Subscription gameEnd;
    bool loading = false;
    bool ended = false;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The test level: nine rows of random stones in the default colours.
nlohmann::json testLevel() {
    // Each outer pair starts with a string, so the list becomes a JSON object, while the three
    // starPoints numbers stay an array.
    return {{"type", "green"}, {"height", 9}, {"level", 0}, {"starPoints", {100, 200, 300}}};
}

// The level record of the argument, or why there is none.
std::string readLevel(const std::string& argument, nlohmann::json& record) {
    if (argument == "test") {
        record = testLevel();
        return {};
    }
    return FieldFixture::readLevelFile(argument, record);
}

void build(const std::shared_ptr<LevelInfo>& level) {
    auto& f = fixture();
    // Cleared before the stage check, because an early return with the flag still set would make
    // later field-fixture requests fail as "up already".
    f.loading = false;
    f.ended = false;
    if (!Config::vexelStage) return;
    // Palette and level number are set before the field is created, so that its set-up can't pick
    // up values left by an earlier level.
    GameUtils::rndColor = PALETTE;
    GameRandom::startLevel(level->level);
    auto field = Field::create();
    f.holder = std::make_shared<vexel::DisplayGroup>();
    f.holder->setName("FieldFixture");
    f.holder->setPosition(FIXTURE_X, FIXTURE_Y);
    // Limits drawing to the 9 x 9 window, since a level may have more rows than are visible.
    f.holder->setClipRect(vexel::Rect{0, 0, WINDOW_SIDE, WINDOW_SIDE});
    Config::vexelStage->addChild(f.holder);
    field->init(level);
    f.holder->addChild(field);
    f.holder->addChild(field->container());
    auto layer = std::make_shared<vexel::DisplayGroup>();
    layer->setName("FieldAnimationLayer");
    f.holder->addChild(layer);
    IngameWindow::setAnimationLayer(layer);
    // Subscribed before drawField() and start(), so an end raised during either is still heard.
    // The fixture holds the subscription so that resetForTests() can drop it.
    f.gameEnd = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::LOOSE_GAME_END, [](const GameEvent& e) {
            Log::add("[field-fixture] looseGameEnd " + e.data.data->dump());
            // Only the first end stops the field.
            if (std::exchange(fixture().ended, true)) return;
            // The field is looked up when the event comes, so the handler neither keeps it alive
            // nor uses one that has gone.
            if (auto running = Field::instance()) running->stop();
        });
    field->drawField();
    field->start();
    Log::add("[field-fixture] ready");
}

// While assets are still loading there is no field, so this reports an error and leaves the
// pending load to finish.
std::string close() {
    auto field = Field::instance();
    if (!field) return "no field is up";
    FieldFixture::resetForTests();
    return {};
}

std::string stoneCode(const Stone& stone) {
    static const std::map<std::string, std::string> letters = {
        {"RED", "R"}, {"YELLOW", "Y"}, {"BLUE", "B"}, {"GREEN", "G"}, {"PINK", "P"}};
    auto it = letters.find(stone.color());
    // The multiplier is added only above 1: a red stone gives "R", and "R2" with a multiplier of
    // 2. A colour outside the table appears under its full name.
    std::string code = it != letters.end() ? it->second : stone.color();
    if (stone.multiply() > 1) code += std::to_string(stone.multiply());
    return code;
}

std::string cellCode(const std::shared_ptr<Block>& block) {
    if (!block) return ".";
    // Only a stone without a current state is shown by colour; one with a state falls through to
    // its type, like other blocks.
    if (const auto* stone = dynamic_cast<const Stone*>(block.get()); stone && !block->currentState())
        return stoneCode(*stone);
    return block->type();
}

}  // namespace

std::string FieldFixture::readLevelFile(const std::string& path, nlohmann::json& record) {
    std::error_code ec;
    // The error_code overload reports a missing file without throwing, and the size is checked
    // before anything is read into memory.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return "cannot read the level file " + path;
    if (size > MAX_LEVEL_FILE) return "the level file " + path + " is larger than 1 MiB";
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON comes back as a discarded value. record is overwritten even on
    // failure, so callers must go by the returned text.
    record = nlohmann::json::parse(text.str(), nullptr, false);
    if (record.is_discarded() || !record.is_object())
        return "the level file " + path + " is not a JSON object";
    return {};
}

void FieldFixture::registerCommands() {
    // A bare field wants the stage to itself: the level the first run started goes first.
    vexel::ScriptExtensions::add(
        "field-fixture", {"field-fixture FILE|test|close", true, nullptr,
                          [](const std::string& arguments, vexel::ScriptHost& host) {
                              // Closing skips the withdrawal, because it only takes down the
                              // fixture's own field.
                              if (arguments != "close")
                                  if (auto why = LevelCommands::withdrawLevelOfTheGame(host); !why.empty())
                                      return why;
                              return fieldFixture(arguments);
                          }});
    vexel::ScriptExtensions::add("log-field", {"log-field", false, logField});
    vexel::ScriptExtensions::Command wait{"wait-settled [MS]", false, nullptr, waitSettled};
    // Lets the command run without a limit; waitSettled() then gets an empty string and uses 10000
    // ms.
    wait.optionalArguments = true;
    vexel::ScriptExtensions::add("wait-settled", wait);
}

std::string FieldFixture::fieldFixture(const std::string& arguments) {
    if (arguments == "close") return close();
    if (!AssetLib::isAssetsLoaded || !Config::vexelStage) return "the start assets are not in yet";
    // A pending load counts as a field, or two requests in a row would both reach build().
    if (Field::instance() || fixture().loading) return "a field is up already (field-fixture close first)";
    nlohmann::json record;
    if (auto why = readLevel(arguments, record); !why.empty()) {
        Log::add("[field-fixture] " + why);
        return why;
    }
    auto level = LevelInfo::create(record);
    if (!level) {
        const std::string why =
            "the level type \"" + JsonValue::textAt(record, "type") + "\" is not one of the game's";
        Log::add("[field-fixture] " + why);
        return why;
    }
    // Set before the load starts: if the callback ran within the call, setting it afterwards would
    // undo build()'s clearing and block later requests.
    fixture().loading = true;
    // The lambda's copy of the pointer keeps the level alive until the load is done. Success here
    // means only that loading began; the "ready" log line marks a field that has started.
    AssetLoader::instance().loadIngame([level] { build(level); });
    return {};
}

std::string FieldFixture::fieldJson() {
    auto field = Field::instance();
    if (!field) return {};
    nlohmann::json cells = nlohmann::json::array();
    for (int32_t row = 0; row < 9; ++row) {
        nlohmann::json line = nlohmann::json::array();
        for (int32_t col = 0; col < 9; ++col) {
            // begin() is the index of the window's top left cell. With begin 18, row 2 and column
            // 3 give 18 + 18 + 3 = 39.
            const int32_t i = field->begin() + row * 9 + col;
            // Positions past the field's end print as empty, so the output stays 9 x 9.
            line.push_back(i < field->end() ? cellCode(field->blockAt(i)) : ".");
        }
        cells.push_back(line);
    }
    const auto& level = field->levelInfo();
    nlohmann::json moves = nullptr;
    // moves stays null for a level without a step limit. The cast also gives null for a missing
    // level, which the fields below allow for.
    if (const auto* limited = dynamic_cast<const IStepsLimited*>(level.get()))
        moves = static_cast<int64_t>(limited->stepsDoing());
    nlohmann::json out{{"begin", field->begin()},
                       {"end", field->end()},
                       {"realHeight", level ? level->realHeight : 0},
                       {"moves", moves},
                       {"score", level ? level->realPoints : 0},
                       {"eggs", level ? level->eggsSaveCount() : 0},
                       {"cells", cells},
                       {"settled", field->isSettled()}};
    // Golden levels: where the frog's holder stands in the block container.
    if (field->specJaba)
        out["frog"] = {{"x", field->specJaba->x()},
                       {"y", field->specJaba->y()},
                       {"win", field->kinetField && field->kinetField->win}};
    return out.dump();
}

std::string FieldFixture::logField(const std::string&) {
    const std::string json = fieldJson();
    if (json.empty()) return "no field is up";
    Log::add("[field] " + json);
    return {};
}

std::string FieldFixture::waitSettled(const std::string& arguments, vexel::ScriptHost& host) {
    int64_t limit = DEFAULT_SETTLE_MS;
    if (!arguments.empty()) {
        std::istringstream in(arguments);
        // Skipping trailing blanks and then requiring the end accepts "500 " but refuses "500 ms".
        if (!(in >> limit) || limit < 0 || !(in >> std::ws).eof())
            return "the time limit is a whole number of ms";
    }
    // Frames are counted, as wait-for does, so 30 frames are exactly 1000 ms.
    for (int64_t frames = 0;; ++frames) {
        // Fetched anew for each frame, since the field may be taken down while frames advance.
        auto field = Field::instance();
        if (!field) return "no field is up";
        if (field->isSettled()) return {};
        // Compares frames / 30 with limit / 1000 in whole numbers, avoiding the fraction in 33.3
        // ms a frame. 10000 ms allow 300 frames, and a limit of 0 checks once without advancing.
        if (frames * 1000 >= limit * 30)
            return "the field did not settle within " + std::to_string(limit) + " ms";
        host.waitForIo();
        host.advanceFrames(1);
    }
}

void FieldFixture::resetForTests() {
    auto& f = fixture();
    // The subscription goes first, so an end event raised while the field is destroyed can't reach
    // the handler.
    f.gameEnd.reset();
    f.loading = false;
    if (auto field = Field::instance()) field->destroy();
    // The holder is removed only after the field it contains has been destroyed. It is absent when
    // nothing was built, and then this step is skipped.
    if (f.holder) {
        f.holder->removeFromParent(true);
        f.holder.reset();
    }
    IngameWindow::resetForTests();
}

}  // namespace nestora
