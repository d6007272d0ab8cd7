#include "tools/loadtest/BareEndpoint.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace nestora::loadtest {

namespace {
// As the server's front (server/http/HttpFront): otherwise the yardstick would reconnect every
// few requests and queue behind a handful of workers, and the ratio would flatter the server.
constexpr std::size_t kWorkers = 128;
constexpr std::size_t kKeepAliveRequests = 10000;
// About the size of a signed command's form, posted as the players post theirs (encoded once).
const std::string kForm = "data=" + std::string(400, 'A');
}  // namespace

BareResult measureBareEndpoint(int players, int seconds) {
    httplib::Server server;
    server.set_keep_alive_max_count(kKeepAliveRequests);
    server.set_keep_alive_timeout(1);
    server.set_tcp_nodelay(true);
    server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    server.Post("/nestora_mobile/index.php", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("e30=", "text/plain");  // "{}"
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return {};
    std::thread serving([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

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
    server.stop();
    serving.join();
    return {answered.load(), elapsed};
}

}  // namespace nestora::loadtest
