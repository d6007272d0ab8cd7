/*
 * Checks how DeviceInfo names the device, makes its id and decides whether it is a slow one. The
 * platform is replaced by hooks in DevicePlatform, which a test sets before it asks the DeviceInfo
 * singleton. Results are kept inside that singleton, so a test that runs several cases calls
 * resetForTests() first, then sets the hooks, then asks. The slow-device tests also drive the
 * frame callback by hand.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/mobile/Config.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/Log.h"
#include "game/utils/android/deviceinfo/NativeDeviceInfo.h"
#include "game/utils/android/deviceinfo/NativeDeviceProperties.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {
namespace {

class DeviceInfoTest : public ::testing::Test {
protected:
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
    static DevicePlatform& platform() { return DeviceInfo::platform(); }
    // Makes the platform look like iOS. The manufacturer text selects the platform, while the
    // system description carries the model word that the device name is read from.
    static void onIOS(const std::string& os, double dpi) {
        platform().manufacturer = [] { return std::string("Adobe iOS"); };
        platform().osDescription = [os] { return os; };
        platform().screenDpi = [dpi] { return dpi; };
    }
};

TEST_F(DeviceInfoTest, IosDeviceNameTable) {
    struct Case {
        const char* os;
        double dpi;
        const char* name;
    };
    // The digit before the comma does not settle the name alone: iPad2,5 at 163 dpi is the mini,
    // but iPad2,1 at 132 dpi is ipad2. Newer phones and the iPod share the name iphone4.
    const Case cases[] = {
        {"iPhone OS 6.1 iPhone5,2", 326, "iphone5"},
        {"iPhone OS 4.2 iPhone1,2", 163, "iphone1"},
        {"iPhone OS 7.0 iPhone2,1", 163, "iphone2"},
        {"iPhone OS 7.0 iPhone7", 326, "iphone3"},  // no comma in the model word
        {"iPhone OS 6.0 iPad2,5", 163, "ipad mini"},
        {"iPhone OS 6.0 iPad2,1", 132, "ipad2"},
        {"iPhone OS 5.1 iPad1,1", 132, "ipad1"},
        {"iPhone OS 6.0 iPad3,4", 264, "ipad3"},
        {"iPhone OS 8.0 iPhone6,1", 326, "iphone4"},
        {"iPhone OS 6.0 iPod5,1", 326, "iphone4"},
    };
    for (const auto& c : cases) EXPECT_EQ(DeviceInfo::iosDeviceName(c.os, c.dpi), c.name) << c.os;
}

TEST_F(DeviceInfoTest, OnlyTheFirstTwoIphonesAreUnsupported) {
    const std::pair<const char*, bool> cases[] = {
        {"iPhone OS 4.2 iPhone1,2", true},  {"iPhone OS 4.2 iPhone2,1", true},
        {"iPhone OS 4.2 iPhone3,1", false}, {"iPhone OS 8.0 iPhone6,1", false},
        {"iPhone OS 6.0 iPad2,5", false},
    };
    for (const auto& [os, unsupported] : cases) {
        // Without this the second case would still see the device found in the first one.
        DeviceInfo::resetForTests();
        onIOS(os, 163);
        DeviceInfo::instance().init();
        EXPECT_EQ(DeviceInfo::instance().isNotSupportedDevice(), unsupported) << os;
        EXPECT_EQ(DeviceInfo::instance().platformType(), "ios");
    }
}

TEST_F(DeviceInfoTest, AndroidNameAndPlatformComeFromTheBuildProperties) {
    platform().manufacturer = [] { return std::string("Android Linux"); };
    // The reader answers with the same text for whatever path it is asked, so the test does not
    // depend on where the properties are kept. The model line gives the name, and the release line
    // follows the word android in the platform.
    NativeDeviceInfo::fileReader() = [](const std::string&) {
        return std::optional<std::string>("ro.product.model=iphone2\nro.build.version.release=4.4.2\n");
    };
    auto& info = DeviceInfo::instance();
    info.init();
    EXPECT_EQ(info.deviceName(), "iphone2");
    EXPECT_EQ(info.devicePlatform(), "android 4.4.2");
    EXPECT_EQ(info.platformType(), "android");
    EXPECT_TRUE(info.isNotSupportedDevice());  // the model is compared the same way
}

TEST_F(DeviceInfoTest, OtherPlatformsAreUnknownDevices) {
    // A manufacturer that is neither iOS nor Android gives a fixed placeholder as the name and the
    // plain system description as the platform. Such a device still counts as supported.
    platform().manufacturer = [] { return std::string("Linux"); };
    platform().osDescription = [] { return std::string("Linux 6.1.0"); };
    auto& info = DeviceInfo::instance();
    info.init();
    EXPECT_EQ(info.deviceName(), "Unknown device!");
    EXPECT_EQ(info.devicePlatform(), "Linux 6.1.0");
    EXPECT_EQ(info.platformType(), "unknown");
    EXPECT_FALSE(info.isNotSupportedDevice());
}

TEST_F(DeviceInfoTest, DeviceIdIsTheMd5OfThePlatformIdentifierComputedOnce) {
    int asked = 0;
    platform().desktopIdentifier = [&] {
        ++asked;
        return std::string("abc");
    };
    auto& info = DeviceInfo::instance();
    // This is the MD5 of abc in hexadecimal. The second call must give the same text without
    // asking the platform again, which the counter shows.
    EXPECT_EQ(info.getOpenUDID(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(info.getOpenUDID(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(asked, 1);
}

TEST_F(DeviceInfoTest, ABlankSourceIsNeverHashed) {
    // The second value is what hashing the blank itself would give. Devices without an identifier
    // would then all share one id, so only the length is fixed here and this one value is ruled
    // out.
    const std::pair<const char*, const char*> blanks[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"00:00:00:00:00:00", "528c8e6cd4a3c6598999a0e9df15ad32"},
        {"000000000000", "35b9ab5a36f3234dd26db357fd4a0dc1"},
    };
    for (const auto& [blank, hashOfBlank] : blanks) {
        DeviceInfo::resetForTests();
        platform().desktopIdentifier = [source = std::string(blank)] { return source; };
        // The only interface has an all-zero address, so the search for a hardware address cannot
        // supply a source either.
        platform().interfaces = [] { return std::vector<NetworkInterfaceInfo>{{"lo", "00:00:00:00:00:00"}}; };
        const std::string id = DeviceInfo::instance().getOpenUDID();
        EXPECT_EQ(id.size(), 32u);
        EXPECT_NE(id, hashOfBlank) << blank;
        EXPECT_TRUE(DeviceInfo::instance().mac.empty()) << "an all-zero address is no hardware address";
    }
}

TEST_F(DeviceInfoTest, WithoutThePlatformIdentifierTheFirstRealHardwareAddressIsHashed) {
    // The list is searched in order: lo is skipped for its zero address, and eth0 wins over wlan0
    // because it comes first. The address found also stays in mac.
    platform().interfaces = [] {
        return std::vector<NetworkInterfaceInfo>{
            {"lo", "00:00:00:00:00:00"}, {"eth0", "abc"}, {"wlan0", "de:ad"}};
    };
    EXPECT_EQ(DeviceInfo::instance().getOpenUDID(), "900150983cd24fb0d6963f7d28e17f72");  // MD5 of "abc"
    EXPECT_EQ(DeviceInfo::instance().mac, "abc");
}

TEST_F(DeviceInfoTest, IosWithheldAddressHashesTheAdvertisingId) {
    struct Case {
        std::vector<NetworkInterfaceInfo> interfaces;
        const char* expectedId;
    };
    // iOS reports 02:00:00:00:00:00 in place of the real address, and only this value leads to the
    // advertising id. A real address, or no interface at all, leads to the vendor identifier.
    const Case cases[] = {
        {{{"en0", "02:00:00:00:00:00"}}, "81e385888f7364c15b6a83abeaa844c9"},  // MD5 of "ad-id"
        {{{"en0", "a4:5e:60:11:22:33"}}, "acce83126d9c802ec4c4871b918b1d06"},  // MD5 of "vendor-id"
        {{}, "acce83126d9c802ec4c4871b918b1d06"},
    };
    for (const auto& c : cases) {
        DeviceInfo::resetForTests();
        onIOS("iPhone OS 9.0 iPhone8,1", 326);
        std::string askedFor;
        platform().runsOnDevice = [] { return true; };
        platform().interfacesSupported = [] { return true; };
        platform().interfaces = [&c] { return c.interfaces; };
        platform().advertisingId = [] { return std::string("ad-id"); };
        platform().identifierForApp = [&](const std::string& app) {
            askedFor = app;
            return std::string("vendor-id");
        };
        EXPECT_EQ(DeviceInfo::instance().getOpenUDID(), c.expectedId);
        // Stays empty when the advertising id was used, as the vendor identifier is then not
        // needed. If it was asked for, it must be for this app's bundle id.
        if (!askedFor.empty()) {
            EXPECT_EQ(askedFor, Config::appBundleId());
        }
    }
}

TEST_F(DeviceInfoTest, MacSearchesWifiThenTheNativeListAndSurvivesItsFailure) {
    platform().interfacesSupported = [] { return true; };
    // WiFi matches by name but has no address, so the search goes on to EN0, which is accepted in
    // capitals too.
    platform().interfaces = [] {
        return std::vector<NetworkInterfaceInfo>{{"lo", "00:00:00:00:00:00"}, {"WiFi", ""}, {"EN0", "aa:bb"}};
    };
    EXPECT_EQ(DeviceInfo::instance().getMac(), "aa:bb");

    DeviceInfo::resetForTests();
    // An exception from the native list must not leave getMac(); the caller gets an empty string.
    platform().nativeInterfaces = []() -> std::vector<NetworkInterfaceInfo> {
        throw std::runtime_error("no extension");
    };
    EXPECT_EQ(DeviceInfo::instance().getMac(), "");

    DeviceInfo::resetForTests();
    platform().nativeInterfaces = [] { return std::vector<NetworkInterfaceInfo>{{"en0", "cc:dd"}}; };
    EXPECT_EQ(DeviceInfo::instance().getMac(), "cc:dd");
}

class LowDeviceTest : public DeviceInfoTest {
protected:
    void SetUp() override {
        DeviceInfoTest::SetUp();
        // An empty optional means that nothing has been saved yet, which is different from a saved
        // false.
        platform().loadLowDevice = [this] { return stored; };
        platform().storeLowDevice = [this](bool v) {
            stored = v;
            ++writes;
        };
        platform().onEachFrame = [this](std::function<void(double)> fn) {
            frame = std::move(fn);
            // Ending the subscription clears frame, so a test can tell from it whether the
            // measurement still listens.
            return vexel::Subscription([this] { frame = nullptr; });
        };
    }
    // One measuring window of 30 frames at the given rate.
    void window(double fps) {
        // The check of frame ends the loop once the measurement has stopped, since calling an
        // empty std::function throws. At 24 fps each call reports 1/24 of a second, so 30 frames
        // make 1.25 seconds.
        for (int i = 0; i < Config::fps && frame; ++i) frame(1.0 / fps);
    }
    std::optional<bool> stored;
    int writes = 0;
    std::function<void(double)> frame;
};

TEST_F(LowDeviceTest, SixLowWindowsInARowMakeTheDeviceLowEnd) {
    auto& info = DeviceInfo::instance();
    info.checkDeviceForLow();
    // Five low windows are one too few; the sixth decides, saves the flag and ends the
    // measurement.
    for (int i = 0; i < 5; ++i) window(24);
    EXPECT_FALSE(info.isLowDevice());
    window(24);
    EXPECT_TRUE(info.isLowDevice());
    EXPECT_FALSE(info.isFpsChecking());
    EXPECT_EQ(stored, true);
    EXPECT_FALSE(frame) << "the measurement stops listening to frames";
}

TEST_F(LowDeviceTest, AGoodWindowStartsTheCountAgain) {
    auto& info = DeviceInfo::instance();
    info.checkDeviceForLow();
    // Five low windows, one at 25 fps and five more: ten are low, but never six in a row. 25
    // already counts as good, so the count restarts there and the next low window is the sixth.
    for (double fps : {24.0, 24.0, 24.0, 24.0, 24.0, 25.0, 24.0, 24.0, 24.0, 24.0, 24.0}) window(fps);
    EXPECT_FALSE(info.isLowDevice());
    EXPECT_TRUE(info.isFpsChecking());
    window(24);
    EXPECT_TRUE(info.isLowDevice());
}

TEST_F(LowDeviceTest, StoredFlagStandsUntilADeactivationWhileMeasuringStoresFalse) {
    stored = true;
    auto& info = DeviceInfo::instance();
    info.checkDeviceForLow();
    window(24);
    EXPECT_TRUE(info.isLowDevice());
    // One low window has not settled anything, so the measurement is still running. Saving at this
    // point replaces the stored true by false, in memory as well.
    info.saveData();
    EXPECT_FALSE(info.isLowDevice());
    EXPECT_EQ(stored, false);
}

}  // namespace
}  // namespace nestora
