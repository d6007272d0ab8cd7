/*
 * Declares the lookup from part name to element together with the part names that code and layouts
 * have to agree on. Callers pass a full name, tail included, to get(), which compares the head
 * with its table by value. What counts is therefore the text of a constant and not its identifier,
 * and several differ. A constant alone does not make a name buildable: it also needs a row in the
 * table behind get(). Near-identical spellings are separate keys, so none can be changed without
 * the layouts that use it.
 */
#pragma once
// Turns the name of a layout part into the element object that the part stands for.

#include <memory>
#include <optional>
#include <string>

#include "vexel/display/DisplayNode.h"

namespace nestora {

/// The first source the layout players ask for a part that is not on screen yet: a known
/// head (the name before "__") gives a new element, owned by the caller; an unknown head
/// gives null and the caller goes on to its other sources. The tail after the first "__"
/// reaches the few classes that take it. An element whose own layout is missing or malformed
/// is logged and given as an empty container. Static and stateless; it also holds the
/// vocabulary of part names that element classes use as their layout keys.
class ElementsCreator final {
public:
    // There is nothing to instantiate: get() and the names are reached through the class itself.
    ElementsCreator() = delete;
    using NodePtr = std::shared_ptr<vexel::DisplayNode>;

    /// The element for a part name, or null. `state` is the caller's state label: a dialog's
    /// `states` (none while it has none), "default" from elements, none from the map tiles.
    static NodePtr get(const std::string& name,
                       const std::optional<std::string>& state = std::string("default"));

