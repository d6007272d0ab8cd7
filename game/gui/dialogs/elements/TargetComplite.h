#pragma once
// A target tick of the score panels: open or met.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// A target tick ("TARGET_COMPLETED"). Nothing is drawn until `active` is first written: then
/// the layout is built; true shows its indicator (the last part the layout builds) at
/// "pause2", false hides it at "pause1".
class TargetComplite : public BaseVexelDialog {
public:
    static inline const std::string KEY = "TARGET_COMPLETED";

    TargetComplite();

    /// The indicator is shown; false before the layout is built.
    bool active() const;
    void setActive(bool on);
    void onNewElementAdded(const std::string& partName) override;

private:
    void applyIndicator();

    bool wanted_ = false;
    std::string indicator_;
};

}  // namespace nestora
