/*
 * Turns asset names into display nodes, JSON records and sounds held by one asset manager that is
 * created on first use. Picture and clip lookups walk the numbered atlases of a family up to the
 * number that updateAtlasCounts stores in Config, so that call has to follow the loading of
 * atlases. Found textures go into shared caches, while the nodes around them are built anew for
 * each request. A missed gui or in-game picture becomes a drawn red square, a missed clip null.
 * Absent sounds are requested through a global event and tracked by name until a completion or
 * failure call.
 */
#include "game/AssetLib.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "game/config/AmuletType.h"
#include "game/config/BoosterType.h"
#include "game/config/BrushesType.h"
#include "game/config/StateType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/mobile/Config.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/GameRandom.h"
#include "game/utils/LogText.h"
#include "game/utils/MatrixUtil.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/textures/PixelFilters.h"

namespace nestora {

namespace {

using vexel::PixelBuffer;
using vexel::Texture;
using TexturePtr = std::shared_ptr<Texture>;
using Frames = std::vector<TexturePtr>;

// What is remembered between calls, apart from the asset manager. The texture maps hold shared
// textures and not nodes, so one entry can serve many nodes, and it keeps its texture object alive
// even if the manager lets go of it.
struct State {
    std::map<std::string, TexturePtr> guiPictures;
    std::map<std::string, Frames> guiClips;
    // Separate from the gui maps so that clearIngamePool can drop the in-game entries and leave
    // the gui ones in place.
    std::map<std::string, TexturePtr> ingamePictures;
    std::map<std::string, Frames> ingameClips;
    std::map<std::string, TexturePtr> placeholders;
    std::map<std::string, TexturePtr> hintMasks;
    std::map<std::string, std::shared_ptr<pugi::xml_document>> localizations;
    // Names already announced as missing whose loading has not ended; getSound does not announce a
    // name again while it is here.
    std::vector<std::string> soundsLoading;
};

// Built on first use, so it does not depend on the order in which static objects of different
// files are set up.
State& state() {
    static State s;
    return s;
}

// The lambda takes an unsigned char because std::toupper is undefined for negative values, which a
// plain char above 127 can be.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Prefix "ANIMALS__" with n 2 gives "ANIMALS__2_" followed by the scale key. updateAtlasCounts
// takes names of this form apart again, so the two must change together.
std::string atlasName(const std::string& prefix, int32_t n) {
    return prefix + std::to_string(n) + AssetLib::scaleSuffix();
}

std::shared_ptr<vexel::TextureAtlas> atlasOf(const std::string& name) {
    return AssetLib::getAssetManager().getTextureAtlas(name);
}

// The first atlas of a numbered family, from..to, that holds the texture.
TexturePtr findTexture(const std::string& prefix, int32_t from, int32_t to, const std::string& name) {
    // Both ends are included. A number without an atlas is skipped, so gaps in the numbering do no
    // harm, and a count of 0 with from 1 searches nothing.
    for (int32_t n = from; n <= to; ++n) {
        if (auto atlas = atlasOf(atlasName(prefix, n))) {
            if (auto texture = atlas->getTexture(name)) return texture;
        }
    }
    return nullptr;
}

// The frames of the first atlas of a numbered family that holds textures beginning with name.
Frames findFrames(const std::string& prefix, int32_t from, int32_t to, const std::string& name) {
    for (int32_t n = from; n <= to; ++n) {
        if (auto atlas = atlasOf(atlasName(prefix, n))) {
            auto frames = atlas->getTextures(name);
            // Frames are never gathered across atlases, so the sequence of one clip has to sit
            // whole in a single atlas.
            if (!frames.empty()) return frames;
        }
    }
    return {};
}

// A new node for each call lets a caller turn or move its picture, as getBrushImage does, without
// touching other users of the texture.
AssetLib::Picture picture(const TexturePtr& texture) {
    return std::make_shared<vexel::ImageNode>(texture);
}

// No frames gives null and not an empty clip, so callers have one pointer to test.
AssetLib::Clip clip(const Frames& frames, double fps) {
    if (frames.empty()) return nullptr;
    return std::make_shared<vexel::FrameClip>(frames, fps);
}

// A drawn texture, cached under key; its pixels are drawn again after a lost context.
TexturePtr drawn(std::map<std::string, TexturePtr>& cache, const std::string& key,
                 std::function<PixelBuffer()> draw) {
    // On a hit draw is ignored, so the key must spell out whatever decides the pixels, such as the
    // colour names.
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto texture = Texture::fromPixels(draw(), key, 1.0);
    // The move comes after the draw() call above, since a moved-from function can no longer be
    // relied on. The function outlives this call, so it must capture by value.
    texture->source()->restore = std::move(draw);
    cache[key] = texture;
    return texture;
}

// Splits a 0xRRGGBB colour into bytes in the order red, green, blue, alpha: 0xFF8000 gives 255,
// 128, 0.
void setPixel(PixelBuffer& p, int x, int y, uint32_t rgb, uint8_t alpha) {
    uint8_t* px = p.at(x, y);
    px[0] = static_cast<uint8_t>(rgb >> 16);
    px[1] = static_cast<uint8_t>(rgb >> 8);
    px[2] = static_cast<uint8_t>(rgb);
    px[3] = alpha;
}

PixelBuffer filledSquare(int size, uint32_t rgb) {
    PixelBuffer p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) setPixel(p, x, y, rgb, 255);
    return p;
}

PixelBuffer ellipseOutline(int size, double stroke, uint32_t rgb) {
    PixelBuffer p(size, size);
    const double c = size / 2.0, outer = size / 2.0, inner = outer - stroke;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The distance is taken from the middle of the pixel, hence the 0.5. With size 40 and
            // stroke 2 the ring covers distances 18 to 20 from the point 20, 20.
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            if (d <= outer && d >= inner) setPixel(p, x, y, rgb, 255);
        }
    return p;
}

