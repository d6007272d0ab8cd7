/*
 * Turns the game's analytics calls into HTTP requests to a collector. A track method fills an
 * ordered set of short-named variables from its arguments and the truthy members of opts, then
 * sendMessage adds the sdk version to the first message, validates if asked and passes the set to
 * sendRequest. Error reports go through postMessage and the app-start record straight to
 * sendRequest, so both skip sdk and validation. The requests of one client share a sid, made at
 * the first send. Tags kept from invite responses, post responses and third-party clicks are used
 * by a later trackApplicationAdded.
 */
#include "game/com/kontagent/KontagentApi.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "game/utils/GameRandom.h"
#include "game/utils/Log.h"
#include "protocol/Utf16.h"
#include "vexel/codec/Digest.h"
#include "vexel/net/HttpClient.h"
#include "vexel/runtime/Clock.h"

namespace nestora {

namespace {

using Vars = KontagentApi::Vars;

// Null, false, an empty string and zero count as absent. The text "0" is truthy, and so are
// objects and arrays, even empty ones.
bool truthy(const nlohmann::json& v) {
    if (v.is_null()) return false;
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_string()) return !v.get<std::string>().empty();
    if (v.is_number()) return v.get<double>() != 0.0;
    return true;
}

/// Copies the option `name` under `field` when it is truthy.
void copyOption(Vars& vars, const nlohmann::json& opts, const char* name, const char* field) {
    if (!opts.is_object()) return;
    auto it = opts.find(name);
    // A falsy value is dropped, not sent: goalCount1 = 0 leaves no gc1 at all.
    if (it != opts.end() && truthy(*it)) vars[field] = *it;
}

// The data member may be any JSON: an object travels as the base64 of its compact dump. contains()
// has to come before opts["data"], because reading a missing key of a const object is undefined.
void copySubtypesAndData(Vars& vars, const nlohmann::json& opts) {
    copyOption(vars, opts, "subtype1", "st1");
    copyOption(vars, opts, "subtype2", "st2");
    copyOption(vars, opts, "subtype3", "st3");
    if (opts.is_object() && opts.contains("data") && truthy(opts["data"]))
        vars["data"] = KontagentApi::base64(KontagentApi::wireText(opts["data"]));
}

// Empty text fails, though all_of alone would accept it. The cast is needed because the ctype
// functions are undefined for negative char values, which UTF-8 bytes can be.
bool allOf(const std::string& text, int (*pred)(int)) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [pred](char c) { return pred(static_cast<unsigned char>(c)) != 0; });
}

bool isHexOfLength(const std::string& text, size_t length) {
    return text.size() == length && allOf(text, isxdigit);
}

bool isIdList(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == ',';
    });
}

// A minus sign needs a digit after it: "-5" passes, "-" and "2.5" fail. The double 2.0 passes,
// since wireText writes it as "2".
bool isWholeNumber(const std::string& text) {
    return allOf(text, isdigit) || (text.size() > 1 && text[0] == '-' && allOf(text.substr(1), isdigit));
}

/// The collector's limits on one variable (our reading of its published parameter rules).
bool validParam(const std::string& name, const std::string& value) {
    if (name == "s" || name == "ts") return allOf(value, isdigit);
    if (name == "r") return isIdList(value);
    if (name == "u") return isHexOfLength(value, 16);
    if (name == "su") return isHexOfLength(value, 8);
    // Length is counted in bytes, so a name of 17 Cyrillic letters, 34 bytes in UTF-8, is over the
    // limit.
    if (name == "n" || name == "tu" || name == "st1" || name == "st2" || name == "st3")
        return !value.empty() && value.size() <= 32;
    if (name == "v") return isWholeNumber(value);
    // The length test has to stand before stoi: with at most three digits the conversion can't
    // overflow and throw. "255" passes, "256" and "0255" fail.
    if (name == "l") return allOf(value, isdigit) && value.size() <= 3 && std::stoi(value) <= 255;
    if (name == "g") return value == "m" || value == "f" || value == "u";
    if (name == "lc") return value.size() == 2 && allOf(value, isupper);
    if (name == "b") return value.size() == 4 && allOf(value, isdigit);
    if (name == "f" || name == "i") return allOf(value, isdigit);
    return true;
}

