/*
 * Keeps decoded effects and music tracks by name and drives SDL_mixer with them. open() sets up
 * the device, the mixer channels and the sample measures that lengthMs() needs, so nothing else
 * runs before it. play() writes a fresh handle into owners_ for the mixer channel it got, and the
 * calls that take a handle look it up there through mixerChannel(). Loading decodes first and
 * replaces the old entry only on success, so a failed load leaves a name as it was.
 */
#include "vexel/sound/SdlSoundSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include "vexel/runtime/LogSink.h"

namespace vexel {

namespace {

constexpr int kChannels = 32;

int mixerVolume(double volume) {
    return static_cast<int>(clampVolume(volume) * MIX_MAX_VOLUME + 0.5);
}

int bytesPerSample(Uint16 format) {
    return SDL_AUDIO_BITSIZE(format) / 8;
}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

// Takes the place of the ALSA error printer and drops the message.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

/// While it lives, the ALSA library (loaded by SDL's ALSA driver, when there is one) keeps its
/// error lines to itself: a machine without a sound card would get eight of them at every start,
/// where the failed open already gives the one line that matters. Runtime errors after the open
/// print again.
class QuietAlsa {
public:
    QuietAlsa() {
        // Opening the library by its shared name gives the same copy that SDL's driver uses, so a
        // handler set here also covers the driver's calls. On a machine without the library both
        // pointers stay null and the whole object does nothing.
        library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library_)
            setHandler_ =
                reinterpret_cast<int (*)(AlsaErrorHandler)>(dlsym(library_, "snd_lib_error_set_handler"));
        if (setHandler_) setHandler_(&ignoreAlsaError);
    }
    ~QuietAlsa() {
        // The handler goes back before dlclose() gives up this reference, while the function
        // pointer is still sure to be valid.
        if (setHandler_) setHandler_(nullptr);  // the library's own handler again
        if (library_) dlclose(library_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* library_ = nullptr;
    int (*setHandler_)(AlsaErrorHandler) = nullptr;
};

}  // namespace

std::shared_ptr<SdlSoundSystem> SdlSoundSystem::open(std::string* error) {
    // Declared first so that it outlives each step below, on the failing paths too.
    const QuietAlsa quiet;
    bool initedAudio = false;
    // SDL may already run audio for another part of the process. Only an audio subsystem started
    // here is shut down again, which initedAudio_ remembers for the destructor.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (error) *error = SDL_GetError();
            return nullptr;
        }
        initedAudio = true;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);  // formats it lacks fail at load time
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // No system is made: its destructor would halt the channels of a mixer that is not open
        // (after an earlier open and close in this process, channels the mixer has freed).
        if (error) *error = Mix_GetError();
        Mix_Quit();
        if (initedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::shared_ptr<SdlSoundSystem> system(new SdlSoundSystem());
    system->initedAudio_ = initedAudio;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may run with another rate, format or channel count than was asked for, and chunks
    // are converted to what it really uses. Lengths must therefore be worked out from the queried
    // values.
    Mix_QuerySpec(&frequency, &format, &channels);
    system->frequency_ = frequency;
    system->bytesPerFrame_ = bytesPerSample(format) * channels;
    Mix_AllocateChannels(kChannels);
    // owners_ has one entry per mixer channel, so an index below kChannels is valid in it without
    // a further check.
    system->owners_.assign(kChannels, kNoChannel);
    return system;
}

SdlSoundSystem::~SdlSoundSystem() {
    // Playback stops before the chunks and tracks are freed, since the mixer reads from them while
    // it plays. Closing the mixer and then SDL audio undoes open() in reverse.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    for (auto& [name, track] : tracks_) Mix_FreeMusic(track->music);
    Mix_CloseAudio();
    Mix_Quit();
    if (initedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSoundSystem::loadSound(const std::string& name, const Bytes& data) {
    if (data.empty()) return false;
    // The chunk holds its own decoded samples, so the caller's bytes are needed only during this
    // call. The 1 passed to the loader makes it close rw, also when decoding fails.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        logLine("Sound: cannot decode " + name + ": " + Mix_GetError());
        return false;
    }
    unload(name);
    chunks_[name] = chunk;
    return true;
}

bool SdlSoundSystem::loadMusic(const std::string& name, Bytes data) {
    if (data.empty()) return false;
    auto track = std::make_unique<Track>();
    // The bytes move into the track before the stream is opened on them, because the music keeps
    // reading from that address. The Track sits behind a unique_ptr, so putting it into the map
    // does not move the buffer.
    track->data = std::move(data);
    SDL_RWops* rw = SDL_RWFromConstMem(track->data.data(), static_cast<int>(track->data.size()));
    track->music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!track->music) {
        logLine("Sound: cannot decode music " + name + ": " + Mix_GetError());
        return false;
    }
    // Clears both maps of the name, so it stands for either an effect or a track, the one loaded
    // last.
    unload(name);
    tracks_[name] = std::move(track);
    return true;
}

void SdlSoundSystem::unload(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end()) {
        for (int c = 0; c < kChannels; ++c) {
            // Several channels can play the same chunk, so all of them are searched and halted
            // before its samples are freed.
            if (Mix_GetChunk(c) == it->second) Mix_HaltChannel(c);
        }
        Mix_FreeChunk(it->second);
        chunks_.erase(it);
    }
    if (auto it = tracks_.find(name); it != tracks_.end()) {
        if (music_ == name) stopMusic();
        Mix_FreeMusic(it->second->music);
        tracks_.erase(it);
    }
}