// Clamps the point into the rectangle shrunk by r on each side and accepts it within r of the
// result. For 40 by 40 with r 10, the point 1, 1 clamps to 10, 10 and lies about 12.7 away, so it
// is outside; 1, 20 lies 9 away and is inside. r may be at most half of w and of h, because
// std::clamp needs its low bound not above its high one.
bool insideRoundedRect(double x, double y, double w, double h, double r) {
    const double cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
    return std::hypot(x - cx, y - cy) <= r;
}

// Upper half the first colour, lower half the second, both half opaque, then the filters.
PixelBuffer hintMask(uint32_t top, uint32_t bottom) {
    const int w = static_cast<int>(Config::CELL_SIZE), h = static_cast<int>(Config::BLOCK_GRAPHIC_HEIGHT);
    const double radius = h / 4.0;  // an ellipse of half the height across rounds each corner
    PixelBuffer p(w, h);
    // h / 2 is a whole-number division, so with an odd height the middle row belongs to the lower
    // half: for 5 rows, 0 and 1 are top and 2 to 4 bottom.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (insideRoundedRect(x + 0.5, y + 0.5, w, h, radius))
                setPixel(p, x, y, y < h / 2 ? top : bottom, 128);
    // MatrixUtil yields bare matrices; wrapping them in the vexel type allows them to be chained
    // with then.
    auto matrix = [](const ColorMatrix& m) {
        vexel::ColorMatrix out;
        out.m = m;
        return out;
    };
    // The three steps are joined into one matrix, so the pixels are handed to the filter once.
    // Reordering the chain can change the resulting colours.
    const auto filters = matrix(MatrixUtil::setContrast(50))
                             .then(matrix(MatrixUtil::setSaturation(70)))
                             .then(matrix(MatrixUtil::setBrightness(20)));
    vexel::applyColorMatrix(p, filters);
    return p;
}

// Strings are returned without the quotes a JSON dump would add, which keeps them usable as parts
// of texture names.
std::string valueText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "";
    return LogText::of(value);
}

