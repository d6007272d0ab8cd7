/*
 * Turns points and nestling events into the fill of the score bar and into its lit stars. Both
 * handlers feed the change to the fill, then go through one update that reprints the surrounding
 * panel, rechecks the stars and reports the filled width, in that order. The stars are judged by
 * totals read afresh from the level, not by the fill. Handlers use the fill unchecked, so it is
 * created before they subscribe and released after they unsubscribe.
 */
#include "game/gui/dialogs/elements/ScoreBar.h"

#include "game/config/LevelType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gui/dialogs/elements/IngameScoreBar.h"
#include "game/gui/dialogs/elements/IngameScoreBarTarget.h"
#include "game/gui/dialogs/elements/ScoreBarPanel.h"
#include "game/mobile/Config.h"
#include "game/utils/SoundManager.h"

namespace nestora {

namespace {
constexpr size_t PRINTED_DIGITS = 6;
constexpr size_t CUT_DIGITS = 4;

VexelGlobalEventDispatcher& bus() {
    return VexelGlobalEventDispatcher::instance();
}

// The threshold of star 1, 2 or 3 (the list runs highest first).
double threshold(const LevelInfo& level, int star) {
    // Star 1 reads index 2, the lowest threshold, and star 3 reads index 0. A missing list, or one
    // with fewer than three entries, gives 0.
    if (!level.starPoints || !level.starPoints->is_array() || level.starPoints->size() < 3) return 0;
    return JsonValue::toInt((*level.starPoints)[static_cast<size_t>(3 - star)], 0);
}
}  // namespace

ScoreBar::ScoreBar() : OneLayoutElement(KEY) {}

std::shared_ptr<LevelInfo> ScoreBar::level() {
    auto field = Field::instance();
    return field ? field->levelInfo() : nullptr;
}

int64_t ScoreBar::starScore(const LevelInfo& l) {
    // Widened to 64 bits before multiplying, so a large nestling count cannot overflow the
    // product.
    return int64_t{l.pointNOTnestling} + int64_t{l.eggsSaveCount()} * Config::POINTS_FOR_EGG;
}

std::string ScoreBar::scoreText(int64_t printed) {
    std::string text = std::to_string(printed);
    // 4200 prints as "004200" and 123456 prints whole, while 1234567 is cut to "1234".
    if (text.size() > PRINTED_DIGITS) return text.substr(0, CUT_DIGITS);
    return std::string(PRINTED_DIGITS - text.size(), '0') + text;
}

std::string ScoreBar::getScore() const {
    auto l = level();
    if (!l) return scoreText(0);
    // The printed score starts from `realPoints` and takes off `minusForOutCombination`, so it can
    // differ from the star score that moves the stars.
    return scoreText(int64_t{l->realPoints} + int64_t{l->eggsSaveCount()} * Config::POINTS_FOR_EGG -
                     l->minusForOutCombination);
}

void ScoreBar::onShown() {
    // A repeated show keeps the existing fill and listeners. When there is no level yet, `fill_`
    // stays null and a later show can still set the bar up.
    if (fill_) return;
    auto l = level();
    if (!l) return;
    nameBar = Config::isSocialGUI ? "SUBSTRATE_SCORE_BAR_PAN" : "INGAME_PANEL_YELLOW_SHADOW";
    fill_ = std::make_unique<NumberAnimated>(dialog(), nameBar, NumberAnimated::CBLUE, threshold(*l, 3),
                                             threshold(*l, 2), threshold(*l, 1));
    // The nestlings counted here are already in the starting score, so later updates must add only
    // the difference from this count.
    lastSavePet_ = l->eggsSaveCount();
    fill_->setScore(static_cast<double>(starScore(*l)));
    // Lights the stars already earned before any event arrives.
    corectStar();
    points_ = bus().addEventListener(EngineEvents::ADD_POINTS_TO_USER_SHARE,
                                     [this](const GameEvent& e) { onPoints(e); });
    if (l->type != LevelType::GREEN)
        nestlings_ =
            bus().addEventListener(EngineEvents::EGG_END_RUN, [this](const GameEvent& e) { onNestling(e); });
}

void ScoreBar::onPoints(const GameEvent& event) {
    const auto& data = event.data.data;
    fill_->setScore(data->is_object() ? JsonValue::toInt(data->value("point", nlohmann::json(0)), 0) : 0);
    afterUpdate();
}

void ScoreBar::onNestling(const GameEvent& event) {
    auto l = level();
    if (!l) return;
    const auto& data = event.data.data;
    // An "update" event means a recount, which may also go down: from 5 saved nestlings to 3 the
    // fill receives -2000. Any other event stands for one more nestling.
    if (data->is_object() && data->contains("update")) {
        const int32_t d = l->eggsSaveCount() - lastSavePet_;
        if (d != 0) {
            fill_->setScore(double{Config::POINTS_FOR_EGG} * d);
            lastSavePet_ = l->eggsSaveCount();
        }
    } else {
        // Keeps the remembered count in step, or the next recount would add this nestling a second
        // time.
        ++lastSavePet_;
        fill_->setScore(Config::POINTS_FOR_EGG);
    }
    afterUpdate();
}

void ScoreBar::afterUpdate() {
    refreshPanel();
    corectStar();
    bus().dispatchEventWith(EngineEvents::ADD_IN_BAR, false,
                            vexel::Payload(nlohmann::json{{"width", fill_ ? fill_->summ_width() : 0}}));
}

// The panel around the bar prints the score again.
void ScoreBar::refreshPanel() {
    int depth = 0;
    // Looks at no more than three ancestors and stops at the first panel of either kind.
    for (auto* p = parent(); p && depth < 3; p = p->parent(), ++depth)
        if (auto* panel = dynamic_cast<IngameScoreBar*>(p))
            return panel->setScoreEvent();
        else if (auto* social = dynamic_cast<ScoreBarPanel*>(p))
            return social->setScoreEvent();
}

// Stars light in order, several in one update; at most the highest lit one goes out.
void ScoreBar::corectStar() {
    auto l = level();
    if (!l) return;
    const int64_t score = starScore(*l);
    for (int n = 1; n <= 3; ++n) {
        const double t = threshold(*l, n);
        // `maskstar_` is a count, not a set of bits. With thresholds 1000, 3000 and 6000, a score
        // of 5000 takes it from 0 to 1 to 2 in one pass. A drop from three stars to 500 points
        // only reaches 2, because stars 1 and 2 were tested before the count changed.
        if (score >= t && maskstar_ == static_cast<uint32_t>(n - 1)) {
            SoundManager::playSound(STAR_SOUND);
            maskstar_ = n;
            switchStar(n, true);
        } else if (score < t && maskstar_ == static_cast<uint32_t>(n)) {
            maskstar_ = n - 1;
            switchStar(n, false);
        }
    }
}

void ScoreBar::switchStar(int number, bool on) {
    if (auto s = star(number)) on ? s->goActive() : s->goDeactive();
    // The event goes out even when the layout has no such star part, so listeners still follow the
    // count.
    bus().dispatchEventWith(
        EngineEvents::COMPLITE_TARGET, false,
        vexel::Payload(nlohmann::json{{"type", "stars"}, {"count", number}, {"value", on}}));
}

std::shared_ptr<IngameScoreBarTarget> ScoreBar::star(int number) const {
    auto p = part("INGAME_SCOREBAR_TARGET__" + std::to_string(number));
    return p ? std::dynamic_pointer_cast<IngameScoreBarTarget>(p->object()) : nullptr;
}

void ScoreBar::destructor() {
    // Without `isMustRemove` the call changes nothing, which is how the fill and listeners outlive
    // a stage resize.
    if (!isMustRemove || isDestroyed()) return;
    points_.reset();
    nestlings_.reset();
    fill_.reset();
    OneLayoutElement::destructor();
}

}  // namespace nestora
