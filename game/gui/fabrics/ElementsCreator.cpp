/*
 * Builds screen elements from part names through one table that maps a head to a small builder
 * function. get() splits the name at "__", looks the head up and calls the builder with the head,
 * the tail and the caller's state; many rows ignore all three and simply construct their class. A
 * name that no row holds gets one more chance as a location road before null is returned. The
 * table is filled on the first call and only read afterwards, so a new element needs its include
 * and a row in makeTable().
 */
#include "game/gui/fabrics/ElementsCreator.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "game/AssetLib.h"
#include "game/dailybonus/DailyBonusClip.h"
#include "game/figures/JsonValue.h"
#include "game/friends/mail/BtnMails.h"
#include "game/friends/mail/MailBlock.h"
#include "game/friends/mail/MenuNotificatiom.h"
#include "game/friends/ribbon/FriendIconGold2.h"
#include "game/friends/ribbon/FriendsIcon.h"
#include "game/friends/ribbon/PanelTopSn.h"
#include "game/friends/sendlives/PanelFrendsListSn.h"
#include "game/friends/sendlives/SendLivesButtons.h"
#include "game/friends/sendlives/UseSendLevsNameSn.h"
#include "game/gui/buttons/BtnIngameBooster.h"
#include "game/gui/buttons/BtnMenuBooster.h"
#include "game/gui/buttons/BtnShopAmulet.h"
#include "game/gui/buttons/BtnShopBoosters.h"
#include "game/gui/dialogs/ActionTable.h"
#include "game/gui/dialogs/DiscountEgg.h"
#include "game/gui/dialogs/FrameLayout.h"
#include "game/gui/dialogs/amulethPanel/AmuletIcons.h"
#include "game/gui/dialogs/amulethPanel/BaseAmulethPanel.h"
#include "game/gui/dialogs/boosterPanel/BonusBooster.h"
#include "game/gui/dialogs/boosterPanel/IngameBoosterPanel.h"
#include "game/gui/dialogs/boosterPanel/MenuBoosterPanel.h"
#include "game/gui/dialogs/elements/AmuletVisibility.h"
#include "game/gui/dialogs/elements/Balloons.h"
#include "game/gui/dialogs/elements/BeatHeart2Sn.h"
#include "game/gui/dialogs/elements/BirdsContainer.h"
#include "game/gui/dialogs/elements/BlinkStar.h"
#include "game/gui/dialogs/elements/BlinkStar2.h"
#include "game/gui/dialogs/elements/BonusPack.h"
#include "game/gui/dialogs/elements/Bonus_Boostersgift.h"
#include "game/gui/dialogs/elements/BtnAddFriendsOpen.h"
#include "game/gui/dialogs/elements/BtnClose.h"
#include "game/gui/dialogs/elements/BtnColor.h"
#include "game/gui/dialogs/elements/BtnEgss.h"
#include "game/gui/dialogs/elements/BtnFbLogout.h"
#include "game/gui/dialogs/elements/BubbleMain.h"
#include "game/gui/dialogs/elements/EggGold.h"
#include "game/gui/dialogs/elements/EggGold2Sn.h"
#include "game/gui/dialogs/elements/EggGray.h"
#include "game/gui/dialogs/elements/EmptySprite.h"
#include "game/gui/dialogs/elements/FalseActionIndicator.h"
#include "game/gui/dialogs/elements/FieldContainer.h"
#include "game/gui/dialogs/elements/FriendGreyIcon4.h"
#include "game/gui/dialogs/elements/FriendHelp.h"
#include "game/gui/dialogs/elements/FriendsBaseBody.h"
#include "game/gui/dialogs/elements/GuiAdd.h"
#include "game/gui/dialogs/elements/HeartBeat.h"
#include "game/gui/dialogs/elements/IngameBirdsContainer.h"
#include "game/gui/dialogs/elements/IngameBorder.h"
#include "game/gui/dialogs/elements/IngameProgress.h"
#include "game/gui/dialogs/elements/IngameScoreBar.h"
#include "game/gui/dialogs/elements/IngameScoreBarTarget.h"
#include "game/gui/dialogs/elements/IngameSetup.h"
#include "game/gui/dialogs/elements/IngameSetupSN.h"
#include "game/gui/dialogs/elements/InvateBlock.h"
#include "game/gui/dialogs/elements/JelTitleSubstrate.h"
#include "game/gui/dialogs/elements/LevelIndicator.h"
#include "game/gui/dialogs/elements/NestoraFriendIconForAsk.h"
#include "game/gui/dialogs/elements/NetworkConnection.h"
#include "game/gui/dialogs/elements/NextCube.h"
#include "game/gui/dialogs/elements/PandeMoveLeft.h"
#include "game/gui/dialogs/elements/PanelAddFrendsSn.h"
#include "game/gui/dialogs/elements/PanelBuyMoves2.h"
#include "game/gui/dialogs/elements/PhotoIcon.h"
#include "game/gui/dialogs/elements/ProcentBarBlock.h"
#include "game/gui/dialogs/elements/ScoreBar.h"
#include "game/gui/dialogs/elements/ScoreBarPanel.h"
#include "game/gui/dialogs/elements/SetupPanel.h"
#include "game/gui/dialogs/elements/ShopBtn.h"
#include "game/gui/dialogs/elements/ShopItem.h"
#include "game/gui/dialogs/elements/SocialFriendIconForAsk.h"
#include "game/gui/dialogs/elements/SplahStarFX_MOBILE.h"
#include "game/gui/dialogs/elements/SplahStarFx.h"
#include "game/gui/dialogs/elements/SplashFxBirdsIn.h"
#include "game/gui/dialogs/elements/StarCandyAnimation.h"
#include "game/gui/dialogs/elements/StarsAnimationWon.h"
#include "game/gui/dialogs/elements/TapReportingButton.h"
#include "game/gui/dialogs/elements/TargetColor.h"
#include "game/gui/dialogs/elements/TargetComplite.h"
#include "game/gui/dialogs/elements/TargetPanel.h"
#include "game/gui/dialogs/elements/UserPhoto2.h"
#include "game/gui/dialogs/elements/Varan33.h"
#include "game/gui/dialogs/elements/VaranDiscount.h"
#include "game/gui/dialogs/elements/bonus/bestResult/BonusBestScore.h"
#include "game/gui/dialogs/elements/bonus/bestResult/BonusBestScore2.h"
#include "game/gui/dialogs/elements/bonus/bestResult/BonusClip.h"
#include "game/gui/dialogs/elements/bonus/bestResult/Splash.h"
#include "game/gui/dialogs/elements/tucha/TuchaFunuy.h"
#include "game/gui/dialogs/elements/tucha/TuchaInActive.h"
#include "game/gui/dialogs/panels/LifePanel.h"
#include "game/gui/dialogs/panels/MapGamecenter.h"
#include "game/gui/dialogs/panels/MoneyPanel.h"
#include "game/gui/fabrics/PendingElements.h"
#include "game/gui/game/ArrowAnimation.h"
#include "game/gui/game/VaranHead.h"
#include "game/gui/game/boosters/TuchaAngry.h"
#include "game/gui/game/boosters/fx/BubbleFx12Body.h"
#include "game/gui/game/boosters/fx/BubbleSplash1.h"
#include "game/gui/game/boosters/fx/components/ParticleLineLittleCircle.h"
#include "game/gui/game/boosters/fx/components/ParticleStarsLittleColumn.h"
#include "game/gui/game/boosters/fx/components/ParticleStarsNoisCircle.h"
#include "game/gui/map/LevelRoad.h"
#include "game/gui/map/MapIndicators.h"
#include "game/gui/map/MapMenu.h"
#include "game/gui/map/MapSetup.h"
#include "game/gui/map/RoadBlock.h"
#include "game/gui/map/elements/Flystars.h"
#include "game/gui/map/elements/RoadPoint.h"
#include "game/gui/map/elements/RoadPoint2.h"
#include "game/gui/map/elements/StarlightAnimation.h"
#include "game/gui/map/elements/StarsAnimation.h"
#include "game/gui/map/elements/StarsComplite.h"
#include "game/gui/social/BtnSocial.h"
#include "game/gui/social/FbConectMap.h"
#include "game/gui/social/FbConected.h"
#include "game/gui/social/MenuSocial.h"
#include "game/gui/utils/DialogObject.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/tamagotchi/PetKinds.h"
#include "game/tamagotchi/view/MenuChoiceBirds.h"
#include "game/tamagotchi/view/elements/BtnPitomnik.h"
#include "game/tamagotchi/view/elements/ButtonAskHelp.h"
#include "game/tamagotchi/view/elements/ButtonFoodToy.h"
#include "game/tamagotchi/view/elements/PetInNestAmination.h"
#include "game/tamagotchi/view/elements/PopupItem.h"
#include "game/tamagotchi/view/elements/TamagotchiActionZone.h"
#include "game/tamagotchi/view/elements/TamagotchiExit.h"
#include "game/tamagotchi/view/elements/TamagotchiIndikator.h"
#include "game/tamagotchi/view/elements/TamagotchiPet.h"
#include "game/tamagotchi/view/elements/TamagotchiRightPanel.h"
#include "game/utils/Log.h"
#include "game/wheel/BtnringIcon.h"
#include "game/wheel/Ring.h"
#include "game/wheel/RingAdd.h"
#include "game/wheel/RingItem.h"
#include "game/wheel/RingSborka.h"
#include "game/wheel/SplahStar1.h"
#include "vexel/display/DisplayGroup.h"

