#pragma once
// An egg that shows a player's photo on its placeholder face.

#include <memory>
#include <optional>
#include <string>

#include "game/gui/dialogs/BaseVexelElement.h"

namespace nestora {

class VexelAvatarLoader;

/// The common part of the bet dialogs' eggs: a layout element whose part "PHOTO_ICON" holds a
/// placeholder face; `setData` lays an avatar of the photo address over it, sized to the
/// placeholder and centred on the part. A photo given before the part exists is laid once the
/// part is placed.
class PhotoEgg : public BaseVexelElement {
public:
    static inline const std::string PHOTO_ICON = "PHOTO_ICON";

    /// How an egg kind treats its photo.
    struct Kind {
        bool centrePlaceholder = false;  ///< the placeholder is put on the part's origin
        bool roundMask = false;          ///< the avatar is rounded
        bool touchablePhoto = false;     ///< the photo part and all in it take taps once laid
    };

    PhotoEgg(std::string key, std::shared_ptr<const nlohmann::json> layout, Kind kind);

    /// Shows the avatar of the address on the egg.
    void setData(const std::string& photoUrl);
    /// The avatar laid last, none before.
    const std::shared_ptr<VexelAvatarLoader>& avatar() const { return avatar_; }

    void onNewElementAdded(const std::string& partName) override;

private:
    void layPhoto();

    Kind kind_;
    std::optional<std::string> url_;
    std::shared_ptr<VexelAvatarLoader> avatar_;
};

}  // namespace nestora
