/*
 * Builds a cheat panel of native controls and turns their clicks into debug commands or changes to
 * the shared Config. One lazily created instance owns the nodes: show() builds them and hide()
 * drops them, so the panel is made anew for the next show(). The booster list is a second
 * container, built on the first press of its button and toggled after that. Its buttons carry the
 * booster type and the amount in their names, which boosterPressed() takes apart again.
 */
#include "game/utils/OpenLevel.h"

#include <cmath>
#include <exception>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/figures/UserBoosters.h"
#include "game/gui/map/Map.h"
#include "game/mobile/Config.h"
#include "game/mobile/StartupHooks.h"
#include "game/utils/Log.h"
#include "game/utils/StoppingPropagationManager.h"
#include "vexel/animation/Animator.h"
#include "vexel/native/NativeButton.h"
#include "vexel/native/NativeCheckBox.h"
#include "vexel/native/NativeContainer.h"
#include "vexel/native/NativeLabel.h"
#include "vexel/native/NativeShape.h"
#include "vexel/native/NativeStage.h"
#include "vexel/native/NativeTextField.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

constexpr double kWidth = 250;
constexpr double kHeight = 300;
// Both limits are allowed values; changeSmart() refuses a step that would pass them.
constexpr int kSmartMin = 15;
constexpr int kSmartMax = 100;
constexpr double kGoUnblockMs = 2000;

// Holds the single panel. The static lives inside the function, so it is constructed on the first
// call and does not depend on the order of static initialisation between files.
std::unique_ptr<OpenLevel>& slot() {
    static std::unique_ptr<OpenLevel> panel;
    return panel;
}

// Guards the scale: zero, a negative number or NaN gives 1, so the panel cannot collapse or flip.
double positive(double v) {
    return v > 0 ? v : 1;
}

std::shared_ptr<vexel::NativeButton> addButton(vexel::NativeContainer& into, const std::string& label,
                                               double x, double y, double w, std::function<void()> action) {
    auto b = std::make_shared<vexel::NativeButton>(label, w, 24);
    b->name = label;
    b->x = x;
    b->y = y;
    b->onClick = std::move(action);
    into.addChild(b);
    return b;
}

