#pragma once
// Placeholder of the idle hint.

namespace nestora {

/// Shows a removable group after 5 s without a move. Placeholder: keeps only whether it runs;
/// the hints are built with the rest of the move loop.
class BlocksHighlighter final {
public:
    BlocksHighlighter() = delete;
    static void init() { running_ = true; }
    static void destroy() { running_ = false; }
    static void removeHighlight() {}
    static bool isHighlight() { return false; }
    static bool running() { return running_; }
    static void resetForTests() { running_ = false; }

private:
    static inline bool running_ = false;
};

}  // namespace nestora
