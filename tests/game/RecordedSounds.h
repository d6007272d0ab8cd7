#pragma once
// Every sound of the game loaded into a silent sound system that records what was played.

#include <memory>
#include <string>
#include <vector>

#include "game/AssetLib.h"
#include "game/config/SoundNames.h"
#include "vexel/sound/NullSoundSystem.h"

namespace nestora::test {

/// Installs a recording sound system with every name of the game's sound table in the asset
/// library, so `SoundManager::playSound` plays them; `uninstall` drops it.
class RecordedSounds {
public:
    void install() {
        vexel::setSoundSystem(system_);
        for (const auto& name : SoundNames::all()) {
            auto asset = std::make_shared<vexel::SoundAsset>();
            asset->name = name;
            asset->format = "mp3";
            asset->bytes = {1, 2, 3};
            AssetLib::getAssetManager().addSound(name, asset);
        }
    }
    static void uninstall() { vexel::setSoundSystem(nullptr); }

    /// The names played since the last `forget`, in order.
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        const auto& all = system_->played();
        for (size_t i = from_; i < all.size(); ++i) out.push_back(all[i].name);
        return out;
    }
    bool heard(const std::string& name) const {
        for (const auto& p : played())
            if (p == name) return true;
        return false;
    }
    void forget() { from_ = system_->played().size(); }

private:
    std::shared_ptr<vexel::NullSoundSystem> system_ = std::make_shared<vexel::NullSoundSystem>();
    size_t from_ = 0;
};

}  // namespace nestora::test
