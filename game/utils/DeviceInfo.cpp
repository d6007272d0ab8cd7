/*
 * Turns the facts given by the replaceable platform() callbacks into a device name, a hashed id
 * and a low-end flag. init sets the name and platform text, while getOpenUDID chooses an
 * identifier, on iOS after a look at getMac, and keeps its hash. checkDeviceForLow loads the
 * stored flag and starts a frame-rate measurement, which onFrame carries on until the device
 * proves slow and saveData stores that. Callbacks should be installed before init, since names and
 * ids are kept once read.
 */
#include "game/utils/DeviceInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "game/utils/android/deviceinfo/NativeDeviceInfo.h"
#include "game/utils/android/deviceinfo/NativeDeviceInfoEvent.h"
#include "game/utils/android/deviceinfo/NativeDeviceProperties.h"
#include "vexel/codec/Digest.h"
#include "vexel/services/DeviceId.h"

namespace nestora {

namespace {

DevicePlatform defaultPlatform() {
    DevicePlatform p;
    p.manufacturer = [] { return std::string(); };
    p.osDescription = [] { return std::string(); };
    p.screenDpi = [] { return 0.0; };
    p.runsOnDevice = [] { return false; };
    p.identifierForApp = [](const std::string&) { return std::string(); };
    p.advertisingId = [] { return std::string(); };
    p.interfacesSupported = [] { return false; };
    p.interfaces = [] { return std::vector<NetworkInterfaceInfo>{}; };
    p.nativeInterfaces = [] { return std::vector<NetworkInterfaceInfo>{}; };
    p.desktopIdentifier = [] { return std::string(); };
    p.deviceKey = [] { return std::string(); };
    p.loadLowDevice = [] {
        auto value = SharedManager::getSettingOfflineData(SharedManager::LOW_DEVICE);
        // A missing or non-boolean value gives no answer, which checkDeviceForLow takes as not
        // low.
        return value && value->is_boolean() ? std::optional<bool>(value->get<bool>()) : std::optional<bool>();
    };
    p.storeLowDevice = [](bool low) { SharedManager::setSettingOfflineData(SharedManager::LOW_DEVICE, low); };
    p.onEachFrame = [](std::function<void(double)>) { return vexel::Subscription(); };
    return p;
}

std::string lower(std::string s) {
    // std::tolower is undefined for negative values, so each character is passed as unsigned char.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Empty, or nothing but zeros and separators: shared by every machine that reports it.
bool isBlankSource(const std::string& s) {
    // all_of is true for empty text. "00:00:00:00:00:00" is blank too, but "02:00:00:00:00:00" is
    // not, because of the 2.
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return c == '0' || c == ':' || c == '-' || c == ' '; });
}

// Trailing spaces are skipped first: in "iOS iPad2,5 " the last character is at 10 and the space
// before the word at 3, so 7 characters from 4 give "iPad2,5". Text of spaces alone gives an empty
// string.
std::string lastWord(const std::string& text) {
    auto end = text.find_last_not_of(' ');
    if (end == std::string::npos) return {};
    auto start = text.find_last_of(' ', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

}  // namespace

const std::vector<std::string>& DeviceInfo::_LIST_NOT_SUPPORTED_DEVICES() {
    static const std::vector<std::string> list = {"iphone1", "iphone2"};
    return list;
}

std::unique_ptr<DeviceInfo>& DeviceInfo::slot() {
    static std::unique_ptr<DeviceInfo> info;
    return info;
}

DeviceInfo& DeviceInfo::instance() {
    auto& info = slot();
    // The constructor is private, so std::make_unique could not call it.
    if (!info) info.reset(new DeviceInfo());
    return *info;
}

DevicePlatform& DeviceInfo::platform() {
    static DevicePlatform p = defaultPlatform();
    return p;
}

void DeviceInfo::resetForTests() {
    slot().reset();
    platform() = defaultPlatform();
}

bool DeviceInfo::isIOS() const {
    return platform().manufacturer().find("iOS") != std::string::npos;
}
bool DeviceInfo::isAndroid() const {
    return platform().manufacturer().find("Android") != std::string::npos;
}

std::string DeviceInfo::getAndroidModel() const {
    return NativeDeviceProperties::PRODUCT_MODEL.value.value_or("");
}
std::string DeviceInfo::getAndroidVersion() const {
    return NativeDeviceProperties::OS_VERSION.value.value_or("");
}

void DeviceInfo::init() {
    if (isAndroid()) {
        NativeDeviceInfo reader;
        // The token is shared so that the listener can end its own subscription. The reset after
        // parse() covers the case where the event never came: the reader is local to this block,
        // and the listener must not outlive it. In that case the names stay as they were.
        auto token = std::make_shared<vexel::Subscription>();
        *token = reader.addEventListener(
            NativeDeviceInfoEvent::PROPERTIES_PARSED, [this, token](const GameEvent&) {
                Log::add("Device: " + NativeDeviceProperties::PRODUCT_BRAND.value.value_or("null") + " - " +
                         NativeDeviceProperties::PRODUCT_NAME.value.value_or("null"));
                setNameAndPlatform();
                token->reset();
            });
        reader.parse();
        token->reset();
    } else {
        setNameAndPlatform();
    }
}

// The family is the model up to its comma: "iPhone5,1" gives "iphone5". A model without a comma
// counts as iPhone3, and a family not listed here, such as iPhone6, becomes "iphone4". "iPad2,5"
// gives "ipad mini" at 163 dpi but "ipad2" at 132. Names other than "ipad mini" have no space, and
// all are in lower case, as the list of unsupported devices expects.
std::string DeviceInfo::iosDeviceName(const std::string& osDescription, double dpi) {
    const std::string model = lastWord(osDescription);
    const auto comma = model.find(',');
    const std::string family = comma == std::string::npos ? std::string("iPhone3") : model.substr(0, comma);
    if (family == "iPhone1" || family == "iPhone2" || family == "iPhone3" || family == "iPhone4" ||
        family == "iPhone5")
        return lower(family);
    if (family == "iPad1" || family == "iPad2") return dpi > 132 ? "ipad mini" : lower(family);
    if (family == "iPad3") return "ipad3";
    return "iphone4";
}

void DeviceInfo::setNameAndPlatform() {
    if (isIOS()) {
        _deviceName = iosDeviceName(platform().osDescription(), platform().screenDpi());
        _devicePlatform = "ios";
        _platformType = "ios";
    } else if (isAndroid()) {
        _deviceName = getAndroidModel();
        _devicePlatform = "android " + getAndroidVersion();
        _platformType = "android";
    } else {
        // _platformType is left alone here and so keeps its initial "unknown".
        _deviceName = "Unknown device!";
        _devicePlatform = platform().osDescription();
    }
    Log::add("Device: " + _deviceName);
    Log::add("Platform: " + _devicePlatform);
}

bool DeviceInfo::isNotSupportedDevice() const {
    const auto& list = _LIST_NOT_SUPPORTED_DEVICES();
    return std::find(list.begin(), list.end(), _deviceName) != list.end();
}

std::string DeviceInfo::desktopSource() {
    std::string source = platform().desktopIdentifier();
    for (const auto& itf : platform().interfaces()) {
        if (!isBlankSource(itf.hardwareAddress)) {
            // Stored even when the platform's identifier is used, so a later getMac returns this
            // address without its own search.
            mac = itf.hardwareAddress;
            break;
        }
    }
    // Without the platform's identifier, the first real hardware address will do.
    if (isBlankSource(source)) source = mac;
    if (isBlankSource(source)) {
        // Never hash a blank: every machine without an identifier would share one player id.
        source = vexel::DeviceId::randomInstallId();
        Log::add("[DeviceInfo] no device identifier, using a random one for this run");
    }
    // The platform's identifier is the secret the device key is made from: only its start is logged.
    Log::add("hardwareAddress: " + (source == mac ? source : source.substr(0, 8) + "..."));
    return source;
}

std::string DeviceInfo::getOpenUDID() {
    // Keeping the hash also means that a random source, once drawn, gives the same id for the rest
    // of the run.
    if (!udid.empty()) return udid;
    std::string source;
    if (platform().runsOnDevice()) {
        // iOS 7 and later report this same address on every device, so it cannot tell devices
        // apart and the advertising id is used. On other systems the first test fails and getMac
        // is not called.
        if (isIOS() && getMac() == "02:00:00:00:00:00") {
            source = platform().advertisingId();
            Log::add("[iOS]:", "7 ;( :", source);
        } else {
            source = platform().identifierForApp(Config::appBundleId());
        }
        Log::add("deviceID: " + source);
    } else {
        source = desktopSource();
    }
    udid = vexel::md5Hex(source);
    Log::add("UDID(hashed):", udid);
    return udid;
}

std::string DeviceInfo::getMac() {
    // Only a found address ends the search; an empty result makes the next call look again.
    if (!mac.empty()) return mac;
    Log::add("getMAC");
    std::string found;
    if (platform().interfacesSupported()) {
        for (const auto& itf : platform().interfaces()) {
            const std::string name = lower(itf.name);
            if (!itf.hardwareAddress.empty() && (name == "wifi" || name == "en0")) {
                found = itf.hardwareAddress;
                break;
            }
        }
    }
    // The native list is the second choice, and there only "en0" is accepted, not "wifi".
    if (found.empty()) {
        try {
            for (const auto& itf : platform().nativeInterfaces()) {
                if (lower(itf.name) == "en0") {
                    found = itf.hardwareAddress;
                    break;
                }
            }
        } catch (const std::exception&) {
            // A platform that throws here counts as one without an address.
            found.clear();
        }
    }
    mac = found;
    Log::add("MAC:", mac);
    return mac;
}

void DeviceInfo::checkDeviceForLow() {
    // The stored flag holds until the measurement finds the device slow or saveData is called
    // while it still runs.
    _isLowDevice = platform().loadLowDevice().value_or(false);
    _totalTime = 0;
    _frameCounter = 0;
    _lowFpsCounter = 0;
    _isFpsChecking = true;
    frames_ = platform().onEachFrame([this](double seconds) { onFrame(seconds); });
}

void DeviceInfo::onFrame(double secondsPassed) {
    if (!_isFpsChecking) return;
    _totalTime += secondsPassed;
    ++_frameCounter;
    // The rate is judged once per window of Config::fps frames. If that were 60 and the frames
    // took 2.5 seconds, the rate would be 24, a low window.
    if (_frameCounter < Config::fps) return;
    // A window that took no measurable time is as fast as can be. The small allowance keeps
    // rounding in the summed frame times from turning exactly 25 into 24.
    const int rate =
        _totalTime > 0 ? static_cast<int>(std::min(1e6, _frameCounter / _totalTime + 1e-9)) : 1000000;
    if (rate < _LOW_LIMIT_FPS) {
        ++_lowFpsCounter;
        // With a limit of 5, the sixth low window in a row decides; one window at 25 or more sets
        // the count back to 0.
        if (_lowFpsCounter > _NUM_ALLOW_OF_LOW) {
            frames_.reset();
            // Must be cleared before saveData, which would otherwise turn the low flag back to
            // false and store that.
            _isFpsChecking = false;
            _isLowDevice = true;
            saveData();
            Log::add("Fps: ", rate, " | device is low: ", _isLowDevice);
        }
    } else {
        _lowFpsCounter = 0;
    }
    _frameCounter = 0;
    _totalTime = 0;
}

void DeviceInfo::saveData() {
    // During the measurement this also drops a true flag loaded from storage, in memory as well as
    // in the store.
    if (_isFpsChecking) _isLowDevice = false;
    platform().storeLowDevice(_isLowDevice);
}

}  // namespace nestora
