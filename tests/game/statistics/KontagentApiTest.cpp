// The collector client on the wire: paths, the run's sid and sdk, dropped empty options, the
// ucc campaign rule, the multipart error report, validation, Base64, and the key kept out of
// the log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/com/kontagent/KontagentApi.h"
#include "tests/game/statistics/CaptureFixture.h"
#include "vexel/runtime/LogSink.h"

namespace nestora::test {
namespace {

// The fixture's virtual clock starts at 1,700,000,000,000 ms, so ts and sid can be compared with
// fixed values.
class KontagentApiTest : public CaptureFixture {};

TEST_F(KontagentApiTest, MessagesGoToTheKeyAndTypePathWithOneSidAndSdkOnlyOnTheFirst) {
    KontagentApi api(kTestKey);
    api.trackEvent("42", "first", {{"value", 1}});
    api.trackPageRequest("42");
    api.trackAppStart({{"install", "true"}, {"user_id", ""}});
    api.trackError({{"s", "42"}, {"n", "boom"}});
    // Waits for all four messages and then sorts them by type, since nothing here relies on the
    // order in which they arrive.
    const auto all = records(4);
    ASSERT_EQ(all.size(), 4u);
    const auto evt = ofType("evt");
    const auto pgr = ofType("pgr");
    ASSERT_EQ(evt.size(), 1u);
    ASSERT_EQ(pgr.size(), 1u);
    EXPECT_EQ(evt[0]["path"], std::string("/") + kTestKey + "/evt/");
    EXPECT_EQ(evt[0]["query"]["sdk"], "as00");
    EXPECT_FALSE(pgr[0]["query"].contains("sdk"));
    // The timestamp is sent in whole seconds: 1,700,000,000,000 ms / 1000.
    EXPECT_EQ(pgr[0]["query"]["ts"], "1700000000");
    const std::string sid = evt[0]["query"]["sid"];
    EXPECT_EQ(sid, KontagentApi::sidFor(1'700'000'000'000LL));
    EXPECT_LT(std::stoll(sid), 10'000'000);
    for (const auto& r : all) {
        // The error report is a POST and carries its variables in the form fields, while the other
        // messages carry them in the query.
        const auto& vars = r["method"] == "POST" ? r["fields"] : r["query"];
        EXPECT_EQ(vars["sid"], sid) << r.dump();
        // The first event is recognised by its path and left out, as it is the one message that
        // must carry sdk.
        if (r["path"] != evt[0]["path"]) {
            EXPECT_FALSE(vars.contains("sdk")) << r.dump();
        }
    }
}

// The last step for the first case is 3,797,745,664 mod 10,000,000 = 7,745,664. One millisecond
// gives 20,000, too small to wrap, and the text is not padded with zeros.
TEST_F(KontagentApiTest, SidIsTheTimeTimesTwentyThousandWrappedToThirtyTwoBitsModTenMillion) {
    struct Case {
        int64_t ms;
        std::string sid;
    };
    // 1,700,000,000,000 x 20,000 = 34,000,000,000,000,000; mod 2^32 = 3,797,745,664.
    for (const auto& c : std::vector<Case>{{1'700'000'000'000LL, "7745664"}, {0, "0"}, {1, "20000"}})
        EXPECT_EQ(KontagentApi::sidFor(c.ms), c.sid) << c.ms;
}

TEST_F(KontagentApiTest, EmptyOptionsAreDroppedButLevelZeroStays) {
    KontagentApi api(kTestKey);
    // A zero counts as empty for value and friendCount, but level 0 is a real level and has to be
    // sent.
    api.trackEvent("42", "zero", {{"value", 0}, {"level", 0}, {"subtype1", ""}, {"subtype2", "b"}});
    api.trackUserInformation("42",
                             {{"birthYear", "1990"}, {"gender", "m"}, {"country", "ru"}, {"friendCount", 0}});
    records(2);
    // The auto copy matters: ofType returns a temporary vector, and a reference into it would
    // dangle after this statement.
    const auto evt = ofType("evt").at(0)["query"];
    EXPECT_FALSE(evt.contains("v"));
    EXPECT_EQ(evt["l"], "0");
    EXPECT_FALSE(evt.contains("st1"));
    EXPECT_EQ(evt["st2"], "b");
    const auto cpu = ofType("cpu").at(0)["query"];
    // The country goes out in capitals although it was given as "ru".
    EXPECT_EQ(cpu["lc"], "RU");
    EXPECT_FALSE(cpu.contains("f"));
    EXPECT_EQ(cpu["b"], "1990");
}

TEST_F(KontagentApiTest, UccCampaignTextsSplitIntoTheSubtypes) {
    struct Case {
        std::string st1, wantSt1, wantSt2, wantSt3;
    };
    // Everything up to and including "kad_" is cut off. Of "spring_promo_a_b" the first two parts
    // become st1 and st2, and the rest stays joined as "a_b" in st3. A text without "kad_", even
    // "kad" alone, goes unchanged into st1.
    const std::vector<Case> cases = {
        {"ad_kad_spring_promo_a_b", "spring", "promo", "a_b"},
        {"kad_x", "x", "", ""},
        {"plain", "plain", "", ""},
        {"kad", "kad", "", ""},
    };
    KontagentApi api(kTestKey);
    for (const auto& c : cases) api.trackThirdPartyCommClick("ad", {{"subtype1", c.st1}});
    records(cases.size());
    const auto ucc = ofType("ucc");
    ASSERT_EQ(ucc.size(), cases.size());
    // Each case is looked up among all the records, so the order of arrival does not matter.
    for (const auto& c : cases) {
        bool found = false;
        for (const auto& r : ucc) {
            const auto& q = r["query"];
            // The default "" treats a subtype that was not sent as equal to an expected empty one.
            if (q.value("st1", "") != c.wantSt1 || q.value("st2", "") != c.wantSt2 ||
                q.value("st3", "") != c.wantSt3)
                continue;
            found = true;
        }
        EXPECT_TRUE(found) << c.st1;
    }
}

TEST_F(KontagentApiTest, ApaCarriesTheLastShortTagOfUccOrElseTheInviteResponseTag) {
    KontagentApi api(kTestKey);
    // Until a ucc click has supplied a short tag, the invite response's tag is used and travels as
    // u; the short tag travels as su.
    api.trackInviteResponse("aaaaaaaaaaaaaaaa");
    api.trackApplicationAdded("1");
    records(2);
    EXPECT_EQ(ofType("apa").at(0)["query"]["u"], "aaaaaaaaaaaaaaaa");
    api.trackThirdPartyCommClick("ad", {{"shortUniqueTrackingTag", "bbbbbbbb"}});
    api.trackApplicationAdded("1");
    records(4);
    const auto apa = ofType("apa");
    ASSERT_EQ(apa.size(), 2u);
    // Both apa messages are in the list and may arrive in either order, so the later one is found
    // by its su.
    const auto& later = apa[0]["query"].contains("su") ? apa[0]["query"] : apa[1]["query"];
    EXPECT_EQ(later["su"], "bbbbbbbb");
}

TEST_F(KontagentApiTest, AnEmptyKeySendsNoCollectorMessageNorErrorReport) {
    KontagentApi api("");
    api.trackEvent("1", "x");
    api.trackPrf({{"s", "1"}});
    api.trackError({{"n", "boom"}});
    // settle fits here because no record is expected; records(n) would wait through all its rounds
    // for one that never comes.
    settle();
    EXPECT_TRUE(endpoint.records().empty());
    EXPECT_NE(log().find("KT:err "), std::string::npos) << "the report still reaches the log line";
}

TEST_F(KontagentApiTest, ErrorReportIsAMultipartPostWithItsFile) {
    KontagentApi api(kTestKey);
    api.trackError({{"s", "1"}, {"n", "Uncaught Error"}, {"st", "trace"}},
                   {{"at", "crash.log", "text/plain", "stack"}});
    const auto all = records(1);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]["method"], "POST");
    EXPECT_EQ(all[0]["path"], std::string("/") + kTestKey + "/err/");
    EXPECT_EQ(all[0]["fields"]["n"], "Uncaught Error");
    // The report is this client's first message and still has no sdk, so being first is not enough
    // for an err message to carry it.
    EXPECT_FALSE(all[0]["fields"].contains("sdk"));
    ASSERT_EQ(all[0]["files"].size(), 1u);
    EXPECT_EQ(all[0]["files"][0]["field"], "at");
    EXPECT_EQ(all[0]["files"][0]["file"], "crash.log");
}

