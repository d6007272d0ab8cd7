#pragma once
// The fixed table of wall-post picture kinds.

#include <string>
#include <vector>

namespace nestora {

/// One picture kind of a wall post: its name, its photo in the game's VK community
/// ("photo-" + community id + "_" + photo id, "" for the kinds without one) and the file of
/// its picture among the game server's post pictures ("" for the kinds without a file). The
/// fifty-two kinds are the constants below; no others exist.
class WallPostImageType {
public:
    const std::string& name() const { return name_; }
    const std::string& photoVkId() const { return photoVkId_; }
    /// The picture file's name (name + ".jpg"), "" when the kind has none.
    const std::string& directUrl() const { return directUrl_; }

    /// The kind of that name, or none.
    static const WallPostImageType* getByName(const std::string& name);
    /// Every kind, in the order of declaration.
    static const std::vector<const WallPostImageType*>& all();

    static const WallPostImageType DEFAULT;
    static const WallPostImageType COMPLETE_1, COMPLETE_2, COMPLETE_3;
    static const WallPostImageType LOCATION_1, LOCATION_2, LOCATION_3, LOCATION_4, LOCATION_5, LOCATION_6,
        LOCATION_7, LOCATION_8, LOCATION_9, LOCATION_10, LOCATION_11, LOCATION_12, LOCATION_13;
    static const WallPostImageType BREAK_RECORD, BREAK_RECORD_2;
    static const WallPostImageType ADVERTISE, ADVERTISE2;
    static const WallPostImageType BOOSTER_1, BOOSTER_2, BOOSTER_3, BOOSTER_4, BOOSTER_5, BOOSTER_6,
        BOOSTER_7, BOOSTER_8;
    static const WallPostImageType SHOP_NEW_STUFF, PROMOTION, SALE_OUT, PROMOTION_WINNER;
    static const WallPostImageType DAILY_BOOSTER_1, DAILY_BOOSTER_2, DAILY_BOOSTER_3, DAILY_BOOSTER_4,
        DAILY_BOOSTER_5, DAILY_BOOSTER_6, DAILY_BOOSTER_7, DAILY_BOOSTER_8, DAILY_BOOSTER_0, DAILY_BOOSTER_12,
        DAILY_BOOSTER_37;
    static const WallPostImageType BUY_AMULET_2, BUY_AMULET_1, BUY_AMULET_3, BUY_AMULET_4, BUY_AMULET_6,
        BUY_AMULET_5;
    static const WallPostImageType BONUS_QUESTS, JACKPOT;

    WallPostImageType(const WallPostImageType&) = delete;
    WallPostImageType& operator=(const WallPostImageType&) = delete;

private:
    enum class File { None, Jpg };
    /// `photo`: the key of the kind's photo id in the settings, "" for none.
    WallPostImageType(std::string name, File file, const std::string& photo);

    std::string name_;
    std::string photoVkId_;
    std::string directUrl_;
};

}  // namespace nestora
