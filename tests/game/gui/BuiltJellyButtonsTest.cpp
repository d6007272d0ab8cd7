// Buy buttons from the content the build made (pictures, fonts, layouts and Russian texts): the
// caption, coin and price a button carries are drawn on the button, none past its edges.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/config/PriceBuyEgg.h"
#include "game/figures/BalanceData.h"
#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gui/dialogs/MenuNoLives.h"
#include "game/gui/dialogs/MenuUnlockBooster.h"
#include "game/gui/dialogs/MenuWon.h"
#include "game/gui/dialogs/amulethPanel/BaseAmulethPanel.h"
#include "game/gui/dialogs/elements/ShopBtn.h"
#include "game/gui/dialogs/fonts/FontManager.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/mobile/Config.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/LangData.h"
#include "tests/game/AssetTestTree.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/display/TextLabel.h"

namespace nestora {
namespace {

namespace fs = std::filesystem;
using test::AssetTestTree;

/// The area the drawn glyphs of every label under `node` cover, in `space`'s coordinates.
vexel::Rect glyphsIn(const vexel::DisplayNode& node, const vexel::DisplayNode* space) {
    vexel::Rect all;
    bool any = false;
    std::function<void(const vexel::DisplayNode&)> visit = [&](const vexel::DisplayNode& n) {
        if (const auto* label = dynamic_cast<const vexel::TextLabel*>(&n)) {
            const vexel::Rect drawn = label->textBounds();
            if (drawn.width > 0) {
                const vexel::Rect r = label->transformationMatrixTo(space).applyToRect(drawn);
                all = any ? all.united(r) : r;
                any = true;
            }
        }
        if (const auto* group = dynamic_cast<const vexel::DisplayGroup*>(&n))
            for (const auto& child : group->children()) visit(*child);
    };
    visit(node);
    return all;
}

/// The texts of the labels under `node`, for a failure's message.
std::string textsOf(const vexel::DisplayNode& node) {
    std::string all;
    if (const auto* label = dynamic_cast<const vexel::TextLabel*>(&node)) all += "\"" + label->text() + "\"";
    if (const auto* group = dynamic_cast<const vexel::DisplayGroup*>(&node))
        for (const auto& child : group->children()) all += textsOf(*child);
    return all;
}

/// How far above the bottom of a panel plate's picture the inside of its outline ends: the
/// shadow and the outline below the plate's body.
constexpr double kPlateEdge = 9;
/// How far in from the right of a panel plate's picture the inside of its outline begins.
constexpr double kPlateSide = 6;
/// How far above the bottom of a ribbon's picture its outline ends: its shadow below.
constexpr double kRibbonEdge = 8;

/// Inside the button and off its rounded ends' outline: a quarter of its height in from each side.
bool onTheButton(const vexel::Rect& drawn, const vexel::Rect& button) {
    const double end = button.height / 4;
    return drawn.x >= button.x + end && drawn.right() <= button.right() - end && drawn.y >= button.y &&
           drawn.bottom() <= button.bottom();
}

class BuiltJellyButtons : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(fs::path(NESTORA_BINARY_DIR) / "assets" / "textures"))
            GTEST_SKIP() << "no built content";
        ASSERT_TRUE(tree.beginWithBuiltContent());
        bool loaded = false;
        AssetLoader::instance().add(tree.content() / "anim_mob" / "gui");
        AssetLoader::instance().load([&] { loaded = true; });
        ASSERT_TRUE(AssetTestTree::pumpUntil([&] { return loaded; }, 10000));
        // A phone's 768 x 1024 stage held upright (the "_V" layouts), its dialogs at their
        // design size, its text styles.
        Config::stageWidth = 768;
        Config::stageHeight = 1024;
        Config::isPortrait = true;
        Config::my_dialog_scale = 1;
        Config::scaleFactor = 1;
        Config::isMobile = true;
        FontManager::init();
        LangData::switchLangTo(LangData::RU);
        Config::iam = std::make_shared<User>();
        std::ifstream amulets(std::string(NESTORA_SOURCE_DIR) + "/content/data/figures/amuletes.json");
        UserAmuletes::setDataAmulet(nlohmann::json::parse(amulets));
        BalanceData::life_cost = 90;
    }
    void TearDown() override {
        WindowMonitor::removeAll();
        FontManager::reset();
        LangData::resetForTests();
        Config::isMobile = false;
        Config::isPortrait = false;
        Config::iam.reset();
        Config::priceUserBuyEgg.reset();
    }

    AssetTestTree tree;
};

