#pragma once
// The spoon booster's effect: a spoon scooping jelly of the target's colours.

#include <optional>
#include <string>
#include <vector>

#include "game/gui/game/boosters/BoosterEffectClip.h"

namespace nestora {

/// The spoon ("LOJKA_ANIMATION", oriented): cycles its show loop; its action calls the middle
/// callback at frame 65. A jelly part shows the target's colours as they were when the part
/// was added: one colour c gives "BUSTER_LOJKA_JELLY_c"; two give the half jelly of the first
/// and the full jelly of the second; none or more give no jelly.
class LojkaAnimation : public BoosterEffectClip {
public:
    explicit LojkaAnimation(const std::shared_ptr<Block>& target = nullptr);

    void changeBlock(const std::shared_ptr<Block>& block) override;
    void action(Callback finish, MiddleCallback middle) override;
    void disappear(Callback then = nullptr) override;
    void onNewElementAdded(const std::string& partName) override;

    static constexpr int32_t MIDDLE_FRAME = 65;
    static inline const std::string JELLY = "BUSTER_LOJKA_JELLY_";
    static inline const std::string HALF_JELLY = "BUSTER_LOJKA_JELLY_HALF_";
    /// Whether the jelly part shows for that colour list.
    static bool showsJelly(const std::string& partName,
                           const std::optional<std::vector<std::string>>& colors);

protected:
    void afterDraw() override;

private:
    const std::vector<std::string> arrNamesToHide_;
    std::optional<std::vector<std::string>> blockColors_;
};

}  // namespace nestora
