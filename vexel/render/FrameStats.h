#pragma once
// The counts of one drawn frame.

namespace vexel {

/// What one frame cost the renderer (for frame reports and benchmarks).
struct FrameStats {
    int drawCalls = 0;  // batches sent to the GPU
    int quads = 0;      // drawRect calls that reached the GPU
    int triangles = 0;  // triangles of all draws, quads included
    int uploads = 0;    // texture sources copied to the GPU
};

}  // namespace vexel
