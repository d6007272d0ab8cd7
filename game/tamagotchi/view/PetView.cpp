/*
 * Draws the pet for its current state and lets it speak. A state change first replaces the clip,
 * then picks a phrase from the state and the model's last state, item and needs, and shows it in a
 * bubble that is built once and reused. While asleep the bird is placed inside its home and a
 * second clip is laid over this view, so the current clip is not always a child of it. The model
 * is held weakly, and without it the view still animates but stays silent.
 */
#include "game/tamagotchi/view/PetView.h"

#include <limits>

#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/BaseVexelElement.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/tamagotchi/PetKinds.h"
#include "game/tamagotchi/PetStates.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "game/tamagotchi/items/PetItemBase.h"
#include "game/tamagotchi/view/PetViewAnimation.h"
#include "game/utils/DelayedFunction.h"
#include "game/utils/GameRandom.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"

namespace nestora {

namespace {

constexpr double BUBBLE_X = 100;
// Carries the same shift as the clips, so the bubble keeps its distance to the bird when that
// constant changes.
constexpr double BUBBLE_Y = -125 + PetView::VERTICAL_SHIFT;
const std::string SPEECH_KEY = "BIRDS_SPEECH";
const std::string SLEEP_OVERLAY = "PTENEC_HOME_SLEEP";

/// The bubble: one layout element whose three shapes are switched by the phrase.
class SpeechBubble final : public BaseVexelElement {
public:
    explicit SpeechBubble(std::shared_ptr<const nlohmann::json> layout)
        : BaseVexelElement(SPEECH_KEY, std::move(layout)) {}
};

}  // namespace

// An empty word selects the plain clip. Some states share a clip: going to sleep uses the walk,
// and fetching an item uses the fast run.
const std::map<std::string, std::string> PetView::PETSTATE_JSONNAME_MAP = {
    {PetStates::IDLE, ""},          {PetStates::PRE_FOLLOW_CURSOR, ""},    {PetStates::IDLE_HUNGRY, "GOLOD"},
    {PetStates::IDLE_SAD, "SKUKA"}, {PetStates::WALKING, "WALK"},          {PetStates::GO_TO_SLEEP, "WALK"},
    {PetStates::DANCING, "FREE"},   {PetStates::FOLLOW_CURSOR, "RUNFAST"}, {PetStates::GET_ITEM, "RUNFAST"},
    {PetStates::SLEEP, "SLEEP"}};

PetView::PetView(std::shared_ptr<TamagotchiModel> model) : model_(model) {
    setName("PetView");
    if (model && !model->petSpecies.empty())
        petSpecies = model->petSpecies;
    else
        petSpecies = GameRandom::cosmetic().unit() < 0.5 ? PetSpecies::PAVLIN : PetSpecies::OWL;
}

// Dancing gives "BIRD_SMALL_FREE_" plus the species. Idle states with an empty word, and states
// not in the map, give "BIRD_SMALL_" plus the species.
std::string PetView::clipName(const std::string& state, const std::string& species) {
    const auto it = PETSTATE_JSONNAME_MAP.find(state);
    const std::string word = it == PETSTATE_JSONNAME_MAP.end() ? std::string() : it->second;
    return "BIRD_SMALL_" + (word.empty() ? std::string() : word + "_") + species;
}

// Returns a key for a list of phrases, or a single text when `fixed` is set; setState() picks the
// bubble method by that flag. An empty result means the bird says nothing.
std::string PetView::phraseFor(const std::string& state, const std::string& last, const std::string& itemType,
                               double hunger, double happiness, bool& fixed) {
    fixed = false;
    if (state == PetStates::DANCING) {
        if (last == PetStates::FOLLOW_CURSOR) return "CURSOR_CACHED";
        if (last == PetStates::GET_ITEM)
            return itemType == TamagotchiModel::ITEM_TYPE_FOOD ? "MEAL_TEXT" : "TOY_TEXT";
        return "";
    }
    if (state == PetStates::PRE_FOLLOW_CURSOR) return "PRE_FOLLOW_CURSOR";
    if (state == PetStates::FOLLOW_CURSOR) return "FOLLOW_CURSOR";
    if (state == PetStates::IDLE) {
        // The order decides: a chase that just ended comes before the needs, and food before
        // happiness. Hunger 80 with happiness 90 gives "IDLE_FED", while exactly 70 in both gives
        // "IDLE_NORMAL".
        if (last == PetStates::FOLLOW_CURSOR) return "CURSOR_NOT_CACHED";
        if (hunger > 70) return "IDLE_FED";
        if (happiness > 70) return "IDLE_HAPPY";
        return "IDLE_NORMAL";
    }
    if (state == PetStates::IDLE_HUNGRY) return "IDLE_HUNGRY";
    if (state == PetStates::IDLE_SAD) return "IDLE_SAD";
    fixed = true;
    if (state == PetStates::SLEEP) return SLEEP_TEXT;
    if (state == PetStates::WALKING) return WALK_TEXT;
    fixed = false;
    return "";
}

// Splits an entry into its text and bubble shape. The marker is a literal backslash followed by
// "ns", not a line break, and the shape is the digit before the last character. The entry "Hi!
// (\ns2)" gives shape 2, and the cut two characters before the marker leaves "Hi!".
PetPhrase PetView::parsePhrase(const std::string& item) {
    static const std::string MARKER = "\\ns";
    PetPhrase phrase;
    if (item.size() >= 2) {
        const char digit = item[item.size() - 2];
        phrase.shape = digit >= '0' && digit <= '9' ? digit - '0' : 0;
    } else {
        phrase.shape = 0;
    }
    // Entries without a usable digit, or with 0 or 4 to 9, fall back to the first shape.
    if (phrase.shape < 1 || phrase.shape > 3) phrase.shape = 1;
    std::string text = item;
    // A marker closer than two characters to the start leaves an empty text; subtracting there
    // would wrap the unsigned position.
    if (const size_t at = text.find(MARKER); at != std::string::npos)
        text = text.substr(0, at >= 2 ? at - 2 : 0);
    while (text.size() > 1 && (text[0] == '\r' || text[0] == '\n')) text.erase(0, 1);
    phrase.text = text;
    return phrase;
}

std::shared_ptr<const nlohmann::json> PetView::getJSONByState(const std::string& state) const {
    return ScreenSources::object(clipName(state, petSpecies));
}

// Takes the member by reference and nulls it, so a repeated call does nothing. The clip removes
// itself from whichever parent it has, this view or the home.
void PetView::dropClip(std::shared_ptr<PetViewAnimation>& clip) {
    if (!clip) return;
    clip->removeFromParent();
    clip->destructor();
    clip.reset();
}

void PetView::setCurrentAnimation(const std::string& state) {
    // Both clips go before any early return, so an empty state or a missing clip leaves no bird on
    // screen.
    dropClip(current_);
    dropClip(sleepOverlay_);
    if (state.empty()) return;
    auto clip = getJSONByState(state);
    if (!clip) {
        Log::add("[PetView] no clip " + clipName(state, petSpecies));
        return;
    }
    current_ = std::make_shared<PetViewAnimation>(clip, petSpecies);
    current_->setY(VERTICAL_SHIFT);
    const auto model = model_.lock();
    auto home = model ? model->getPetHome() : nullptr;
    if (state == PetStates::SLEEP && home) {
        // Goes just above the home's first child, or to index 0 when the home is empty, where
        // index 1 would be out of range.
        home->addChildAt(current_, std::min(1, home->numChildren()));
        // Inside the home the bird faces one fixed way, whatever the look direction.
        current_->setScaleX(1);
        current_->setY(current_->y() - (petSpecies == PetSpecies::PAVLIN ? 15 : 10));
    } else {
        // A sleeping bird without a home is also shown here, in the view itself.
        addChild(current_);
        current_->setScaleX(lookDirection_);
    }
    if (state != PetStates::SLEEP) return;
    auto overlay = ScreenSources::object(SLEEP_OVERLAY);
    if (!overlay) {
        Log::add("[PetView] no clip " + SLEEP_OVERLAY);
        return;
    }
    sleepOverlay_ = std::make_shared<PetViewAnimation>(overlay, petSpecies);
    // Raised by three quarters of its height: a height of 100 gives y -75.
    sleepOverlay_->setY(-0.75 * sleepOverlay_->height());
    addChild(sleepOverlay_);
}

void PetView::setState(const std::string& state) {
    setCurrentAnimation(state);
    bool fixed = false;
    const auto model = model_.lock();
    const std::string phrase = model ? phraseFor(state, model->lastState(), model->lastUsedItemType,
                                                 model->hunger(), model->happiness(), fixed)
                                     : std::string();
    // A bubble already showing is left alone and still hides at its own time.
    if (phrase.empty()) return;
    if (fixed)
        addSpeechBubble(phrase, 1);
    else
        addSpeechBubbleType(phrase);
}

void PetView::addSpeechBubbleType(const std::string& key) {
    const auto list = LangData::getTextsVector(key);
    if (list.empty()) return;  // a text without marked phrases: nothing to say
    // A list of 4 and a draw of 0.6 give 2.4, hence index 2. The clamp in the next statement
    // covers a draw that reaches the end.
    const auto index = static_cast<size_t>(static_cast<double>(list.size()) * GameRandom::cosmetic().unit());
    const PetPhrase phrase = parsePhrase(list[std::min(index, list.size() - 1)]);
    addSpeechBubble(phrase.text, phrase.shape);
}

void PetView::addSpeechBubble(const std::string& text, int kind) {
    // Built on the first phrase only. If the layout is missing nothing is stored, so the next
    // phrase tries again.
    if (!bubble_) {
        auto layout = ScreenSources::object(SPEECH_KEY);
        if (!layout) {
            Log::add("[PetView] no clip " + SPEECH_KEY);
            return;
        }
        bubble_ = std::make_shared<SpeechBubble>(layout);
        bubble_->show(BaseConstructor::KEY_FINISH);
        bubble_->setPosition(BUBBLE_X, BUBBLE_Y);
    }
    // Any kind other than 2 or 3 uses the first shape, and exactly one shape is made visible.
    const std::string shown = kind == 3 ? "SPEECH3" : kind == 2 ? "SPEECH2" : "SPEECH1";
    for (const char* shape : {"SPEECH1", "SPEECH2", "SPEECH3"})
        if (auto part = bubble_->part(shape)) part->setVisible(shape == shown);
    addChild(bubble_);  // on top of the clips
    bubble_->setVisible(true);
    bubbleText_ = LangData::get(text);
    TextDialogCreater::setText(bubble_->dialog().get(), SPEECH_KEY, "TEXT_BIRDS_SPEECH", "", bubbleText_,
                               TextDialogCreater::SET_THIS_AS);
    if (!hideLater_.valid()) {
        // One handle for the view's life: a newer phrase moves the pending hide instead of adding one.
        std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
        hideLater_ = FunctionHandle::of([weak] {
            if (auto self = std::dynamic_pointer_cast<PetView>(weak.lock())) self->hideBubble();
        });
    }
    DelayedFunction::doLater(hideLater_, nullptr, BUBBLE_MS, false, true);
}

void PetView::hideBubble() {
    if (bubble_) bubble_->setVisible(false);
}

void PetView::setLookDirection(int direction) {
    lookDirection_ = direction < 0 ? -1 : 1;
    // Only a clip standing in this view is turned; one lying in the home keeps its fixed scale.
    // The direction is stored either way and applied to the next clip.
    if (current_ && current_->parent() == this) current_->setScaleX(lookDirection_);
}

void PetView::updateBaseDialogPosition() {
    if (current_) current_->updateBaseDialogPosition();
    if (sleepOverlay_) sleepOverlay_->updateBaseDialogPosition();
}

int64_t PetView::sortY() const {
    // While the sleep overlay is up the key is the largest 32-bit value, which puts the view after
    // anything sorted by an ordinary y.
    if (sleepOverlay_) return std::numeric_limits<int32_t>::max();
    return static_cast<int64_t>(y());
}

}  // namespace nestora
