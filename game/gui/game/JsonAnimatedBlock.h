#pragma once
// The base of the frame-clip looks and clips of special blocks.

#include <memory>
#include <string>

#include "game/gui/game/BaseVexelGameElement.h"
#include "game/gui/game/IAnimationDestructing.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// A looping block clip that lives inside a field cell. It starts on a random frame (never the
/// last) so that neighbouring blocks of one kind do not move in step, survives being taken off
/// the display list (its block detaches and re-attaches it on every redraw) and redraws its
/// frame in place after a stage resize. Only `destructor` frees it. A subclass names its layout
/// key: looked up exactly, or with the orientation suffix ("_V"/"_H"); a missing layout throws
/// LayoutError from the constructor.
class JsonAnimatedBlock : public BaseVexelGameElement, public IAnimationDestructing {
public:
    enum class Lookup { Exact, Suffixed };

    JsonAnimatedBlock(const std::string& key, Lookup lookup, bool looped = true);

    void setDialogPosition(bool flag = false) override;
    void showActiveState() override;
    void destructor() override;

protected:
    virtual void resizeDialog();
    /// The name before its "__" copy suffix.
    static std::string head(const std::string& partName);

private:
    void listenForResizes();

    vexel::Subscription resizes_;
};

}  // namespace nestora
