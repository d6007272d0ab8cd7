#pragma once
// Full page addresses of the servers, built from UrlManager's tables and the scheme.

#include <optional>
#include <string>

namespace nestora {

/// Static builder of the pages the client requests: the game server's (index.php, posts, ...),
/// the mob server's (index.php, the bug-report upload, the token page) and the update folder.
class IpManager final {
public:
    IpManager() = delete;

    /// "https" when the program's own load address holds "https:" (any case), else "http";
    /// decided on first use and logged.
    static const std::string& protocol();
    /// The program's own load address (the desktop program is a local file); tests set another.
    static void setLoadUrl(std::string url);
    /// The developers' local server address (host and path); empty by default, so isLocal() is false.
    static void setLocalServerAddress(std::string address);

    static std::string getServerIp();
    static std::string getIndex();
    static std::string getPostIp();
    static std::string gameAssetsUrl();
    static std::string getPhpIpServerMob();
    static std::string getBugReportPHP();
    static std::string logDir();
    static std::string urlTokenSave();
    static std::string getUpdateIp();
    static bool isLocal();
    static std::string getImgIp();
    static std::string gameAssetsDir();
    static std::string getStaticServerURL();
    static std::string urlApnChange();

    static void resetForTests();
};

}  // namespace nestora
