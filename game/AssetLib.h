#pragma once
// The asset library, as far as the sound manager uses it: sounds by name.

#include <memory>
#include <string>

#include "vexel/assets/AssetManager.h"

namespace nestora {

/// Static facade of the game's assets. Only the sound lookup is here so far; the content
/// subsystem adds loading, groups and the on-demand fetch of missing sounds.
class AssetLib final {
public:
    AssetLib() = delete;

    /// The sound of that name (a music track when isMusic), or nothing when it is not loaded.
    static std::shared_ptr<vexel::SoundAsset> getSound(const std::string& name, bool isMusic = false) {
        return assets().getSound(name);
    }
    /// The store the sounds are looked up in.
    static vexel::AssetManager& assets() {
        auto& a = slot();
        if (!a) a = std::make_unique<vexel::AssetManager>();
        return *a;
    }
    static void resetForTests() { slot().reset(); }

private:
    static std::unique_ptr<vexel::AssetManager>& slot() {
        static std::unique_ptr<vexel::AssetManager> a;
        return a;
    }
};

}  // namespace nestora
