/*
 * Loads missing sounds one at a time and plays them. A bus event or a direct call enters through
 * request, which starts the load or queues it; the file is read in a task posted to the frame
 * loop, and the outcome goes to onLoaded. A failure releases the name at once, while a success
 * waits for SOUND_LOADED before playing. Both ways end in finish, which clears the busy flag set
 * by serve and takes the next request, so a new way out of a load must end there too.
 */
#include "game/utils/MobileSoundLoader.h"

#include "game/AssetLib.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "game/utils/SoundManager.h"
#include "vexel/assets/FileBytes.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

std::string fileFor(const std::string& name) {
    std::string path = MobileSoundLoader::SOUND_PATTERN;
    // Swaps the three characters of the placeholder for the name: "theme" gives "music/theme.mp3".
    path.replace(path.find("{0}"), 3, name);
    return path;
}

// A sound name comes from the game's own code, but a path must never climb out of the folder.
bool isSafeName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

const vexel::TestReset resetsSoundPlayer{
    vexel::ResetStage::Services, [] { MobileSoundLoader::player() = MobileSoundLoader::defaultPlayer(); }};

}  // namespace

MobileSoundLoader::Player& MobileSoundLoader::player() {
    static Player player = defaultPlayer();
    return player;
}

MobileSoundLoader::Player MobileSoundLoader::defaultPlayer() {
    return Player{[](const std::string& name) { return SoundManager::isInfinitySound(name); },
                  [](const std::string& name) { SoundManager::playInfinitySound(name); },
                  [](const std::string& name) { SoundManager::playSound(name); },
                  [](const std::string& name) { SoundManager::playMusic(name); }};
}

MobileSoundLoader::MobileSoundLoader(vexel::AssetManager& assets) : assets_(assets) {
    requests_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::SOUND_NOT_FOUND_IN_MANAGER, [this](const GameEvent& event) {
            const auto& data = event.data.data;
            // Events without a string name are dropped; a missing "isMusic" means an ordinary
            // sound.
            if (!data->is_object() || !data->contains("name") || !data["name"].is_string()) return;
            request(data["name"].get<std::string>(), data->value("isMusic", false));
        });
}

MobileSoundLoader::~MobileSoundLoader() {
    *alive_ = false;
}

void MobileSoundLoader::request(const std::string& name, bool isMusic) {
    if (AssetLib::INGAME_ASSETS_IS_LOADING) {
        // The in-level load has the reads now; release the name so a later request is served.
        AssetLib::onSoundLoadFailed(name);
        return;
    }
    if (soundIsLoading) {
        // A name already waiting is not queued twice, and the isMusic value of its first request
        // stands.
        for (const auto& waiting : loadingQueue)
            if (waiting.name == name) return;
        loadingQueue.push_back(Request{name, isMusic});
        return;
    }
    serve(Request{name, isMusic});
}

void MobileSoundLoader::serve(const Request& request) {
    soundIsLoading = true;
    // The weak pointer expires when the loader is destroyed, so a task that runs later returns
    // before it touches any member. The request is captured by copy because the caller's object
    // may be gone by then.
    std::weak_ptr<bool> alive = alive_;
    vexel::FrameLoop::instance().post([this, alive, request] {
        if (alive.expired()) return;
        // A refused name takes the normal failure path, so it is released and the queue moves on.
        if (!isSafeName(request.name)) return onLoaded(request, false);
        const auto file = Config::contentDir / fileFor(request.name);
        std::string error;
        auto bytes = vexel::readFileBytes(file, &error);
        // An empty file counts as a failure, just like an unreadable one.
        if (!bytes || bytes->empty()) {
            Log::add("[MobileSoundLoader] cannot load", file.string(), bytes ? "empty file" : error);
            return onLoaded(request, false);
        }
        // The bytes must be in the store before success is reported, because that report leads to
        // playback.
        assets_.addSound(request.name, std::make_shared<vexel::SoundAsset>(
                                           vexel::SoundAsset{request.name, "mp3", std::move(*bytes)}));
        onLoaded(request, true);
    });
}

void MobileSoundLoader::onLoaded(const Request& request, bool ok) {
    if (!ok) {
        AssetLib::onSoundLoadFailed(request.name);
        return finish();
    }
    // Subscribes before the library is told of the load, so the event is caught even if it is
    // raised during that call. Events for other names are ignored, and the token is reset on the
    // first match, so the sound plays once.
    loaded_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::SOUND_LOADED, [this, request](const GameEvent& event) {
            const auto& data = event.data.data;
            if (!data->is_object() || data->value("name", std::string()) != request.name) return;
            const Request done = request;  // the listener goes away with the token
            loaded_.reset();
            play(done);
            finish();
        });
    AssetLib::onMusicLoadComplete(request.name);
}

void MobileSoundLoader::play(const Request& request) {
    const auto& p = player();
    if (request.isMusic) {
        if (p.playMusic) p.playMusic(request.name);
        return;
    }
    // Without an isInfinitySound function the sound counts as an ordinary one; an empty play
    // function just means silence.
    if (p.isInfinitySound && p.isInfinitySound(request.name)) {
        if (p.playInfinitySound) p.playInfinitySound(request.name);
    } else if (p.playSound) {
        p.playSound(request.name);
    }
}

void MobileSoundLoader::finish() {
    // The flag has to drop first, or request would put the entry taken below back into the queue.
    soundIsLoading = false;
    if (loadingQueue.empty()) return;
    Request next = loadingQueue.front();
    loadingQueue.pop_front();
    // Going through request instead of serve repeats the check for an in-level load, which may
    // have begun while this entry waited.
    request(next.name, next.isMusic);
}

}  // namespace nestora
