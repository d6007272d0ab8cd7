/*
 * Keeps the panel's count, species picture and goal state in step with the running level. Each
 * EGG_END_RUN event goes through onNestling, which reads the counts from the level afresh, updates
 * the picture and the text, and then reports a change of the goal. The last species is static, so
 * a newly built panel can show it again as its parts arrive.
 */
#include "game/gui/dialogs/elements/IngameBirdsContainer.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/FrameClip.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
// A static value would carry over from one test into the next, so it is cleared with the services.
const vexel::TestReset resetsLastBirds{vexel::ResetStage::Services,
                                       [] { IngameBirdsContainer::_lastBirds.reset(); }};

struct Counts {
    int32_t saved = 0;
    int32_t total = 0;
};

// Without a field or a level both numbers are 0 and the panel prints "0/0".
Counts counts() {
    auto field = Field::instance();
    auto level = field ? field->levelInfo() : nullptr;
    return level ? Counts{level->eggsSaveCount(), level->eggsCount()} : Counts{};
}

// A species part holds the element whose first child is the species' frame clip.
std::shared_ptr<vexel::FrameClip> speciesClip(const PartContainer& part) {
    auto element = std::dynamic_pointer_cast<vexel::DisplayGroup>(part.object());
    if (!element || element->numChildren() == 0) return nullptr;
    return std::dynamic_pointer_cast<vexel::FrameClip>(element->getChildAt(0));
}
}  // namespace

IngameBirdsContainer::IngameBirdsContainer()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    // The listener captures this, so the subscription must end before the panel does; destructor()
    // resets it first.
    nestlings_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::EGG_END_RUN, [this](const GameEvent& e) { onNestling(e); });
    show(KEY_FINISH);
}

void IngameBirdsContainer::onNewElementAdded(const std::string& partName) {
    if (partName == TEXT_PART) {
        printCount();
    } else if (partName.rfind(FREE_PART, 0) == 0) {
        // With "X" as the last species only "BIRD_SMALL_FREE_X" is shown; with none, every species
        // part starts hidden.
        setSpeciesPart(partName, _lastBirds && partName == FREE_PART + *_lastBirds);
    }
}

void IngameBirdsContainer::onNestling(const GameEvent& event) {
    const auto& data = event.data.data;
    const bool update = data->is_object() && data->contains("update");
    const Counts c = counts();
    // An event with "update" leaves the species alone as long as some nestling is saved. At a
    // count of 0 it is handled like a plain event: its name is taken, or the species is cleared
    // when it has none.
    if (!update || c.saved == 0) {
        if (data->is_object() && data->contains("name") && data["name"].is_string())
            _lastBirds = data["name"].get<std::string>();
        else
            _lastBirds.reset();
        showLastSpecies();
    }
    printCount();
    auto& bus = VexelGlobalEventDispatcher::instance();
    // targetReached_ makes this report crossings only. With a total of 10, going from 9 to 10
    // sends true, 11 sends nothing more, and falling back to 9 sends false.
    if (!targetReached_ && c.saved >= c.total) {
        targetReached_ = true;
        bus.dispatchEventWith(EngineEvents::COMPLITE_TARGET, false,
                              vexel::Payload(nlohmann::json{{"type", "pets"}, {"value", true}}));
    } else if (targetReached_ && c.saved < c.total) {
        targetReached_ = false;
        bus.dispatchEventWith(EngineEvents::COMPLITE_TARGET, false,
                              vexel::Payload(nlohmann::json{{"type", "pets"}, {"value", false}}));
    }
    // Equality is tested here, so 11 of 10 stays silent although the goal still counts as reached.
    if (c.saved == c.total) ScreenSources::sound(GOAL_SOUND);
}

void IngameBirdsContainer::showLastSpecies() {
    if (!dialog()) return;
    for (const auto& child : dialog()->children()) {
        const std::string& name = child->name();
        if (name.find(FREE_PART) != std::string::npos)
            setSpeciesPart(name, _lastBirds && name == FREE_PART + *_lastBirds);
    }
}

// Only the shown species animates: a hidden one's clip leaves the scheduler.
void IngameBirdsContainer::setSpeciesPart(const std::string& partName, bool shown) {
    auto p = part(partName);
    if (!p) return;
    p->setVisible(shown);
    auto clip = speciesClip(*p);
    if (!clip) return;
    auto& animator = vexel::Animator::shared();
    if (shown) {
        clip->play();
        // The same species can be shown several times in a row, so the clip is added only when the
        // animator does not hold it yet.
        if (!animator.contains(clip.get())) animator.add(clip);
    } else {
        clip->pause();
        animator.remove(clip.get());
    }
}

void IngameBirdsContainer::printCount() {
    const Counts c = counts();
    TextDialogCreater::setText(dialog().get(), dialogKey, TEXT_PART, "",
                               std::to_string(c.saved) + "/" + std::to_string(c.total),
                               TextDialogCreater::SET_THIS);
}

// Does nothing until isMustRemove is set, and nothing a second time. The animator is shared and
// outlives the panel, so the clips are taken out of it while the children can still be walked,
// before the base class tears the dialog down.
void IngameBirdsContainer::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    nestlings_.reset();
    if (dialog())
        for (const auto& child : dialog()->children())
            if (auto p = std::dynamic_pointer_cast<PartContainer>(child))
                if (auto clip = speciesClip(*p)) vexel::Animator::shared().remove(clip.get());
    BaseVexelDialog::destructor();
}

}  // namespace nestora
