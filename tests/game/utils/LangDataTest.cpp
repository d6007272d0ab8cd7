/*
 * Checks how LangData turns localization documents into the texts of the game. A test registers
 * small XML documents by language code, then loads or switches the language; the fixture's hook
 * hands the matching document to the loader, and the lookups that follow show what was stored.
 * Registering has to come before loading. Built-in texts, read through getEmbed, need no document.
 */
#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "tests/game/figures/ProfileFixture.h"

namespace nestora::test {
namespace {

class LangDataTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // A code without a registered document yields null, so a test can leave a language out
        // simply by not calling document for it.
        AssetObjects::getLocalizationXml =
            [this](const std::string& code) -> std::shared_ptr<pugi::xml_document> {
            auto it = docs.find(code);
            return it == docs.end() ? nullptr : it->second;
        };
    }
    // The body goes into the root unescaped, so it must be well-formed XML. ASSERT_TRUE leaves
    // only this helper: after a parse failure docs is unchanged and the test runs on.
    void document(const std::string& code, const std::string& body) {
        auto doc = std::make_shared<pugi::xml_document>();
        ASSERT_TRUE(doc->load_string(
            ("<LocalizationText localization_name='" + code + "'>" + body + "</LocalizationText>").c_str()));
        docs[code] = doc;
    }
    std::map<std::string, std::shared_ptr<pugi::xml_document>> docs;
};

TEST_F(LangDataTest, MissingKeysGiveTheKeyWithItsPlaceholdersFilled) {
    EXPECT_EQ(LangData::get("no_such_key"), "no_such_key");
    // One argument fills {0} only; a placeholder with no matching argument stays as written.
    EXPECT_EQ(LangData::getText("gift {0} of {1}", {"3"}), "gift 3 of {1}");
    EXPECT_EQ(LangData::getTextsVector("nothing"), std::vector<std::string>{"nothing"});
}

TEST_F(LangDataTest, DocumentTextsWithLineBreaksAndPlaceholders) {
    // In this raw string \n is a backslash and a letter. The lookup turns the pair into a real
    // line break, which the plain literal below expects.
    document("ru", R"(<two>one\ntwo\nthree</two><win>{0} из {1}, {0}</win><empty></empty>)");
    LangData::loadLangByLocal();
    EXPECT_EQ(LangData::currentLang(), "ru");
    EXPECT_EQ(LangData::get("two"), "one\ntwo\nthree");
    EXPECT_EQ(LangData::getText("win", {"2", "3"}), "2 из 3, 2");
    EXPECT_EQ(LangData::getText("win", {}), "{0} из {1}, {0}");
    // An empty element counts as a missing one, so the key comes back.
    EXPECT_EQ(LangData::get("empty"), "empty");
    EXPECT_TRUE(LangData::getTextsVector("two").empty()) << "line breaks are no speech-line markers";
}

TEST_F(LangDataTest, SpeechLinesEndTwoCharactersAfterEachMarker) {
    document("ru", R"(<say>A\ns1 B\ns2 C</say><lines>x\ny\ns3</lines>)");
    LangData::loadLangByLocal();
    // The marker is \ns. The first line ends after the digit and the blank, and the next begins at
    // that same blank, so the blank appears in both. The trailing C, with no marker after it, is
    // dropped.
    EXPECT_EQ(LangData::getTextsVector("say"), (std::vector<std::string>{"A\\ns1 ", " B\\ns2 "}));
    EXPECT_EQ(LangData::getTextsVector("lines"), (std::vector<std::string>{"x\\ny\\ns3"}))
        << "a marker at the very end keeps its digit; line breaks stay as written";
}

TEST_F(LangDataTest, BuiltInTextsFollowTheLanguage) {
    EXPECT_EQ(LangData::getEmbed("ok"), "ok") << "no language chosen yet";
    // Called for its effect: it chooses the language, after which the same key gives Cyrillic
    // letters.
    LangData::getLang();
    EXPECT_EQ(LangData::getEmbed("ok"), "ок");
    EXPECT_EQ(LangData::getEmbed("email_sent_from"), "Отправлено с ");
    // Unlike get, an unknown built-in key gives an empty text and an error line in the log.
    EXPECT_EQ(LangData::getEmbed("unknown"), "");
    EXPECT_NE(Log::getInstanse().getLog().find("EMBED TEXT ERROR (LangData.get) unknown  FOR LANG  ru"),
              std::string::npos);
    LangData::switchLangTo(LangData::EN);
    EXPECT_EQ(LangData::getEmbed("ok"), "ok");
}

TEST_F(LangDataTest, SwitchKeepsTheTextsTheNewLanguageLacks) {
    document("ru", "<hello>Привет</hello><bye>Пока</bye>");
    document("eng", "<hello>Hello</hello>");
    LangData::loadLangByLocal();
    // Recording has to start before the switch that sends the event.
    record({EngineEvents::CHANGE_LANGUAGE});
    LangData::switchLangTo("eng");
    EXPECT_EQ(LangData::get("hello"), "Hello");
    EXPECT_EQ(LangData::get("bye"), "Пока");
    EXPECT_EQ(vintor().get("lang"), nlohmann::json("eng"));
    EXPECT_EQ(sent(EngineEvents::CHANGE_LANGUAGE).size(), 1u);
    EXPECT_EQ(LangData::getLang(), "ru") << "this build speaks Russian only";
}

TEST_F(LangDataTest, DocumentWithAnotherRootIsRefused) {
    auto doc = std::make_shared<pugi::xml_document>();
    doc->load_string("<Other><hello>x</hello></Other>");
    docs["ru"] = doc;
    LangData::loadLangByLocal();
    EXPECT_EQ(LangData::get("hello"), "hello");
}

TEST_F(LangDataTest, JackpotTextListsThePrizesAndAddsTheAmuletLine) {
    document("ru",
             "<jp>Won: {0}; {1}; {2}</jp><desc_jackpot_1>{0} eggs</desc_jackpot_1>"
             "<desc_jackpot_3>{0} x {1}</desc_jackpot_3><names_pick>picks</names_pick>"
             "<name_life>Life amulet</name_life><prize_jackpot_add>See the amulets!</prize_jackpot_add>");
    LangData::loadLangByLocal();
    // Money fills {0} with 300, the booster fills its count and the text of names_pick, and the
    // amulet gives its name alone. The wheel entry leaves nothing in the result.
    LangData::wonJackpotElements = [] {
        return nlohmann::json::parse(R"([{"type":"money","add":300},{"type":"booster","add":"pick","count":2},
                                          {"type":"amulet","add":"life"},{"type":"wheel"}])");
    };
    EXPECT_EQ(LangData::getTextWheel("jp"), "Won: 300 eggs; 2 x picks; Life amulet\nSee the amulets!");
}

}  // namespace
}  // namespace nestora::test
