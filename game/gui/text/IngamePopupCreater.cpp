/*
 * Turns a removal size or a used booster into a praise word, and the word into a voice and a
 * popup, by fixed tables. Both event entries end in `create()`, which allows one popup at a time.
 * The only state is the stage itself: a child named `NAME` means the slot is taken, and it frees
 * when the popup removes itself. Empty strings stand for "nothing" throughout, so callers test for
 * them before they play or show.
 */
#include "game/gui/text/IngamePopupCreater.h"

#include <map>
#include <memory>
#include <utility>

#include "game/config/BoosterType.h"
#include "game/config/SoundNames.h"
#include "game/gui/text/PopupText.h"
#include "game/mobile/Config.h"
#include "game/utils/SoundManager.h"
#include "vexel/display/Stage.h"

namespace nestora {

namespace {

using C = IngamePopupCreater;

// Returns a copy, and an empty string for an unknown key; unlike `operator[]`, `find` leaves the
// constant table untouched.
std::string lookUp(const std::map<std::string, std::string>& table, const std::string& key) {
    const auto it = table.find(key);
    return it == table.end() ? std::string{} : it->second;
}

const std::map<std::string, std::string>& voices() {
    // COOL and COMPLETED have no row, so their popups appear without a voice. A removal of 6 to 11
    // blocks is such a silent case.
    static const std::map<std::string, std::string> table{{C::GREAT, SoundNames::VELECOLEPNO},
                                                          {C::SUPER, SoundNames::SUPER},
                                                          {C::EXCELLENT, SoundNames::KRUTO},
                                                          {C::FANTASTIC, SoundNames::PREVOSHODNO},
                                                          {C::AMAZING, SoundNames::PORAZITELNO},
                                                          {C::BRILLIANT, SoundNames::IZUMITILNO},
                                                          {C::IMPRESSIVELY, SoundNames::POTRESAYHE},
                                                          {C::UNBELIEVABLE, SoundNames::NEVEROITNO},
                                                          {C::PERFECT, SoundNames::PREVOSHODNO2},
                                                          {C::MARVELOUS, SoundNames::ZAMECHATELNO},
                                                          {C::MAJESTIC, SoundNames::PRECRASTNO},
                                                          {C::INCREDIBLE, SoundNames::NESROVNENNO},
                                                          {C::INGENIOUS, SoundNames::IZABRETATELNO},
                                                          {C::EMBARRASSINGLY, SoundNames::VPECETLAUSHE},
                                                          {C::CLEVER, SoundNames::MUDRO},
                                                          {C::REASONABLE, SoundNames::RAZUMNO},
                                                          {C::AWESOME, SoundNames::YDIVITELNO}};
    return table;
}

// A booster's word and its use sound.
const std::map<std::string, std::pair<std::string, std::string>>& boosters() {
    // Each word here also has a row in `voices()`, so a booster that gets the slot starts two
    // sounds: the word's voice, then its own use sound. A new booster needs both halves of the
    // pair, since the word also decides whether the use sound is reached.
    static const std::map<std::string, std::pair<std::string, std::string>> table{
        {BoosterType::PETARD, {C::MARVELOUS, SoundNames::CLOUD_USE}},
        {BoosterType::ROCKET, {C::MARVELOUS, SoundNames::CLOUD_USE}},
        {BoosterType::NIPPERS, {C::EMBARRASSINGLY, SoundNames::USE_BRUSH}},
        {BoosterType::PICK, {C::MAJESTIC, SoundNames::USE_SPOON}},
        {BoosterType::STEP_CANCEL, {C::REASONABLE, SoundNames::USE_TIME}},
        {BoosterType::SPRING, {C::INGENIOUS, SoundNames::USE_MARSHMELOW}},
        {BoosterType::KEY, {C::CLEVER, SoundNames::USE_KEY}},
        {BoosterType::RAINBOW, {C::AWESOME, SoundNames::USE_RAINBOW}},
        {BoosterType::BALL, {C::INCREDIBLE, SoundNames::USE_BALLS}}};
    return table;
}

}  // namespace

std::string IngamePopupCreater::voiceOf(const std::string& word) {
    return lookUp(voices(), word);
}

std::string IngamePopupCreater::wordOfBooster(const std::string& booster) {
    const auto it = boosters().find(booster);
    return it == boosters().end() ? std::string{} : it->second.first;
}

std::string IngamePopupCreater::useSoundOfBooster(const std::string& booster) {
    const auto it = boosters().find(booster);
    return it == boosters().end() ? std::string{} : it->second.second;
}

std::string IngamePopupCreater::wordOfCount(int32_t count) {
    // The steps are tested from the largest down, so the first match is the highest one reached:
    // 13 fails 20 and 15, passes 12 and gives SUPER. Below 6, negative counts included, there is
    // no word.
    if (count >= 20) return FANTASTIC;
    if (count >= 15) return EXCELLENT;
    if (count >= 12) return SUPER;
    if (count >= 6) return COOL;
    return {};
}

void IngamePopupCreater::create(const std::string& word) {
    const auto& stage = Config::vexelStage;
    // The slot is checked before the voice starts, so a dropped word is not heard either.
    if (!stage || stage->getChildByName(NAME)) return;
    if (const std::string voice = voiceOf(word); !voice.empty()) SoundManager::playSound(voice);
    auto popup = std::make_shared<PopupText>(static_cast<int32_t>(Config::stageWidth / 2),
                                             static_cast<int32_t>(Config::stageHeight / 2), word);
    // The name is what the check above looks for; without it popups would pile up on the stage.
    popup->setName(NAME);
    stage->addChild(popup);
}

void IngamePopupCreater::onBlocksDestroyed(int32_t count) {
    if (const std::string word = wordOfCount(count); !word.empty()) create(word);
}

void IngamePopupCreater::onBoosterUsed(const std::string& booster) {
    const std::string word = wordOfBooster(booster);
    // An unknown booster ends here, before the sound, so `playSound` is not called with an empty
    // name.
    if (word.empty()) return;
    create(word);
    SoundManager::playSound(useSoundOfBooster(booster));
}

}  // namespace nestora
