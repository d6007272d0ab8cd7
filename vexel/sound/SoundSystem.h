#pragma once
// Sound effects on channels, and one music track: the sound service of the platform layer.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "vexel/codec/Bytes.h"

namespace vexel {

/// A playing sound. Handles are never reused: a handle whose sound ended controls nothing.
using ChannelHandle = int64_t;
constexpr ChannelHandle kNoChannel = -1;

/// Loads sounds by name and plays them. Volumes are 0..1 (clamped). `loops` counts the plays
/// after the first one: 0 plays once, -1 repeats until stopped.
class SoundSystem {
public:
    virtual ~SoundSystem() = default;

    /// Loads an effect (wav, mp3 or ogg). False when the data cannot be decoded.
    virtual bool loadSound(const std::string& name, const Bytes& data) = 0;
    bool loadSoundFile(const std::string& name, const std::filesystem::path& file);
    /// Loads a music track (streamed while it plays).
    virtual bool loadMusic(const std::string& name, Bytes data) = 0;
    bool loadMusicFile(const std::string& name, const std::filesystem::path& file);
    /// Forgets a sound or track of that name (stopping it when it plays).
    virtual void unload(const std::string& name) = 0;
    virtual bool hasSound(const std::string& name) const = 0;
    /// Length of one play of a loaded effect in milliseconds (0 when unknown).
    virtual int64_t lengthMs(const std::string& name) const = 0;

    /// Starts an effect; kNoChannel when it is unknown or no channel is free.
    virtual ChannelHandle play(const std::string& name, double volume = 1.0, int loops = 0) = 0;
    virtual void pause(ChannelHandle channel) = 0;
    virtual void resume(ChannelHandle channel) = 0;
    virtual void stop(ChannelHandle channel) = 0;
    virtual void setVolume(ChannelHandle channel, double volume) = 0;
    /// True while the sound of that handle has not ended or been stopped (paused counts).
    virtual bool isPlaying(ChannelHandle channel) const = 0;

    /// Pauses or resumes every channel and the music (deactivation of the application).
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void stopAll() = 0;

    /// Plays a loaded music track, replacing the one playing; false when it is unknown.
    virtual bool playMusic(const std::string& name, double volume = 1.0, int loops = -1) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(double volume) = 0;
    /// Name of the track playing, or empty.
    virtual std::string currentMusic() const = 0;
};

/// The real backend when the machine can play sound, otherwise the null backend (logged once).
std::shared_ptr<SoundSystem> createSoundSystem();
/// The sound system in use (created with createSoundSystem() on first use).
SoundSystem& soundSystem();
/// Installs the sound system; nullptr drops it so the next use creates a fresh one.
void setSoundSystem(std::shared_ptr<SoundSystem> system);

/// Clamps a volume to 0..1 (NaN counts as 0).
double clampVolume(double volume);

}  // namespace vexel
