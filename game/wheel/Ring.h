#pragma once
// The disc of the wheel: eight sector icons and eight pegs.

#include <memory>
#include <optional>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "RING": plays its layout once; each peg part "RING_ACTION__k" joins `items` as it is added,
/// so that the pointer can test it. Only one disc exists at a time.
class Ring : public BaseVexelDialog {
public:
    /// The pegs of the live disc: empty when a disc is built, null once it is destroyed.
    static inline std::optional<std::vector<std::weak_ptr<vexel::DisplayNode>>> items;

    Ring();
    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;
    static void resetForTests() { items.reset(); }
};

}  // namespace nestora
