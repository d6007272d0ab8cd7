#include "game/gameplay/PlayWindow.h"

#include "game/figures/Userlevels.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/MenuNotEnough.h"
#include "game/utils/Log.h"

namespace nestora {

PlayWindow::PlayWindow(int32_t location, int32_t level, nlohmann::json levelData)
    : location_(location), level_(level), levelData_(std::move(levelData)) {
    ++live_;
    setName("PlayWindow");
}

PlayWindow::~PlayWindow() {
    if (levelInfo_) levelInfo_->destroy();
    --live_;
}

void PlayWindow::create() {
    nlohmann::json data = levelData_;
    if (data.is_null())
        if (auto stored = Userlevels::getLevelInfo(location_, level_)) data = *stored;
    if (data.is_object()) levelInfo_ = LevelInfo::create(data);
    Log::add("[PlayWindow] level " + std::to_string(level_) + " location " + std::to_string(location_) +
             " built");
}

void PlayWindow::finishLevel(bool won, int32_t score, int32_t stars) {
    record_ = std::make_shared<DialogData>();
    record_->location = location_;
    record_->level = level_;
    record_->score = score;
    record_->stars = stars;
    record_->levelInfo = levelInfo_;
    record_->eggsCount = levelInfo_ ? levelInfo_->eggsSaveCount() : 0;
    record_->colorType = won ? MenuNotEnough::GREEN : MenuNotEnough::RED;
    record_->text = won ? MenuNotEnough::LEVEL_CLEARED : MenuNotEnough::LEVEL_FAILED;
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    record_->callback = [weak](const std::string&) {
        if (auto self = std::dynamic_pointer_cast<PlayWindow>(weak.lock())) self->destroyLevel();
    };
    DisplayManager::openDialog(DisplayManager::SHOW_MENU_NOT_ENOUGH, record_);
}

void PlayWindow::destroyLevel() {
    if (tornDown_) return;
    tornDown_ = true;
    auto& queue = ScreenSources::get().addSingleExecFunc;
    auto report = [] { DisplayManager::getInstance().onPlayWindowDestroyed(); };
    if (queue)
        queue(report);
    else
        report();
}

}  // namespace nestora
