#pragma once
// The scrolling list of waiting friend messages inside the notification centre.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

class MenuNotificatiom;

/// The mail list ("MAIL_BLOCK"): one mail row per waiting message of `GameUtils::getMyMessage`
/// in six slots (seven in the browser layout), more rows added below while scrolling, a scroll
/// bar (knob, track, arrows) only while there are more messages than slots. Rows outside the
/// slots fade out over half a pitch. A removed row's message leaves the local mail store and
/// the rows below slide up in 0.3 s; the last removal empties the list and calls `whenEmpty`.
/// Announces "closeMailBlock" on the game bus when destroyed.
class MailBlock : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MAIL_BLOCK";
    static constexpr double SLIDE_MS = 300;
    static constexpr double MOBILE_PITCH = 107;

    /// One row in list order, with the container the list moves.
    struct Row {
        int number = 0;
        std::shared_ptr<vexel::DisplayGroup> holder;
        std::shared_ptr<MenuNotificatiom> row;
    };

    MailBlock();

    /// Accepts every row now in the list, one after another.
    void sendAll();
    /// Called once no message is left (the centre closes then).
    std::function<void()> whenEmpty;

    const std::vector<Row>& rows() const { return rows_; }
    const nlohmann::json& messages() const { return messages_; }
    bool scrolling() const { return scrolling_; }
    int visible() const { return visible_; }
    double pitch() const { return pitch_; }
    double knobMin() const { return min_; }
    double knobMax() const { return max_; }
    double step() const { return step_; }
    /// Whether the scroll bar's parts are still on the list.
    bool hasScrollBar() const;

    /// A drag to y in the list's coordinates (the knob's or a row's finger).
    void dragTo(double y);
    /// One arrow tap: up (+step) or down (−step).
    void arrow(bool up);

    void onNewElementAdded(const std::string& partName) override;
    bool exceptionNamElements(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void destructor() override;

private:
    void fill();
    void addRowBelow();
    void removeRow(int number);
    void removeScrollBar();
    void moveBy(double v);
    void edgeRule();
    void onTouch(const vexel::TouchEvent& event);
    std::string rowPrefix() const;
    std::string knobName() const;
    std::string trackName() const;
    std::string upArrowName() const;
    std::string downArrowName() const;
    double knobY() const;
    void setKnobY(double y);

    nlohmann::json messages_ = nlohmann::json::array();
    std::vector<Row> rows_;
    int nextNumber_ = 1;
    int visible_ = 6;
    double pitch_ = MOBILE_PITCH;
    double firstSlotY_ = 0;
    double lastSlotY_ = 0;
    double min_ = 0;
    double max_ = 0;
    double start_ = 0;
    double step_ = 0;
    bool scrolling_ = false;
    bool downStopped_ = false;
    bool filled_ = false;
    vexel::Subscription removals_;
    vexel::Subscription touches_;
};

}  // namespace nestora
