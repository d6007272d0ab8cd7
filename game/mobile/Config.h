#pragma once
// The game's process-wide registry: long-lived objects, platform and mode flags, screen
// metrics, tuning constants and the values the game server or the content may override.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "vexel/geom/Geometry.h"

namespace vexel {
class Animator;
class NativeStage;
class Stage;
}  // namespace vexel

namespace nestora {

class MobileMain;
class PriceBuyEgg;
class User;

/// Static members only; never instantiated. reset() restores every default, for tests.
class Config final {
public:
    Config() = delete;

    // References and screen metrics.
    static inline std::shared_ptr<vexel::NativeStage> stage;  // host of frames, keys and the frame rate
    static inline std::shared_ptr<vexel::Stage> vexelStage;   // root of screens, dialogs and overlays
    static inline ::vexel::Animator* vexel = nullptr;         // runs every tween and delayed call (not owned)
    static inline MobileMain* mobileMain = nullptr;           // the application object
    static inline std::shared_ptr<User> iam;                  // the current player
    static inline std::shared_ptr<PriceBuyEgg> priceUserBuyEgg;  // the egg-pack table of the shop
    static inline double stageWidth = 0;
    static inline double stageHeight = 0;
    static inline bool isPortrait = false;
    static inline int32_t scaleFactor = 0;
    static inline double assetScaleFactor = 1;
    static inline double my_scale = 0;
    static inline double my_dialog_scale = 0;
    static constexpr double ingameScle = 1;
    // The browser layouts' 900 x 650 design never applies: the mobile start-up never sets isSocialGUI.
    static constexpr int32_t DEFAULT_W_SIZE = 768;
    static constexpr int32_t DEFAULT_H_SIZE = 1024;
    static constexpr int32_t MOBILE_W_SIZE = 384;
    static constexpr int32_t MOBILE_H_SIZE = 512;
    static constexpr double MAX_ASSET_SCALE_FACTOR = 2;
    static constexpr int32_t fps = 30;
    static inline std::filesystem::path contentDir;                   // "assets" under the storage folder
    static inline std::optional<::vexel::Rect> tamagotchiActiveZone;  // where pet items react

    // Platform and build flags.
    static inline bool isMobile = false;
    /// Set once a network login has completed.
    static inline bool firstSynchMobServ = false;
    static inline bool isIOS = false;
    static inline bool isAndroid = false;
    static inline bool isWeb = false;
    static inline std::string PLATFORM = "web";
    static constexpr bool isSocialNetwork = false;
    static inline bool isSocialGUI = false;
    static constexpr bool IS_PROD = true;
    static constexpr bool USE_ONLY_RU = true;
    static constexpr bool TEXT_DEBUG = false;
    static constexpr bool USE_ASSET_CACHE = true;
    // A developer's build may define NESTORA_DEBUG_MODE; a release build never does.
#ifdef NESTORA_DEBUG_MODE
    static inline bool DEBUG_MODE = true;
#else
    static inline bool DEBUG_MODE = false;
#endif
    static inline bool DEBUG_BLOCK = false;
    static inline bool MODERATOR_MODE = false;
    static inline bool TEST_LEVEL_REQUEST = false;
    static inline bool DISABLE_AUTOMATIC_SMART = false;
    static inline const std::string VK_SOC_AVA_APP = "https://nestora.game/img/icon_100.png";
    static inline const std::string VK_SOC_AVA_LOADER = "https://nestora.game/img/avatars.zip";
    /// The SHA-256 (hex) the avatar component must have to be run; empty runs none.
    static inline std::string VK_SOC_AVA_LOADER_SHA256;

    // Run-time state.
    static inline bool firstLoad = false;
    static inline bool firstLoadToday = false;
    static inline bool sychClickBtn = false;
    static inline bool isIngame = false;
    static inline bool isTamagotchi = false;
    static inline bool isReplay = false;
    static inline bool gameIsOver = true;
    static inline bool MAP_MOVE = false;
    static inline bool isMenuFailConnected = false;
    static inline bool isMenuBocksLostShow = true;
    static inline bool isMenuPetsLostShow = true;
    static inline bool freeTutorialItem = false;
    static inline int32_t timeDeactivation = 0;
    static inline double UNIQUE_BLOCK_CHANCE = 15;