// NaN stands for "not a number". std::stod reads a leading number and ignores the rest, so "12abc"
// gives 12, while "abc" or a value out of range throws and ends as NaN.
double valueNumber(const nlohmann::json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        try {
            return std::stod(value.get<std::string>());
        } catch (...) {
            return std::nan("");
        }
    }
    return std::nan("");
}

// These spellings are matched against texture names and also form the atlas names in getBird, so
// they must follow the assets letter for letter.
const std::vector<std::string>& birdSpecies() {
    static const std::vector<std::string> species{"FLAMINGO", "OWL",    "PELIKAN",
                                                  "PINGUIN",  "STRAUS", "PAVLIN"};
    return species;
}

}  // namespace

// The scale factor is read when the manager is created, so Config must be set before the first
// call. After reset the next call creates a new manager, so do not keep the reference across a
// reset.
vexel::AssetManager& AssetLib::getAssetManager() {
    if (!assets) assets = std::make_shared<vexel::AssetManager>(Config::assetScaleFactor);
    return *assets;
}

// The first "__" counts: "STAR__2" gives "STAR" and "A__B__2" gives "A".
std::string AssetLib::cutName(const std::string& name) {
    auto at = name.find("__");
    return at == std::string::npos ? name : name.substr(0, at);
}

std::string AssetLib::scaleSuffix() {
    return "_" + Config::assetScaleKey();
}

// Returns the function itself by reference, so callers can put another colour source in its place.
// Textures already drawn and cached under a colour name keep their old colour. The default source
// answers white for an unknown name.
std::function<uint32_t(const std::string&)>& AssetLib::colorSource() {
    static std::function<uint32_t(const std::string&)> source = [](const std::string& color) -> uint32_t {
        static const std::map<std::string, uint32_t> table{{"BLUE", 0x00D2E2},  {"PINK", 0xEA3FEA},
                                                           {"RED", 0xFC321A},   {"YELLOW", 0xFFDA00},
                                                           {"GREEN", 0x61D800}, {"BLACK", 0x5B5B5B}};
        auto it = table.find(color);
        return it == table.end() ? 0xFFFFFF : it->second;
    };
    return source;
}

// --- pictures by name ---

AssetLib::Picture AssetLib::getGuiTexture(const std::string& name) {
    auto& cache = state().guiPictures;
    // Only successful lookups are stored. A name that missed is searched again next time and is
    // found once its atlas has been loaded.
    if (auto it = cache.find(name); it != cache.end()) return picture(it->second);
    auto texture = findTexture(ATLAS_GUI, 1, Config::atlasCount(ATLAS_GUI), name);
    if (!texture) return getErrorImage();
    cache[name] = texture;
    return picture(texture);
}

AssetLib::Picture AssetLib::getInGameTexture(const std::string& name) {
    auto& cache = state().ingamePictures;
    if (auto it = cache.find(name); it != cache.end()) return picture(it->second);
    auto texture = findTexture(ATLAS_INGAME, 1, Config::atlasCount(ATLAS_INGAME), name);
    if (!texture) return getErrorImage();
    cache[name] = texture;
    return picture(texture);
}

// This family is numbered from 0, unlike gui and in-game atlases, and a miss gives null instead of
// the red square, so callers must test the result.
AssetLib::Picture AssetLib::getMapCross(const std::string& name) {
    auto texture = findTexture(ATLAS_MAPCROSS, 0, Config::atlasCount(ATLAS_MAPCROSS), name);
    return texture ? picture(texture) : nullptr;
}

AssetLib::Picture AssetLib::createGrassTile(int32_t n) {
    auto texture = getAssetManager().getTexture(TEXTURE + std::to_string(n));
    return texture ? picture(texture) : getErrorImage();
}

// Looks through the atlases of all families first and then at single textures, whose region is the
// whole picture starting at 0, 0. With mapped false the name is used uncut.
std::optional<vexel::Rect> AssetLib::getTextureRegion(const std::string& name, bool mapped) {
    // Layout parts show the picture of their own name; "__" tails only number the copies.
    const std::string textureName = mapped ? cutName(name) : name;
    auto& store = getAssetManager();
    for (const auto& atlasName : store.getTextureAtlasNames()) {
        if (auto region = store.getTextureAtlas(atlasName)->getRegion(textureName)) return region;
    }
    if (auto single = store.getTexture(textureName))
        return vexel::Rect{0, 0, single->width(), single->height()};
    return std::nullopt;
}

