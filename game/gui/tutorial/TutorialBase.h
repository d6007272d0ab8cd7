#pragma once
// The tutorial overlay: a soft-edged shade with holes over what a lesson explains, a pointing
// hand and a short tip, drawn sub-step by sub-step.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"
#include "vexel/geom/Geometry.h"
#include "vexel/textures/CpuImage.h"

namespace vexel {
class DelayedCall;
class ImageNode;
}  // namespace vexel

namespace nestora {

class Block;
class MenuTips;

/// One tutorial (a level and a step: the place that asks for it) on top of the stage. Each
/// sub-step darkens the whole screen except for blurred holes, adds a hand and a tip; none of
/// them takes touches, so the game stays playable under it. The field, the booster manager,
/// the map, the cloud effect, the Back key and several dialogs test `instance`, `emptyMask`
/// and `hitState` and close or abort the overlay. The per-id script lives in TutorialScript.cpp.
class TutorialBase : public vexel::DisplayGroup {
public:
    static inline const std::string _MASK_NAME = "blackout";
    static inline const std::string _POINTER_NAME = "pointer";
    static inline const std::string _POINTER_TYPE = "HELP_HAND";
    static inline const std::string _TUTORIAL_DIALOG_NAME = "tutorDialog";
    static inline const std::string _BLUE_HELPDIALOG = "BLUE_HELPDIALOG";
    static inline const std::string _GREEN_HELPDIALOG = "GREEN_HELPDIALOG";
    static constexpr double _H_SCALE = 0.25;
    static constexpr double SHADE_ALPHA = 0.6;
    /// Blur of the holes' edges in stage pixels (scaled with the shade).
    static constexpr double BLOCK_BLUR = 10;
    static constexpr double CIRCLE_BLUR = 20;
    static constexpr double NEXT_STEP_DELAY_MS = 500;
    static constexpr double ROTATE_DELAY_MS = 400;
    static constexpr int32_t HAND_NONE = -1;

    /// The overlay shown now, or null (also in the gap between two sub-steps).
    static inline TutorialBase* instance = nullptr;

    /// Makes the overlay and draws its first sub-step. The result may have finished at once
    /// (skipped by the level test or without a script): it is current only when `instance`
    /// is it afterwards.
    static std::shared_ptr<TutorialBase> create(int32_t level, int32_t step,
                                                std::function<void()> callback = nullptr,
                                                std::shared_ptr<vexel::DisplayNode> obj = nullptr);
    ~TutorialBase() override;

    /// The current sub-step has drawn no shade (yet).
    bool emptyMask() const;
    /// The overlay's own touch flag is off; nothing turns it off.
    bool hitState() const { return !touchable(); }
    /// The Back key waits while a sub-step shows something; an overlay that drew nothing
    /// (a level without what the lesson frames) leaves the key to the game.
    bool holdsBackKey() const { return !emptyMask(); }
    /// The player's move on the field. A sub-step that framed the field's blocks (and arms no
    /// booster) ends with it: the blocks it framed have moved.
    static void playerMoved();
    /// Without abort: ends the sub-step, the next one follows 0.5 s later. With it: ends the
    /// tutorial and removes every "tutorial" from the stage.
    void closeTutorial(bool abort = false);
    /// Empties the overlay and draws the same sub-step again 0.4 s later, at the new size.
    void RotateDlg();
    /// Draws sub-step `nextStep` of the tutorial.
    void shade(int32_t level, int32_t step, int32_t nextStep = 0);
    /// The end-of-level banner and the level screen's teardown: aborts the current overlay, or
    /// one whose next sub-step is waiting, so that nothing frames a field that is gone.
    static void abortAny();

    int32_t level() const { return _level; }
    int32_t step() const { return _step; }
    int32_t langDataStep() const { return _langDataStep; }
    int32_t sellDialogX() const { return sellDialogX_; }
    int32_t sellDialogY() const { return sellDialogY_; }
    int32_t sizeBlockWidth() const { return _sizeBlockWidth; }
    int32_t sizeBlockHeight() const { return _sizeBlockHeight; }
    double scale() const { return _scale; }
    bool finished() const { return finished_; }
    const std::shared_ptr<vexel::DisplayGroup>& mask() const { return _mask; }
    const std::optional<vexel::CpuImage>& bmDataBG() const { return bmDataBG_; }
    const std::shared_ptr<vexel::DisplayNode>& helpArrow() const { return _helpArrow; }
    const std::shared_ptr<MenuTips>& sDialog() const { return _sDialog; }
    const std::vector<std::shared_ptr<Block>>& pointBlock() const { return _pointBlock; }
    const std::optional<vexel::Rect>& activeZone() const { return _activeZone; }
    const std::optional<std::string>& eventWhenCompleted() const { return _eventWhenCompleted; }
    /// The analytics events this overlay has sent, in order.
    const std::vector<std::string>& sentEvents() const { return sentEvents_; }
    std::shared_ptr<vexel::DisplayNode> obj() const { return _obj.lock(); }

    static void resetForTests();

