#pragma once
// The queue of dialogs that must not overlap: only its head is visible.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nestora {

class BaseConstructor;
class IStartGame;

/// Static first-in, first-out queue of dialogs. Each entry holds a dialog (or none) and the
/// callback run when the entry is brought up at the head (usually it starts the dialog's
/// opening animation). The same dialog may stand in the queue more than once. Dialogs are held
/// weakly: a dialog destroyed while queued counts as an entry without a dialog.
class WindowMonitor final {
public:
    WindowMonitor() = delete;
    using Callback = std::function<void()>;

    /// Appends an entry; when it is the only one, the queue waits for the next `activedialog`.
    static void addStack(const std::shared_ptr<BaseConstructor>& dialog, Callback callback);
    /// Brings the head up (its callback, then visible, touchable, from frame 1), or, when the
    /// head is up already, only keeps the others hidden.
    static void activedialog();
    /// Removes the head; the caller brings the next one up. The last removal broadcasts
    /// "clearAllWindosMonitor".
    static void removeStack();
    /// Drops the entry of a dialog that leaves before its turn (the head: as removeStack).
    static void removeFromStack(const BaseConstructor* dialog);
    /// Whether the dialog heads the queue.
    static bool isHead(const BaseConstructor* dialog);
    /// Empties the queue and broadcasts "clearAllWindosMonitor", also when it was empty.
    static void removeAll();
    static int colOpenWindows();
    static int countOpenWindows() { return colOpenWindows(); }
    /// The first queued dialog of that layout key, or null.
    static std::shared_ptr<BaseConstructor> getDialogBuyName(const std::string& layoutKey);
    /// The queued start dialog, else the queued level-failed dialog, else null.
    static IStartGame* getDialogForStartGame();
    /// The Back key's way to a queued dialog: closes the dialog of the last entry.
    static void hideDialog();

    /// The head has been brought up and has not left the queue since.
    static bool isActive() { return _activeDialog; }
    static void resetForTests();

private:
    struct Entry {
        std::weak_ptr<BaseConstructor> dialog;
        Callback functionCallback;
    };
    static void hideAllButHead();
    static void broadcastClear();

    static inline std::vector<Entry> _displayWindow;
    static inline bool _activeDialog = false;
};

}  // namespace nestora
