#include "game/gui/fabrics/GameElementCreater.h"

#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "game/config/AnimationType.h"
#include "game/gameplay/blocks/Spring.h"
#include "game/gui/dialogs/FrameLayout.h"
#include "game/gui/game/ActionBlock.h"
#include "game/gui/game/ActionTween.h"
#include "game/gui/game/BlockGlassStatic.h"
#include "game/gui/game/BlockZamokOpen.h"
#include "game/gui/game/BlockZamokStatic.h"
#include "game/gui/game/BubbleStatic.h"
#include "game/gui/game/BusterPrujinkaActive.h"
#include "game/gui/game/BusterPrujinkaStatic.h"
#include "game/gui/game/EggDestroy.h"
#include "game/gui/game/EggStatic.h"
#include "game/gui/game/FlowerAction.h"
#include "game/gui/game/FlowerStatic.h"
#include "game/gui/game/FrogAction.h"
#include "game/gui/game/FrogStatic.h"
#include "game/gui/game/HandHelp.h"
#include "game/gui/game/HelpArrow.h"
#include "game/gui/game/KeyActive.h"
#include "game/gui/game/LilBird.h"
#include "game/gui/game/ManyColorsBallDestroy.h"
#include "game/gui/game/ManyColorsDestroy.h"
#include "game/gui/game/ManyColorsStatic.h"
#include "game/gui/game/MouldBlockDestroy.h"
#include "game/gui/game/MouldBlockStatic.h"
#include "game/gui/game/RunBird.h"
#include "game/gui/game/StageCentredClip.h"
#include "game/gui/game/boosters/BlockCubeGreyDark.h"
#include "game/gui/game/boosters/BusterActionRainbow.h"
#include "game/gui/game/boosters/BusterKistochkaAnimation.h"
#include "game/gui/game/boosters/BusterReveresAction.h"
#include "game/gui/game/boosters/KistochkaAnimated.h"
#include "game/gui/game/boosters/PrujinkaStatic.h"
#include "game/gui/game/boosters/SplashStars2.h"
#include "game/gui/game/boosters/TuchaAngry.h"
#include "game/gui/game/boosters/TuchaAngryInGame.h"
#include "game/gui/game/boosters/fx/BoosterTimeIcon.h"
#include "game/gui/game/boosters/fx/BubbleFX6.h"
#include "game/gui/game/boosters/fx/BubbleFX9.h"
#include "game/gui/game/boosters/fx/BubbleFx1.h"
#include "game/gui/game/boosters/fx/BubbleFx11.h"
#include "game/gui/game/boosters/fx/BubbleFx11Static.h"
#include "game/gui/game/boosters/fx/BubbleFx12.h"
#include "game/gui/game/boosters/fx/BubbleFx12Add.h"
#include "game/gui/game/boosters/fx/BubbleFx13.h"
#include "game/gui/game/boosters/fx/BubbleFx14.h"
#include "game/gui/game/boosters/fx/BubbleFx7.h"
#include "game/gui/game/boosters/fx/BubbleSplash1.h"
#include "game/gui/game/boosters/fx/Bubble_Fx2.h"
#include "game/gui/game/boosters/fx/Bubble_Fx21.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"

