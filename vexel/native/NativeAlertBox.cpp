/*
 * Builds a modal alert from native stage elements and installs it as the presenter behind
 * NativeAlert. The constructor lays out the backdrop, texts and buttons for the given stage size,
 * then keeps pointer events from travelling past the box. Clicks and keys meet in one place, which
 * accepts the first answer, takes the box off the stage and then calls back. The presenter adds
 * the box to the stage, focuses it and wraps the caller's callback so that the focus can go back
 * first.
 */
#include "vexel/native/NativeAlertBox.h"

#include <algorithm>
#include <stdexcept>

#include "vexel/native/NativeButton.h"
#include "vexel/native/NativeLabel.h"
#include "vexel/native/NativeShape.h"
#include "vexel/native/NativeStage.h"

namespace vexel {

namespace {
// Serves both as the padding inside the panel and as the space left on each side of it on a narrow
// stage.
constexpr double kMargin = 24;
constexpr double kGap = 16;
constexpr double kMaxPanelWidth = 520;
constexpr double kButtonHeight = 56;
constexpr uint32_t kPanelColour = 0x2B2F3A;
constexpr uint32_t kTextColour = 0xFFFFFF;

// The callers read the field's height to place what comes below it, so style, wrapping and text
// are all set before it is returned.
std::shared_ptr<NativeTextField> wrappedText(const std::string& text, int size, bool bold, double width) {
    auto field = std::make_shared<NativeTextField>(width, 20);
    NativeTextStyle style;
    style.size = size;
    style.bold = bold;
    style.colour = kTextColour;
    style.align = HAlign::Center;
    field->setStyle(style);
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setAutoSize(true);
    field->setSelectable(false);
    // Takes the field out of hit testing, so the pointer reaches what lies beneath it in the
    // panel.
    field->pointerEnabled = false;
    field->setText(text);
    return field;
}
}  // namespace

// The handler tokens are stored in the box because the handlers must last as long as it does.
NativeAlertBox::NativeAlertBox(const AlertRequest& request, double stageWidth, double stageHeight,
                               Answer answer)
    : answer_(std::move(answer)) {
    name = "NativeAlert";
    build(request, stageWidth, stageHeight);
    // Modal: whatever the pointer does over the box stays here.
    for (auto kind : {NativePointerKind::Down, NativePointerKind::Move, NativePointerKind::Up,
                      NativePointerKind::Wheel, NativePointerKind::Click})
        stoppers_.push_back(
            addPointerHandler(kind, [](NativePointerEvent& event) { event.stopPropagation(); }));
}

void NativeAlertBox::build(const AlertRequest& request, double stageWidth, double stageHeight) {
    auto backdrop = std::make_shared<NativeShape>();
    // A container has no area of its own to hit, so this stage-wide shape is what lets the box
    // catch the pointer beside the panel.
    backdrop->fillRect({0, 0, stageWidth, stageHeight}, 0x000000, 0.55);
    addChild(backdrop);

    // A stage 800 wide gives 520, one 400 wide gives 352, and one 240 wide gives the minimum of
    // 200 rather than 192.
    const double panelWidth = std::min(kMaxPanelWidth, std::max(200.0, stageWidth - 2 * kMargin));
    const double inner = panelWidth - 2 * kMargin;
    double y = kMargin;
    std::vector<std::shared_ptr<NativeElement>> parts;
    // Without a title neither its height nor its gap is added, and the message starts at the top
    // margin.
    if (!request.title.empty()) {
        auto title = wrappedText(request.title, 26, true, inner);
        title->x = kMargin;
        title->y = y;
        y += title->height() + kGap;
        parts.push_back(title);
    }
    auto message = wrappedText(request.message, 20, false, inner);
    message->x = kMargin;
    message->y = y;
    y += message->height() + kGap + 8;
    parts.push_back(message);

    const int count = static_cast<int>(request.buttons.size());
    // With an inner width of 472, two buttons could be 228 wide and are held to 200, while three
    // shrink to about 146.7. The max avoids a division by zero when there are no buttons.
    const double buttonWidth = std::min(200.0, (inner - kGap * (count - 1)) / std::max(1, count));
    const double rowWidth = buttonWidth * count + kGap * (count - 1);
    for (int i = 0; i < count; ++i) {
        auto button = std::make_shared<NativeButton>(request.buttons[static_cast<size_t>(i)], buttonWidth,
                                                     kButtonHeight);
        NativeTextStyle style = button->labelStyle();
        style.size = 20;
        button->setLabelStyle(style);
        button->name = buttonName(i);
        // Centres the row: two buttons of 200 make it 416 wide, so with an inner width of 472 they
        // start at 52 and 268.
        button->x = kMargin + (inner - rowWidth) / 2 + i * (buttonWidth + kGap);
        button->y = y;
        // Captures a plain `this` because the box owns its buttons; a shared pointer here would
        // form a cycle that keeps both alive.
        button->onClick = [this, i] { press(i); };
        buttons_.push_back(button);
        parts.push_back(button);
    }
    y += kButtonHeight + kMargin;

    // Assembled last because the background needs the final height in y. It is added first so that
    // it lies under the texts and buttons.
    auto panel = std::make_shared<NativeContainer>();
    auto background = std::make_shared<NativeShape>();
    background->fillRoundRect({0, 0, panelWidth, y}, 12, kPanelColour);
    panel->addChild(background);
    for (auto& part : parts) panel->addChild(part);
    panel->x = (stageWidth - panelWidth) / 2;
    // A panel taller than the stage starts at the top edge instead of above it.
    panel->y = std::max(0.0, (stageHeight - y) / 2);
    addChild(panel);
}

void NativeAlertBox::press(int index) {
    if (answered_) return;
    // Set before the callback runs, so a second press, even one made from inside the callback,
    // does nothing.
    answered_ = true;
    auto keep = shared_from_this();  // the answer may run after the stage let go of the box
    removeFromParent();
    if (answer_) answer_(index);
}

bool NativeAlertBox::keyPressed(const std::string& key, uint32_t) {
    if (key == "Escape" || key == "AC Back") {
        // With two buttons Back answers 1 and Return answers 0; with a single button both answer
        // 0.
        press(cancelButton());
        return true;
    }
    if (key == "Return" || key == "Keypad Enter") {
        press(0);
        return true;
    }
    // The alert is modal: no other key reaches the game while it is up.
    return true;
}

void installNativeAlertPresenter(const std::shared_ptr<NativeStage>& stage) {
    // Held weakly so that the installed presenter does not keep the stage alive; an alert
    // requested after the stage is gone throws.
    std::weak_ptr<NativeStage> weak = stage;
    NativeAlert::setPresenter([weak](const AlertRequest& request, NativeAlert::Callback answer) {
        auto on = weak.lock();
        if (!on) throw std::runtime_error("no native stage for the alert");
        // Must be read before the box takes the focus below, or the box itself would be
        // remembered.
        auto before = on->focus();
        auto box = std::make_shared<NativeAlertBox>(request, on->width(), on->height(),
                                                    [weak, before, answer](int index) {
                                                        // Back to what had the focus, unless another alert
                                                        // still stands above.
                                                        if (auto s = weak.lock(); s && !s->focus())
                                                            s->setFocus(before);
                                                        // Called last, so a focus set or a new alert raised
                                                        // by the callback is not overridden by the step
                                                        // above.
                                                        answer(index);
                                                    });
        on->addChild(box);
        on->setFocus(box);
    });
}

}  // namespace vexel
