#pragma once
// The game-server client: the command envelope, the wire codec's entry points, the protocol's
// event hub and the common end of a failed exchange.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/events/EventHub.h"

namespace nestora {

class DataBooster;

/// Static client of the game server. Command methods build their fields and hand them to
/// sendCommand, which adds the identity, signs, encodes and queues them; replies come back
/// through the callback as decoded text. Everything runs on the game thread.
class Connection final {
public:
    Connection() = delete;

    /// A server callback: the decoded reply, "error" after a time-out, or the decoded body of
    /// a failed request after its last try.
    using ReplyCallback = std::function<void(const std::string&)>;

    /// The protocol's event hub ("auth_ok", "loginOk", "update_user", "GAME_STARTED",
    /// "TOP_BY_LEVEL", and the transport's "levelLoadError").
    static EventHub& GLOBAL_DISPATCHER();

    /// The name of the command sent last (read by the connection-error handler).
    static inline std::string _lastCommand;

    /// Sends one game-server command. Offline it does nothing at all (no request, no callback,
    /// the record left as it was). Otherwise the record gets its request id (queued commands),
    /// then the envelope fields and the signature, is logged, encoded and handed to the
    /// transport; the callback runs later, once per reply.
    static void sendCommand(const std::string& act, ReplyCallback callback = {},
                            nlohmann::json fields = nlohmann::json::object());

    /// The signature of the record as it stands, under the social layer's signing key.
    static std::string calcRequestSig(const nlohmann::json& fields);
    /// Free text made safe for the 8-bit wire codec.
    static std::string encodeMessage(std::string_view text);
    /// Text the server returns URL-encoded, back to UTF-8.
    static std::string decodeMessage(std::string_view text);

    // ---- Replies -------------------------------------------------------------------------

    /// The one reader of game-server replies: "error", "null" or an empty text takes the
    /// connection error path and gives null; text that is no JSON is logged and gives the empty
    /// record; otherwise each key of the record updates its owning store (a key that fails is
    /// logged and skipped, the others still apply), and the record is returned as the keys
    /// left it.
    static nlohmann::json parseResponse(const std::string& text);

    /// The common end of a failed exchange: logs, removes the connecting overlay and answers a
    /// pending progress check with true when "check_synch" was the last command.
    static void connectError(const std::string& text = "");
    /// A command's JSON text as the log may show it: a network token ("soc_token") masked.
    static std::string loggableCommandText(const std::string& jsonText);
    /// The pending progress check: called at most once, then cleared.
    static inline std::function<void(bool)> _callbackSoc;

    // ---- Authentication and local progress ----------------------------------------------

    /// 1 when the last local-progress record built for the game server moved the device's
    /// progress to the social network, else 0.
    static inline int32_t _isMigration = 0;

    /// The start after a login: the offline start while offline, else "auth" to the game server.
    static void auth();
    /// The offline start: prices, a new player, then catalogues, amulets, boosters, the
    /// regeneration time, the player record, the reserved life and the won levels, in this
    /// order (a failure among them is logged and ends that block), then the idle-days rule
    /// and the two show flags; then the mob server is asked, and its answer ends the start
    /// with "auth_ok". The callback runs before "auth_ok", however soon the mob server answers.
    static void connectLocal(std::function<void()> callback = {});
    /// The online start: catalogues and prices, then "auth" with the identity and, on mobile,
    /// the local progress. A reply that is a record ends in "auth_ok" and "loginOk"; a failed
    /// one ("error", nothing, no record) is no login: the start goes on offline with the local
    /// progress and ends in "auth_ok" alone.
    static void connectNetwork();
    /// On mobile: the saga map shown afresh (when it exists) and the preloader let go.
    static void preLoaderFinish();
    /// Reloads boosters, then amulets, from the local stores.
    static void loadAllLocalProgress();
    /// Writes won levels, boosters, amulets and the player record, then announces "saveProgress".
    static void saveAllLocalProgress();
    /// The local progress as the servers receive it.
    static nlohmann::json collectUserData();
    /// The check before a level that the device's progress matches the server's. The callback
    /// gets false when the server's progress differs (and was taken), true otherwise; it is
    /// called at most once: at once without internet or while offline, else when any reply
    /// or failure of "check_synch" comes back, unless a newer check has replaced it.
    static void sendCheckProgressSoc(std::function<void(bool)> callback);

