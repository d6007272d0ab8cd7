/*
 * Plays effects, one endless effect and one music track through the sound system, subject to two
 * switches kept on the device. init() reads the switches, so the stores must be usable before it
 * is called. Names are remembered apart from what is playing: switching off or pausing stops the
 * sound but keeps the name, and switching on starts it again from there. New music begins silent,
 * and a timer raises its volume step by step.
 */
#include "game/utils/SoundManager.h"

#include "game/AssetLib.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

namespace {
// The sound system counts plays after the first; -1 repeats until stopped.
constexpr int kForever = -1;

vexel::SoundSystem& sounds() {
    return vexel::soundSystem();
}

bool flagFrom(const std::string& key, bool fallback) {
    // hasData() rules out a missing or null value, so the pointer access below is valid. A value
    // of another type is logged and the default is used.
    if (!SharedManager::hasData(key)) return fallback;
    auto value = SharedManager::getSettingOfflineData(key);
    if (value->is_boolean()) return value->get<bool>();
    Log::add("[SoundManager] ignored stored switch", key);
    return fallback;
}
}  // namespace

void SoundManager::init() {
    musicEnabled_ = flagFrom(_SM_MUSIC, true);
    soundEnabled_ = flagFrom(_SM_SOUND, true);
}

bool SoundManager::prepare(const std::string& name, bool music) {
    // The asset is looked up first, so a name without one fails even if it was loaded earlier.
    auto asset = AssetLib::getSound(name, music);
    if (!asset) return false;
    // Tracks are streamed and the sound system cannot be asked about them; effects it knows.
    if (music ? loadedMusic_.count(name) != 0 : sounds().hasSound(name)) return true;
    const bool ok = music ? sounds().loadMusic(name, asset->bytes) : sounds().loadSound(name, asset->bytes);
    if (!ok) {
        Log::add("[SoundManager] cannot decode", name);
        return false;
    }
    if (music) loadedMusic_.insert(name);
    return true;
}

void SoundManager::playSound(const std::string& name, double volume, bool pauseMusic) {
    if (!soundEnabled_) return;
    // This stops the endless effect as well as the music, and it happens before the effect itself
    // is prepared.
    if (pauseMusic) pause(true);
    if (!prepare(name, false)) {
        Log::add("No sound:", name);
        return;
    }
    // A volume of 0 stands for the default, not for silence.
    sounds().play(name, volume == 0 ? SOUND_VOLUME : volume, 0);
}

bool SoundManager::infinityPlaying() {
    return infinityChannel_ != vexel::kNoChannel && sounds().isPlaying(infinityChannel_);
}

void SoundManager::playInfinitySound(const std::string& name) {
    // Remembered before the checks, so a loop asked for while sound is off starts when
    // setSoundEnabled(true) calls startLoop().
    infinityName_ = name;
    if (!soundEnabled_ || infinityPlaying()) return;
    if (!prepare(name, false)) {
        Log::add("No sound for infinity play: " + name);
        return;
    }
    infinityChannel_ = sounds().play(name, SOUND_VOLUME, kForever);
}

void SoundManager::pauseInfinitySound() {
    // The name is kept so that startLoop() can resume; stopInfinitySound() clears it too, after
    // which there is nothing to resume.
    if (infinityChannel_ != vexel::kNoChannel) sounds().stop(infinityChannel_);
    infinityChannel_ = vexel::kNoChannel;
}

void SoundManager::stopInfinitySound() {
    pauseInfinitySound();
    infinityName_.reset();
}

void SoundManager::startLoop() {
    if (!soundEnabled_ || infinityPlaying() || !infinityName_) return;
    if (prepare(*infinityName_, false))
        infinityChannel_ = sounds().play(*infinityName_, SOUND_VOLUME, kForever);
}

void SoundManager::startInfinitySound() {
    startLoop();
}

bool SoundManager::isInfinitySound(const std::string& name) {
    return infinityName_ && *infinityName_ == name;
}

bool SoundManager::musicPlaying() {
    // Compares with what the sound system reports, so a track that ended or was replaced elsewhere
    // no longer counts as playing.
    return !musicChannel_.empty() && sounds().currentMusic() == musicChannel_;
}

void SoundManager::stopMusic() {
    // Stops the sound system's music just when it is the track started here. musicName_ is left as
    // it is, for a later restart.
    if (musicPlaying()) sounds().stopMusic();
    musicChannel_.clear();
    if (fade_) fade_->stop();
}

void SoundManager::playMusic(const std::string& name, double volume) {
    // Asking for the track that is already playing lets it run on instead of starting it over.
    if (name == musicName_ && musicPlaying()) return;
    stopMusic();
    if (!musicEnabled_) {
        // With music off the name is still noted, so setMusicEnabled(true) can start this track.
        musicName_ = name;
        return;
    }
    startMusic(name);
}

void SoundManager::startMusic(const std::string& name) {
    if (name.empty()) return;
    if (!prepare(name, true)) {
        Log::add("No music:", name);
        return;
    }
    musicName_ = name;
    musicVolume_ = 0;
    // musicChannel_ is set after a successful start, so a failed one leaves musicPlaying() false
    // and starts no fade.
    if (!sounds().playMusic(name, 0, kForever)) return;
    musicChannel_ = name;
    // The timer is created once and reused; later tracks just reset and start it, so the tick
    // handler is not added twice.
    if (!fade_) {
        fade_ = std::make_unique<vexel::Timer>(TIMER_TICK);
        fadeTicks_ = fade_->onTick(&SoundManager::fadeStep);
    }
    fade_->reset();
    fade_->start();
}

void SoundManager::fadeStep() {
    // Without this check the fade would go on changing the volume of a track that is not its own.
    if (!musicPlaying()) {
        fade_->stop();
        return;
    }
    musicVolume_ += DELTA_VOLUME;
    sounds().setMusicVolume(musicVolume_);
    if (musicVolume_ >= MUSIC_VOLUME) fade_->stop();
}

void SoundManager::setMusicEnabled(bool flag) {
    musicEnabled_ = flag;
    SharedManager::setSettingOfflineData(_SM_MUSIC, flag);
    stopMusic();
    // startMusic() ignores an empty name, so switching on before any track was chosen plays
    // nothing.
    if (flag) startMusic(musicName_);
}

void SoundManager::setSoundEnabled(bool flag) {
    soundEnabled_ = flag;
    SharedManager::setSettingOfflineData(_SM_SOUND, flag);
    if (flag) {
        startLoop();
    } else {
        pauseInfinitySound();
    }
}

void SoundManager::pause(bool flag) {
    if (flag) {
        stopMusic();
        pauseInfinitySound();
        return;
    }
    if (musicEnabled_) {
        // The track is started anew with its fade, not continued from where it stopped.
        stopMusic();
        startMusic(musicName_);
    }
    if (soundEnabled_) startLoop();
}

void SoundManager::resetForTests() {
    // The tick subscription is released before the timer it was made on.
    fadeTicks_.reset();
    fade_.reset();
    soundEnabled_ = musicEnabled_ = true;
    musicName_.clear();
    musicChannel_.clear();
    musicVolume_ = 0;
    infinityName_.reset();
    infinityChannel_ = vexel::kNoChannel;
    loadedMusic_.clear();
}

namespace {
const vexel::TestReset resetsSoundManager{vexel::ResetStage::Services, &SoundManager::resetForTests};
}  // namespace

}  // namespace nestora
