#pragma once
// The build properties the game reads, process-wide: every reader sees the last parse.

#include <vector>

#include "game/utils/android/deviceinfo/NativeDevicePropertiesData.h"

namespace nestora {

/// The fifteen properties, and the list that holds them in matching order.
class NativeDeviceProperties final {
public:
    NativeDeviceProperties() = delete;

    static inline NativeDevicePropertiesData OS_NAME{"net.bt.name", {}, "OS_NAME"};
    static inline NativeDevicePropertiesData OS_VERSION{"ro.build.version.release", {}, "OS_VERSION"};
    static inline NativeDevicePropertiesData OS_BUILD{"ro.build.display.id", {}, "OS_BUILD"};
    static inline NativeDevicePropertiesData OS_SDK_VERSION{"ro.build.version.sdk", {}, "OS_SDK_VERSION"};
    static inline NativeDevicePropertiesData OS_SDK_DESCRIPTION{
        "ro.build.description", {}, "OS_SDK_DESCRIPTION"};
    static inline NativeDevicePropertiesData PRODUCT_MODEL{"ro.product.model", {}, "PRODUCT_MODEL"};
    static inline NativeDevicePropertiesData PRODUCT_BRAND{"ro.product.brand", {}, "PRODUCT_BRAND"};
    static inline NativeDevicePropertiesData PRODUCT_NAME{"ro.product.name", {}, "PRODUCT_NAME"};
    static inline NativeDevicePropertiesData PRODUCT_VERSION{"ro.product.version", {}, "PRODUCT_VERSION"};
    static inline NativeDevicePropertiesData PRODUCT_BOARD{"ro.product.board", {}, "PRODUCT_BOARD"};
    static inline NativeDevicePropertiesData PRODUCT_CPU{"ro.product.cpu.abi", {}, "PRODUCT_CPU"};
    static inline NativeDevicePropertiesData PRODUCT_MANUFACTURER{
        "ro.product.manufacturer", {}, "PRODUCT_MANUFACTURER"};
    static inline NativeDevicePropertiesData OPENGLES_VERSION{"ro.opengles.version", {}, "OPENGLES_VERSION"};
    static inline NativeDevicePropertiesData LCD_DENSITY{"ro.sf.lcd_density", {}, "LCD_DENSITY"};
    static inline NativeDevicePropertiesData DALVIK_HEAPSIZE{"dalvik.vm.heapsize", {}, "DALVIK_HEAPSIZE"};

    /// The records in matching order.
    static const std::vector<NativeDevicePropertiesData*>& DEVICE_PROPERTIES();
    /// Forgets every value read, for tests.
    static void clearValues();
};

}  // namespace nestora