    // Game constants.
    static constexpr uint32_t FIELD_SIZE = 9;
    static constexpr uint32_t CELL_SIZE = 70;
    static constexpr int32_t HALF_CELL_SIZE = 35;
    static constexpr uint32_t BLOCK_GRAPHIC_HEIGHT = 76;
    static constexpr int32_t HALF_BLOCK_HEIGHT = 38;
    static constexpr uint32_t MIN_BLOCKS_IN_COMBINATION = 2;
    static constexpr int32_t ADD_ROW_INTERVAL = 5;
    static constexpr double WAIT_TIME = 5000;
    static constexpr int32_t MAX_BLOCKS_TO_PAINT = 5;
    static constexpr int32_t COUNT_OF_VISIBILITY = 3;
    static constexpr int32_t STEP_BACK_COUNT = 1;
    static constexpr int32_t NUM_FREE_BOOSTER = 3;
    static constexpr uint32_t MIN_SIZE_INFO = 17;
    static constexpr uint32_t timeForAutoRemove = 1000;
    static constexpr int32_t MAX_LIFE = 8;
    static constexpr int32_t MAX_LIFE_AMULET = 12;
    static constexpr int32_t LIFE_REGENERATION = 1800;
    static constexpr int32_t LIFE_REGENERATION_AMULET = 1200;
    static constexpr int32_t NUM_OF_RESERV_LIFE = 1;
    static constexpr uint32_t ADD_LIFE_GIFT_FRIENDS = 1;
    static constexpr uint32_t HELP_COUNS = 100;
    static constexpr int32_t POINTS_FOR_BOOSTER = 20;
    static constexpr int32_t POINTS_FOR_BOMB = 300;
    static constexpr int32_t RUBY_POINTS = 1000;
    static constexpr int32_t POINTS_FOR_EGG = 1000;
    static constexpr double ANIMATION_SPEED = 0.07;
    static constexpr double ANIMATION_LEFT_SPEED = 0.1;
    static constexpr double DOWN_PAUSE_FIRST_S = 0.05;
    static constexpr double DOWN_PAUSE_S = 0.05;
    static constexpr double DESTROY_PAUSE = 0.02;
    static constexpr double SCALE_ON_JELLY_HOVER = 1.05;
    static constexpr double SCALE_ON_LIFEGIFT_HOVER = 1.15;
    static constexpr double TIME_MOVE_AVATAR = 1;
    static constexpr int32_t TIME_WAITING_TO_SAVE_NEXT_PET = 3000;
    static constexpr double TIME_PRELOADER_TWEEN = 0.8;
    static constexpr double TIME_PRELOADER_MIN_WAIT = 1300;
    static constexpr int32_t MAP_TILE_W = 1420;
    static constexpr int32_t MAP_TILE_H = 1024;
    static constexpr int32_t LEVELS_IN_ONE_LOCATION = 15;
    static constexpr uint32_t FREE_LOCATIONS_NUM = 3;
    static constexpr int32_t LEVELS_BEFORE_WHEEL = 10;
    static constexpr int32_t tamagotchiMinLevel = 8;
    static constexpr int32_t SERVER_LOADING_TRIES = 5;
    static constexpr uint32_t TIME_LOAD_URL = 2;
    static inline const std::string PACK_1 = "pack_1";
    static inline const std::string PACK_2 = "pack_2";
    static inline const std::string PACK_3 = "pack_3";

