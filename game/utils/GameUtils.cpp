/*
 * Answers small questions for the rest of the game about the field, the running level, the screen,
 * texts and connectivity. The field helpers reach the live board through the currentField hook,
 * asked anew on each call, and give an empty or default answer when no field is installed. Cells
 * are numbered row by row, so dividing an index by W gives the row and the remainder gives the
 * column. Random picks draw from the gameplay stream, so the number and order of draws here are
 * part of what a seed reproduces.
 */
#include "game/utils/GameUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <stdexcept>

#include "game/figures/AssetObjects.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/figures/UserMail.h"
#include "game/figures/Userlevels.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/mobile/Config.h"
#include "game/utils/CorvaCoreMobile.h"
#include "game/utils/GameRandom.h"
#include "game/utils/LangData.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

namespace {

constexpr int32_t W = static_cast<int32_t>(Config::FIELD_SIZE);
const std::vector<std::string> DEFAULT_PALETTE = {"RED", "BLUE", "PINK", "YELLOW", "GREEN"};

// Null both when the hook is not installed and when it reports no field, so callers need a single
// check.
const GameUtils::FieldState* field() {
    return GameUtils::currentField ? GameUtils::currentField() : nullptr;
}

// Only negative indexes are refused here; a caller that must stay within the play window compares
// with end itself.
std::optional<GameUtils::FieldBlock> blockAt(const GameUtils::FieldState& f, int32_t index) {
    if (index < 0 || !f.blockAt) return std::nullopt;
    return f.blockAt(index);
}

std::shared_ptr<LevelInfo> runningLevel() {
    const auto* f = field();
    return f ? f->levelInfo : nullptr;
}

int32_t compare(int32_t a, int32_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::string twoDigits(int64_t n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// The scale functions divide by this, so a scale factor of zero or less is replaced by 1.
double safeScale() {
    return Config::scaleFactor > 0 ? Config::scaleFactor : 1;
}

}  // namespace

// Copied from DEFAULT_PALETTE, which must stay defined above it: objects in one source file are
// initialised in order of definition.
std::vector<std::string> GameUtils::rndColor = DEFAULT_PALETTE;

// A non-empty list costs exactly one gameplay draw, an empty one none. With five colours a draw of
// 0.5 gives floor(2.5), so item 2; the min keeps the index inside the list should the product
// reach its size.
std::string GameUtils::chooseFrom(const std::vector<std::string>& list) {
    if (list.empty()) return {};
    const double u = GameRandom::gameplay().unit();
    const auto i =
        std::min(list.size() - 1, static_cast<size_t>(std::floor(u * static_cast<double>(list.size()))));
    return list[i];
}

// Picks a colour from the palette or from the cell's neighbours. A level's own non-empty colour
// list replaces the default palette.
std::string GameUtils::getRandomColorForBlock(int32_t index) {
    std::vector<std::string> palette = rndColor;
    if (auto level = runningLevel(); level && level->colors && !level->colors->empty())
        palette = *level->colors;
    const auto* f = field();
    if (index == -1 || !f) return chooseFrom(palette);

    // Drawn before the neighbours are known, so a cell without coloured neighbours still uses up
    // this draw. Moving it below the empty check would shift all later draws of the same seed.
    const double r = GameRandom::gameplay().unit();
    std::vector<std::string> near;
    // Repeated colours are kept on purpose as weights: with two RED neighbours and one BLUE, a
    // pick from this list gives RED two times in three.
    auto take = [&](int32_t cell) {
        if (auto b = blockAt(*f, cell); b && isCombinationBlock(b->type)) near.push_back(b->color);
    };
    // The column tests stop a cell at the edge of a row from taking the far end of the next or
    // previous row as its neighbour.
    if (index - 1 >= f->begin && index % W != 0) take(index - 1);
    if (index + 1 < f->end && index % W != W - 1) take(index + 1);
    if (index - W >= f->begin) take(index - W);
    if (index + W < f->end) take(index + W);

    if (near.empty()) return chooseFrom(palette);
    // The chance is a percentage, compared here as a fraction. When it hits, the colour comes from
    // those palette colours no neighbour has; if the neighbours already cover the palette, the
    // pick falls back to their colours.
    if (r <= Config::UNIQUE_BLOCK_CHANCE / 100.0) {
        std::vector<std::string> unique;
        for (const auto& c : palette)
            if (std::find(near.begin(), near.end(), c) == near.end()) unique.push_back(c);
        return chooseFrom(unique.empty() ? near : unique);
    }
    return chooseFrom(near);
}

// Looks at the four side neighbours of each given cell and returns matches in the order found. A
// block touching two given cells is listed once, thanks to the search in the output.
std::vector<int32_t> GameUtils::unblockNearBlockedBlock(const std::vector<int32_t>& indexes) {
    std::vector<int32_t> out;
    const auto* f = field();
    if (!f) return out;
    auto look = [&](int32_t cell) {
        auto b = blockAt(*f, cell);
        if (b && b->type == "grid" && std::find(out.begin(), out.end(), cell) == out.end())
            out.push_back(cell);
    };
    for (int32_t i : indexes) {
        if (i - W >= 0) look(i - W);
        if (i + W < f->end) look(i + W);
        if (i - 1 >= 0 && i % W != 0) look(i - 1);
        if (i + 1 < f->end && i % W != W - 1) look(i + 1);
    }
    return out;
}

std::string GameUtils::getNestlingName() {
    static const std::vector<std::string> names = {"OWL",      "PAVLIN",  "PINGUIN",
                                                   "FLAMINGO", "PELIKAN", "STRAUS"};
    return chooseFrom(names);
}

bool GameUtils::isBlockForLeftMoving(const std::string& t) {
    return t == "static" || t == "locked" || t == "chain";
}
bool GameUtils::isBlockCountable(const std::string& t) {
    return t != "static" && t != "locked";
}
bool GameUtils::typeIsStatic(const std::string& t) {
    return t == "static" || t == "locked";
}
// An empty cell does not count as static. The own type is tested, so an overlay on the block does
// not change the answer.
bool GameUtils::isStatic(const std::optional<FieldBlock>& b) {
    return b && typeIsStatic(b->realType);
}
bool GameUtils::typeIsNestling(const std::string& t) {
    return t == "nestling" || t == "egg";
}
bool GameUtils::isNestling(const FieldBlock& b) {
    return typeIsNestling(b.realType);
}
bool GameUtils::isCombinationBlock(const std::string& t) {
    return t == "egg" || t == "stone" || t == "stone_many_colors";
}

// Tests the current type, so a stone whose top overlay reports another kind does not qualify.
bool GameUtils::couldInfection(int32_t index) {
    const auto* f = field();
    if (!f) return false;
    auto b = blockAt(*f, index);
    return b && (b->type == "stone" || b->type == "stone_many_colors");
}

// Stricter than couldInfection(): only a plain stone with no overlay states at all passes, and the
// index must lie below the field's end.
bool GameUtils::validPaintCombinationInIndex(int32_t index) {
    const auto* f = field();
    if (!f || index < 0 || index >= f->end) return false;
    auto b = blockAt(*f, index);
    return b && b->type == "stone" && !b->hasStates;
}

bool GameUtils::isOneRow(int32_t a, int32_t b) {
    return a / W == b / W;
}

// Columns first, then the index, so cells of one column come in row order. The second comparison
// leaves 0 for equal indexes only.
int32_t GameUtils::sortByColumn(int32_t a, int32_t b) {
    const int32_t c = compare(a % W, b % W);
    return c != 0 ? c : compare(a, b);
}

// The arguments are swapped in the row comparison, so higher row numbers come first, while cells
// within a row still run in ascending order.
int32_t GameUtils::sortBlocksByRow(int32_t a, int32_t b) {
    const int32_t c = compare(b / W, a / W);
    return c != 0 ? c : compare(a, b);
}

int32_t GameUtils::sortBlocksByColumn(int32_t a, int32_t b) {
    return sortByColumn(a, b);
}
int32_t GameUtils::sortDeleteObjectsByColumn(int32_t a, int32_t b) {
    return sortByColumn(a, b);
}

// Names are matched exactly, in upper case; any other name gives white.
uint32_t GameUtils::getColor(const std::string& c) {
    if (c == "BLUE") return 0x00D2E2;
    if (c == "PINK") return 0xEA3FEA;
    if (c == "RED") return 0xFC321A;
    if (c == "YELLOW") return 0xFFDA00;
    if (c == "GREEN") return 0x61D800;
    if (c == "BLACK") return 0x5B5B5B;
    return 0xFFFFFF;
}

std::string GameUtils::upperCase(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes of UTF-8 text can be where char is signed.
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool GameUtils::getValidShowBarPets() {
    auto l = runningLevel();
    return l && (l->type == "blue" || l->type == "yellow" || l->type == "pink");
}

// Unlike the two other panel checks, this one answers true when no level is running.
bool GameUtils::getValidShowBarProcent() {
    auto l = runningLevel();
    return !l || l->type == "green";
}

bool GameUtils::getValidShowStepBar() {
    auto l = runningLevel();
    return l && (l->type == "blue" || l->type == "yellow" || l->type == "golden");
}

int32_t GameUtils::getActiveRealScore() {
    auto l = runningLevel();
    return l ? l->pointNOTnestling + l->eggsSaveCount() * Config::POINTS_FOR_EGG : 0;
}

// Counts down from 2 by the stars recorded for the level: no record gives 2, one star gives 1, and
// two or more give 0.
int32_t GameUtils::getTargetForLevel(int32_t loc, int32_t level) {
    const auto* r = Userlevels::getLevelById(loc, level);
    if (!r) return 2;
    return std::max(0, 2 - JsonValue::intAt(*r, "star"));
}

bool GameUtils::getIsPortrait(double fullScreenWidth, double fullScreenHeight) {
    return fullScreenWidth < fullScreenHeight;
}

// The device check comes first because it overrides the width. Otherwise the factor becomes 2 at
// exactly 1536 in portrait and 2048 in landscape.
int32_t GameUtils::searchScaleFactor(double w) {
    if (isFirstGenerationIPad && isFirstGenerationIPad()) return 1;
    return Config::isPortrait ? (w < 1536 ? 1 : 2) : (w < 2048 ? 1 : 2);
}

// Starts at 0.5 and doubles factor and limit together until the width fits or the maximum is
// reached. For a base limit L, a width of 3L passes L and 2L and stops at 4L with factor 2, if the
// maximum allows it.
double GameUtils::searchAssetScaleFactor(double w) {
    if (isFirstGenerationIPad && isFirstGenerationIPad()) return 1;
    double factor = 0.5;
    double limit = Config::isPortrait ? Config::MOBILE_W_SIZE : Config::MOBILE_H_SIZE;
    while (w > limit && factor < Config::MAX_ASSET_SCALE_FACTOR) {
        factor *= 2;
        limit *= 2;
    }
    return factor;
}

// The smaller of the two ratios is taken so that the whole layout fits both ways. A portrait stage
// of 1536 by 2048 with scale factor 2 gives min(1536 / 1536, 2048 / 2048) = 1.
double GameUtils::searchScale() {
    const double sf = safeScale();
    const double w = Config::stageWidth;
    const double h = Config::stageHeight;
    if (Config::isSocialNetwork)
        return std::min(w / (Config::DEFAULT_W_SIZE * sf), h / (Config::DEFAULT_H_SIZE * sf));
    if (Config::isPortrait) return std::min(w / (768 * sf), h / (1024 * sf));
    return std::min(w / (1024 * sf), h / (768 * sf));
}

// Outside mobile, dialogs are fitted to a 900 by 650 frame instead: a stage of 1800 by 650 at
// scale factor 1 gives min(2, 1) = 1.
double GameUtils::searchDialogScale() {
    if (Config::isMobile) return searchScale();
    const double sf = safeScale();
    return std::min(Config::stageWidth / (900 * sf), Config::stageHeight / (650 * sf));
}

double GameUtils::getScaleDifferentX() {
    const double r = Config::stageWidth / Config::DEFAULT_W_SIZE;
    return Config::stageWidth > Config::DEFAULT_W_SIZE ? 1 + r : r;
}

double GameUtils::getScaleDifferentY() {
    const double r = Config::stageHeight / Config::DEFAULT_H_SIZE;
    return Config::stageHeight > Config::DEFAULT_H_SIZE ? 1 + r : r;
}

// The social flag matters only under the social interface; otherwise the suffix follows the
// orientation alone.
std::string GameUtils::getNameState(const std::string& name, bool social) {
    if (Config::isSocialGUI) return social ? name + "_SN" : name;
    return name + (Config::isPortrait ? "_V" : "_H");
}

std::string GameUtils::getTextScaleFactor(bool social) {
    if (Config::isSocialGUI) return social ? "_" + std::to_string(Config::scaleFactor) + "x" : std::string();
    return "_" + Config::assetScaleKey();
}

std::string GameUtils::formatText000(const std::string& text) {
    std::string out;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        // Groups are counted from the right end, and i > 0 prevents a leading space. "1234567" has
        // 6 characters left at i = 1 and 3 at i = 4, giving "1 234 567".
        if (i > 0 && (n - i) % 3 == 0) out += ' ';
        out += text[i];
    }
    return out;
}

std::string GameUtils::getEggText() {
    std::string money = std::to_string(Config::iam ? Config::iam->money() : 0);
    if (money.size() > 7) money.resize(7);
    return formatText000(money);
}

std::string GameUtils::getFormatInt(int64_t n) {
    return n <= 9 ? "0" + std::to_string(n) : std::to_string(n);
}

// Minutes are not folded into hours: 3725 seconds give "62:05". Negative times show as "00:00".
std::string GameUtils::getTextTime(int64_t s) {
    s = std::max<int64_t>(0, s);
    return twoDigits(s / 60) + ":" + twoDigits(s % 60);
}

// Whole days are dropped, so 90061 seconds, a day and 1:01:01, give "01:01:01".
std::string GameUtils::getHourMinSecondFormat(int64_t s) {
    s = std::max<int64_t>(0, s);
    return getFormatInt((s / 3600) % 24) + ":" + getFormatInt((s / 60) % 60) + ":" + getFormatInt(s % 60);
}

int64_t GameUtils::getColSecondInData(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    // The extra %c catches trailing characters: a clean text fills six fields, while anything
    // after the seconds fills a seventh and is rejected like a short text.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &year, &month, &day, &hour, &minute, &second,
                    &tail) != 6)
        throw std::invalid_argument("not a date-time text: " + text);
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    const std::time_t local = std::mktime(&tm);
    if (local == static_cast<std::time_t>(-1)) throw std::invalid_argument("not a date-time text: " + text);
    std::tm back{};
    // Converted back to learn the offset in force at that very moment, which may differ from
    // today's because of daylight saving time.
    localtime_r(&local, &back);
    // Minutes to add to local time to reach UTC (negative east of UTC).
    const int64_t offsetMinutes = -static_cast<int64_t>(back.tm_gmtoff) / 60;
    // The offset is added on top of mktime's own conversion. Two hours east of UTC, "1970-01-02
    // 00:00:00" becomes 79200 in mktime, then 79200 + 60 * -120 = 72000.
    return static_cast<int64_t>(local) + 60 * offsetMinutes;
}

