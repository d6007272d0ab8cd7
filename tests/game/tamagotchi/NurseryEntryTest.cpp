// The road into the nursery: the map's button, the species choice and the naming with its
// paid rename, and the notice of a won pet item of the in-browser editions.

#include <gtest/gtest.h>

#include "game/gui/map/MapIndicators.h"
#include "game/tamagotchi/view/MenuChoiceBirds.h"
#include "game/tamagotchi/view/MenuPetsname.h"
#include "game/tamagotchi/view/MenuPitomnikItem.h"
#include "game/tamagotchi/view/NativeInputTextfield.h"
#include "game/tamagotchi/view/elements/BtnPitomnik.h"
#include "game/tamagotchi/view/elements/PopupItem.h"
#include "game/utils/Log.h"
#include "tests/game/tamagotchi/NurseryFixture.h"
#include "vexel/native/NativeStage.h"
#include "vexel/native/NativeTextField.h"

namespace nestora::test {
namespace {

class NurseryEntryTest : public NurseryFixture {
protected:
    void SetUp() override {
        NurseryFixture::SetUp();
        nativeStage = std::make_shared<vexel::NativeStage>(768, 1024);
        Config::stage = nativeStage;
    }
    void TearDown() override {
        Config::stage.reset();
        NurseryFixture::TearDown();
    }
    template <class T, class... Args>
    std::shared_ptr<T> open(Args&&... args) {
        auto dialog = std::make_shared<T>(std::forward<Args>(args)...);
        stage->addChild(dialog);
        dialog->start();
        frames(10);
        return dialog;
    }
    std::vector<std::string> acts(const std::vector<nlohmann::json>& sent) {
        std::vector<std::string> out;
        for (const auto& c : sent) out.push_back(c.value("act", "?"));
        return out;
    }
    std::shared_ptr<MenuPetsname> naming(const std::string& typed) {
        auto dialog = open<MenuPetsname>(record);
        EXPECT_TRUE(dialog->inputField());
        if (dialog->inputField()) dialog->inputField()->field()->setText(typed);
        return dialog;
    }
    std::shared_ptr<vexel::NativeStage> nativeStage;
    DialogDataPtr record = std::make_shared<DialogData>();
};

TEST_F(NurseryEntryTest, TheMapButtonShowsFromOverallLevel9) {
    for (const auto& [level, shown] : std::vector<std::pair<int, bool>>{{8, false}, {9, true}}) {
        Config::iam->setLevel(level);
        auto panel = std::make_shared<MapIndicators>();
        stage->addChild(panel);
        frames(3);
        auto button = panel->part("BTN_PITOMNIK");
        ASSERT_TRUE(button) << level;
        EXPECT_EQ(button->visible(), shown) << level;
        panel->removeFromParent();
    }
}

TEST_F(NurseryEntryTest, TheEntryDependsOnThePetAndItsName) {
    BtnPitomnik::enterNursery();
    givePet("OWL", "");
    BtnPitomnik::enterNursery();
    givePet("OWL", "Kesha");
    BtnPitomnik::enterNursery();
    EXPECT_EQ(screens->calls, (std::vector<std::string>{"open showChoiceBird", "open showPetsname", "hideMap",
                                                        "open pitomnik"}));
}

TEST_F(NurseryEntryTest, ConfirmingTheUntouchedChoiceSendsThePeacockThenOpensTheNaming) {
    http->respond(indexUrl(), okReply({{"tamagotchi", {{{"pet_id", 9}, {"pet_species", "PAVLIN"}}}}}));
    auto choice = open<MenuChoiceBirds>();
    EXPECT_EQ(choice->chosenSpecies(), "PAVLIN");
    const auto sent = commandsOf([&] { choice->onTouchHeader("BTN_PINK"); });
    ASSERT_EQ(acts(sent), std::vector<std::string>{"chooseBird"});
    EXPECT_EQ(ownFields(sent[0]), (nlohmann::json{{"birdSpecies", "PAVLIN"}}));
    EXPECT_EQ(pet().petID(), 9) << "the reply is applied before the naming";
    frames(20);
    EXPECT_EQ(screens->calls, std::vector<std::string>{"open showPetsname"});
}

TEST_F(NurseryEntryTest, TheOwlIsChosenByItsButton) {
    auto choice = open<MenuChoiceBirds>();
    const auto sent = commandsOf([&] {
        choice->onTouchHeader("BTN_SELECT__2");
        choice->onTouchHeader("BTN_PINK");
    });
    ASSERT_EQ(acts(sent), std::vector<std::string>{"chooseBird"});
    EXPECT_EQ(ownFields(sent[0]), (nlohmann::json{{"birdSpecies", "OWL"}}));
}

TEST_F(NurseryEntryTest, TheCloseButtonSendsNothingButBackAndTheDimLayerResetThePet) {
    auto byButton = open<MenuChoiceBirds>();
    EXPECT_TRUE(commandsOf([&] { byButton->onTouchHeader("BTN_CLOSE_BODY"); }).empty());
    frames(20);
    EXPECT_TRUE(screens->calls.empty()) << "no naming after a plain close";
    auto byBack = open<MenuChoiceBirds>();
    EXPECT_EQ(acts(commandsOf([&] { byBack->closeDialog(); })), std::vector<std::string>{"resetTamagotchi"});
}

TEST_F(NurseryEntryTest, OfflineTheChoiceCreatesNoPetAndStillOpensTheNaming) {
    Config::setIsOnline(false);
    auto choice = open<MenuChoiceBirds>();
    EXPECT_TRUE(commandsOf([&] { choice->onTouchHeader("BTN_PINK"); }).empty());
    frames(20);
    EXPECT_FALSE(Config::iam->hasTamagotchi());
    EXPECT_EQ(screens->calls, std::vector<std::string>{"open showPetsname"});
    givePet();
    choice = open<MenuChoiceBirds>();
    choice->closeDialog();
    EXPECT_FALSE(Config::iam->hasTamagotchi()) << "offline Back forgets the pet at once";
}

TEST_F(NurseryEntryTest, NamesShorterThanTwoOrTheDefaultAreRefused) {
    givePet("OWL", "");
    for (const std::string& refused :
         {std::string("K"), NativeInputTextfield::CURRENT_DEFAULT, std::string()}) {
        auto dialog = naming(refused);
        EXPECT_TRUE(commandsOf([&] { dialog->confirm(); }).empty()) << refused;
        EXPECT_EQ(dialog->inputField()->getText(), NativeInputTextfield::CURRENT_DEFAULT);
        EXPECT_EQ(pet().petName(), "");
        dialog->closeDialog();
    }
}

TEST_F(NurseryEntryTest, TheFirstNamingIsFreeThenOpensTheNursery) {
    givePet("OWL", "");
    bool closedFor = false;
    record->callback = [&](const std::string&) { closedFor = true; };
    auto dialog = naming("Ke");
    auto field = dialog->inputField();
    const int32_t eggs = Config::iam->money();
    const auto sent = commandsOf([&] { dialog->confirm(); });
    ASSERT_EQ(acts(sent), std::vector<std::string>{"setNamePet"});
    EXPECT_EQ(ownFields(sent[0]), (nlohmann::json{{"pet_name", "Ke"}, {"petID", 9}}));
    EXPECT_EQ(pet().petName(), "Ke");
    EXPECT_EQ(Config::iam->money(), eggs);
    EXPECT_TRUE(closedFor);
    EXPECT_EQ(screens->calls, (std::vector<std::string>{"hideMap", "open pitomnik"}));
    EXPECT_FALSE(field->parent()) << "the field left the overlay";
}

TEST_F(NurseryEntryTest, TheFieldTakesLettersOnlyAndFifteenOfThem) {
    givePet("OWL", "");
    auto dialog = naming("");
    auto& field = *dialog->inputField()->field();
    nativeStage->setFocus(dialog->inputField()->field());
    for (const char* refused : {"-", " ", "1", "ё", "Ё", "!"}) {
        field.textEntered(refused);
        EXPECT_EQ(field.text(), "") << refused;
    }
    field.textEntered("KeшаZя");
    EXPECT_EQ(field.text(), "KeшаZя");
    field.setText("");
    for (int i = 0; i < 16; ++i) field.textEntered("a");
    EXPECT_EQ(field.length(), 15u);
    EXPECT_EQ(dialog->touchRect()->name(), MenuPetsname::TOUCH_NAME);
    EXPECT_DOUBLE_EQ(dialog->touchRect()->height(), 30);
}

class RenameTest : public NurseryEntryTest {
protected:
    void SetUp() override {
        NurseryEntryTest::SetUp();
        givePet("OWL", "Kesha");
        Config::isTamagotchi = true;  // opened from the nursery's panel
    }
    void TearDown() override {
        Config::isTamagotchi = false;
        NurseryEntryTest::TearDown();
    }
};

TEST_F(RenameTest, WithTheEggsTheServersAnswerSetsTheNameAndTakesThePrice) {
    Config::iam->setMoney(70);
    bool panelRefreshed = false;
    record->callback = [&](const std::string&) { panelRefreshed = pet().petName() == "Gosha"; };
    auto dialog = naming("Gosha");
    const auto sent = commandsOf([&] { dialog->confirm(); });
    ASSERT_EQ(acts(sent), std::vector<std::string>{"validRenamePet"});
    EXPECT_EQ(ownFields(sent[0]), (nlohmann::json{{"pet_name", "Gosha"}, {"petID", 9}}));
    EXPECT_EQ(screens->calls, std::vector<std::string>{"payment 50 renamePet"});
    EXPECT_EQ(pet().petName(), "Gosha");
    EXPECT_EQ(Config::iam->money(), 20);
    EXPECT_TRUE(panelRefreshed) << "closed by the answer, so the panel shows the new name";
}

TEST_F(RenameTest, ARefusalKeepsNameEggsAndDialog) {
    Config::iam->setMoney(70);
    http->respond(indexUrl(), okReply({{"error", "not_enough_money"}, {"user", {{"money", 70}}}}));
    auto dialog = naming("Gosha");
    EXPECT_EQ(acts(commandsOf([&] { dialog->confirm(); })), std::vector<std::string>{"validRenamePet"});
    EXPECT_EQ(pet().petName(), "Kesha");
    EXPECT_EQ(Config::iam->money(), 70);
    EXPECT_TRUE(dialog->inputField()->parent()) << "still open";
    EXPECT_NE(Log::getInstanse().getLog().find("[MenuPetsname] rename refused"), std::string::npos);
}

TEST_F(RenameTest, WithoutTheEggsTheEggShopComesFirst) {
    Config::iam->setMoney(10);
    auto dialog = naming("Gosha");
    EXPECT_TRUE(commandsOf([&] { dialog->confirm(); }).empty());
    EXPECT_EQ(screens->calls, std::vector<std::string>{"open showBuyCoinsGold"});
    screens->closers["showBuyCoinsGold"]();  // closed without buying
    EXPECT_TRUE(dialog->inputField()->parent()) << "stays open";
    ASSERT_TRUE(commandsOf([] {}).empty());

    dialog->confirm();
    auto field = dialog->inputField();
    Config::iam->setMoney(60);  // bought eggs in the shop
    const auto sent = commandsOf([&] { screens->closers["showBuyCoinsGold"](); });
    EXPECT_EQ(acts(sent), std::vector<std::string>{"validRenamePet"});
    EXPECT_FALSE(field->parent()) << "closed at once";
    EXPECT_EQ(pet().petName(), "Gosha") << "the answer still lands";
    EXPECT_EQ(Config::iam->money(), 10);
}

TEST_F(RenameTest, OfflineARenameNeverCompletes) {
    Config::setIsOnline(false);
    Config::iam->setMoney(70);
    auto dialog = naming("Gosha");
    EXPECT_TRUE(commandsOf([&] { dialog->confirm(); }).empty());
    EXPECT_EQ(screens->calls, std::vector<std::string>{"payment 50 renamePet"});
    EXPECT_EQ(pet().petName(), "Kesha");
    EXPECT_EQ(Config::iam->money(), 70);
    EXPECT_TRUE(dialog->inputField()->parent());
}

TEST_F(NurseryEntryTest, TheItemNoticeTakesTheNameOnceAndShowsOnlyKnownIcons) {
    texts["about_probability"] = "You got {0}!";
    Connection::parseResponse(nlohmann::json{{"probabilityName", "toy_kite"}}.dump());
    ASSERT_EQ(Config::probabilityName, "toy_kite");
    bool closed = false;
    auto notice = open<MenuPitomnikItem>([&](const std::string&) { closed = true; });
    EXPECT_EQ(notice->itemName(), "toy_kite");
    EXPECT_TRUE(Config::probabilityName.empty()) << "a second pass finds no name";
    auto holder = notice->part("POPUP_PETITEM");
    ASSERT_TRUE(holder);
    auto* icon = dynamic_cast<PopupItem*>(holder->object().get());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->iconName(), "");
    EXPECT_EQ(icon->dialog()->numChildren(), 0) << "no icon outside the eight";
    EXPECT_NE(textOf(*notice, "TEXT_USE_BUSTER").find("You got name_toy_kite!"), std::string::npos);
    notice->onTouchHeader("BTN_PINK");
    frames(20);
    EXPECT_TRUE(closed);

    PopupItem apple;
    apple.setName("food_apple");
    EXPECT_EQ(apple.iconName(), "ICON_FOOD1");
    EXPECT_TRUE(apple.elementIsEnabledToAdd("ICON_FOOD1"));
    EXPECT_FALSE(apple.elementIsEnabledToAdd("ICON_FOOD2"));
}

}  // namespace
}  // namespace nestora::test
