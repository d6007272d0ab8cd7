#pragma once
// A small bird that stays in its cell: a nestling's look and the returned pet the player carries.

#include <memory>
#include <string>

#include "vexel/display/DisplayGroup.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

/// The bird of its part name ("BIRD_SMALL_" + species, or a pose of it), playing, centred in a
/// cell. Its size is always the cell's, 70 x 76, whatever the picture measures, so the field
/// centres it under a finger by that size. It survives being taken off and put back on the
/// display list; its owner frees it with `destructor`. The shared layout of all the birds'
/// poses ("LIL_BIRD") is not in the content yet, so the bird is the species' clip alone and the
/// cage halves are not drawn.
class LilBird : public vexel::DisplayGroup {
public:
    static constexpr double WIDTH = 70;
    static constexpr double HEIGHT = 76;

    explicit LilBird(std::string birdName, bool cage = false);
    const std::string& birdName() const { return birdName_; }
    bool cage() const { return cage_; }
    /// The bird's clip, or null when no atlas holds the name.
    const std::shared_ptr<vexel::FrameClip>& bird() const { return bird_; }
    void destructor();

private:
    std::string birdName_;
    bool cage_;
    std::shared_ptr<vexel::FrameClip> bird_;
};

}  // namespace nestora
