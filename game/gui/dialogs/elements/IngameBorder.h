#pragma once
// The border around the field of a running level, with the slots the level asks for.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class FrameClip;
}

namespace nestora {

class TuchaMain;

/// "INGAME_SHADOW" ("_V" / "_H"): nine border pieces ("C1" .. "C9", gathered into one flattened
/// static layer) and the slots the level allows: the rows-left indicator and the visibility
/// amulet's button on tall levels, the cloud on levels with the rocket (wrapped in a
/// `TuchaMain`), the row timer on yellow levels, the golden levels' slot and the peacock's
/// decoration. `updateScalePosition` sizes it to the field's scale and lines its top piece up
/// with the field. While it lives the list of live dialogs holds it under "INGAME_SHADOW", so
/// the tutorial finds its `timer`.
class IngameBorder : public BaseVexelDialog {
public:
    static inline const std::string KEY = "INGAME_SHADOW";
    static inline const std::string STATIC_LAYER = "staticLayer";
    /// The width, in field units, that the border adds to the field's 630.
    static constexpr uint32_t ADD_SCALE_BORDER = 20;
    static constexpr double FIELD_WIDTH = 630;

    static const std::vector<std::string>& staticElementsList();

    IngameBorder();

    /// The row-timer clip of yellow levels, or null.
    const std::shared_ptr<vexel::FrameClip>& timer() const { return _mcTimer; }
    /// The cloud's controller, null on levels without the cloud.
    const std::shared_ptr<TuchaMain>& tuchaMain() const { return tuchaMain_; }
    const std::shared_ptr<vexel::DisplayGroup>& staticLayer() const { return _staticLayer; }

    /// Scales the border uniformly to the field's width and moves it against the field's top.
    void updateScalePosition();

    void onNewElementAdded(const std::string& partName) override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void RotateDlg() override {}
    void destructor() override;

private:
    void showed();
    void takeTimer(const std::shared_ptr<PartContainer>& holder);
    void onChangeTimer(bool play);
    bool isStaticPiece(const std::string& partName) const;
    bool alreadyStatic(const std::string& partName) const;

    std::shared_ptr<vexel::FrameClip> _mcTimer;
    std::shared_ptr<TuchaMain> tuchaMain_;
    std::shared_ptr<vexel::DisplayGroup> _staticLayer;
    vexel::Subscription changeTimer_;
    bool shown_ = false;
    bool missingPieceLogged_ = false;
};

}  // namespace nestora