/// A button and the fields it carries: those named, or the dialog's own jelly fields of it.
struct Carrier {
    std::string button;
    size_t fields;
    std::vector<std::string> named;
};

/// Every field the button carries lies on the button, glyphs where it has them.
void expectCarriedOnTheButton(BaseVexelDialog& dialog, const Carrier& carrier) {
    SCOPED_TRACE(carrier.button);
    const auto plate = dialog.part(carrier.button);
    ASSERT_TRUE(plate);
    const vexel::Rect pill = plate->getBounds(&dialog);
    std::vector<BaseConstructor::NodePtr> carried;
    if (carrier.named.empty()) carried = dialog.getTextFieldForAJellyButton(carrier.button);
    for (const auto& name : carrier.named)
        if (auto field = dialog.part(name)) carried.push_back(field);
    ASSERT_EQ(carried.size(), carrier.fields);
    for (const auto& field : carried) {
        SCOPED_TRACE(field->name());
        const vexel::Rect glyphs = glyphsIn(*field, &dialog);
        const vexel::Rect drawn = glyphs.width > 0 ? glyphs : field->getBounds(&dialog);
        EXPECT_TRUE(onTheButton(drawn, pill))
            << "drawn " << drawn.x << ".." << drawn.right() << " x " << drawn.y << ".." << drawn.bottom()
            << " on a button " << pill.x << ".." << pill.right() << " x " << pill.y << ".." << pill.bottom()
            << ": " << textsOf(*field);
    }
}

