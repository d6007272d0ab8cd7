#pragma once
// Fetching sounds and music tracks from the content folder the first time they are wanted.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "vexel/assets/AssetManager.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// Loads one sound at a time from "music/<name>.mp3" under the content folder when the asset
/// library reports it missing, files it in the asset store, and plays it once it is in.
/// Requests that come while a sound loads wait in arrival order, one per name. A sound that
/// cannot be loaded is logged and skipped, and its name may be asked for again.
class MobileSoundLoader {
public:
    /// How a loaded sound is played (the sound manager's operations).
    struct Player {
        std::function<bool(const std::string& name)> isInfinitySound;
        std::function<void(const std::string& name)> playInfinitySound;
        std::function<void(const std::string& name)> playSound;
        std::function<void(const std::string& name)> playMusic;
    };

    static inline const std::string SOUND_PATTERN = "music/{0}.mp3";

    /// Starts listening for requests on the game bus.
    explicit MobileSoundLoader(vexel::AssetManager& assets);
    ~MobileSoundLoader();
    MobileSoundLoader(const MobileSoundLoader&) = delete;
    MobileSoundLoader& operator=(const MobileSoundLoader&) = delete;

    /// The player used for loaded sounds: the sound manager's unless a test replaces it.
    static Player& player();
    static Player defaultPlayer();

    bool soundIsLoading = false;
    struct Request {
        std::string name;
        bool isMusic = false;
    };
    std::deque<Request> loadingQueue;

    /// Serves a request as the bus event does.
    void request(const std::string& name, bool isMusic);

private:
    void serve(const Request& request);
    void onLoaded(const Request& request, bool ok);
    void play(const Request& request);
    void finish();

    vexel::AssetManager& assets_;
    vexel::Subscription requests_;
    vexel::Subscription loaded_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace nestora
