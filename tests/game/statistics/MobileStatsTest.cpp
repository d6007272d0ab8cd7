// The analytics facade and its message builder against the capture endpoint: nothing before
// init, the first and later starts, the event table's fields, the app-start record, the error
// report, the performance sample and its timer, the install tracker.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/com/kontagent/KontagentApiWrapper.h"
#include "game/figures/User.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/version/VersionGame.h"
#include "game/statistics/MobileStats.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/FPSCounter.h"
#include "tests/game/statistics/CaptureFixture.h"
#include "vexel/codec/Digest.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora::test {
namespace {

constexpr const char* kDevice = "0cc175b9c0f1b6a831c399e269772661";

struct RecordedTracker : IInstallTracker {
    std::vector<std::string>* calls;
    explicit RecordedTracker(std::vector<std::string>* c) : calls(c) {}
    void reportAppOpen(const std::string&, const std::string&, const std::string&) override {
        calls->push_back("open");
    }
    void reportAppResume(const std::string&, const std::string&, const std::string&) override {
        calls->push_back("resume");
    }
    void reportEvent(const std::string& name, const std::string& data, const std::string&,
                     const std::string&) override {
        calls->push_back(name + ":" + data);
    }
};

class MobileStatsTest : public CaptureFixture {
protected:
    void SetUp() override {
        CaptureFixture::SetUp();
        DeviceInfo::instance().udid = kDevice;
        MobileStats::keys().desktop = kTestKey;
    }
    static nlohmann::json uinfo(const std::string& key) {
        return vexel::StoreDirectory::instance().open(VersionGame::UINFO_STORE).get(key).value_or(nullptr);
    }
    std::vector<nlohmann::json> appStarts() {
        std::vector<nlohmann::json> out;
        for (const auto& r : sinceMark())
            if (r["path"] == "/track_app_start") out.push_back(r["query"]);
        return out;
    }
    /// A second run of the program on the same stores.
    void restart() {
        settle();
        MobileStats::resetForTests();
        KontagentApiWrapper::resetForTests();
        MobileStats::keys().desktop = kTestKey;
        mark = endpoint.records().size();
    }
};

TEST_F(MobileStatsTest, BeforeInitNothingLeaves) {
    MobileStats::trackEvent("x");
    MobileStats::trackLaunch();
    MobileStats::setUserData(SocApiUser{});
    MobileStats::trackError("T", "text");
    MobileStats::trackADX("Launch");
    settle();
    EXPECT_TRUE(endpoint.records().empty());
    EXPECT_NE(log().find("T:\ntext"), std::string::npos) << "trackError always logs";
    EXPECT_FALSE(MobileStats::isInited());
}

TEST_F(MobileStatsTest, FirstAndLaterStarts) {
    MobileStats::init();
    MobileStats::init();  // a second init changes nothing
    EXPECT_TRUE(MobileStats::is_first_lunch);
    EXPECT_EQ(uinfo("install_at"), 1'700'000'000'000LL);
    EXPECT_TRUE(uinfo("uid").is_null()) << "uid waits for the launch report";
    auto first = appStarts();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["user_id"], "");
    EXPECT_FALSE(first[0].contains("kt_key"));
    EXPECT_FALSE(first[0].contains("s"));
    EXPECT_EQ(first[0]["install"], "true");

    MobileStats::trackLaunch();
    EXPECT_EQ(uinfo("uid"), kDevice);
    const std::string userId = std::to_string(vexel::crc32Of(kDevice));
    EXPECT_EQ(ofType("apa").size(), 1u);
    ASSERT_EQ(ofType("pgr").size(), 1u);
    EXPECT_EQ(ofType("pgr")[0]["query"]["s"], userId);
    auto both = appStarts();
    ASSERT_EQ(both.size(), 2u);
    const auto& second = both[0]["user_id"] == "" ? both[1] : both[0];
    EXPECT_EQ(second["user_id"], userId);
    EXPECT_EQ(second["s"], userId);
    EXPECT_EQ(second["kt_key"], kTestKey);
    EXPECT_EQ(ofType("prf").size(), 1u);

    restart();
    clock->advance(5000);
    MobileStats::init();
    MobileStats::trackLaunch();
    EXPECT_FALSE(MobileStats::is_first_lunch);
    EXPECT_EQ(uinfo("install_at"), 1'700'000'000'000LL) << "install_at stays from the first start";
    EXPECT_TRUE(ofType("apa").empty());
    EXPECT_EQ(ofType("pgr").size(), 1u);
    for (const auto& r : appStarts()) EXPECT_EQ(r["install"], "false");
}

