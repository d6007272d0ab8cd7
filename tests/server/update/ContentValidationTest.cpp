// Damaged content builds: refused with the file and field named, the previous build still served.
#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>

#include "server/update/ContentHistory.h"
#include "server/update/UpdateService.h"
#include "tests/support/PackFixture.h"
#include "tests/support/TempDir.h"

namespace nestora::server {
namespace {

using nlohmann::json;

// Version 1 is published before a test begins, so a refused build shows as latest() staying at 1.
class ContentValidationTest : public ::testing::Test {
protected:
    void SetUp() override {
        packs.zip("data/figures/figures.zip", {{"money.json", "{\"coins\":1}"}}).write(1);
        ASSERT_TRUE(history.publish(packs.folder()));
    }
    // A second build whose manifest the test damages.
    void secondBuild(const std::function<void(json&)>& damage) {
        // The packs are written whole and the manifest is changed afterwards, so the one thing
        // wrong with the build is what `damage` did. The coins differ from the first build, so the
        // mended build counts as new content.
        packs.clear();
        packs.zip("data/figures/figures.zip", {{"money.json", "{\"coins\":2}"}}).write(2);
        json manifest = json::parse(test::readAll(packs.folder() / "manifest.json"));
        damage(manifest);
        test::writeAll(packs.folder() / "manifest.json", manifest.dump());
    }
    // A second build with one more pack holding these files.
    void secondBuildWithPack(const std::string& path, const test::ZipEntries& entries) {
        packs.clear();
        packs.zip("data/figures/figures.zip", {{"money.json", "{\"coins\":2}"}}).zip(path, entries).write(2);
    }
    // Empty when nothing was logged: the comparison then fails plainly, where back() on an empty
    // list would be undefined.
    std::string lastLine() const { return lines.empty() ? "" : lines.back(); }

