#pragma once
// What device the game runs on: its id, name and platform, and whether it is unsupported
// or low-end.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexel/events/Subscription.h"

namespace nestora {

/// One network interface as the platform lists it.
struct NetworkInterfaceInfo {
    std::string name;
    std::string hardwareAddress;
};

/// The platform facts DeviceInfo reads. Every entry has a harmless default (a desktop with
/// nothing to report); the platform layer and local storage install the real ones.
struct DevicePlatform {
    std::function<std::string()> manufacturer;   // the runtime's manufacturer text
    std::function<std::string()> osDescription;  // the operating-system text
    std::function<double()> screenDpi;
    std::function<bool()> runsOnDevice;  // a phone or tablet, not a desktop
    std::function<std::string(const std::string& appId)> identifierForApp;
    std::function<std::string()> advertisingId;
    std::function<bool()> interfacesSupported;
    std::function<std::vector<NetworkInterfaceInfo>()> interfaces;
    std::function<std::vector<NetworkInterfaceInfo>()> nativeInterfaces;  // may throw
    std::function<std::string()> desktopIdentifier;      // the platform's stable id of this install
    std::function<std::string()> deviceKey;              // the secret that signs this device's requests
    std::function<std::optional<bool>()> loadLowDevice;  // "lowDevice" of the device-wide store
    std::function<void(bool)> storeLowDevice;
    /// Calls the function every frame with the seconds since the previous frame.
    std::function<vexel::Subscription(std::function<void(double)>)> onEachFrame;
};

/// The single device description, reached as DeviceInfo::instance().
class DeviceInfo {
public:
    static constexpr int _LOW_LIMIT_FPS = 25;
    static constexpr int _NUM_ALLOW_OF_LOW = 5;
    static const std::vector<std::string>& _LIST_NOT_SUPPORTED_DEVICES();

    static DeviceInfo& instance();
    /// Forgets the device and the platform facts, for tests.
    static void resetForTests();
    /// The platform facts in use; change them before init().
    static DevicePlatform& platform();

    /// Sets the device name and platform text (on Android after reading the build properties).
    void init();
    /// MD5 of the platform identifier, 32 lowercase hexadecimal digits; computed once.
    std::string getOpenUDID();
    /// The key that signs the mob server's requests of this device (empty when the platform
    /// gives none). Never logged or shown.
    std::string deviceKey() const { return platform().deviceKey(); }
    /// The Wi-Fi hardware address, empty when none was found.
    std::string getMac();
    bool hasWiFi() const { return false; }
    std::string getAndroidModel() const;
    std::string getAndroidVersion() const;
    bool isIOS() const;
    bool isAndroid() const;
    const std::string& deviceName() const { return _deviceName; }
    const std::string& devicePlatform() const { return _devicePlatform; }
    const std::string& platformType() const { return _platformType; }
    bool isLowDevice() const { return _isLowDevice; }
    bool isFpsChecking() const { return _isFpsChecking; }
    bool isNotSupportedDevice() const;
    /// Loads the stored low-end flag and starts measuring the frame rate.
    void checkDeviceForLow();
    /// One frame of the measurement.
    void onFrame(double secondsPassed);
    /// Writes the low-end flag (false while the measurement has not concluded).
    void saveData();

    /// The device name of an iOS system from its OS description and screen density.
    static std::string iosDeviceName(const std::string& osDescription, double dpi);

    std::string udid;
    std::string mac;

private:
    DeviceInfo() = default;
    void setNameAndPlatform();
    std::string desktopSource();

    std::string _deviceName;
    std::string _devicePlatform;
    std::string _platformType = "unknown";
    bool _isLowDevice = false;
    double _totalTime = 0;
    int _frameCounter = 0;
    int _lowFpsCounter = 0;
    bool _isFpsChecking = false;
    vexel::Subscription frames_;
    static std::unique_ptr<DeviceInfo>& slot();
};

}  // namespace nestora
