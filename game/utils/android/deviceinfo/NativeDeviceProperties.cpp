/*
 * Gathers pointers to the static property records in one list, so a value written through the list
 * is the one read through the named member.
 */
#include "game/utils/android/deviceinfo/NativeDeviceProperties.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

const std::vector<NativeDevicePropertiesData*>& NativeDeviceProperties::DEVICE_PROPERTIES() {
    // Built on the first call; the order matters, since a parsed line goes to the first record
    // that matches.
    static const std::vector<NativeDevicePropertiesData*> list = {
        &OS_NAME,       &OS_VERSION,           &OS_BUILD,         &OS_SDK_VERSION,  &OS_SDK_DESCRIPTION,
        &PRODUCT_MODEL, &PRODUCT_BRAND,        &PRODUCT_NAME,     &PRODUCT_VERSION, &PRODUCT_BOARD,
        &PRODUCT_CPU,   &PRODUCT_MANUFACTURER, &OPENGLES_VERSION, &LCD_DENSITY,     &DALVIK_HEAPSIZE,
    };
    return list;
}

void NativeDeviceProperties::clearValues() {
    // Keys and labels stay, so the text can be parsed again.
    for (auto* record : DEVICE_PROPERTIES()) record->value.reset();
}

namespace {
const vexel::TestReset resetsNativeDeviceProperties{vexel::ResetStage::Services,
                                                    &NativeDeviceProperties::clearValues};
}  // namespace

}  // namespace nestora
