#include "vexel/services/DeviceId.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "tests/support/TempDir.h"
#include "vexel/codec/Digest.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/services/NetworkInterfaces.h"
#include "vexel/services/StoreDirectory.h"

using vexel::md5Hex;

namespace {

using vexel::DeviceId;
using vexel::MachineIdentity;

constexpr const char* kMachineA = "4c4c4544004a3510804cb2c04f4d3432";
constexpr const char* kMachineB = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

class DeviceIdTest : public ::testing::Test {
protected:
    void SetUp() override {
        vexel::setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override { vexel::setLogSink(nullptr); }

    // A machine whose id file holds the text (no file when the text is null).
    MachineIdentity machine(const char* contents, const std::string& user = "1000") {
        const auto path = (dir / ("machine-id-" + std::to_string(files++))).string();
        if (contents) std::ofstream(path) << contents;
        return MachineIdentity({path}, user);
    }
    DeviceId::InstallIdSource install(std::string id) {
        return [this, id] {
            ++installDraws;
            return id;
        };
    }
    vexel::KeyValueStore& store() { return stores->open("as/uinfo"); }
    void reopen() { stores = std::make_unique<vexel::StoreDirectory>(dir.path() / "stores"); }
    // The id a fresh data folder gets on the machine.
    std::string freshId(MachineIdentity m) {
        nestora::test::TempDir local;
        vexel::StoreDirectory s(local.path());
        return DeviceId(s.open("as/uinfo"), std::move(m), install("ffffffffffffffffffffffffffffffff")).id();
    }

    nestora::test::TempDir dir;
    std::unique_ptr<vexel::StoreDirectory> stores =
        std::make_unique<vexel::StoreDirectory>(dir.path() / "stores");
    int files = 0;
    int installDraws = 0;
    std::vector<std::string> logged;
};

bool isLowerHex(const std::string& s, int digits) {
    return std::regex_match(s, std::regex("[0-9a-f]{" + std::to_string(digits) + "}"));
}

TEST(Digests, KnownValues) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    // RFC 4231, test case 2.
    EXPECT_EQ(vexel::hmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST_F(DeviceIdTest, OneMachineAndUserGetOneIdInEveryFreshInstall) {
    const std::string first = freshId(machine(kMachineA));
    EXPECT_TRUE(isLowerHex(first, 32));
    EXPECT_EQ(freshId(machine(kMachineA)), first);
    EXPECT_EQ(freshId(machine("4C4C4544004A3510804CB2C04F4D3432\n")), first);  // the file's case and newline
    EXPECT_NE(freshId(machine(kMachineB)), first);
    EXPECT_NE(freshId(machine(kMachineA, "1001")), first);
    EXPECT_EQ(installDraws, 0);
}

TEST_F(DeviceIdTest, TheMachineIdItselfIsNeitherTheSourceNorHashedPlainly) {
    DeviceId id(store(), machine(kMachineA));
    EXPECT_TRUE(id.fromMachine());
    EXPECT_TRUE(isLowerHex(id.source(), 64));
    EXPECT_EQ(id.source().find(kMachineA), std::string::npos);
    EXPECT_NE(id.id(), md5Hex(kMachineA));
}

TEST_F(DeviceIdTest, WithoutAUsableMachineIdARandomInstallIdIsUsed) {
    for (const char* contents : {static_cast<const char*>(nullptr), "", "uninitialized\n",
                                 "00000000000000000000000000000000\n", "4c4c4544004a3510804cb2c04f4d343",
                                 "4c4c4544004a3510804cb2c04f4d3432ff", "zzzz4544004a3510804cb2c04f4d3432"}) {
        nestora::test::TempDir local;
        vexel::StoreDirectory s(local.path());
        DeviceId id(s.open("u"), machine(contents), install("0123456789abcdef0123456789abcdef"));
        EXPECT_FALSE(id.fromMachine()) << (contents ? contents : "(no file)");
        EXPECT_EQ(id.source(), "0123456789abcdef0123456789abcdef");
        EXPECT_EQ(id.id(), md5Hex("0123456789abcdef0123456789abcdef"));
    }
}

TEST_F(DeviceIdTest, TheSecondFileServesWhenTheFirstIsMissing) {
    std::ofstream(dir / "dbus-id") << kMachineA << "\n";
    MachineIdentity both({(dir / "absent").string(), (dir / "dbus-id").string()}, "1000");
    EXPECT_TRUE(both.hasMachineId());
    EXPECT_EQ(freshId(std::move(both)), freshId(machine(kMachineA)));
}

TEST_F(DeviceIdTest, TheStoredIdHoldsAcrossRunsEvenWhenTheMachineIdChanges) {
    std::string first, key;
    {
        DeviceId id(store(), machine(kMachineA));
        first = id.id();
        key = id.deviceKey();
    }
    reopen();  // a new run: nothing in memory, only what reached the disk
    DeviceId again(store(), machine(kMachineB));
    EXPECT_EQ(again.id(), first);
    EXPECT_EQ(again.deviceKey(), key);
}

TEST_F(DeviceIdTest, TheDeviceKeyIsStableSecretAndApartFromTheId) {
    DeviceId id(store(), machine(kMachineA));
    const std::string key = id.deviceKey();
    EXPECT_TRUE(isLowerHex(key, 64));
    EXPECT_EQ(key, DeviceId::deviceKeyOf(id.source()));
    EXPECT_NE(key, id.source());
    EXPECT_EQ(key.find(id.id()), std::string::npos);
    EXPECT_NE(DeviceId(stores->open("other"), machine(kMachineB)).deviceKey(), key);
}

TEST_F(DeviceIdTest, ADamagedStoredSourceIsReplacedAndLogged) {
    for (const nlohmann::json& bad :
         {nlohmann::json(5), nlohmann::json("hw:00:00:00:00:00:00"), nlohmann::json("xyz"),
          nlohmann::json("install:short"), nlohmann::json("machine:" + std::string(64, 'G'))}) {
        store().set(DeviceId::kStoreKey, bad);
        logged.clear();
        DeviceId id(store(), machine(kMachineA));
        EXPECT_TRUE(id.fromMachine()) << bad.dump();
        EXPECT_EQ(id.id(), freshId(machine(kMachineA)));
        EXPECT_FALSE(logged.empty());
    }
}

TEST_F(DeviceIdTest, RealSourcesGiveAWellFormedId) {
    DeviceId id(store());
    EXPECT_TRUE(isLowerHex(id.id(), 32));
    EXPECT_FALSE(id.source().empty());
    EXPECT_NE(DeviceId::randomInstallId(), DeviceId::randomInstallId());
    EXPECT_TRUE(isLowerHex(DeviceId::randomInstallId(), 32));
}

TEST(NetworkInterfaces, ListIsSortedByName) {
    auto list = vexel::listNetworkInterfaces();
    for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1].name, list[i].name);
}

}  // namespace
