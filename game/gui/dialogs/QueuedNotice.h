#pragma once
// The dialog-queue steps shared by the notices that interrupt a level.

#include <functional>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// A notice waits in the dialog queue, opens to "pause" when it heads it, and on closing plays
/// from "finish" to its last frame, then leaves the queue and brings the next entry up.
class QueuedNotice final {
public:
    QueuedNotice() = delete;

    /// Queues the dialog's show (skipped when it started closing before its turn).
    static void queue(BaseVexelDialog& dialog);
    /// Plays the closing; at its end `then` runs and the queue moves on.
    static void close(BaseVexelDialog& dialog, std::function<void()> then = nullptr);
};

}  // namespace nestora
