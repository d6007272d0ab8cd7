#pragma once
// The neighbours the screen framework asks for pictures, layouts, texts, sounds, nested
// elements and per-frame work, as replaceable functions. The start-up (and tests) install them;
// an empty function answers "nothing" (no object, no text, no sound).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexel/display/DisplayNode.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class BaseConstructor;

/// Lookups and services of the asset library, the language texts, the sound manager, the
/// one-shot frame queue, the element factories and the button effects, as the layout players
/// use them. The asset library, the sound manager, the frame queue, the element factory and
/// the button effects are connected from the start; reset() connects them again and empties
/// the rest (tests start clean).
struct ScreenSources {
    using NodePtr = std::shared_ptr<vexel::DisplayNode>;
    using NodeLookup = std::function<NodePtr(const std::string& name)>;

    // Asset library: data objects (layouts, style tables, animal animations) and pictures.
    std::function<std::shared_ptr<const nlohmann::json>(const std::string& name)> getObject;
    NodeLookup getDialogElement;    // clip of the interface atlases
    NodeLookup getGameElement;      // clip of the in-level atlases (name upper-cased)
    NodeLookup getMapCross;         // picture of the map atlases (whole name)
    NodeLookup getBgBackground;     // clip of the loaded locations' backgrounds
    NodeLookup getMovieInAllAtlas;  // clip of any loaded atlas
    NodeLookup getAnimalsElement;   // clip of the animal atlases
    NodeLookup getMapTexture;       // clip of the map's animal textures
    NodeLookup getBird;             // small-bird clip of a species atlas
    NodeLookup getBlockAllColorDestroy;
    NodeLookup getGuiTexture;  // picture of the interface atlases (the error picture when missing)
    std::function<NodePtr()> getSugarDestroy;

    // Language texts.
    std::function<std::string(const std::string& key)> langGet;  // the key itself when unknown
    std::function<std::string()> currentLang;                    // "ru", "eng", "jp"

    // Sound.
    std::function<void(const std::string& name)> playSound;
    std::function<void(const std::string& name)> playSoundPausingMusic;  // the music stops first
    std::function<void(bool)> setSoundEnabled;
    std::function<void(bool)> setMusicEnabled;

    // The one-shot frame queue: runs one queued call at the start of each display frame.
    std::function<void(std::function<void()>)> addSingleExecFunc;

    // Element factories: the nested element a part name stands for (null for unknown names).
    // `state` is the caller's state label: a dialog's `states` ("" while none is set), or
    // "default" from elements.
    std::function<NodePtr(const std::string& name, const std::string& state)> elementsCreatorGet;
    std::function<NodePtr(const std::string& name)> gameElementCreaterGet;

    // Button effects: register objects of a player for an effect, forget a player or one part.
    std::function<void(BaseConstructor& owner, const std::vector<NodePtr>& objects,
                       const std::string& effect)>
        addEffect;
    std::function<void(BaseConstructor& owner)> removeDialogEffects;
    std::function<void(BaseConstructor& owner, const std::string& partName)> removeEffectButton;

    // Network hubs that modal dialogs hear: a successful login, a logout.
    std::function<vexel::Subscription(std::function<void()>)> onLoginOk;
    std::function<vexel::Subscription(std::function<void()>)> onLogOut;
    // The friends ribbon re-checks what it shows.
    std::function<void(vexel::DisplayNode& ribbon)> validShow;
    // Gives the title text to a title plate; false when the node is no title plate.
    std::function<bool(vexel::DisplayNode& plate, const std::string& text)> setTextTileData;
    // Opens a dialog by its key, without dialog data (the dialog manager).
    std::function<void(const std::string& key)> openDialog;

    /// The installed functions.
    static ScreenSources& get();
    /// Back to the connected neighbours, nothing else installed.
    static void reset();

    // Helpers that tolerate missing functions.
    static NodePtr ask(const NodeLookup& fn, const std::string& name) { return fn ? fn(name) : nullptr; }
    static std::shared_ptr<const nlohmann::json> object(const std::string& name);
    static std::string text(const std::string& key);
    /// The key's text with every "{0}" replaced by the value.
    static std::string textWith(const std::string& key, const std::string& value);
    static std::string language();
    static void sound(const std::string& name);
    static void soundPausingMusic(const std::string& name);
};

}  // namespace nestora