// --- clips ---

AssetLib::Clip AssetLib::getDialogElement(const std::string& name) {
    // The cut name is the cache key, so "STAR__1" and "STAR__2" share one set of frames.
    const std::string key = cutName(name);
    auto& cache = state().guiClips;
    if (auto it = cache.find(key); it != cache.end()) return clip(it->second, DEFAULT_CLIP_FPS);
    auto frames = findFrames(ATLAS_GUI, 1, Config::atlasCount(ATLAS_GUI), key);
    if (frames.empty()) return nullptr;
    cache[key] = frames;
    return clip(frames, DEFAULT_CLIP_FPS);
}

AssetLib::Clip AssetLib::getGameElement(const std::string& name) {
    const std::string key = cutName(name);
    auto& cache = state().ingameClips;
    if (auto it = cache.find(key); it != cache.end()) return clip(it->second, Config::fps);
    // Only the atlas search uses upper case. The cache key keeps the caller's case, so "star" and
    // "STAR" make two entries with the same frames.
    auto frames = findFrames(ATLAS_INGAME, 1, Config::atlasCount(ATLAS_INGAME), upper(key));
    if (frames.empty()) return nullptr;
    cache[key] = frames;
    return clip(frames, Config::fps);
}

// Cuts the name in front of the last marker that has a tail: "STAR instance 10003" becomes "STAR "
// with its space kept. Names without the marker go through cutName. The result is searched as a
// prefix in the atlases of all families and is not cached.
AssetLib::Clip AssetLib::getBadNameElement(const std::string& name) {
    static const std::string marker = "instance 100";
    std::string wanted = name;
    auto at = name.rfind(marker);
    // The last marker that still has something after it.
    while (at != std::string::npos && at + marker.size() >= name.size()) {
        // The test for 0 is needed because 0 - 1 wraps to the largest size, and rfind would then
        // find the same marker again without end.
        at = at == 0 ? std::string::npos : name.rfind(marker, at - 1);
    }
    // A name whose only marker stands at its very end matches neither branch and is searched for
    // whole.
    if (at != std::string::npos) {
        wanted = name.substr(0, at);
    } else if (name.find(marker) == std::string::npos) {
        wanted = cutName(name);
    }
    auto& store = getAssetManager();
    for (const auto& atlasName : store.getTextureAtlasNames()) {
        auto frames = store.getTextureAtlas(atlasName)->getTextures(wanted);
        if (!frames.empty()) return clip(frames, Config::fps);
    }
    return nullptr;
}

AssetLib::Clip AssetLib::getBgBackground(const std::string& name) {
    const std::string key = cutName(name);
    // The level atlases are numbered by location, and only the locations in the loader's list are
    // tried, in list order; the first one with matching frames wins.
    for (int32_t location : AssetLoader::instance().locationsLodedList) {
        if (auto atlas = atlasOf(atlasName(ATLAS_LEVEL, location))) {
            auto frames = atlas->getTextures(key);
            if (!frames.empty()) return clip(frames, Config::fps);
        }
    }
    return nullptr;
}

AssetLib::Clip AssetLib::getAnimalsElement(const std::string& name) {
    auto frames = findFrames(ATLAS_ANIMALS, 1, Config::atlasCount(ATLAS_ANIMALS), cutName(name));
    if (!frames.empty()) return clip(frames, DEFAULT_CLIP_FPS);
    auto background = getBgBackground(name);
    if (!background) return nullptr;
    // From the fallback background only the first frame is taken, so the result is a still clip.
    return clip({background->frameTexture(0)}, DEFAULT_CLIP_FPS);
}

