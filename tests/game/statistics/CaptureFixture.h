#pragma once
// The analytics clients against the loopback capture endpoint, on a virtual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/com/kontagent/KontagentApi.h"
#include "game/statistics/KroStatistics.h"
#include "game/utils/Log.h"
#include "tests/support/TempDir.h"
#include "tools/analytics-capture/CaptureEndpoint.h"
#include "vexel/net/CurlHttpClient.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/StorageFolder.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora::test {

inline constexpr const char* kTestKey = "0123456789abcdef0123456789abcdef";

class CaptureFixture : public ::testing::Test {
protected:
    void SetUp() override {
        vexel::StorageFolder::instance().configure(dir.path(), dir / "documents", true);
        vexel::StoreDirectory::resetInstance();
        clock = std::make_shared<vexel::VirtualClock>(1'700'000'000'000LL);
        vexel::setClock(clock);
        vexel::setRealClock(clock);
        http = std::make_shared<vexel::CurlHttpClient>();
        vexel::setHttpClient(http);
        pump = vexel::FrameLoop::instance().addPump([this] { http->poll(); });
        ASSERT_TRUE(endpoint.start(0));
        const std::string host = "127.0.0.1:" + std::to_string(endpoint.port());
        KontagentApi::addresses().collector = host + "/";
        KontagentApi::addresses().appStart = host;
        KroStatistics::settings().baseAddress = endpoint.base() + "/";
    }

    void TearDown() override {
        settle();
        pump.reset();
        endpoint.stop();
        vexel::resetEverything();
        http.reset();
    }

    /// Moves the network until every request has ended (bounded).
    void settle() {
        for (int i = 0; i < 500 && http && http->hasPending(); ++i) {
            http->wait(10);
            vexel::FrameLoop::instance().runPumps();
        }
    }
    /// Moves the network until the endpoint holds n records (bounded), then returns them.
    std::vector<nlohmann::json> records(size_t n) {
        for (int i = 0; i < 500 && endpoint.records().size() < n; ++i) {
            http->wait(10);
            vexel::FrameLoop::instance().runPumps();
        }
        settle();
        return endpoint.records();
    }
    /// The records after the mark, once the network has settled.
    std::vector<nlohmann::json> sinceMark() {
        settle();
        const auto all = endpoint.records();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end()};
    }
    /// The records of one collector type ("evt", "apa", ...) after the mark, in arrival order.
    std::vector<nlohmann::json> ofType(const std::string& type) {
        std::vector<nlohmann::json> out;
        for (const auto& r : sinceMark()) {
            const std::string path = r["path"];
            if (path.size() > type.size() + 1 &&
                path.compare(path.size() - type.size() - 2, type.size() + 2, "/" + type + "/") == 0)
                out.push_back(r);
        }
        return out;
    }
    std::string log() const { return Log::getInstanse().getLog(); }

    TempDir dir;
    std::shared_ptr<vexel::VirtualClock> clock;
    std::shared_ptr<vexel::CurlHttpClient> http;
    vexel::Subscription pump;
    /// Records before it belong to an earlier run of the program.
    size_t mark = 0;
    tools::CaptureEndpoint endpoint{"", {"fail"}};
};

}  // namespace nestora::test
