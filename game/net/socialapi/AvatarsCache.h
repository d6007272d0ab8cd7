#pragma once
// The run-long table from picture address to avatar texture.

#include <map>
#include <memory>
#include <string>

#include "vexel/textures/Texture.h"

namespace nestora {

/// One entry of the avatar cache: the picture (none while its download is pending) and
/// whether the entry is real (a picture or a pending download) rather than a placeholder made
/// while the device was offline.
struct AvatarObj {
    std::shared_ptr<vexel::Texture> avatar;
    bool nfake = true;
};

/// Static table of avatars by picture address, shared by every view for the whole run. An
/// address keeps one texture; entries are never removed.
class AvatarsCache final {
public:
    AvatarsCache() = delete;

    static constexpr int PLACEHOLDER_SIZE = 10;

    /// The entry's texture (none while pending or for an address without an entry).
    static std::shared_ptr<vexel::Texture> getAvatar(const std::string& url);
    /// Sets a real entry (a texture, or none for a pending download).
    static void addAvatar(const std::string& url, std::shared_ptr<vexel::Texture> avatar);
    /// Sets a placeholder: a new transparent 10 x 10 texture.
    static void addFakeAvatar(const std::string& url);
    static bool hasAvatar(const std::string& url);
    /// Whether a real entry exists (false for a placeholder and for none).
    static bool hasAvatarANDFake(const std::string& url);
    /// True when the cache holds at least one entry per friend (and the player), or holds as
    /// many entries as at the previous question; otherwise remembers the count.
    static bool isAllAvatarsCached();

    static size_t size() { return entries().size(); }
    static void resetForTests();

private:
    static std::map<std::string, AvatarObj>& entries();
    static inline int friendCount_ = -1;
    static inline size_t previousCount_ = 0;
};

}  // namespace nestora
