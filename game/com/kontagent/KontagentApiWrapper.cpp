/*
 * Fronts one shared KontagentApi for the game, adding the user id, level, screen, version and
 * device facts that the messages need. instance() builds the wrapper on first use and the client
 * takes DEV_API_KEY at that moment, so the key must be set before. setUserId has to precede the
 * tracking calls, because they send the id stored by then. trackPrf and trackError leave the test
 * for an empty key to the client; the other track methods make it here. appStartRecord gathers the
 * device data through the parsing helpers.
 */
#include "game/com/kontagent/KontagentApiWrapper.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "game/figures/User.h"
#include "game/mobile/Config.h"
#include "game/net/UrlManager.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Networks/ISocApiNetwork.h"
#include "game/net/version/VersionGame.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/Log.h"
#include "game/utils/android/deviceinfo/NativeDeviceProperties.h"
#include "vexel/codec/Digest.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora {

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (char c : text) {
        if (c == ' ') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

std::string text(const std::optional<std::string>& value) {
    return value.value_or("");
}

}  // namespace

std::unique_ptr<KontagentApiWrapper>& KontagentApiWrapper::slot() {
    static std::unique_ptr<KontagentApiWrapper> wrapper;
    return wrapper;
}

KontagentApiWrapper& KontagentApiWrapper::instance() {
    auto& w = slot();
    if (!w) w.reset(new KontagentApiWrapper());
    return *w;
}

// The next instance() builds a new client with the key set by then. The static values outlive the
// instance, so they have to be put back one by one.
void KontagentApiWrapper::resetForTests() {
    slot().reset();
    DEV_API_KEY.clear();
    level = 0;
    screen = -1;
}

// The controller is built on *api_, so api_ has to be declared before funnel_ in the class:
// members are initialised in declaration order, whatever the order here.
KontagentApiWrapper::KontagentApiWrapper()
    : api_(std::make_unique<KontagentApi>(DEV_API_KEY)),
      funnel_(std::make_unique<CustomEventsController>(*api_)) {}

void KontagentApiWrapper::setUserId(const std::string& userId) {
    userId_ = userId;
    funnel_->setUserId(userId);
}

void KontagentApiWrapper::trackEvent(const std::string& eventName, const std::optional<std::string>& st1,
                                     const std::optional<std::string>& st2,
                                     const std::optional<std::string>& st3, double value) {
    if (DEV_API_KEY.empty()) return;
    nlohmann::json opts = {{"value", value}, {"level", level}};
    if (st1) opts["subtype1"] = *st1;
    if (st2) opts["subtype2"] = *st2;
    // Without st3 the third subtype is userABGroup(), if the social API exists. An st3 that is
    // present but empty suppresses the group and is itself dropped by the client as falsy.
    if (st3) {
        opts["subtype3"] = *st3;
    } else if (KroSocApi::api) {
        opts["subtype3"] = KroSocApi::api->userABGroup();
    }
    api_->trackEvent(userId_, eventName, opts);
}

void KontagentApiWrapper::trackPrf(const nlohmann::ordered_json& sample, double value) {
    KontagentApi::Vars record{{"b", VersionGame::toString()},
                              {"r", "vexel " + VersionGame::appVersionNumber()},
                              {"sw", static_cast<int64_t>(Config::stageWidth)},
                              {"sh", static_cast<int64_t>(Config::stageHeight)},
                              {"s", userId_},
                              {"l", level},
                              {"st1", screen},
                              {"st2", Config::assetScaleKey()}};
    // An object becomes one vs text and the value argument is ignored: {"fps": 60, "mem": 1.5}
    // gives "fps:60,mem:1.5". Any other sample is sent as the name n with its value v.
    if (sample.is_object()) {
        // "name:value" pairs joined by ",": each figure keeps its name.
        std::string figures;
        for (auto it = sample.begin(); it != sample.end(); ++it)
            figures += (figures.empty() ? "" : ",") + it.key() + ":" + KontagentApi::wireText(*it);
        record["vs"] = figures;
    } else {
        record["n"] = KontagentApi::wireText(sample);
        record["v"] = value;
    }
    api_->trackPrf(record);
}

