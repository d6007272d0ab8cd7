#pragma once
// What a headless script drives: the program seen from outside.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vexel/geom/Geometry.h"

namespace vexel {

/// The program under a script. Pointer positions are window coordinates; time is virtual.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    /// Moves virtual time on by `ms`, running the frames that fall in it.
    virtual void advanceMs(int64_t ms) = 0;
    /// Runs `frames` frames (30 a second of virtual time).
    virtual void advanceFrames(int64_t frames) = 0;
    /// Waits in real time, for a bounded while, as long as network or file work is in flight,
    /// so replies arrive before virtual time runs out.
    virtual void waitForIo() = 0;

    virtual void pointerDown(Point window) = 0;
    virtual void pointerMove(Point window) = 0;
    virtual void pointerUp(Point window) = 0;
    /// One step of finger `id` (0 is the pointer above); a host without several fingers moves
    /// only finger 0.
    enum class FingerStep { Down, Move, Up };
    virtual void finger(int id, FingerStep step, Point window) {
        if (id != 0) return;
        if (step == FingerStep::Down)
            pointerDown(window);
        else if (step == FingerStep::Move)
            pointerMove(window);
        else
            pointerUp(window);
    }
    /// The centre, in window coordinates, of a visible touchable object of that name.
    virtual std::optional<Point> findTouchable(const std::string& name) = 0;
    /// A stage point in window coordinates (the same by default).
    virtual Point stageToWindow(Point stage) { return stage; }
    /// Whether an object of that name is on the stage and visible.
    virtual bool isVisible(const std::string& name) = 0;

    virtual void key(const std::string& name) = 0;
    virtual void text(const std::string& text) = 0;
    virtual void activate() = 0;
    virtual void deactivate() = 0;
    virtual void resize(int width, int height) = 0;
    /// Renders a frame and writes it as PNG; false with `error` set when that fails.
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
    /// Every log line so far, oldest first.
    virtual const std::vector<std::string>& logLines() const = 0;
    /// The script has finished with `quit`.
    virtual void quit() = 0;
    /// The player closes the window: the program gets its quit event, as from the window's close
    /// button (the exit handlers run); the script ends there.
    virtual void closeWindow() = 0;
};

}  // namespace vexel
