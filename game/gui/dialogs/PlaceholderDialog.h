#pragma once
// The stand-in of a dialog class that is not built yet.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// A dialog that plays its layout key's layout when one is loaded, else an empty one-frame
/// panel, and keeps what it was built with. It opens with `start` (called by whoever built it,
/// once it is owned by a shared pointer), closes on the Back key and the dim layer, calls its
/// closing callback at the end of the closing animation, and logs the buttons tapped on it.
/// Each placeholder class stands under the real class's name; the real dialog replaces it.
class PlaceholderDialog : public BaseVexelDialog {
public:
    PlaceholderDialog(std::string className, const std::string& layoutKey, bool modal = true);

    const std::string& className() const { return className_; }
    /// Whether the key's own layout is shown (false: the empty panel).
    bool hasOwnLayout() const { return ownLayout_; }

    /// Shows the dialog up to "finish". Dialogs that queue themselves override it.
    virtual void start();
    /// Runs at the end of the closing animation (the record's callback, for most keys).
    void setOnClosed(std::function<void()> callback) { onClosed_ = std::move(callback); }

    void closeDialog() override;
    void onTouchHeader(const std::string& partName) override;

    /// The one-frame layout of a dialog without its own.
    static std::shared_ptr<const nlohmann::json> emptyLayout();

protected:
    /// Starts closing, running the closing callback and `then` at the end; a queued dialog
    /// then leaves the dialog queue and brings the next entry up.
    void close(std::function<void()> then = nullptr);
    /// Queues the dialog with its show as the entry's callback, and brings the queue up unless
    /// told to wait for someone else's go.
    void startQueued(bool bringUp = true);
    bool queued() const { return queued_; }

private:
    std::string className_;
    bool ownLayout_ = false;
    bool queued_ = false;
    std::function<void()> onClosed_;
};

}  // namespace nestora