/// The ucc campaign rule: "kad_" texts carry the three subtypes joined by "_".
void applyCampaignRule(Vars& vars) {
    if (!vars.contains("st1") || !vars["st1"].is_string()) return;
    const std::string st1 = vars["st1"].get<std::string>();
    if (st1.find("kad") == std::string::npos) return;
    std::vector<std::string> pieces;
    for (size_t start = 0;;) {
        const size_t at = st1.find('_', start);
        pieces.push_back(st1.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    // Piece 0 is the prefix and is skipped, and with "ad_kad" piece 1 is skipped as well.
    // "kad_a_b_c_d" gives st1 "a", st2 "b" and st3 "c_d"; "ad_kad_a_b" gives st1 "a" and st2 "b"
    // and keeps whatever st3 held. A bare "kad" changes nothing.
    size_t next = 1;
    if (next < pieces.size() && st1.find("ad_kad") != std::string::npos) ++next;
    if (next < pieces.size()) vars["st1"] = pieces[next++];
    if (next < pieces.size()) vars["st2"] = pieces[next++];
    if (next < pieces.size()) {
        std::string rest = pieces[next++];
        for (; next < pieces.size(); ++next) rest += "_" + pieces[next];
        vars["st3"] = rest;
    }
}

std::vector<vexel::HttpField> fieldsOf(const Vars& vars) {
    std::vector<vexel::HttpField> fields;
    for (auto it = vars.begin(); it != vars.end(); ++it)
        fields.emplace_back(it.key(), KontagentApi::wireText(*it));
    return fields;
}

// Only a request that failed in transport is logged. The text passes through maskedUrl because an
// error message may quote the address, and the key is part of its path.
void logTransportFailure(const vexel::HttpResponse& response) {
    if (!response.transportOk())
        Log::add("KT url error:", vexel::maskedUrl(std::string(vexel::httpErrorName(response.error)) + " " +
                                                   response.errorMessage));
}

}  // namespace

KontagentAddresses& KontagentApi::addresses() {
    static KontagentAddresses a;
    return a;
}

// apiKey is moved from in the initialiser list, so the body has to read apiKey_. The configured
// collector address must already end in "/", because messageUrl puts the key right behind it.
KontagentApi::KontagentApi(std::string apiKey, Options options)
    : apiKey_(std::move(apiKey)), options_(options) {
    scheme_ = options_.useHttps ? "https://" : "http://";
    collectorBase_ = scheme_ + addresses().collector;
    testBase_ = scheme_ + addresses().testServer + "/api/v1/";
    appStartAddress_ = addresses().appStart;
    // The key travels in every path: the HTTP client's own lines must not show it.
    vexel::addSecretUrlPart(apiKey_);
}

std::string KontagentApi::wireText(const nlohmann::ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "null";
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number_integer()) return value.dump();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Whole doubles lose their fraction: 3.0 is sent as "3", 2.5 as "2.5". The bound keeps the
        // cast to int64_t in range; larger values, infinities and NaN fall through to dump(),
        // which writes the last two as null.
        if (std::floor(d) == d && std::abs(d) < 1e15) return std::to_string(static_cast<int64_t>(d));
    }
    return value.dump();
}

// Multiplies by 20,000, keeps the low 32 bits and then the last seven decimal digits. For 300,000
// ms the product is 6,000,000,000, its low 32 bits are 1,705,032,704 and the result is "5032704".
// Leading zeros are not kept, so the text can be shorter than seven digits.
std::string KontagentApi::sidFor(int64_t epochMs) {
    const double product = static_cast<double>(epochMs) * 20000.0;
    const auto whole = static_cast<uint32_t>(static_cast<uint64_t>(std::floor(product)) & 0xffffffffULL);
    return std::to_string(whole % 10'000'000U);
}

const std::string& KontagentApi::currentSid() {
    if (!sid_) sid_ = sidFor(vexel::clock().epochMs());
    return *sid_;
}