// Like the two tables below, it is built once on first use and searched with find, so an unknown
// id gives an empty text and adds no entry.
std::string GameUtils::getNameForPitonmik(const std::string& id) {
    static const std::map<std::string, std::string> table = {
        {"food_apple", "ICON_FOOD1"}, {"food_sushi", "ICON_FOOD2"}, {"food_salad", "ICON_FOOD3"},
        {"food_cake", "ICON_FOOD4"},  {"toy_bubbles", "ICON_TOY1"}, {"toy_marker", "ICON_TOY2"},
        {"toy_ball", "ICON_TOY3"},    {"toy_skates", "ICON_TOY4"}};
    auto it = table.find(id);
    return it == table.end() ? std::string() : it->second;
}

std::string GameUtils::getTovikNameAmulet(const std::string& id) {
    static const std::map<std::string, std::string> table = {{"life", "AMULETH_HEART"},
                                                             {"prosperity", "AMULETH_BOGATSTVO"},
                                                             {"regeneration", "AMULETH_REIGENERACII"},
                                                             {"strengthening", "AMULETH_GROMM"},
                                                             {"visibility", "AMULETH_OBZORA"},
                                                             {"sitosti", "AMULETH_SITOSTI"},
                                                             {"veseliya", "AMULETH_VESELIYA"}};
    auto it = table.find(id);
    return it == table.end() ? std::string() : it->second;
}

