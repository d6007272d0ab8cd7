/*
 * Tests the content lint on a complete little asset tree and the data object rules on bare JSON.
 * goodTree writes files that agree with one another, a test then changes or removes some of them,
 * and ContentLint::run reports errors and, separately, what it could not check. The table tests
 * look for an expected piece of text among the reported errors, so further errors from the same
 * change do not disturb them. A new lint rule usually means extending goodTree first, since the
 * untouched tree must stay free of errors.
 */
#include "tools/content-lint/ContentLint.h"
#include "tools/content-lint/DataObjectRules.h"

#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace nestora::content {
namespace {

namespace fs = std::filesystem;
using nestora::test::writeAll;
using nlohmann::json;

// A small tree that passes the lint; each test spoils one thing.
void goodTree(const fs::path& a) {
    // The entries here are needed by name, not just by shape: a money list without buy_pets, for
    // example, is an error in the rules test below.
    writeAll(a / "data/figures/money.json", R"([{"for":"thnx","price":50},{"for":"request_money","price":30},
        {"for":"invited_friend","price":5},{"for":"life_cost","price":90},{"for":"add_moves","price":60},
        {"for":"buy_pets","price":120},{"for":"firstConnectBonus","price":777}])");
    writeAll(a / "data/figures/prices.json",
             R"({"bonus_quest":1,"start_game":2,"count_step_add":5,"time_live_request":24,
        "max_location":13,"realRate":1,"coinsRate":10})");
    // Builds records keyed "1" to "8". The id is written as a text, because a numeric id is
    // refused, and the three packs are objects for the same reason: the rules ask for those types.
    std::string boosters = "{";
    const char* names[] = {"pick", "ball", "petard", "nippers", "key", "spring", "stepCancel", "rainbow"};
    for (int i = 0; i < 8; ++i) {
        std::string pack = R"({"count":1,"price":10,"sale":0})";
        // The comma goes in front of every record but the first, which keeps the joined text valid
        // JSON without trimming the end.
        boosters += std::string(i ? "," : "") + "\"" + std::to_string(i + 1) + "\":{\"id\":\"" +
                    std::to_string(i + 1) + "\",\"name\":\"" + names[i] +
                    "\",\"price\":10,\"need\":1,\"type\":\"booster\",\"image\":\"X\"," +
                    "\"count\":1,\"share\":0,\"count_uses_on_level\":3,\"pack_1\":" + pack +
                    ",\"pack_2\":" + pack + ",\"pack_3\":" + pack + "}";
    }
    writeAll(a / "data/figures/boosters.json", boosters + "}");
    std::string amulets = "[";
    const char* am[] = {"life",          "regeneration", "prosperity", "visibility",
                        "strengthening", "veseliya",     "sitosti"};
    // Amulets differ from boosters in form: they are a list, and their id is a number counted from
    // 1.
    for (int i = 0; i < 7; ++i)
        amulets += std::string(i ? "," : "") + "{\"id\":" + std::to_string(i + 1) + ",\"name\":\"" + am[i] +
                   "\",\"price\":100,\"title\":\"T\",\"need\":1}";
    writeAll(a / "data/figures/amuletes.json", amulets + "]");
    writeAll(a / "data/figures/bestShop.json", R"({"1":{"type":"booster","name":"pick","price":10}})");
    writeAll(a / "data/figures/freeBooster.json", R"({"booster":["pick"]})");
    writeAll(a / "data/figures/quests.json",
             R"([{"id":"q","type":"map","target":"level","action":"complete","count":1}])");
    writeAll(a / "data/figures/cointPrice.json",
             R"({"data":[{"egg":100,"price":"75","bonus":0,"percent":0}]})");
    // A field row has nine cells, so height 1 needs exactly nine entries: a null, a stone, six
    // nulls and an egg. A green level also needs blocksPercent, and the star thresholds must fall
    // from first to last.
    writeAll(
        a / "data/levels/test/location-0-level-0.json",
        R"({"type":"green","height":1,"fieldData":[null,{"type":"stone"},null,null,null,null,null,null,{"type":"egg"}],
            "starPoints":[3,2,1],"blocksPercent":50})");
    // Both languages carry the same single key. MENU_V uses TEXT_TITLE as a label, and a label has
    // to have its text in every language.
    writeAll(a / "localization/ru.xml",
             R"(<LocalizationText localization_name="ru"><TEXT_TITLE>Т</TEXT_TITLE></LocalizationText>)");
    writeAll(a / "localization/eng.xml",
             R"(<LocalizationText localization_name="eng"><TEXT_TITLE>T</TEXT_TITLE></LocalizationText>)");
    writeAll(a / "textures/gui_mob/GUI_1_SD.png", "png");
    // The frames of GUI_BUSTER are stored with four-digit numbers, and there is no picture called
    // plain GUI_BUSTER. The layout part GUI_BUSTER__2 below must still be matched to them.
    writeAll(a / "textures/gui_mob/GUI_1_SD.xml", R"(<TextureAtlas imagePath="GUI_1_SD.png">
        <SubTexture name="BTN_OK"/><SubTexture name="GUI_BUSTER0001"/><SubTexture name="GUI_BUSTER0002"/></TextureAtlas>)");
    writeAll(a / "textures/gui_mob/GUI_2_SD.png", "png");
    // STAR sits in the second atlas of the same folder, so parts are looked up across the whole
    // family, and a name may appear in only one of its atlases.
    writeAll(a / "textures/gui_mob/GUI_2_SD.xml",
             R"(<TextureAtlas imagePath="GUI_2_SD.png"><SubTexture name="STAR"/></TextureAtlas>)");
    // One frame with the different kinds of part: a plain picture, a numbered part with several
    // picture frames, a numbered part with a single picture, a text label, a nested clip, and a
    // nested clip that exists only as a _V and _H pair. The suffix after the double underscore is
    // not part of the picture name, so STAR__1 stands for STAR.
    writeAll(a / "anim_mob/gui/MENU_V.json", R"({"info":{"totalF":1},"data":{"1":[
        {"BTN_OK":{"X":0,"Y":0,"XS":100,"YS":100,"R":0}},{"GUI_BUSTER__2":{"X":0,"Y":0,"XS":100,"YS":100,"R":0}},
        {"STAR__1":{"X":0,"Y":0,"XS":100,"YS":100,"R":0}},{"TEXT_TITLE":{"X":0,"Y":0,"XS":100,"YS":100,"R":0}},
        {"ELEMENT":{"X":0,"Y":0,"XS":100,"YS":100,"R":0}},{"PANEL":{"X":0,"Y":0,"XS":100,"YS":100,"R":0}}]}})");
    // The landscape variant has to exist, but it need not repeat the parts of the portrait one;
    // BTN_OK alone is enough.
    writeAll(a / "anim_mob/gui/MENU_H.json", R"({"info":{"totalF":1},"data":{"1":[
        {"BTN_OK":{"X":0,"Y":0,"XS":100,"YS":100,"R":0}}]}})");
    // This clip has no orientation suffix, so MENU_V's part ELEMENT finds it under its own name.
    writeAll(a / "anim_mob/gui/ELEMENT.json", R"({"info":{"totalF":1},"data":{"1":[]}})");
    // A nested element that phones fetch by orientation.
    writeAll(a / "anim_mob/gui/PANEL_V.json", R"({"info":{"totalF":1},"data":{"1":[]}})");
    writeAll(a / "anim_mob/gui/PANEL_H.json", R"({"info":{"totalF":1},"data":{"1":[]}})");
    // The two sounds show both accepted openings of an mp3: an ID3 tag here, and a bare MPEG frame
    // header in the next file.
    writeAll(a / "music/pop.mp3", "ID3....");
    writeAll(a / "music/menu3_1.mp3", "\xFF\xFB\x90\x00");
}

