#include "vexel/services/DeviceId.h"

#include <gtest/gtest.h>

#include <regex>

#include "tests/support/TempDir.h"
#include "vexel/codec/Digest.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/StoreDirectory.h"

using vexel::md5Hex;

namespace {

using vexel::DeviceId;
using vexel::NetworkInterface;

class DeviceIdTest : public ::testing::Test {
protected:
    void SetUp() override {
        vexel::setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override { vexel::resetEverything(); }

    DeviceId::InterfaceList nics(std::vector<NetworkInterface> list) {
        return [this, list] {
            ++interfaceQueries;
            return list;
        };
    }
    DeviceId::InstallIdSource install(std::string id) {
        return [this, id] {
            ++installDraws;
            return id;
        };
    }
    vexel::KeyValueStore& store() { return stores->open("as/uinfo"); }
    void reopen() { stores = std::make_unique<vexel::StoreDirectory>(dir.path()); }

    nestora::test::TempDir dir;
    std::unique_ptr<vexel::StoreDirectory> stores = std::make_unique<vexel::StoreDirectory>(dir.path());
    int interfaceQueries = 0;
    int installDraws = 0;
    std::vector<std::string> logged;
};

bool isLowerHex32(const std::string& s) {
    return std::regex_match(s, std::regex("[0-9a-f]{32}"));
}

TEST(DeviceIdDigest, IsLowercaseMd5Hex) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("00:1a:2b:3c:4d:5e"), "e73549ab0753c7789cd20fe12c92ae83");
}

TEST_F(DeviceIdTest, FirstNonLoopbackInterfaceWithARealAddressIsTheSource) {
    DeviceId id(store(),
                nics({{"docker0", "00:00:00:00:00:00", false},
                      {"eth0", "", false},
                      {"lo", "00:00:00:00:00:01", true},
                      {"wlan0", "00:1A:2B:3C:4D:5E", false},
                      {"wlan1", "aa:aa:aa:aa:aa:aa", false}}),
                install("ffffffffffffffffffffffffffffffff"));
    EXPECT_EQ(id.source(), "00:1a:2b:3c:4d:5e");
    EXPECT_EQ(id.hardwareAddress(), "00:1a:2b:3c:4d:5e");
    EXPECT_EQ(id.id(), md5Hex("00:1a:2b:3c:4d:5e"));
    EXPECT_EQ(installDraws, 0);
}

TEST_F(DeviceIdTest, WithoutAUsableAddressARandomInstallIdIsUsed) {
    for (auto list : {std::vector<NetworkInterface>{},
                      std::vector<NetworkInterface>{{"lo", "00:00:00:00:00:00", true},
                                                    {"eth0", "00:00:00:00:00:00", false}}}) {
        nestora::test::TempDir local;
        vexel::StoreDirectory s(local.path());
        DeviceId id(s.open("u"), nics(list), install("0123456789abcdef0123456789abcdef"));
        EXPECT_EQ(id.source(), "0123456789abcdef0123456789abcdef");
        EXPECT_EQ(id.hardwareAddress(), "");
        EXPECT_EQ(id.id(), md5Hex("0123456789abcdef0123456789abcdef"));
        EXPECT_NE(id.id(), md5Hex(""));
    }
}

TEST_F(DeviceIdTest, TheStoredIdHoldsAcrossRunsEvenWhenTheHardwareChanges) {
    std::string first;
    {
        DeviceId id(store(), nics({{"eth0", "11:22:33:44:55:66", false}}));
        first = id.id();
    }
    reopen();  // a new run: nothing in memory, only what reached the disk
    DeviceId again(store(), nics({{"eth0", "99:88:77:66:55:44", false}}));
    EXPECT_EQ(again.id(), first);
    EXPECT_EQ(interfaceQueries, 1);
    EXPECT_TRUE(isLowerHex32(first));
}

TEST_F(DeviceIdTest, ComputedOnceThenCached) {
    DeviceId id(store(), nics({}), install("0123456789abcdef0123456789abcdef"));
    std::string a = id.id();
    std::string b = id.id();
    EXPECT_EQ(a, b);
    EXPECT_EQ(installDraws, 1);
    EXPECT_EQ(interfaceQueries, 1);
}

TEST_F(DeviceIdTest, ADamagedStoredSourceIsReplacedAndLogged) {
    for (const nlohmann::json& bad : {nlohmann::json(5), nlohmann::json("hw:00:00:00:00:00:00"),
                                      nlohmann::json("xyz"), nlohmann::json("install:short")}) {
        store().set(DeviceId::kStoreKey, bad);
        logged.clear();
        DeviceId id(store(), nics({{"eth0", "11:22:33:44:55:66", false}}));
        EXPECT_EQ(id.source(), "11:22:33:44:55:66") << bad.dump();
        EXPECT_FALSE(logged.empty());
    }
}

TEST_F(DeviceIdTest, RealSourcesGiveAWellFormedId) {
    DeviceId id(store());
    EXPECT_TRUE(isLowerHex32(id.id()));
    EXPECT_FALSE(id.source().empty());
    EXPECT_NE(DeviceId::randomInstallId(), DeviceId::randomInstallId());
    EXPECT_TRUE(isLowerHex32(DeviceId::randomInstallId()));
}

TEST(NetworkInterfaces, ListIsSortedByName) {
    auto list = vexel::listNetworkInterfaces();
    for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1].name, list[i].name);
}

}  // namespace