TEST_F(MobileStatsTest, AFirstRunEndingBeforeTheGameScreenCountsTheNextAsFirst) {
    MobileStats::init();
    restart();
    MobileStats::init();
    EXPECT_TRUE(MobileStats::is_first_lunch);
}

TEST_F(MobileStatsTest, EventTableFields) {
    Config::iam = std::make_shared<User>();
    MobileStats::init();
    MobileStats::trackPayment(30, "life");
    MobileStats::trackPayment(45, "booster", "bomb", 3);
    MobileStats::trackEndMission("won", 17, 2, "pink", 80);
    MobileStats::trackStartMission(17, 2, "pink");
    MobileStats::trackUse("booster", "bomb");
    KroSocApi::network.clear();
    MobileStats::trackLogIn();
    KroSocApi::network = KroSocApi::VKM;
    KroSocApi::network_user_id = "555";
    MobileStats::trackLogIn();
    records(7);
    auto byName = [&](const std::string& name, size_t index = 0) {
        std::vector<nlohmann::json> found;
        for (const auto& r : ofType("evt"))
            if (r["query"]["n"] == name) found.push_back(r["query"]);
        return found.size() > index ? found[index] : nlohmann::json();
    };
    const auto life = byName("Payment").value("st1", "") == "life" ? byName("Payment") : byName("Payment", 1);
    const auto booster =
        byName("Payment").value("st1", "") == "booster" ? byName("Payment") : byName("Payment", 1);
    EXPECT_EQ(life["st2"], "30");
    EXPECT_FALSE(life.contains("st3")) << "an empty subtype sends no st3";
    EXPECT_EQ(life["v"], "1");
    EXPECT_EQ(booster["st3"], "bomb");
    EXPECT_EQ(booster["v"], "3");
    const auto end = byName("EndMission");
    EXPECT_EQ(end["st1"], "won");
    EXPECT_EQ(end["st2"], "17");
    EXPECT_EQ(end["st3"], "2");
    EXPECT_EQ(byName("StartMission")["st3"], "pink");
    EXPECT_EQ(byName("Use")["st2"], "bomb");
    const auto login = byName("Login");
    EXPECT_EQ(login["st1"], "vkm");
    EXPECT_EQ(login["st2"], "555");
    EXPECT_TRUE(byName("Login", 1).is_null()) << "no Login without a network";
}

TEST_F(MobileStatsTest, ProfileMessageAndGenderCodes) {
    MobileStats::init();
    KroSocApi::iam.sex = "3";
    KroSocApi::iam.bdate = "";
    KroSocApi::iam.country = "ru";
    MobileStats::setUserData(KroSocApi::iam);
    records(2);
    const auto cpu = ofType("cpu").at(0)["query"];
    EXPECT_EQ(cpu["g"], "u");
    EXPECT_EQ(cpu["b"], "9999");
    EXPECT_EQ(cpu["lc"], "RU");
    EXPECT_FALSE(cpu.contains("f")) << "no friends yet";
    EXPECT_EQ(KontagentApiWrapper::genderOf("2"), "m");
    EXPECT_EQ(KontagentApiWrapper::genderOf("1"), "f");
    EXPECT_EQ(KontagentApiWrapper::genderOf(""), "u");
}

TEST_F(MobileStatsTest, ErrorReportCarriesTheLevelWithinTheLocation) {
    Config::iam = std::make_shared<User>();
    Config::iam->setLoc(3);
    Config::iam->setLevel(4);
    MobileStats::init();
    MobileStats::trackError("Uncaught Error", "stack", "uncaught");
    records(2);
    std::vector<nlohmann::json> errs = ofType("err");
    ASSERT_EQ(errs.size(), 1u);
    const auto& f = errs[0]["fields"];
    EXPECT_EQ(f["l"], "4");
    EXPECT_EQ(f["st2"], "uncaught");
    EXPECT_EQ(f["n"], "Uncaught Error");
    EXPECT_EQ(f["st"], "stack");
    EXPECT_TRUE(errs[0]["files"].empty());
}

