#pragma once
// Finding the game's pictures, clips, data objects, level records and sounds by name.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "vexel/assets/AssetManager.h"
#include "vexel/display/FrameClip.h"
#include "vexel/display/ImageNode.h"
#include "vexel/geom/Geometry.h"

namespace nestora {

/// The static library every part of the game takes its assets from. The loaders fill the
/// shared asset store; the library knows which atlas family holds each kind of picture, how
/// atlas names are formed, what it caches, and draws its own placeholder pictures. Every
/// lookup returns a new picture or clip over shared textures.
class AssetLib final {
public:
    AssetLib() = delete;

    // Atlas families: prefix + number + "_" + scale key ("GUI_2_HD").
    static inline const std::string ATLAS_GUI = "GUI_";
    static inline const std::string ATLAS_INGAME = "INGAME_";
    static inline const std::string ATLAS_LEVEL = "LEVEL_";
    static inline const std::string ATLAS_ANIMALS = "ANIMALS_";
    static inline const std::string ATLAS_MAPCROSS = "MAPCROSS_";
    // Bird atlases carry no scale suffix.
    static inline const std::string BIRD_SMALL_FLAMINGO = "BIRD_SMALL_FLAMINGO";
    static inline const std::string BIRD_SMALL_OWL = "BIRD_SMALL_OWL";
    static inline const std::string BIRD_SMALL_PELIKAN = "BIRD_SMALL_PELIKAN";
    static inline const std::string BIRD_SMALL_PINGUIN = "BIRD_SMALL_PINGUIN";
    static inline const std::string BIRD_SMALL_STRAUS = "BIRD_SMALL_STRAUS";
    static inline const std::string BIRD_SMALL_PAVLIN = "BIRD_SMALL_PAVLIN";

    // Keys of getElementByKey and names other parts look pictures up by.
    static inline const std::string BLOCK_CUBE = "BLOCK_CUBE";
    static inline const std::string BLOCK_BALL = "BLOCK_BALL";
    static inline const std::string BLOCK_X = "BLOCK_X";
    static inline const std::string MARSHMELOW = "MARSHMELOW";
    static inline const std::string BLOCK_BOMB = "BLOCK_BOMB_LIGHT";
    static inline const std::string KEY = "KEY";
    static inline const std::string FLOWER_STATIC = "FLOWER_STATIC";
    static inline const std::string BLOCK_CAGE_DOWN = "BLOCK_CAGE_DOWN";
    static inline const std::string BLOCK_DUMMY = "BLOCK_DUMMY";
    static inline const std::string FALSE = "FALSE";
    static inline const std::string PLUS = "PLUS";
    static inline const std::string BOOSTER_BLOCK = "BOOSTER_BLOCK";
    static inline const std::string BOOSTER_TEXT_BG = "BOOSTER_TEXT_BG";
    static inline const std::string TEXTURE = "TEXTURE";
    static inline const std::string BLOCK_RED_DESTROY = "BLOCK_RED_DESTROY";
    static inline const std::string BLOCK_YELLOW_DESTROY = "BLOCK_YELLOW_DESTROY";
    static inline const std::string BLOCK_BLUE_DESTROY = "BLOCK_BLUE_DESTROY";
    static inline const std::string BLOCK_GREEN_DESTROY = "BLOCK_GREEN_DESTROY";
    static inline const std::string BLOCK_GREY_DESTROY = "BLOCK_GREY_DESTROY";
    static inline const std::string BLOCK_PINK_DESTROY = "BLOCK_PINK_DESTROY";
    static inline const std::string SUGAR_DESTROY = "NEW_BLOCK_SUGAR_DESTROY";

    /// The clip rate used where no rate is set: the display list's own default.
    static constexpr double DEFAULT_CLIP_FPS = 12;

    /// The shared asset store, handed over by the start-up before the first group loads.
    static inline std::shared_ptr<vexel::AssetManager> assets;
    /// The store (made empty on first use when the start-up has not handed one over).
    static vexel::AssetManager& getAssetManager();

