/*
 * Publishes the content build into a ContentHistory at registration, then answers three GET routes
 * from that history and the server's own address. update.php gives the latest version or the file
 * list between two versions; packs are fetched by a path that carries the version number, which
 * packFile turns into a file on disk. The handlers hold the history by shared_ptr, so it lives as
 * long as they do.
 */
#include "server/update/UpdateService.h"

#include "server/app/InstallFolders.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "protocol/JsonText.h"

namespace nestora::server {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Only the update.php route is built from this; the pack route's pattern and addressTables spell
// the same path out, so the three must change together.
constexpr const char* kUpdatePath = "/assets/mobile_assets/";

// The whole text must be one number that fits: "37" gives 37, while "", "-1", "37a" and
// "3000000000" give nothing.
std::optional<int32_t> wholeNumber(const std::string& text) {
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

void sendJson(HttpResponse& res, const json& body) {
    res.setContent(protocol::writeJson(body, protocol::JsonCharset::Ascii), "application/json");
}

std::string scaleOf(const HttpRequest& req) {
    std::string textures = req.param("textures");
    return textures == "MD" || textures == "HD" ? textures : std::string("SD");
}

std::string platformOf(const HttpRequest& req) {
    std::string platform = req.param("platform");
    return platform == "ios" || platform == "android" ? platform : std::string("web");
}

void answerUpdate(const ContentHistory& history, const HttpRequest& req, HttpResponse& res) {
    if (req.hasParam("version")) {
        sendJson(res, {{"contentVersion", history.latest()}, {"validAppVersion", minimumAppVersion()}});
        return;
    }
    if (req.hasParam("fileList")) {
        auto from = wholeNumber(req.param("v0"));
        auto to = wholeNumber(req.param("v1"));
        // Only "v0" is required, and 0 is a valid start. A "v1" that is malformed or 0 falls back
        // to the latest: with latest 6, "v1" 5 lists up to 5 and "v1" 0 up to 6.
        if (!from) {
            res.status = 400;
            sendJson(res, json::object());
            return;
        }
        // The list is for the version the client was told of, so what it stores matches what it got.
        int32_t target = to && *to > 0 ? *to : history.latest();
        sendJson(res, history.fileList(*from, target, scaleOf(req), platformOf(req)));
        return;
    }
    res.status = 400;
    sendJson(res, json::object());
}

// The tables a client's built-in addresses would hold, for the host it should use.
json addressTables(const std::string& host) {
    const std::string game = host + "/nestora_mobile";
    const std::string mob = host + "/nestora_mob_server";
    // nlohmann::json makes a braced list an object when every item is a pair starting with a
    // string; an item of another shape would turn that level into an array.
    return {{"domain",
             {{"prod", {{"okm", game}, {"vkm", game}, {"mmm", game}, {"fbm", game}, {"default", game}}},
              {"dev", {{"default", game}}}}},
            {"domainMobServer", {{"dev", mob}, {"prod", mob}}},
            {"cdn", host + "/nestora-ok"},
            {"cdn_script_asset",
             {{"dev", host + "/nestora_mobile/update/"}, {"prod", host + "/assets/mobile_assets/"}}}};
}

}  // namespace

std::string minimumAppVersion() {
    return NESTORA_VERSION;
}

fs::path defaultContentDir() {
    std::error_code ec;
    for (const auto& folder : installFolders()) {
        const fs::path packs = folder / "packs";
        // The first folder with a manifest wins. The error_code form makes a folder that cannot be
        // read count as missing instead of throwing.
        if (fs::exists(packs / "manifest.json", ec)) return packs;
    }
    return {};
}

std::shared_ptr<ContentHistory> registerUpdateService(HttpFront& front, const ServerOptions& options,
                                                      LogFn log) {
    if (!log) log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    auto history = std::make_shared<ContentHistory>(options.dataDir, log);
    // Publishing speaks only when something is wrong: the first line the server prints is its address.
    fs::path content = options.contentDir.empty() ? defaultContentDir() : options.contentDir;
    if (!content.empty() && !history->publish(content))
        log("content build in " + content.string() + " not published; serving the history");

    front.get(std::string(kUpdatePath) + "update.php",
              [history](const HttpRequest& req, HttpResponse& res) { answerUpdate(*history, req, res); });
    // The build may hold dots, so the version is the digits after the last one: "v.1.2.0.37"
    // splits into build "1.2.0" and version 37. Platform and build take no part in the lookup.
    front.get(R"(/assets/mobile_assets/(ios|android|web)/v\.([0-9A-Za-z.]+)\.([0-9]+)/(.+))",
              [history](const HttpRequest& req, HttpResponse& res) {
                  // matches: 1 platform, 2 build, 3 version, 4 path
                  auto version = wholeNumber(req.match(3));
                  const std::string& path = req.match(4);
                  auto file = version ? history->packFile(*version, path) : std::nullopt;
                  if (!file) {
                      res.status = 404;
                      return;
                  }
                  res.sendFile(*file, "application/zip");  // streamed from the disk, with its Content-Length
              });
    std::string listenHost = options.host;
    // The port is read at each request, not at registration. The front is held by reference and
    // must outlive this handler.
    front.get("/nestora_mob_server/urlList.json",
              [&front, listenHost](const HttpRequest& req, HttpResponse& res) {
                  // A server listening on every address names the host the client reached it by.
                  std::string host = listenHost + ":" + std::to_string(front.port());
                  if (listenHost == "0.0.0.0" || listenHost == "::" || listenHost.empty()) {
                      std::string asked = req.header("Host");
                      if (!asked.empty()) host = asked;
                  }
                  sendJson(res, addressTables(host));
              });
    return history;
}

}  // namespace nestora::server
