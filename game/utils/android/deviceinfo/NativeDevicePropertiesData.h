#pragma once
// One property of the Android build-properties file.

#include <optional>
#include <string>

namespace nestora {

/// A build property: the key searched in the file, the value read (absent until read) and
/// the property's own name.
struct NativeDevicePropertiesData {
    std::string configKey;
    std::optional<std::string> value;
    std::string label;
};

}  // namespace nestora
