/*
 * Builds a column of buttons from the named groups directly under a piece's dialog and marks the
 * chosen part on the display stage. show() replaces the previous column, a click goes through
 * partPressed() to blink(), and blink() schedules its own next step with the Animator. The piece
 * is held weakly and its parts are looked up by name at each click and step, so the panel doesn't
 * keep a closed dialog alive. The column lives on the native stage, while the red quad lives on
 * the display stage.
 */
#include "game/utils/JSONDialogItemsDebugPanel.h"

#include "game/gui/dialogs/BaseConstructor.h"
#include "game/mobile/Config.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/FrameClip.h"
#include "vexel/display/Stage.h"
#include "vexel/native/NativeButton.h"
#include "vexel/native/NativeShape.h"
#include "vexel/native/NativeStage.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

constexpr double kButtonW = JSONDialogItemsDebugPanel::W * JSONDialogItemsDebugPanel::SIZE_FACTOR;
constexpr double kButtonH = JSONDialogItemsDebugPanel::SIZE_FACTOR;
// Steps 0, 2 and 4 show the red quad in place of the part; steps 1, 3 and 5 bring the part back.
constexpr int kBlinkSteps = 6;  // shown, gone, three times

std::unique_ptr<JSONDialogItemsDebugPanel>& slot() {
    static std::unique_ptr<JSONDialogItemsDebugPanel> panel;
    return panel;
}

// Searches direct children only and returns the first match, so parts that share a name all
// resolve to the first of them.
std::shared_ptr<vexel::DisplayNode> namedPart(const BaseConstructor& piece, const std::string& name) {
    const auto& dialog = piece.dialog();
    if (!dialog) return nullptr;
    for (int i = 0; i < dialog->numChildren(); ++i) {
        auto child = dialog->getChildAt(i);
        if (child && child->name() == name) return child;
    }
    return nullptr;
}

}  // namespace

JSONDialogItemsDebugPanel& JSONDialogItemsDebugPanel::instance() {
    auto& p = slot();
    // Plain new, because the private constructor is out of reach of std::make_unique.
    if (!p) p.reset(new JSONDialogItemsDebugPanel());
    return *p;
}

bool JSONDialogItemsDebugPanel::active() {
    const auto& p = slot();
    // Reads the slot instead of calling instance(), so asking the question doesn't create the
    // panel.
    return p && p->cont_ && p->cont_->stage();
}

void JSONDialogItemsDebugPanel::resetForTests() {
    if (slot()) slot()->hide();
    slot().reset();
}

void JSONDialogItemsDebugPanel::show(const std::shared_ptr<BaseConstructor>& piece, double delayMs,
                                     bool right, const std::optional<std::string>& key) {
    if (!piece) return;
    if (delayMs > 0) {
        // Waiting out the delay must not keep the piece alive; if it is gone by then, nothing is
        // shown. The key is checked only when the delayed call comes back here with a delay of 0,
        // so it isn't used up in the meantime.
        std::weak_ptr<BaseConstructor> weak = piece;
        vexel::Animator::shared().delayCall(
            [weak, right, key] {
                if (auto p = weak.lock()) instance().show(p, 0, right, key);
            },
            delayMs);
        return;
    }
    if (key) {
        // Only the key is compared, so another piece passed with the same key is refused too, even
        // after the first one is gone.
        if (onlyone.count(*key)) return;
        onlyone[*key] = piece;
    }
    if (!Config::stage) return;
    // Drops the old column and its click subscriptions first, so two panels never stand on the
    // stage together.
    hide();
    piece_ = piece;
    // The buttons are 100 wide, so on the right this leaves a margin of 10: on a stage 1000 wide
    // they run from 890 to 990.
    x0_ = right ? Config::stage->width() - 110 : 10;
    cont_ = std::make_shared<vexel::NativeContainer>();
    cont_->name = "JSONDialogItemsDebugPanel";
    auto back = std::make_shared<vexel::NativeShape>();
    // Added first so that it lies behind the buttons; its fill is drawn at the end.
    cont_->addChild(back);
    auto close = std::make_shared<vexel::NativeButton>("close", kButtonW, kButtonH);
    close->name = "close";
    close->x = x0_;
    close->onClick = [] { instance().hide(); };
    cont_->addChild(close);

    int row = 2;  // the top row holds "close", the next stays empty
    if (const auto& dialog = piece->dialog()) {
        for (int i = 0; i < dialog->numChildren(); ++i) {
            auto child = std::dynamic_pointer_cast<vexel::DisplayGroup>(dialog->getChildAt(i));
            // Children that aren't groups fail the cast and get no button, and neither do unnamed
            // groups, which a click couldn't find again.
            if (!child || child->name().empty()) continue;
            const std::string partName = child->name();
            auto b = std::make_shared<vexel::NativeButton>(partName, kButtonW, kButtonH);
            b->name = partName;
            vexel::NativeButtonLook look;
            look.up = look.hover = look.down = 0xCCCCCC;
            b->setLook(look);
            b->alpha = 0.9;
            b->x = x0_;
            // With buttons 20 high, the first part stands at y = 40, the second at 60.
            b->y = row++ * kButtonH;
            // The click event carries the modifier keys (Ctrl steps the part's clip).
            clicks_.push_back(b->addPointerHandler(
                vexel::NativePointerKind::Click, [partName](vexel::NativePointerEvent& e) {
                    instance().partPressed(partName, (e.modifiers() & vexel::NativeKeys::Ctrl) != 0);
                }));
            cont_->addChild(b);
        }
    }
    // The backing reaches 10 beyond the buttons on both sides and covers the full stage height.
    back->fillRect({x0_ - 10, 0, kButtonW + 20, Config::stage->height()}, 0x000000, 0.5);
    Config::stage->addChild(cont_);
}