// The sound names handed to the lint. They must match goodTree's music folder exactly, since a
// listed sound without a file and a file without a listed sound are both errors.
const std::vector<std::string> kSounds = {"pop", "menu3_1"};

// An empty clip layout of `frames` frames with the labels given, in both orientations.
void clipLayout(const fs::path& a, const std::string& key, int frames, const std::string& states) {
    // Frame keys count from 1 and there are as many as totalF says, because a gap is reported as a
    // missing frame. Two frames give "1":[],"2":[].
    std::string data;
    for (int f = 1; f <= frames; ++f)
        data += std::string(f > 1 ? "," : "") + "\"" + std::to_string(f) + "\":[]";
    // states is pasted in as it stands, so the caller must pass valid JSON: a list holding one
    // object of label names and frame numbers.
    const std::string text = R"({"info":{"totalF":)" + std::to_string(frames) + R"(,"states":)" + states +
                             R"(},"data":{)" + data + "}}";
    for (const char* suffix : {"_V", "_H"}) writeAll(a / "anim_mob/ingame" / (key + suffix + ".json"), text);
}

TEST(ContentLint, AGoodTreePasses) {
    test::TempDir dir;
    goodTree(dir / "assets");
    auto report = ContentLint::run(dir / "assets", kSounds);
    // The streamed text is evaluated only when the expectation fails, which is when the list has a
    // first element; front() is never called on an empty list here.
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();
    // No bitmap font in this tree: the lint says so instead of passing it silently.
    ASSERT_EQ(report.unchecked.size(), 1u);
    EXPECT_NE(report.unchecked[0].find("fonts"), std::string::npos);
}

