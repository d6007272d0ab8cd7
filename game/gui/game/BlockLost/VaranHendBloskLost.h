#pragma once
// The lizard's hands that carry a lost block away.

#include <functional>
#include <memory>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// The layout "VARAN_HANDS" (orientation variant), played once from "finish" to its end.
/// The block moves into the part "EMPTY" when that part is first drawn, centred there, and
/// follows it; without such a part it stays where it was. At the end the callback runs, then
/// "dialogClose" goes out and the hands free themselves with whatever they still hold. When
/// the last pair still running ends, "finishAnimationAllHendsVaran" goes out.
class VaranHendBloskLost : public BaseVexelDialog {
public:
    VaranHendBloskLost(std::shared_ptr<vexel::DisplayNode> block, std::function<void()> onClose);

    /// Starts the pass (once the hands are owned).
    void start();
    void onNewElementAdded(const std::string& name) override;

    /// Hands started and not yet ended.
    static int count() { return count_; }
    static void resetForTests() { count_ = 0; }

private:
    void onEnd();

    std::weak_ptr<vexel::DisplayNode> block_;
    std::function<void()> onClose_;
    static inline int count_ = 0;
};

}  // namespace nestora
