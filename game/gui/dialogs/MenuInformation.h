#pragma once
// The level's goal notice, shown once at the start of every level.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/DialogData.h"
#include "vexel/animation/DelayedCall.h"

namespace nestora {

class LevelInfo;

/// The goal notice ("MENU_INFORM"): modal, scaled and centred. It plays to "pause", stays
/// `TIME_SHOW` ms and hides; a tap on the backdrop (from its first frame on) or the Back key
/// hides it sooner. Its parts tell the level's goal: the goal icon and text by the level type
/// and the points of the next star to win. Once it has hidden it runs the callback it was built
/// with, once.
class MenuInformation : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_INFORM";
    static constexpr double TIME_SHOW = 2000;

    explicit MenuInformation(DialogData::Callback callback);

    /// Plays the layout to "pause" (called by the dialog manager once it holds the notice).
    void start();
    void closeDialog() override;
    void validCloseDialog(const vexel::TouchEvent&) override {}
    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

    DialogData::Callback callBack;

private:
    void onPause();
    void onBackdrop(const vexel::TouchEvent& event);
    void hideNotice();
    void finished();

    std::shared_ptr<vexel::DelayedCall> timer_;
    std::shared_ptr<LevelInfo> levelInfo_;
    bool hiding_ = false;
    char backdropOwner_ = 0;  // the owner mark of the backdrop's listener
};

}  // namespace nestora
