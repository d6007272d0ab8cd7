/*
 * Holds the one sound system shared by the process and the helpers that do not depend on a
 * backend. soundSystem() creates it on first use through createSoundSystem(), which tries SDL and
 * falls back to the silent system. The reference it returns is good only while that system stays
 * installed or has another owner.
 */
#include "vexel/sound/SoundSystem.h"

#include <optional>

#include "vexel/assets/FileBytes.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/sound/NullSoundSystem.h"
#include "vexel/sound/SdlSoundSystem.h"

namespace vexel {

namespace {

std::shared_ptr<SoundSystem>& installed() {
    static std::shared_ptr<SoundSystem> current;
    return current;
}

}  // namespace

double clampVolume(double volume) {
    // Written as a negated comparison so that NaN, which compares false with everything, also ends
    // up as 0.
    if (!(volume > 0.0)) return 0.0;
    return volume > 1.0 ? 1.0 : volume;
}

bool SoundSystem::loadSoundFile(const std::string& name, const std::filesystem::path& file) {
    auto bytes = readFileBytes(file);
    if (!bytes) {
        logLine("Sound: cannot read " + file.string());
        return false;
    }
    return loadSound(name, *bytes);
}

bool SoundSystem::loadMusicFile(const std::string& name, const std::filesystem::path& file) {
    auto bytes = readFileBytes(file);
    if (!bytes) {
        logLine("Sound: cannot read " + file.string());
        return false;
    }
    return loadMusic(name, std::move(*bytes));
}

std::shared_ptr<SoundSystem> createSoundSystem() {
    std::string error;
    if (auto real = SdlSoundSystem::open(&error)) return real;
    static bool logged = false;
    if (!logged) {
        logged = true;
        logLine("Sound: no sound device (" + error + "), sounds are silent");
    }
    return std::make_shared<NullSoundSystem>();
}

SoundSystem& soundSystem() {
    auto& current = installed();
    if (!current) current = createSoundSystem();
    return *current;
}

void setSoundSystem(std::shared_ptr<SoundSystem> system) {
    installed() = std::move(system);
}

}  // namespace vexel
