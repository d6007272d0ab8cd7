// The reader of game-server replies on the real stores: what each key writes, how a bad key
// is kept to itself, and the edge cases of the two passes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "game/config/PriceBuyEgg.h"
#include "game/gui/dialogs/DailyBonusObject.h"
#include "game/net/socialapi/Networks/MbgNetwork.h"
#include "game/tamagotchi/PetAmulet.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "game/utils/LocalConnectionWrapper.h"
#include "tests/game/net/ReplyFixture.h"

namespace nestora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The types of the amulets the player's pet wears, in order.
std::vector<std::string> wornAmulets() {
    std::vector<std::string> types;
    // The pet hands its amulets out through a base pointer. The static cast does no check at run
    // time, so it relies on every entry being a PetAmulet.
    for (const auto& amulet : Config::iam->tamagotchiModel().amulets())
        types.push_back(std::static_pointer_cast<PetAmulet>(amulet)->type());
    return types;
}

// Ids 5, 6 and 7 are left out on purpose of this table's use: tests that look those up can find
// them only if the reply brought them.
const nlohmann::json kBoosterCatalogue = nlohmann::json::parse(R"({
    "1": {"id": "1", "name": "pick", "need": 9, "type": "booster"},
    "2": {"id": "2", "name": "ball", "need": 4, "type": "booster"}})");
// Replies about owned amulets carry an id without a name. Id 2 resolves to "regeneration" here,
// which is the amulet that changes the life regeneration time.
const nlohmann::json kAmuletCatalogue = nlohmann::json::parse(R"({
    "1": {"id": 1, "name": "life", "price": 3000},
    "2": {"id": 2, "name": "regeneration", "price": 2500}})");

/// One reply key: what stands before, the reply, and what it must have written.
struct KeyCase {
    // Also becomes the test's name, with every character other than a letter or digit turned into
    // an underscore, so two names must differ in more than punctuation.
    std::string name;
    nlohmann::json reply;
    std::function<void(ReplyFixture&)> expect;
    // Runs after SetUp and before the reply is read. Left empty when the state made by SetUp is
    // enough.
    std::function<void(ReplyFixture&)> prepare = {};
};

// GoogleTest finds this overload by argument lookup and prints the case name in messages; without
// it the parameter would appear as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs each row of the key table on a fresh player who is online, with both catalogues loaded, so
// that a row needs to prepare only what is special to it.
class ReplyKeyTest : public ReplyFixture, public ::testing::WithParamInterface<KeyCase> {
protected:
    void SetUp() override {
        ReplyFixture::SetUp();
        Config::setIsOnline(true);
        newPlayer();
        // The catalogues must be in place before the reply is read, because rows such as
        // users_amuletes and user_boosters refer to their entries by id.
        UserAmuletes::setDataAmulet(kAmuletCatalogue);
        UserBoosters::setDataBoosters(kBoosterCatalogue);
    }
};

TEST_P(ReplyKeyTest, WritesItsOwningStore) {
    const KeyCase& c = GetParam();
    if (c.prepare) c.prepare(*this);
    const auto record = read(c.reply);
    EXPECT_TRUE(record.is_object());
    // A key that fails is logged and skipped rather than thrown to the caller, so the log is the
    // place where a failure shows. The text is the common start of the failure lines, whichever
    // key they name.
    EXPECT_THAT(Log::getInstanse().getLog(), Not(HasSubstr("FAIL: parseResponse()")));
    c.expect(*this);
}

// A wheel configuration takes exactly eight prize records.
nlohmann::json eightPrizes() {
    nlohmann::json prizes = nlohmann::json::array();
    // The amounts run from 10 to 80, so no two prizes are equal.
    for (int i = 0; i < 8; ++i) prizes.push_back({{"type", "money"}, {"add", 10 * (i + 1)}});
    return prizes;
}

