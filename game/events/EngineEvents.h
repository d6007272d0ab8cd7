#pragma once
// The event types of the game bus: one name per event, matched exactly by sender and listener.
// Unless noted an event carries no payload. Braces list the members of its payload: plain values
// in the JSON data, display objects (block, blocks, container, deletingBlock) and sounds as named refs.

#include <string>
#include <vector>

namespace nestora {

/// The catalogue of event types that travel on the game buses.
class EngineEvents final {
public:
    EngineEvents() = delete;

    // Start-up, screens, the preloader and services.
    static inline const std::string STAGE_RESIZE_STARTED = "stageResizeStarted";
    static inline const std::string STAGE_RESIZED = "stageResized";
    static inline const std::string GAME_SCREEN_INITIALIZED = "gameScreenInitialized";
    static inline const std::string ADDITIONAL_ASSETS_LOAD_START =
        "additionalAssetsLoadStart";  // {type, speed}
    static inline const std::string ADDITIONAL_ASSETS_LOAD_END = "additionalAssetsLoadEnd";
    static inline const std::string SHOW_PRELOADER = "showPreloader";
    static inline const std::string REMOVE_PRELOADER = "removePreloader";
    static inline const std::string PRELOADER_REMOVED = "preloaderRemoved";
    static inline const std::string PRELOADER_TICK_EVENT =
        "preloaderTickEvent";  // text data: the loaded fraction; native stage, browser editions only
    static inline const std::string LOADER_PERCENT_CHANGE = "loaderPercentChange";  // {percent 0..1, type}
    static inline const std::string LOADER_CHANGE_TEXT = "loaderChangeText";        // {type}
    static inline const std::string TUTORIAL_DESTROYED = "tutorialDestroyed";
    static inline const std::string TOUCH_PROCESSOR_INTERRUPTED = "touchProcessorInterrupted";
    static inline const std::string INGAME_RESIZE = "ingameResize";
    static inline const std::string CLOSE_SETENG = "closeSeteng";
    static inline const std::string UPDATE_STATUS_ONLINE = "update_status_online";
    static inline const std::string SAVE_PROGRESS = "saveProgress";
    static inline const std::string CHANGE_LANGUAGE = "changeLaguage";
    static inline const std::string SOUND_NOT_FOUND_IN_MANAGER = "soundNotFoundInManager";  // {name, isMusic}
    static inline const std::string SOUND_LOADED = "soundLoaded";                           // {name, sound}
    static inline const std::string ASSETS_LOAD = "assetsLoad";
    static inline const std::string LEVEL_LOAD_ERROR =
        "levelLoadError";  // native event on the game-server client's dispatcher
    static inline const std::string DEBUG_MOVE = "DEBUG_MOVE";

    // Dialogs, the map and menus.
    static inline const std::string DIALOG_SHOW = "dialogShow";  // {dialogKey}
    static inline const std::string DIALOG_HIDE_STARTED =
        "dialogHideStarted";  // dispatched on the sending object
    static inline const std::string DIALOG_CLOSE = "dialogClose";
    static inline const std::string SHOWED_DIALOG_YES_NO = "showedDialogYesNo";
    static inline const std::string MENU_WON_CLOSE = "menuWonClose";
    static inline const std::string CLEAR_ALL_WINDOS_MONITOR = "clearAllWindosMonitor";
    static inline const std::string PLAY_WINDOW_DESTROYED = "playWindowDestroyed";
    static inline const std::string MAP_SHOW = "mapShow";
    static inline const std::string MAP_MOVEMENT_OVER =
        "mapMovementOver";  // dispatched on the sending object
    static inline const std::string MAP_MOVEMENT_TO_NEW_LEVEL_OVER = "mapMovementToNewLevelOver";
    static inline const std::string ANIMAION_STARS_COMPLETE = "animaionStarsComplite";
    static inline const std::string ROAD_POINT_FINISH_ANIMATION =
        "roadPointFinishAnimation";  // {container, x, y, offset}
    static inline const std::string WALL_OF_TREES_ANIM_COMPLETED = "wallOfTreesAnimCompleted";
    static inline const std::string TIMER_OPEN_LOCATION_FINISH = "timerOpenLocationFinish";
    static inline const std::string SHOW_SOCIAL_MENU = "showSocialMenu";
    static inline const std::string CALCSIZE = "calcsize";
    static inline const std::string COMPLITE_SHOW_SCORE_BAR = "compliteShowScoreBar";
    static inline const std::string BOOSTER_PANEL_IN_GAME_LOAD = "booster_panel_in_game_load";
    static inline const std::string SHOW_SHOP_BOOSTER = "showShopBooster";
    static inline const std::string CLOSE_BIG_SHOP = "closeBigShop";
    static inline const std::string FINISH_TIME_SALE = "finishTimeSale";
    static inline const std::string CLOSE_MAIL_BLOCK = "closeMailBlock";
    static inline const std::string HIDE_MAIL_MENU = "hideMailMenu";
    static inline const std::string REMOVE_BLOCK_MENU_NOTIFICATION =
        "removeBlockMenuNotification";  // {index}; dispatched on a notification row, bubbles to its dialog
    static inline const std::string SEND_USER_LIVES = "sendUserLives";
    static inline const std::string CHANGE_SELECT_FRIEND = "changeSelectFriend";
    static inline const std::string FRIEND_BECAME_LOCKED = "friendBecameLocked";  // {uid}