TEST_F(BuiltJellyButtons, TheButtonsOfTheRoadsNoticesHoldTheirCaptionsAndPrices) {
    struct Case {
        const char* dialog;
        std::function<std::shared_ptr<BaseVexelDialog>()> open;
        std::vector<Carrier> buttons;
        /// The plate the buttons stand on, when they must stay off its edge.
        std::string plate;
    };
    // The no-lives dialog's refill began "Пополнить" left of its button and the amulet's
    // "3000" ended right of it; the booster notice's "Продолжить" ran over both rounded ends,
    // and online its "Рассказать друзьям" past them.
    const std::vector<Case> cases = {
        {"no lives",
         [] {
             auto d = std::make_shared<MenuNoLives>();
             d->start();
             return d;
         },
         {{"BTN_PINK", 3, {}}, {"BTN_PINK__2", 3, {}}},
         ""},
        {"booster unlocked, offline",
         [] {
             auto d = std::make_shared<MenuUnlockBooster>("pick");
             d->start();
             return d;
         },
         {{"BTN_PINK", 1, {}}},
         ""},
        {"booster unlocked, online",
         [] {
             // Online, with the internet answering: the button tells friends.
             Config::setIsOnline(true);
             Config::isWeb = true;
             auto d = std::make_shared<MenuUnlockBooster>("pick");
             d->start();
             return d;
         },
         {{"BTN_PINK", 1, {}}},
         ""},
        // Online, the won dialog's "Рассказать" reached both rounded ends of its button.
        {"level won, online",
         [] {
             Config::setIsOnline(true);
             Config::isWeb = true;
             const auto level = LevelInfo::create(
                 {{"type", "green"}, {"location", 1}, {"level", 1}, {"starPoints", {3000, 6000, 9000}}});
             auto d = std::make_shared<MenuWon>(level, nullptr, 2);
             d->start();
             return d;
         },
         {{"BTN_PINK", 1, {"TEXT_SHARE_1"}}, {"BTN_BLUE", 1, {"TEXT_CONTINUE"}}},
         ""},
        // The start dialog's amulets: the buy button stood over the plate's lower edge.
        {"amulet ring",
         [] { return std::make_shared<BaseAmulethPanel>(); },
         {{"BTN_PINK_2", 1, {"TEXT_BUY_1"}}},
         "AMULETH_PANEL_BODY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        auto dialog = c.open();
        // Played up to its resting frame.
        for (int frame = 0; frame < 12; ++frame) dialog->tick();
        for (const Carrier& carrier : c.buttons) {
            expectCarriedOnTheButton(*dialog, carrier);
            if (c.plate.empty()) continue;
            const auto plate = dialog->part(c.plate), button = dialog->part(carrier.button);
            ASSERT_TRUE(plate && button);
            const vexel::Rect board = plate->getBounds(dialog.get()), pill = button->getBounds(dialog.get());
            EXPECT_LE(pill.bottom(), board.bottom() - kPlateEdge)
                << carrier.button << " ends at " << pill.bottom() << " on a plate ending at "
                << board.bottom();
        }
        dialog->destructor();
        WindowMonitor::removeAll();
        Config::setIsOnline(false);
        Config::isWeb = false;
    }
}

TEST_F(BuiltJellyButtons, TheEggShopsPackCardsHoldTheirPriceButtonAndItsBuyCaption) {
    std::ifstream packs(std::string(NESTORA_SOURCE_DIR) + "/content/data/figures/cointPrice.json");
    Config::priceUserBuyEgg = std::make_shared<PriceBuyEgg>();
    Config::priceUserBuyEgg->setPrice(nlohmann::json::parse(packs));
    // "Купить" under each price stood on the card's lower outline, and the price button ran
    // over its right one. Each pack the shop lists, crossed price or not, best value or hit.
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE("SHOP_BTN__" + std::to_string(k));
        auto card = std::make_shared<ShopBtn>(k);
        for (int frame = 0; frame < 3; ++frame) card->tick();
        const auto body = card->part("SHOP_BTN_BODY"), button = card->part("BTN_PINK"),
                   caption = card->part("TEXT_BUY_1");
        ASSERT_TRUE(body && button && caption);
        const vexel::Rect board = body->getBounds(card.get()), pill = button->getBounds(card.get());
        EXPECT_LE(pill.right(), board.right() - kPlateSide) << "the button on the card's right outline";
        EXPECT_LE(pill.bottom(), board.bottom() - kPlateEdge) << "the button on the card's lower outline";
        const std::string price = card->part("TEXT_NEW_PRICE") ? "TEXT_NEW_PRICE" : "TEXT_CURRENT_PRICE";
        expectCarriedOnTheButton(*card, {"BTN_PINK", 1, {price}});
        // The egg and its "яиц" beside the button stay left of it.
        for (const char* beside : {"COINS", "TEXT_3_ADD_2"}) {
            const auto part = card->part(beside);
            ASSERT_TRUE(part) << beside;
            const vexel::Rect glyphs = glyphsIn(*part, card.get());
            const double right = glyphs.width > 0 ? glyphs.right() : part->getBounds(card.get()).right();
            EXPECT_LE(right, pill.x) << beside << " reaches " << right << " over a button from " << pill.x;
        }
        // The caption stands between the button and the outline, no nearer the outline.
        const vexel::Rect buy = glyphsIn(*caption, card.get());
        ASSERT_GT(buy.height, 0) << textsOf(*caption);
        const double above = buy.y - pill.bottom(), below = board.bottom() - kPlateEdge - buy.bottom();
        EXPECT_GT(above, 0) << "\"Купить\" on the button";
        EXPECT_GE(below, above) << "\"Купить\" " << below << " from the card's outline, " << above
                                << " from the button";
        // The crossed-out old price stays clear of the hit ribbon above it.
        const auto ribbon = card->part("XIT_PLASHKA"), oldPrice = card->part("TEXT_OLD_PRICE");
        if (ribbon && oldPrice) {
            const vexel::Rect badge = ribbon->getBounds(card.get()), was = glyphsIn(*oldPrice, card.get());
            EXPECT_GE(was.y, badge.bottom() - kRibbonEdge)
                << "the old price " << textsOf(*oldPrice) << " from " << was.y << " under a ribbon ending at "
                << badge.bottom() - kRibbonEdge;
        }
        card->destructor();
    }
}

}  // namespace
}  // namespace nestora
