/*
 * Tries a full animal animation for the name first, then falls back to the bird source in
 * ScreenSources, whose clip is frozen on one frame and wrapped in a group.
 */
#include "game/gui/fabrics/AnimalsCreator.h"

#include <cmath>

#include "game/animals/BaseAnimal.h"
#include "game/gui/ScreenSources.h"
#include "game/utils/GameRandom.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

std::shared_ptr<vexel::DisplayNode> AnimalsCreator::get(const std::string& name) {
    std::string head = name.substr(0, name.find("__"));
    double mirror = 1;
    auto left = head.find("_LEFT");
    if (left != std::string::npos) {
        // "BIRD_SMALL_PINK_LEFT_1" becomes "BIRD_SMALL_PINK_1", so both lookups see only the
        // unmirrored name.
        head.erase(left, 5);
        mirror = -1;
    }
    auto bird = std::make_shared<AllBirds>(head);
    if (bird->init) {
        bird->setScaleX(mirror);
        return bird;
    }
    bird.reset();
    auto found = ScreenSources::ask(ScreenSources::get().getBird, head);
    if (!found) return nullptr;
    if (auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(found)) {
        int n = clip->numFrames();
        // With n = 5 a draw of 0.5 gives floor(2.0) + 1 = 3; with n = 1 the result is 1, which the
        // next line pulls back to 0.
        int frame = static_cast<int>(std::floor(GameRandom::cosmetic().unit() * (n - 1))) + 1;
        clip->setCurrentFrame(frame >= n ? n - 1 : frame);
        clip->pause();
    }
    auto holder = std::make_shared<vexel::DisplayGroup>();
    holder->addChild(found);
    holder->setScaleX(mirror);
    return holder;
}

}  // namespace nestora
