#pragma once
// The layout of players that name their layout object exactly (no orientation suffix).

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/FrameLayout.h"

namespace nestora {

/// The data object stored under exactly `name`; throws LayoutError when none is loaded, as a
/// player looking its layout up by key does.
inline std::shared_ptr<const nlohmann::json> exactLayout(const std::string& name) {
    auto layout = ScreenSources::object(name);
    if (!layout) throw LayoutError::missing(name);
    return layout;
}

}  // namespace nestora
