/*
 * Takes a picture address to a sized, optionally masked image inside a target sprite. load either
 * uses the avatar cache or starts a download, and both ways end in an image node that
 * addImageOnThis attaches, sizeImage scales and finishLoadAvatar places. The cache is shared by
 * the views: an entry without a texture marks a download in progress, which other views poll. Box
 * and picture may come in either order, since each step checks what the other has left. Leaving
 * the stage releases the images and stops the polling.
 */
#include "game/net/socialapi/VexelAvatarLoader.h"

#include <cmath>

#include "game/net/socialapi/AvatarLoader.h"
#include "game/net/socialapi/AvatarsCache.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/CorvaCoreMobile.h"
#include "game/utils/SpritesUtils.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/FrameClip.h"
#include "vexel/events/EventType.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

// A filled rounded rectangle over the whole picture; the corner ellipses are half the width
// wide and high (whole pixels), as large as the height allows.
vexel::PixelBuffer roundedMask(int width, int height) {
    vexel::PixelBuffer pixels(width, height);
    const double ellipse = std::floor(width / 2.0);
    // The radii are half the ellipse, and the height caps the vertical one: 100 by 40 gives an
    // ellipse of 50, rx 25 and ry 20. Neither exceeds half its side, which keeps the clamp bounds
    // below in order.
    const double rx = std::min(ellipse / 2, width / 2.0), ry = std::min(ellipse / 2, height / 2.0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // The clamp finds the nearest point of the inner rectangle, so only pixels in the
            // corners have both distances above zero. In the 100 by 40 case pixel (0, 0) gives
            // about 0.96 + 0.95, more than 1, and is skipped.
            const double cx = std::clamp(px, rx, width - rx), cy = std::clamp(py, ry, height - ry);
            const double dx = rx > 0 ? (px - cx) / rx : 0, dy = ry > 0 ? (py - cy) / ry : 0;
            if (dx * dx + dy * dy > 1) continue;
            uint8_t* p = pixels.at(x, y);
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    }
    return pixels;
}

}  // namespace

std::map<std::string, std::shared_ptr<vexel::Texture>>& VexelAvatarLoader::maskPool() {
    static std::map<std::string, std::shared_ptr<vexel::Texture>> pool;
    return pool;
}

std::shared_ptr<vexel::Texture> VexelAvatarLoader::pooledMask(const std::string& key) {
    auto it = maskPool().find(key);
    return it == maskPool().end() ? nullptr : it->second;
}

VexelAvatarLoader::VexelAvatarLoader(std::function<void()>, std::shared_ptr<vexel::DisplayGroup> target,
                                     std::string userName, std::string userId)
    : target_(target), userName_(std::move(userName)), userId_(std::move(userId)) {
    if (target && !userId_.empty() && userId_ != "0") {
        // The player's own id skips the friend lookup and keeps -1, as does an id that is not in
        // the friends list.
        if (userId_ != KroSocApi::network_user_id)
            if (auto friendRecord = FriendsAllList::getFriendById(userId_))
                onlineState_ = 1 + friendRecord->online;
        updateMarker();
    }
    addEventListener(
        vexel::EventType::RemovedFromStage, [this](vexel::Event&) { released(); }, &removalOwner_);
}

VexelAvatarLoader::~VexelAvatarLoader() {
    if (retry_) retry_->cancel();
}

std::shared_ptr<VexelAvatarLoader> VexelAvatarLoader::setUserAvatar(const std::string& url,
                                                                    const std::string& userName,
                                                                    const std::string& userId,
                                                                    const std::string& childName,
                                                                    vexel::DisplayGroup* parent, int radius) {
    if (!parent) return nullptr;
    auto target = std::dynamic_pointer_cast<vexel::DisplayGroup>(parent->getChildByName(childName));
    if (!target) return nullptr;
    auto loader = std::make_shared<VexelAvatarLoader>(nullptr, target, userName, userId);
    // The target holds the loader while its picture is on its way.
    target->addChild(loader);
    // A cached picture is only stored by this call, because no box is set yet; the setMask below
    // then attaches it. Without a radius the caller has to set the box itself to see a cached
    // picture.
    loader->load(url);
    if (radius != -1 && target->numChildren() > 0) {
        auto placeholder = target->getChildAt(0);
        loader->setMask(static_cast<int>(placeholder->width()), static_cast<int>(placeholder->height()),
                        true);
    }
    return loader;
}