AssetLib::Clip AssetLib::getMapTexture(const std::string& name) {
    return clip(findFrames("ANIMALS__", 1, Config::atlasCount(ATLAS_ANIMALS), cutName(name)),
                DEFAULT_CLIP_FPS);
}

AssetLib::Clip AssetLib::getMapCrossMC(const std::string& name) {
    return clip(findFrames(ATLAS_MAPCROSS, 0, Config::atlasCount(ATLAS_MAPCROSS), name), DEFAULT_CLIP_FPS);
}

AssetLib::Clip AssetLib::getMovieInAllAtlas(const std::string& name) {
    return clip(getAssetManager().getTextures(cutName(name)), DEFAULT_CLIP_FPS);
}

AssetLib::Clip AssetLib::getBird(const std::string& name) {
    for (const auto& species : birdSpecies()) {
        // The case-sensitive match may sit anywhere in the name. The first species that matches
        // decides, and no other is tried if its atlas is absent.
        if (name.find(species) == std::string::npos) continue;
        // Bird atlases carry neither a number nor a scale suffix, so atlasName is not used here.
        auto atlas = atlasOf("BIRD_SMALL_" + species);
        return atlas ? clip(atlas->getTextures(name), Config::fps) : nullptr;
    }
    return nullptr;
}

AssetLib::Clip AssetLib::getBlockAllColorDestroy(const std::string& name) {
    return getGameElement(name);
}

AssetLib::Clip AssetLib::getSugarDestroy() {
    return getGameElement(SUGAR_DESTROY);
}

// --- pictures by key ---

AssetLib::Picture AssetLib::getElementByKey(const std::string& key, const nlohmann::json& value) {
    if (key == BLOCK_CUBE) return getInGameTexture("BLOCK_CUBE_" + upper(valueText(value)));
    if (key == BLOCK_BALL)
        return getInGameTexture("BLOCK_BALL_" + upper(valueText(value)) + " instance 10000");
    if (key == BLOCK_X) return getInGameTexture("BLOCK_X" + valueText(value));
    if (key == MARSHMELOW) {
        if (!value.is_null()) return getInGameTexture("MARSHMELOW_" + upper(valueText(value)));
        auto frames = getGameElement("MARSHMELOW_");
        if (!frames) return getErrorImage();
        // A null value picks a random frame: 4 frames and 0.6 give 2.4, cut to index 2. The random
        // number must stay below 1, or the index would pass the last frame.
        const int index = static_cast<int>(frames->numFrames() * GameRandom::cosmetic().unit());
        return picture(frames->frameTexture(index));
    }
    // Only a JSON true selects the first picture; the number 1 or the text "true" gives the
    // second.
    if (key == KEY)
        return getInGameTexture(value.is_boolean() && value.get<bool>() ? "BUSTER_KEY0001"
                                                                        : "BLOCK_KEY_1_LIGHT");
    if (key == BLOCK_BOMB || key == FLOWER_STATIC || key == BLOCK_CAGE_DOWN) return getInGameTexture(key);
    if (key == BLOCK_DUMMY) return getInGameTexture(dummyName(value));
    if (key == FALSE) return getGuiTexture("FALSE_INDICATOR_BODY");
    if (key == PLUS) return getGuiTexture("GUI_BUSTER0004");
    if (key == BOOSTER_BLOCK) return getGuiTexture("GUI_BUSTER0014");
    if (key == BOOSTER_TEXT_BG) return getGuiTexture("GUI_BUSTER0005");
    return getErrorImage();
}

// BoosterType::PICK gives "BUSTER8_BODY". An unknown type leaves the digit out and asks for
// "BUSTER_BODY".
AssetLib::Picture AssetLib::getBooster(const std::string& type) {
    const std::map<std::string, std::string> numbers{
        {BoosterType::BALL, "1"},        {BoosterType::KEY, "2"},     {BoosterType::SPRING, "3"},
        {BoosterType::NIPPERS, "4"},     {BoosterType::RAINBOW, "5"}, {BoosterType::PETARD, "6"},
        {BoosterType::STEP_CANCEL, "7"}, {BoosterType::PICK, "8"}};
    auto it = numbers.find(type);
    return getGuiTexture("BUSTER" + (it == numbers.end() ? std::string() : it->second) + "_BODY");
}

