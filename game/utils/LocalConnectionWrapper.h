#pragma once
// Whether the program runs from a developer's local files.

namespace nestora {

/// An installed game never runs locally; a developer may say otherwise for a debug session.
class LocalConnectionWrapper final {
public:
    LocalConnectionWrapper() = delete;
    static bool isLocalhost();
    /// The developer setting (off by default).
    static void setDeveloperLocalRun(bool on);
    /// The handler that does nothing.
    template <class... Args>
    static void dummy(const Args&...) {}
};

}  // namespace nestora