TEST_F(KontagentApiTest, ValidationRefusesBadParametersAndSubtypeGapsAndSendsNothing) {
    KontagentApi api(kTestKey, KontagentOptions{false, true, false});
    std::vector<std::string> reasons;
    auto note = [&](const std::string& r) { reasons.push_back(r); };
    // The first call fails on a user id that is not a number, the second on subtype2 without
    // subtype1. The third is valid and shows that a refusal does not block later messages.
    api.trackEvent("not-a-number", "x", {}, {}, note);
    api.trackEvent("1", "x", {{"subtype2", "b"}}, {}, note);
    api.trackEvent("1", "x", {{"subtype1", "a"}}, {}, note);
    // Waiting for the one valid event also settles the network, so a refused message that was sent
    // after all would be counted below.
    records(1);
    EXPECT_EQ(reasons,
              (std::vector<std::string>{"Invalid value for parameter 's'", "Invalid subtypes used"}));
    EXPECT_EQ(ofType("evt").size(), 1u);
}

TEST_F(KontagentApiTest, Base64TakesTheLowByteOfEachUnitAndBreaksLinesAt76) {
    // Three bytes fill four characters exactly, two need one "=" and a single byte needs two.
    EXPECT_EQ(KontagentApi::base64("Man"), "TWFu");
    EXPECT_EQ(KontagentApi::base64("Ma"), "TWE=");
    EXPECT_EQ(KontagentApi::base64("M"), "TQ==");
    // "Ж" is U+0416: its low byte 0x16 alone.
    EXPECT_EQ(KontagentApi::base64("\xD0\x96"), "Fg==");
    // Sixty bytes make 60 / 3 x 4 = 80 characters, and the one line break after the 76th brings
    // the length to 81.
    const std::string encoded = KontagentApi::base64(std::string(60, 'a'));
    ASSERT_EQ(encoded.size(), 81u);
    EXPECT_EQ(encoded[76], '\n');
}

