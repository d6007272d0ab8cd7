#pragma once
// Turns the name of an in-level visual and its source kind into a display object.

#include <memory>
#include <string>

#include "vexel/display/DisplayNode.h"

namespace nestora {

/// The factory of in-level visuals. Kind 1 gives an atlas movie wrapper (ActionBlock), 3 a
/// tween wrapper (ActionTween), 4 a small bird (LilBird), 6 a running bird (RunBird), 7 a
/// two-colour block look from a JSON description {"type", "params"}; every other kind looks
/// the name (cut at "__", upper-cased) up in the table of block looks, clips and effects.
/// Kinds 2 and 7 give none for a name or description the table does not know, and for a look
/// whose layout is not loaded (logged).
class GameElementCreater final {
public:
    GameElementCreater() = delete;

    // Single names.
    static inline const std::string EGG_DESTROY = "EGG_DESTROY";
    static inline const std::string FROG_STATIC = "FROG_STATIC";
    static inline const std::string FROG_ACTION = "FROG_ACTION";
    static inline const std::string BLOCK_ZAMOK_STATIC = "BLOCK_ZAMOK_STATIC";
    static inline const std::string BLOCK_ZAMOK_OPEN = "BLOCK_ZAMOK_OPEN";
    static inline const std::string FLOWER_STATIC = "FLOWER_STATIC";
    static inline const std::string FLOWER_ACTION = "FLOWER_ACTION";
    static inline const std::string MOULD_BLOCK_STATIC = "MOULD_BLOCK_STATIC";
    static inline const std::string MOULD_BLOCK_DESTROY = "MOULDBLOCKDESTROY";
    static inline const std::string KEY_ACTIVE = "KEY_ACTIVE";
    static inline const std::string HELP_ARROW = "HELP_ARROW";
    static inline const std::string HELP_HAND = "HELP_HAND";
    static inline const std::string BUSTER_ACTION_RAINBOW = "BUSTER_ACTION_RAINBOW";
    static inline const std::string BUSTER_REVERSE_ACTION = "BUSTER_REVERSE_ACTION";
    static inline const std::string PRUJINKA_STATIC = "PRUJINKA_STATIC";
    static inline const std::string SPLASH_STARS2 = "SPLASH_STARS2";
    static inline const std::string BUSTER_KISTOCHKA_ANIMATED = "BUSTER_KISTOCHKA_ANIMATED";
    static inline const std::string KISTOCHKA_ANIMATION = "KISTOCHKA_ANIMATION";
    static inline const std::string TUCHA_ANGRY = "TUCHA_ANGRY";
    static inline const std::string TUCHA_ANGRY_INGAME = "TUCHA_ANGRY_INGAME";
    static inline const std::string BLOCK_CUBE_GREY_DARK = "BLOCK_CUBE_GREY_DARK";
    static inline const std::string BUBBLE_FX1 = "BUBBLE_FX1";
    static inline const std::string BUBBLE_FX6 = "BUBBLE_FX6";
    static inline const std::string BUBBLE_FX7 = "BUBBLE_FX7";
    static inline const std::string BUBBLE_FX9 = "BUBBLE_FX9";
    static inline const std::string BUBBLE_FX12 = "BUBBLE_FX12";
    static inline const std::string BUBBLE_FX12_ADD = "BUBBLE_FX12_ADD";
    static inline const std::string BUBBLE_FX14 = "BUBBLE_FX14";
    static inline const std::string BUBBLE_FX21 = "BUBBLE_FX21";
    static inline const std::string BUBBLE_FX11 = "BUBBLE_FX11";
    static inline const std::string BUBBLE_FX11_STATIC = "BUBBLE_FX11_STATIC";
    static inline const std::string BUBBLE_FX13 = "BUBBLE_FX13";
    static inline const std::string BUBBLE_SPLASH1 = "BUBBLE_SPLASH1";
    static inline const std::string BUBBLE_FX2 = "BUBBLE_FX2";
    static inline const std::string BUSTER_TIME_ICON = "BUSTER_TIME_ICON";
    static inline const std::string BUBBLE_FX15 = "BUBBLE_FX15";
    // Names the table does not build.
    static inline const std::string FINISH_ANIMATION = "FINISH_ANIMATION";
    static inline const std::string BLOCK_BOMB = "BLOCK_BOMB";
    static inline const std::string ROAD_POINT_FX1 = "ROAD_POINT_FX1";
    static inline const std::string BLOCK_BOMB_EXPLODE = "BLOCK_BOMB_EXPLODE";
    // Colour families: the prefix (and suffix) around the colour.
    static inline const std::string BUSTER_PRUJINKA_ACTIVE_ = "BUSTER_PRUJINKA_ACTIVE_";
    static inline const std::string BUSTER_PRUJINKA_VERTICAL_ACTIVE_ = "BUSTER_PRUJINKA_VERTICAL_ACTIVE_";
    static inline const std::string BUSTER_PRUJINKA_STATIC_ = "BUSTER_PRUJINKA_STATIC_";
    static inline const std::string BUSTER_PRUJINKA_VERTICAL_STATIC_ = "BUSTER_PRUJINKA_VERTICAL_STATIC_";
    static inline const std::string BALL_ = "BALL_";
    static inline const std::string EGG_STATIC_ = "EGG_STATIC_";
    static inline const std::string BLOCK_GLASS_ = "BLOCK_GLASS_";
    static inline const std::string BLOCK_GLASS_ACTIVE_ = "BLOCK_GLASS_ACTIVE_";
    static inline const std::string BLOCK_GLASS_DESTROY_ = "BLOCK_GLASS_DESTROY_";
    static inline const std::string EGG_STATIC_YELOW = "EGG_STATIC_YELLOW";
    static inline const std::string RED_DESTROY = "BUBBLE_RED_DESTROY";
    static inline const std::string BLUE_DESTROY = "BUBBLE_BLUE_DESTROY";
    static inline const std::string YELLOW_DESTROY = "BUBBLE_YELLOW_DESTROY";
    static inline const std::string GREEN_DESTROY = "BUBBLE_GREEN_DESTROY";
    static inline const std::string PINK_DESTROY = "BUBBLE_PINK_DESTROY";

    static std::shared_ptr<vexel::DisplayNode> get(const std::string& name, int kind = 2,
                                                   bool infinite = true);

private:
    static std::shared_ptr<vexel::DisplayNode> fromTable(const std::string& name);
    static std::shared_ptr<vexel::DisplayNode> constructBlocks(const std::string& description);
};

}  // namespace nestora