    // ---- Level commands (ConnectionLevelCommands.cpp) -------------------------------------
    // Each changes the player first and saves it, then sends; offline the change stands and
    // nothing is sent.

    /// A level's play window opened (one life already reserved): "new_game" with a network.
    static void newGame();
    /// A level ended (a won level is already recorded): releases the reserved life, takes a
    /// life on a loss, moves the player on after a win of the current level (level 15 leads
    /// to level 1 of the next location), remembers a won older level, announces the player
    /// ("update_user", the player as the payload's reference "user"), and with a network sends
    /// "end_game". `success` is 1 for a win, 0 for a loss.
    static void endGame(int32_t loc, int32_t level, int32_t score, int32_t star, int32_t success,
                        const std::string& passedFriend = "", int32_t countLineDestroy = 0,
                        int32_t boostUse = 0, int32_t savepets = 0);
    /// Asks for the friends' top of a level; the reply announces "TOP_BY_LEVEL".
    static void levelTop(int32_t level, int32_t loc);
    /// Opens the next location without payment: the player moves to its level 1, the map is
    /// refreshed on the next frame, and with a network "just_unlock_location" is sent. The
    /// last location opens like the others; past it the player stays where they are.
    static void justOpenLocation();
    /// The waiting time before the next location has run out: "validOpenLoc".
    static void timeOpenLocaton();
    /// Nothing: the open-location dialog sets the player's flag itself.
    static void buyOpenLocation() {}

    // ---- Economy commands (ConnectionEconomyCommands.cpp) ---------------------------------
    // Purchases pay with eggs. Without enough eggs a purchase writes its not-enough-money
    // line and changes nothing; the shops test hasMoney first.

    /// Sources of a purchase, for the payment statistics.
    static inline const std::string BUY_FROM_AMULET_SHOP = "shop";
    static inline const std::string BUY_FROM_AMULET_GAME_START = "game_start";
    static inline const std::string BUY_FROM_AMULET_NO_LIVES = "no_lives";
    static inline const std::string BUY_FROM_BOOSTER_INGAMEPANEL = "ingame_panel";
    static inline const std::string BUY_FROM_BOOSTER_NO_COMBIBNATIONS = "no_combo";

    /// Buys an amulet by name for a pet (0: a pet amulet goes to the current pet). An amulet
    /// already owned costs nothing and sends nothing. Throws for a name the catalogue lacks.
    static void buyAmulet(const std::string& name, int32_t petId, const std::string& source);
    /// Buys a booster pack. The callback is never called.
    static void buyBooster(const DataBooster& booster, const std::string& source = "",
                           const std::function<void()>& callback = nullptr);
    /// Refills the lives; true when bought. The callback is never called.
    static bool buyLife(const std::function<void()>& callback = nullptr);
    /// Pays for extra moves (the caller adds them). The callback is never called.
    static void buyMoves(const std::function<void()>& callback = nullptr);
    /// Gives the price of extra moves back and tells the server.
    static void abortBuyMoves();
    /// Pays for the lost birds of a level; "returnLostPetRequest" follows on the next frame.
    static void buyBirds();
    /// Buys row `index` of the best-offers shop. The command goes first, whatever follows.
    static void buyBest(int32_t index);
    /// Whether the cheap egg offer may still be taken: offline true at once; with a network
    /// the server's "can_buy_discount" decides ("1" true, anything else false); online with no
    /// network nothing is asked and no answer comes.
    static void checkCanBuyCheapEgss(const std::function<void(bool)>& callback);
    /// Reports a used booster after its count was lowered: "decrease_count_booster" with a
    /// network (the callback runs after the reply), and the use to the statistics.
    static void decreaseCountBooster(const std::string& boosterId, std::function<void()> callback = nullptr);
    /// "refresh_money".
    static void refreshMoney();
    /// Fills the lives; "recover_life" with a network.
    static void recoverLife();

    // ---- Reward commands (ConnectionRewardCommands.cpp) -----------------------------------

    /// A booster unlocked by the level just won: three of it, remembered for the next login.
    static void openFreeBooster(const std::string& boosterId);
    /// A booster of the daily bonus.
    static void setBonusBooster(const std::string& boosterId, int32_t count);
    /// After the daily bonus: saves the player and the boosters.
    static void updateUserInfo();
    /// Books a prize of the wheel of fortune (a copy with `win` 1 and `elements` as JSON text).
    static void addWheelWin(const nlohmann::json& prize);
    /// "updateInfoUser": the reply refreshes the player.
    static void updateUser();
    /// The bonus tasks' states (entries 1 to 3: group, like, telling friends), with a network.
    static void checkBonusQuest(const nlohmann::json& states);
    /// With a network: has the player liked the game? The reply's "hasLiked" answers.
    static void checkLikeQuest();
    /// All bonus tasks done and the reward taken.
    static void completeBonusQuest();

