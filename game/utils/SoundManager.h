#pragma once
// Every sound of the game: one-shot effects, one looped effect and the background music.

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "vexel/events/Subscription.h"
#include "vexel/runtime/Timer.h"
#include "vexel/sound/SoundSystem.h"

namespace nestora {

/// Static sound player with the two switches the player sets, kept in the project store.
/// Sounds come from the asset library; one that is not loaded is logged and skipped. Music
/// starts silent and fades in on the frame clock.
class SoundManager final {
public:
    SoundManager() = delete;

    static constexpr double SOUND_VOLUME = 0.6;
    static constexpr double MUSIC_VOLUME = 0.4;
    static constexpr double TIMER_TICK = 200;
    static constexpr double DELTA_VOLUME = 0.035;
    static inline const std::string _SM_MUSIC = "music";
    static inline const std::string _SM_SOUND = "sound";

    /// Reads the stored switches (a key without a value keeps the default, on).
    static void init();

    /// Plays an effect once (volume 0 means SOUND_VOLUME); `pauseMusic` silences the music
    /// and the looped sound first.
    static void playSound(const std::string& name, double volume = 0, bool pauseMusic = false);
    /// Remembers the looped sound and starts it unless sound is off or it already plays.
    static void playInfinitySound(const std::string& name);
    static void stopInfinitySound();
    /// Stops the looped sound and keeps its name for startInfinitySound.
    static void pauseInfinitySound();
    static void startInfinitySound();
    static bool isInfinitySound(const std::string& name);
    /// Plays the music in a loop with a fade-in (the volume argument is not used). The same
    /// music while it plays is left alone; with music off only the name is remembered.
    static void playMusic(const std::string& name, double volume = 0);
    static void setMusicEnabled(bool flag);
    static void setSoundEnabled(bool flag);
    /// true: stops the music and the looped sound; false: starts again what the switches allow.
    static void pause(bool flag);
    static bool isSoundEnabled() { return soundEnabled_; }
    static bool isMusicEnabled() { return musicEnabled_; }

    /// The music asked for last and played (empty when none).
    static const std::string& lastMusic() { return musicName_; }
    static bool musicPlaying();
    static double musicVolume() { return musicVolume_; }
    static bool infinityPlaying();
    /// Back to the defaults with nothing playing, for tests.
    static void resetForTests();

private:
    static bool prepare(const std::string& name, bool music);
    static void startMusic(const std::string& name);
    static void stopMusic();
    static void startLoop();
    static void fadeStep();

    static inline bool soundEnabled_ = true;
    static inline bool musicEnabled_ = true;
    static inline std::string musicName_;
    static inline std::string musicChannel_;  // the track the sound system plays for us, empty when none
    static inline double musicVolume_ = 0;
    static inline std::optional<std::string> infinityName_;
    static inline vexel::ChannelHandle infinityChannel_ = vexel::kNoChannel;
    static inline std::set<std::string> loadedMusic_;
    static inline std::unique_ptr<vexel::Timer> fade_;
    static inline vexel::Subscription fadeTicks_;
};

}  // namespace nestora
