#pragma once
// The game bus: nearly every game-wide event travels here, named by EngineEvents.

#include <memory>

#include "game/events/GameEventDispatcher.h"

namespace nestora {

/// The process-wide bus of the display-list event model. An event nobody listens to is
/// dropped: it is never kept for a listener that registers later.
class VexelGlobalEventDispatcher final : public GameEventDispatcher {
public:
    /// The bus (made on first use, and again should it be absent).
    static VexelGlobalEventDispatcher& instance();
    /// Replaces the bus with an empty one, so each test starts clean.
    static void resetForTests();

    /// Delivers the event to the listeners of its type; without any, drops it.
    void dispatchEvent(GameEvent& event);

private:
    VexelGlobalEventDispatcher() = default;
    bool dispatchThrough(GameEvent& event) override;
    static std::unique_ptr<VexelGlobalEventDispatcher>& slot();
};

}  // namespace nestora