    // ---- Social commands (ConnectionSocialCommands.cpp) -----------------------------------

    /// A request or gift to one or more friends (ids joined by ","). Nothing for an empty gift
    /// code; a life locks each friend for the request code first and announces it.
    static void friendRequest(const std::string& friendId, int32_t requestId, const std::string& giftCode,
                              const std::string& requestData = "");
    /// The player accepts a friend's message.
    static void acceptGift(const std::string& giftCode, const std::string& friendId, int32_t requestId);
    /// A text the server forwards to friends through the social network (URL-encoded).
    static void sendNotification(const std::string& receivers, const std::string& text);
    /// The wheel's gift to a friend (a copy of the gift record with `id` = the friend).
    static void sendFrindBooster(const std::string& friendId, const nlohmann::json& gift);
    /// With exactly one friend (a record with `network_id` or `id`), asks them for coins
    /// through the social network; sends no command.
    static void addFriends(const nlohmann::json& friends);
    /// "invite_friends" (the browser back ends only).
    static void inviteFriends(const nlohmann::json& friends);
    /// "mbg_refferer" (the browser back ends only).
    static void getMbgRefferer();
    /// The message poll on activation: "status_connect" on the social hub, then "updatemsg"
    /// (outside the resend queue); "update_status_online" follows the reply.
    static void updateMsg();

    // ---- Pet commands (ConnectionPetCommands.cpp) -----------------------------------------

    /// The pet's new name (already set locally), URL-encoded on the wire.
    static void setNamePet(const std::string& name, int32_t petId);
    /// Asks to rename the pet; the reply text goes unread to the callback. Offline nothing
    /// is sent and the callback never runs.
    static void renamePet(const std::string& name, int32_t petId, ReplyCallback callback);
    /// Chooses the pet's species; the callback runs after the reply was applied, or at once
    /// offline.
    static void chooseBird(const std::string& species, std::function<void()> callback);
    static void petGiveFood(int32_t petId, const std::string& foodBoosterId);
    static void petGiveToy(int32_t petId, const std::string& toyBoosterId);
    /// Offline the pet is forgotten at once; online the server's reply sets it.
    static void resetTamagotchiProgress();

    // ---- Debug commands (ConnectionDebugCommands.cpp) -------------------------------------

    /// Jumps to a level counted from the first level of the first location; 0, a negative
    /// number or one past the last level is ignored.
    static void debugOpenLevel(int32_t fullLevel);
    static void debugMoney();
    static void debugLife();
    static void debugMoneySilver();
    /// Sets or raises a booster's count on the server ("0", "1", "10"); every booster button
    /// reads its count again after the reply.
    static void cheatBooster(const std::string& boosterId, const std::string& value);
    /// Forgets the device on the mob server and the player on the game server.
    static void reset();
    static void resetMemcache();

    // ---- end of the command blocks --------------------------------------------------------

    /// Whether a command of this name goes through the resend queue (and so carries a
    /// request id): every one but the message poll and the progress check.
    static bool isQueuedCommand(std::string_view act);

    /// Replaces the server-corrected time (Timestamp::time) in the envelope, for tests.
    static inline std::function<uint32_t()> serverTime;

    /// Forgets the hub, the last command, the pending check, the migration mark and the time
    /// source, for tests.
    static void resetForTests();

private:
    // Replies.
    /// Both passes over the keys of a reply record.
    static void readReply(nlohmann::json& record);
    /// True only for the server's error "no_life", after opening the no-lives dialog.
    static bool hasError(const nlohmann::json& value);
    /// The reply handler of "end_game": a refusal leaves the local progress as it stands.
    static void onEndGameReply(const std::string& text);

    // Authentication.
    static void startOffline(std::function<void()> callback, bool restoreOnline);
    static nlohmann::json getLocalProgress();
    static void onAuthCommandCallBack(const std::string& text);
    static void onCheckSynchReply(uint64_t check, const std::string& text);
    static void answerProgressCheck(bool sameProgress);
    static inline uint64_t pendingCheck_ = 0;
};

}  // namespace nestora
