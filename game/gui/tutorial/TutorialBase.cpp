#include "game/gui/tutorial/TutorialBase.h"

#include "game/utils/Log.h"

namespace nestora {

TutorialBase::TutorialBase(int32_t lvl, int32_t stp, std::function<void()> cb,
                           std::shared_ptr<vexel::DisplayNode> tgt)
    : level(lvl), step(stp), callback(std::move(cb)), target(tgt) {
    instance = this;
}

TutorialBase::~TutorialBase() {
    if (instance == this) instance = nullptr;
}

void TutorialBase::closeTutorial(bool final) {
    if (finished) return;
    ++closedSteps;
    if (!final) return;
    finished = true;
    Log::add("Tutorial finished.");
    if (instance == this) instance = nullptr;
    auto pin = shared_from_this();
    if (parent()) removeFromParent(false);
}

}  // namespace nestora