std::string GameUtils::getTovikIndexBoosterByName(const std::string& id) {
    static const std::map<std::string, std::string> table = {
        {"pick", "1"}, {"ball", "2"},   {"nippers", "3"},    {"petard", "4"},
        {"key", "5"},  {"spring", "6"}, {"stepCancel", "7"}, {"rainbow", "8"}};
    auto it = table.find(id);
    return it == table.end() ? std::string() : it->second;
}

std::string GameUtils::getNameForTarget(const std::string& type, const std::string& value) {
    // The closing quote is handed over together with the value instead of being appended to the
    // finished text.
    if (type == "money") return "'" + LangData::getText("name_100", {value + "'"});
    if (type == "amulet") return "'" + LangData::get("name_" + value) + "'";
    if (type == "booster") return LangData::get("booster") + " '" + LangData::get("name_" + value) + "'";
    return {};
}

// Road point 3 of layout 2 is looked up as "ROAD_POINT__3" in the object "LEVEL2". NONE is
// returned whenever a step of the path is absent or has the wrong shape, so callers get a number,
// not an error.
double GameUtils::getPositionLeveByNomber(int32_t roadPoint, int32_t layoutNumber, const std::string& key) {
    constexpr double NONE = -26.7;
    const auto layout = AssetObjects::object("LEVEL" + std::to_string(layoutNumber));
    if (!layout || !layout->is_object() || !layout->contains("data")) return NONE;
    const auto& data = (*layout)["data"];
    if (!data.is_object() || !data.contains("1") || !data["1"].is_array()) return NONE;
    const std::string part = "ROAD_POINT__" + std::to_string(roadPoint);
    for (const auto& entry : data["1"]) {
        if (!entry.is_object() || !entry.contains(part)) continue;
        const auto& values = entry[part];
        // The first entry holding the part decides; later entries are not tried even if it lacks
        // the key.
        return values.is_object() && values.contains(key) ? JsonValue::toNumber(values[key], NONE) : NONE;
    }
    return NONE;
}

