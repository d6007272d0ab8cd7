/*
 * Simulates sound playback without output: it keeps the names, volumes and timing of what would be
 * playing. No timer runs; live() works out from clock() whether a channel is still going, and the
 * channel queries and controls build on it. Sound lengths come from the WAV header when loading,
 * or from setLength(). Music is a single current track with no length, so it does not end by
 * itself.
 */
#include "vexel/sound/NullSoundSystem.h"

#include <cstring>

#include "vexel/runtime/Clock.h"

namespace vexel {

namespace {

// The caller must ensure four bytes exist at this offset; there is no check here.
uint32_t le32(const Bytes& d, size_t at) {
    return static_cast<uint32_t>(d[at]) | static_cast<uint32_t>(d[at + 1]) << 8 |
           static_cast<uint32_t>(d[at + 2]) << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}
bool tagAt(const Bytes& d, size_t at, const char* tag) {
    return at + 4 <= d.size() && std::memcmp(&d[at], tag, 4) == 0;
}

}  // namespace

// Walks the RIFF chunks after the 12-byte header until "data", using the byte rate from "fmt ". A
// "data" chunk before any usable "fmt " gives nothing, as does a byte rate of zero.
std::optional<int64_t> wavLengthMs(const Bytes& data) {
    if (data.size() < 12 || !tagAt(data, 0, "RIFF") || !tagAt(data, 8, "WAVE")) return std::nullopt;
    uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= data.size()) {
        uint32_t size = le32(data, at + 4);
        if (tagAt(data, at, "fmt ") && size >= 16 && at + 8 + 16 <= data.size()) {
            // Skips the 8-byte chunk header, then 8 bytes into the format fields, where the byte
            // rate sits.
            byteRate = le32(data, at + 8 + 8);
        } else if (tagAt(data, at, "data")) {
            if (byteRate == 0) return std::nullopt;
            // The declared size may exceed what the file holds, so only bytes present count. 88200
            // bytes at 44100 per second give 2000 ms.
            uint64_t available = std::min<uint64_t>(size, data.size() - (at + 8));
            return static_cast<int64_t>(available * 1000 / byteRate);
        }
        // Chunks are padded to even length: a size of 5 advances 14 bytes, header and pad byte
        // included.
        at += 8 + static_cast<size_t>(size) + (size & 1);
    }
    return std::nullopt;
}

bool NullSoundSystem::loadSound(const std::string& name, const Bytes& data) {
    if (data.empty()) return false;
    // Data that is not a readable WAV still loads, with length 0; setLength() can supply a real
    // one.
    sounds_[name] = wavLengthMs(data).value_or(0);
    return true;
}

bool NullSoundSystem::loadMusic(const std::string& name, Bytes data) {
    if (data.empty()) return false;
    musicTracks_[name] = true;
    return true;
}

// Removes the name both as sound and as music, and ends every channel playing it.
void NullSoundSystem::unload(const std::string& name) {
    sounds_.erase(name);
    musicTracks_.erase(name);
    for (auto it = channels_.begin(); it != channels_.end();)
        it = it->second.name == name ? channels_.erase(it) : std::next(it);
    if (music_ == name) music_.clear();
}

int64_t NullSoundSystem::lengthMs(const std::string& name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? 0 : it->second;
}

void NullSoundSystem::setLength(const std::string& name, int64_t ms) {
    // Ignores unknown names, so setting a length cannot make a sound appear loaded.
    if (sounds_.count(name)) sounds_[name] = ms < 0 ? 0 : ms;
}

const NullSoundSystem::Channel* NullSoundSystem::live(ChannelHandle channel) const {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return nullptr;
    const Channel& c = it->second;
    if (c.loops < 0) return &c;
    // While paused, time stands still at the moment the pause began.
    int64_t now = c.pausedSinceMs ? *c.pausedSinceMs : clock().nowMs();
    int64_t played = now - c.startedMs - c.pausedMs;
    // loops counts the extra repeats: 500 ms with loops 2 is live at 1499 ms and over at 1500. The
    // length is looked up each time, so setLength() also affects channels already playing.
    return played < lengthMs(c.name) * (static_cast<int64_t>(c.loops) + 1) ? &c : nullptr;
}

NullSoundSystem::Channel* NullSoundSystem::live(ChannelHandle channel) {
    // Shares the const lookup; the cast is valid because this object is not const here.
    return const_cast<Channel*>(static_cast<const NullSoundSystem*>(this)->live(channel));
}

// Starts a channel and returns its handle, or kNoChannel for an unloaded sound. A sound of length
// 0 that does not loop endlessly is over at once, so the sweep below removes it, though its handle
// and played_ entry remain.
ChannelHandle NullSoundSystem::play(const std::string& name, double volume, int loops) {
    if (!hasSound(name)) return kNoChannel;
    ChannelHandle handle = nextHandle_++;
    Channel c;
    c.name = name;
    c.volume = clampVolume(volume);
    // Every negative count is stored as -1, which live() treats as endless.
    c.loops = loops < -1 ? -1 : loops;
    c.startedMs = clock().nowMs();
    channels_[handle] = c;
    played_.push_back({name, c.volume, c.loops, handle});
    // Forget channels that ended, so long runs do not pile them up.
    for (auto it = channels_.begin(); it != channels_.end();)
        it = live(it->first) ? std::next(it) : channels_.erase(it);
    return handle;
}

void NullSoundSystem::pause(ChannelHandle channel) {
    // A second pause keeps the first start time; overwriting it would count the earlier pause as
    // playing time.
    if (Channel* c = live(channel); c && !c->pausedSinceMs) c->pausedSinceMs = clock().nowMs();
}

void NullSoundSystem::resume(ChannelHandle channel) {
    if (Channel* c = live(channel); c && c->pausedSinceMs) {
        // Adds up finished pauses for live() to subtract. Started at 0 and paused from 300 to 800,
        // a channel has played 500 ms at time 1000.
        c->pausedMs += clock().nowMs() - *c->pausedSinceMs;
        c->pausedSinceMs.reset();
    }
}

void NullSoundSystem::stop(ChannelHandle channel) {
    channels_.erase(channel);
}

void NullSoundSystem::setVolume(ChannelHandle channel, double volume) {
    if (Channel* c = live(channel)) c->volume = clampVolume(volume);
}

bool NullSoundSystem::isPlaying(ChannelHandle channel) const {
    return live(channel) != nullptr;
}

std::optional<double> NullSoundSystem::volumeOf(ChannelHandle channel) const {
    if (const Channel* c = live(channel)) return c->volume;
    return std::nullopt;
}

bool NullSoundSystem::isPaused(ChannelHandle channel) const {
    const Channel* c = live(channel);
    return c && c->pausedSinceMs;
}

void NullSoundSystem::pauseAll() {
    // pause() changes fields but not the map, so the iteration stays valid.
    for (auto& [handle, c] : channels_) pause(handle);
    musicPaused_ = true;
}

void NullSoundSystem::resumeAll() {
    // Also resumes channels that were paused one by one before pauseAll().
    for (auto& [handle, c] : channels_) resume(handle);
    musicPaused_ = false;
}

void NullSoundSystem::stopAll() {
    channels_.clear();
    music_.clear();
}

bool NullSoundSystem::playMusic(const std::string& name, double volume, int loops) {
    if (!musicTracks_.count(name)) return false;
    music_ = name;
    musicVolume_ = clampVolume(volume);
    // A new track starts unpaused, even after pauseAll().
    musicPaused_ = false;
    played_.push_back({name, musicVolume_, loops, kNoChannel});
    return true;
}

}  // namespace vexel