std::string KontagentApi::base64(const std::string& text) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    // Characters up to U+00FF keep their value, while "Д" (U+0414) becomes the byte 0x14, so the
    // original text can't be restored from the result.
    for (char16_t unit : protocol::toUtf16(text)) bytes.push_back(static_cast<char>(unit & 0xff));
    std::string out;
    size_t onLine = 0;
    auto put = [&](char c) {
        // The break is written before the 77th character, so the result never ends in a line feed:
        // 57 bytes give exactly 76 characters and no break.
        if (onLine == 76) {
            out += '\n';
            onLine = 0;
        }
        out += c;
        ++onLine;
    };
    // Three bytes become four characters. Missing bytes at the end count as 0 in the shifts and
    // show as "=": "Ma" gives "TWE=", "M" gives "TQ==".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const auto b0 = static_cast<uint8_t>(bytes[i]);
        const auto b1 = i + 1 < bytes.size() ? static_cast<uint8_t>(bytes[i + 1]) : 0;
        const auto b2 = i + 2 < bytes.size() ? static_cast<uint8_t>(bytes[i + 2]) : 0;
        put(alphabet[b0 >> 2]);
        put(alphabet[((b0 & 3) << 4) | (b1 >> 4)]);
        put(i + 1 < bytes.size() ? alphabet[((b1 & 15) << 2) | (b2 >> 6)] : '=');
        put(i + 2 < bytes.size() ? alphabet[b2 & 63] : '=');
    }
    return out;
}

