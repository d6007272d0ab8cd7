#pragma once
// The loopback social provider program, started for an end-to-end run.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "tests/e2e/KeptScript.h"
#include "tests/e2e/LocalServer.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace nestora::test {

/// nestora-fake-social on free ports of loopback with the default seed, writing the game
/// server's settings for it and the hosts file the client takes (every network's roles). It dies with the
/// test.
class FakeSocial {
public:
    explicit FakeSocial(const TempDir& dir)
        : out_(dir / "fake-social.out"),
          log_(dir / "fake-social.log"),
          serverConfig_(dir / "social-server.json"),
          hosts_(dir / "social-hosts.json") {
        process_ = std::make_unique<ChildProcess>(
            NESTORA_FAKE_SOCIAL,
            std::vector<std::string>{"--seed", NESTORA_SOURCE_DIR "/tools/fake-social/seed.json", "--log",
                                     log_.string(), "--server-config", serverConfig_.string()},
            ChildProcess::Options{{}, out_});
        const std::regex listening("listening vk=([0-9]+) ok=([0-9]+) mm=([0-9]+)");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (vkPort_ == 0 && !process_->hasExited() && std::chrono::steady_clock::now() < deadline) {
            std::smatch m;
            const std::string text = readFile(out_);
            if (std::regex_search(text, m, listening)) {
                vkPort_ = std::stoi(m[1]);
                okPort_ = std::stoi(m[2]);
                mmPort_ = std::stoi(m[3]);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        const std::string vk = base(), ok = base("ok"), mm = base("mm");
        std::ofstream(hosts_) << nlohmann::json{{"vk_oauth", vk}, {"vk_api", vk}, {"vk_site", vk},
                                                {"ok_site", ok},  {"ok_api", ok}, {"mm_connect", mm},
                                                {"mm_login", mm}, {"mm_api", mm}, {"mm_my", mm}}
                                     .dump()
                              << "\n";
    }
    int vkPort() const { return vkPort_; }
    /// "http://127.0.0.1:PORT" of a network ("vk", "ok", "mm").
    std::string base(const std::string& network = "vk") const {
        const int port = network == "ok" ? okPort_ : network == "mm" ? mmPort_ : vkPort_;
        return "http://127.0.0.1:" + std::to_string(port);
    }
    /// The settings file the provider wrote for nestora-server.
    const std::filesystem::path& serverConfig() const { return serverConfig_; }
    /// That file's settings; an empty record when it is not one.
    nlohmann::json serverSettings() const {
        nlohmann::json settings = nlohmann::json::parse(readFile(serverConfig_), nullptr, false);
        return settings.is_object() ? settings : nlohmann::json::object();
    }
    /// The client's --social-hosts file.
    const std::filesystem::path& hosts() const { return hosts_; }
    std::string log() const { return readFile(log_); }

    /// A control request ("POST /_fake/...") with form fields to a network's port; the reply's body.
    std::string control(const std::string& path, const httplib::Params& fields,
                        const std::string& network = "vk") const {
        httplib::Client client(base(network));
        auto res = client.Post(path, fields);
        return res ? res->body : std::string();
    }
    /// A live access token of the network's (`network`: "vk", "ok", "mm") user; "" when none came.
    std::string tokenOf(const std::string& user, const std::string& network = "vk") const {
        const auto reply =
            nlohmann::json::parse(control("/_fake/token", {{"user", user}}, network), nullptr, false);
        return reply.is_object() ? reply.value("access_token", "") : "";
    }

private:
    std::filesystem::path out_, log_, serverConfig_, hosts_;
    std::unique_ptr<ChildProcess> process_;
    int vkPort_ = 0, okPort_ = 0, mmPort_ = 0;
};

/// The kept script `scriptName` run by the real client as the provider's user `user` of
/// `network` ("vk", "ok", "mm"; "@NETWORK@" in the script is its login code, such as "vkm"), in a
/// data folder of its own under `dir`, with more client `options` (such as a window size); its
/// screenshots go to the working folder, for a look after the run.
inline ProgressRun runKeptScriptAs(const FakeSocial& social, const TempDir& dir, const LocalServer& server,
                                   const std::string& user, const std::string& scriptName,
                                   const std::string& options = {}, const std::string& network = "vk") {
    social.control("/_fake/login-as", {{"user", user}}, network);
    return runScript(dir / ("data-" + user), server,
                     keptScript(scriptName, {{"@OUT@", std::filesystem::current_path().string()},
                                             {"@NETWORK@", network + "m"}}),
                     "--social-hosts " + social.hosts().string() + " " + options);
}

}  // namespace nestora::test
