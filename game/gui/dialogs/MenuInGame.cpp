#include "game/gui/dialogs/MenuInGame.h"

#include "game/config/LevelType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/utils/DialogData.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "vexel/animation/Animator.h"

namespace nestora {

namespace {
// The field's window in the 768 x 1024 design: centred across, below the score panel.
constexpr double FIELD_X = 69;
constexpr double FIELD_Y = 197;
constexpr double WINDOW_SIDE = 9 * 70;
constexpr double CELL = 70;
}  // namespace

MenuInGame::MenuInGame(const std::shared_ptr<Field>& field) : field_(field) {
    holder_ = std::make_shared<vexel::DisplayGroup>();
    holder_->setName("GAME_FIELD");
    holder_->setPosition(FIELD_X, FIELD_Y);
    holder_->setClipRect(vexel::Rect{0, 0, WINDOW_SIDE, WINDOW_SIDE});
    addChild(holder_);
    if (field && field->container()) holder_->addChild(field->container());
    layerAnimation_ = std::make_shared<vexel::DisplayGroup>();
    layerAnimation_->setName("layerAnimation");
    holder_->addChild(layerAnimation_);
    removePreloader_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::REMOVE_PRELOADER, [this](const GameEvent&) { onRemovePreloader(); });
    std::weak_ptr<bool> alive = alive_;
    // Placed at once; the size is reported when the screen is on the display list.
    vexel::Animator::shared().delayCall(
        [alive] {
            if (!alive.expired())
                VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CALCSIZE);
        },
        0);
}

MenuInGame::~MenuInGame() {
    *alive_ = false;
}

void MenuInGame::onRemovePreloader() {
    removePreloader_.reset();
    auto field = field_.lock();
    if (!field || !field->levelInfo()) return;
    if (static_cast<uint32_t>(field->levelInfo()->realHeight) < Config::MIN_SIZE_INFO) {
        openNotice([this] {
            showPlayWindow();
            startPlay();
        });
    } else {
        showPlayWindow();
        openNotice([this] { startPlay(); });
    }
}

void MenuInGame::openNotice(std::function<void()> then) {
    auto record = std::make_shared<DialogData>();
    std::weak_ptr<bool> alive = alive_;
    record->callback = [alive, then = std::move(then)](const std::string&) {
        if (!alive.expired()) then();
    };
    DisplayManager::openDialog(DisplayManager::MENU_INFORMATION, record);
}

// Without the intro scroll the block container goes straight to the play window.
void MenuInGame::showPlayWindow() {
    auto field = field_.lock();
    if (!field || !field->container()) return;
    const std::string& type = field->levelInfo()->type;
    if (type != LevelType::BLUE && type != LevelType::YELLOW) {
        const int32_t rows = field->calcRowScroll();
        if (rows > 0) field->container()->setY(field->container()->y() + rows * CELL);
    }
    field->container()->removeChildren(0, -1, false);
    field->drawField();
}

void MenuInGame::startPlay() {
    auto field = field_.lock();
    if (!field || Config::gameIsOver) return;
    field->start();
    gameReady_ = true;
}

void MenuInGame::destructor() {
    removePreloader_.reset();
    *alive_ = false;
    if (holder_) holder_->removeChildren(0, -1, false);
}

}  // namespace nestora
