#include "game/net/socialapi/Managers/WallPostManager.h"

#include <algorithm>
#include <cmath>

#include "game/com/kontagent/KontagentApiWrapper.h"
#include "game/figures/BalanceData.h"
#include "game/figures/JsonValue.h"
#include "game/figures/UserBoosters.h"
#include "game/gui/dialogs/DailyBonusObject.h"
#include "game/gui/vexel/FullscreenButtonHandler.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/net/mobserver/ConnectMobServer.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/WallPostImageType.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/GameRandom.h"
#include "game/utils/GameUtils.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "vexel/codec/Digest.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

std::unique_ptr<WallPostManager>& WallPostManager::instanceSlot() {
    static std::unique_ptr<WallPostManager> slot;
    return slot;
}

WallPostManager::WallPostManager() : lifePush_(std::make_unique<vexel::Timer>(LIFE_PUSH_DELAY_MS, 1)) {
    lifePushTick_ = lifePush_->onTick([this] { sendLifePush(); });
}

WallPostManager::~WallPostManager() = default;

WallPostManager& WallPostManager::instance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new WallPostManager());
    return *slot;
}

std::string WallPostManager::trackingTag(const std::string& text, const std::string& wall) {
    return vexel::md5Hex(text + wall);
}

std::string WallPostManager::dailyBonusKey(int32_t bonusId, int32_t bonusId2) {
    std::string key;
    if (bonusId > 0) key += std::to_string(bonusId);
    if (bonusId2 > 0) key += std::to_string(bonusId2);
    // A day without boosters shows the photo of the plain gift.
    return key.empty() ? "0" : key;
}

const WallPostImageType& WallPostManager::kindOr(const std::string& name) {
    if (const auto* kind = WallPostImageType::getByName(name)) return *kind;
    Log::add("[WallPost] no picture kind " + name + "; the default picture goes with the post");
    return WallPostImageType::DEFAULT;
}

void WallPostManager::post(const std::string& wall, const std::string& text, const WallPostImageType& image,
                           Done onOK) {
    if (!KroSocApi::api) {
        // Nothing can post it; whoever waits for the post goes on.
        Log::add("[WallPost] no social back end: post " + image.name() + " dropped");
        if (onOK) onOK();
        return;
    }
    const std::string target = wall.empty() ? KroSocApi::api->getUserNetworkId() : wall;
    KroSocApi::api->sendNoticeOnWall(target, text, image, 0, std::move(onOK), "");
    KontagentApiWrapper::instance().trackPost(trackingTag(text, target), "stream");
}

void WallPostManager::request(const std::string& text, const std::string& ids, Sent callback) {
    FullscreenButtonHandler::exitFullscreen();
    if (!KroSocApi::api) {
        Log::add("[WallPost] no social back end: request to " + ids + " dropped");
        if (callback) callback(false);
        return;
    }
    KroSocApi::api->sendRequest(text, ids, std::move(callback));
}

// ----- wall posts

void WallPostManager::levelComplete(int32_t level, int32_t stars, int32_t points, Done onOK) {
    const auto& kind = stars >= 3   ? WallPostImageType::COMPLETE_3
                       : stars == 2 ? WallPostImageType::COMPLETE_2
                                    : WallPostImageType::COMPLETE_1;
    post("", LangData::getText("wall_level_completed", {std::to_string(level), std::to_string(points)}), kind,
         std::move(onOK));
}

void WallPostManager::locationOpen(int32_t location, Done onOK) {
    if (location < 1 || static_cast<uint32_t>(location) > Config::MAX_NUM_LOCATION()) {
        Log::add("ERROR! WallPostManager.locationOpen(). Invalid locationNum: " + std::to_string(location));
        return;
    }
    post("", LangData::get("wall_new_location"), kindOr("location_" + std::to_string(location)),
         std::move(onOK));
}

void WallPostManager::overtakingFriendInLeveL(const std::string& friendId) {
    const auto friendRecord = FriendsAllList::getFriendById(friendId);
    if (!friendRecord) return;
    const std::string verb = LangData::get(KroSocApi::iam.sex == SocApiUser::MALE ? "passed" : "held");
    post(friendId, LangData::getText("wall_break_map", {friendRecord->first_name, verb}),
         WallPostImageType::BREAK_RECORD_2);
}

void WallPostManager::friendBreakRecord(const std::string& friendId, int32_t level, int32_t score,
                                        const std::string& name, Done onOK) {
    std::string who = name;
    if (who.empty())
        if (auto friendRecord = FriendsAllList::getFriendById(friendId)) who = friendRecord->first_name;
    post(friendId,
         LangData::getText("wall_break_record", {who, std::to_string(score), std::to_string(level)}),
         WallPostImageType::BREAK_RECORD, std::move(onOK));
}

void WallPostManager::advertise() {
    post("", LangData::get("wall_ad"), WallPostImageType::ADVERTISE);
}

void WallPostManager::advertise2() {
    post("", LangData::get("wall_ad2"), WallPostImageType::ADVERTISE2);
}

void WallPostManager::openBooster(const std::string& boosterId, Done onOK) {
    const int32_t id = JsonValue::toInt(nlohmann::json(boosterId), 0);
    if (id < 1 || id > 8) {
        Log::add("ERROR! WallPostManager.openBooster(). Invalid boosterId: " + boosterId);
        return;
    }
    std::string boosterName;
    try {
        boosterName = UserBoosters::getNameBoosterById(std::to_string(id));
    } catch (const std::exception&) {
        boosterName = std::to_string(id);
    }
    post("", LangData::getText("wall_booster_open", {LangData::get("name_" + boosterName)}),
         kindOr("booster_" + std::to_string(id)), std::move(onOK));
}

