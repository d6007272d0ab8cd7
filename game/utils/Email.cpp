/*
 * Writes a support mail by opening a mailto link with the subject and body already filled in.
 * sendMail checks the address, has composeBody gather the lines that identify the player and
 * device, and passes the encoded link to the opener. Everything variable comes through the
 * callbacks of sources(), which stay replaced until resetForTests restores the defaults.
 */
#include "game/utils/Email.h"

#include <cctype>
#include <cstring>

#include "game/managers/QuestManager.h"
#include "game/mobile/Config.h"
#include "game/net/UrlManager.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/version/VersionGame.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/Log.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/SystemServices.h"

namespace nestora {

namespace {

MailSources defaultSources() {
    MailSources s;
    s.supportMail = [] { return UrlManager::supportMail(); };
    // By default a text key stands for itself, so the mail can be composed without any
    // translations.
    s.embedText = [](const std::string& key) { return key; };
    s.socialNetwork = [] { return KroSocApi::network; };
    s.userId = [] { return std::string(); };
    s.gcId = [] {
        const std::string& id = QuestManager::instance().gcID;
        return id.empty() ? std::string("null") : id;
    };
    s.deviceId = [] { return DeviceInfo::instance().getOpenUDID(); };
    s.deviceName = [] { return DeviceInfo::instance().deviceName(); };
    s.versionText = [] { return VersionGame::toString(); };
    s.openUrl = [](const std::string& link) {
        if (!vexel::SystemServices::instance().openUrl(link))
            Log::add("[Email] the mail link was not opened");
    };
    return s;
}

// The punctuation is the set that JavaScript's encodeURIComponent leaves as it is.
bool isUnreserved(unsigned char c) {
    return std::isalnum(c) || std::strchr("-_.!~*'()", c) != nullptr;
}

bool isLocalPartChar(unsigned char c) {
    return std::isalnum(c) || std::strchr("._+-", c) != nullptr;
}
bool isDomainChar(unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-';
}

}  // namespace

MailSources& Email::sources() {
    static MailSources s = defaultSources();
    return s;
}

void Email::resetForTests() {
    sources() = defaultSources();
}

std::string Email::encode(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        // The range test comes first because isalnum may accept bytes above 127 in some locales.
        // Such bytes are escaped one by one, so a UTF-8 "é" becomes "%C3%A9"; a line break becomes
        // "%0A".
        if (c < 0x80 && isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// buildLink inserts the address without encoding it, so a '?' or '&' must not pass: it would be
// read as part of the link's fields. The address needs exactly one '@' with text on both sides,
// and a dot inside the domain: "help@localhost" is refused.
std::string Email::safeSupportAddress(const std::string& address) {
    const auto at = address.find('@');
    bool ok = at != std::string::npos && at > 0 && at + 1 < address.size() &&
              address.find('@', at + 1) == std::string::npos;
    for (std::size_t i = 0; ok && i < address.size(); ++i) {
        if (i == at) continue;
        auto c = static_cast<unsigned char>(address[i]);
        ok = c < 0x80 && (i < at ? isLocalPartChar(c) : isDomainChar(c));
    }
    if (ok) {
        const std::string domain = address.substr(at + 1);
        // front() and back() are valid because the first check already ensured that something
        // follows the '@'.
        ok = domain.find('.') != std::string::npos && domain.front() != '.' && domain.back() != '.';
    }
    if (ok) return address;
    Log::add("[Email] support address refused, using the built-in one");
    return BUILT_IN_SUPPORT_ADDRESS;
}

std::string Email::composeBody(const std::string& logAddress) {
    auto& s = sources();
    // The network and user id are asked for only when the game is online.
    const std::string uid =
        Config::isOnline() ? s.socialNetwork() + " " + s.userId() : std::string("offline");
    const std::string lines[] = {
        s.embedText("email_greeting"),
        "Soc UID: " + uid,
        "GC: " + s.gcId(),
        "Device ID: " + s.deviceId(),
        "",
        s.embedText("email_desctiption"),
        s.embedText("email_desctiption2"),
        "",
        s.embedText("email_sent_from") + s.deviceName(),
        s.embedText("email_game_version") + s.versionText(),
        "",
        logAddress,
    };
    std::string body;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        // The break goes before each line but the first, so the body does not end with one; the
        // empty entries above become blank lines.
        if (i) body += '\n';
        body += lines[i];
    }
    return body;
}

std::string Email::buildLink(const std::string& address, const std::string& subject,
                             const std::string& body) {
    return "mailto:" + address + "?subject=" + encode(subject) + "&body=" + encode(body);
}

void Email::sendMail(const std::string& logAddress) {
    auto& s = sources();
    const std::string address = safeSupportAddress(s.supportMail());
    Log::add("[Email] Send mail log: " + logAddress + " to " + address);
    // The body stays plain text until buildLink encodes it; encoding it earlier would escape the
    // percent signs a second time.
    const std::string link = buildLink(address, s.embedText("email_subject"), composeBody(logAddress));
    s.openUrl(link);
}

namespace {
const vexel::TestReset resetsEmail{vexel::ResetStage::Services, &Email::resetForTests};
}  // namespace

}  // namespace nestora