void VexelAvatarLoader::load(const std::string& url) {
    if (url.empty()) return;
    url_ = url;
    if (AvatarsCache::hasAvatarANDFake(url)) return showFromCache();
    if (!CorvaCoreMobile::instance().checkInternetConnect()) {
        // Offline no download starts: a fake entry is stored for the address and the cache path
        // takes over.
        AvatarsCache::addFakeAvatar(url);
        return showFromCache();
    }
    // Other views of this address now wait for this download instead of starting their own.
    AvatarsCache::addAvatar(url, nullptr);
    // shared_from_this needs a loader already owned by a shared_ptr, so load cannot be called from
    // the constructor. The weak pointer lets the view die during the download; the address is
    // copied into the callback for that case.
    std::weak_ptr<VexelAvatarLoader> weak = std::static_pointer_cast<VexelAvatarLoader>(shared_from_this());
    AvatarLoader::instance().load(url, [weak, url](vexel::PixelBuffer picture) {
        if (auto self = weak.lock()) {
            self->answered(std::move(picture));
            return;
        }
        // Nobody shows it any more; the next view finds it cached all the same.
        AvatarsCache::addAvatar(url, vexel::Texture::fromPixels(std::move(picture), "avatar " + url));
    });
}

void VexelAvatarLoader::showFromCache() {
    auto texture = AvatarsCache::getAvatar(url_);
    // An entry without a texture is still being downloaded by another view, so this one asks again
    // later.
    if (!texture) return retryLater();
    avatar_ = std::make_shared<vexel::ImageNode>(texture);
    if (boxEnabled_) addImageOnThis();
}

void VexelAvatarLoader::retryLater() {
    // Cancelling first leaves at most one retry pending, even when load is called again meanwhile.
    if (retry_) retry_->cancel();
    std::weak_ptr<VexelAvatarLoader> weak = std::static_pointer_cast<VexelAvatarLoader>(shared_from_this());
    retry_ = vexel::Animator::shared().delayCall(
        [weak] {
            if (auto self = weak.lock()) self->showFromCache();
        },
        RETRY_MS);
}

void VexelAvatarLoader::answered(vexel::PixelBuffer picture) {
    // A failed download becomes a blank square, so the cache gets a real texture and the views
    // polling this address can stop.
    if (picture.empty())
        picture = vexel::PixelBuffer(AvatarsCache::PLACEHOLDER_SIZE, AvatarsCache::PLACEHOLDER_SIZE);
    auto texture = vexel::Texture::fromPixels(std::move(picture), "avatar " + url_);
    AvatarsCache::addAvatar(url_, texture);
    avatar_ = std::make_shared<vexel::ImageNode>(texture);
    addImageOnThis();
}

void VexelAvatarLoader::setMask(int width, int height, bool useMask) {
    boxEnabled_ = true;
    boxWidth_ = width;
    boxHeight_ = height;
    if (useMask && width > 0 && height > 0) {
        // A 50 by 50 box has the key "100". On a first request the pool lookup creates an empty
        // slot, which is filled below and reused by later boxes with the same sum.
        const std::string key = std::to_string(width + height);
        auto& pool = maskPool();
        auto& mask = pool[key];
        if (!mask) {
            mask = vexel::Texture::fromPixels(roundedMask(width, height), "avatar mask " + key);
            mask->source()->smoothing = false;
        }
        maskImage_ = std::make_shared<vexel::ImageNode>(mask);
        // The mask belongs to a container around the avatar, so it keeps the box's size and place
        // while sizeImage scales and shifts the picture inside.
        maskContainer_ = std::make_shared<vexel::DisplayGroup>();
        maskContainer_->setMask(maskImage_);
    }
    // Before the picture has come, addImageOnThis returns at once; the box stored above is then
    // applied on arrival.
    if (!url_.empty() && AvatarsCache::hasAvatar(url_))
        addImageOnThis();
    else if (avatar_)
        sizeImage();
}