TEST_F(KontagentApiTest, TheKeyReachesNoLogLineEvenWhenTheCollectorIsDown) {
    std::string platformLines;
    auto watch = vexel::addLogObserver([&](const std::string& line) { platformLines += line + "\n"; });
    // Stopped before the first message, so that the requests fail and the error path, which logs
    // about the URL, is run.
    endpoint.stop();
    KontagentApi api(kTestKey);
    api.trackEvent("1", "x");
    // The key is also passed as a parameter, so it could reach the log through the logged
    // variables as well as through the request path.
    api.trackAppStart({{"user_id", "1"}, {"kt_key", kTestKey}, {"s", "1"}});
    settle();
    EXPECT_NE(log().find("KT url error:"), std::string::npos);
    EXPECT_NE(log().find("KT:trackAppStart"), std::string::npos);
    // Both outputs are searched, the game's own log and the platform lines gathered by the
    // observer.
    EXPECT_EQ(log().find(kTestKey), std::string::npos);
    EXPECT_EQ(platformLines.find(kTestKey), std::string::npos);
    EXPECT_EQ(vexel::maskedUrl(std::string("http://h/") + kTestKey + "/evt/"), "http://h/***/evt/");
}

TEST_F(KontagentApiTest, UniqueTagsAreHexOfTheirLengths) {
    const std::string tag = KontagentApi::genUniqueTrackingTag();
    const std::string shortTag = KontagentApi::genShortUniqueTrackingTag();
    EXPECT_EQ(tag.size(), 16u);
    EXPECT_EQ(shortTag.size(), 8u);
    EXPECT_EQ(tag.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
}  // namespace nestora::test
