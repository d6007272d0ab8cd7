#pragma once
// The sound system on SDL2_mixer.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vexel/sound/SoundSystem.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace vexel {

/// Plays effects on SDL_mixer channels and music through its music stream. Opening takes the
/// audio device; the destructor gives it back.
class SdlSoundSystem final : public SoundSystem {
public:
    /// Opens the audio device; nullptr (and the reason) when the machine has none.
    static std::shared_ptr<SdlSoundSystem> open(std::string* error = nullptr);
    ~SdlSoundSystem() override;
    SdlSoundSystem(const SdlSoundSystem&) = delete;
    SdlSoundSystem& operator=(const SdlSoundSystem&) = delete;

    bool loadSound(const std::string& name, const Bytes& data) override;
    bool loadMusic(const std::string& name, Bytes data) override;
    void unload(const std::string& name) override;
    bool hasSound(const std::string& name) const override { return chunks_.count(name) != 0; }
    int64_t lengthMs(const std::string& name) const override;

    ChannelHandle play(const std::string& name, double volume = 1.0, int loops = 0) override;
    void pause(ChannelHandle channel) override;
    void resume(ChannelHandle channel) override;
    void stop(ChannelHandle channel) override;
    void setVolume(ChannelHandle channel, double volume) override;
    bool isPlaying(ChannelHandle channel) const override;

    void pauseAll() override;
    void resumeAll() override;
    void stopAll() override;

    bool playMusic(const std::string& name, double volume = 1.0, int loops = -1) override;
    void stopMusic() override;
    void setMusicVolume(double volume) override;
    std::string currentMusic() const override;

private:
    struct Track {
        Bytes data;  // the stream reads from it while the track plays
        Mix_Music* music = nullptr;
    };
    SdlSoundSystem() = default;
    /// The mixer channel of a live handle, or -1.
    int mixerChannel(ChannelHandle channel) const;

    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, std::unique_ptr<Track>> tracks_;
    std::vector<ChannelHandle> owners_;  // per mixer channel: the handle that last started it
    ChannelHandle nextHandle_ = 1;
    std::string music_;
    int frequency_ = 0;
    int bytesPerFrame_ = 0;
    bool initedAudio_ = false;
};

}  // namespace vexel
