/*
 * Turns a level's rule object into what a dialog's goal row shows. The level's kind is found by
 * casting the info to IGetPercent or ISaveEgg, and that choice drives the text, the icon frame and
 * the test for a met goal. Each helper works on a part looked up by name in the dialog it is given
 * and keeps no state between calls.
 */
#include "game/gui/dialogs/LevelGoalParts.h"

#include "game/figures/JsonValue.h"
#include "game/figures/levels/IGetPercent.h"
#include "game/figures/levels/ISaveEgg.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/utils/GameUtils.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

namespace {

void showFrame(BaseConstructor& dialog, const std::string& partName, int frame) {
    auto part = dialog.part(partName);
    if (!part) return;
    auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(part->object());
    // Frames count from 0: a two-frame clip accepts 0 and 1, while 2 or -1 leaves it on its
    // present frame.
    if (clip && frame >= 0 && frame < clip->numFrames()) clip->setCurrentFrame(frame);
}

}  // namespace

int32_t LevelGoalParts::starPoint(const LevelInfo& info, int32_t index) {
    // A table of two entries answers indexes 0 and 1; index 2, like an absent table, gives 0
    // instead of a read past the end.
    if (!info.starPoints || !info.starPoints->is_array() || index < 0 ||
        static_cast<size_t>(index) >= info.starPoints->size())
        return 0;
    return JsonValue::toInt((*info.starPoints)[static_cast<size_t>(index)]);
}

bool LevelGoalParts::goalMet(const LevelInfo& info) {
    // Reaching the target exactly is enough: 80 percent meets a goal of 80, 79 does not.
    if (auto* percent = dynamic_cast<const IGetPercent*>(&info))
        return percent->percent() >= percent->blocksPercent();
    if (auto* eggs = dynamic_cast<const ISaveEgg*>(&info)) return eggs->eggsSaveCount() >= eggs->eggsCount();
    return false;
}

void LevelGoalParts::fillGoalText(BaseConstructor& dialog, const std::string& partName,
                                  const LevelInfo& info) {
    std::string key, value;
    if (auto* eggs = dynamic_cast<const ISaveEgg*>(&info)) {
        key = eggs->eggsCount() == 1 ? "TEXT_SAVE_PETS_7_ONE" : "TEXT_SAVE_PETS_7";
        value = std::to_string(eggs->eggsCount());
    } else if (auto* percent = dynamic_cast<const IGetPercent*>(&info)) {
        key = "TEXT_SAVE_PETS_8";
        value = std::to_string(percent->blocksPercent());
    } else {
        // A level of neither kind returns before setText, which is what keeps the part's own text.
        return;
    }
    TextDialogCreater::setText(dialog.dialog().get(), dialog.dialogKey, partName, key, value,
                               TextDialogCreater::SET_ZERO_AS);
}

void LevelGoalParts::fillPointsText(BaseConstructor& dialog, const std::string& partName, int32_t points) {
    TextDialogCreater::setText(dialog.dialog().get(), dialog.dialogKey, partName, "TEXT_SAVE_PETS_6",
                               GameUtils::formatText000(std::to_string(points)),
                               TextDialogCreater::SET_ZERO_AS);
}

void LevelGoalParts::showGoalIcon(BaseConstructor& dialog, const std::string& partName, const LevelInfo& info,
                                  int otherFrame) {
    if (dynamic_cast<const IGetPercent*>(&info))
        showFrame(dialog, partName, 0);
    else if (dynamic_cast<const ISaveEgg*>(&info))
        showFrame(dialog, partName, 1);
    else
        showFrame(dialog, partName, otherFrame);
}

void LevelGoalParts::showPointsIcon(BaseConstructor& dialog, const std::string& partName) {
    showFrame(dialog, partName, 2);
}

void LevelGoalParts::replaceMark(BaseConstructor& dialog, const std::string& partName,
                                 const std::string& markKey) {
    auto part = dialog.part(partName);
    if (!part) return;
    auto& create = ScreenSources::get().elementsCreatorGet;
    // The elements creator is asked first, with the dialog's states; getDialogElement is the
    // fallback. When neither supplies an element, the old mark stays in place.
    auto mark = create ? create(markKey, dialog.states) : nullptr;
    if (!mark) mark = ScreenSources::ask(ScreenSources::get().getDialogElement, markKey);
    if (!mark) return;
    // The old mark is removed only once its replacement exists, so a failed lookup does not leave
    // the part empty.
    if (auto old = part->object()) {
        part->removeChild(old.get());
        old->dispose();
    }
    mark->setName(markKey);
    part->addChild(mark);
}

}  // namespace nestora