namespace nestora {

namespace {

using NodePtr = ElementsCreator::NodePtr;

/// One call: the head, the tail (none without "__") and the caller's state label.
struct Request {
    // Refers to a local string of get(), so it is valid only while the builder runs. A builder
    // must not capture the request or keep this reference for later.
    const std::string& head;
    // Absent and empty are different: "RING_ITEM" has no tail, while "RING_ITEM__" has an empty
    // one.
    std::optional<std::string> tail;
    // Refers to the caller's argument, which may be the temporary made for the default value; like
    // the head, it must not be kept beyond the call.
    const std::optional<std::string>& state;
};

using Builder = std::function<NodePtr(const Request&)>;

// The tail as the few classes that take a number read it.
int32_t tailAsWholeNumber(const Request& r) {
    // A name without a tail counts as 0, so the classes built through this helper cannot tell
    // "SHOP_BTN" from "SHOP_BTN__0".
    return r.tail ? JsonValue::toInt(*r.tail, 0) : 0;
}
double tailAsNumber(const Request& r) {
    // NaN marks the missing number, which keeps "no tail" apart from a real 0. It compares unequal
    // even to itself, so a receiver has to test for it with isnan and not with ==.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return r.tail ? JsonValue::toNumber(*r.tail, nan) : nan;
}

// Gives a builder that default-constructs T on each call. Several heads sharing such a row get
// identical construction, because T is never told which name was asked for.
template <class T>
Builder make() {
    return [](const Request&) -> NodePtr { return std::make_shared<T>(); };
}

// Gives a builder that passes the head to T's constructor, for classes that serve several names
// and need to know which one they stand for. The tail is not passed on.
template <class T>
Builder withHead() {
    return [](const Request& r) -> NodePtr { return std::make_shared<T>(r.head); };
}

using Table = std::unordered_map<std::string, Builder>;

// Fills the whole table, one row per class or variant. The order of the rows does not matter,
// since lookup is by exact head and a repeated head is refused.
Table makeTable() {
    using C = ElementsCreator;
    Table table;
    // Stores a copy of the builder under each listed head. emplace keeps an existing entry and
    // reports false, and that false is what turns a repeated head into an exception.
    auto add = [&table](std::initializer_list<std::string> heads, const Builder& builder) {
        // Two rows for one head would leave one of them dead: said at the first build.
        for (const auto& head : heads)
            if (!table.emplace(head, builder).second) throw std::logic_error("two element rows for " + head);
    };
    // Map panels, one-layout elements and the star splash.
    add({C::LIFE_PANEL}, make<LifePanel>());
    add({C::MONEY_PANEL}, make<MoneyPanel>());
    add({C::MAP_GAMECENTERS}, make<MapGamecenter>());
    // Only the "_V" name has a row here; lookup is exact, so a "SETUP_PANEL" or "SETUP_PANEL_H" is
    // not covered by it.
    add({C::SETUP_PANEL_V}, make<SetupPanel>());
    // The map decoration comes with the dialog records.
    add({C::MAP_VARAN_FROG}, withHead<DialogObject>());
    add({C::SPLASH_STARS_1}, [](const Request&) -> NodePtr {
        // The flag is read each time an element is built, not when the table is filled, so the row
        // follows the flag's value at that moment.
        if (Config::isSocialGUI) return std::make_shared<SplahStarFx>("egg");
        return std::make_shared<SplahStarFX_MOBILE>();
    });
    // Uses the same class as the social form of SPLASH_STARS_1 but with another argument, and it
    // does not depend on the interface flag.
    add({C::SPLASH_STARS_2},
        [](const Request&) -> NodePtr { return std::make_shared<SplahStarFx>("Booster"); });
    add({C::BEAT_HEART2}, make<BeatHeart2Sn>());
    add({C::GUI_ADD_4}, make<GuiAdd>());
    add({C::BUBBLE_MAIN}, make<BubbleMain>());
    add({C::STARCANDY_GOLD_ANIMATION}, make<StarCandyAnimationGold>());
    add({C::STARCANDY_GREY_ANIMATION}, make<StarCandyAnimationGrey>());
    // The three orientation names end in the same default construction, so the class gets no hint
    // from here about which one the layout used.
    add({C::JEL_TITLE_SUBSTRATE, C::JEL_TITLE_SUBSTRATE_V, C::JEL_TITLE_SUBSTRATE_H},
        make<JelTitleSubstrate>());
    add({C::HEART_BEAT}, make<HeartBeat>());
    add({C::SHOW_BLOCK}, make<EmptySprite>());
    add({C::BLINK_STAR}, make<BlinkStar>());
    add({C::BLINK_STAR2}, make<BlinkStar2>());
    add({C::BONUS_BOOSTERSGIFT}, make<Bonus_Boostersgift>());
    add({C::NETWORK_CONNECTION_V, C::NETWORK_CONNECTION_H}, make<NetworkConnection>());
    add({C::BTN_PINK_X}, make<BtnPinkX>());
    add({C::BTN_BLUE_Z}, make<BtnBlueZ>());
    add({"BTN_CLOSE"}, make<BtnClose>());
    // One class covers the three bodies and tells them apart by the head it receives.
    add({"BTN_BLUEBODY", "BTN_GREYBODY", "BTN_PINKBODY"}, withHead<BtnColor>());

    // Pictures and plain containers.
    add({C::TEXTURE1}, [](const Request&) -> NodePtr {
        auto holder = std::make_shared<vexel::DisplayGroup>();
        // Without a tile the holder is still returned, only empty, so the caller gets a node and
        // does not go on to its other sources.
        if (auto tile = AssetLib::createGrassTile(1)) holder->addChild(tile);
        return holder;
    });
    // "GUI_BUSTER" holds a dialog's booster strip, which the dialog builds into it.
    add({C::PTENEC_HOME_SLEEP, "EMPTY", "GUI_BUSTER"},
        [](const Request&) -> NodePtr { return std::make_shared<vexel::DisplayGroup>(); });

    // Blocks.
    add({C::VARAN_HEAD}, make<VaranHead>());
    add({C::ARROW_ANIM}, make<ArrowAnimation>());

    // Boosters and amulets.
    add({C::BTN_SHOP_BUSTER, "BTN_SHOP_BUSTER_V", "BTN_SHOP_BUSTER_H"}, make<BtnShopBoosters>());
    add({C::BTN_GUI_BUSTER}, make<BtnMenuBooster>());
    add({C::BTN_GUI_BUSTER2}, make<BtnIngameBooster>());
    add({C::BTN_SHOP_AMULETS}, make<BtnShopAmulet>());
    add({C::TUCHA_INACTIVE}, make<TuchaInActive>());
    add({C::TUCHA_ANGRY}, make<TuchaAngry>());
    add({C::BUBBLE_SPLASH1}, make<BubbleSplash1>());
    // The heads of this and the next two rows are "BUBBLE_FX16" to "BUBBLE_FX19"; layouts must use
    // those texts and not the names of the constants.
    add({C::PARTICLE_STARS_COLUM}, make<ParticleStarsLittleColumn>());
    add({C::PARTICLE_LITTLE_CIRCLE}, make<ParticleLineLittleCircle>());
    add({C::PARTICLE_STARS_NOIS_CIRCLE_COPY, C::PARTICLE_STARS_NOIS_CIRCLE}, make<ParticleStarsNoisCircle>());
    add({C::BUBBLE_FX12_BODY}, withHead<BubbleFx12Body>());

    // In-level HUD.
    add({C::GAME_FIELD}, make<FieldContainer>());
    add({C::BIRDS_COUNTER}, make<BirdsContainer>());
    // Not to be confused with the row above: the counter name builds BirdsContainer, the panel
    // names build IngameBirdsContainer.
    add({C::BIRDS_PANEL, C::BIRDS_PANEL_V, C::BIRDS_PANEL_H}, make<IngameBirdsContainer>());
    add({C::FALSE_ACTION_INDICATOR}, make<FalseActionIndicator>());
    add({C::INGAME_PROGRESS_LEFT}, make<ProcentBarBlock>());
    add({C::INGAME_PROGRESS}, make<IngameProgress>());
    // The names cross over here: the INGAME_SCORE_BAR heads build ScoreBar, while the class
    // IngameScoreBar belongs to the INGAME_SCORE_PANEL heads in the next row.
    add({C::INGAME_SCORE_BAR, C::INGAME_SCORE_BAR_V, C::INGAME_SCORE_BAR_H}, make<ScoreBar>());
    add({C::INGAME_SCORE_PANEL_SN, C::INGAME_SCORE_PANEL_V, C::INGAME_SCORE_PANEL_H}, make<IngameScoreBar>());
    add({C::INGAME_SCOREBAR_TARGET}, make<IngameScoreBarTarget>());
    add({C::SCORE_BAR_PANEL, C::SCORE_BAR_PANEL_V, C::SCORE_BAR_PANEL_H}, make<ScoreBarPanel>());
    // The plain INGAME_SETUP head is left out on purpose of this list: it has its own class in the
    // next row, and adding it here would throw as a repeated head.
    add({C::MENU_SETUP, C::INGAME_SETUP_V, C::INGAME_SETUP_H}, make<IngameSetup>());
    add({C::INGAME_SETUP}, make<IngameSetupSN>());
    add({C::SPLASH_FX_BIRDS_IN}, make<SplashFxBirdsIn>());
    add({C::INGAME_BOOSTER_PANEL_SN, C::INGAME_BOOSTER_PANEL_V, C::INGAME_BOOSTER_PANEL_H},
        make<IngameBoosterPanel>());
    add({C::PANEL_MOVES_LEFT, C::PANEL_MOVES_LEFT_V, C::INGAME_PANEL_MOVES_LEFT}, make<PandeMoveLeft>());
    add({C::TARGET_PANEL, C::TARGET_PANEL_V, C::TARGET_PANEL_H}, make<TargetPanel>());
    // The head is handed over because the class has to know which of the three colours it stands
    // for.
    add({C::TARGET_RED, C::TARGET_GREEN, C::TARGET_BLUE}, withHead<TargetColor>());
    add({"TARGET_COMPLETED"}, make<TargetComplite>());
    add({C::TUCHA_FUNNY}, make<TuchaFunuy>());
    add({C::AMULETH_VISIBILITY}, make<AmuletVisibility>());
    add({C::SNINGAME_SHADOW, C::INGAME_SHADOW_V, C::INGAME_SHADOW_H}, make<IngameBorder>());
    add({C::USER_PHOTO2}, make<UserPhoto2>());
    // Both spellings lead to the same class, so layouts may use either.
    add({C::PANEL_BUY_MOVES, C::PANEL_BUY_MOVES2}, make<PanelBuyMoves2>());
    add({C::NEXTCUBE}, make<NextCube>());
    add({C::LEVEL_INDIKATOR}, make<LevelIndicator>());

    // Level flow.
    add({C::STARS_ANIMATION_WON}, make<StarsAnimationWon>());

    // Saga map.
    add({C::ROAD_POINT}, make<RoadPoint>());
    // A row of its own is needed although "ROAD_POINT" is above, since heads are compared whole
    // and never by prefix.
    add({"ROAD_POINT2"}, make<RoadPoint2>());
    add({C::ROAD_BLOCK}, make<RoadBlock>());
    add({C::MAP_INDIKATORS1, C::MAP_INDIKATORS2}, make<MapIndicators>());
    add({C::MAP_SETUP}, make<MapSetup>());
    add({C::MAP_MENU, C::MENU_MAP_SN}, make<MapMenu>());
    add({C::STARS_ANIMATION}, make<StarsAnimation>());
    add({C::STARS_COMPLETED}, make<StarsComplite>());
    add({C::FLYSTARS}, make<Flystars>());
    // The four light names differ only in the head, which is the one thing the class is given to
    // choose by.
    add({C::BLUELIGHT_ANIMATION, C::GREENLIGHT_ANIMATION, C::PINKLIGHT_ANIMATION, C::YELLOWLIGHT_ANIMATION},
        withHead<StarlightAnimation>());

    // Friends, mail and social dialogs.
    add({C::NESTORA_FRIEND_ICON_FOR_ASK}, [](const Request&) -> NodePtr {
        // This head picks between two classes at build time, whereas SOCIAL_FRIEND_ICON_FOR_ASK
        // below gives the social one without asking.
        if (KroSocApi::getValidRuSoc()) return std::make_shared<SocialFriendIconForAsk>();
        return std::make_shared<NestoraFriendIconForAsk>();
    });
    add({C::SOCIAL_FRIEND_ICON_FOR_ASK}, make<SocialFriendIconForAsk>());
    add({C::FRIEND_ICON_GOLD1},
        [](const Request&) -> NodePtr { return std::make_shared<FriendIconGold2>("FRIEND_ICON_GOLD1"); });
    add({C::FRIEND_ICON_GOLD2},
        [](const Request&) -> NodePtr { return std::make_shared<FriendIconGold2>("FRIEND_ICON_GOLD2"); });
    // The only row that uses the caller's state, and it takes the tail as a number as well:
    // "FRIENDS_ICON__2" passes 2, plain "FRIENDS_ICON" passes NaN.
    add({C::FRIENDS_ICON},
        [](const Request& r) -> NodePtr { return std::make_shared<FriendsIcon>(tailAsNumber(r), r.state); });
    add({C::FRIEND_HELP}, make<FriendHelp>());
    add({C::PHOTO_ICON}, make<PhotoIcon>());
    // The grey egg is told which of its two names was used; the gold egg in the next row is not.
    add({C::EGG_GREY, C::EGG_GREY_SN}, withHead<EggGray>());
    add({C::EGG_GOLD, C::EGG_GOLD_SN}, make<EggGold>());
    add({C::EGG_GOLD2_SN}, make<EggGold2Sn>());
    add({C::FRIEND_GREY_ICON4}, make<FriendGreyIcon4>());
    add({C::INVITE_BLOCK}, make<InvateBlock>());
    add({C::BTN_ADD_FRIEND}, make<PanelAddFrendsSn>());
    add({C::BTN_ADD_FRIEND_OPEN}, make<BtnAddFriendsOpen>());
    add({C::BTN_MAILS, C::BTN_MAILS_SN}, make<BtnMails>());
    add({C::MAIL_BLOCK}, make<MailBlock>());
    add({C::PANEL_FRIEND_LIST}, make<PanelFrendsListSn>());
    add({C::USER_SENDLIVE_NAME}, make<UseSendLevsNameSn>());
    add({C::BTN_SEND_ALL_LIVES}, make<BtnSendAllLevesSn>());
    add({C::BTN_SEND_TO_ALL}, make<BtnSendToAll>());
    add({C::PANEL_TOP, "PANEL_TOP_V", "PANEL_TOP_H"}, make<PanelTopSn>());
    // The second head has no constant; both names share one default-constructed class.
    add({C::MENU_NOTIFICATION, "FRIEND_NOTIFICATION3"}, make<MenuNotificatiom>());
    add({C::BTN_FB_LOGOUT}, make<BtnFbLogout>());
    add({C::FB_CONNECT}, make<FbConected>());
    add({C::MENU_SOCIAL}, make<MenuSocial>());
    add({C::BTN_SOCIAL}, make<BtnSocial>());
    add({C::FBCONNECT_MAP}, make<FbConectMap>());

    // Shop, bonuses and rewards.
    add({C::SHOP_ITEM}, make<ShopItem>());
    add({C::BONUS_PACK}, make<BonusPack>());
    add({C::BIRD_BONUS}, make<BonusBestScore>());
    add({C::BIRD_BONUS2}, make<BonusBestScore2>());
    add({C::BIRD_BONUS_CLIP}, make<BonusClip>());
    add({C::SPLASH17}, make<Splash>());
    add({C::EGG_DISCOUNT}, make<DiscountEgg>());
    add({C::ACTION_TABLE, C::ANIMATED_TABLE}, make<ActionTable>());
    add({C::VARAN_32}, make<VaranDiscount>());
    add({C::VARAN_33}, make<Varan33>());
    // "SHOP_BTN__3" passes 3 to the button, and "SHOP_BTN" without a tail passes 0.
    add({C::SHOP_BTN},
        [](const Request& r) -> NodePtr { return std::make_shared<ShopBtn>(tailAsWholeNumber(r)); });
    add({C::BTN_EGGS}, [](const Request&) -> NodePtr {
        // Outside the social interface the part is deliberately null. To the caller this looks
        // just like an unknown head, so it may continue with its other sources.
        if (!Config::isSocialGUI) return nullptr;
        return std::make_shared<BtnEgss>();
    });
    add({C::BTN_SHOP_EGGS}, make<BtnShopEggs>());
    add({C::BONUS_BOOSTERS}, make<BonusBooster>());
    add({C::BALOONS1}, make<Balloons>());
    add({C::MENU_BOOSTER_PANEL}, make<MenuBoosterPanel>());
    add({C::AMULETH_PANEL, C::AMULETH_PANEL_SN}, make<BaseAmulethPanel>());
    add({C::AMULETH_ICONS}, [](const Request&) -> NodePtr {
        // The reverse of BTN_EGGS: here it is the social interface that gets null.
        if (Config::isSocialGUI) return nullptr;
        return std::make_shared<AmuletIcons>();
    });
    add({C::DAILY_BONUS_CLIP},
        [](const Request& r) -> NodePtr { return std::make_shared<DailyBonusClip>(tailAsWholeNumber(r)); });
    // The tail goes in unconverted, so the class itself handles both a missing tail and whatever
    // text it holds.
    add({C::RING_ITEM}, [](const Request& r) -> NodePtr { return std::make_shared<RingItem>(r.tail); });
    add({C::RING_SBORKA}, make<RingSborka>());
    add({C::RING}, make<Ring>());
    add({C::RING_ADD1}, make<RingAdd>());
    add({C::STARS_SPLASH1}, make<SplahStar1>());
    add({C::BTN_RING_ICON}, make<BtnringIcon>());
    add({C::MENU_CHOICEBIRD_SN}, make<MenuChoiceBirds>());

    // Pet mode.
    add({C::BTN_FOOD_TOY},
        [](const Request& r) -> NodePtr { return std::make_shared<ButtonFoodToy>(tailAsWholeNumber(r)); });
    // The species is fixed by the row, so the class needs neither the head nor a tail; another
    // species needs another row.
    add({C::PITOMNIK_OWL},
        [](const Request&) -> NodePtr { return std::make_shared<PetInNestAmination>(PetSpecies::OWL); });
    add({C::PITOMNIK_PAVLIN},
        [](const Request&) -> NodePtr { return std::make_shared<PetInNestAmination>(PetSpecies::PAVLIN); });
    add({C::BTN_PITOMNIK}, make<BtnPitomnik>());
    add({C::PITOMNIK_RIGHT_PANEL}, make<TamagotchiRightPanel>());
    add({C::PITOMNIK_ACTIONZONE}, make<TamagotchiActionZone>());
    // "PTENEC_HOME" is the pet itself, while "PTENEC_HOME_SLEEP" further up is just an empty
    // group.
    add({C::PTENEC_HOME}, make<TamagotchiPet>());
    add({C::PITOMNIK_GLAD_INDIKATOR}, make<TamagotchiGladIndikator>());
    add({C::PITOMNIK_EAT_INDIKATOR}, make<TamagotchiEatIndikator>());
    add({C::BTN_ASK_HELP}, make<ButtonAskHelp>());
    add({C::BTN_PITOMNIK_EXIT}, make<TamagotchiExit>());
    add({C::POPUP_PETITEM}, make<PopupItem>());

    // The placeholders of elements not built yet, from their list.
#define NESTORA_PENDING_ROW(Class, ...) add({__VA_ARGS__}, make<Class>());
    // Each list entry expands to one add() call, with its class first and one or more heads after
    // it. A head that gains a proper row above must leave the list, or the first call to get()
    // throws for the repeated head.
    NESTORA_PENDING_ELEMENTS(NESTORA_PENDING_ROW)
#undef NESTORA_PENDING_ROW
    return table;
}

// The function-local static is built once, on first use, and the language makes that safe when
// threads race for it. Building late also keeps the table away from static initialization, when
// the name constants might not be constructed yet. If makeTable() throws, nothing is stored and
// the next call tries again.
const Table& mapping() {
    static const Table table = makeTable();
    return table;
}

// Location roads: "LEV", the location number and "_ROAD", in either order, without a tail.
bool isLocationRoad(const std::string& name, const std::string& head) {
    // "LEV3_ROAD" and "ROAD_LEV3" both pass, "LEV3_ROAD__1" does not. These are plain substring
    // tests and the number itself is not checked, so a head such as "LEVEL_ROAD" would pass too.
    return name.find("__") == std::string::npos && head.find("LEV") != std::string::npos &&
           head.find("ROAD") != std::string::npos;
}

}  // namespace

// Splits the name, then tries the table, then the road rule, then gives up with null. Nothing is
// cached, so asking twice for one name builds two elements.
ElementsCreator::NodePtr ElementsCreator::get(const std::string& name,
                                              const std::optional<std::string>& state) {
    const auto cut = name.find("__");
    // Without "__" the cut is npos and substr takes the whole name.
    const std::string head = name.substr(0, cut);
    std::optional<std::string> tail;
    if (cut != std::string::npos) {
        const auto from = cut + 2;
        // The tail ends at the next "__" if there is one: "SHOP_BTN__3__x" gives "3". Otherwise
        // the count is very large and substr clamps it to the end of the name. For "SHOP_BTN__"
        // the start equals the length, which substr allows, giving an empty tail.
        tail = name.substr(from, name.find("__", from) - from);
    }
    // Fetched before the try block, so a table that cannot be built is reported to the caller as
    // an exception and not hidden behind an empty element.
    const auto& table = mapping();
    try {
        // A row found here is final: if its builder returns null, get() returns null and the road
        // rule is not tried.
        if (auto it = table.find(head); it != table.end())
            return it->second(Request{head, std::move(tail), state});
        // Roads are matched by pattern because their heads carry a location number and so cannot
        // be listed one by one. The full name is passed along to rule out tails.
        if (isLocationRoad(name, head)) return std::make_shared<LevelRoad>(head);
    } catch (const LayoutError& error) {
        // A part whose own layout is missing or malformed stands empty; the screen around it
        // still shows, closes and answers Back. Its part is made once, so this is said once.
        Log::add("[ElementsCreator] " + name + " built empty: " + error.what());
        // Only LayoutError ends here; other exceptions from a constructor pass through to the
        // caller. A group is returned in place of null so that the caller treats the part as
        // found.
        return std::make_shared<vexel::DisplayGroup>();
    }
    return nullptr;
}

}  // namespace nestora