// The table is built during static initialisation, before a fixture exists. Anything that touches
// the player, the stores or the back end therefore has to sit inside the lambdas, which run within
// a test. The catalogues and eightPrizes() are defined above it in the same source, so they can be
// used here.
const std::vector<KeyCase> kKeyCases = {
    {"freeBooster",
     {{"freeBooster", {{"booster", {1, 2}}}}},
     [](ReplyFixture&) {
         // What is kept is the inner list, without the "booster" record around it.
         EXPECT_EQ(Config::freeBooster, nlohmann::json({1, 2}));
     }},
    {"thnx", {{"thnx", 70}}, [](ReplyFixture&) { EXPECT_EQ(BalanceData::thnx, 70); }},
    {"request_money",
     {{"request_money", "35"}},
     [](ReplyFixture&) { EXPECT_EQ(BalanceData::request_money, 35); }},
    {"invited_friend",
     {{"invited_friend", 9}},
     [](ReplyFixture&) { EXPECT_EQ(BalanceData::invited_friend, 9); }},
    {"var1 is the life price", {{"var1", 44}}, [](ReplyFixture&) { EXPECT_EQ(BalanceData::life_cost, 44); }},
    {"var2 and var3 are kept",
     {{"var2", {1, 2}}, {"var3", {{"reals", 1}}}},
     [](ReplyFixture&) {
         // Both values are kept as the JSON that came, here a list and a record, without being
         // converted to numbers.
         EXPECT_EQ(BalanceData::location_cost, nlohmann::json({1, 2}));
         EXPECT_EQ(BalanceData::moneyRate, nlohmann::json({{"reals", 1}}));
     }},
    {"var5 is the birds' price",
     {{"var5", 120}},
     [](ReplyFixture&) { EXPECT_EQ(BalanceData::buyBird, 120); }},
    {"var6 is the bonus tasks' reward",
     {{"var6", 800}},
     [](ReplyFixture&) { EXPECT_EQ(BalanceData::bonus_quest, 800); }},
    {"dailyBonuses",
     {{"dailyBonuses", {{"2", {{"money", 40}, {"bonusId", 3}, {"bonusId2", 0}}}}}},
     [](ReplyFixture&) {
         // The reply names the entry by the text "2", while the lookup uses the number 2.
         EXPECT_EQ(BalanceData::getBonus(2).money, 40);
         EXPECT_EQ(BalanceData::getBonus(2).bonusId, 3);
     }},
    {"ingame_asset_part",
     {{"ingame_asset_part", {{"jelly", 30}}}},
     [](ReplyFixture&) {
         EXPECT_EQ(Config::partInGameAsset, nlohmann::json({{"jelly", 30}}));
     }},
    {"friends_level",
     {{"friends_level", {{{"level", 3}, {"loc", 2}, {"user_id", "77"}}}}},
     [](ReplyFixture&) {
         // Stops the test here if the list is empty, since the lines below index into it.
         ASSERT_EQ(Config::iam->friend_levels().size(), 1u);
         // The fields change names on the way in: loc is read as location, and user_id as
         // id_network.
         EXPECT_EQ(Config::iam->friend_levels()[0].location, 2);
         EXPECT_EQ(Config::iam->friend_levels()[0].level, 3);
         EXPECT_EQ(Config::iam->friend_levels()[0].id_network, "77");
     }},
    {"location",
     {{"location", {{{"id", 1}, {"from", 1}, {"to", 15}}, {{"id", 2}, {"from", 16}, {"to", 30}}}}},
     [](ReplyFixture&) { EXPECT_EQ(LocationList::getInstance().getLastLevel(2), 30); }},
    {"timestamp",
     {{"timestamp", 1773100000}},
     [](ReplyFixture&) {
         EXPECT_EQ(Timestamp::timeInServer, 1773100000u);
         EXPECT_EQ(Timestamp::time(), 1773100000u) << "the server's clock from now on";
     }},
    {"levels are taken and saved",
     {{"levels", {{{"loc", 1}, {"level", 1}, {"score", 10}, {"star", 2}}}}},
     [](ReplyFixture& f) {
         EXPECT_EQ(Userlevels::total_stars, 2);
         // Taking the list and saving it are two effects, so the stored text is checked besides
         // the total in memory.
         EXPECT_THAT(f.storedText("UserLevels"), HasSubstr("\"score\":10"));
     }},
    {"user_boosters are taken and saved",
     {{"user_boosters", {{{"booster_id", "2"}, {"count", 4}}}}},
     [](ReplyFixture& f) {
         // The id is text, and so is the key of the catalogue that SetUp loaded; the count of 4
         // comes from the reply.
         EXPECT_EQ(UserBoosters::getCountById("2"), 4);
         EXPECT_FALSE(f.storedText("UserBoosters").empty());
     }},
    {"boosters: the catalogue, then the shop list sorted by need",
     {{"boosters",
       {{"5", {{"id", "5"}, {"name", "spoon"}, {"need", 8}, {"type", "booster"}}},
        {"6", {{"id", "6"}, {"name", "cloud"}, {"need", 2}, {"type", "booster"}}}}}},
     [](ReplyFixture&) {
         EXPECT_EQ(UserBoosters::getBoosterNameById("5"), "spoon");
         const auto& items = ShopListItems::getInstance().getListItems();
         // Two items, spoon and cloud: the pick and ball that SetUp loaded into the catalogue do
         // not show up in the list.
         ASSERT_EQ(items.size(), 2u);
         // Cloud needs 2 and spoon 8, so cloud comes first although its id, 6, follows 5.
         EXPECT_EQ(items[0].name, "cloud");
     }},
    {"levels_data only outside the mobile edition",
     {{"levels_data", {{"1", {{"1", {{"location", 1}, {"level", 1}}}}}}}},
     [](ReplyFixture&) { EXPECT_EQ(Userlevels::getLevelsByLocation(1), nullptr); }},
    {"levels_data in the in-browser editions",
     {{"levels_data", {{"1", {{"1", {{"location", 1}, {"level", 1}}}}}}}},
     [](ReplyFixture&) { EXPECT_NE(Userlevels::getLevelsByLocation(1), nullptr); },
     [](ReplyFixture&) { VersionGame::MOBILE = false; }},
    {"friends_lock",
     {{"friends_lock", {{{"friend_id", "77"}, {"value", 1}}}}},
     [](ReplyFixture&) { EXPECT_TRUE(FriendsLock::isLock("77", 1)); }},
    {"users_amuletes: owned, the pet's, and the regeneration time",
     {{"users_amuletes", {{{"amulete_id", 2}, {"user_id", "1"}, {"pet_id", 5}}}}},
     [](ReplyFixture& f) {
         EXPECT_TRUE(UserAmuletes::isHasAmulet("regeneration"));
         // Owning the amulet is enough to change the player's base time; the key does more than
         // store the list.
         EXPECT_EQ(Config::iam->baseTimeRegeneration(), Config::LIFE_REGENERATION_AMULET);
         EXPECT_THAT(wornAmulets(), ElementsAre(UserAmuletes::getAmuletNameById(2)));
         EXPECT_FALSE(f.storedText("UserAmuletes").empty());
     },
     [](ReplyFixture&) {
         // The pet has to exist before the reply, because the amulet is matched to it by pet_id 5.
         Config::iam->tamagotchiModel().initPet({{{"pet_id", 5}}});
     }},
    {"info_amuletes",
     {{"info_amuletes", {{"9", {{"id", 9}, {"name", "luck"}}}}}},
     [](ReplyFixture&) { EXPECT_EQ(UserAmuletes::getAmuletNameById(9), "luck"); }},
    {"news",
     {{"news", {{{"desc_news", "hello"}}}}},
     [](ReplyFixture&) { EXPECT_THAT(ClientNews::getDescNews(), ElementsAre("hello")); }},
    {"users_top",
     {{"users_top", {{{"user_id", "12"}, {"star_num", 40}}}}},
     [](ReplyFixture&) { EXPECT_EQ(UsersTop::getNumStartById(12), 40); }},
    {"friends_score and new_friends",
     {{"friends_score", {{{"user_id", "3"}}}}, {"new_friends", {"4"}}},
     [](ReplyFixture&) {
         // The friends' scores are a list whose entries are counted, while the new friends are
         // compared as the JSON that came.
         EXPECT_EQ(Config::iam->friend_score.size(), 1u);
         EXPECT_EQ(Config::iam->new_friend, nlohmann::json({"4"}));
     }},
    {"mail_in and mail_out",
     {{"mail_in", {{{"user_id", "3"}, {"value", "life"}}}}, {"mail_out", {{{"to_user_id", "4"}}}}},
     [](ReplyFixture&) {
         EXPECT_EQ(UserMail::getInMail().size(), 1u);
         EXPECT_EQ(UserMail::getOutMail().size(), 1u);
     }},
    {"first_load",
     {{"first_load", 0}},
     [](ReplyFixture&) {
         // The value sent is 0 and the flag still becomes true: the presence of the key is what
         // counts.
         EXPECT_TRUE(Config::firstLoad);
         EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("[Connection] Config.firstLoad"));
     }},
    {"first_load_today",
     {{"first_load_today", 1}},
     [](ReplyFixture&) { EXPECT_TRUE(Config::firstLoadToday); }},
    {"money sets the rewards it names",
     {{"money", {{{"for", "wheel"}, {"price", 9}}}}},
     [](ReplyFixture&) { EXPECT_EQ(BalanceData::for_wheel, 9); }},
    {"my_time and time_for_open_location change nothing here",
     {{"my_time", 5}, {"time_for_open_location", 7}},
     [](ReplyFixture&) { EXPECT_EQ(Config::iam->my_time, 0); }},
    {"daily_stats",
     {{"daily_stats", {{"day", 3}, {"visit", 1}}}},
     [](ReplyFixture&) {
         EXPECT_EQ(UserConfig::day(), 3);
         // The number 1 in the reply becomes true in the store, while the log line below still
         // prints it as 1.
         EXPECT_TRUE(UserConfig::visit);
         EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("[DAILY BONUS]:  day 3 visit 1"));
     }},
    {"road_point",
     {{"road_point", {{"a", {{"location", 1}, {"level", 2}, {"moves", 20}}}}}},
     [](ReplyFixture&) {
         // The points are loaded explicitly before the lookup. The level is then found by its
         // location and level fields, 1 and 2, and not by the entry's key "a".
         Userlevels::loadRoadPoint();
         // Guards the dereference on the next line, which needs a level to be found.
         ASSERT_TRUE(Userlevels::getLevelInfo(1, 2));
         EXPECT_EQ((*Userlevels::getLevelInfo(1, 2))["moves"], 20);
     }},
    {"locked_on_loc, whatever its value",
     {{"locked_on_loc", 0}},
     [](ReplyFixture&) { EXPECT_TRUE(Config::iam->isLockedOnLocation); }},
    {"unlocked_location before the last location",
     {{"unlocked_location", 1}},
     [](ReplyFixture&) {
         EXPECT_TRUE(Map::MOVE_TO_NEW_LEVEL_REQUEST);
         EXPECT_TRUE(Config::iam->lastLevelwasWon);
         // The preparation sets the lock to true, so false here is the work of the reply and not a
         // starting value.
         EXPECT_FALSE(Config::iam->isLockedOnLocation);
     },
     [](ReplyFixture&) { Config::iam->isLockedOnLocation = true; }},
    {"max_location",
     {{"max_location", 20}},
     [](ReplyFixture&) { EXPECT_EQ(Config::MAX_NUM_LOCATION(), 20u); }},
    {"data_tutorial",
     {{"data_tutorial", {{"TUTOR_FIRST_PLAY", {{"value", "99"}}}}}},
     [](ReplyFixture&) { EXPECT_EQ(TutorialStep::TUTOR_FIRST_PLAY, 99); }},
    {"timeNeedLocation is in days",
     {{"timeNeedLocation", 2}},
     [](ReplyFixture&) { EXPECT_EQ(Config::timeNeedLocation(), 2 * 86400); }},
    {"time_live_request is in hours",
     {{"time_live_request", 48}},
     [](ReplyFixture&) { EXPECT_EQ(Config::time_live_request, 48 * 3600); }},
    {"friendsQuest and hasLiked",
     {{"friendsQuest", "3,4"}, {"hasLiked", "1"}},
     [](ReplyFixture&) {
         // Of these two texts one stays text, "3,4", and the other, "1", is turned into a number.
         EXPECT_EQ(Config::iam->friendsQuest, "3,4");
         EXPECT_EQ(Config::iam->hasLiked, 1);
     }},
    {"user_ab_group goes to the back end",
     {{"user_ab_group", "c"}},
     [](ReplyFixture&) { EXPECT_EQ(KroSocApi::api->userABGroup(), "c"); },
     [](ReplyFixture&) { KroSocApi::api = std::make_shared<FakeBackEnd>(); }},
    {"bonusForBestResult",
     {{"bonusForBestResult", true}},
     [](ReplyFixture&) { EXPECT_TRUE(Config::hasBonusForBestResult); }},
    {"open_dialog_danate",
     {{"open_dialog_danate", {{"real", "99"}}}},
     [](ReplyFixture&) {
         // The flag goes up because the key arrived, and the price record is kept whole next to
         // it.
         EXPECT_TRUE(Config::longTimeNotBuy);
         EXPECT_EQ(Config::longTimeBonusPrices, nlohmann::json({{"real", "99"}}));
     }},
    {"saleTime is in hours", {{"saleTime", 2}}, [](ReplyFixture&) { EXPECT_EQ(Config::saleTime, 7200); }},
    {"saleWhen is a date",
     {{"saleWhen", "2026-03-10 12:00:00"}},
     [](ReplyFixture&) { EXPECT_EQ(Config::saleWhen, 1773144000); }},
    {"happy_sale_price, whatever its value",
     {{"happy_sale_price", 0}},
     [](ReplyFixture&) { EXPECT_TRUE(Config::HAPPY_SALE_PRICE); }},
    {"bestShop",
     {{"bestShop", {{"1", {{"type", "amulet"}}}}}},
     [](ReplyFixture&) { EXPECT_EQ(Config::bestShop["1"]["type"], "amulet"); }},
    {"coint_price sorts the packs by eggs",
     {{"coint_price", {{"data", {{{"egg", 500}, {"price", 5}}, {{"egg", 50}, {"price", 1}}}}}}},
     [](ReplyFixture&) {
         const auto& packs = Config::priceUserBuyEgg->getPrice();
         ASSERT_EQ(packs.size(), 2u);
         // The reply lists 500 before 50, so this order proves the sort. The eggs decide it, and
         // each pack is moved as a whole.
         EXPECT_EQ(packs[0]["egg"], 50);
         EXPECT_EQ(packs[1]["egg"], 500);
     },
     [](ReplyFixture&) { Config::priceUserBuyEgg = std::make_shared<PriceBuyEgg>(); }},
    {"show_bonus_booster",
     {{"show_bonus_booster", 0}},
     [](ReplyFixture&) {
         // As with first_load, a value of 0 still switches this on.
         EXPECT_TRUE(Config::showBonusBooster);
         EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("[Connection] Config.show_bonus_booster !!!"));
     }},
    {"mbg_refferer goes to the Mobage back end",
     {{"mbg_refferer", "42"}},
     [](ReplyFixture&) { EXPECT_EQ(std::static_pointer_cast<MbgNetwork>(KroSocApi::api)->referrer(), 42); },
     [](ReplyFixture&) { KroSocApi::api = std::make_shared<MbgNetwork>(); }},
    {"tamagotchi: the pet and its amulets",
     {{"tamagotchi",
       {{{"pet_id", "5"},
         {"pet_species", "owl"},
         {"name", "Big%20Owl"},
         {"happiness", 40},
         {"hunger", 60}}}}},
     [](ReplyFixture&) {
         const TamagotchiModel& pet = Config::iam->tamagotchiModel();
         // The id arrives as the text "5" and is compared as a number.
         EXPECT_EQ(pet.petID(), 5);
         EXPECT_EQ(pet.petSpecies, "owl");
         // The name is sent percent-encoded: "Big%20Owl" is decoded and %20 becomes the space.
         EXPECT_EQ(pet.petName(), "Big Owl");
         EXPECT_DOUBLE_EQ(pet.happiness(), 40);
         EXPECT_DOUBLE_EQ(pet.hunger(), 60);
         EXPECT_THAT(wornAmulets(), ElementsAre(UserAmuletes::getAmuletNameById(1)))
             << "only the amulets bound to this pet";
     },
     [](ReplyFixture&) {
         // The owned list must be there before the pet arrives, since the pet's amulets are picked
         // from it. Amulet 1 is bound to pet 5 and is worn; amulet 2 belongs to pet 6 and must
         // stay out.
         UserAmuletes::setList({{{"amulete_id", 1}, {"pet_id", 5}}, {{"amulete_id", 2}, {"pet_id", 6}}});
     }},
    {"tamagotchi_config: kept, and the pet takes its species' abilities",
     nlohmann::json::parse(
         R"({"tamagotchi_config": {"abilityRegeneration": {"OWL": -300}, "abilityTuchaFactor": {"OWL": 1.2}}})"),
     [](ReplyFixture&) {
         EXPECT_EQ(TamagotchiConfig::data()["abilityRegeneration"]["OWL"], -300);
         // The pet was made before the configuration came, so the new abilities have to reach a
         // pet that already exists.
         EXPECT_EQ(Config::iam->tamagotchiModel().abilityRegeneration(), -300);
         EXPECT_DOUBLE_EQ(Config::iam->tamagotchiModel().abilityTuchaFactor(), 1.2);
     },
     [](ReplyFixture&) {
         // The species is written exactly like the key "OWL" in the configuration, which is how
         // the pet's entry is found in both ability tables.
         Config::iam->tamagotchiModel().initPet({{{"pet_id", 5}, {"pet_species", "OWL"}}});
     }},
    {"stat_cur_repeat",
     {{"stat_cur_repeat", 3}},
     [](ReplyFixture&) { EXPECT_EQ(Config::iam->stat_cur_repeat, 3); }},
    {"wheel_config",
     {{"wheel_config", {{"prizes", eightPrizes()}}}},
     [](ReplyFixture&) { EXPECT_EQ(WheelController::getInstance().configWheel["prizes"].size(), 8u); }},
    {"cout_user_wheel reads date_wheel",
     {{"cout_user_wheel", {{{"user_wheel", 2}, {"last_date", "2026-03-10"}}, {{"user_wheel", "3"}}}},
      {"date_wheel", "2026-03-10"}},
     [](ReplyFixture&) {
         const auto& wheel = WheelController::getInstance();
         // The spins of all records are added up, whether sent as number or text: 2 + 3 = 5.
         EXPECT_EQ(wheel.cout_user_wheel, 5);
         EXPECT_TRUE(wheel.money);
         // The first record's last_date equals date_wheel, both 2026-03-10, so there is no free
         // spin and the paid one is on offer.
         EXPECT_FALSE(wheel.free);
     }},
    {"probabilityName",
     {{"probabilityName", "food_2"}},
     [](ReplyFixture&) { EXPECT_EQ(Config::probabilityName, "food_2"); }},
    {"sync_success announces and saves the player",
     {{"sync_success", {{"money", 5}}}},
     [](ReplyFixture& f) {
         // hubData() gives the data of the events of one type, so a single expected element also
         // proves that the player was announced once and not twice.
         EXPECT_THAT(f.hubData(NetworkEvent::UPDATE_USER), ElementsAre(nlohmann::json({{"money", 5}})));
         EXPECT_FALSE(f.storedText("dataUser").empty());
     }},
    {"first_synch", {{"first_synch", 1}}, [](ReplyFixture&) { EXPECT_TRUE(Config::iam->getFirstConnect()); }},
    {"count_step_add",
     {{"count_step_add", "7"}},
     [](ReplyFixture&) { EXPECT_EQ(Config::buy_steps_count, 7); }},
    {"user announces and saves the player",
     {{"user", {{"loc", 2}, {"level", 4}}}},
     [](ReplyFixture& f) {
         EXPECT_THAT(f.hubData(NetworkEvent::UPDATE_USER),
                     ElementsAre(nlohmann::json({{"loc", 2}, {"level", 4}})));
         // The same two effects as for sync_success: the event on the hub and the saved player.
         EXPECT_FALSE(f.storedText("dataUser").empty());
     }},
    {"new_game starts the level with the server's chance",
     {{"new_game", {{"data", {{"moves", 20}}}, {"location", 2}, {"level", 5}, {"smart", 30}}}},
     [](ReplyFixture& f) {
         // The event carries the level's own data with the place added to it, where location has
         // become loc. The smart value is not passed on; it goes into the block chance instead.
         EXPECT_THAT(f.hubData(NetworkEvent::GAME_STARTED),
                     ElementsAre(nlohmann::json({{"moves", 20}, {"loc", 2}, {"level", 5}})));
         EXPECT_DOUBLE_EQ(Config::UNIQUE_BLOCK_CHANCE, 30);
         EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("!!!!!!!!!!!!!!!!! UNIQUE_BLOCK_CHANCE 30"));
     }},
    {"new_game keeps the chance while it is fixed by hand",
     {{"new_game", {{"data", nlohmann::json::object()}, {"location", 1}, {"level", 1}, {"smart", 30}}}},
     [](ReplyFixture& f) {
         EXPECT_EQ(f.hubData(NetworkEvent::GAME_STARTED).size(), 1u);
         // The reply offers 30, but with the automatic setting disabled the chance stays at 15.
         // The game still starts, as the line above shows.
         EXPECT_DOUBLE_EQ(Config::UNIQUE_BLOCK_CHANCE, 15);
     },
     [](ReplyFixture&) { Config::DISABLE_AUTOMATIC_SMART = true; }},
    {"level_top",
     {{"level_top", {{{"user_id", "3"}, {"score", 100}}}}},
     [](ReplyFixture& f) { EXPECT_EQ(f.hubData(NetworkEvent::TOP_BY_LEVEL).size(), 1u); }},
    {"a key nobody reads", {{"something_else", 1}}, [](ReplyFixture& f) { EXPECT_TRUE(f.hub.empty()); }},
};

