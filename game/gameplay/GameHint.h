#pragma once
// Placeholder of the idle hint masks on blocks.

namespace nestora {

/// Puts blinking masks on the hinted group. Placeholder: started and stopped only; the block
/// looks issue builds the masks.
class GameHint final {
public:
    GameHint() = delete;
    static void init() { running_ = true; }
    static void destroy() { running_ = false; }
    static bool running() { return running_; }
    static void resetForTests() { running_ = false; }

private:
    static inline bool running_ = false;
};

}  // namespace nestora
