#pragma once
// The bus of the native event model; its one traffic is the end of the server-address list.

#include <memory>

#include "game/events/GameEventDispatcher.h"

namespace nestora {

/// The process-wide native bus. Like the game bus it drops events nobody listens to.
class GlobalEventDispatcher final : public GameEventDispatcher {
public:
    static GlobalEventDispatcher& instance();
    static void resetForTests();

    /// True when the event was dropped; otherwise true unless a listener prevented its default.
    bool dispatchEvent(GameEvent& event);

private:
    GlobalEventDispatcher() = default;
    bool dispatchThrough(GameEvent& event) override;
    static std::unique_ptr<GlobalEventDispatcher>& slot();
};

}  // namespace nestora
