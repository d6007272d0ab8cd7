#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/utils/Log.h"
#include "game/utils/android/deviceinfo/NativeDeviceInfo.h"
#include "game/utils/android/deviceinfo/NativeDeviceInfoEvent.h"
#include "game/utils/android/deviceinfo/NativeDeviceProperties.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {
namespace {

class NativeDeviceInfoTest : public ::testing::Test {
protected:
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
    static void parse(const std::string& text) {
        NativeDeviceInfo::fileReader() = [text](const std::string& path) -> std::optional<std::string> {
            return path == "/system/build.prop" ? std::optional<std::string>(text) : std::nullopt;
        };
        NativeDeviceInfo().parse();
    }
};

TEST_F(NativeDeviceInfoTest, ReadsTheKnownPropertiesLineByLine) {
    parse(
        "ro.product.model=Pixel 3\r\n"
        "ro.build.version.release=9\n"
        "\n"
        "ro.product.brand=google\n"
        "ro.sf.lcd_density=440\n");
    EXPECT_EQ(NativeDeviceProperties::PRODUCT_MODEL.value, "Pixel 3");
    EXPECT_EQ(NativeDeviceProperties::OS_VERSION.value, "9");
    EXPECT_EQ(NativeDeviceProperties::PRODUCT_BRAND.value, "google");
    EXPECT_EQ(NativeDeviceProperties::LCD_DENSITY.value, "440");
    EXPECT_FALSE(NativeDeviceProperties::PRODUCT_NAME.value.has_value());
}

TEST_F(NativeDeviceInfoTest, TheQuirksOfTheMatchingRules) {
    struct Case {
        const char* text;
        NativeDevicePropertiesData* record;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        // A key that merely contains a table key overwrites it when it comes later.
        {"ro.product.cpu.abi=armeabi-v7a\nro.product.cpu.abi2=armeabi\n",
         &NativeDeviceProperties::PRODUCT_CPU, "armeabi"},
        // A "#" anywhere skips the whole line.
        {"ro.product.model=Galaxy #5\n", &NativeDeviceProperties::PRODUCT_MODEL, std::nullopt},
        {"ro.product.model=Galaxy #5\nro.product.model=GT-I9000\n", &NativeDeviceProperties::PRODUCT_MODEL,
         "GT-I9000"},
        // Only the text up to a second "=" is kept, untrimmed.
        {"ro.build.display.id= JZO54K=user \n", &NativeDeviceProperties::OS_BUILD, " JZO54K"},
        // A line without "=" leaves the value absent.
        {"ro.product.board\n", &NativeDeviceProperties::PRODUCT_BOARD, std::nullopt},
        // The first record in table order wins a line holding two keys.
        {"ro.product.name=ro.product.model\n", &NativeDeviceProperties::PRODUCT_MODEL, "ro.product.model"},
        {"ro.product.version=2\n", &NativeDeviceProperties::PRODUCT_VERSION, "2"},
    };
    for (const auto& c : cases) {
        NativeDeviceProperties::clearValues();
        parse(c.text);
        EXPECT_EQ(c.record->value, c.expected) << c.text;
    }
}

TEST_F(NativeDeviceInfoTest, ParsedIsAnnouncedWithinTheCallEvenWhenTheFileIsMissing) {
    NativeDeviceInfo::fileReader() = [](const std::string&) { return std::optional<std::string>(); };
    NativeDeviceInfo reader;
    int heard = 0;
    auto token =
        reader.addEventListener(NativeDeviceInfoEvent::PROPERTIES_PARSED, [&](const GameEvent&) { ++heard; });
    reader.parse();
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(NativeDeviceProperties::PRODUCT_MODEL.value.has_value());
}

}  // namespace
}  // namespace nestora