    // Player state, purchases and boosters.
    static inline const std::string CHANGE_MONEY = "changeMoney";
    static inline const std::string CHANGE_LIFES_COUNT = "changeLifesCount";
    static inline const std::string CHANGE_BOOSTER_COUNT =
        "changeBoosterCount";  // {type, count}; type "" and count 0 asks for a refresh of all; bubbles from
                               // the booster shop dialog
    static inline const std::string CHANGE_MY_LEVEL_SMART = "change_my_level_smart";
    static inline const std::string BUY_BOOSTER = "buy_booster";  // {type} or {buy, dataBooster}
    static inline const std::string BUY_AMULET = "buyAmulet";     // {name}; dispatched on the sending object
    static inline const std::string BUY_MOVES_RESULT = "buyMovesResult";         // {isBuy}
    static inline const std::string BUY_LIVES_RESULT = "buyLivesResult";         // {isBuy}
    static inline const std::string FREE_BOOSTE_IN_FREND = "freeBoosteInFrend";  // {boosterId}
    static inline const std::string ACTIVATING_BOOSTER = "activating_booster";   // {type}
    static inline const std::string CANCELED_BOOSTER = "canceled_booster";       // {type}
    static inline const std::string CHANGE_AMULET_OF_VISIBILITY_COUNT = "changeAmuletOfVisibilityCount";
    static inline const std::string SHOW_ANGRY_CLOUD = "showAngryCloud";
    static inline const std::string SHOW_FUNNY_CLOUD = "showFunnyCloud";
    static inline const std::string TOGGLE_CLOUD_VISIBLE = "toggleCloudVisible";  // {show, action}
    static inline const std::string SET_PRACENT = "setPracent";                   // {text}
    static inline const std::string WIN_IN_WHEEL = "winInWheel";
    static inline const std::string ANIMATION_RING = "animationRing";
    static inline const std::string CHANGE_MOVE_TYPE = "changeMoveType";  // {free}