    // Part names.
    static inline const std::string LIFE_PANEL = "MAP_INDIKATORS_ADD1";
    // The same text as MoneyPanel::KEY, the class that this head builds; the two constants are
    // separate and have to be changed together.
    static inline const std::string MONEY_PANEL = "MAP_INDIKATORS_ADD2";
    static inline const std::string MAP_GAMECENTERS = "MAP_GAMECENTERS";
    static inline const std::string SETUP_PANEL_V = "SETUP_PANEL_V";
    // Built as a DialogObject that receives this very text, so the value serves as more than a
    // lookup key.
    static inline const std::string MAP_VARAN_FROG = "MAP_VARAN_FROG";
    // Which class this name gives depends on the interface flag at the time of the call, unlike
    // SPLASH_STARS_2.
    static inline const std::string SPLASH_STARS_1 = "SPLASH_STARS_1";
    static inline const std::string SPLASH_STARS_2 = "SPLASH_STARS_2";
    static inline const std::string BEAT_HEART2 = "BEAT_HEART2";
    static inline const std::string GUI_ADD_4 = "GUI_ADD_4";
    static inline const std::string BUBBLE_MAIN = "BUBBLE_MAIN";
    static inline const std::string STARCANDY_GOLD_ANIMATION = "STARCANDY_GOLD_ANIMATION";
    static inline const std::string STARCANDY_GREY_ANIMATION = "STARCANDY_GREY_ANIMATION";
    // The plain, "_V" and "_H" forms are three independent keys. get() does not derive one from
    // another, so an orientation without its own row is simply unknown.
    static inline const std::string JEL_TITLE_SUBSTRATE = "JEL_TITLE_SUBSTRATE";
    static inline const std::string JEL_TITLE_SUBSTRATE_V = "JEL_TITLE_SUBSTRATE_V";
    static inline const std::string JEL_TITLE_SUBSTRATE_H = "JEL_TITLE_SUBSTRATE_H";
    static inline const std::string HEART_BEAT = "HEART_BEAT";
    static inline const std::string SHOW_BLOCK = "SHOW_BLOCK";
    static inline const std::string BLINK_STAR = "BLINK_STAR";
    static inline const std::string BLINK_STAR2 = "BLINK_STAR2";
    static inline const std::string BONUS_BOOSTERSGIFT = "BONUS_BOOSTERSGIFT";
    static inline const std::string NETWORK_CONNECTION_V = "NETWORK_CONNECTION_V";
    static inline const std::string NETWORK_CONNECTION_H = "NETWORK_CONNECTION_H";
    static inline const std::string BTN_PINK_X = "BTN_PINK_X";
    static inline const std::string BTN_BLUE_Z = "BTN_BLUE_Z";
    static inline const std::string TEXTURE1 = "TEXTURE1";
    // Gives an empty group and no pet; PTENEC_HOME is the name that gives the pet.
    static inline const std::string PTENEC_HOME_SLEEP = "PTENEC_HOME_SLEEP";
    static inline const std::string VARAN_HEAD = "VARAN_HEAD";
    static inline const std::string ARROW_ANIM = "ARROW_ANIM";
    static inline const std::string BTN_SHOP_BUSTER = "BTN_SHOP_BUSTER";
    static inline const std::string BTN_GUI_BUSTER = "BTN_GUI_BUSTER";
    static inline const std::string BTN_GUI_BUSTER2 = "BTN_GUI_BUSTER2";
    static inline const std::string BTN_SHOP_AMULETS = "BTN_SHOP_AMULETS";
    static inline const std::string TUCHA_INACTIVE = "TUCHA_INACTIVE";
    static inline const std::string TUCHA_ANGRY = "TUCHA_ANGRY";
    static inline const std::string BUBBLE_SPLASH1 = "BUBBLE_SPLASH1";
    // From here to PARTICLE_STARS_NOIS_CIRCLE the values are numbered "BUBBLE_FX16" to
    // "BUBBLE_FX19" and share nothing with the identifiers, so search for the value when looking
    // for uses in layouts.
    static inline const std::string PARTICLE_STARS_COLUM = "BUBBLE_FX16";
    static inline const std::string PARTICLE_LITTLE_CIRCLE = "BUBBLE_FX17";
    // Has its own value but leads to the same class as PARTICLE_STARS_NOIS_CIRCLE.
    static inline const std::string PARTICLE_STARS_NOIS_CIRCLE_COPY = "BUBBLE_FX18";
    static inline const std::string PARTICLE_STARS_NOIS_CIRCLE = "BUBBLE_FX19";
    // Although it resembles the numbered values above, this one is passed on to its class as the
    // head.
    static inline const std::string BUBBLE_FX12_BODY = "BUBBLE_FX12_BODY";
    static inline const std::string GAME_FIELD = "GAME_FIELD";
    static inline const std::string BIRDS_COUNTER = "BIRDS_COUNTER";
    static inline const std::string BIRDS_PANEL = "BIRDS_PANEL";
    static inline const std::string BIRDS_PANEL_V = "BIRDS_PANEL_V";
    static inline const std::string BIRDS_PANEL_H = "BIRDS_PANEL_H";
    static inline const std::string FALSE_ACTION_INDICATOR = "FALSE_ACTION_INDICATOR";
    static inline const std::string INGAME_PROGRESS_LEFT = "INGAME_PROGRESS_LEFT";
    static inline const std::string INGAME_PROGRESS = "INGAME_PROGRESS";
    // Builds ScoreBar; the class named IngameScoreBar belongs to the INGAME_SCORE_PANEL names
    // below.
    static inline const std::string INGAME_SCORE_BAR = "INGAME_SCORE_BAR";
    static inline const std::string INGAME_SCORE_BAR_V = "INGAME_SCORE_BAR_V";
    static inline const std::string INGAME_SCORE_BAR_H = "INGAME_SCORE_BAR_H";
    static inline const std::string INGAME_SCORE_PANEL_SN = "INGAME_SCORE_PANEL_SN";
    static inline const std::string INGAME_SCORE_PANEL_V = "INGAME_SCORE_PANEL_V";
    static inline const std::string INGAME_SCORE_PANEL_H = "INGAME_SCORE_PANEL_H";
    static inline const std::string INGAME_SCOREBAR_TARGET = "INGAME_SCOREBAR_TARGET";
    static inline const std::string SCORE_BAR_PANEL = "SCORE_BAR_PANEL";
    static inline const std::string SCORE_BAR_PANEL_V = "SCORE_BAR_PANEL_V";
    static inline const std::string SCORE_BAR_PANEL_H = "SCORE_BAR_PANEL_H";
    // Shares its class with the "_V" and "_H" forms of INGAME_SETUP, but not with INGAME_SETUP
    // itself.
    static inline const std::string MENU_SETUP = "MENU_SETUP";
    static inline const std::string INGAME_SETUP_V = "INGAME_SETUP_V";
    static inline const std::string INGAME_SETUP_H = "INGAME_SETUP_H";
    static inline const std::string INGAME_SETUP = "INGAME_SETUP";
    static inline const std::string SPLASH_FX_BIRDS_IN = "SPLASH_FX_BIRDS_IN";
    static inline const std::string INGAME_BOOSTER_PANEL_SN = "INGAME_BOOSTER_PANEL_SN";
    static inline const std::string INGAME_BOOSTER_PANEL_V = "INGAME_BOOSTER_PANEL_V";
    static inline const std::string INGAME_BOOSTER_PANEL_H = "INGAME_BOOSTER_PANEL_H";
    static inline const std::string PANEL_MOVES_LEFT = "PANEL_MOVES_LEFT";
    static inline const std::string PANEL_MOVES_LEFT_V = "PANEL_MOVES_LEFT_V";
    // Here the prefix marks a third name for the class behind PANEL_MOVES_LEFT, not a different
    // element.
    static inline const std::string INGAME_PANEL_MOVES_LEFT = "INGAME_PANEL_MOVES_LEFT";
    static inline const std::string TARGET_PANEL = "TARGET_PANEL";
    static inline const std::string TARGET_PANEL_V = "TARGET_PANEL_V";
    static inline const std::string TARGET_PANEL_H = "TARGET_PANEL_H";
    // The three target names reach one class, which gets the name as its constructor argument.
    static inline const std::string TARGET_RED = "TARGET_RED";
    static inline const std::string TARGET_GREEN = "TARGET_GREEN";
    static inline const std::string TARGET_BLUE = "TARGET_BLUE";
    static inline const std::string TUCHA_FUNNY = "TUCHA_FUNNY";
    static inline const std::string AMULETH_VISIBILITY = "AMULETH_VISIBILITY";
    static inline const std::string SNINGAME_SHADOW = "SNINGAME_SHADOW";
    static inline const std::string INGAME_SHADOW_V = "INGAME_SHADOW_V";
    static inline const std::string INGAME_SHADOW_H = "INGAME_SHADOW_H";
    static inline const std::string USER_PHOTO2 = "USER_PHOTO2";
    static inline const std::string PANEL_BUY_MOVES = "PANEL_BUY_MOVES";
    static inline const std::string PANEL_BUY_MOVES2 = "PANEL_BUY_MOVES2";
    static inline const std::string NEXTCUBE = "NEXTCUBE";
    static inline const std::string LEVEL_INDIKATOR = "LEVEL_INDIKATOR";
    static inline const std::string STARS_ANIMATION_WON = "STARS_ANIMATION_WON";
    static inline const std::string ROAD_POINT = "ROAD_POINT";
    static inline const std::string ROAD_BLOCK = "ROAD_BLOCK";
    static inline const std::string MAP_INDIKATORS1 = "MAP_INDIKATORS1";
    static inline const std::string MAP_INDIKATORS2 = "MAP_INDIKATORS2";
    static inline const std::string MAP_SETUP = "MAP_SETUP";
    // MAP_MENU and MENU_MAP_SN are two names for one class, with the words in opposite order.
    static inline const std::string MAP_MENU = "MAP_MENU";
    static inline const std::string MENU_MAP_SN = "MENU_MAP_SN";
    static inline const std::string STARS_ANIMATION = "STARS_ANIMATION";
    static inline const std::string STARS_COMPLETED = "STARS_COMPLETED";
    static inline const std::string FLYSTARS = "FLYSTARS";
    static inline const std::string BLUELIGHT_ANIMATION = "BLUELIGHT_ANIMATION";
    static inline const std::string GREENLIGHT_ANIMATION = "GREENLIGHT_ANIMATION";
    static inline const std::string PINKLIGHT_ANIMATION = "PINKLIGHT_ANIMATION";
    static inline const std::string YELLOWLIGHT_ANIMATION = "YELLOWLIGHT_ANIMATION";
    // The value is "FRIEND_GREY_ICON", and the class behind it is chosen during the call, so it
    // can also give the social icon.
    static inline const std::string NESTORA_FRIEND_ICON_FOR_ASK = "FRIEND_GREY_ICON";
    // Always gives the social icon. The values here and above differ only by the final 2, which
    // makes them easy to mix up in a layout.
    static inline const std::string SOCIAL_FRIEND_ICON_FOR_ASK = "FRIEND_GREY_ICON2";
    static inline const std::string FRIEND_GREY_ICON4 = "FRIEND_GREY_ICON4";
    static inline const std::string FRIEND_ICON_GOLD1 = "FRIEND_ICON_GOLD1";
    static inline const std::string FRIEND_ICON_GOLD2 = "FRIEND_ICON_GOLD2";
    // Its tail is read as a number, and the state argument of get() matters for this name.
    static inline const std::string FRIENDS_ICON = "FRIENDS_ICON";
    static inline const std::string FRIEND_HELP = "FRIEND_HELP";
    // The table's handwritten rows do not use this constant, so look at the pending list before
    // expecting get() to build it.
    static inline const std::string FRIEND_BASEBODY = "FRIEND_BASEBODY";
    static inline const std::string PHOTO_ICON = "PHOTO_ICON";
    static inline const std::string USER_SENDLIVE_NAME = "USER_SENDLIVE_NAME";
    // "EGG_GOLD_1" and "EGG_GOLD1" below differ only by an underscore and give the same class;
    // "EGG_GOLD_2" gives another one. The grey pair follows the same spelling pattern.
    static inline const std::string EGG_GOLD = "EGG_GOLD_1";
    static inline const std::string EGG_GOLD_SN = "EGG_GOLD1";
    static inline const std::string EGG_GOLD2_SN = "EGG_GOLD_2";
    static inline const std::string EGG_GREY = "EGG_GREY_1";
    static inline const std::string EGG_GREY_SN = "EGG_GREY1";
    static inline const std::string MAIL_BLOCK = "MAIL_BLOCK";
    // The value ends in 1, which the identifier does not show. The same class also answers to
    // "FRIEND_NOTIFICATION3", which has no constant.
    static inline const std::string MENU_NOTIFICATION = "MENU_NOTIFICATION1";
    static inline const std::string BTN_MAILS = "BTN_MAILS";
    static inline const std::string BTN_MAILS_SN = "BTN_MAILS_SN";
    static inline const std::string INVITE_BLOCK = "INVITE_BLOCK";
    static inline const std::string PANEL_FRIEND_LIST = "PANEL_FRIEND_LIST";
    static inline const std::string PANEL_TOP = "PANEL_TOP";
    // The table spells this value and the "_H" one as literals, so changing the constant would not
    // move the row with it.
    static inline const std::string PANEL_TOP_V = "PANEL_TOP_V";
    static inline const std::string PANEL_TOP_H = "PANEL_TOP_H";
    static inline const std::string BTN_ADD_FRIEND = "BTN_ADD_FRIEND";
    static inline const std::string BTN_ADD_FRIEND_OPEN = "BTN_ADD_FRIEND_OPEN";
    static inline const std::string BTN_SEND_TO_ALL = "BTN_SEND_TO_ALL";
    static inline const std::string BTN_SEND_ALL_LIVES = "BTN_SEND_ALL_LIVES";
    static inline const std::string BTN_SOCIAL = "BTN_SOCIAL";
    static inline const std::string MENU_SOCIAL = "MENU_SOCIAL";
    static inline const std::string FBCONNECT_MAP = "FBCONNECT_MAP";
    static inline const std::string FB_CONNECT = "FB_CONNECT";
    static inline const std::string BTN_FB_LOGOUT = "BTN_FB_LOGOUT";
    // Takes a number as its tail, as in "SHOP_BTN__3"; without one the button gets 0.
    static inline const std::string SHOP_BTN = "SHOP_BTN";
    static inline const std::string SHOP_ITEM = "SHOP_ITEM";
    // Gives an element only in the social interface and null otherwise, so callers must be ready
    // for null even though the name is known.
    static inline const std::string BTN_EGGS = "BTN_EGGS";
    static inline const std::string BTN_SHOP_EGGS = "BTN_SHOP_EGGS";
    static inline const std::string EGG_DISCOUNT = "EGG_DISCOUNT";
    static inline const std::string VARAN_32 = "VARAN_32";
    static inline const std::string VARAN_33 = "VARAN_33";
    static inline const std::string BALOONS1 = "BALOONS1";
    static inline const std::string ACTION_TABLE = "ACTION_TABLE";
    static inline const std::string MENU_BOOSTER_PANEL = "MENU_BOOSTER_PANEL";
    static inline const std::string BONUS_BOOSTERS = "BONUS_BOOSTERS";
    static inline const std::string BONUS_PACK = "BONUS_PACK";
    static inline const std::string AMULETH_PANEL = "AMULETH_PANEL";
    static inline const std::string AMULETH_PANEL_SN = "AMULETH_PANEL_SN";
    // Null in the social interface, the opposite condition to BTN_EGGS.
    static inline const std::string AMULETH_ICONS = "AMULETH_ICONS";
    // The tail is read as a whole number, with 0 when it is absent.
    static inline const std::string DAILY_BONUS_CLIP = "DAILY_BONUS_CLIP";
    static inline const std::string BIRD_BONUS = "BIRD_BONUS";
    static inline const std::string BIRD_BONUS2 = "BIRD_BONUS2";
    static inline const std::string BIRD_BONUS_CLIP = "BIRD_BONUS_CLIP";
    static inline const std::string SPLASH17 = "SPLASH17";
    static inline const std::string RING_SBORKA = "RING_SBORKA";
    static inline const std::string RING = "RING";
    static inline const std::string RING_ADD1 = "RING_ADD1";
    // The tail is handed over as optional text, so a missing one stays distinguishable from an
    // empty one.
    static inline const std::string RING_ITEM = "RING_ITEM";
    static inline const std::string BTN_RING_ICON = "BTN_RING_ICON";
    // Close to SPLASH_STARS_1 in spelling, but a different key with a different class.
    static inline const std::string STARS_SPLASH1 = "STARS_SPLASH1";
    static inline const std::string BTN_PITOMNIK = "BTN_PITOMNIK";
    static inline const std::string MENU_CHOICEBIRD_SN = "MENU_CHOICEBIRD_SN";
    static inline const std::string PITOMNIK_RIGHT_PANEL = "PITOMNIK_RIGHT_PANEL";
    static inline const std::string PITOMNIK_ACTIONZONE = "PITOMNIK_ACTIONZONE";
    static inline const std::string PTENEC_HOME = "PTENEC_HOME";
    static inline const std::string PITOMNIK_GLAD_INDIKATOR = "PITOMNIK_GLAD_INDIKATOR";
    static inline const std::string PITOMNIK_EAT_INDIKATOR = "PITOMNIK_EAT_INDIKATOR";
    // Expects a whole number as its tail, as in "BTN_FOOD_TOY__2"; a missing tail counts as 0.
    static inline const std::string BTN_FOOD_TOY = "BTN_FOOD_TOY";
    static inline const std::string BTN_ASK_HELP = "BTN_ASK_HELP";
    static inline const std::string BTN_PITOMNIK_EXIT = "BTN_PITOMNIK_EXIT";
    // This name and PITOMNIK_PAVLIN build the same class with a different species, which the table
    // fixes for each name.
    static inline const std::string PITOMNIK_OWL = "PITOMNIK_OWL";
    static inline const std::string PITOMNIK_PAVLIN = "PITOMNIK_PAVLIN";
    static inline const std::string POPUP_PETITEM = "POPUP_PETITEM";
    // From here to the end ANIMATED_TABLE is the only constant that a handwritten table row uses.
    // For the others, check the pending list before relying on get() to return an element.
    static inline const std::string BTN_FB_CONNECT = "BTN_FB_CONNECT";
    static inline const std::string BTN_LIVES = "BTN_LIVES";
    static inline const std::string POPUP_DAILY_BONUS_CLIP = "POPUP_DAILY_BONUS";
    static inline const std::string BTN_RESTORE = "BTN_RESTORE";
    static inline const std::string SHOP_BUSTER_ICON = "SHOP_BUSTER_ICON";
    static inline const std::string LIKE_ICON_ANIMATED = "LIKE_ICON_ANIMATED";
    static inline const std::string FRIENDS_PROFILE = "FRIENDS_PROFILE";
    static inline const std::string MY_PROFILE = "MY_PROFILE";
    // Not the same key as BIRDS_PANEL_H: the underscore is missing, and lookup does not forgive
    // that. The same goes for INGAME_SCORE_PANELV and PANEL_MOVES_LEFTV below.
    static inline const std::string BIRDS_PANELH = "BIRDS_PANELH";
    static inline const std::string INGAME_VSETUP = "INGAME_VSETUP";
    static inline const std::string INGAME_HSETUP = "INGAME_HSETUP";
    static inline const std::string PREFICS_MAP_BG = "MAP_BG";
    static inline const std::string BUSTER_ON_MAP = "BUSTER_ON_MAP";
    static inline const std::string FB_CONNECTV = "FB_CONNECTV";
    static inline const std::string BTN_FB_CONNECT_1 = "BTN_FB_CONNECT_1";
    static inline const std::string BTN_VK = "BTN_VK";
    static inline const std::string BTN_MM = "BTN_MM";
    static inline const std::string BTN_OD = "BTN_OD";
    static inline const std::string BTN_FB = "BTN_FB";
    static inline const std::string INGAME_BOOSTER_PANELV = "INGAME_BOOSTER_PANELV";
    static inline const std::string INGAME_BOOSTER_PANEL = "INGAME_BOOSTER_PANEL";
    static inline const std::string INGAME_SCORE_PANEL = "INGAME_SCORE_PANEL";
    static inline const std::string INGAME_SCORE_PANELV = "INGAME_SCORE_PANELV";
    static inline const std::string PANEL_MOVES_LEFTV = "PANEL_MOVES_LEFTV";
    // Another name for the class behind ACTION_TABLE.
    static inline const std::string ANIMATED_TABLE = "ANIMATED_TABLE";
    // The one value here in camel case. Lookup is case-sensitive, so neither "MENU_RING" nor
    // "MENURING" would match it.
    static inline const std::string MENU_RING = "menuRing";
};

}  // namespace nestora