TEST(ContentLint, FindsWhatIsMissingOrTwice) {
    struct Case {
        const char* what;
        // Receives the assets folder after goodTree has filled it, and may overwrite, add or
        // remove files.
        std::function<void(const fs::path&)> spoil;
        // A piece of the expected error, not necessarily the whole line.
        const char* message;
    };
    const std::vector<Case> cases = {
        {"landscape variant of a portrait layout",
         [](const fs::path& a) { fs::remove(a / "anim_mob/gui/MENU_H.json"); },
         "anim_mob/gui/MENU_V.json: MENU_V has no landscape variant MENU_H"},
        {"picture a layout names",
         [](const fs::path& a) {
             // Overwrites the landscape file instead of deleting it, so the pair stays complete
             // and the unknown picture is what remains to be found.
             writeAll(
                 a / "anim_mob/gui/MENU_H.json",
                 R"({"info":{"totalF":1},"data":{"1":[{"BTN_NONE":{"X":0,"Y":0,"XS":100,"YS":100,"R":0}}]}})");
         },
         "anim_mob/gui/MENU_H.json: MENU_H: part BTN_NONE shows \"BTN_NONE\", which no atlas holds"},
        {"text key a layout names",
         [](const fs::path& a) {
             // The TEXT_ name makes this part a label, so it is looked up in the language
             // documents and not in the atlases.
             writeAll(
                 a / "anim_mob/gui/MENU_H.json",
                 R"({"info":{"totalF":1},"data":{"1":[{"TEXT_NONE":{"X":0,"Y":0,"XS":100,"YS":100,"R":0}}]}})");
         },
         "MENU_H: label TEXT_NONE has no text in every language"},
        {"unplayable layout",
         [](const fs::path& a) {
             // totalF promises two frames while data holds only the first.
             writeAll(a / "anim_mob/gui/MENU_H.json", R"({"info":{"totalF":2},"data":{"1":[]}})");
         },
         "anim_mob/gui/MENU_H.json: MENU_H: frame 2 is missing"},
        {"name twice in one atlas family",
         [](const fs::path& a) {
             // BTN_OK is already in GUI_1_SD. This also takes STAR out of the tree, but the case
             // asks only for the message about the double name.
             writeAll(a / "textures/gui_mob/GUI_2_SD.xml",
                      R"(<TextureAtlas imagePath="GUI_2_SD.png"><SubTexture name="BTN_OK"/></TextureAtlas>)");
         },
         "picture BTN_OK is also in atlas GUI_1_SD of the same family"},
        {"font page",
         [](const fs::path& a) {
             // The font document starts with a UTF-8 byte order mark and a line break. The lint
             // has to read past both to reach the page name, whose picture was never written.
             writeAll(a / "font/SD/sansus.fnt",
                      "\xEF\xBB\xBF\n<font><pages><page id=\"0\" file=\"sansus.png\"/></pages></font>");
         },
         "font/SD/sansus.fnt: its page picture \"sansus.png\" does not exist"},
        {"atlas picture", [](const fs::path& a) { fs::remove(a / "textures/gui_mob/GUI_2_SD.png"); },
         "textures/gui_mob/GUI_2_SD.xml: its picture \"GUI_2_SD.png\" does not exist"},
        {"catalogue field",
         [](const fs::path& a) { writeAll(a / "data/figures/prices.json", R"({"bonus_quest":1})"); },
         "data/figures/prices.json: prices: \"start_game\" is missing or not a whole number"},
        {"catalogue", [](const fs::path& a) { fs::remove(a / "data/figures/quests.json"); },
         "the data object \"quests\" is missing"},
        {"broken JSON", [](const fs::path& a) { writeAll(a / "data/figures/bestShop.json", "{"); },
         "data/figures/bestShop.json: is not JSON"},
        {"level record",
         [](const fs::path& a) {
             // The thresholds rise instead of fall. The record also lacks the fields a blue level
             // needs, which may add errors of its own.
             writeAll(a / "data/levels/test/location-0-level-0.json",
                      R"({"type":"blue","starPoints":[1,2,3]})");
         },
         "location-0-level-0: \"starPoints\" must be three whole numbers, highest first"},
        {"level in another location's folder",
         [](const fs::path& a) {
             // The record itself is complete for a golden level; only its place is wrong, as
             // location 3 lies in the folder of location 2.
             writeAll(a / "data/levels/location_2/location-3-level-1.json",
                      R"({"type":"golden","starPoints":[3,2,1],"steps":5})");
         },
         "location-3-level-1.json: lies in the folder of another location"},
        {"sound", [](const fs::path& a) { fs::remove(a / "music/pop.mp3"); },
         "music/pop.mp3: missing or not an mp3"},
        {"not an mp3", [](const fs::path& a) { writeAll(a / "music/pop.mp3", "RIFF"); },
         "music/pop.mp3: missing or not an mp3"},
        {"stray sound", [](const fs::path& a) { writeAll(a / "music/old.mp3", "ID3"); },
         "music/old.mp3: no sound of the game"},
        {"language", [](const fs::path& a) { fs::remove(a / "localization/eng.xml"); },
         "localization: no document of language \"eng\""},
        {"key in one language only",
         [](const fs::path& a) {
             // Only the English document gains TEXT_B, so the message must name the Russian one as
             // the language that lacks it.
             writeAll(
                 a / "localization/eng.xml",
                 R"(<LocalizationText localization_name="eng"><TEXT_TITLE>T</TEXT_TITLE><TEXT_B>B</TEXT_B></LocalizationText>)");
         },
         "localization: language \"ru\" lacks key TEXT_B"},
        {"asset name twice in a group",
         [](const fs::path& a) {
             // The asset name is the file name without folder and extension, so this clip collides
             // with data/figures/money.json, although the two lie in different folders and hold
             // different things.
             writeAll(a / "anim_mob/gui/money.json", R"({"info":{"totalF":1},"data":{"1":[]}})");
         },
         "its asset name is also given by"},
        {"file in no group", [](const fs::path& a) { writeAll(a / "textures/other/X.png", "png"); },
         "textures/other/X.png: lies in no folder that an asset group loads"},
        {"the in-level screen without its mask",
         [](const fs::path& a) {
             // The layout is playable and has its GAME_FIELD, so the absent REDMASK is what the
             // expected message is about.
             writeAll(
                 a / "anim_mob/ingame/MENU_INGAME_V.json",
                 R"({"info":{"totalF":1},"data":{"1":[{"GAME_FIELD":{"X":0,"Y":0,"XS":100,"YS":100,"R":0}}]}})");
         },
         "anim_mob/ingame/MENU_INGAME_V.json: MENU_INGAME_V has no part REDMASK"},
        {"font style table names a font that is not there",
         [](const fs::path& a) {
             // A tree without bitmap fonts gets its fonts listed as unchecked. This case therefore
             // adds one complete font, so that there is something to compare the unknown name
             // sansus with.
             writeAll(a / "font/blockheavy.png", "png");
             writeAll(a / "font/blockheavy.fnt",
                      R"(<font><pages><page id="0" file="blockheavy.png"/></pages></font>)");
             writeAll(a / "data/figures/FONTS_MOB.json",
                      R"({"data":{"MENU":[{"TEXT_TITLE":{"NAME":"sansus","SIZE":20,"RGB":"#FFFFFF"}}]}})");
         },
         "FONTS_MOB.json: MENU/TEXT_TITLE: font sansus is not in the tree"},
        {"font style entry of a numbered part",
         [](const fs::path& a) {
             // The style belongs to the name without its number. This is reported even though the
             // tree has no font to compare with.
             writeAll(a / "data/figures/FONTS_MOB.json",
                      R"({"data":{"MENU":[{"TEXT_PRICE__1":{"NAME":"sansus","SIZE":20,"RGB":"#FFFFFF"}}]}})");
         },
         "FONTS_MOB.json: MENU/TEXT_PRICE__1: numbered parts take the style of TEXT_PRICE"},
        {"a booster clip's cue frame outside its segment",
         [](const fs::path& a) {
             // The cue frame 80 comes from the lint, not from this data. It is inside the 90
             // frames of the clip but past delete2 at 70, so the segment from 11 to 70 misses it.
             clipLayout(a, "TIME_FX", 90, R"([{"start":1,"pause":10,"action":11,"delete2":70}])");
         },
         "TIME_FX_V: the cue at frame 80 (80) lies outside its segment action to delete2"},
        {"a spring ring label after the action's end",
         [](const fs::path& a) {
             // Four ring labels lie between action at 11 and delete2 at 100. DESTROY19 at 110 does
             // not, although the clip runs to 120. The message names the landscape file, while the
             // case before names the portrait one; clipLayout writes both.
             clipLayout(a, "PRUJINKA_ACTIVE", 120,
                        R"([{"action":11,"DESTROY5":20,"DESTROY46":28,"DESTROY37":36,"DESTROY28":44,)"
                        R"("DESTROY19":110,"delete2":100}])");
         },
         "PRUJINKA_ACTIVE_H: the cue at label DESTROY19 (110) lies outside its segment action to delete2"},
        {"a booster clip without its segment",
         [](const fs::path& a) { clipLayout(a, "LOJKA_ANIMATION", 70, R"([{"action":11}])"); },
         "LOJKA_ANIMATION_V lacks the segment action to delete"},
    };
    // Each case gets a new folder and a new good tree, so no damage carries over to the next one.
    for (const auto& c : cases) {
        test::TempDir dir;
        goodTree(dir / "assets");
        c.spoil(dir / "assets");
        auto report = ContentLint::run(dir / "assets", kSounds);
        bool found = false;
        // Searches every error, since one change can cause several and their order is not fixed by
        // this test.
        for (const auto& e : report.errors) found = found || e.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": expected \"" << c.message << "\", got "
                           << (report.errors.empty() ? std::string("nothing") : report.errors.front());
    }
}

TEST(ContentLint, SaysWhatItCannotCheckWithoutAtlases) {
    test::TempDir dir;
    goodTree(dir / "assets");
    // With the textures gone, the picture parts of the layouts can no longer be judged. They must
    // move from the errors to the unchecked list, otherwise a tree without art could not pass.
    fs::remove_all(dir / "assets/textures");
    auto report = ContentLint::run(dir / "assets", kSounds);
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();
    std::string all;
    // Joined into one text so that the searches below do not depend on which entry holds which
    // name.
    for (const auto& u : report.unchecked) all += u + "\n";
    EXPECT_NE(all.find("the tree holds no atlas yet"), std::string::npos) << all;
    EXPECT_NE(all.find("picture or clip BTN_OK"), std::string::npos) << all;
    EXPECT_NE(all.find("picture or clip STAR"), std::string::npos) << all;
}

TEST(DataObjectRules, CataloguesNeedWhatTheirReadersRead) {
    struct Case {
        // Selects the rules; the same JSON can be right for one object and wrong for another.
        const char* name;
        const char* object;
        const char* message;
    };
    // The cases fix how places are named as well as what is wrong. List entries count from 1,
    // while records of a keyed object are named by their key in quotes. Numbers and texts are not
    // interchangeable: a price of "1" fails, and so does a booster id of 1. Shop rows must start
    // at "1", so an object that holds only "2" lacks row 1.
    const Case cases[] = {
        {"money", R"([{"for":"thnx","price":1}])", "money: has no entry for \"buy_pets\""},
        {"money", R"([{"for":"thnx","price":"1"}])",
         "money: entry 1: \"price\" is missing or not a whole number"},
        {"boosters", R"({"1":{"id":1}})", "boosters: record \"1\": \"id\" is missing or not a text"},
        {"boosters", R"([{"id":"1","name":"pick"}])",
         "boosters: record 1: \"pack_1\" is missing or not an object"},
        {"boosters", R"([])", "boosters: holds no records"},
        {"amuletes", R"([{"id":1,"name":"life","price":1,"title":"t","need":1}])",
         "amuletes: has no amulet named \"sitosti\""},
        {"bestShop", R"({"2":{"type":"booster","name":"x","price":1}})", "bestShop: row 1 is missing"},
        {"bestShop", R"({"1":{"type":"varan_sale","name":"x","price":1}})",
         "a \"varan_sale\" row needs an \"or_buy\" row"},
        {"freeBooster", R"({"boosters":[]})", "freeBooster: needs the list \"booster\""},
        {"cointPrice", R"({"data":[{"egg":1,"bonus":0,"percent":0}]})",
         "cointPrice: pack 1: \"price\" is missing"},
        {"quests", R"([{"id":"a","type":"map","target":"level"}])", "quests: quest 1: \"action\" is missing"},
    };
    for (const auto& c : cases) {
        auto errors = DataObjectRules::check(c.name, json::parse(c.object));
        bool found = false;
        for (const auto& e : errors) found = found || e.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.message
                           << " / got: " << (errors.empty() ? std::string("nothing") : errors.front());
    }
}

TEST(DataObjectRules, LevelRecords) {
    struct Case {
        const char* level;
        const char* message;  // empty: valid
    };
    // Thresholds must fall strictly, so 3, 3, 1 is refused. A move limit of 0 or the text "9" is
    // refused too. Height 1 needs nine cells; the last case supplies nine, and its bad cell is
    // number 0, because cells count from 0.
    const Case cases[] = {
        {R"({"type":"blue","starPoints":[3,2,1],"steps":20,"eggsCount":2})", ""},
        {R"({"type":"purple","starPoints":[3,2,1]})", "\"type\" \"purple\" is no level kind"},
        {R"({"type":"blue","starPoints":[3,2],"steps":20,"eggsCount":2})",
         "\"starPoints\" must list three thresholds"},
        {R"({"type":"blue","starPoints":[3,2,1],"eggsCount":2})", "a blue level needs \"steps\""},
        {R"({"type":"green","starPoints":[3,2,1]})", "a green level needs \"blocksPercent\""},
        {R"({"type":"yellow","starPoints":[3,2,1],"steps":0,"eggsCount":1})",
         "the move limit \"steps\" of a yellow level must be a whole number of at least 1"},
        {R"({"type":"golden","starPoints":[3,2,1],"steps":"9"})",
         "the move limit \"steps\" of a golden level"},
        {R"({"type":"green","starPoints":[3,3,1],"blocksPercent":50})",
         "\"starPoints\" must be three whole numbers"},
        {R"({"type":"golden","starPoints":[3,2,1],"steps":5,"height":1,"fieldData":[{"type":"stone"}]})",
         "\"fieldData\" must hold \"height\" x 9 cells"},
        {R"({"type":"golden","starPoints":[3,2,1],"steps":5,"height":1,"fieldData":[{"type":"rock"},null,null,null,null,null,null,null,null]})",
         "cell 0 has no known \"type\""},
    };
    for (const auto& c : cases) {
        auto errors = DataObjectRules::checkLevel("L", json::parse(c.level));
        // The valid case needs its own branch. An empty text is found in any error, so the search
        // below would accept a wrongly refused level, and it would fail a level without errors.
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(errors.empty()) << c.level << ": " << errors.front();
            continue;
        }
        bool found = false;
        for (const auto& e : errors) found = found || e.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.message
                           << " / got: " << (errors.empty() ? std::string("nothing") : errors.front());
    }
}

}  // namespace
}  // namespace nestora::content