void KontagentApiWrapper::trackApplicationStart(bool firstStart) {
    if (DEV_API_KEY.empty()) return;
    // On a first start the application-added message is handed over before the page request, and
    // it picks up the tag of an earlier trackAD on the same client.
    if (firstStart) api_->trackApplicationAdded(userId_);
    api_->trackPageRequest(userId_);
}

// Any other text, an empty one included, gives "u", so the result is one of the three values the
// client's check accepts for g.
std::string KontagentApiWrapper::genderOf(const std::string& sex) {
    if (sex == SocApiUser::MALE) return "m";
    if (sex == SocApiUser::FEMALE) return "f";
    return "u";
}

void KontagentApiWrapper::trackUserInformation(const std::string& birthYear, const std::string& sex,
                                               const std::string& country, int32_t friendCount) {
    if (DEV_API_KEY.empty()) return;
    api_->trackUserInformation(userId_, {{"birthYear", birthYear},
                                         {"gender", genderOf(sex)},
                                         {"country", country},
                                         {"friendCount", friendCount}});
}

void KontagentApiWrapper::trackPost(const std::string& trackingTag, const std::string& postType) {
    if (DEV_API_KEY.empty()) return;
    api_->trackStreamPost(userId_, trackingTag, postType);
}

void KontagentApiWrapper::trackRequest(const std::string& recipientId, const std::string& trackingTag) {
    if (DEV_API_KEY.empty()) return;
    api_->trackInviteSent(userId_, recipientId, trackingTag);
}

void KontagentApiWrapper::trackAD(const std::string& shortTrackingTag, const std::string& st1) {
    if (DEV_API_KEY.empty()) return;
    // The client keeps a non-empty short tag for a later trackApplicationAdded, so the tag counts
    // only if this call comes before trackApplicationStart(true). An st1 containing "kad" is split
    // into subtypes by the client.
    api_->trackThirdPartyCommClick(
        "ad", {{"userId", userId_}, {"shortUniqueTrackingTag", shortTrackingTag}, {"subtype1", st1}});
}

// Expects lower-case text. The comma ends the model number: "ipad2,1" gives "ipad2", while
// "ipad21" doesn't match. Otherwise the Android model is used as it stands, then "pc" in debug
// mode, then the text "null".
std::string KontagentApiWrapper::deviceModel(const std::string& description) {
    static const std::array<const char*, 10> models = {"ipad2",   "ipad3",   "ipad4", "iphone3", "iphone4",
                                                       "iphone5", "iphone6", "ipod4", "ipod5",   "ipod6"};
    for (const char* model : models)
        if (description.find(std::string(model) + ",") != std::string::npos) return model;
    if (const auto& android = NativeDeviceProperties::PRODUCT_MODEL.value) return *android;
    if (Config::DEBUG_MODE) return "pc";
    return "null";
}

// Expects lower-case text as well. "iphone os 9.3" gives its third word, "9.3", and "windows 10"
// gives "10". For Linux the description only selects the branch and the values come from
// NativeDeviceProperties. Any other system gives nullopt, and the record then has no os.
std::optional<std::string> KontagentApiWrapper::systemVersion(const std::string& description) {
    const auto parts = words(description);
    if (description.rfind("iphone os ", 0) == 0) return parts.size() > 2 ? parts[2] : std::string();
    if (description.rfind("windows ", 0) == 0) return parts.size() > 1 ? parts[1] : std::string();
    if (description.rfind("linux ", 0) == 0)
        return text(NativeDeviceProperties::OS_NAME.value) + " " +
               text(NativeDeviceProperties::OS_VERSION.value);
    return std::nullopt;
}

std::string KontagentApiWrapper::cleanMac(const std::string& mac) {
    std::string out;
    for (char c : lower(mac))
        if (c != ':') out += c;
    return out;
}

