/*
 * Fills a table of replaceable functions through which screens reach assets, texts, sounds, login
 * events and button effects, so callers do not depend on those services directly. The table is
 * built on first access with adapters that convert types and arguments for the real services. The
 * static helpers at the end look the table up on each call and fall back to a fixed result, or do
 * nothing, when their entry is empty. A replaced entry therefore takes effect at once, until a
 * reset puts the defaults back.
 */
#include "game/gui/ScreenSources.h"

#include "game/AssetLib.h"
#include "game/friends/ribbon/PanelTopSn.h"
#include "game/gui/dialogs/BaseConstructor.h"
#include "game/gui/dialogs/elements/JelTitleSubstrate.h"
#include "game/gui/fabrics/ElementsCreator.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "game/gui/vexel/VexelGuiEffects.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/LangData.h"
#include "game/utils/SoundManager.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

using NodePtr = ScreenSources::NodePtr;

// The neighbours that exist already (asset library, texts, sound manager, frame queue, element
// factory, button effects); the others stay empty until their owners install them.
ScreenSources withNeighbours() {
    // Each call starts from a fresh table, so entries not assigned below are back in their default
    // state after a reset too.
    ScreenSources s;
    s.getObject = [](const std::string& name) -> std::shared_ptr<const nlohmann::json> {
        return AssetLib::getObject(name);
    };
    // Wraps a lookup that takes a name and returns a clip, so that its result is handed on as the
    // general node pointer the table uses.
    auto clips = [](AssetLib::Clip (*lookup)(const std::string&)) {
        return [lookup](const std::string& name) -> NodePtr { return lookup(name); };
    };
    s.getDialogElement = clips(&AssetLib::getDialogElement);
    s.getGameElement = clips(&AssetLib::getGameElement);
    s.getBgBackground = clips(&AssetLib::getBgBackground);
    s.getMovieInAllAtlas = clips(&AssetLib::getMovieInAllAtlas);
    s.getAnimalsElement = clips(&AssetLib::getAnimalsElement);
    s.getMapTexture = clips(&AssetLib::getMapTexture);
    s.getBird = clips(&AssetLib::getBird);
    s.getBlockAllColorDestroy = clips(&AssetLib::getBlockAllColorDestroy);
    s.getMapCross = [](const std::string& name) -> NodePtr { return AssetLib::getMapCross(name); };
    s.getGuiTexture = [](const std::string& name) -> NodePtr { return AssetLib::getGuiTexture(name); };
    s.getSugarDestroy = []() -> NodePtr { return AssetLib::getSugarDestroy(); };
    // Modal dialogs hear a login on the game server's hub and a logout on the social hub.
    const auto hearOn = [](EventHub& (*hub)(), const std::string& type) {
        // The hub is passed as a function and asked for only when a listener registers, so
        // building the table does not touch the network classes. The type is copied into the
        // closure, since the parameter is only a reference. The caller gets the registration
        // itself back, and the event's contents are dropped.
        return [hub, type](std::function<void()> fn) {
            return hub().addEventListener(type, [fn = std::move(fn)](const GameEvent&) { fn(); });
        };
    };
    s.onLoginOk = hearOn(&Connection::GLOBAL_DISPATCHER, NetworkEvent::LOGIN_OK);
    s.onLogOut = hearOn(&KroSocApi::GLOBAL_DISPATCHER, NetworkEvent::LOGOUT);
    s.langGet = [](const std::string& key) { return LangData::get(key); };
    s.currentLang = []() { return LangData::getLang(); };
    s.playSound = [](const std::string& name) { SoundManager::playSound(name); };
    s.playSoundPausingMusic = [](const std::string& name) { SoundManager::playSound(name, 0, true); };
    s.setSoundEnabled = [](bool on) { SoundManager::setSoundEnabled(on); };
    s.setMusicEnabled = [](bool on) { SoundManager::setMusicEnabled(on); };
    // The frame queue takes a handle rather than a plain function, so each call wraps its function
    // in one of its own.
    s.addSingleExecFunc = [](std::function<void()> fn) {
        EnterFramePlayer::addSingleExecFunc(FunctionHandle::of(std::move(fn)));
    };
    // The result tells the caller whether the plate was of the kind that takes tile text; on false
    // nothing was changed.
    s.setTextTileData = [](vexel::DisplayNode& plate, const std::string& text) {
        auto* title = dynamic_cast<JelTitleSubstrate*>(&plate);
        if (title) title->textTileData = text;
        return title != nullptr;
    };
    s.validShow = [](vexel::DisplayNode& ribbon) {
        // A node of another type is passed over silently.
        if (auto* panel = dynamic_cast<PanelTopSn*>(&ribbon)) panel->validShow();
    };
    s.gameElementCreaterGet = [](const std::string& name) -> NodePtr {
        return GameElementCreater::get(name);
    };
    s.elementsCreatorGet = [](const std::string& name, const std::string& state) -> NodePtr {
        // A dialog whose state label is not set yet asks without one.
        return ElementsCreator::get(name, state.empty() ? std::nullopt : std::optional<std::string>(state));
    };
    // A player is the owner of its registrations by its address as a layout player.
    s.addEffect = [](BaseConstructor& owner, const std::vector<NodePtr>& objects, const std::string& effect) {
        // This guard must come first: the front element and the range starting after it do not
        // exist in an empty list.
        if (objects.empty()) return;
        // The first object is the one the effect is registered for, the others go along as its
        // texts: {a, b, c} becomes one item of a with the texts {b, c}.
        std::vector<NodePtr> texts(objects.begin() + 1, objects.end());
        VexelGuiEffects::instance().addDialog(&owner, {VexelGuiEffects::Item(objects.front(), texts)},
                                              effect);
    };
    s.removeDialogEffects = [](BaseConstructor& owner) { VexelGuiEffects::instance().removeDialog(&owner); };
    s.removeEffectButton = [](BaseConstructor& owner, const std::string& partName) {
        VexelGuiEffects::instance().remvoeBtn(&owner, partName);
    };
    return s;
}

}  // namespace

