#pragma once
// The bird chick the player brings down to the field's bottom.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/ActivatedBlock.h"

namespace nestora {

class RunningAwayAlgorithm;

/// Type "nestling" ("box" while caged). Removed only by the loss; falls like a stone and into
/// a closed cage; activates on the last row of the whole field, never while caged, and then
/// runs away: to its slot at the left, its free clip, then off the field. Trembles in the
/// window's top row. Its looks are the small bird of its species ("name" of the record, else
/// one of six at random), drawn with the cage while caged.
class Nestling : public ActivatedBlock {
public:
    explicit Nestling(const nlohmann::json& record);
    ~Nestling() override;

    void tremor();
    void stopTremor();
    void redraw() override;
    void run();
    void stopRun();
    /// Peels as the block does; a bird uncaged now falls, or runs away, in the same step.
    bool removeState(const std::string& kind) override;
    void setActive() override;
    bool isActivateAvailable() override;
    void simpleGraphics() override;
    void destructor() override;

    const std::string& nestlingName() const { return nestlingName_; }

protected:
    void play(const std::string& type, nlohmann::json params = nullptr) override;

private:
    void onFreeEnd();
    void onRunOffEnd();
    void fallPassAfterFreeing();
    /// The small bird of that pose with the cage halves, as a caged bird shows.
    void addCagedBird(const std::string& pose);

    std::unique_ptr<RunningAwayAlgorithm> activating_;
    std::string nestlingName_;
    std::unique_ptr<BlockAnimation> afraidAnimation_, runAnimation_;
};

}  // namespace nestora
