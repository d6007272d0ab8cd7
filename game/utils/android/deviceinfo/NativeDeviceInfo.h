#pragma once
// Reads the Android build-properties file into NativeDeviceProperties.

#include <functional>
#include <optional>
#include <string>

#include "game/events/GameEventDispatcher.h"

namespace nestora {

/// The reader of "/system/build.prop". parse() fills the values and then dispatches
/// NativeDeviceInfoEvent::PROPERTIES_PARSED, all within the call.
class NativeDeviceInfo final : public GameEventDispatcher {
public:
    /// Reads a whole file as text; absent when it cannot be read.
    using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

    explicit NativeDeviceInfo(std::string fileName = "/system/build.prop", bool debug = false);

    void parse();
    /// Fills the property values from the text of a build-properties file.
    static void parseText(const std::string& text);

    bool getDebug() const { return debug_; }
    void setDebug(bool debug) { debug_ = debug; }

    /// The file reader in use (reads the local file system by default).
    static FileReader& fileReader();
    static void resetForTests();

private:
    bool dispatchThrough(GameEvent& event) override { return deliver(event); }
    std::string fileName_;
    bool debug_;
};

}  // namespace nestora
