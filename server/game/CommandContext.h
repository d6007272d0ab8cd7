#pragma once
// Everything one game-server command works with inside its storage transaction.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "server/game/CommandLimits.h"
#include "server/game/GameSettings.h"
#include "server/game/GameTables.h"
#include "server/game/PlayerModel.h"
#include "server/http/HttpFront.h"
#include "server/storage/Storage.h"

namespace nestora::server {

/// One command being applied: the decoded fields, the player and their state, the tables,
/// the transaction, and the reply being built.
struct CommandContext {
    const nlohmann::json& command;
    StorageTransaction& tx;
    const PlayerRecord& player;
    PlayerModel& model;
    const GameTables& tables;
    const GameSettings& settings;
    const LogFn& log;
    CommandLimits& hourly;  ///< hourly limits shared by every command (messages to friends)
    std::int64_t now = 0;
    std::string network;  ///< the `social` field
    std::string userId;   ///< the `user_id` field
    nlohmann::json reply = nlohmann::json::object();

    /// The player's own state.
    PlayerState& state() { return model.state(); }
};

/// Applies one command; the reply goes into `context.reply`.
using CommandHandler = std::function<void(CommandContext&)>;

/// The handler of a command name, or null for a name the server does not know.
const CommandHandler* findCommandHandler(const std::string& act);

// The groups of handlers, each registering its names into the table.
void addSessionCommands(std::unordered_map<std::string, CommandHandler>& table);
void addLevelCommands(std::unordered_map<std::string, CommandHandler>& table);
void addEconomyCommands(std::unordered_map<std::string, CommandHandler>& table);
void addSocialCommands(std::unordered_map<std::string, CommandHandler>& table);
void addDebugCommands(std::unordered_map<std::string, CommandHandler>& table);
void addPetCommands(std::unordered_map<std::string, CommandHandler>& table);
void addBonusCommands(std::unordered_map<std::string, CommandHandler>& table);
/// The pet as the client reads it under `tamagotchi`: a one-record list, or null for no pet.
nlohmann::json petView(const CommandContext& context);

/// The catalogue and price keys every full state reply carries.
void putCatalogues(CommandContext& context);
/// The player's own records: `user`, `levels`, `user_boosters`, `users_amuletes`.
void putPlayer(CommandContext& context);
/// The friends' data and the mail: `friends_level`, `friends_score`, `friends_lock`,
/// `mail_in`, `mail_out`.
void putFriendsAndMail(CommandContext& context);
/// The friends list of a command field (ids joined by commas), kept on the player.
void takeFriendsList(CommandContext& context, const char* field);
/// Credits the day's daily bonus when this UTC day has not had it yet; true when it did now.
bool creditDailyBonus(CommandContext& context);
/// `daily_stats` ({day, visit}: visit 1 when this command credited the day) and `dailyBonuses`.
void putDailyBonus(CommandContext& context, bool visitedNow);
/// `wheel_config`, the spin record `cout_user_wheel` and today's `date_wheel`.
void putWheel(CommandContext& context);
/// Hands over the wheel presents friends sent while the player was away; true when any came.
bool takeWaitingPresents(CommandContext& context);
void addWheelCommands(std::unordered_map<std::string, CommandHandler>& table);
/// True when the player's friends list (as last sent) holds the id.
bool isListedFriend(CommandContext& context, const std::string& id);
/// Logs a refused command and puts `error` into the reply.
void refuseCommand(CommandContext& context, const std::string& why);

}  // namespace nestora::server