void GameUtils::setCoinsType(vexel::DisplayGroup& container, int32_t frame, const std::string& childName) {
    // The cast of a null pointer stays null, so a missing child and one of another type both end
    // at the next check.
    auto child = std::dynamic_pointer_cast<vexel::DisplayGroup>(container.getChildByName(childName));
    if (!child || child->numChildren() == 0) return;
    auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(child->getChildAt(0));
    // Frames count from 0, and one outside the clip leaves the current frame as it is.
    if (clip && frame >= 0 && frame < clip->numFrames()) clip->setCurrentFrame(frame);
}

nlohmann::json GameUtils::getMyMessage() {
    nlohmann::json out = nlohmann::json::array();
    // Leaves out mails whose sender and recipient ids are the same. The object test must come
    // first, since value() throws on other JSON types; an absent id is compared as null.
    for (const auto& m : UserMail::getInMail())
        if (m.is_object() && !JsonValue::sameValue(m.value("to_user_id", nlohmann::json()),
                                                   m.value("user_id", nlohmann::json())))
            out.push_back(m);
    return out;
}

bool GameUtils::validShowActionFinish() {
    return Config::longTimeNotBuy;
}

bool GameUtils::isInternet() {
    // A desktop Windows run counts as connected without asking the native layer.
    if (isDesktopWindows && isDesktopWindows()) return true;
    return CorvaCoreMobile::instance().checkInternetConnect();
}

// Needs both the game's online state and a device connection; the desktop exemption of
// isInternet() does not apply here.
bool GameUtils::valShowIfOnlneInternet() {
    if (!Config::isOnline()) return false;
    return CorvaCoreMobile::instance().checkInternetConnect();
}

// Clears the installed hooks as well as the palette, so nothing set up by one test reaches the
// next.
void GameUtils::resetForTests() {
    currentField = nullptr;
    isFirstGenerationIPad = nullptr;
    isDesktopWindows = nullptr;
    rndColor = DEFAULT_PALETTE;
}

}  // namespace nestora