TEST_F(MobileStatsTest, PerformanceSampleCarriesFourNamedFiguresAndTheTimerRestartsOnResume) {
    FPSCounter::fps = 29;
    MobileStats::init();
    records(1);
    EXPECT_TRUE(ofType("prf").empty());
    clock->advance(0);
    vexel::FrameLoop::instance().advance(300'000);
    records(2);
    auto prf = ofType("prf");
    ASSERT_EQ(prf.size(), 1u);
    const std::string vs = prf[0]["query"]["vs"];
    EXPECT_NE(vs.find("fps:29"), std::string::npos) << vs;
    for (const char* name : {"tm:", "fm:", "pm:"}) EXPECT_NE(vs.find(name), std::string::npos) << vs;
    EXPECT_NE(log().find("MEM. total:"), std::string::npos);

    vexel::FrameLoop::instance().advance(200'000);
    MobileStats::pause();
    EXPECT_FALSE(MobileStats::timerRunning());
    MobileStats::resume();
    vexel::FrameLoop::instance().advance(200'000);
    EXPECT_EQ(ofType("prf").size(), 1u) << "the old schedule is gone";
    vexel::FrameLoop::instance().advance(100'000);
    records(3);
    EXPECT_EQ(ofType("prf").size(), 2u);
}

TEST_F(MobileStatsTest, MemoryFiguresRoundToThreeDecimals) {
    EXPECT_DOUBLE_EQ(MobileStats::memoryFigure(1'048'576), 1.0);  // 1.000341504
    EXPECT_DOUBLE_EQ(MobileStats::memoryFigure(100'000'000), 95.4);
    EXPECT_DOUBLE_EQ(MobileStats::memoryFigure(0), 0.0);
}

TEST_F(MobileStatsTest, InstallTrackerOnPhonesOnly) {
    std::vector<std::string> calls;
    MobileStats::installTrackerFactory() = [&] { return std::make_unique<RecordedTracker>(&calls); };
    MobileStats::init();
    MobileStats::trackLaunch();
    EXPECT_TRUE(calls.empty()) << "the desktop has no install tracker";

    restart();
    MobileStats::installTrackerFactory() = [&] { return std::make_unique<RecordedTracker>(&calls); };
    Config::isAndroid = true;
    MobileStats::keys().android = kTestKey;
    vexel::StoreDirectory::instance().open(VersionGame::UINFO_STORE).remove("uid");
    MobileStats::init();
    MobileStats::trackLaunch();
    MobileStats::resume();
    MobileStats::trackADX("LevelUp", "8");
    EXPECT_EQ(calls, (std::vector<std::string>{"open", "Launch:", "TutorStart:", "resume", "LevelUp:8"}));
    EXPECT_NE(log().find("[AdxTracker] event:LevelUp, data:8, currency:"), std::string::npos);
}

TEST_F(MobileStatsTest, WithoutAKeyNothingIsSent) {
    MobileStats::keys().desktop.clear();
    MobileStats::init();
    MobileStats::trackLaunch();
    MobileStats::trackEvent("x");
    MobileStats::trackError("T", "t");
    settle();
    EXPECT_TRUE(endpoint.records().empty());
}

TEST(KontagentApiWrapperDevice, ModelAndSystemFromTheDescription) {
    EXPECT_EQ(KontagentApiWrapper::deviceModel("iphone os 7.0.4 iphone5,2"), "iphone5");
    EXPECT_EQ(KontagentApiWrapper::systemVersion("iphone os 7.0.4 iphone5,2"), "7.0.4");
    EXPECT_EQ(KontagentApiWrapper::systemVersion("windows 10 pro"), "10");
    EXPECT_EQ(KontagentApiWrapper::systemVersion("mac os x 14"), std::nullopt);
    EXPECT_EQ(KontagentApiWrapper::deviceModel("linux 6.1"), Config::DEBUG_MODE ? "pc" : "null");
}

TEST(KontagentApiWrapperDevice, MacIsCleanedAndFingerprinted) {
    const std::string mac = KontagentApiWrapper::cleanMac("AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(mac, "aabbccddeeff");
    EXPECT_EQ(KontagentApiWrapper::macFingerprint(mac),
              vexel::sha1Hex(std::string("\xAA\xBB\xCC\xDD\xEE\xFF")));
}

TEST_F(MobileStatsTest, AppStartRecordFieldsInOrderWithTheMac) {
    DeviceInfo::instance().mac = "AA:BB:CC:DD:EE:FF";
    KontagentApiWrapper::DEV_API_KEY = kTestKey;
    const auto record = KontagentApiWrapper::instance().appStartRecord(false);
    std::vector<std::string> names;
    for (auto it = record.begin(); it != record.end(); ++it) names.push_back(it.key());
    EXPECT_EQ(names, (std::vector<std::string>{"install", "user_id", "install_at", "platform", "build", "app",
                                               "dloc", "gloc", "oudid", "mac", "odin", "device_model"}));
    EXPECT_EQ(record["mac"], "aabbccddeeff");
    EXPECT_EQ(record["oudid"], kDevice);
}

}  // namespace
}  // namespace nestora::test