    // The move loop and the level.
    static inline const std::string CLICK_USER = "clickUser";
    static inline const std::string END_WAITING_FOR_HIGHLIGHT =
        "endWaitingForHighlight";  // dispatched on the sending object
    static inline const std::string FIELD_ACTION = "fieldAction";
    static inline const std::string HIGHLIGHT_BLOCKS = "highlightBlocks";  // {blocks}
    static inline const std::string UNHIGHLIGHT_BLOCKS = "unhighlightBlocks";
    static inline const std::string DO_STEP = "doStep";
    static inline const std::string ADD_POINTS =
        "addPoints";  // {colors, isBomb, isBooster, isRuby, irons, blocksCount, blocks, deletingBlock}
    static inline const std::string ADD_POINTS_TO_USER =
        "addPointsToUser";  // {points, blocksCount, blocks, deletingBlock}
    static inline const std::string ADD_POINTS_TO_USER_SHARE = "add_points_to_user_share";  // {point}
    static inline const std::string ADD_IN_BAR = "addInBar";                                // {width}
    static inline const std::string COMPLITE_TARGET = "complite_target";  // {type, count, value}
    static inline const std::string AFTER_MOVE_FIELD = "moveField";
    static inline const std::string CHANGE_TIMER = "changeTimer";  // {play}
    static inline const std::string CHANGE_STEPS = "changeSteps";  // {count}
    static inline const std::string CHANGE_BLOCK_DELETE_COUNT =
        "changeBlockDeleteCount";                                                // {count} or {update}
    static inline const std::string CHANGE_BLOCK_LOST = "changeBlockLost";       // {count}
    static inline const std::string CHANGE_BLOCK_COUNT = "changeBlockCount";     // {count}
    static inline const std::string CHANGE_EGGS_COUNT = "changeNestlingsCount";  // {count}
    static inline const std::string CHANGE_EGGS_LOST = "changeNestlingsLost";    // {count}
    static inline const std::string ALL_BLOCKS_DOWN = "allBlocksDown";
    static inline const std::string SINGLE_BLOCK_DOWN = "singleBlockDown";  // {block}
    static inline const std::string ALL_BLOCKS_LEFT = "allBlocksLeft";
    static inline const std::string SINGLE_BLOCK_LEFT = "singleBlockLeft";                       // {block}
    static inline const std::string MOVE_DOWN_ANIMATION_COMPLETE = "moveDownAnimationComplete";  // {block}
    static inline const std::string MOVE_LEFT_ANIMATION_COMPLETE = "moveLeftAnimationComplete";  // {block}
    static inline const std::string ANIMATION_COMPLETE = "animationComplete";                    // {block}
    static inline const std::string REMOVE_STATE_ANIM_COMPLETE = "removeState";                  // {index}
    static inline const std::string COMPLETE_ANIMATION_FIELD = "completeAnimationField";
    static inline const std::string OUT_OF_COMBINATIONS_BOOSTER_ACTIVATED =
        "outOfCombinationsBoosterActivated";
    static inline const std::string ADD_BLOCK = "addBlock";         // {type}
    static inline const std::string LOST_BLOCK = "lostBlock";       // {block}
    static inline const std::string DELETE_BLOCK = "deleteBlock";   // {index, type}
    static inline const std::string ADD_ANIMAL = "addAnimal";       // {index}
    static inline const std::string SAVE_EGG = "saveNestling";      // {name, X, Y}
    static inline const std::string EGG_END_RUN = "eggEndRun";      // {name, X, Y} or {update true}
    static inline const std::string EGG_STOP_RUN = "egg_stop_run";  // {name}
    static inline const std::string BLOCK_IS_BECAME_CHESTNUT = "blockIsBecameChestnut";  // {block}
    static inline const std::string KEY_FNISH_ANIMATION = "keyFnishAnimation";
    static inline const std::string BLOCK_LOST_CONTINUE = "blockLostContinue";
    static inline const std::string RETURN_LOST_PET_REQUEST = "returnLostPetRequest";
    static inline const std::string RETURN_LOST_PET_RESPONSE = "returnLostPetResponse";  // {index}
    static inline const std::string FINISH_ANIMATION_ALL_HENDS_VARAN = "finishAnimationAllHendsVaran";
    static inline const std::string FINISH_ANIMATION = "finishAnimation";  // dispatched on the sending object
    static inline const std::string MIDL_ANIMATION = "MIDL_ANIMATION";     // dispatched on the sending object

    // End of a level.
    static inline const std::string LOOSE_GAME_END = "looseGameEnd";  // {reason, needCheckWin}

    // Reasons carried by LOOSE_GAME_END ("looseGameEnd", payload {reason, needCheckWin}).
    static inline const std::string MANY_LOSTED_BLOCKS = "manyLostedBlocks";
    static inline const std::string MANY_LOSTED_EGGS = "manyLostedNestlings";
    static inline const std::string STEPS_ENDED = "stepsEnded";
    static inline const std::string HAS_NOT_COMBINATIONS = "hasNotCombinations";
    static inline const std::string USER_CLOSE_WINDOW = "userCloseWindow";
    static inline const std::string HAS_HOT_ANY_BLOCKS = "hasHotAnyBlocks";
    static inline const std::string HAS_CHAINS_DEDLOCK = "hasChainsDedlock";
    static inline const std::string HAS_ONLY_CPECIAL_BLOCKS = "hasOnlyCpecialBlocks";
    static inline const std::string HAS_ONLY_NESTLINGS_DEADLOCK = "hasOnlyNestlingsDeadlock";

    // Names that nothing sends or hears.
    static inline const std::string CHANGE_EGGS_SAVE_COUNT = "changeNestlingsSaveCount";
    static inline const std::string FULL_COMPLETE = "fullComplete";
    static inline const std::string ARRAY_DELETE_COMPLETE = "arrayDeleteComplete";
    static inline const std::string MOVE_ANIMATION_COMPLETE = "moveAnimationComplete";
    static inline const std::string ALL_TURN_ANIMATIONS_COMPLETE = "turnAnimationsComplete";
    static inline const std::string MOVE_BOTTOM_BLOCK = "moveBottomBlock";
    static inline const std::string LEVEL_INFO = "levelInfo";
    static inline const std::string GROUND_LINE_REMOVED = "groundLineRemoved";
    static inline const std::string ADD_PERCENT_TO_CLOUD = "addPercentToCloud";
    static inline const std::string FREE_ANIMATION_COMPLETE = "freeAnimationComplete";
    static inline const std::string CHANGE_SILVER_MONEY = "changeRealMoney";
    static inline const std::string SET_MAX_LIFE = "setMaxLife";
    static inline const std::string RELOAD_ELEMENTS = "reloadElements";
    static inline const std::string TUORIAL_CLOUD = "TTORIAL_CLOUD";

    /// Every event type of the catalogue.
    static std::vector<std::string> all();
};

}  // namespace nestora
