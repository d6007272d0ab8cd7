/*
 * Guards the string constants that the game's code shares with its data files. The tests check
 * that the values within a vocabulary are distinct, that each vocabulary's all() list is filled,
 * and that chosen constants keep their exact spelling. The lists come from all(), so a newly added
 * value is covered by the uniqueness check as soon as it appears there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/config/AmuletType.h"
#include "game/config/AnimationType.h"
#include "game/config/BlockType.h"
#include "game/config/BoosterType.h"
#include "game/config/BrushesType.h"
#include "game/config/DialogKey.h"
#include "game/config/LevelType.h"
#include "game/config/SoundNames.h"
#include "game/config/StateType.h"
#include "game/config/StoneColor.h"

namespace nestora {
namespace {

TEST(EnumerationsTest, NoTwoValuesOfOneVocabularyAreEqual) {
    const std::pair<const char*, std::vector<std::string>> vocabularies[] = {
        {"BlockType", BlockType::all()},         {"StoneColor", StoneColor::all()},
        {"StateType", StateType::all()},         {"LevelType", LevelType::all()},
        {"AnimationType", AnimationType::all()}, {"BoosterType", BoosterType::all()},
        {"AmuletType", AmuletType::all()},       {"BrushesType", BrushesType::all()},
        {"SoundNames", SoundNames::all()},       {"DialogKey", DialogKey::all()},
    };
    for (const auto& [name, values] : vocabularies) {
        // A set drops repeats, so a duplicate makes it smaller than the list: "a", "b", "a" gives
        // 2 against 3. The same value may still occur in two different vocabularies, as each is
        // checked on its own.
        const std::set<std::string> distinct(values.begin(), values.end());
        EXPECT_EQ(distinct.size(), values.size()) << name;
    }
}

// An empty list would pass the uniqueness test, since 0 equals 0, so this case is needed beside
// it. The brushes are held to an exact count and to their first and last values, so adding or
// reordering them means changing this test; the others can grow freely.
TEST(EnumerationsTest, EveryVocabularyHasItsValues) {
    EXPECT_EQ(BrushesType::all().size(), 10u);
    EXPECT_EQ(BrushesType::all().front(), "current_horizontal_left");
    EXPECT_EQ(BrushesType::all().back(), "right_bottom");
    for (const auto& [name, values] : std::vector<std::pair<const char*, std::vector<std::string>>>{
             {"BlockType", BlockType::all()},
             {"StoneColor", StoneColor::all()},
             {"StateType", StateType::all()},
             {"LevelType", LevelType::all()},
             {"AnimationType", AnimationType::all()},
             {"BoosterType", BoosterType::all()},
             {"AmuletType", AmuletType::all()},
             {"SoundNames", SoundNames::all()},
             {"DialogKey", DialogKey::all()}})
        EXPECT_FALSE(values.empty()) << name;
}

// Spellings such as "redy", "superr" and "bomb_defolt" are deliberate expectations. Correcting one
// in the constants would break its match with the data, and this table makes such a change fail.
TEST(EnumerationsTest, ValuesThatDifferFromTheirNamesKeepTheDataSpelling) {
    const std::pair<std::string, std::string> cases[] = {
        {BlockType::MOULD, "chestnut"},
        {BlockType::IRON, "iron"},
        {BlockType::EMPTY_BOX, "empty_box"},
        {SoundNames::READY, "redy"},
        {SoundNames::SUPER, "superr"},
        {SoundNames::BOMB_DEFAULT, "bomb_defolt"},
        {SoundNames::JELLY_UP, "jelly_up2"},
        {SoundNames::MUSIC_MENU, "menu3_1"},
        {BoosterType::STEP_CANCEL, "stepCancel"},
        {AnimationType::FALL_FROM_TOP, "fallFromTop"},
        {DialogKey::menuAddIcons, "MENU_ADD_COINS"},
        {DialogKey::menuSunc, "MENU_SYNC"},
        {StoneColor::GREY, "GREY"},
        {AmuletType::VESELIYA, "veseliya"},
    };
    for (const auto& [value, data] : cases) EXPECT_EQ(value, data);
}

TEST(EnumerationsTest, OnDemandSoundFileFollowsTheMusicPattern) {
    std::string pattern = "music/{0}.mp3";
    // The placeholder is three characters long, so exactly "{0}" is replaced and the folder and
    // extension stay. The result ends in "grig" because the constant's value differs from its
    // name.
    pattern.replace(pattern.find("{0}"), 3, SoundNames::SCALE_UNLOCK_GRID);
    EXPECT_EQ(pattern, "music/scale_unlock_grig.mp3");
}

}  // namespace
}  // namespace nestora