int64_t SdlSoundSystem::lengthMs(const std::string& name) const {
    auto it = chunks_.find(name);
    if (it == chunks_.end() || frequency_ <= 0 || bytesPerFrame_ <= 0) return 0;
    // Bytes divided by bytes per second, in 64 bits so that the factor 1000 cannot overflow. At
    // 44100 Hz with 4 bytes per frame, 88200 bytes give 88200000 / 176400 = 500 ms.
    return static_cast<int64_t>(it->second->alen) * 1000 /
           (static_cast<int64_t>(frequency_) * bytesPerFrame_);
}

int SdlSoundSystem::mixerChannel(ChannelHandle channel) const {
    for (int c = 0; c < kChannels; ++c) {
        // An entry stays in owners_ after its sound ends, so the mixer is asked whether the
        // channel still plays; a paused one counts as playing. Once the channel is used again its
        // entry holds a newer handle and the old one is no longer found. The test against
        // kNoChannel keeps that value from matching channels that were never used.
        if (owners_[static_cast<size_t>(c)] == channel && channel != kNoChannel)
            return Mix_Playing(c) ? c : -1;
    }
    return -1;
}

ChannelHandle SdlSoundSystem::play(const std::string& name, double volume, int loops) {
    auto it = chunks_.find(name);
    if (it == chunks_.end()) return kNoChannel;
    // Channel -1 asks for any free channel, and the result is negative when there is none. Loop
    // counts below -1 are treated as endless.
    int c = Mix_PlayChannel(-1, it->second, loops < -1 ? -1 : loops);
    if (c < 0 || c >= kChannels) return kNoChannel;
    // A mixer channel keeps the volume of its previous sound, so it is set for every play.
    Mix_Volume(c, mixerVolume(volume));
    ChannelHandle handle = nextHandle_++;
    owners_[static_cast<size_t>(c)] = handle;
    return handle;
}

void SdlSoundSystem::pause(ChannelHandle channel) {
    if (int c = mixerChannel(channel); c >= 0) Mix_Pause(c);
}
void SdlSoundSystem::resume(ChannelHandle channel) {
    if (int c = mixerChannel(channel); c >= 0) Mix_Resume(c);
}
void SdlSoundSystem::stop(ChannelHandle channel) {
    if (int c = mixerChannel(channel); c >= 0) Mix_HaltChannel(c);
}
void SdlSoundSystem::setVolume(ChannelHandle channel, double volume) {
    if (int c = mixerChannel(channel); c >= 0) Mix_Volume(c, mixerVolume(volume));
}
bool SdlSoundSystem::isPlaying(ChannelHandle channel) const {
    return mixerChannel(channel) >= 0;
}

void SdlSoundSystem::pauseAll() {
    Mix_Pause(-1);
    Mix_PauseMusic();
}
void SdlSoundSystem::resumeAll() {
    Mix_Resume(-1);
    Mix_ResumeMusic();
}
void SdlSoundSystem::stopAll() {
    Mix_HaltChannel(-1);
    stopMusic();
}

// With loops 0 the stream is told to play once, with 2 three times, and any negative count repeats
// without end.
bool SdlSoundSystem::playMusic(const std::string& name, double volume, int loops) {
    auto it = tracks_.find(name);
    if (it == tracks_.end()) return false;
    // The music stream counts plays, not repeats.
    if (Mix_PlayMusic(it->second->music, loops < 0 ? -1 : loops + 1) != 0) {
        logLine("Sound: cannot play music " + name + ": " + Mix_GetError());
        return false;
    }
    Mix_VolumeMusic(mixerVolume(volume));
    music_ = name;
    return true;
}

void SdlSoundSystem::stopMusic() {
    Mix_HaltMusic();
    music_.clear();
}

void SdlSoundSystem::setMusicVolume(double volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

std::string SdlSoundSystem::currentMusic() const {
    // music_ still holds the name after a track runs out by itself, so the mixer decides whether
    // it counts. Paused music is still reported.
    return Mix_PlayingMusic() ? music_ : std::string();
}

}  // namespace vexel
