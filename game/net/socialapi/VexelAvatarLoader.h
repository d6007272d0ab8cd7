#pragma once
// The sprite that shows one avatar.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "vexel/animation/DelayedCall.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/display/ImageNode.h"

namespace nestora {

/// Shows the avatar of one picture address: from the cache, or once the avatar loader has
/// downloaded it (offline, a transparent placeholder), sized to cover a box and, when asked,
/// cut to a rounded shape whose mask is shared by every box of the same width + height. Placed
/// into a target sprite it centres itself on the target's first child (the layout's
/// placeholder) and sets the online marker "ONLINE_INDIKATOR" beside the target. A view of an
/// address whose download is still pending tries again every 500 ms.
class VexelAvatarLoader : public vexel::DisplayGroup {
public:
    static constexpr double RETRY_MS = 500;
    static inline const std::string MARKER = "ONLINE_INDIKATOR";

    /// `ignored` is not used; the target receives the avatar once it is shown.
    VexelAvatarLoader(std::function<void()> ignored, std::shared_ptr<vexel::DisplayGroup> target,
                      std::string userName, std::string userId);
    ~VexelAvatarLoader() override;

    /// Shows the picture in the child `childName` of `parent`: nothing when that child is
    /// missing or no sprite. A radius other than -1 asks for the rounded shape, sized to the
    /// child's first child. Returns the loader (none when nothing was done).
    static std::shared_ptr<VexelAvatarLoader> setUserAvatar(const std::string& url,
                                                            const std::string& userName,
                                                            const std::string& userId,
                                                            const std::string& childName,
                                                            vexel::DisplayGroup* parent, int radius = -1);

    /// Shows the picture of the address; an empty address does nothing.
    void load(const std::string& url);
    /// The box the picture covers; with `useMask` the rounded shape cuts what stands out.
    void setMask(int width, int height, bool useMask = false);
    /// Puts the avatar image into this sprite (through the mask, if any) and sizes it.
    void addImageOnThis();
    /// Places this sprite into the target, centred on its first child, and sets the marker.
    void finishLoadAvatar();

    const std::string& url() const { return url_; }
    /// 1 + the friend's online value; -1 for a user who is not a friend (or no user).
    int onlineState() const { return onlineState_; }
    const std::shared_ptr<vexel::ImageNode>& avatarImage() const { return avatar_; }
    /// The pixel-mask container, when a rounded shape was asked for.
    const std::shared_ptr<vexel::DisplayGroup>& maskContainer() const { return maskContainer_; }

    /// The pooled mask of that key (width + height), or none.
    static std::shared_ptr<vexel::Texture> pooledMask(const std::string& key);
    static size_t maskPoolSize() { return maskPool().size(); }
    static void resetForTests();

private:
    void showFromCache();
    void retryLater();
    void answered(vexel::PixelBuffer picture);
    void sizeImage();
    void updateMarker();
    void released();
    static std::map<std::string, std::shared_ptr<vexel::Texture>>& maskPool();

    std::string url_;
    std::weak_ptr<vexel::DisplayGroup> target_;
    std::string userName_;
    std::string userId_;
    int onlineState_ = -1;
    bool boxEnabled_ = false;
    int boxWidth_ = 0;
    int boxHeight_ = 0;
    std::shared_ptr<vexel::ImageNode> maskImage_;
    std::shared_ptr<vexel::DisplayGroup> maskContainer_;
    std::shared_ptr<vexel::ImageNode> avatar_;
    std::shared_ptr<vexel::DelayedCall> retry_;
    char removalOwner_ = 0;
};

}  // namespace nestora
