/*
 * Dims the stage while a connection is awaited, with a spinner if a hook supplies one. init() sets
 * the shown flag, draws and starts listening for social-layer failures; destroy() undoes all
 * three. A failure goes through onFailApiConnect, which runs the hooks and then takes the overlay
 * down.
 */
#include "game/net/PreLoaderConnect.h"

#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/utils/Log.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/display/Stage.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

PreLoaderConnect::Hooks& PreLoaderConnect::hooks() {
    static Hooks h;
    return h;
}

void PreLoaderConnect::init() {
    shown_ = true;
    draw();
    // Repeated init() calls keep the one listener, so a failure is not handled twice. It is added
    // even when draw() found no stage.
    if (!failListener_.active()) {
        failListener_ = KroSocApi::GLOBAL_DISPATCHER().addEventListener(
            NetworkEvent::FAIL_API_CONNECT, [](const GameEvent& event) {
                const auto& param = event.data.data;
                // A text passes as it stands, null becomes empty, and another value, such as the
                // number 404, becomes its JSON text "404".
                onFailApiConnect(param->is_string() ? param->get<std::string>()
                                                    : (param->is_null() ? "" : param->dump()));
            });
    }
}

void PreLoaderConnect::draw() {
    const auto& stage = Config::vexelStage;
    if (!stage) return;  // headless without a display: nothing to draw on
    if (overlay_ && overlay_->parent()) {
        // One overlay only: a second layer would be left behind by the one destroy.
        stage->addChild(overlay_);
        return;
    }
    overlay_ = std::make_shared<vexel::DisplayGroup>();
    overlay_->setName("PreLoaderConnect");
    auto dim = std::make_shared<vexel::ColorQuad>(stage->stageWidth(), stage->stageHeight(), 0x000000);
    dim->setAlpha(0.5);
    overlay_->addChild(dim);
    // A missing hook and one that returns null both leave the dimming layer without a spinner.
    if (hooks().makeSpinner) {
        if (auto spinner = hooks().makeSpinner()) {
            spinner->setScale(Config::my_dialog_scale * Config::scaleFactor);
            spinner->setPosition(stage->stageWidth() / 2, stage->stageHeight() / 2);
            overlay_->addChild(spinner);
        }
    }
    stage->addChild(overlay_);
}

void PreLoaderConnect::destroy() {
    shown_ = false;
    failListener_.reset();
    if (!overlay_) return;
    // overlay_ is emptied before the removal, so a destroy() reached from within it finds nothing
    // left to remove.
    auto overlay = std::move(overlay_);
    overlay_.reset();
    overlay->removeFromParent(true);
}

void PreLoaderConnect::onFailApiConnect(const std::string& method) {
    if (!shown_) return;
    Log::add("[PreLoaderConnect] -> api error ", method);
    if (hooks().logOut) hooks().logOut();
    if (hooks().openNoConnect) hooks().openNoConnect();
    // Comes last, so both hooks run while the overlay still stands.
    destroy();
}

void PreLoaderConnect::resetForTests() {
    destroy();
    hooks() = Hooks{};
}

namespace {
const vexel::TestReset resetsPreLoaderConnect{vexel::ResetStage::Services, &PreLoaderConnect::resetForTests};
}  // namespace

}  // namespace nestora