AssetLib::Clip AssetLib::getBoosterBg(int32_t frame) {
    Frames frames;
    for (const char* name : {"GUI_BUSTER0001", "GUI_BUSTER0002", "GUI_BUSTER0003"})
        if (auto texture = findTexture(ATLAS_GUI, 1, Config::atlasCount(ATLAS_GUI), name))
            frames.push_back(texture);
    // All three frames or none, because with one missing the frame number would select the wrong
    // picture.
    if (frames.size() != 3) return nullptr;
    auto background = clip(frames, DEFAULT_CLIP_FPS);
    background->pause();  // a frame selector, never played
    // Out-of-range numbers move to the nearest end: 5 shows frame 2 and -1 shows frame 0.
    background->setCurrentFrame(std::clamp(frame, 0, 2));
    return background;
}

// The numbering skips 0005, so the suffix has to come from the table and cannot be worked out from
// a position. An unknown type asks for the name without digits.
AssetLib::Picture AssetLib::getAmulet(const std::string& type) {
    const std::map<std::string, std::string> digits{
        {AmuletType::LIFE, "0001"},         {AmuletType::PROSPERITY, "0002"},
        {AmuletType::REGENERATION, "0003"}, {AmuletType::STRENGTHENING, "0004"},
        {AmuletType::VISIBILITY, "0006"},   {AmuletType::VESELIYA, "0007"},
        {AmuletType::SITOSTI, "0008"}};
    auto it = digits.find(type);
    return getGuiTexture("AMULETH_ICONS" + (it == digits.end() ? std::string() : it->second));
}

// A few drawings cover all directions by rotation. LEFT_TOP, for example, is the RIGHT_BOTTOM
// drawing turned by 180 degrees, and the two remaining corners share the drawing whose name ends
// in 2.
AssetLib::Picture AssetLib::getBrushImage(const std::string& type, const std::string& color) {
    struct Brush {
        std::string name;
        double degrees;
    };
    using B = BrushesType;
    const std::map<std::string, Brush> brushes{{B::CURRENT_HORIZONTAL_RIGHT, {"jelly4_" + color, -90}},
                                               {B::CURRENT_HORIZONTAL_LEFT, {"jelly4_" + color, 90}},
                                               {B::CURRENT_VERTICAL_BOTTOM, {"jelly4_" + color, 0}},
                                               {B::CURRENT_VERTICAL_TOP, {"jelly4_" + color, 180}},
                                               {B::HORIZONTAL, {"jelly3_" + color, 90}},
                                               {B::VERTICAL, {"jelly3_" + color, 0}},
                                               {B::LEFT_BOTTOM, {"jelly2_" + color + "2", 0}},
                                               {B::LEFT_TOP, {"jelly2_" + color, 180}},
                                               {B::RIGHT_BOTTOM, {"jelly2_" + color, 0}},
                                               {B::RIGHT_TOP, {"jelly2_" + color + "2", 180}}};
    auto it = brushes.find(type);
    if (it == brushes.end()) return getInGameTexture("");
    // The table is built with the colour as given, so the whole name is raised here: HORIZONTAL
    // with "red" looks for "JELLY3_RED".
    auto image = getInGameTexture(upper(it->second.name));
    // The table holds degrees and is converted to radians: 90 becomes about 1.571.
    image->setRotation(it->second.degrees * std::numbers::pi / 180.0);
    // Rounding down keeps the pivot on a whole pixel: a width of 41 gives 20.
    image->setPivotX(std::floor(image->width() / 2));
    image->setPivotY(std::floor(image->height() / 2));
    return image;
}

// Pads one-digit numbers so the name ends in four digits: "7" gives "BLOCK_DUMMY0007" and "12"
// gives "BLOCK_DUMMY0012". Text that is not a number is appended without padding.
std::string AssetLib::dummyName(const nlohmann::json& art) {
    const double n = valueNumber(art);
    const bool pad = !std::isnan(n) && std::trunc(n) <= 9;
    return "BLOCK_DUMMY00" + std::string(pad ? "0" : "") + valueText(art);
}

