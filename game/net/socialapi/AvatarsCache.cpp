/*
 * Keeps one table from picture address to avatar entry, reached by the other methods through
 * entries(), which also fixes the friend count used to judge whether the cache is complete. Real,
 * pending and placeholder entries all count towards that total.
 */
#include "game/net/socialapi/AvatarsCache.h"

#include "game/net/socialapi/Data/FriendsAllList.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

std::map<std::string, AvatarObj>& AvatarsCache::entries() {
    static std::map<std::string, AvatarObj> table;
    // The friend count is taken once, when the cache is first used.
    if (friendCount_ < 0) friendCount_ = static_cast<int>(FriendsAllList::allFriends.size()) + 1;
    return table;
}

std::shared_ptr<vexel::Texture> AvatarsCache::getAvatar(const std::string& url) {
    auto& table = entries();
    auto it = table.find(url);
    return it == table.end() ? nullptr : it->second.avatar;
}

void AvatarsCache::addAvatar(const std::string& url, std::shared_ptr<vexel::Texture> avatar) {
    entries()[url] = AvatarObj{std::move(avatar), true};
}

void AvatarsCache::addFakeAvatar(const std::string& url) {
    // The false flag makes hasAvatarANDFake() deny this entry while hasAvatar() still reports it;
    // a later addAvatar() for the same address replaces it.
    entries()[url] =
        AvatarObj{vexel::Texture::fromPixels(vexel::PixelBuffer(PLACEHOLDER_SIZE, PLACEHOLDER_SIZE),
                                             "avatar placeholder"),
                  false};
}

bool AvatarsCache::hasAvatar(const std::string& url) {
    return entries().count(url) > 0;
}

bool AvatarsCache::hasAvatarANDFake(const std::string& url) {
    auto& table = entries();
    auto it = table.find(url);
    return it != table.end() && it->second.nfake;
}

bool AvatarsCache::isAllAvatarsCached() {
    // entries() has to run before the comparison because it sets friendCount_, which starts at -1.
    // With 20 friends the target is 21: a count of 5 gives false the first time and true if it is
    // still 5 at the next call.
    const size_t count = entries().size();
    if (count >= static_cast<size_t>(friendCount_) || count == previousCount_) return true;
    previousCount_ = count;
    return false;
}

void AvatarsCache::resetForTests() {
    entries().clear();
    friendCount_ = -1;
    previousCount_ = 0;
}

namespace {
const vexel::TestReset resetsAvatarsCache{vexel::ResetStage::Services, &AvatarsCache::resetForTests};
}  // namespace

}  // namespace nestora
