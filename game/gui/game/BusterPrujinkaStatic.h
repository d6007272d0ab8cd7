#pragma once
// The spring block's look: a coil holding a marshmallow of the block's colour.

#include <memory>
#include <string>

#include "game/gui/game/JsonAnimatedBlock.h"

namespace nestora {

/// The spring block's look ("BUSTER_PRUJINKA_STATIC", or "BUSTER_PRUJINKA_VERTICAL_STATIC"
/// for a vertical spring; with the orientation suffix). Of the "MARSHMELOW_" parts only the
/// block's colour is shown; its holder is kept as `image`, the spring's graphic.
class BusterPrujinkaStatic : public JsonAnimatedBlock {
public:
    BusterPrujinkaStatic(const std::string& color, int orientation);

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

    /// The layout key of a spring clip of that orientation ("STATIC" or "ACTIVE").
    static std::string layoutKey(const std::string& clip, int orientation);
    /// A part other than a marshmallow, or the marshmallow of that colour.
    static bool showsPart(const std::string& partName, const std::string& color);

    /// The holder of the shown marshmallow part (null until it is made).
    std::shared_ptr<PartContainer> image;

private:
    std::string color_;
};

}  // namespace nestora