namespace nestora {

namespace {

using NodePtr = std::shared_ptr<vexel::DisplayNode>;
using Make = std::function<NodePtr()>;

template <class T, class... Args>
Make make(Args... args) {
    return [=] { return std::make_shared<T>(args...); };
}

const std::vector<std::string>& colours() {
    static const std::vector<std::string> five = {"RED", "YELLOW", "PINK", "GREEN", "BLUE"};
    return five;
}

// The names of the table and what each builds; the objects are new on every call.
std::map<std::string, Make> buildTable() {
    using G = GameElementCreater;
    std::map<std::string, Make> t;
    for (const auto& c : colours()) {
        t[G::BUSTER_PRUJINKA_ACTIVE_ + c] = make<BusterPrujinkaActive>(c, Spring::HORIZONTAL);
        t[G::BUSTER_PRUJINKA_VERTICAL_ACTIVE_ + c] = make<BusterPrujinkaActive>(c, Spring::VERTICAL);
        t[G::BUSTER_PRUJINKA_STATIC_ + c] = make<BusterPrujinkaStatic>(c, Spring::HORIZONTAL);
        t[G::BUSTER_PRUJINKA_VERTICAL_STATIC_ + c] = make<BusterPrujinkaStatic>(c, Spring::VERTICAL);
        t[G::BALL_ + c] = make<BubbleStatic>(c);
        t["BUBBLE_" + c + "_STATIC"] = make<BubbleStatic>(c);
        t["BUBBLE_" + c + "_DESTROY"] = make<BubbleDestroy>(c);
        t[G::EGG_STATIC_ + c] = make<EggStatic>(c);
        t["BLOCK_" + c + "_DESTROY"] = make<BlockDestroy>(c);
        t[G::BLOCK_GLASS_ + c] = make<BlockGlassStatic>(c);
        t[G::BLOCK_GLASS_ACTIVE_ + c] = make<BlockGlassActive>(c);
        t[G::BLOCK_GLASS_DESTROY_ + c] = make<BlockGlassDestroy>(c);
    }
    t[G::EGG_DESTROY] = make<EggDestroy>();
    t[G::FROG_STATIC] = make<FrogStatic>();
    t[G::FROG_ACTION] = make<FrogAction>();
    t[G::BLOCK_ZAMOK_STATIC] = make<BlockZamokStatic>();
    t[G::BLOCK_ZAMOK_OPEN] = make<BlockZamokOpen>();
    t[G::FLOWER_STATIC] = make<FlowerStatic>();
    t[G::FLOWER_ACTION] = make<FlowerAction>();
    t[G::MOULD_BLOCK_STATIC] = make<MouldBlockStatic>();
    t[G::MOULD_BLOCK_DESTROY] = make<MouldBlockDestroy>();
    t[G::KEY_ACTIVE] = make<KeyActive>();
    t[G::HELP_ARROW] = make<HelpArrow>();
    t[G::HELP_HAND] = make<HandHelp>();
    t[G::BUSTER_ACTION_RAINBOW] = make<BusterActionRainbow>();
    t[G::BUSTER_REVERSE_ACTION] = make<BusterReveresAction>();
    t[G::PRUJINKA_STATIC] = make<PrujinkaStatic>();
    t[G::SPLASH_STARS2] = make<SplashStars2>();
    t[G::BUSTER_KISTOCHKA_ANIMATED] = make<BusterKistochkaAnimation>();
    t[G::KISTOCHKA_ANIMATION] = make<KistochkaAnimated>();
    t[G::TUCHA_ANGRY] = make<TuchaAngry>();
    t[G::TUCHA_ANGRY_INGAME] = make<TuchaAngryInGame>();
    t[G::BLOCK_CUBE_GREY_DARK] = make<BlockCubeGreyDark>();
    t[G::BUBBLE_FX1] = make<BubbleFx1>();
    t[G::BUBBLE_FX6] = make<BubbleFX6>();
    t[G::BUBBLE_FX7] = make<BubbleFx7>();
    t[G::BUBBLE_FX9] = make<BubbleFX9>();
    t[G::BUBBLE_FX12] = make<BubbleFx12>();
    t[G::BUBBLE_FX12_ADD] = make<BubbleFx12Add>();
    t[G::BUBBLE_FX14] = make<BubbleFx14>();
    t[G::BUBBLE_FX21] = make<Bubble_Fx21>();
    t[G::BUBBLE_FX11] = make<BubbleFx11>();
    t[G::BUBBLE_FX11_STATIC] = make<BubbleFx11Static>();
    t[G::BUBBLE_FX13] = make<BubbleFx13>();
    t[G::BUBBLE_SPLASH1] = make<BubbleSplash1>();
    t[G::BUBBLE_FX2] = make<Bubble_Fx2>();
    t[G::BUSTER_TIME_ICON] = make<BoosterTimeIcon>();
    t[G::BUBBLE_FX15] = make<vexel::DisplayGroup>();
    return t;
}

const std::map<std::string, Make>& table() {
    static const std::map<std::string, Make> names = buildTable();
    return names;
}

// A look whose layout is not loaded is a content fault: logged, and the caller gets none.
NodePtr guarded(const std::string& name, const Make& build) {
    try {
        return build();
    } catch (const LayoutError& e) {
        const std::string key = e.missingKey().empty() ? std::string(e.what()) : e.missingKey();
        Log::add("[GameElementCreater] no layout " + key + " for " + name);
        return nullptr;
    }
}

}  // namespace

NodePtr GameElementCreater::get(const std::string& name, int kind, bool infinite) {
    switch (kind) {
        case AnimationType::FROM_MOVIE:
            return std::make_shared<ActionBlock>(name, infinite);
        case AnimationType::FROM_TWEEN:
            return std::make_shared<ActionTween>(name);
        case AnimationType::FROM_JSON_LIL:
            return std::make_shared<LilBird>(name);
        case AnimationType::FROM_JSON_BIRDS_RUN:
            return std::make_shared<RunBird>(name);
        case AnimationType::CONSTRUCT_BLOCKS:
            return constructBlocks(name);
        default:
            return fromTable(name);
    }
}

NodePtr GameElementCreater::fromTable(const std::string& name) {
    const std::string key = GameUtils::upperCase(name.substr(0, name.find("__")));
    auto it = table().find(key);
    if (it == table().end()) return nullptr;
    return guarded(name, it->second);
}

NodePtr GameElementCreater::constructBlocks(const std::string& description) {
    const auto object = nlohmann::json::parse(description, nullptr, false);
    if (!object.is_object()) return nullptr;
    const auto type = object.find("type");
    if (type == object.end() || !type->is_string()) return nullptr;
    std::string first = "GREY", second = "GREY";
    if (const auto params = object.find("params"); params != object.end() && params->is_array()) {
        if (params->size() > 0 && (*params)[0].is_string()) first = (*params)[0].get<std::string>();
        if (params->size() > 1 && (*params)[1].is_string()) second = (*params)[1].get<std::string>();
    }
    const std::string& kind = type->get_ref<const std::string&>();
    if (kind == "STATIC") return guarded(description, make<ManyColorsStatic>(first, second));
    if (kind == "DESTROY") return guarded(description, make<ManyColorsDestroy>(first, second));
    if (kind == "BALL_DESTROY") return guarded(description, make<ManyColorsBallDestroy>(first, second));
    return nullptr;
}

}  // namespace nestora
