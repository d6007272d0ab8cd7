#pragma once
// The banner between the end of a level and its result dialog.

#include <functional>
#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/animation/DelayedCall.h"

namespace nestora {

/// The result banner: green for a won level, red for a lost one, with the text of its key. It
/// waits in the dialog queue, plays to "pause", stays 800 ms (or until its button, the dim
/// layer or the Back key closes it), plays its closing, empties the dialog queue and runs its
/// exit action exactly once.
class MenuNotEnough : public BaseVexelDialog {
public:
    static inline const std::string GREEN = "green";
    static inline const std::string RED = "red";
    static inline const std::string LEVEL_FAILED = "LEVEL_FAILED";
    static inline const std::string LEVEL_GESCHAFFT = "LEVEL_GESCHAFFT";
    static inline const std::string LEVEL_CLEARED = "LEVEL_CLEARED";
    static constexpr double CLOSE_AFTER_MS = 800;

    MenuNotEnough(std::string colorType = GREEN, std::string text = LEVEL_CLEARED,
                  std::function<void()> exitAction = nullptr);

    /// Plays the colour's sound and queues the banner (it opens when it is the queue's head).
    void start();
    void closeDialog() override;
    void onTouchHeader(const std::string& partName) override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

    std::string colorType;  // GREEN or RED
    std::string text;       // the language key of the banner's text
    /// The 800 ms timer has been started.
    bool timerStarted() const { return timer_ != nullptr; }

private:
    void onOpened();
    void onClosed();

    std::function<void()> exitAction_;
    std::shared_ptr<vexel::DelayedCall> timer_;
    bool closing_ = false;
};

}  // namespace nestora