    test::TempDir tmp;
    test::PackSet packs{tmp / "packs"};
    std::vector<std::string> lines;
    // Declared after `tmp` and `lines`, since members are made in this order and the history uses
    // both, perhaps already while it is opening.
    ContentHistory history{tmp / "data", [this](const std::string& line) { lines.push_back(line); }};
};

TEST_F(ContentValidationTest, AManifestValueOfTheWrongTypeOrRangeIsRefusedByName) {
    // `field` is the start of the message after the file name. It is searched for, not compared
    // whole, so the limits printed after "outside" are not fixed here.
    struct Case {
        const char* field;
        std::function<void(json&)> damage;
    };
    // Type and range are told apart: 2.5 is no whole number, while 99999999999 is one, though more
    // than 32 bits hold, and must be refused, not wrapped to a smaller number. The repeated pack
    // is reported at index 1, the second of the two entries.
    const Case cases[] = {
        {"contentVersion: not a whole number", [](json& m) { m["contentVersion"] = "abc"; }},
        {"contentVersion: not a whole number", [](json& m) { m["contentVersion"] = 2.5; }},
        {"contentVersion: outside", [](json& m) { m["contentVersion"] = 99999999999; }},
        {"contentVersion: outside", [](json& m) { m["contentVersion"] = -1; }},
        {"contentVersion: missing", [](json& m) { m.erase("contentVersion"); }},
        {"treeMd5: not a text", [](json& m) { m["treeMd5"] = 7; }},
        {"packs: not a list", [](json& m) { m["packs"] = json::object(); }},
        {"packs[0]: not an object", [](json& m) { m["packs"][0] = "figures.zip"; }},
        {"packs[0].path: not a text", [](json& m) { m["packs"][0]["path"] = 5; }},
        {"packs[0].path: unsafe path", [](json& m) { m["packs"][0]["path"] = "../figures.zip"; }},
        {"packs[0].size: not a byte count", [](json& m) { m["packs"][0]["size"] = "12"; }},
        {"packs[0].size: not a byte count", [](json& m) { m["packs"][0]["size"] = -1; }},
        {"packs[0].md5: not 32 hexadecimal digits", [](json& m) { m["packs"][0]["md5"] = "zz"; }},
        {"packs[0].scale: not a text", [](json& m) { m["packs"][0]["scale"] = 3; }},
        {"packs[0].scale: not MD, SD or HD", [](json& m) { m["packs"][0]["scale"] = "XL"; }},
        {"packs[1].path: \"data/figures/figures.zip\" listed twice",
         [](json& m) { m["packs"].push_back(m["packs"][0]); }},
        {"manifest: not an object", [](json& m) { m = json::array(); }},
    };
    for (const auto& c : cases) {
        // Builds from scratch for each case, so damage from one case does not carry over to the
        // next.
        secondBuild(c.damage);
        EXPECT_FALSE(history.publish(packs.folder())) << c.field;
        EXPECT_NE(lastLine().find(std::string("content build refused: manifest.json: ") + c.field),
                  std::string::npos)
            << lastLine();
        EXPECT_EQ(history.latest(), 1) << c.field;
    }
    // The same build mended is published.
    secondBuild([](json&) {});
    // Shows that the damage alone caused the refusals, and that they used up no number: the next
    // version is 2.
    EXPECT_TRUE(history.publish(packs.folder()));
    EXPECT_EQ(history.latest(), 2);
}

TEST_F(ContentValidationTest, AContentFileThatClientsCouldNotUseRefusesItsBuild) {
    // A style table with a usable size, 40 within 1..512. The extra braces make MENU_QUIT a list
    // of one object, hence the [0] in the expected messages.
    const json style = {
        {"data", {{"MENU_QUIT", {{{"TEXT_TITLE", {{"NAME", "blockheavy"}, {"SIZE", 40}}}}}}}}};
    // Works on a copy with a single field replaced, so a case has one fault and the shared table
    // stays intact.
    auto styleWith = [&](const char* field, json value) {
        json table = style;
        table["data"]["MENU_QUIT"][0]["TEXT_TITLE"][field] = std::move(value);
        return table.dump();
    };
    struct Case {
        std::string pack;
        test::ZipEntries entries;
        std::string why;
    };
    // A file is named by its pack's folder and its entry: 1.json of location_1 in
    // data/levels/levels.zip becomes data/levels/location_1/1.json. Frames are looked up by number
    // from 1 to totalF, so with totalF 2 and a list for "1" alone, the message names data.2.
    const Case cases[] = {
        {"font/font.zip",
         {{"FONTS_MOB.json", styleWith("SIZE", 1e20)}},
         "font/FONTS_MOB.json: data.MENU_QUIT[0].TEXT_TITLE.SIZE: 1e+20 outside 1..512"},
        {"font/font.zip",
         {{"FONTS_MOB.json", styleWith("SIZE", 0)}},
         "font/FONTS_MOB.json: data.MENU_QUIT[0].TEXT_TITLE.SIZE: 0 outside 1..512"},
        {"font/font.zip",
         {{"FONTS_MOB.json", styleWith("SIZE", "big")}},
         "font/FONTS_MOB.json: data.MENU_QUIT[0].TEXT_TITLE.SIZE: not a number"},
        {"font/font.zip",
         {{"FONTS_MOB.json", styleWith("NAME", 3)}},
         "font/FONTS_MOB.json: data.MENU_QUIT[0].TEXT_TITLE.NAME: not a text"},
        {"font/font.zip", {{"FONTS_SN.json", "{\"data\": []}"}}, "font/FONTS_SN.json: data: not an object"},
        {"anim_mob/gui/gui.zip",
         {{"MENU_QUIT_V.json", "{\"info\": {\"totalF\": \"8\"}, \"data\": {}}"}},
         "anim_mob/gui/MENU_QUIT_V.json: info.totalF: not a frame count from 1 to 100000"},
        {"anim_mob/gui/gui.zip",
         {{"MENU_QUIT_V.json", "{\"info\": {\"totalF\": 2}, \"data\": {\"1\": []}}"}},
         "anim_mob/gui/MENU_QUIT_V.json: data.2: not a list"},
        {"data/levels/levels.zip",
         {{"location_1/1.json", "{\"cells\": [1, 2"}},
         "data/levels/location_1/1.json: not JSON"},
    };
    for (const auto& c : cases) {
        secondBuildWithPack(c.pack, c.entries);
        EXPECT_FALSE(history.publish(packs.folder())) << c.why;
        // Compared whole, unlike the manifest cases, so changing the wording of a message means
        // changing this table.
        EXPECT_EQ(lastLine(), "content build refused: " + c.why);
        EXPECT_EQ(history.latest(), 1);
    }
}

TEST_F(ContentValidationTest, APackThatIsNoZipOrFailsItsChecksumIsRefused) {
    packs.clear();
    // The text begins with the letters PK, as a zip does, so a look at the first two bytes would
    // not be enough to refuse it.
    packs.zip("data/figures/figures.zip", {{"money.json", "{\"coins\":2}"}})
        .raw("music/music.zip", "PK this is no zip at all")
        .write(2);
    EXPECT_FALSE(history.publish(packs.folder()));
    EXPECT_EQ(lastLine(), "content build refused: music/music.zip: not a zip archive");

    // Stored without compression, so one flipped byte of the entry leaves the archive readable.
    packs.clear();
    packs.zip("data/figures/figures.zip", {{"money.json", "{\"coins\":2}"}});
    test::writeZip(tmp / "stored.zip", {{"ru.xml", std::string(200, 'x')}}, /*stored=*/true);
    std::string bytes = test::readAll(tmp / "stored.zip");
    // The entry's name has a single x, so a run of ten can only be the stored text, and the byte
    // five further on is still inside it. Compressed data would not hold such a run.
    const auto at = bytes.find("xxxxxxxxxx");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 5] = 'y';
    // The byte is flipped before the manifest is written, so the archive passes as listed and the
    // fault comes out when the entry itself is read. The message therefore names the unpacked
    // file, not the pack.
    packs.raw("localization/localization.zip", bytes).write(2);
    EXPECT_FALSE(history.publish(packs.folder()));
    EXPECT_EQ(lastLine(), "content build refused: localization/ru.xml: damaged in its pack (size or CRC)");
    EXPECT_EQ(history.latest(), 1);
}

TEST_F(ContentValidationTest, TheServiceStartsOnARefusedBuildAndServesThePreviousOne) {
    // Replaces the build in the packs folder; version 1 now lives on in the data folder alone, put
    // there by SetUp.
    secondBuild([](json& m) { m["contentVersion"] = "abc"; });
    HttpFront front([](const std::string&) {});
    ServerOptions options;
    options.dataDir = tmp / "data";
    options.contentDir = packs.folder();
    // A refused build does not stop the registration: the reason goes to the log and the service
    // carries on with the version it finds in the data folder.
    auto served = registerUpdateService(front, options, [this](const std::string& l) { lines.push_back(l); });
    ASSERT_GT(front.start("127.0.0.1", 0), 0);
    httplib::Client client("127.0.0.1", front.port());
    auto version = client.Get("/assets/mobile_assets/update.php?version=&build=0.1.0&platform=web");
    ASSERT_TRUE(version);
    EXPECT_EQ(json::parse(version->body)["contentVersion"], 1);
    auto pack = client.Get("/assets/mobile_assets/web/v.0.1.0.1/data/figures/figures.zip");
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->status, 200);
    // The whole log is searched, as the service may write more lines after the refusal.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "content build refused: manifest.json: contentVersion: not a whole number"),
              lines.end());
    // Ends the serving while the history and the client still exist.
    front.stop();
}

}  // namespace
}  // namespace nestora::server
