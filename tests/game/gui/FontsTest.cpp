/*
 * Checks how dialog text gets its look and its words. A layout table gives a style for a dialog
 * key and a part name, the style gives a label, and the text functions then fill, wrap or replace
 * what the label shows. The fixture registers its tables and one bitmap font before the style
 * table is read, and a test that changes a table or the platform flag has to run the init step
 * again. Later tests drive the same functions through a built dialog on the stage, and the last
 * ones cover text drawn into cached textures.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/fonts/FontManager.h"
#include "game/gui/dialogs/fonts/RasterText.h"
#include "game/utils/Log.h"
#include "tests/game/gui/ScreenFixture.h"
#include "tests/game/gui/TestPlayers.h"
#include "vexel/display/TextLabel.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/text/BitmapFont.h"
#include "vexel/text/VectorText.h"

namespace nestora::test {
namespace {

class FontTest : public ScreenFixture {
protected:
    // The order matters: the two tables must be in place before FontManager::init reads them. Only
    // "blockheavy" is registered as a bitmap font, so the other names in the tables stand for
    // vector text.
    void SetUp() override {
        ScreenFixture::SetUp();
        addLayout("FONTS_MOB", Json::parse(R"({"data": {
            "MENU_TIPS": [ {"TEXT_TIPS": {"NAME": "sansus2", "SIZE": 24, "RGB": "#12AB34"}} ],
            "MENU_GIFT": [ {"TEXT_ONE": {"NAME": "blockheavy", "SIZE": 30, "RGB": "#FF0000"}},
                           {"TEXT_TITLES": {"NAME": "Verdana", "SIZE": 40, "RGB": "#00FF00"}} ]
        }})"));
        addLayout(
            "FONTS_SN",
            Json::parse(
                R"({"data": {"MENU_TIPS": [ {"TEXT_TIPS": {"NAME": "sn", "SIZE": 9, "RGB": "#000001"}} ]}})"));
        vexel::FontRegistry::registerFont("blockheavy",
                                          std::make_shared<vexel::BitmapFont>("blockheavy", 30, 36, 28));
        FontManager::init();
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        ScreenFixture::TearDown();
    }
};

TEST_F(FontTest, StyleLookup) {
    struct Case {
        std::string key, part, name;
        double size;
        std::string rgb;
    };
    // A "__2" suffix is ignored, so numbered copies of a part share one style. The two misses
    // differ: an unknown part under a known key gives the small pink style, while an unknown key
    // gives blockheavy at 56 in white.
    for (const auto& c : std::vector<Case>{{"MENU_TIPS", "TEXT_TIPS", "sansus2", 24, "#12AB34"},
                                           {"MENU_TIPS", "TEXT_TIPS__2", "sansus2", 24, "#12AB34"},
                                           {"MENU_TIPS", "TEXT_OTHER", "sansus_pink", 9, "0xFF0000"},
                                           {"NO_SUCH", "popup", "blockheavy", 56, "0xFFFFFF"},
                                           {"MENU_GIFT", "TEXT_TITLES", "Verdana", 40, "#00FF00"}}) {
        SCOPED_TRACE(c.key + "/" + c.part);
        FontStyle s = FontManager::getStyle(c.key, c.part);
        EXPECT_EQ(s.NAME, c.name);
        EXPECT_EQ(s.SIZE, c.size);
        EXPECT_EQ(s.RGB, c.rgb);
    }
}

TEST_F(FontTest, FieldsOfTheWrongKindCountAsAbsent) {
    addLayout("FONTS_MOB", Json::parse(R"({"data": {"K": [ {"TEXT_A": {"NAME": 5, "SIZE": "big", "RGB": 7}} ],
                                                    "L": {"TEXT_A": 1}}})"));
    // The table was replaced after SetUp had read it, so it has to be read again.
    FontManager::init();
    FontStyle s = FontManager::getStyle("K", "TEXT_A");
    EXPECT_EQ(s.NAME, "");
    // An absent size stays 0 here. A size that is given as the number 0 is raised to 1 instead, as
    // the clamping test shows.
    EXPECT_EQ(s.SIZE, 0);
    // "L" holds an object where a list of parts is expected, so the key is known but the part is
    // not found, and the fallback for an unknown part applies.
    EXPECT_EQ(FontManager::getStyle("L", "TEXT_A").NAME, "sansus_pink");
    auto label = FontManager::createLabelForDialogs("x", "TEXT_A", "K");
    // The RGB field is a number, not text, so the label falls back to white.
    EXPECT_EQ(label->color(), 0xFFFFFFu);
}

TEST_F(FontTest, BrowserLayoutsReadTheirOwnTable) {
    Config::isMobile = false;
    FontManager::init();
    EXPECT_EQ(FontManager::getStyle("MENU_TIPS", "TEXT_TIPS").NAME, "sn");
}

TEST_F(FontTest, BitmapFontLabelsAreDrawnUntinted) {
    auto bitmap = FontManager::createLabelForDialogs("1", "TEXT_ONE", "MENU_GIFT", 80, 40);
    // The table asks for #FF0000, but a bitmap font carries its own colours and a tint would
    // multiply into them, so the label stays white. The vector label below does take the colour of
    // its style.
    EXPECT_EQ(bitmap->color(), 0xFFFFFFu);
    EXPECT_EQ(bitmap->fontName(), "blockheavy");
    EXPECT_TRUE(bitmap->autoScale());
    auto vector = FontManager::createLabelForDialogs("2", "TEXT_TIPS", "MENU_TIPS", 80, 40);
    EXPECT_EQ(vector->color(), 0x12AB34u);
    EXPECT_EQ(vector->boxWidth(), 80);
}

TEST_F(FontTest, ColourTexts) {
    EXPECT_EQ(FontManager::parseColor("#FF6600"), 0xFF6600u);
    EXPECT_EQ(FontManager::parseColor("0x0000FF"), 0x0000FFu);
    // Text without a "#" or "0x" prefix is not read as a number; the caller's second argument
    // comes back unchanged.
    EXPECT_EQ(FontManager::parseColor("red", 0x123456), 0x123456u);
    EXPECT_EQ(FontManager::parseColor("", 7), 7u);
}

struct FillCase {
    const char* what;
    std::string text, value, shown;
};

TEST_F(FontTest, PlaceholderFilling) {
    // The text is cut at braces and bars, the piece in the middle becomes the value, and a space
    // goes in at a seam that has none. "Ур.{0} из 9" with 5 gains one space before the 5 and none
    // after it, because " из 9" brings its own. An empty side counts as having no space, so "{0}"
    // alone gives " 7 ". In "{0} из {1}" the second pair of braces is cut away too, but its digit
    // stays as text.
    const std::vector<FillCase> cases = {
        {"the placeholder alone", "{0}", "7", " 7 "},
        {"between words", "Уровень {0} пройден", "5", "Уровень 5 пройден"},
        {"tight around it", "Уровень{0}пройден", "5", "Уровень 5 пройден"},
        {"tight on one side", "Ур.{0} из 9", "5", "Ур. 5 из 9"},
        {"no placeholder appends", "Готово", "3", "Готово 3"},
        {"a bar cuts too", "a|0|b", "x", "a x b"},
        {"only the first placeholder", "{0} из {1}", "2", " 2 из 1 "},
        {"empty value", "Ещё {0}", "", "Ещё "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextDialogCreater::fillPlaceholder(c.text, c.value), c.shown);
    }
}

// Every shipped text with a placeholder, filled as the dialogs fill it, keeps its words one space
// from the value: the table writes "Level {0}", and the filler spaces only the seams without one.
TEST_F(FontTest, EveryShippedTextFillsWithoutDoubledSpaces) {
    std::ifstream in(std::string(NESTORA_SOURCE_DIR) + "/content/texts/texts.tsv");
    ASSERT_TRUE(in) << "the text table";
    std::string line;
    int filled = 0;
    while (std::getline(in, line)) {
        // Comments, blank lines and the header row that starts with "key" and a tab hold no texts.
        if (line.empty() || line[0] == '#' || line.rfind("key\t", 0) == 0) continue;
        // Splitting by hand keeps empty cells, also at the end of a row. The first cell is the
        // key, so the texts start at column 1.
        std::vector<std::string> cells(1);
        for (char c : line) {
            if (c == '\t')
                cells.emplace_back();
            else
                cells.back() += c;
        }
        for (size_t column = 1; column < cells.size(); ++column) {
            const std::string& text = cells[column];
            if (text.find("{0}") == std::string::npos) continue;
            SCOPED_TRACE(cells[0] + ": " + text);
            const std::string shown = TextDialogCreater::fillPlaceholder(text, "18");
            EXPECT_EQ(shown.find("  "), std::string::npos) << "\"" << shown << "\"";
            EXPECT_NE(shown.find("18"), std::string::npos) << "\"" << shown << "\"";
            ++filled;
        }
    }
    // Without this count the test would pass on a table in which no placeholder was found.
    EXPECT_GT(filled, 10) << "the table's placeholder texts were read";
}

TEST_F(FontTest, TipsWrapping) {
    // 23 per character: 28 characters reach 650.
    std::string longWord(30, 'a');
    EXPECT_EQ(TextDialogCreater::wrapTips(longWord), longWord);  // never a break before the first word
    std::string w14(14, 'b');
    EXPECT_EQ(TextDialogCreater::wrapTips(w14 + " " + w14), w14 + " " + w14);  // 644: one line
    // Spaces are not counted: 14 + 14 letters make 644, and "cc" would make 30 letters, or 690, so
    // the break goes before it and its space stays at the start of the new line. The word that
    // opens a line is not counted towards it either: "cc" and two more long words share the second
    // line, although their 30 letters would also make 690.
    EXPECT_EQ(TextDialogCreater::wrapTips(w14 + " " + w14 + " cc " + w14 + " " + w14 + " dd"),
              w14 + " " + w14 + "\n cc " + w14 + " " + w14 + "\n dd");
    // The 32 letters make 736, well over the limit, yet "dd" stays on the line: a first word that
    // is too long on its own causes no break after it.
    EXPECT_EQ(TextDialogCreater::wrapTips(longWord + " dd"), longWord + " dd");
    // Characters, not bytes: two 14-letter Russian words fit one line as ASCII ones do.
    const std::string ru14 = "Достопримечате";  // 14 letters, 28 bytes
    // Counted in bytes, each word would be 28 units, or 644, and the second one would be pushed to
    // a new line.
    EXPECT_EQ(TextDialogCreater::wrapTips(ru14 + " " + ru14), ru14 + " " + ru14);
    EXPECT_EQ(TextDialogCreater::wrapTips(ru14 + " " + ru14 + " cc"), ru14 + " " + ru14 + "\n cc");
}

TEST_F(FontTest, SizesOutsideTheSaneRangeAreClampedAndLaidOutInBoundedTime) {
    struct Case {
        double size, kept;
    };
    // The kept range is 1 to 512 with both ends included. The end values themselves and the
    // fraction 24.5 pass through unchanged.
    const Case cases[] = {{1e20, 512}, {3e6, 512}, {0, 1}, {-4, 1}, {512, 512}, {1, 1}, {24.5, 24.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // The log starts empty for each case, so a line from an earlier clamped size cannot
        // satisfy the check of a later one.
        Log::resetForTests();
        addLayout("FONTS_MOB",
                  Json{{"data", {{"K", {{{"TEXT_A", {{"NAME", "blockheavy"}, {"SIZE", c.size}}}}}}}}});
        FontManager::init();
        EXPECT_EQ(FontManager::getStyle("K", "TEXT_A").SIZE, c.kept);
        const bool clamped = c.kept != c.size;
        // The log line must appear exactly when the size was changed, so 512 and 1 are expected to
        // stay silent.
        EXPECT_EQ(Log::getInstanse().getLog().find("[FontManager] size") != std::string::npos, clamped);
        // A long text in a small box shrinks from the clamped size down to one that fits.
        auto label =
            FontManager::createLabelForDialogs("a long text that has to shrink a lot", "TEXT_A", "K", 60, 20);
        EXPECT_LE(label->layout().size, c.kept);
        EXPECT_GE(label->layout().size, 1);
    }
}

class TextModeTest : public FontTest {
protected:
    // One part of 120 by 30 is enough for the text modes, and the part carries the name under
    // which its style and text are looked up. The dialog is shown and one frame is run before a
    // test touches its label.
    std::shared_ptr<TestDialog> built(const std::string& part) {
        auto d = onStage(std::make_shared<TestDialog>(
            "MENU_TIPS", L(layoutOf(1, {{at(part, 0, 0, {{"WIDTH", 120}, {"HEIGHT", 30}})}}))));
        d->show();
        frame();
        return d;
    }
    std::string labelText(TestDialog& d, const std::string& part) {
        auto label = std::dynamic_pointer_cast<vexel::TextLabel>(
            d.part(part)->getChildAt(d.part(part)->numChildren() - 1));
        return label ? label->text() : "<none>";
    }
};

TEST_F(TextModeTest, Modes) {
    texts["TEXT_LEVEL"] = "Уровень {0}";
    texts["KEY_OTHER"] = "Другой {0}";
    texts["KEY_PLAIN"] = "Просто";
    struct Case {
        const char* what;
        std::string langKey, value, mode, shown;
        bool replaced;  // a new label took the old one's place
    };
    // In mode "{0}" the key argument is ignored and the part's own text is filled, while "cz"
    // fills the text of the key. An empty value in "cz" leaves the placeholder's digit, "Другой 0
    // ", whereas the filler called directly with an empty value leaves nothing there. An unknown
    // mode leaves the label as it was built.
    const std::vector<Case> cases = {
        {"{0} reads the part's own text", "KEY_OTHER", "4", "{0}", "Уровень 4 ", false},
        {"this shows the value", "", "42", "this", "42", false},
        {"UPDATE shows the value's text", "", "KEY_PLAIN", "UPDATE", "Просто", false},
        {"as: the value's text in a new label", "", "KEY_PLAIN", "as", "Просто", true},
        {"as: a value that is no key shows itself", "", "free text", "as", "free text", true},
        {"cz fills the key's text", "KEY_OTHER", "9", "cz", "Другой 9 ", true},
        {"cz with an empty value keeps the digit", "KEY_OTHER", "", "cz", "Другой 0 ", true},
        {"unknown mode", "KEY_OTHER", "1", "nope", "Уровень {0}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for every case, because "as" and "cz" put another label in place of the
        // built one.
        auto d = built("TEXT_LEVEL");
        // Holding the old label keeps its memory in use, so a new label cannot get the same
        // address and the comparison below is reliable. It also lets the disposal be checked
        // afterwards.
        auto before = d->part("TEXT_LEVEL")->getChildAt(0);
        TextDialogCreater::setText(d->dialog().get(), "MENU_TIPS", "TEXT_LEVEL", c.langKey, c.value, c.mode);
        auto p = d->part("TEXT_LEVEL");
        ASSERT_EQ(p->numChildren(), 1);
        EXPECT_EQ(p->getChildAt(0) != before, c.replaced);
        EXPECT_EQ(labelText(*d, "TEXT_LEVEL"), c.shown);
        if (c.replaced) {
            auto label = std::dynamic_pointer_cast<vexel::TextLabel>(p->getChildAt(0));
            EXPECT_EQ(label->boxWidth(), 120);
            // Half of the box width of 120: the new label takes over both the box and the
            // centring.
            EXPECT_EQ(label->pivotX(), 60);
            EXPECT_TRUE(before->isDisposed());
        }
        d->removeFromParent();
    }
}

TEST_F(TextModeTest, SetjlAddsALabelInAnotherPartsStyleAndStopsTouches) {
    auto d = built("TEXT_LEVEL");
    // In this mode the key argument names the part whose style is borrowed, and the value is the
    // text itself. The original label stays as the first child.
    TextDialogCreater::setText(d->dialog().get(), "MENU_TIPS", "TEXT_LEVEL", "TEXT_TIPS", "Совет", "setjl");
    auto p = d->part("TEXT_LEVEL");
    ASSERT_EQ(p->numChildren(), 2);
    auto label = std::dynamic_pointer_cast<vexel::TextLabel>(p->getChildAt(1));
    EXPECT_EQ(label->text(), "Совет");
    EXPECT_EQ(label->color(), 0x12AB34u);
    EXPECT_EQ(label->boxWidth(), 50);
    EXPECT_FALSE(p->touchable());
}

TEST_F(TextModeTest, JlzHandsTheTextToTheTitlePlate) {
    texts["TEXT_LEVEL_START"] = "Уровень {0}";
    std::string given;
    ScreenSources::get().setTextTileData = [&](vexel::DisplayNode&, const std::string& text) {
        given = text;
        return true;
    };
    auto d = built("TEXT_LEVEL");
    TextDialogCreater::setText(d->dialog().get(), "MENU_TIPS", "TEXT_LEVEL", "TEXT_LEVEL_START", "12", "jlz");
    EXPECT_EQ(given, "Уровень 12 ");
    // The dialog has no such part. Nothing is expected of the call except that it returns
    // normally.
    TextDialogCreater::setText(d->dialog().get(), "MENU_TIPS", "TEXT_MISSING", "TEXT_LEVEL_START", "12",
                               "this");
}

TEST_F(TextModeTest, TipsAreWrappedAndCountersPulse) {
    auto d = built("TEXT_TIPS");
    std::string w14(14, 'b');
    TextDialogCreater::setText(d->dialog().get(), "MENU_TIPS", "TEXT_TIPS", "", w14 + " " + w14 + " cc",
                               "this");
    // Wrapping is applied when a tips part is set, not only when the wrapper is called directly:
    // 30 letters at 23 exceed 650, so "cc" moves down.
    EXPECT_EQ(labelText(*d, "TEXT_TIPS"), w14 + " " + w14 + "\n cc");
    d->removeFromParent();

    auto moves = built("TEXT_INGAME_MOVES_NUM");
    TextDialogCreater::setText(moves->dialog().get(), "MENU_TIPS", "TEXT_INGAME_MOVES_NUM", "", "5", "this");
    auto label = moves->part("TEXT_INGAME_MOVES_NUM")->getChildAt(0);
    // The pulse grows and shrinks within 200 units of animator time: the scale is above 1 at the
    // halfway point. The extra step of 1 carries it past the end, where the scale must be exactly
    // 1 again.
    vexel::Animator::shared().advanceTime(100);
    EXPECT_GT(label->scaleX(), 1.0);
    vexel::Animator::shared().advanceTime(100);
    vexel::Animator::shared().advanceTime(1);
    EXPECT_EQ(label->scaleX(), 1.0);
}

class RasterTextTest : public FontTest {};

TEST_F(RasterTextTest, CacheKeysOnTextSizeBoxAndColour) {
    RasterText a("TEXT_READY_X", 100, 40, 20, 0xFFFFFF);
    a.createRasterText("テスト");
    RasterText b("TEXT_READY_X", 100, 40, 20, 0xFFFFFF);
    b.createRasterText("テスト");
    EXPECT_EQ(a.texture(), b.texture());
    // One entry serves both labels. The count relies on the cache being empty at the start of the
    // test.
    EXPECT_EQ(RasterText::cacheSize(), 1u);

    // A weak reference watches the first texture without keeping it alive. The wider label
    // replaces the cache entry, so the count stays 1, while the first two labels go on holding the
    // old texture. Only once both have changed their text can it expire, and only if the cache
    // does not hold it as well.
    std::weak_ptr<vexel::Texture> old = a.texture();
    RasterText wider("TEXT_READY_X", 160, 40, 20, 0xFFFFFF);
    wider.createRasterText("テスト");
    EXPECT_NE(wider.texture(), a.texture());
    EXPECT_EQ(wider.texture()->width(), 160);
    EXPECT_EQ(RasterText::cacheSize(), 1u);
    a.setText("別");
    b.setText("別");
    EXPECT_TRUE(old.expired());  // the cache let go of the texture it replaced
}

TEST_F(RasterTextTest, TitlesAreOrangeWithAGlow) {
    RasterText title("TEXT_TITLES", 300, 90, 20, 0x123456);
    // The part name overrides the arguments: titles ignore both the size 20 and the colour passed
    // in, while the eggs part replaces only the size, 40 by 22, and keeps the colour.
    EXPECT_EQ(title.drawnSize(), 70);
    EXPECT_EQ(title.drawnColor(), 0xFF6600u);
    RasterText eggs("TEXT_EGGS2", 100, 30, 40, 0x123456);
    EXPECT_EQ(eggs.drawnSize(), 22);
    EXPECT_EQ(eggs.drawnColor(), 0x123456u);
}

TEST_F(RasterTextTest, JapaneseLabelsOfLayoutsAreRasterised) {
    // The language has to be set before the dialog is built, because the kind of label is chosen
    // while the part is made.
    language = "jp";
    texts["TEXT_LEVEL"] = "レベル";
    auto d = onStage(std::make_shared<TestDialog>(
        "MENU_TIPS", L(layoutOf(1, {{at("TEXT_LEVEL", 0, 0, {{"WIDTH", 120}, {"HEIGHT", 30}})}}))));
    d->show();
    frame();
    auto label = std::dynamic_pointer_cast<RasterText>(d->part("TEXT_LEVEL")->object());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "レベル");
    ASSERT_TRUE(label->texture());
    EXPECT_EQ(label->texture()->width(), 120);
    EXPECT_EQ(label->pivotX(), 60);
    d->removeFromParent();
    EXPECT_FALSE(label->texture());  // dropped on leaving the stage
}

}  // namespace
}  // namespace nestora::test