ScreenSources& ScreenSources::get() {
    // Callers get a reference to the one shared table, so assigning an entry through it changes
    // what every later call uses.
    static ScreenSources sources = withNeighbours();
    return sources;
}

// Assigns into the existing table instead of making another, so references obtained earlier stay
// valid and see the defaults. Installed replacements are lost.
void ScreenSources::reset() {
    get() = withNeighbours();
}

std::shared_ptr<const nlohmann::json> ScreenSources::object(const std::string& name) {
    auto& s = get();
    // Null when no lookup is installed, so callers have to test the result.
    return s.getObject ? s.getObject(name) : nullptr;
}

std::string ScreenSources::text(const std::string& key) {
    auto& s = get();
    // Without a text lookup the key itself is shown, which keeps the result usable as a label.
    return s.langGet ? s.langGet(key) : key;
}

std::string ScreenSources::textWith(const std::string& key, const std::string& value) {
    std::string out = text(key);
    static const std::string mark = "{0}";
    // The search resumes behind the inserted value, so a value that itself contains the mark is
    // not expanded again and the loop ends. For "{0} of {0}" and "12", the first pass gives "12 of
    // {0}", the search goes on at 2, finds the mark at 6 and gives "12 of 12".
    for (auto at = out.find(mark); at != std::string::npos; at = out.find(mark, at + value.size()))
        out.replace(at, mark.size(), value);
    return out;
}

std::string ScreenSources::language() {
    auto& s = get();
    // Russian is the language when no source is installed.
    return s.currentLang ? s.currentLang() : std::string("ru");
}

void ScreenSources::sound(const std::string& name) {
    auto& s = get();
    // With no player installed the call is silent, so code that makes sounds runs without the
    // sound service.
    if (s.playSound) s.playSound(name);
}

void ScreenSources::soundPausingMusic(const std::string& name) {
    auto& s = get();
    if (s.playSoundPausingMusic) s.playSoundPausingMusic(name);
}

namespace {
// Registered so that replacements made by one test do not reach the next.
const vexel::TestReset resetsScreenSources{vexel::ResetStage::Services, &ScreenSources::reset};
}  // namespace

}  // namespace nestora
