#pragma once
// The one operation of the dialogs from which a level can be started.

namespace nestora {

/// Implemented by the start dialog and the level-failed dialog. After `initGame` the dialog
/// closes and the level starts: from the start dialog once its closing animation has ended,
/// from the level-failed dialog as a replay once the finished level screen is torn down.
class IStartGame {
public:
    virtual ~IStartGame() = default;
    virtual void initGame() = 0;
};

}  // namespace nestora
