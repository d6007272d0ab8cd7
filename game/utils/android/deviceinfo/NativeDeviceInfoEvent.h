#pragma once
// The event of the build-properties reader.

#include <string>

namespace nestora {

/// Event types of NativeDeviceInfo.
class NativeDeviceInfoEvent final {
public:
    NativeDeviceInfoEvent() = delete;
    static inline const std::string PROPERTIES_PARSED = "NativeDeviceInfoEvent.PROPERTIES_PARSED";
};

}  // namespace nestora
