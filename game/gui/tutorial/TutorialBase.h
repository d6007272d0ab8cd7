#pragma once
// The tutorial overlay, as far as the dialog manager uses it.

#include <cstdint>
#include <functional>
#include <memory>

#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// The overlay of one tutorial step. Placeholder: it shades nothing yet; it registers itself
/// as the one shown (`instance`), counts the sub-steps closed and leaves the stage when it ends.
class TutorialBase : public vexel::DisplayGroup {
public:
    /// The overlay shown now, or null.
    static inline TutorialBase* instance = nullptr;

    TutorialBase(int32_t level, int32_t step, std::function<void()> callback = nullptr,
                 std::shared_ptr<vexel::DisplayNode> target = nullptr);
    ~TutorialBase() override;

    /// Without the flag: ends the current sub-step. With it: ends the tutorial at once.
    void closeTutorial(bool final = false);

    int32_t level;
    int32_t step;
    std::function<void()> callback;
    std::weak_ptr<vexel::DisplayNode> target;
    int32_t closedSteps = 0;
    /// The step has no mask (no block to point at); set by the step's data.
    bool emptyMask = false;
    bool finished = false;
};

}  // namespace nestora
