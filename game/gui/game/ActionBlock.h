#pragma once
// A block animation made of one atlas movie.

#include <memory>
#include <string>

#include "game/gui/game/IAnimationDestructing.h"
#include "game/gui/game/IAnimationExecuting.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/display/FrameClip.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// Plays the in-level atlas movie of its name (else the clip factory's); a one-shot movie
/// sends "finishAnimation" on the wrapper when it has played through, and the next execute
/// takes a fresh movie. An endless one loops from a random frame until destructor.
class ActionBlock : public vexel::DisplayGroup, public IAnimationExecuting, public IAnimationDestructing {
public:
    static inline const std::string DESTROY = "DESTROY";
    static inline const std::string COLOR = "COLOR";
    static inline const std::string MOULD_BLOCK_IN = "MOULD_BLOCK_IN";
    static inline const std::string AFRAID = "AFRAID";
    static inline const std::string RUN = "RUN";
    static inline const std::string FREE = "FREE";
    static inline const std::string BALL = "BALL0";
    static inline const std::string LIGHTING = "BUSTER_LIGHTING_BIG";

    explicit ActionBlock(const std::string& name, bool isInfinite = true);
    ~ActionBlock() override;

    void execute() override;
    void destructor() override;
    const std::shared_ptr<vexel::FrameClip>& bl() const { return movie_; }
    void setBl(std::shared_ptr<vexel::FrameClip> movie) { movie_ = std::move(movie); }
    /// The movie's height, or 76 without one.
    double movieHeight() const;

private:
    static std::shared_ptr<vexel::FrameClip> findMovie(const std::string& name);
    void onMovieComplete();

    std::string name_;
    bool isInfinite_;
    std::shared_ptr<vexel::FrameClip> movie_;
    vexel::Subscription completion_;
};

}  // namespace nestora
