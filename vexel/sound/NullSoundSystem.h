#pragma once
// A silent sound system that records what was played and ends channels by the clock.

#include <map>
#include <optional>
#include <vector>

#include "vexel/sound/SoundSystem.h"

namespace vexel {

/// Plays nothing. Each play is recorded; a channel ends when its length times its plays has
/// passed on vexel::clock() (paused time does not count). Lengths come from WAV headers or from
/// setLength(); other data loads with length 0, which ends at once unless it loops forever.
class NullSoundSystem final : public SoundSystem {
public:
    /// One call of play() or playMusic().
    struct Played {
        std::string name;
        double volume = 1.0;
        int loops = 0;
        ChannelHandle channel = kNoChannel;  // kNoChannel for music
    };

    bool loadSound(const std::string& name, const Bytes& data) override;
    bool loadMusic(const std::string& name, Bytes data) override;
    void unload(const std::string& name) override;
    bool hasSound(const std::string& name) const override { return sounds_.count(name) != 0; }
    int64_t lengthMs(const std::string& name) const override;
    /// Gives a sound its length (when its data cannot tell).
    void setLength(const std::string& name, int64_t ms);

    ChannelHandle play(const std::string& name, double volume = 1.0, int loops = 0) override;
    void pause(ChannelHandle channel) override;
    void resume(ChannelHandle channel) override;
    void stop(ChannelHandle channel) override;
    void setVolume(ChannelHandle channel, double volume) override;
    bool isPlaying(ChannelHandle channel) const override;
    /// Current volume of a playing channel (nullopt once it ended).
    std::optional<double> volumeOf(ChannelHandle channel) const;
    bool isPaused(ChannelHandle channel) const;

    void pauseAll() override;
    void resumeAll() override;
    void stopAll() override;

    bool playMusic(const std::string& name, double volume = 1.0, int loops = -1) override;
    void stopMusic() override { music_.clear(); }
    void setMusicVolume(double volume) override { musicVolume_ = clampVolume(volume); }
    std::string currentMusic() const override { return music_; }
    double musicVolume() const { return musicVolume_; }
    bool musicPaused() const { return musicPaused_; }

    const std::vector<Played>& played() const { return played_; }

private:
    struct Channel {
        std::string name;
        double volume = 1.0;
        int loops = 0;
        int64_t startedMs = 0;
        int64_t pausedMs = 0;                  // paused time so far
        std::optional<int64_t> pausedSinceMs;  // set while paused
    };
    const Channel* live(ChannelHandle channel) const;
    Channel* live(ChannelHandle channel);

    std::map<std::string, int64_t> sounds_;  // name -> length
    std::map<std::string, bool> musicTracks_;
    std::map<ChannelHandle, Channel> channels_;
    std::vector<Played> played_;
    ChannelHandle nextHandle_ = 1;
    std::string music_;
    double musicVolume_ = 1.0;
    bool musicPaused_ = false;
};

/// Length in milliseconds of PCM WAV data from its header, or nullopt when it is not a WAV.
std::optional<int64_t> wavLengthMs(const Bytes& data);

}  // namespace vexel
