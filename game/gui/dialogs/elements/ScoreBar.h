#pragma once
// The in-level score bar: the fill towards the three star thresholds, the stars, the score text.

#include <cstdint>
#include <memory>
#include <string>

#include "game/gui/dialogs/elements/NumberAnimated.h"
#include "game/gui/dialogs/elements/OneLayoutElement.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class GameEvent;
class IngameScoreBarTarget;
class LevelInfo;

/// The score bar ("INGAME_SCORE_BAR"): once shown it fills a blue bar with the star score
/// (points without the nestlings' plus 1000 per saved nestling) on every points report and
/// every freed nestling, lights or puts out its three stars ("INGAME_SCOREBAR_TARGET__1".."__3"
/// for `starPoints[2]`, `[1]`, `[0]`) and reports each star ("complite_target") and the filled
/// length ("addInBar"). It keeps its fill and listeners across stage resizes.
class ScoreBar : public OneLayoutElement {
public:
    static inline const std::string KEY = "INGAME_SCORE_BAR";
    static inline const std::string STAR_SOUND = "scale_unlock_grig";

    ScoreBar();

    /// The printed score as six characters: zero-padded, or the first four digits of a longer one.
    std::string getScore() const;
    static std::string scoreText(int64_t printed);
    /// The stars lit (0 to 3).
    uint32_t maskstar() const { return maskstar_; }
    /// The fill, null before the show ends.
    const NumberAnimated* fill() const { return fill_.get(); }

    std::string nameBar;

    void destructor() override;

protected:
    void onShown() override;

private:
    static std::shared_ptr<LevelInfo> level();
    static int64_t starScore(const LevelInfo& level);
    std::shared_ptr<IngameScoreBarTarget> star(int number) const;
    void onPoints(const GameEvent& event);
    void onNestling(const GameEvent& event);
    void afterUpdate();
    void refreshPanel();
    void corectStar();
    void switchStar(int number, bool on);

    std::unique_ptr<NumberAnimated> fill_;
    uint32_t maskstar_ = 0;
    int32_t lastSavePet_ = 0;
    vexel::Subscription points_;
    vexel::Subscription nestlings_;
};

}  // namespace nestora
