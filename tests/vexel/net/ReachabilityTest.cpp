/*
 * Checks the answers of the real reachability for loopback and named hosts, and the installing and
 * removal of a fake.
 */
#include "vexel/net/Reachability.h"

#include <gtest/gtest.h>

namespace vexel {
namespace {

TEST(Reachability, LoopbackHostsAreAlwaysReachable) {
    RouteReachability real;
    for (const char* host :
         {"127.0.0.1", "127.0.0.1:8707", "localhost", "localhost:8707", "::1", "[::1]:8707"})
        EXPECT_TRUE(real.isReachable(host)) << host;
}

TEST(Reachability, NamedHostAnswersLikeTheNetworkAtLarge) {
    RouteReachability real;
    // Compares two live answers instead of expecting true, so the test holds on a machine without
    // a network too.
    EXPECT_EQ(real.isReachable("updates.example.org:80"), real.isReachable());
}

TEST(Reachability, FakeAnswersWhatItWasToldAndIsInstalled) {
    auto fake = std::make_shared<FakeReachability>(false);
    setReachability(fake);
    EXPECT_FALSE(reachability().isReachable("127.0.0.1"));
    fake->setReachable(true);
    EXPECT_TRUE(reachability().isReachable());
    // A question without a host is recorded as an empty string, in the order asked.
    EXPECT_EQ(fake->asked(), (std::vector<std::string>{"127.0.0.1", ""}));
    // Passing null brings the real one back for later tests.
    setReachability(nullptr);
    EXPECT_NE(dynamic_cast<RouteReachability*>(&reachability()), nullptr);
}

}  // namespace
}  // namespace vexel