// level matters only for GRID, where 1 selects the single sugar and any other value the double
// one.
AssetLib::Picture AssetLib::getState(const std::string& type, int32_t level) {
    if (type == StateType::GRID)
        return getInGameTexture(level == 1 ? "BLOCK_SUGAR_ANIMATION" : "DOUBE_SUGAR");
    if (type == StateType::BOX) return getInGameTexture("BLOCK_CAGE_DOWN");
    return getErrorImage();
}

// --- drawn pictures ---

AssetLib::Picture AssetLib::getErrorImage() {
    return picture(drawn(state().placeholders, "errorImage",
                         [] { return filledSquare(static_cast<int>(Config::CELL_SIZE), 0xFF0000); }));
}

AssetLib::Picture AssetLib::getPaint(const std::string& color) {
    // The colour is looked up before drawing and captured by value, so a redraw after a lost
    // context gives the same colour even if the source was replaced meanwhile.
    const uint32_t rgb = colorSource()(color);
    return picture(drawn(state().placeholders, "paint_" + color,
                         [rgb] { return filledSquare(Config::HALF_CELL_SIZE, rgb); }));
}

AssetLib::Picture AssetLib::getLocked() {
    return picture(drawn(state().placeholders, "locked",
                         [] { return ellipseOutline(static_cast<int>(Config::CELL_SIZE), 2, 0x00FF00); }));
}

AssetLib::Picture AssetLib::getMaskForHint(const std::string& color, const std::string& color2) {
    const uint32_t top = colorSource()(color);
    // Without a second colour both halves get the first one, and the cache key below is then just
    // that colour's name.
    const uint32_t bottom = colorSource()(color2.empty() ? color : color2);
    return picture(drawn(state().hintMasks, color + color2, [top, bottom] { return hintMask(top, bottom); }));
}

// --- data and sounds ---

std::shared_ptr<nlohmann::json> AssetLib::getObject(const std::string& name) {
    return getAssetManager().getObject(name);
}

// Such records are stored twice, with the ending "_V" for portrait and "_H" for landscape; the
// choice is made anew at each call.
std::shared_ptr<nlohmann::json> AssetLib::getObjectMobile(const std::string& name) {
    return getObject(name + (Config::isPortrait ? "_V" : "_H"));
}

// Takes the level records of a location out of the manager, so a second call finds nothing until
// they are loaded again. The result is an object keyed by names such as "location-3-level-1".
nlohmann::json AssetLib::getlevelsData(int32_t location) {
    nlohmann::json result = nlohmann::json::object();
    auto& store = getAssetManager();
    for (int32_t n = 1; n <= Config::LEVELS_IN_ONE_LOCATION; ++n) {
        const std::string key = "location-" + std::to_string(location) + "-level-" + std::to_string(n);
        auto record = store.getObject(key);
        // The first missing number ends the search: with levels 1, 2 and 4 stored, only 1 and 2
        // are returned and 4 stays in the manager.
        if (!record) break;
        // record still shares ownership, so the data can be copied after the manager has dropped
        // it.
        store.removeObject(key);
        nlohmann::json level = *record;
        if (!level.is_object())
            level = nlohmann::json::object();  // damaged record: its numbers still place it
        // The numbers from the key overwrite any location or level the record carries itself.
        level["location"] = location;
        level["level"] = n;
        result[key] = std::move(level);
    }
    return result;
}

std::shared_ptr<pugi::xml_document> AssetLib::getLocalizationXml(const std::string& language) {
    auto& docs = state().localizations;
    auto it = docs.find(language);
    return it == docs.end() ? nullptr : it->second;
}

// Replaces an earlier document of the same language; whoever already holds the old pointer can go
// on using it.
void AssetLib::setLocalizationXml(const std::string& language, std::shared_ptr<pugi::xml_document> doc) {
    state().localizations[language] = std::move(doc);
}

