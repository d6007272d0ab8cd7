#pragma once
// The key booster's effect: a key on every chain of the window, opening them all at once.

#include <map>
#include <memory>
#include <vector>

#include "game/gui/game/boosters/BoosterEffectClip.h"

namespace nestora {

class Block;
class BoosterAnimation;

/// The key effect ("KEY_FX", oriented). Its action puts a copy on every other chain of the
/// visible window (all of them in key-block mode, where the primary is transparent) and
/// lists the chains it opens in `blokcsAnimamtion`; every clip sends "keyFnishAnimation" on
/// the game bus at its end, right before its finish callback.
class KeyFx : public BoosterEffectClip {
public:
    KeyFx();

    /// Copies are made only when both callbacks are given; the middle one never runs.
    void action(Callback finish, MiddleCallback middle) override;
    void disappear(Callback then = nullptr) override;
    void onNewElementAdded(const std::string& partName) override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void destructor() override;

    /// The chains the running key effect opens (the field and the level end read it).
    static inline std::vector<std::shared_ptr<Block>> blokcsAnimamtion;
    /// The copies still running, with the controller of each.
    static inline std::map<const KeyFx*, std::shared_ptr<BoosterAnimation>> boosterAnims;
    /// Empties both registries and releases the copies (the level's end).
    static void resetRegistries();

private:
    void makeCopies();
};

}  // namespace nestora
