#pragma once
// Limits of downloaded content that the update service and its clients agree on.

#include <cstdint>

namespace nestora::protocol {

/// The highest content version the update service ever publishes. A client refuses a version
/// reply above it (or below 0), so one bad reply can never lift the stored version out of reach
/// of every later update.
constexpr int32_t kMaxContentVersion = 999'999'999;

/// True for a content version the update service can publish (0 means "no content").
constexpr bool isPublishableContentVersion(int64_t version) {
    return version >= 0 && version <= kMaxContentVersion;
}

/// The font sizes a style table ("SIZE") may give, in points. The service refuses a table
/// outside them; the client clamps what still reaches it.
constexpr double kMinFontSize = 1;
constexpr double kMaxFontSize = 512;

}  // namespace nestora::protocol
