#include "protocol/Md5Hex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using nestora::protocol::md5Hex;

struct Case {
    std::string bytes, digest;
};

// RFC 1321's test suite, and a million bytes.
const std::vector<Case>& knownDigests() {
    static const std::vector<Case> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    return cases;
}

TEST(Md5Hex, GivesTheKnownDigests) {
    for (const Case& c : knownDigests()) EXPECT_EQ(md5Hex(c.bytes), c.digest) << c.bytes.substr(0, 20);
}

// Each of the server's threads digests with a context of its own: digests made at once on
// many threads must not mix.
TEST(Md5Hex, DigestsOnManyThreadsAtOnceStayApart) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&wrong, t] {
            const auto& cases = knownDigests();
            for (int round = 0; round < 200; ++round) {
                const Case& c = cases[static_cast<size_t>(round + t) % (cases.size() - 1)];
                if (md5Hex(c.bytes) != c.digest) ++wrong;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