    // The drawing operations the script uses.
    std::shared_ptr<vexel::ImageNode> createSquareMaskArea(
        const std::vector<std::shared_ptr<Block>>& blocks, double angle = 30,
        int32_t handPosition = HAND_NONE, const std::vector<std::shared_ptr<Block>>& moreBlocks = {},
        bool withHand = true);
    std::shared_ptr<vexel::ImageNode> createSingleSquareMask(vexel::Point point);
    std::shared_ptr<vexel::ImageNode> createCircleMaskArea(vexel::Point centre, int32_t radius,
                                                           bool fresh = true);
    std::shared_ptr<vexel::DisplayNode> createArrow(vexel::Point point, double angle = 30,
                                                    const std::string& elementName = _POINTER_TYPE,
                                                    double scale = 1, bool offsetByAngle = false);
    void createHelpDialog(const std::string& kind, const std::string& text, int32_t dx = 0, int32_t dy = 0,
                          bool closable = false, bool modal = false);
    std::vector<std::shared_ptr<Block>> getRowMask(int32_t n, bool row = false);
    std::vector<std::shared_ptr<Block>> getFullFieldMask();
    std::vector<std::shared_ptr<Block>> maskForIndexBlock(const std::vector<int32_t>& positions);
    std::vector<std::shared_ptr<Block>> getSpecMask(const std::string& type, int32_t count = 1);
    /// group(colour, n, k) of the script: the k-th stone of that colour in a group of exactly n.
    std::vector<std::shared_ptr<Block>> groupMask(const std::string& colour, int32_t size, int32_t k);
    /// The k-th block of a type (from 1), or none.
    std::shared_ptr<Block> nthOfType(const std::string& type, int32_t k);
    void maskForBooster(const std::string& boosterType, std::function<void()> callback,
                        bool movePanel = false);
    void addMaskForBtnApply();
    /// Registers `addMaskForBtnApply` for every confirmation panel shown while the overlay lives.
    void listenForApplyButton();
    void statEvent(const std::string& event, const std::optional<std::string>& completion = std::nullopt);
    /// Puts the sub-step's hand in place (the script's own hands).
    void setHelpArrow(std::shared_ptr<vexel::DisplayNode> hand) { _helpArrow = std::move(hand); }
    void setActiveZone(std::optional<vexel::Rect> zone) { _activeZone = zone; }
    void setObj(const std::shared_ptr<vexel::DisplayNode>& obj) { _obj = obj; }
    void setPointBlock(std::vector<std::shared_ptr<Block>> blocks) { _pointBlock = std::move(blocks); }
    /// The sub-step arms a booster itself: the panel, not a move, ends it.
    void setArmsBooster() { armsBooster_ = true; }
    /// The stage rectangles of the sub-step's holes, which its tip must not hide.
    const std::vector<vexel::Rect>& holes() const { return holes_; }
    /// A sub-step whose blocks, button or graphic the field or the carousel lacks: one log
    /// line, and the sub-step draws nothing (the next touch on a block ends it).
    void nothingToFrame();
    /// The shade image the sub-step frame puts into the mask.
    void setShadeImage(std::shared_ptr<vexel::ImageNode> image) { shadeImage_ = std::move(image); }

private:
    struct PassKey {};

public:
    TutorialBase(PassKey, int32_t level, int32_t step, std::function<void()> callback,
                 std::shared_ptr<vexel::DisplayNode> obj);

private:
    /// What the script did for an id and sub-step.
    enum class ScriptResult { Drawn, NoSubStep, NoScript };
    /// The per-id script (TutorialScript.cpp).
    ScriptResult runScript(int32_t id, int32_t nextStep);

    void init();
    void addTips();
    /// Moves the tip off what the sub-step frames and off the play area where there is room.
    void placeTip();
    void clearTutorial();
    /// The end of the tutorial (finish or abort): the field touchable, the listener off,
    /// everything released, off the stage.
    void destroyOverlay();
    void schedule(double delayMs, int32_t subStep);
    void setFieldTouchable(bool on);
    vexel::CpuImage newShadeBitmap() const;
    std::shared_ptr<vexel::ImageNode> shadeFromBitmap();
    void eraseBlockHole(vexel::Point topLeft);
    vexel::Stage* stageOrNull() const;

    int32_t _level;
    int32_t _step;
    int32_t _langDataStep = 0;
    std::function<void()> _callback;
    std::weak_ptr<vexel::DisplayNode> _obj;
    std::shared_ptr<vexel::DisplayGroup> _mask;
    std::optional<vexel::CpuImage> bmDataBG_;
    std::shared_ptr<vexel::ImageNode> shadeImage_;
    std::shared_ptr<vexel::DisplayNode> _helpArrow;
    std::shared_ptr<MenuTips> _sDialog;
    double _scale = 1;
    int32_t _sizeBlockWidth = 0;
    int32_t _sizeBlockHeight = 0;
    int32_t sellDialogX_ = 0;
    int32_t sellDialogY_ = 0;
    std::vector<std::shared_ptr<Block>> _pointBlock;
    std::vector<vexel::Rect> holes_;
    bool framesField_ = false;
    bool armsBooster_ = false;
    std::optional<vexel::Rect> _activeZone;
    std::optional<std::string> _eventWhenCompleted;
    std::vector<std::string> sentEvents_;
    vexel::Subscription yesNoShown_;
    std::shared_ptr<vexel::DelayedCall> pending_;
    bool finished_ = false;

    /// The overlay whose next sub-step is waiting (instance is none meanwhile).
    static inline std::weak_ptr<TutorialBase> waiting_;
};

}  // namespace nestora
