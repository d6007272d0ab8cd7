#pragma once
// The small text popup: the tutorial's tips and the no-connection notice.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/DialogData.h"
#include "vexel/animation/DelayedCall.h"

namespace nestora {

/// A layout-driven popup with one text part ("TEXT_TIPS"), centred on the stage. A closable
/// tip hides on the end of a touch anywhere on it (its dim layer included), or by itself 4 s
/// after it has shown when asked to. When it has hidden it runs its callback once, or, without
/// one, lets the dialog queue go on. It keeps its place and scale when the stage is resized (the
/// tutorial places its tips itself).
class MenuTips : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_TIPS";
    static constexpr double AUTO_CLOSE_MS = 4000;
    static constexpr double INNER_SCALE = 0.9;
    /// The design size of the tip's body ("TIPS_BODY" at full size), its box on the screen.
    static constexpr double BODY_WIDTH = 640;
    static constexpr double BODY_HEIGHT = 200;

    MenuTips(std::string text, bool closed = false, bool modal = false,
             DialogData::Callback callBack = nullptr, bool shouldAutoClose = false);

    /// Lets the queue show its head (without a callback), then plays the layout to "finish".
    void start();
    /// The show has ended: a closable tip starts taking touches (and its auto-close time).
    void showed();
    void onNewElementAdded(const std::string& partName) override;
    /// Hides once; the argument is not used.
    void hide(Callback onComplete = nullptr) override;
    void resizeDialog() override {}
    void RotateDlg() override {}
    void fitToStage() override {}
    void destructor() override;

    const std::string& text() const { return _text; }
    bool closed() const { return closed_; }

protected:
    /// A tip of another layout (the key of a subclass).
    MenuTips(const std::string& jsonKey, std::string text, bool closed, bool modal,
             DialogData::Callback callBack, bool shouldAutoClose);

private:
    void onTouch(const vexel::TouchEvent& event);
    void finished();

    std::string _text;
    bool closed_;
    DialogData::Callback callBack_;
    bool _shouldAutoClose;
    std::shared_ptr<vexel::DelayedCall> autoClose_;
    char touchOwner_ = 0;  // the owner mark of the tip's own touch listener
};

}  // namespace nestora
