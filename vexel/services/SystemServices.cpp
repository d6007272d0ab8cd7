/*
 * Gives access to the clipboard and the link handler through one replaceable object. The SDL
 * version acts on the desktop, while the recording version keeps links in a list; both put each
 * link through isOpenableUrl() first, so they refuse the same ones. Failures and refusals are
 * logged and returned as false.
 */
#include "vexel/services/SystemServices.h"

#include <algorithm>
#include <cctype>

#include <SDL_clipboard.h>
#include <SDL_error.h>
#include <SDL_misc.h>
#include <SDL_stdinc.h>

#include "vexel/runtime/LogSink.h"

namespace vexel {

namespace {
std::shared_ptr<SystemServices>& installed() {
    static std::shared_ptr<SystemServices> services = std::make_shared<SdlSystemServices>();
    return services;
}

std::string lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which a plain char above 127 could give.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool refuse(const std::string& url) {
    logLine("Refusing to open link: " + url);
    return false;
}
}  // namespace

SystemServices& SystemServices::instance() {
    return *installed();
}

void SystemServices::setInstance(std::shared_ptr<SystemServices> services) {
    // The previous services lose this owner here, so a reference kept from instance() may dangle.
    installed() = services ? std::move(services) : std::make_shared<SdlSystemServices>();
}

bool SystemServices::isOpenableUrl(const std::string& url) {
    if (url.size() > 8192) return false;
    // Refuses control characters and spaces anywhere in the link, not just at its ends.
    if (std::any_of(url.begin(), url.end(),
                    [](unsigned char c) { return c < 0x20 || c == 0x7f || c == ' '; })) {
        return false;
    }
    auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = lower(url.substr(0, colon));
    std::string rest = url.substr(colon + 1);
    // "mailto:" with nothing after it is refused.
    if (scheme == "mailto") return !rest.empty();
    if (scheme != "http" && scheme != "https") return false;
    // A host must follow: "http://" then at least one character that is not "/".
    return rest.size() > 2 && rest.compare(0, 2, "//") == 0 && rest[2] != '/';
}

bool SdlSystemServices::setClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        logLine(std::string("Clipboard not set: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlSystemServices::clipboardText() {
    char* text = SDL_GetClipboardText();
    // Copied before the release below, since SDL hands over a buffer that the caller must free
    // with SDL_free.
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

bool SdlSystemServices::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) return refuse(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        logLine("Cannot open link " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

bool RecordingSystemServices::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) return refuse(url);
    openedUrls.push_back(url);
    return true;
}

}  // namespace vexel