    // Adaptive difficulty constants (difficulty values in percent).
    static inline const nlohmann::json LEVEL_COMPLEXITY = {{"1", 15}, {"5", 20}, {"10", 25}, {"15", 30}};
    static constexpr int32_t MIN_COMPLEXITY_LIMIT = 50;
    static constexpr int32_t MAX_COMPLEXITY_LIMIT = 100;
    static constexpr int32_t INCREASE_COMPLEXITY = 5;
    static constexpr int32_t CHECK_AUTO_LEVEL_COMPLEXITY = 15;
    static constexpr int32_t LEVEL_REPEAT = 2;
    static constexpr int32_t CEIL_REPEAT = 4;
    static constexpr int32_t FIRST_DONATE = 20;
    static constexpr int32_t DONATE_CONTINUES = 2;
    static constexpr int32_t AFK_DAY_LIMIT = 3;
    static constexpr int32_t AFK_INCREASE_COMPLEXITY = 15;

    // Values the game server or the content may change.
    static inline int32_t buy_steps_count = 10;
    static inline int32_t time_live_request = 86400;
    static inline int32_t saleTime = -1;
    static inline int32_t saleWhen = 0;  // start of the timed sale, seconds; read by nothing
    static inline nlohmann::json freeBooster;
    static inline nlohmann::json partInGameAsset;
    static inline std::string probabilityName;
    static inline nlohmann::json bestShop;
    static inline bool longTimeNotBuy = false;
    static inline nlohmann::json longTimeBonusPrices;
    static inline bool hasBonusForBestResult = false;
    static inline bool showBonusBooster = false;
    static inline bool HAPPY_SALE_PRICE = false;
    static inline nlohmann::json moderators = nlohmann::json::object();

    /// Larger location counts than this are refused as damaged input (the map builds a tile each).
    static constexpr uint32_t MAX_ACCEPTED_LOCATIONS = 1000;

    // Accessors.
    static bool isOnline() {
        return isOnline_;
    }
    /// Stores the flag and announces "update_status_online" on the game bus, on every write.
    static void setIsOnline(bool value);
    static uint32_t MAX_NUM_LOCATION() {
        return maxNumLocation_;
    }
    /// 0 is ignored; any other value replaces the count.
    static void setMAX_NUM_LOCATION(uint32_t value);
    /// Seconds after which a locked location opens by itself.
    static int32_t timeNeedLocation() {
        return timeNeedLocation_;
    }
    /// Takes days; restarts a running location countdown with the new length.
    static void setTimeNeedLocation(int32_t days);
    /// Restarts the location countdown when one is running; installed by the countdown.
    static inline std::function<void()> restartLocationCountdown;
    /// The highest atlas number of a family ("GUI_", "INGAME_", "ANIMALS_", "MAPCROSS_") that
    /// the asset store holds; 0 when it holds none. Written by the asset library after each load.
    static int32_t atlasCount(const std::string& prefix);
    static void setAtlasCount(const std::string& prefix, int32_t count) {
        atlasCounts_[prefix] = count;
    }
    /// "MD", "SD" or "HD" for an asset scale of 0.5, 1 or 2.
    static std::string assetScaleKey();
    /// The asset scale of a texture-set key: 0.5 for "MD", 2 for "HD", 1 for any other.
    static double assetScaleOf(const std::string& key);
    static std::string appBundleId();
    static std::string appId();

    /// The platform flags from the runtime's manufacturer text ("Android" tested first).
    static void detectPlatform(const std::string& manufacturer);

    /// What a reply needs to know about the player while its keys are applied.
    struct ReplyContext {
        std::string socialUserId;  // the player's id in the active social network
        bool isLocalhost = false;  // the program runs from a developer's local files
    };
    /// Applies one game-server reply key that writes the registry; false for other keys.
    static bool applyReplyKey(const std::string& key, const nlohmann::json& value,
                              const ReplyContext& context);
    static bool applyReplyKey(const std::string& key, const nlohmann::json& value);

    /// Restores every default, for tests.
    static void reset();

private:
    static inline bool isOnline_ = false;
    static inline uint32_t maxNumLocation_ = 13;
    static inline int32_t timeNeedLocation_ = 10368000;
    static inline std::map<std::string, int32_t> atlasCounts_;
};

}  // namespace nestora