void VexelAvatarLoader::addImageOnThis() {
    if (!avatar_) return;
    if (maskContainer_) {
        maskContainer_->addChild(avatar_);
        addChild(maskContainer_);
    } else {
        addChild(avatar_);
    }
    sizeImage();
}

void VexelAvatarLoader::sizeImage() {
    if (boxEnabled_ && avatar_) {
        // Scales to cover the box with the proportions kept. A 100 by 50 picture in a 50 by 50 box
        // first becomes 50 by 25, too low, so it is enlarged to 100 by 50 and moved to x = -25. A
        // 50 by 100 picture already covers the box after the first step.
        avatar_->setWidth(boxWidth_);
        avatar_->setScaleY(avatar_->scaleX());
        avatar_->setName("avatar");
        if (avatar_->height() < boxHeight_) {
            avatar_->setHeight(boxHeight_);
            avatar_->setScaleX(avatar_->scaleY());
            avatar_->setX(std::floor((boxWidth_ - avatar_->width()) / 2));
        }
    }
    finishLoadAvatar();
}

void VexelAvatarLoader::finishLoadAvatar() {
    auto target = target_.lock();
    if (!target || target->numChildren() == 0) return;
    auto first = target->getChildAt(0);
    // In a target with no other child this sprite is itself the first one, and its position is
    // left alone. Otherwise a placeholder 51 wide puts it at x = -26, rounded down to whole
    // pixels.
    if (first.get() != this) {
        setX(std::floor(-first->width() / 2));
        setY(std::floor(-first->height() / 2));
    }
    // On top of the target's children; one already there is moved, never taken off the stage.
    if (parent() == target.get())
        target->setChildIndex(this, target->numChildren() - 1);
    else
        target->addChild(shared_from_this());
    updateMarker();
}

void VexelAvatarLoader::updateMarker() {
    auto target = target_.lock();
    // The marker is a sibling of the target, so nothing can be set until the target has a parent;
    // finishLoadAvatar therefore repeats the constructor's call.
    auto* parent = target ? target->parent() : nullptr;
    if (!parent) return;
    auto marker = std::dynamic_pointer_cast<vexel::DisplayGroup>(parent->getChildByName(MARKER));
    if (marker && marker->numChildren() > 0) {
        if (auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(marker->getChildAt(0))) {
            if (userId_ == KroSocApi::network_user_id) {
                clip->setVisible(false);
            } else {
                clip->setVisible(true);
                // A friend whose online value is 0 has state 1 and gets frame 1 when the clip has
                // one. A value of 1 gives state 2 and frame 0, and so does the -1 of a stranger.
                clip->setCurrentFrame(onlineState_ == 1 && clip->numFrames() > 1 ? 1 : 0);
                clip->pause();
            }
        }
    }
    SpritesUtils::setTouchableRecursive(target.get(), true);
}

// Runs when this sprite leaves the stage, which is why finishLoadAvatar reorders an attached
// sprite instead of removing and adding it. The mask texture stays in the pool for other views.
void VexelAvatarLoader::released() {
    removeListenersOwnedBy(&removalOwner_);
    if (retry_) retry_->cancel();
    retry_.reset();
    if (maskContainer_) maskContainer_->removeFromParent(false);
    if (avatar_) avatar_->removeFromParent(false);
    maskImage_.reset();
    maskContainer_.reset();
    avatar_.reset();
}

void VexelAvatarLoader::resetForTests() {
    maskPool().clear();
}

namespace {
const vexel::TestReset resetsVexelAvatarLoader{vexel::ResetStage::Services,
                                               &VexelAvatarLoader::resetForTests};
}  // namespace

}  // namespace nestora
