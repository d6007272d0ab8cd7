#pragma once
// Writes the local progress out when the application goes to the background.

#include <functional>

namespace nestora {

/// Gathers what must outlive the run and has it written to disk.
class DataSave final {
public:
    DataSave() = delete;
    /// The device's low-end flag, the map's position and scale, then every progress record;
    /// the last step announces "saveProgress", which flushes the stores.
    static void closeSave();
    /// Stores the saga map's position and scale; installed by the root screen while its map exists.
    static inline std::function<void()> saveMapScale;
};

}  // namespace nestora
