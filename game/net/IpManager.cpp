/*
 * Builds server addresses by joining a scheme, a host from UrlManager and a fixed path. The scheme
 * is worked out from the load address on first need and kept in one shared State, where later
 * calls find it until setLoadUrl or a reset clears it. Game-server pages grow from getServerIp(),
 * mob-server pages from mobBase(). Nothing here locks the State.
 */
#include "game/net/IpManager.h"

#include <algorithm>
#include <cctype>

#include "game/net/UrlManager.h"
#include "game/utils/Log.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

struct State {
    std::string loadUrl = "app:/nestora";
    std::string localServer;
    std::optional<std::string> protocol;
};

State& state() {
    static State s;
    return s;
}

// Ends without a slash, unlike getServerIp(), so each path added to it starts with one.
std::string mobBase() {
    return IpManager::protocol() + "://" + UrlManager::domainMobServer();
}

}  // namespace

// The reference points into the cached scheme, which setLoadUrl and resetForTests discard; copy
// the text to keep it longer.
const std::string& IpManager::protocol() {
    State& s = state();
    if (!s.protocol) {
        std::string lower = s.loadUrl;
        // tolower is undefined for negative values other than EOF, hence the unsigned char.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        s.protocol = lower.find("https:") != std::string::npos ? "https" : "http";
        Log::add("[IpManager] protocol", *s.protocol, "for", s.loadUrl);
    }
    return *s.protocol;
}

void IpManager::setLoadUrl(std::string url) {
    state().loadUrl = std::move(url);
    // Without this, a scheme already decided would outlive the address it came from.
    state().protocol.reset();
}

void IpManager::setLocalServerAddress(std::string address) {
    state().localServer = std::move(address);
}

std::string IpManager::getServerIp() {
    return protocol() + "://" + UrlManager::domain() + "/";
}
std::string IpManager::getIndex() {
    return getServerIp() + "index.php";
}
std::string IpManager::getPostIp() {
    return getServerIp() + "assets/posts/";
}
std::string IpManager::gameAssetsUrl() {
    return getServerIp() + "get_game_assets.php";
}
std::string IpManager::getPhpIpServerMob() {
    return mobBase() + "/index.php";
}
std::string IpManager::getBugReportPHP() {
    return mobBase() + "/bugreports/backend/upload.php";
}
std::string IpManager::logDir() {
    return mobBase() + "/bugreports/backend/logs/";
}
std::string IpManager::urlTokenSave() {
    return mobBase() + "/tokenSave.php";
}
std::string IpManager::getUpdateIp() {
    return protocol() + "://" + UrlManager::cdn_assets();
}
bool IpManager::isLocal() {
    // The scheme is the same on both sides, so the domain must equal the local address exactly.
    // The address is given without a final slash: "host/dir" matches the domain "host/dir",
    // "host/dir/" does not.
    return !state().localServer.empty() && getServerIp() == protocol() + "://" + state().localServer + "/";
}
std::string IpManager::getImgIp() {
    return getServerIp() + "data/image/";
}
std::string IpManager::gameAssetsDir() {
    return UrlManager::domain() + "/assets/game_assets/";
}
std::string IpManager::getStaticServerURL() {
    return protocol() + "://" + UrlManager::cdn() + "/";
}
std::string IpManager::urlApnChange() {
    return mobBase() + "/updateApnToken.php";
}

void IpManager::resetForTests() {
    state() = State{};
}

namespace {
const vexel::TestReset resetsIpManager{vexel::ResetStage::Services, &IpManager::resetForTests};
}  // namespace

}  // namespace nestora
