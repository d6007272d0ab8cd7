#pragma once
// The pet on the nursery's scene.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/tamagotchi/IPetView.h"
#include "game/utils/FunctionHandle.h"
#include "vexel/display/DisplayGroup.h"

namespace nestora {

class BaseVexelElement;
class PetViewAnimation;
class TamagotchiModel;

/// One phrase of a phrase list: its text and bubble shape (1 to 3).
struct PetPhrase {
    std::string text;
    int shape = 1;
};

/// The pet as the player sees it: the looping clip of its state and species, mirrored to the
/// side it looks at, inside the nest with rising "Z" letters while it sleeps, and a speech
/// bubble for a few seconds whenever the state changes. The model drives it through `IPetView`.
class PetView : public vexel::DisplayGroup, public IPetView {
public:
    /// State name to clip word.
    static const std::map<std::string, std::string> PETSTATE_JSONNAME_MAP;
    static inline const std::string SLEEP_TEXT = "Сплю сном программиста";
    static inline const std::string WALK_TEXT = "Я просто гуляю";
    static constexpr int VERTICAL_SHIFT = -15;
    static constexpr uint32_t BUBBLE_MS = 5000;

    /// Takes the model's species, or a random one kept for the view's life.
    explicit PetView(std::shared_ptr<TamagotchiModel> model);

    /// "BIRD_SMALL_" + word + "_" (when the word is not empty) + species.
    static std::string clipName(const std::string& state, const std::string& species);
    /// The phrase list key (or fixed text, with `fixed` set) for a new state; empty for none.
    static std::string phraseFor(const std::string& state, const std::string& lastState,
                                 const std::string& lastItemType, double hunger, double happiness,
                                 bool& fixed);
    /// One item of a phrase list as shown: the shape digit read, the marker and the line breaks cut.
    static PetPhrase parsePhrase(const std::string& item);

    // IPetView.
    void setGlobalCursorXY(double, double) override {}
    void addSpeechBubble(const std::string& text, int kind = 1) override;
    void sleep() override {}
    void wakeUp() override {}
    void setHunger(double) override {}
    void setHappiness(double) override {}
    void setState(const std::string& state) override;
    void onAbilitiesChanged() override {}
    double x() const override { return DisplayNode::x(); }
    void setX(double value) override { DisplayNode::setX(value); }
    double y() const override { return DisplayNode::y(); }
    void setY(double value) override { DisplayNode::setY(value); }
    void setLookDirection(int direction) override;

    std::shared_ptr<const nlohmann::json> getJSONByState(const std::string& state) const;
    void setCurrentAnimation(const std::string& state);
    void updateBaseDialogPosition();
    /// Drawn above everything while asleep.
    int64_t sortY() const;
    /// Picks a phrase of the list key and shows it.
    void addSpeechBubbleType(const std::string& key);

    std::string petSpecies;
    int lookDirection() const { return lookDirection_; }
    const std::shared_ptr<PetViewAnimation>& currentAnimation() const { return current_; }
    const std::shared_ptr<PetViewAnimation>& sleepOverlay() const { return sleepOverlay_; }
    /// The bubble (null before the first phrase).
    const std::shared_ptr<BaseVexelElement>& speechBubble() const { return bubble_; }
    /// The text last given to the bubble.
    const std::string& bubbleText() const { return bubbleText_; }

private:
    void dropClip(std::shared_ptr<PetViewAnimation>& clip);
    void hideBubble();

    std::weak_ptr<TamagotchiModel> model_;  // the model keeps its views: no cycle
    std::shared_ptr<PetViewAnimation> current_;
    std::shared_ptr<PetViewAnimation> sleepOverlay_;
    std::shared_ptr<BaseVexelElement> bubble_;
    std::string bubbleText_;
    int lookDirection_ = 1;
    FunctionHandle hideLater_;
};

}  // namespace nestora
