#include "tools/loadtest/BareEndpoint.h"

#include <httplib.h>

#include "server/http/HttpFront.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace nestora::loadtest {

namespace {
// About the size of a signed command's form, posted as the players post theirs (encoded once).
const std::string kForm = "data=" + std::string(400, 'A');
}  // namespace

BareResult measureBareEndpoint(int players, int seconds) {
    // The server's own front, as the load run sets it up (no connection cap): the ratio
    // compares the commands with the front's bare cost.
    server::HttpFront front([](const std::string&) {});
    server::ConnectionLimits limits;
    limits.perAddress = 0;
    front.setConnectionLimits(limits);
    front.post("/nestora_mobile/index.php", [](const server::HttpRequest&, server::HttpResponse& res) {
        res.setContent("e30=", "text/plain");  // "{}"
    });
    const int port = front.start("127.0.0.1", 0);
    if (port <= 0) return {};

    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> answered{0};
    std::vector<std::thread> clients;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < players; ++i) {
        clients.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            while (!stop.load(std::memory_order_relaxed)) {
                auto res =
                    client.Post("/nestora_mobile/index.php", kForm, "application/x-www-form-urlencoded");
                if (res && res->status == 200) answered.fetch_add(1, std::memory_order_relaxed);
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (auto& t : clients) t.join();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    front.stop();
    return {answered.load(), elapsed};
}

}  // namespace nestora::loadtest
