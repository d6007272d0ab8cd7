#pragma once
// What the tutorial's scripts frame on a level: the content its record must hold.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora::levelcheck {

class LevelGame;

/// A group the tutorial frames: the k-th stone of the colour whose group has exactly `size`
/// blocks (size 1: the k-th stone of the colour, whatever its group).
struct FramedGroup {
    std::string colour;
    int32_t size = 0;
    int32_t k = 1;
};

/// The framed content of one tutorial level (levels counted over the whole game).
struct TutorialFrame {
    int32_t level = 0;
    std::string lesson;  // what the step teaches (the README's table)
    std::string type;    // the level type the step needs, or empty
    std::vector<FramedGroup> groups;
    std::string blockType;  // the k-th block of this type is framed, or empty
    int32_t blockOrdinal = 0;
    int32_t grids = 0;                  // blocks under a grid the step frames
    std::vector<int32_t> windowBlocks;  // positions in the scan window's list of blocks it frames
    bool rocket = false;                // the step frames the cloud
    std::string booster;                // the booster the step teaches, or empty
};

/// Every tutorial level's frame, by level.
const std::vector<TutorialFrame>& tutorialFrames();
/// The frame of a level, or null when its tutorial frames nothing of the field.
const TutorialFrame* tutorialFrameOf(int32_t level);

/// What one level's initial field and record lack of its frame. Content whose block type the
/// game does not build is not demanded: it is named in `pending` instead.
struct FrameCheck {
    std::vector<std::string> missing;
    std::vector<std::string> pending;
};
FrameCheck checkTutorialFrame(const TutorialFrame& frame, const nlohmann::json& record, LevelGame& game);

/// Whether the block factory makes the block type.
bool blockTypeBuilt(const std::string& type);

}  // namespace nestora::levelcheck
