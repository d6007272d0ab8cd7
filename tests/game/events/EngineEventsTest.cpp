/*
 * Guards the event type texts that listeners and senders match on: one test rejects duplicates and
 * empty texts in the list from all(), the other pins exact spellings that are easy to get wrong.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/events/EngineEvents.h"

namespace nestora {
namespace {

TEST(EngineEventsTest, NoTwoEventNamesShareAType) {
    const auto all = EngineEvents::all();
    // A set drops repeated texts, so its size equals the list's only if no two are the same; two
    // events with one text would reach each other's listeners.
    const std::set<std::string> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), all.size());
    EXPECT_EQ(distinct.count(""), 0u);
}

TEST(EngineEventsTest, TypesKeepTheirWireSpelling) {
    // The names whose constants and texts differ, where a slip is easy.
    const std::pair<std::string, std::string> cases[] = {
        {EngineEvents::CHANGE_LANGUAGE, "changeLaguage"},
        {EngineEvents::ANIMAION_STARS_COMPLETE, "animaionStarsComplite"},
        {EngineEvents::MANY_LOSTED_EGGS, "manyLostedNestlings"},
        {EngineEvents::SAVE_EGG, "saveNestling"},
        {EngineEvents::CHANGE_EGGS_COUNT, "changeNestlingsCount"},
        {EngineEvents::AFTER_MOVE_FIELD, "moveField"},
        {EngineEvents::REMOVE_STATE_ANIM_COMPLETE, "removeState"},
        {EngineEvents::CHANGE_SILVER_MONEY, "changeRealMoney"},
        {EngineEvents::ALL_TURN_ANIMATIONS_COMPLETE, "turnAnimationsComplete"},
        {EngineEvents::TUORIAL_CLOUD, "TTORIAL_CLOUD"},
        {EngineEvents::CLOSE_SETENG, "closeSeteng"},
        {EngineEvents::UPDATE_STATUS_ONLINE, "update_status_online"},
        {EngineEvents::LEVEL_LOAD_ERROR, "levelLoadError"},
        {EngineEvents::DEBUG_MOVE, "DEBUG_MOVE"},
        {EngineEvents::HAS_ONLY_CPECIAL_BLOCKS, "hasOnlyCpecialBlocks"},
    };
    // The odd spellings are the expected values: tidying one, such as "changeLaguage", would
    // silence whatever still uses the present text.
    for (const auto& [value, wire] : cases) EXPECT_EQ(value, wire);
}

}  // namespace
}  // namespace nestora