// The whole number the entry holds; empty or anything else is 0.
int32_t wholeNumber(const std::string& text) {
    // stol() stops at the first character that does not fit, so the used length must match the
    // whole text: "12-3" uses 2 of 4 characters and gives 0, while "-5" gives -5. An empty text or
    // one too long for a long throws, which also gives 0.
    try {
        size_t used = 0;
        const long value = std::stol(text, &used);
        return used == text.size() ? static_cast<int32_t>(value) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

OpenLevel& OpenLevel::getInstanse() {
    auto& p = slot();
    // The constructor is private, so make_unique could not call it; reset(new ...) works from
    // inside the class.
    if (!p) p.reset(new OpenLevel());
    return *p;
}

void OpenLevel::resetForTests() {
    // The nodes leave the stage before the panel is deleted, because their click handlers hold a
    // bare pointer to it.
    if (slot()) slot()->hide();
    slot().reset();
}

const std::vector<OpenLevel::BoosterRow>& OpenLevel::boosterRows() {
    // The order here is the order on screen. A pair of empty strings takes up a row but gets no
    // buttons, which sets the groups apart.
    static const std::vector<BoosterRow> rows = {{"ложка", "pick"},
                                                 {"шарик", "ball"},
                                                 {"туча", "petard"},
                                                 {"щётка", "nippers"},
                                                 {"ключ", "key"},
                                                 {"пружина", "spring"},
                                                 {"отмена", "stepCancel"},
                                                 {"радуга", "rainbow"},
                                                 {"", ""},
                                                 {"яблоко", "food_apple"},
                                                 {"салат", "food_salad"},
                                                 {"суши", "food_sushi"},
                                                 {"пирог", "food_cake"},
                                                 {"", ""},
                                                 {"шарики", "toy_bubbles"},
                                                 {"маркер", "toy_marker"},
                                                 {"мяч", "toy_ball"},
                                                 {"ролики", "toy_skates"}};
    return rows;
}

std::string OpenLevel::boosterButtonName(const std::string& type, int value) {
    // For example "btn__food_apple__10". The double underscore is the separator, so a type may
    // contain single ones but must not contain a double one at its edges or be confused with the
    // parts around it.
    return "btn__" + type + "__" + std::to_string(value);
}

void OpenLevel::show() {
    // A second call while the panel is up changes nothing. Without a stage nothing is built and
    // isShowed stays false, so a later call can still succeed.
    if (isShowed || !Config::stage) return;
    const double s = positive(Config::my_scale);
    cont = std::make_shared<vexel::NativeContainer>();
    cont->name = "OpenLevel";
    auto body = std::make_shared<vexel::NativeShape>();
    body->fillRect({0, 0, kWidth, kHeight}, 0x675836);
    cont->addChild(body);
    cont->scaleX = cont->scaleY = s;
    cont->x = 0;
    // Keeps the scaled panel on the bottom edge: on a stage 800 high with a scale of 2, y is 800 -
    // 300 * 2 = 200.
    cont->y = Config::stage->height() - kHeight * s;

    auto level = std::make_shared<vexel::NativeLabel>("LEVEL:");
    level->x = 10;
    level->y = 14;
    cont->addChild(level);
    _textField = std::make_shared<vexel::NativeTextField>(80, 22);
    _textField->name = "level";
    _textField->setEditable(true);
    _textField->setBackground(0xFFFFFF);
    // Lets in digits and the minus sign, but not in any fixed order, so wholeNumber() still has to
    // check the result.
    _textField->setRestrict("0-9\\-");
    _textField->x = 70;
    _textField->y = 10;
    cont->addChild(_textField);
    addButton(*cont, "GO", 160, 10, 60, [this] { go(); });

    // The box starts from the current flag, since the flag outlives the panel.
    checkMySmart = std::make_shared<vexel::NativeCheckBox>("MY SMART", Config::DISABLE_AUTOMATIC_SMART);
    checkMySmart->name = "MY SMART";
    checkMySmart->x = 10;
    checkMySmart->y = 50;
    checkMySmart->onChange = [this](bool) { toggleMySmart(); };
    cont->addChild(checkMySmart);
    addButton(*cont, "-", 130, 46, 40, [this] { changeSmart(-5); });
    addButton(*cont, "+", 180, 46, 40, [this] { changeSmart(5); });
    addButton(*cont, "Money Gold", 10, 90, 110, [this] { moneyGold(); });
    addButton(*cont, "Life", 130, 90, 90, [this] { life(); });
    addButton(*cont, "Boosters", 10, 130, 110, [this] { toggleBoosters(); });
    addButton(*cont, "[X]", 130, 130, 90, [this] { hide(); });

    Config::stage->addChild(cont);
    StoppingPropagationManager::add(cont);
    isShowed = true;
}

void OpenLevel::hide() {
    // Works on a panel that was not shown too, as each pointer is tested first. The manager is
    // told by raw pointer, so this has to come before cont is reset.
    if (cont) {
        StoppingPropagationManager::remove(cont.get());
        cont->removeFromParent();
    }
    if (_boostersPanel) _boostersPanel->removeFromParent();
    cont.reset();
    _textField.reset();
    checkMySmart.reset();
    _boostersPanel.reset();
    isShowed = false;
}

void OpenLevel::go() {
    // The map takes input again a little later, whatever the entry held.
    vexel::Animator::shared().delayCall([] { Map::IS_BLOCKED = false; }, kGoUnblockMs);
    // The entry is read before hide() drops the field. An empty or malformed entry opens level 0.
    const int32_t n = _textField ? wholeNumber(_textField->text()) : 0;
    StartupHooks::instance().debugOpenLevel(n);
    hide();
}

void OpenLevel::toggleMySmart() {
    // The flag is the source of truth: it is flipped first and the box is then set from it, so
    // calling this without a click keeps both in step.
    Config::DISABLE_AUTOMATIC_SMART = !Config::DISABLE_AUTOMATIC_SMART;
    if (checkMySmart) checkMySmart->setChecked(Config::DISABLE_AUTOMATIC_SMART);
}

void OpenLevel::changeSmart(int step) {
    // The step buttons work just while the automatic choice is disabled.
    if (!Config::DISABLE_AUTOMATIC_SMART) return;
    const int next = static_cast<int>(Config::UNIQUE_BLOCK_CHANCE) + step;
    // A step past a limit is dropped, not cut to the limit: from 18, a step of -5 would give 13,
    // so the value stays 18.
    if (next < kSmartMin || next > kSmartMax) return;
    Config::UNIQUE_BLOCK_CHANCE = next;
    if (Config::iam) Config::iam->currentSmart = next;
    // Sent last, so that listeners find the new value in Config and in the current user.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CHANGE_MY_LEVEL_SMART);
}

void OpenLevel::moneyGold() {
    StartupHooks::instance().debugMoney();
    hide();
}

void OpenLevel::life() {
    StartupHooks::instance().debugLife();
    hide();
}

void OpenLevel::toggleBoosters() {
    // hide() drops the list, so after the panel is reopened the first press builds it again.
    if (_boostersPanel) {
        _boostersPanel->visible = !_boostersPanel->visible;
        return;
    }
    buildBoosters();
}

void OpenLevel::buildBoosters() {
    if (!Config::stage) return;
    constexpr double kRow = 20;
    const auto& rows = boosterRows();
    _boostersPanel = std::make_shared<vexel::NativeContainer>();
    _boostersPanel->name = "boosters";
    auto back = std::make_shared<vexel::NativeShape>();
    // 18 rows of 20 make the background 360 high. The list begins 400 above the bottom of the
    // stage, so it ends 40 above that edge.
    back->fillRect({0, 0, 230, rows.size() * kRow}, 0x77B9FF);
    _boostersPanel->addChild(back);
    _boostersPanel->x = 160;
    _boostersPanel->y = Config::stage->height() - 400;
    for (size_t i = 0; i < rows.size(); ++i) {
        const double y = i * kRow;
        auto label = std::make_shared<vexel::NativeLabel>(rows[i].label);
        label->y = y + 2;
        label->pointerEnabled = false;
        _boostersPanel->addChild(label);
        // A gap row keeps its height but has no booster to act on.
        if (!*rows[i].type) continue;
        const char* texts[] = {"=0", "+=1", "+=10"};
        const int values[] = {0, 1, 10};
        for (int k = 0; k < 3; ++k) {
            const std::string buttonName = boosterButtonName(rows[i].type, values[k]);
            auto b = std::make_shared<vexel::NativeButton>(texts[k], 44, kRow - 2);
            b->name = buttonName;
            // The three buttons start at 80, 128 and 176; the last is 44 wide and ends at 220,
            // inside the 230 wide background.
            b->x = 80 + k * 48;
            b->y = y + 1;
            // The name is captured by value because the loop's string is gone by the time of the
            // click.
            b->onClick = [this, buttonName] { boosterPressed(buttonName); };
            _boostersPanel->addChild(b);
        }
    }
    Config::stage->addChild(_boostersPanel);
    StoppingPropagationManager::add(_boostersPanel);
}

void OpenLevel::boosterPressed(const std::string& buttonName) {
    // "btn__" + type + "__" + value
    const size_t first = buttonName.find("__");
    // In "btn__food_apple__10" the separators are at 3 and 15, which gives the type "food_apple"
    // and the value "10". With fewer than two separators both searches meet, or find nothing, and
    // the press is ignored.
    const size_t last = buttonName.rfind("__");
    if (first == std::string::npos || last == first) return;
    const std::string type = buttonName.substr(first + 2, last - first - 2);
    const std::string setVal = buttonName.substr(last + 2);
    try {
        StartupHooks::instance().cheatBooster(UserBoosters::getBoosterIdByName(type), setVal);
    } catch (const std::exception& e) {
        // A type without a catalogue entry sends nothing.
        Log::add("[OpenLevel] no booster", type, e.what());
    }
}

namespace {
// Constructing this object hands the reset function to the test runtime, so tests need not call it
// by name.
const vexel::TestReset resetsOpenLevel{vexel::ResetStage::Services, &OpenLevel::resetForTests};
}  // namespace

}  // namespace nestora