std::string KontagentApi::genUniqueTrackingTag() {
    const int64_t seconds = vexel::clock().epochMs() / 1000;
    const uint32_t random = GameRandom::cosmetic().below(10'000);
    // The two numbers are joined without a separator. Two calls in the same second give the same
    // tag if they draw the same number. Sixteen hex digits are what validParam demands of u.
    return vexel::md5Hex(std::to_string(seconds) + std::to_string(random)).substr(0, 16);
}

std::string KontagentApi::genShortUniqueTrackingTag() {
    return genUniqueTrackingTag().substr(0, 8);
}

std::string KontagentApi::messageUrl(const std::string& type) const {
    return (options_.useTestServer ? testBase_ : collectorBase_) + apiKey_ + "/" + type + "/";
}

// With an empty key neither done nor invalid is called. With validation on, a bad message calls
// invalid once with the reason and ends there, without done.
void KontagentApi::sendMessage(const std::string& type, Vars vars, const Done& done, const Invalid& invalid) {
    if (apiKey_.empty()) return;
    if (!hasSentMessage_) {
        vars["sdk"] = sdkVersion;
        hasSentMessage_ = true;
    }
    if (options_.validateParams) {
        for (auto it = vars.begin(); it != vars.end(); ++it) {
            if (!validParam(it.key(), wireText(*it))) {
                if (invalid) invalid("Invalid value for parameter '" + it.key() + "'");
                return;
            }
        }
        // Subtypes have to be filled from the first on: st1 with st3 but no st2 is refused, st1
        // with st2 passes.
        const bool gap = (vars.contains("st2") && !vars.contains("st1")) ||
                         (vars.contains("st3") && !vars.contains("st2"));
        if (gap) {
            if (invalid) invalid("Invalid subtypes used");
            return;
        }
    }
    Log::add("KT:" + type, vars.dump());
    sendRequest(messageUrl(type), std::move(vars), done);
}

void KontagentApi::sendRequest(const std::string& url, Vars vars, const Done& done) {
    vars["sid"] = currentSid();
    auto request = vexel::HttpRequest::get(url, fieldsOf(vars));
    request.transientRetries = 0;
    vexel::httpClient()
        .send(std::move(request),
              [done](const vexel::HttpResponse& response) {
                  // The callback holds its own copy of done and doesn't touch the client, so it
                  // works even if the client is gone by then. done runs after a failure too: it
                  // means that the request has ended, not that it arrived.
                  logTransportFailure(response);
                  if (done) done();
              })
        .release();
}

void KontagentApi::trackInviteSent(const std::string& senderId, const std::string& recipientIds,
                                   const std::string& tag, const nlohmann::json& opts, Done done,
                                   Invalid invalid) {
    Vars vars{{"s", senderId}, {"r", recipientIds}, {"u", tag}};
    copySubtypesAndData(vars, opts);
    sendMessage("ins", std::move(vars), done, invalid);
}

void KontagentApi::trackInviteResponse(const std::string& tag, const nlohmann::json& opts, Done done,
                                       Invalid invalid) {
    Vars vars{{"i", 0}, {"u", tag}};
    copyOption(vars, opts, "recipientUserId", "r");
    copySubtypesAndData(vars, opts);
    // Kept for trackApplicationAdded even when the message itself isn't sent. A later response,
    // here or in trackStreamPostResponse, replaces it.
    inrPsrU_ = tag;
    sendMessage("inr", std::move(vars), done, invalid);
}

void KontagentApi::trackNotificationSent(const std::string& senderId, const std::string& recipientIds,
                                         const std::string& tag, const nlohmann::json& opts, Done done,
                                         Invalid invalid) {
    Vars vars{{"s", senderId}, {"r", recipientIds}, {"u", tag}};
    copySubtypesAndData(vars, opts);
    sendMessage("nts", std::move(vars), done, invalid);
}

// Unlike trackInviteResponse this keeps no tag, so a notification has no effect on a later
// trackApplicationAdded.
void KontagentApi::trackNotificationResponse(const std::string& tag, const nlohmann::json& opts, Done done,
                                             Invalid invalid) {
    Vars vars{{"i", 0}, {"u", tag}};
    copyOption(vars, opts, "recipientUserId", "r");
    copySubtypesAndData(vars, opts);
    sendMessage("ntr", std::move(vars), done, invalid);
}

void KontagentApi::trackNotificationEmailSent(const std::string& senderId, const std::string& recipientIds,
                                              const std::string& tag, const nlohmann::json& opts, Done done,
                                              Invalid invalid) {
    Vars vars{{"s", senderId}, {"r", recipientIds}, {"u", tag}};
    copySubtypesAndData(vars, opts);
    sendMessage("nes", std::move(vars), done, invalid);
}

void KontagentApi::trackNotificationEmailResponse(const std::string& tag, const nlohmann::json& opts,
                                                  Done done, Invalid invalid) {
    Vars vars{{"i", 0}, {"u", tag}};
    copyOption(vars, opts, "recipientUserId", "r");
    copySubtypesAndData(vars, opts);
    sendMessage("nei", std::move(vars), done, invalid);
}

void KontagentApi::trackStreamPost(const std::string& senderId, const std::string& tag,
                                   const std::string& postType, const nlohmann::json& opts, Done done,
                                   Invalid invalid) {
    Vars vars{{"s", senderId}, {"u", tag}, {"tu", postType}};
    copySubtypesAndData(vars, opts);
    sendMessage("pst", std::move(vars), done, invalid);
}

void KontagentApi::trackStreamPostResponse(const std::string& tag, const std::string& postType,
                                           const nlohmann::json& opts, Done done, Invalid invalid) {
    Vars vars{{"i", 0}, {"u", tag}, {"tu", postType}};
    copyOption(vars, opts, "recipientUserId", "r");
    copySubtypesAndData(vars, opts);
    // Shares the field with trackInviteResponse: the later of the two calls decides.
    inrPsrU_ = tag;
    sendMessage("psr", std::move(vars), done, invalid);
}

void KontagentApi::trackEvent(const std::string& senderId, const std::string& eventName,
                              const nlohmann::json& opts, Done done, Invalid invalid) {
    Vars vars{{"s", senderId}, {"n", eventName}};
    // A value of 0 is falsy and leaves out v, so value 0 with level 0 sends l = 0 alone of the
    // two.
    copyOption(vars, opts, "value", "v");
    // The level goes whenever it is given, 0 included.
    if (opts.is_object() && opts.contains("level") && !opts["level"].is_null()) vars["l"] = opts["level"];
    copySubtypesAndData(vars, opts);
    sendMessage("evt", std::move(vars), done, invalid);
}

void KontagentApi::trackApplicationAdded(const std::string& userId, const nlohmann::json& opts, Done done,
                                         Invalid invalid) {
    Vars vars{{"s", userId}};
    copyOption(vars, opts, "uniqueTrackingTag", "u");
    copyOption(vars, opts, "shortUniqueTrackingTag", "su");
    if (opts.is_object() && opts.contains("data") && truthy(opts["data"]))
        vars["data"] = base64(wireText(opts["data"]));
    // A kept click tag goes before a kept response tag, and only one of them is used. It replaces
    // the tag given in opts under the same name. Neither is cleared afterwards, so a second call
    // sends it again.
    if (uccSU_) {
        vars["su"] = *uccSU_;
    } else if (inrPsrU_) {
        vars["u"] = *inrPsrU_;
    }
    sendMessage("apa", std::move(vars), done, invalid);
}

void KontagentApi::trackApplicationRemoved(const std::string& userId, const nlohmann::json& opts, Done done,
                                           Invalid invalid) {
    Vars vars{{"s", userId}};
    if (opts.is_object() && opts.contains("data") && truthy(opts["data"]))
        vars["data"] = base64(wireText(opts["data"]));
    sendMessage("apr", std::move(vars), done, invalid);
}

void KontagentApi::trackThirdPartyCommClick(const std::string& type, const nlohmann::json& opts, Done done,
                                            Invalid invalid) {
    Vars vars{{"i", 0}, {"tu", type}};
    copyOption(vars, opts, "shortUniqueTrackingTag", "su");
    // Only a click that brings a tag changes the kept one. wireText makes it text even when the
    // caller gave a number.
    if (vars.contains("su")) uccSU_ = wireText(vars["su"]);
    copyOption(vars, opts, "userId", "s");
    copySubtypesAndData(vars, opts);
    applyCampaignRule(vars);
    sendMessage("ucc", std::move(vars), done, invalid);
}

void KontagentApi::trackPageRequest(const std::string& userId, const nlohmann::json& opts, Done done,
                                    Invalid invalid) {
    Vars vars{{"s", userId}, {"ts", vexel::clock().epochMs() / 1000}};
    copyOption(vars, opts, "ipAddress", "ip");
    copyOption(vars, opts, "pageAddress", "u");
    if (opts.is_object() && opts.contains("data") && truthy(opts["data"]))
        vars["data"] = base64(wireText(opts["data"]));
    sendMessage("pgr", std::move(vars), done, invalid);
}

void KontagentApi::trackUserInformation(const std::string& userId, const nlohmann::json& opts, Done done,
                                        Invalid invalid) {
    Vars vars{{"s", userId}};
    copyOption(vars, opts, "birthYear", "b");
    copyOption(vars, opts, "gender", "g");
    copyOption(vars, opts, "country", "lc");
    // The rule for lc accepts capitals only: "ru" goes as "RU".
    if (vars.contains("lc")) {
        std::string country = wireText(vars["lc"]);
        std::transform(country.begin(), country.end(), country.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        vars["lc"] = country;
    }
    copyOption(vars, opts, "friendCount", "f");
    if (opts.is_object() && opts.contains("data") && truthy(opts["data"]))
        vars["data"] = base64(wireText(opts["data"]));
    sendMessage("cpu", std::move(vars), done, invalid);
}

void KontagentApi::trackGoalCount(const std::string& userId, const nlohmann::json& opts, Done done,
                                  Invalid invalid) {
    Vars vars{{"s", userId}};
    copyOption(vars, opts, "goalCount1", "gc1");
    copyOption(vars, opts, "goalCount2", "gc2");
    copyOption(vars, opts, "goalCount3", "gc3");
    copyOption(vars, opts, "goalCount4", "gc4");
    if (opts.is_object() && opts.contains("data") && truthy(opts["data"]))
        vars["data"] = base64(wireText(opts["data"]));
    sendMessage("gci", std::move(vars), done, invalid);
}

// Goes through sendMessage, so an empty key stops it; with no callbacks, a refusal goes
// unreported.
void KontagentApi::trackPrf(const Vars& record) {
    sendMessage("prf", record, {}, {});
}

void KontagentApi::trackAppStart(const Vars& record, Done done) {
    Vars shown = record;
    // Only the copy for the log loses kt_key; the request below carries the whole record.
    shown.erase("kt_key");
    Log::add("KT:trackAppStart " + shown.dump());
    if (record.is_null()) return;
    sendRequest("http://" + appStartAddress_ + "/track_app_start", record, done);
}

void KontagentApi::trackError(const Vars& record, std::vector<vexel::HttpFilePart> files) {
    Log::add("KT:err " + record.dump());
    postMessage("err", record, files);
}

// Makes the same key test as sendMessage and adds the same sid as sendRequest, but has no
// callback: a failed report is only logged.
void KontagentApi::postMessage(const std::string& type, Vars vars,
                               const std::vector<vexel::HttpFilePart>& files) {
    if (apiKey_.empty()) return;
    vars["sid"] = currentSid();
    auto request = vexel::HttpRequest::post(messageUrl(type), fieldsOf(vars));
    request.multipart = true;
    request.transientRetries = 0;
    request.files = files;
    vexel::httpClient().send(std::move(request), logTransportFailure).release();
}

}  // namespace nestora
