/*
 * Puts up the splash picture, arms the uncaught-error hook and hands over to MobileMain on the
 * first frame. start() builds the object, adds it to the native stage and only then runs the
 * set-up, because the frame handler later finds the splash among that stage's children. Both
 * stages are held weakly, so the hand-over happens only if they still exist. dispose() undoes the
 * set-up's pictures and frame handler, but leaves the error hook in place.
 */
#include "game/mobile/PreloaderMobile.h"

#include <algorithm>
#include <cmath>

#include "game/mobile/BuiltinPictures.h"
#include "game/mobile/MobileMain.h"
#include "game/statistics/MobileStats.h"
#include "vexel/display/Stage.h"
#include "vexel/native/NativeImage.h"
#include "vexel/native/NativeShape.h"
#include "vexel/native/NativeStage.h"
#include "vexel/runtime/ErrorHook.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/Lifecycle.h"

namespace nestora {

std::shared_ptr<PreloaderMobile> PreloaderMobile::start(
    const std::shared_ptr<vexel::NativeStage>& nativeStage, const std::shared_ptr<vexel::Stage>& stage) {
    auto splash = std::make_shared<PreloaderMobile>(nativeStage, stage);
    nativeStage->addChild(splash);
    splash->addedToStage();
    return splash;
}

PreloaderMobile::PreloaderMobile(std::shared_ptr<vexel::NativeStage> nativeStage,
                                 std::shared_ptr<vexel::Stage> stage)
    : native_(std::move(nativeStage)), stage_(std::move(stage)) {
    // onFrame looks the splash up by this name, so it must stay unchanged and belong to no other
    // child of the native stage.
    name = "PreloaderMobile";
}

PreloaderMobile::~PreloaderMobile() = default;

void PreloaderMobile::installErrorHook() {
    vexel::setErrorHook(onUncaughtError);
}

void PreloaderMobile::onUncaughtError(const vexel::UncaughtError& error) {
    // Unregistered first: only the first error of a run is reported.
    vexel::setErrorHook(nullptr);
    // The GPU used while in the background is expected and reported never.
    if (error.message.find("Error #3768") != std::string::npos) {
        // Armed again, so that ignoring this error does not use up the run's single report.
        installErrorHook();
        return;
    }
    const char* title = error.kind == vexel::UncaughtKind::Error        ? "Uncaught Error"
                        : error.kind == vexel::UncaughtKind::ErrorEvent ? "Uncaught ErrorEvent"
                                                                        : "Uncaught Undefined Error";
    // The place is appended only when it is known, giving "message at place" or the bare message.
    MobileStats::trackError(title, error.message + (error.where.empty() ? "" : " at " + error.where),
                            "uncaught");
}

void PreloaderMobile::addedToStage() {
    installErrorHook();
    auto stage = stage_.lock();
    const double w = stage ? stage->stageWidth() : 0;
    const double h = stage ? stage->stageHeight() : 0;
    white_ = std::make_shared<vexel::NativeShape>();
    white_->fillRect({0, 0, w, h}, 0xFFFFFF);
    addChild(white_);
    const bool ios = vexel::Lifecycle::instance().device().manufacturer.find("iOS") != std::string::npos;
    if (auto texture = BuiltinPictures::load(ios ? "TITLE" : "COMPANY")) {
        picture_ = std::make_shared<vexel::NativeImage>(texture);
        const double pw = texture->width();
        const double ph = texture->height();
        // The first scale fits a 1024 square into the screen. If the picture would then be shorter
        // than the screen, it is scaled to the full height: on 1536 x 2048 a picture 1024 high
        // gets 1.5, reaches only 1536, and so takes 2.
        double s = std::min(h / 1024, w / 1024);
        s = ph * s < h ? h / ph : ph / h;
        picture_->scaleX = picture_->scaleY = s;
        // Sizes are cut to whole numbers before halving, so the picture stands on whole
        // coordinates. One wider than the screen gets a negative x and overhangs both sides: width
        // 1536 and picture 2048 give 768 - 1024 = -256.
        picture_->x = double((int64_t(w) >> 1) - (int64_t(pw * s) >> 1));
        picture_->y = double((int64_t(h) >> 1) - (int64_t(ph * s) >> 1));
        addChild(picture_);
    }
    // The whole program is loaded at once, so the first frame goes on.
    frames_ = vexel::FrameLoop::instance().addFrameHandler([this](double) { onFrame(); });
}

// Runs its work once: the flag is set and the subscription dropped before MobileMain is made. If
// either stage has gone, nothing is created and no later frame tries again.
void PreloaderMobile::onFrame() {
    if (_loaded) return;
    _loaded = true;
    frames_.reset();
    auto native = native_.lock();
    auto stage = stage_.lock();
    if (!native || !stage) return;
    // The shared pointer to this object is fetched from the stage's child list, since a raw `this`
    // cannot supply one.
    auto self = std::static_pointer_cast<PreloaderMobile>(native->childByName(name));
    MobileMain::create(self).addedToStage(native, stage);
}

// A second call does nothing. Leaving the parent comes last, because the parent's reference may be
// the one keeping this object alive.
void PreloaderMobile::dispose() {
    if (disposed_) return;
    disposed_ = true;
    frames_.reset();
    removeChildren();
    picture_.reset();
    white_.reset();
    removeFromParent();
}

}  // namespace nestora