INSTANTIATE_TEST_SUITE_P(Keys, ReplyKeyTest, ::testing::ValuesIn(kKeyCases), [](const auto& param) {
    std::string name;
    // GoogleTest accepts letters, digits and underscores in these names. The cast is needed
    // because isalnum() has undefined behaviour for a negative char. For example, "first_load"
    // stays as it is and "new_friends and x" would get underscores for its spaces.
    for (char ch : param.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// Covers what does not fit one row of the key table: bad values, several keys in one reply,
// repeated replies and texts that are no record. The player is online unless a test changes that,
// and the amulet catalogue is loaded but no booster catalogue.
class ReplyDispatchTest : public ReplyFixture {
protected:
    void SetUp() override {
        ReplyFixture::SetUp();
        Config::setIsOnline(true);
        newPlayer();
        UserAmuletes::setDataAmulet(kAmuletCatalogue);
    }
    std::string log() const { return Log::getInstanse().getLog(); }
};

TEST_F(ReplyDispatchTest, ABadKeyIsLoggedAndSkippedWhileTheOthersTakeEffect) {
    struct BadKey {
        std::string name;
        nlohmann::json reply;
        std::string logLine;
    };
    // The log lines name the key as it stands in the reply, apart from new_game, which is reported
    // as COMMAND_NEW_GAME.
    const std::vector<BadKey> cases = {
        {"server time that is no number",
         {{"timestamp", "soon"}},
         "FAIL: parseResponse() / case 'timestamp'"},
        {"egg packs without a data list",
         {{"coint_price", {{"packs", 1}}}},
         "FAIL: parseResponse() / case 'coint_price'"},
        {"egg packs without a table",
         {{"coint_price", {{"data", nlohmann::json::array()}}}},
         "FAIL: parseResponse() / case 'coint_price'"},
        {"wheel configuration that is no record",
         {{"wheel_config", 5}},
         "FAIL: parseResponse() / case 'wheel_config'"},
        {"spins without the wheel date",
         {{"cout_user_wheel", nlohmann::json::array()}},
         "FAIL: parseResponse() / case 'cout_user_wheel'"},
        {"tutorial entry that is no record",
         {{"data_tutorial", {{"TUTOR_FIRST_PLAY", 5}}}},
         "FAIL: parseResponse() / case 'data_tutorial'"},
        {"A/B group without a back end",
         {{"user_ab_group", "c"}},
         "FAIL: parseResponse() / case 'user_ab_group'"},
        {"referrer without the Mobage back end",
         {{"mbg_refferer", 4}},
         "FAIL: parseResponse() / case 'mbg_refferer'"},
        {"progress answer with no check waiting",
         {{"update_soc_prog", true}},
         "FAIL: parseResponse() / case 'update_soc_prog'"},
        {"sale date that is no date", {{"saleWhen", "tomorrow"}}, "FAIL: parseResponse() / case 'saleWhen'"},
        {"daily record that is no record",
         {{"daily_stats", 3}},
         "FAIL: parseResponse() / case 'daily_stats'"},
        {"unlocking friends without a player record",
         {{"friends_unlocked_loc", {"3"}}},
         "FAIL: parseResponse() / case 'friends_unlocked_loc'"},
        {"level start without a level record",
         {{"new_game", {{"location", 1}}}},
         "FAIL: parseResponse() / case 'COMMAND_NEW_GAME'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one test, so the log is emptied each round; otherwise a line from an
        // earlier case for the same key, as with coint_price, could satisfy the check.
        Log::resetForTests();
        // Back to 50, so that the 70 found below has to come from this round's reply.
        BalanceData::thnx = 50;
        // One case needs the egg table to be absent and another needs it present, so that its
        // failure comes from the missing data list and not from the missing table.
        Config::priceUserBuyEgg.reset();
        if (c.name == "egg packs without a data list")
            Config::priceUserBuyEgg = std::make_shared<PriceBuyEgg>();
        nlohmann::json reply = c.reply;
        // Two good keys travel with each bad one. A JSON object keeps its keys sorted by name, so
        // coint_price stands before both of them and timestamp after both.
        reply["thnx"] = 70;
        reply["max_location"] = 14;
        const auto record = read(reply);
        EXPECT_TRUE(record.is_object());
        EXPECT_THAT(log(), HasSubstr(c.logLine));
        EXPECT_EQ(BalanceData::thnx, 70) << "the other keys still apply";
        EXPECT_EQ(Config::MAX_NUM_LOCATION(), 14u);
    }
}

TEST_F(ReplyDispatchTest, AFailedEggPackReplyLeavesTheTableAsItWas) {
    Config::priceUserBuyEgg = std::make_shared<PriceBuyEgg>();
    read({{"coint_price", {{"data", {{{"egg", 10}}}}}}});
    // A text where the list of packs belongs makes the key fail.
    read({{"coint_price", {{"data", "none"}}}});
    // The pack from the first reply is still there, so the old table must not be emptied before
    // the new data has proved usable.
    ASSERT_EQ(Config::priceUserBuyEgg->getPrice().size(), 1u);
    EXPECT_EQ(Config::priceUserBuyEgg->getPrice()[0]["egg"], 10);
}

TEST_F(ReplyDispatchTest, UnlockingFriendsHoldThePlayerAtTheEndOfTheLocationBefore) {
    const auto record =
        read({{"friends_unlocked_loc", {"31", "32"}}, {"user", {{"loc", 5}, {"level", 3}, {"money", 9}}}});
    EXPECT_EQ(UserMail::getUnlockersFriends(), nlohmann::json({"31", "32"}));
    // The unlocking friends must be handled before the user record is announced, because they
    // rewrite its place: location 5, level 3 becomes location 4, level 15. Announcing first would
    // send the player on to location 5.
    const auto announced = hubData(NetworkEvent::UPDATE_USER);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0]["loc"], 4);
    EXPECT_EQ(announced[0]["level"], 15);
    // Only the place is rewritten; the rest of the user record passes through.
    EXPECT_EQ(announced[0]["money"], 9);
    EXPECT_EQ(record["user"]["loc"], 4) << "the returned record is the one the keys left";
}

TEST_F(ReplyDispatchTest, WonLevelsThatCannotBeTakenLeaveTheSavedListAsItStood) {
    read({{"levels", {{{"loc", 1}, {"level", 1}, {"score", 10}, {"star", 3}}}}});
    // Deletes the copy saved by the first reply, so that a copy found at the end must have been
    // written while handling the damaged one.
    vintor().remove("UserLevels");
    read({{"levels", "damaged"}});
    EXPECT_THAT(log(), HasSubstr("FAIL: parseResponse() / case 'levels'"));
    // The list in memory still has its one level and three stars, and that is what gets saved
    // again.
    ASSERT_EQ(Userlevels::list().size(), 1u);
    EXPECT_EQ(Userlevels::total_stars, 3);
    const auto stored = vintor().get("UserLevels");
    ASSERT_TRUE(stored.has_value()) << "saved even though setting failed";
    EXPECT_EQ(stored->size(), 1u);
}

TEST_F(ReplyDispatchTest, OwnedAmuletsThatCannotBeTakenStillGrantTheRegenerationTime) {
    UserAmuletes::setList({{{"amulete_id", 2}}});
    // Puts the time back to the ordinary value first, so that the amulet's value below can only be
    // the result of the failing reply.
    Config::iam->setTime_regeneration(Config::LIFE_REGENERATION);
    read({{"users_amuletes", "damaged"}});
    EXPECT_THAT(log(), HasSubstr("FAIL: parseResponse() / case 'users_amuletes'"));
    EXPECT_TRUE(UserAmuletes::isHasAmulet("regeneration")) << "the owned amulets were not wiped";
    EXPECT_EQ(Config::iam->baseTimeRegeneration(), Config::LIFE_REGENERATION_AMULET);
}

TEST_F(ReplyDispatchTest, LocationCountZeroIsIgnored) {
    read({{"max_location", 0}});
    // 13 is the count before the reply. A zero must not replace it, as other rules, such as the
    // one for unlocking, compare the player's location with this count.
    EXPECT_EQ(Config::MAX_NUM_LOCATION(), 13u);
}

TEST_F(ReplyDispatchTest, AFreeMovesPriceBecomesThreeOnlyOffline) {
    struct Case {
        bool online;
        nlohmann::json value;
        int32_t price;
    };
    // Zero is the one value that is treated differently: offline it becomes 3, online it stays 0.
    // A price of 7 is taken as it is in both modes.
    for (const Case& c : {Case{false, 0, 3}, Case{true, 0, 0}, Case{false, 7, 7}, Case{true, 7, 7}}) {
        SCOPED_TRACE(std::string(c.online ? "online " : "offline ") + c.value.dump());
        // The mode must be set before the reply is read, because the price is decided at that
        // moment.
        Config::setIsOnline(c.online);
        read({{"var4", c.value}});
        EXPECT_EQ(BalanceData::moves_price, c.price);
    }
}

TEST_F(ReplyDispatchTest, UnlockingAtTheLastLocationChangesNothing) {
    // The rule compares the player's location with the highest one, so the player is placed
    // exactly on it.
    Config::iam->setLoc(static_cast<int32_t>(Config::MAX_NUM_LOCATION()));
    // Set to true so that an unlock would be visible.
    Config::iam->isLockedOnLocation = true;
    read({{"unlocked_location", 1}});
    EXPECT_FALSE(Map::MOVE_TO_NEW_LEVEL_REQUEST);
    EXPECT_FALSE(Config::iam->lastLevelwasWon);
    EXPECT_TRUE(Config::iam->isLockedOnLocation);
}

TEST_F(ReplyDispatchTest, TutorialIdsTakeOnlyKnownNonZeroNames) {
    TutorialStep::TUTOR_BLOCK_KEY = 0;  // switched off earlier: stays off
    read({{"data_tutorial",
           {{"TUTOR_NOT_THERE", {{"value", 5}}},
            {"TUTOR_BLOCK_KEY", {{"value", 312}}},
            {"TUTOR_TRYCLICK", {{"value", 23}}}}}});
    // The 312 in the reply is not taken, because an id of 0 marks a step that is off.
    EXPECT_EQ(TutorialStep::TUTOR_BLOCK_KEY, 0);
    EXPECT_EQ(TutorialStep::TUTOR_TRYCLICK, 23);
    EXPECT_EQ(TutorialStep::byName("TUTOR_NOT_THERE"), nullptr);
    // An unknown name and a step that is off are passed over quietly; neither counts as a failed
    // key.
    EXPECT_THAT(log(), Not(HasSubstr("FAIL:")));
}

TEST_F(ReplyDispatchTest, NoLivesOpensTheDialogAndStartsNothing) {
    struct Case {
        std::string key;
        std::string event;
    };
    for (const Case& c :
         {Case{"new_game", NetworkEvent::GAME_STARTED}, Case{"level_top", NetworkEvent::TOP_BY_LEVEL}}) {
        SCOPED_TRACE(c.key);
        // Both recorders live as long as the test, so each round starts with them empty.
        dialogs.clear();
        hub.clear();
        read({{c.key, "no_life"}, {"thnx", 71}});
        EXPECT_THAT(dialogs, ElementsAre("showNoMoreLives"));
        EXPECT_TRUE(hubData(c.event).empty());
        // The refusal ends the handling of its own key and not of the reply: the thnx beside it is
        // still taken.
        EXPECT_EQ(BalanceData::thnx, 71);
    }
    dialogs.clear();
    read({{"level_top", "no_friends"}});
    EXPECT_TRUE(dialogs.empty()) << "any other value is no error";
    // The event goes out with the text as it came. The hub needs no clearing before this reply,
    // since the last round has just shown that it held no such event.
    EXPECT_EQ(hubData(NetworkEvent::TOP_BY_LEVEL).size(), 1u);
}

TEST_F(ReplyDispatchTest, ErrorTextsTakeTheConnectionErrorPathAndGiveNull) {
    // Three different texts take this path: the word error, an empty reply and a JSON null.
    for (const std::string text : {"error", "", "null"}) {
        SCOPED_TRACE("'" + text + "'");
        Log::resetForTests();
        PreLoaderConnect::init();
        bool answered = false;
        Connection::_lastCommand = "check_synch";
        // The variable starts as false, so it turns true only if the callback is called, and
        // called with true.
        Connection::_callbackSoc = [&](bool same) { answered = same; };
        EXPECT_TRUE(Connection::parseResponse(text).is_null());
        EXPECT_THAT(log(), HasSubstr("[CONNECT_ERROR]:  check_synch"));
        EXPECT_FALSE(PreLoaderConnect::overlay());
        EXPECT_TRUE(answered);
        // The callback must be dropped once it has answered. It refers to a variable of this loop
        // round, which is gone when the round ends.
        EXPECT_FALSE(Connection::_callbackSoc);
    }
}

TEST_F(ReplyDispatchTest, TextThatIsNoJsonGivesTheEmptyRecordAndChangesNothing) {
    const auto record = Connection::parseResponse("<html>thnx</html>");
    // An empty object and not null: this is how a caller can tell unreadable text from the error
    // texts of the test above.
    EXPECT_EQ(record, nlohmann::json::object());
    EXPECT_THAT(log(), HasSubstr("FAIL: parseResponse() / JSON.parse"));
    EXPECT_THAT(log(), HasSubstr(" data = <html>thnx</html>"));
    // The text contains the word thnx, yet nothing in it may be taken as a key, so the balance
    // keeps its 50.
    EXPECT_EQ(BalanceData::thnx, 50);
    EXPECT_TRUE(hub.empty());
}

TEST_F(ReplyDispatchTest, ModeratorModeComesFromATrueEntryOrADeveloperLocalRun) {
    struct Case {
        std::string name;
        nlohmann::json moderators;
        bool localRun;
        bool moderator;
    };
#ifdef NDEBUG
    const bool localGrants = false;  // a release build never trusts a local run
#else
    const bool localGrants = true;
#endif
    // Being listed is not enough, since an entry with the value false grants nothing. This differs
    // from keys such as first_load, where presence alone decides.
    const std::vector<Case> cases = {
        {"listed", {{"555", 1}}, false, true},
        {"listed as false", {{"555", false}}, false, false},
        {"someone else", {{"777", 1}}, false, false},
        {"someone else, local run", {{"777", 1}}, true, localGrants},
        {"empty list, local run", nlohmann::json::object(), true, localGrants},
    };
    KroSocApi::network = "vkm";
    // The entries of the moderators record are named by this user id, so "555" is the player and
    // "777" somebody else.
    KroSocApi::network_user_id = "555";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier round may have granted the mode, so each one starts without it.
        Config::MODERATOR_MODE = false;
        Log::resetForTests();
        LocalConnectionWrapper::setDeveloperLocalRun(c.localRun);
        read({{"moderators", c.moderators}});
        EXPECT_EQ(Config::MODERATOR_MODE, c.moderator);
        EXPECT_EQ(Config::moderators, c.moderators);
        // Compares two truth values: the line must be in the log when the mode was granted and be
        // absent when it was not.
        EXPECT_EQ(log().find("I am Moderator with my pocket calculator") != std::string::npos, c.moderator);
    }
}

TEST_F(ReplyDispatchTest, TheProgressAnswerRemovesTheOverlayAndAnswersTheWaitingCheckOnce) {
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same);
        PreLoaderConnect::init();
        std::vector<bool> answers;
        // Collecting the answers in a list shows both their value and how many there were.
        Connection::_callbackSoc = [&](bool v) { answers.push_back(v); };
        read({{"update_soc_prog", same}});
        EXPECT_THAT(answers, ElementsAre(same));
        EXPECT_FALSE(PreLoaderConnect::isShown());
        // The first answer used up the callback, so this second reply finds no check waiting and
        // must not add another answer.
        read({{"update_soc_prog", same}});
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(ReplyDispatchTest, TheShopListIsBuiltAfterTheCatalogueOfTheSameReply) {
    read({{"boosters", {{"7", {{"id", "7"}, {"name", "lotus"}, {"need", 1}, {"type", "booster"}}}}}});
    // The one item can only come from this reply, as SetUp loads no booster catalogue here. If the
    // list were built before the catalogue was stored, lotus would be missing from it.
    ASSERT_EQ(ShopListItems::getInstance().getListItems().size(), 1u);
    EXPECT_EQ(UserBoosters::getNameBoosterById("7"), "lotus");
    EXPECT_EQ(UserBoosters::countTypeBooster, 1);
}

}  // namespace
}  // namespace nestora::test