// Returns a sound the manager has, or null after asking for it once. The caller then learns of its
// arrival through SOUND_LOADED.
std::shared_ptr<vexel::SoundAsset> AssetLib::getSound(const std::string& name, bool isMusic) {
    if (auto sound = getAssetManager().getSound(name)) return sound;
    auto& loading = state().soundsLoading;
    if (std::find(loading.begin(), loading.end(), name) != loading.end()) return nullptr;
    // The name is entered before the event goes out. A listener that asks for the same sound again
    // then causes no second request, and one that finishes loading at once finds the name to
    // remove.
    loading.push_back(name);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(
        EngineEvents::SOUND_NOT_FOUND_IN_MANAGER, false,
        nlohmann::json{{"name", name}, {"isMusic", isMusic}});
    return nullptr;
}

// The sound must be in the manager before this call. If it is not, no event goes out and the name
// stays in the pending list.
void AssetLib::onMusicLoadComplete(const std::string& name) {
    auto sound = getAssetManager().getSound(name);
    if (!sound) return;
    auto& loading = state().soundsLoading;
    // Removed before the dispatch, so listeners already see the sound as no longer pending.
    loading.erase(std::remove(loading.begin(), loading.end(), name), loading.end());
    vexel::Payload payload(nlohmann::json{{"name", name}});
    // The sound travels beside the JSON part, which cannot hold a shared pointer.
    payload.setRef("sound", sound);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SOUND_LOADED, false,
                                                             std::move(payload));
}

// Sends no event; taking the name off the list lets the next getSound request it again.
void AssetLib::onSoundLoadFailed(const std::string& name) {
    auto& loading = state().soundsLoading;
    loading.erase(std::remove(loading.begin(), loading.end(), name), loading.end());
}

// A reference to the live list, which changes as sounds are requested and finished; copy it before
// doing either in a loop.
const std::vector<std::string>& AssetLib::soundsLoading() {
    return state().soundsLoading;
}

// A cache hit never asks the manager, so textures of replaced in-game atlases would still be
// handed out without this call.
void AssetLib::clearIngamePool() {
    state().ingamePictures.clear();
    state().ingameClips.clear();
}

// Stores the highest number found and not how many atlases there are: with 1 and 3 loaded the
// value is 3, and the lookups step over the gap at 2. Only atlases of the current scale suffix
// count.
void AssetLib::updateAtlasCounts() {
    const std::string suffix = scaleSuffix();
    for (const auto& prefix : {ATLAS_GUI, ATLAS_INGAME, ATLAS_ANIMALS, ATLAS_MAPCROSS}) {
        int32_t highest = 0;
        for (const auto& name : getAssetManager().getTextureAtlasNames()) {
            // The length test demands at least one character between prefix and suffix; it also
            // keeps the subtraction below from wrapping when the two overlap in a short name.
            if (!name.starts_with(prefix) || !name.ends_with(suffix) ||
                name.size() <= prefix.size() + suffix.size())
                continue;
            const std::string digits =
                name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
            // Six digits at most keep std::stoi within range, and the digit test drops names that
            // merely share the prefix.
            if (digits.size() > 6 ||
                !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
                continue;
            highest = std::max(highest, static_cast<int32_t>(std::stoi(digits)));
        }
        // Written even when it is 0, so an earlier value does not outlive the atlases it came
        // from.
        Config::setAtlasCount(prefix, highest);
    }
}

// Drops the manager, the load flags and all of State, including pending sounds and localizations.
// The colour source and the atlas counts in Config are not touched.
void AssetLib::reset() {
    assets.reset();
    isAssetsLoaded = INGAME_ASSETS_IS_LOADING = INGAME_ASSETS_LOADED = false;
    state() = State{};
}

namespace {
// Ties reset to the Shared stage of the test resets, so tests need not call it by name.
const vexel::TestReset resetsAssetLib{vexel::ResetStage::Shared, &AssetLib::reset};
}  // namespace

}  // namespace nestora
