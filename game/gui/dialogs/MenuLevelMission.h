#pragma once
// The READY/GO splash of a level start.

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// A non-modal, scaled splash: plays its clip from frame 1 to "finish" (the last frame without
/// labels), saying "redy" at frame 5 and "go" at frame 45. When the clip stops it starts its
/// closing and runs its callback at once; its close button closes it without the callback.
class MenuLevelMission : public BaseVexelDialog {
public:
    static constexpr int READY_FRAME = 5;
    static constexpr int GO_FRAME = 45;

    explicit MenuLevelMission(DialogData::Callback callback);

    void start();
    void tick() override;
    void onTouchHeader(const std::string& partName) override;
    void closeDialog() override;

private:
    void onPlayed();

    DialogData::Callback callback_;
};

}  // namespace nestora