void WallPostManager::shopNewStuff() {
    post("", LangData::get("wall_new_goods"), WallPostImageType::SHOP_NEW_STUFF);
}

void WallPostManager::promotion(const std::string& first, const std::string& second) {
    post("", LangData::getText("wall_promotion", {LangData::get(first), LangData::get(second)}),
         WallPostImageType::PROMOTION);
}

void WallPostManager::saleOut() {
    post("", LangData::get("wall_sale_out"), WallPostImageType::SALE_OUT);
}

void WallPostManager::promotionWinner(const std::string& first, const std::string& second) {
    post("", LangData::getText("wall_promotion_winner", {LangData::get(first), LangData::get(second)}),
         WallPostImageType::PROMOTION_WINNER);
}

void WallPostManager::dailyBonus(int32_t day) {
    if (day < 1 || day > 5) {
        Log::add("ERROR! WallPostManager.dailyBonus(). Invalid day: " + std::to_string(day));
        return;
    }
    const auto bonus = BalanceData::getBonus(day);
    post("", LangData::get("wall_daily_gift"),
         kindOr("daily_booster_" + dailyBonusKey(bonus.bonusId, bonus.bonusId2)));
}

void WallPostManager::bonusQuestComplete() {
    post("", LangData::get("wall_bonus_quest"), WallPostImageType::BONUS_QUESTS);
}

void WallPostManager::sendPresent(const std::string& friendId, const nlohmann::json& present) {
    const std::string type = JsonValue::textAt(present, "type");
    const std::string add = JsonValue::textAt(present, "add");
    int32_t id = 0;
    try {
        id = UserBoosters::getBoosterIdByName(add);
    } catch (const std::exception&) {
        return;  // a present that is no booster has no post
    }
    if (id < 1 || id > 8) {
        Log::add("ERROR! WallPostManager.sendPresent(). Invalid boosterId: " + std::to_string(id));
        return;
    }
    post(friendId, LangData::getText("wheel_post", {GameUtils::getNameForTarget(type, add)}),
         kindOr("booster_" + std::to_string(id)));
}

void WallPostManager::jackopt() {
    post(KroSocApi::iam.network_id, LangData::get("wallPost_jackpot"), WallPostImageType::JACKPOT);
}

void WallPostManager::lastLevel(Done onOK) {
    post("", LangData::get("post_last_level"), WallPostImageType::BREAK_RECORD_2, std::move(onOK));
}

// ----- requests

void WallPostManager::requestLifeSend(const std::string& friendId) {
    if (!lifeIds_.empty()) lifeIds_ += ",";
    lifeIds_ += friendId;
    request(LangData::get("wall_give_life"), friendId);
    lifePush_->reset();
    lifePush_->start();
}

void WallPostManager::sendLifePush() {
    ConnectMobServer::sendNotification(lifeIds_, LangData::get("wall_give_life"));
    lifeIds_.clear();
}

void WallPostManager::requestLifeAsk(const std::string& ids) {
    const std::string text = LangData::get("wall_ask_life");
    ConnectMobServer::sendNotification(ids, text);
    Connection::sendNotification(ids, text);
    request(text, ids);
}

void WallPostManager::requestLocationAskHelp(const std::string& friendId, int32_t location) {
    request(
        LangData::getText("wall_ask_location", {LangData::get("location_" + std::to_string(location + 1))}),
        friendId);
}

void WallPostManager::requestLocationAskGive(const std::string& friendId) {
    request(LangData::get("wall_give_location"), friendId);
}

void WallPostManager::requestHellpMoney(const std::string& friendId, Sent callback) {
    request(LangData::getText("wall_give_money", {std::to_string(BalanceData::invited_friend)}), friendId,
            std::move(callback));
}

void WallPostManager::requestThanks(const std::string& friendId) {
    request(LangData::getText("TEXT_REQUEST_THANX", {std::to_string(BalanceData::thnx)}), friendId);
}

void WallPostManager::requesAddFriend(const std::string& friendId, const std::string& text) {
    request(text, friendId);
}

void WallPostManager::requestDailyInvite(const std::string& friendId) {
    request(LangData::get("TEXT_REQUEST_INVITE"), friendId);
}

void WallPostManager::requestBooserFrend(Sent callback) {
    const auto& candidates = FriendsAllList::allFreindsNotInvate();
    if (candidates.empty()) {
        Log::add("[WallPost] requestBooserFrend: no friend left to invite");
        if (callback) callback(false);
        return;
    }
    const double r =
        FriendsAllList::randomUnit ? FriendsAllList::randomUnit() : GameRandom::cosmetic().unit();
    const auto last = candidates.size() - 1;
    const auto index =
        std::min(static_cast<size_t>(std::floor(std::clamp(r, 0.0, 1.0) * candidates.size())), last);
    request(LangData::get("innvateBooster_" + KroSocApi::network), candidates[index], std::move(callback));
}

void WallPostManager::resetForTests() {
    instanceSlot().reset();
}

namespace {
const vexel::TestReset resetsWallPostManager{vexel::ResetStage::Services, &WallPostManager::resetForTests};
}  // namespace

}  // namespace nestora
