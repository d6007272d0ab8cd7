/*
 * Builds the fixed table of picture kinds while the program's static objects are initialised. Each
 * constant's constructor derives its picture file name, looks up its photo id in the VK settings
 * and adds its own address to a shared list, which all() exposes and getByName() searches. The
 * settings and the list live inside functions, so they are created on first use and exist before
 * the first constant needs them. Code running in another unit's static initialisers may still meet
 * an empty or partly filled list.
 */
#include "game/net/socialapi/Data/WallPostImageType.h"

#include <map>

#include "game/mobile/Config.h"

namespace nestora {

namespace {

/// Where the kinds' photos live in VK: two communities (one for the default picture, one for
/// the rest) and the photo ids, settings of the deployment.
struct VkPhotoSettings {
    std::string defaultCommunity;
    std::string community;
    std::map<std::string, std::string> photoIds;
};

// Built once, on the first call, which comes from the constructor of DEFAULT; later calls return
// the same object.
const VkPhotoSettings& vkPhotos() {
    static const VkPhotoSettings settings = [] {
        VkPhotoSettings s;
        s.defaultCommunity = Config::IS_PROD ? "218340617" : "218340655";
        s.community = Config::IS_PROD ? "218340621" : "218340659";
        // The order of this array is data: a key's photo id is the first id plus its position.
        // Inserting or moving a key shifts the id of every key after it, so a new photo belongs at
        // the end unless the ids in VK change too.
        const char* keys[] = {
            "default",         "complete_1",       "complete_2",       "complete_3",       "location_1",
            "location_2",      "location_3",       "location_4",       "location_5",       "location_6",
            "location_7",      "location_8",       "location_9",       "location_10",      "location_11",
            "location_12",     "location_13",      "break_record",     "break_record_map", "booster_1",
            "booster_2",       "booster_3",        "booster_4",        "booster_5",        "booster_6",
            "booster_7",       "booster_8",        "daily_booster_1",  "daily_booster_2",  "daily_booster_3",
            "daily_booster_4", "daily_booster_5",  "daily_booster_6",  "daily_booster_7",  "daily_booster_8",
            "daily_booster_0", "daily_booster_12", "daily_booster_37", "buy_amulet_2",     "buy_amulet_1",
            "buy_amulet_3",    "buy_amulet_4",     "buy_amulet_6",     "buy_amulet_5",     "jackpot"};
        // In production "default" gets 457239017, "complete_1" gets 457239018 and "jackpot", at
        // position 44, gets 457239061.
        long id = Config::IS_PROD ? 457239017 : 457239101;
        for (const char* key : keys) s.photoIds[key] = std::to_string(id++);
        // The daily bonus without boosters and the bonus tasks show the same photo.
        s.photoIds["bonus_quests"] = s.photoIds["daily_booster_0"];
        return s;
    }();
    return settings;
}

// Holds plain pointers without owning them. They stay valid because the kinds are static objects
// that can be neither copied nor assigned.
std::vector<const WallPostImageType*>& registry() {
    static std::vector<const WallPostImageType*> kinds;
    return kinds;
}

}  // namespace

// The file name is made from name_, not from the parameter, which has already been moved from;
// this relies on name_ being declared before directUrl_ in the class.
WallPostImageType::WallPostImageType(std::string name, File file, const std::string& photo)
    : name_(std::move(name)), directUrl_(file == File::Jpg ? name_ + ".jpg" : "") {
    // The photo key is separate from the name, so a kind may be called one thing and show the
    // photo filed under another. An empty key leaves photoVkId_ empty.
    if (!photo.empty()) {
        const auto& vk = vkPhotos();
        const auto it = vk.photoIds.find(photo);
        const std::string& community = photo == "default" ? vk.defaultCommunity : vk.community;
        // A key that the settings lack also leaves the photo id empty, with no error, so a
        // misspelt key shows only as a missing photo. In production "complete_1" gives
        // "photo-218340621_457239018".
        if (it != vk.photoIds.end()) photoVkId_ = "photo-" + community + "_" + it->second;
    }
    registry().push_back(this);
}

const std::vector<const WallPostImageType*>& WallPostImageType::all() {
    return registry();
}

// Compares whole names, case included, and returns the first match. The argument is the kind's
// name, not the constant's identifier or its photo key; the result is null for an unknown name, so
// callers must check it.
const WallPostImageType* WallPostImageType::getByName(const std::string& name) {
    for (const auto* kind : registry())
        if (kind->name_ == name) return kind;
    return nullptr;
}

// In the order of declaration: the table's order is the kinds' order.
using W = WallPostImageType;
// The one kind whose photo is taken from the default community: "photo-218340617_457239017" in
// production.
const W W::DEFAULT{"default", File::None, "default"};
const W W::COMPLETE_1{"complete_1", File::Jpg, "complete_1"};
const W W::COMPLETE_2{"complete_2", File::Jpg, "complete_2"};
const W W::COMPLETE_3{"complete_3", File::Jpg, "complete_3"};
const W W::LOCATION_1{"location_1", File::Jpg, "location_1"};
const W W::LOCATION_2{"location_2", File::Jpg, "location_2"};
const W W::LOCATION_3{"location_3", File::Jpg, "location_3"};
const W W::LOCATION_4{"location_4", File::Jpg, "location_4"};
const W W::LOCATION_5{"location_5", File::Jpg, "location_5"};
const W W::LOCATION_6{"location_6", File::Jpg, "location_6"};
const W W::LOCATION_7{"location_7", File::Jpg, "location_7"};
const W W::LOCATION_8{"location_8", File::Jpg, "location_8"};
const W W::LOCATION_9{"location_9", File::Jpg, "location_9"};
const W W::LOCATION_10{"location_10", File::Jpg, "location_10"};
const W W::LOCATION_11{"location_11", File::Jpg, "location_11"};
const W W::LOCATION_12{"location_12", File::Jpg, "location_12"};
const W W::LOCATION_13{"location_13", File::Jpg, "location_13"};
const W W::BREAK_RECORD{"break_record", File::Jpg, "break_record"};
// Found under "break_record_map"; a search for "break_record_2" returns null.
const W W::BREAK_RECORD_2{"break_record_map", File::Jpg, "break_record_map"};
// With neither file nor photo key, both the picture file name and the photo id stay empty.
const W W::ADVERTISE{"advertise", File::None, ""};
const W W::ADVERTISE2{"advertise2", File::None, ""};
const W W::BOOSTER_1{"booster_1", File::Jpg, "booster_1"};
const W W::BOOSTER_2{"booster_2", File::Jpg, "booster_2"};
const W W::BOOSTER_3{"booster_3", File::Jpg, "booster_3"};
const W W::BOOSTER_4{"booster_4", File::Jpg, "booster_4"};
const W W::BOOSTER_5{"booster_5", File::Jpg, "booster_5"};
const W W::BOOSTER_6{"booster_6", File::Jpg, "booster_6"};
const W W::BOOSTER_7{"booster_7", File::Jpg, "booster_7"};
const W W::BOOSTER_8{"booster_8", File::Jpg, "booster_8"};
const W W::SHOP_NEW_STUFF{"shop_new_stuff", File::None, ""};
const W W::PROMOTION{"promotion", File::None, ""};
const W W::SALE_OUT{"sale_out", File::None, ""};
const W W::PROMOTION_WINNER{"promotion_winner", File::None, ""};
// From here on the kinds have a VK photo but no picture file, so directUrl() is empty for them.
const W W::DAILY_BOOSTER_1{"daily_booster_1", File::None, "daily_booster_1"};
const W W::DAILY_BOOSTER_2{"daily_booster_2", File::None, "daily_booster_2"};
const W W::DAILY_BOOSTER_3{"daily_booster_3", File::None, "daily_booster_3"};
const W W::DAILY_BOOSTER_4{"daily_booster_4", File::None, "daily_booster_4"};
const W W::DAILY_BOOSTER_5{"daily_booster_5", File::None, "daily_booster_5"};
const W W::DAILY_BOOSTER_6{"daily_booster_6", File::None, "daily_booster_6"};
const W W::DAILY_BOOSTER_7{"daily_booster_7", File::None, "daily_booster_7"};
const W W::DAILY_BOOSTER_8{"daily_booster_8", File::None, "daily_booster_8"};
const W W::DAILY_BOOSTER_0{"daily_booster_0", File::None, "daily_booster_0"};
const W W::DAILY_BOOSTER_12{"daily_booster_12", File::None, "daily_booster_12"};
const W W::DAILY_BOOSTER_37{"daily_booster_37", File::None, "daily_booster_37"};
const W W::BUY_AMULET_2{"buy_amulet_2", File::None, "buy_amulet_2"};
const W W::BUY_AMULET_1{"buy_amulet_1", File::None, "buy_amulet_1"};
const W W::BUY_AMULET_3{"buy_amulet_3", File::None, "buy_amulet_3"};
const W W::BUY_AMULET_4{"buy_amulet_4", File::None, "buy_amulet_4"};
const W W::BUY_AMULET_6{"buy_amulet_6", File::None, "buy_amulet_6"};
const W W::BUY_AMULET_5{"buy_amulet_5", File::None, "buy_amulet_5"};
// Resolves to the photo id of "daily_booster_0", in production "photo-218340621_457239052".
const W W::BONUS_QUESTS{"bonus_quests", File::None, "bonus_quests"};
// The name differs from the photo key here: getByName("POSTS0019") finds this kind,
// getByName("jackpot") does not.
const W W::JACKPOT{"POSTS0019", File::None, "jackpot"};

}  // namespace nestora
