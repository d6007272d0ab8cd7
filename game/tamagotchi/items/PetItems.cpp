// The item table of the pet's foods and toys, and the home's pictures.

#include <map>

#include "game/config/BoosterType.h"
#include "game/tamagotchi/items/PetFood.h"
#include "game/tamagotchi/items/PetHome.h"
#include "game/tamagotchi/items/PetToy.h"

namespace nestora {

namespace {

/// What one item gives: its points, how long it holds the need, its picture.
struct ItemRow {
    // Hunger points in a food row, happiness points in a toy row.
    double points;
    // In seconds: 2400 is 40 minutes, 14400 is 4 hours.
    double freezeSeconds;
    const char* picture;
};

// Returns a reference into function statics, which are built on the first call and live until the
// program ends, so callers may hold it without copying.
const ItemRow& foodRow(const std::string& name) {
    static const std::map<std::string, ItemRow> rows = {{BoosterType::FOOD_APPLE, {20, 2400, "ICON_FOOD1"}},
                                                        {BoosterType::FOOD_SUSHI, {35, 4800, "ICON_FOOD2"}},
                                                        {BoosterType::FOOD_SALAD, {50, 7200, "ICON_FOOD3"}},
                                                        {BoosterType::FOOD_CAKE, {80, 14400, "ICON_FOOD4"}}};
    static const ItemRow other{50, 40, "ICON_FOOD1"};
    const auto it = rows.find(name);
    // An unknown name falls back to the default row instead of failing; for example FOOD_CAKE
    // gives 80 points held 14400 seconds, while an unlisted name gives 50 held 40.
    return it == rows.end() ? other : it->second;
}

const ItemRow& toyRow(const std::string& name) {
    static const std::map<std::string, ItemRow> rows = {{BoosterType::TOY_BUBBLES, {10, 1200, "ICON_TOY1"}},
                                                        {BoosterType::TOY_MARKER, {20, 2400, "ICON_TOY2"}},
                                                        {BoosterType::TOY_BALL, {40, 7200, "ICON_TOY3"}},
                                                        {BoosterType::TOY_SKATES, {60, 14400, "ICON_TOY4"}}};
    static const ItemRow other{50, 40, "ICON_TOY1"};
    const auto it = rows.find(name);
    // A toy missing from the table still gets a usable row, so the constructor below needs no
    // check.
    return it == rows.end() ? other : it->second;
}

}  // namespace

// The base keeps the name as given, even when the row is the fallback, so boosterType() still
// reports what was asked for.
PetFood::PetFood(const std::string& boosterName) : PetItemBase(boosterName) {
    const ItemRow& row = foodRow(boosterName);
    hungerPoints_ = row.points;
    hungerFreezeSeconds_ = row.freezeSeconds;
    initGraphics(row.picture);
}

PetToy::PetToy(const std::string& boosterName) : PetItemBase(boosterName) {
    const ItemRow& row = toyRow(boosterName);
    happinessPoints_ = row.points;
    happinessFreezeSeconds_ = row.freezeSeconds;
    initGraphics(row.picture);
}

PetHome::PetHome() {
    // The back picture must be added first: children are kept in the order they are added, and the
    // pet view relies on the back one coming before the front one.
    initGraphics("PTENEC_HOME_BACK");
    initGraphics("PTENEC_HOME_FRONT");
}

}  // namespace nestora