    /// The start-up group is loaded.
    static inline bool isAssetsLoaded = false;
    /// The in-level group is loading / loaded (set by the level screen).
    static inline bool INGAME_ASSETS_IS_LOADING = false;
    static inline bool INGAME_ASSETS_LOADED = false;

    using Picture = std::shared_ptr<vexel::ImageNode>;
    using Clip = std::shared_ptr<vexel::FrameClip>;

    // Pictures by name.
    static Picture getGuiTexture(const std::string& name);
    static Picture getInGameTexture(const std::string& name);
    static Picture getMapCross(const std::string& name);
    static Picture createGrassTile(int32_t n);
    /// The rectangle of a texture within its atlas; a mapped name is a layout part name.
    static std::optional<vexel::Rect> getTextureRegion(const std::string& name, bool mapped = true);

    // Clips by name.
    static Clip getDialogElement(const std::string& name);
    static Clip getGameElement(const std::string& name);
    static Clip getBadNameElement(const std::string& name);
    static Clip getBgBackground(const std::string& name);
    static Clip getAnimalsElement(const std::string& name);
    static Clip getMapTexture(const std::string& name);
    static Clip getMapCrossMC(const std::string& name);
    static Clip getMovieInAllAtlas(const std::string& name);
    static Clip getBird(const std::string& name);
    static Clip getBlockAllColorDestroy(const std::string& name);
    static Clip getSugarDestroy();

    // Pictures by key and type.
    static Picture getElementByKey(const std::string& key, const nlohmann::json& value = nullptr);
    static Picture getBooster(const std::string& type);
    /// The three-frame background of a booster strip's button (GUI_BUSTER0001-0003) at that
    /// frame (0 to 2); null when the atlas lacks one of them.
    static Clip getBoosterBg(int32_t frame);
    static Picture getAmulet(const std::string& type);
    static Picture getBrushImage(const std::string& type, const std::string& color);
    static Picture getState(const std::string& type, int32_t level = 1);
    /// The picture name of a static block's art number ("1" gives "BLOCK_DUMMY0001").
    static std::string dummyName(const nlohmann::json& art);

    // Pictures the program draws itself.
    static Picture getErrorImage();
    static Picture getPaint(const std::string& color);
    static Picture getLocked();
    static Picture getMaskForHint(const std::string& color, const std::string& color2 = "");

    // Data and sounds.
    static std::shared_ptr<nlohmann::json> getObject(const std::string& name);
    /// The portrait ("_V") or landscape ("_H") variant of a data object.
    static std::shared_ptr<nlohmann::json> getObjectMobile(const std::string& name);
    /// Takes the level records of a location out of the store: key -> record.
    static nlohmann::json getlevelsData(int32_t location);
    static std::shared_ptr<pugi::xml_document> getLocalizationXml(const std::string& language);
    /// Files a localisation document under its language (the loader does).
    static void setLocalizationXml(const std::string& language, std::shared_ptr<pugi::xml_document> doc);
    /// The sound when the store holds it; otherwise asks for it once and returns nothing.
    static std::shared_ptr<vexel::SoundAsset> getSound(const std::string& name, bool isMusic = false);
    /// A sound load finished: announces the sound when the store now holds it.
    static void onMusicLoadComplete(const std::string& name);
    /// A sound load failed: the name may be asked for again.
    static void onSoundLoadFailed(const std::string& name);
    /// Names asked for and not yet in the store.
    static const std::vector<std::string>& soundsLoading();

    /// Forgets the cached in-level pictures and clips (the in-level group left the store).
    static void clearIngamePool();
    /// Counts the atlases of each numbered family the store holds, into the registry.
    static void updateAtlasCounts();

    /// The stone colour of a colour name as 0xRRGGBB (the game helpers install theirs).
    static std::function<uint32_t(const std::string& color)>& colorSource();

    /// The name cut at its first "__".
    static std::string cutName(const std::string& name);
    /// "_" + the asset scale key.
    static std::string scaleSuffix();

    /// Forgets the store, every cache, flag and mark, for tests.
    static void reset();
};

}  // namespace nestora
