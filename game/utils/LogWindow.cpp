// The log window of Log: a developer tool on the native stage.

#include <algorithm>

#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "game/utils/StoppingPropagationManager.h"
#include "vexel/native/NativeButton.h"
#include "vexel/native/NativeContainer.h"
#include "vexel/native/NativeScrollArea.h"
#include "vexel/native/NativeShape.h"
#include "vexel/native/NativeStage.h"
#include "vexel/services/SystemServices.h"

namespace nestora {

namespace {
// Sizes before scaling; the layout below multiplies them by the scale factor.
constexpr double kButtonW = 80;
constexpr double kButtonH = 24;
constexpr double kButtonGap = 10;
constexpr double kBottomMargin = 10;

// Before the screen metrics are known the window is drawn at scale 1.
double positive(double v) {
    return v > 0 ? v : 1;
}
}  // namespace

// Children are added from back to front: layer, text area, buttons. The text is a snapshot, so
// lines logged while the window is open do not appear in it.
void Log::show() {
    if (isShowed) return;
    if (!Config::stage) {
        add("[Log] no native stage for the log window");
        return;
    }
    const double w = Config::stage->width();
    const double h = Config::stage->height();
    const double myScale = positive(Config::my_scale);
    const double factor = positive(Config::scaleFactor);

    cont = std::make_shared<vexel::NativeContainer>();
    cont->name = "LogWindow";
    auto layer = std::make_shared<vexel::NativeShape>();
    layer->fillRect({0, 0, w, h}, 0xFFFFFF, 0.5);
    cont->addChild(layer);

    // With both scales at 1, an 800 by 600 stage gives a 700 by 500 area at (50, 25). It ends at
    // 525, clear of the buttons, which start at 566. The clamp keeps a small stage from giving a
    // negative size.
    _textField = std::make_shared<vexel::NativeScrollArea>(std::max(0.0, w - 100 * myScale),
                                                           std::max(0.0, h - 100 * myScale));
    vexel::NativeTextStyle style;
    style.size = std::max(1, static_cast<int>(20 * myScale * factor));
    _textField->setStyle(style);
    _textField->x = (w - _textField->width()) / 2;
    _textField->y = (h - _textField->height()) / 2 - 25 * myScale * factor;
    _textField->setText(getLog());
    _textField->scrollToEnd();
    cont->addChild(_textField);

    const char* labels[] = {"Copy", "Clear", "Close"};
    // Runs parallel to the labels: entry i is the action of label i, so both lists must keep the
    // same order and length.
    void (Log::*actions[])() = {&Log::copyPressed, &Log::clearPressed, &Log::closePressed};
    // Three buttons and the two gaps between them. On a stage 800 wide at factor 1 the row is 260
    // wide, and the buttons start at 270, 360 and 450.
    const double rowW = 3 * kButtonW * factor + 2 * kButtonGap * factor;
    for (int i = 0; i < 3; ++i) {
        auto button = std::make_shared<vexel::NativeButton>(labels[i], kButtonW, kButtonH);
        button->name = labels[i];
        button->scaleX = button->scaleY = factor;
        button->x = (w - rowW) / 2 + i * (kButtonW + kButtonGap) * factor;
        button->y = h - (kButtonH + kBottomMargin) * factor;
        // The action is captured by value because the array and the loop index are gone by the
        // time of a click.
        button->onClick = [this, action = actions[i]] { (this->*action)(); };
        cont->addChild(button);
    }

    Config::stage->addChild(cont);
    StoppingPropagationManager::add(cont);
    isShowed = true;
}

// Also works when no window is open. The container leaves the propagation manager and the stage
// before the pointer is dropped, since both steps need it.
void Log::hide() {
    if (cont) {
        StoppingPropagationManager::remove(cont.get());
        cont->removeFromParent();
    }
    cont.reset();
    _textField.reset();
    isShowed = false;
}

void Log::copyPressed() {
    auto& system = vexel::SystemServices::instance();
    system.setClipboardText("");
    // Taken before the notice below is logged, so the copied text does not contain that notice.
    system.setClipboardText(getLog());
    add("The log has been copy!");
}

void Log::clearPressed() {
    clear();
    if (_textField) _textField->setText("");
    // Logged after clearing, so the buffer then holds this one line while the text area stays
    // empty.
    add("The log has cleared!");
}

void Log::closePressed() {
    hide();
    add("The window of log has hidden!");
}

}  // namespace nestora