void JSONDialogItemsDebugPanel::hide() {
    // Safe to call with nothing shown: clearing an empty list and resetting a null container do
    // nothing. piece_ is kept, so a blink already running can finish and make its part visible
    // again.
    clicks_.clear();
    if (cont_) {
        cont_->removeChildren();
        cont_->removeFromParent();
    }
    cont_.reset();
}

void JSONDialogItemsDebugPanel::partPressed(const std::string& partName, bool ctrl) {
    auto piece = piece_.lock();
    if (!piece) return;
    auto part = std::dynamic_pointer_cast<vexel::DisplayGroup>(namedPart(*piece, partName));
    if (!part) return;
    // Only the group's first child is tried as a clip. The modulo wraps the step: with 4 frames,
    // frame 3 is followed by frame 0.
    if (ctrl && part->numChildren() > 0) {
        if (auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(part->getChildAt(0));
            clip && clip->numFrames() > 0)
            clip->setCurrentFrame((clip->currentFrame() + 1) % clip->numFrames());
    }
    blink(partName, 0);
}

void JSONDialogItemsDebugPanel::blink(const std::string& partName, int step) {
    auto piece = piece_.lock();
    auto part = piece ? namedPart(*piece, partName) : nullptr;
    // The quad of the previous step goes before anything is checked, so it disappears even when
    // the piece or part no longer exists.
    if (blinkQuad_) blinkQuad_->removeFromParent();
    blinkQuad_.reset();
    if (!part || !Config::vexelStage) return;
    const bool shown = step % 2 == 0 && step < kBlinkSteps;
    // The part is hidden exactly while the quad stands in for it. The last step is odd, so a full
    // run ends with the part visible.
    part->setVisible(!shown);
    if (shown) {
        // Measured in the stage's coordinates because the quad becomes a child of the stage, not
        // of the part.
        const auto r = part->getBounds(Config::vexelStage.get());
        blinkQuad_ = std::make_shared<vexel::ColorQuad>(r.width, r.height, 0xFF0000);
        blinkQuad_->setPosition(r.x, r.y);
        blinkQuad_->setAlpha(0.6);
        Config::vexelStage->addChild(blinkQuad_);
    }
    // Step 5 is the last, as 5 + 1 reaches 6; at 250 ms a step, the part is back for good 1250 ms
    // after the click.
    if (step + 1 >= kBlinkSteps) return;
    vexel::Animator::shared().delayCall([partName, step] { instance().blink(partName, step + 1); }, BLINK_MS);
}

namespace {
const vexel::TestReset resetsJSONDialogItemsDebugPanel{vexel::ResetStage::Services,
                                                       &JSONDialogItemsDebugPanel::resetForTests};
}  // namespace

}  // namespace nestora
