#pragma once
// The in-level screen: the layout that frames a running level and its start-of-level sequence.

#include <memory>
#include <optional>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class Tween;
}  // namespace vexel

namespace nestora {

class Field;
class FieldContainer;
class AllBg;

/// The in-level screen ("MENU_INGAME", "_V" / "_H"): the location background `AllBg`, the
/// field holder `FieldContainer` ("GAME_FIELD"), the border, the score panel, the booster
/// carousel and the settings menu, each a part of its layout. Not modal, unscaled, centred
/// (moved up by `addY` on portrait screens taller than the design). When the curtain has gone
/// ("removePreloader") it runs the start of the level: the goal notice (before the intro under
/// 17 rows, after it from 17 on), the intro scroll of a tall field from its bottom up to the
/// play window, then `Field.start()` and the in-level tutorial's offer. A tap on any part
/// reports "clickUser".
class MenuInGame : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_INGAME";
    static inline const std::string ONCE_TUTORIAL = "onceTutorial";
    /// The in-level place of the tutorial table.
    static constexpr int32_t TUTORIAL_PLACE = 2;
    static constexpr double CELL = 70;
    /// Rows of the final, eased phase of a long intro scroll.
    static constexpr int32_t ROWS_TO_NEXT_TWEEN = 5;
    static constexpr double INTRO_DELAY_MS = 500;
    static constexpr double LAST_PHASE_MS = 3000;

    MenuInGame();
    ~MenuInGame() override;

    /// The field holder, null until the layout has played.
    const std::shared_ptr<FieldContainer>& fContainer() const { return fContainer_; }
    void setFContainer(std::shared_ptr<FieldContainer> holder) { fContainer_ = std::move(holder); }
    /// The layer for block and booster effects, above the blocks (null without a holder).
    std::shared_ptr<vexel::DisplayGroup> layerAnimation() const;
    std::shared_ptr<vexel::DisplayGroup> layerEffects() const;
    /// The part that wraps the booster carousel, null until the intro begins.
    const std::shared_ptr<PartContainer>& boosterPanel() const { return boosterPanel_; }

    bool boosterPanelVisible() const { return boosterPanelVisible_; }
    /// Stores the value and, once the carousel is known, shows or hides it.
    void setBoosterPanelVisible(bool visible);
    void lockBoosterPanel(bool locked);
    /// The score panel's part (portrait) or its first child (landscape).
    std::shared_ptr<vexel::DisplayNode> getScoreSprite() const;
    /// The score panel's own extent on the stage: the bounds of its body picture, since the
    /// panel's effects (the nestlings' splash, the praise) reach far below it while they play;
    /// the whole sprite's bounds when it has no body.
    std::optional<vexel::Rect> scorePanelBounds() const;
    void updateIngameBorder();
    /// The stage has been resized and every panel has laid itself out for the new size: the
    /// field is measured again as a level opened at that size measures it.
    void measureFieldAgain();

    /// Set once play has started.
    bool gameReady() const { return gameReady_; }
    double addY() const { return addY_; }
    /// Rows the intro scroll has still to show, as last seen by its update.
    int32_t remainingRows() const { return remainingRows_; }
    /// The running phase of the intro scroll (null when none runs).
    const std::shared_ptr<vexel::Tween>& tweenMoveField() const { return tweenMoveField_; }
    /// The invisible layer a tap on which speeds the intro scroll up (null when none).
    const std::shared_ptr<vexel::ColorQuad>& leyerTouchSpeedMove() const { return leyerTouchSpeedMove_; }
    double lastTutorLevel() const { return lastTutorLevel_; }

    void setPositionForDialog() override;
    void RotateDlg() override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void destructor() override;

private:
    void showed();
    void addBackground();
    void placeBackground();
    void create();
    void onRemovePreloader();
    void openNotice(std::function<void()> then);
    void beginIntro();
    void startPhase(int32_t rows, double durationMs, double delayMs, bool eased, bool last);
    void onScrollUpdate();
    void onFirstPhaseEnd();
    void onIntroEnd();
    void stopIntro();
    void addTouchLayer();
    void removeTouchLayer();
    void onTouchLayer(const vexel::TouchEvent& event);
    void afterIntro();
    void startPlay();
    void offerTutorial();
    void cancelTween();
    std::shared_ptr<class IngameBoosterPanel> carousel() const;
    static std::shared_ptr<Field> field();

    std::shared_ptr<FieldContainer> fContainer_;
    std::shared_ptr<PartContainer> boosterPanel_;
    std::shared_ptr<AllBg> background_;
    std::shared_ptr<vexel::DisplayGroup> backgroundHolder_;
    std::shared_ptr<vexel::Tween> tweenMoveField_;
    std::shared_ptr<vexel::ColorQuad> leyerTouchSpeedMove_;
    vexel::Subscription removePreloader_;
    vexel::Subscription gameEnd_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool boosterPanelVisible_ = true;
    bool gameReady_ = false;
    bool shown_ = false;
    bool introRunning_ = false;
    double addY_ = 0;
    double lastTutorLevel_ = 0;
    int32_t remainingRows_ = 0;
    std::optional<double> layerTapStart_;
    char layerOwner_ = 0;  // the owner mark of the touch layer's listener
};

}  // namespace nestora