// Works on the output of cleanMac: "aabb0c" becomes the bytes AA, BB and 0C, which are then
// hashed. A pair with a non-hex character counts as 0, and an odd last digit forms a byte of its
// own.
std::optional<std::string> KontagentApiWrapper::macFingerprint(const std::string& cleanedMac) {
    try {
        std::string bytes;
        for (size_t i = 0; i < cleanedMac.size(); i += 2) {
            const std::string pair = cleanedMac.substr(i, 2);
            const bool hex = std::all_of(pair.begin(), pair.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) != 0;
            });
            bytes.push_back(static_cast<char>(hex ? std::stoi(pair, nullptr, 16) : 0));
        }
        return vexel::sha1Hex(bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

KontagentApi::Vars KontagentApiWrapper::appStartRecord(bool firstStart) {
    auto& device = DeviceInfo::instance();
    const auto installAt = vexel::StoreDirectory::instance().open(VersionGame::UINFO_STORE).get("install_at");
    std::string language = UrlManager::languageCode ? UrlManager::languageCode() : std::string();
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The fields are sent in this order. A missing install_at stays in the record as null and goes
    // out as the text "null". dloc is "EN" for every language but "RU", also when no languageCode
    // is set.
    KontagentApi::Vars record{{"install", firstStart ? "true" : "false"},
                              {"user_id", userId_},
                              {"install_at", installAt ? nlohmann::ordered_json(*installAt) : nullptr},
                              {"platform", VersionGame::getPlatform()},
                              {"build", VersionGame::appVersionNumber()},
                              {"app", "nestora"},
                              {"dloc", language == "RU" ? "RU" : "EN"},
                              {"gloc", "RU"},
                              {"oudid", device.getOpenUDID()}};
    const std::string mac = device.getMac();
    if (!mac.empty()) {
        record["mac"] = cleanMac(mac);
        if (auto odin = macFingerprint(cleanMac(mac))) record["odin"] = *odin;
    }
    if (Config::isIOS) {
        const std::string advertising = DeviceInfo::platform().advertisingId();
        if (!advertising.empty()) record["advertising_id"] = advertising;
    }
    // Lowered once here, since deviceModel and systemVersion compare with lower-case texts.
    const std::string description = lower(DeviceInfo::platform().osDescription());
    record["device_model"] = deviceModel(description);
    if (auto os = systemVersion(description)) record["os"] = *os;
    // Without a user neither the key nor s is added, though user_id is still there, empty.
    if (!userId_.empty()) {
        record["kt_key"] = DEV_API_KEY;
        record["s"] = userId_;
    }
    return record;
}

void KontagentApiWrapper::trackAppStart(bool firstStart, KontagentApi::Done done) {
    // Without a key done is not called, so a caller can't rely on it to go on.
    if (DEV_API_KEY.empty()) return;
    api_->trackAppStart(appStartRecord(firstStart), std::move(done));
}

void KontagentApiWrapper::trackError(const std::string& type, const std::string& title,
                                     const std::optional<std::string>& fileBytes,
                                     const std::optional<std::string>& text) {
    KontagentApi::Vars record{{"s", userId_},
                              {"st1", VersionGame::getPlatform()},
                              {"st2", type},
                              {"st3", DeviceInfo::platform().manufacturer()},
                              {"l", Config::iam ? Config::iam->level() : 0},
                              {"n", title},
                              {"b", VersionGame::toString()}};
    if (text && !text->empty()) record["st"] = *text;
    std::vector<vexel::HttpFilePart> files;
    // A file that is given but empty is still attached; only a missing one is not.
    if (fileBytes) files.push_back({"at", "crash.log", "text/plain", *fileBytes});
    api_->trackError(record, std::move(files));
}

void KontagentApiWrapper::KontagentLog(const std::string& loadedText) {
    Log::add("KT LOG " + loadedText);
}

namespace {
// The order of these two resets doesn't matter: neither builds a client, and the next client
// copies the addresses when it is made.
const vexel::TestReset resetsKontagentApiWrapper{vexel::ResetStage::Services,
                                                 &KontagentApiWrapper::resetForTests};
const vexel::TestReset resetsKontagentAddresses{vexel::ResetStage::Services,
                                                [] { KontagentApi::addresses() = KontagentAddresses{}; }};
}  // namespace

}  // namespace nestora
