/*
 * One process-wide flag decides whether releaseUndrawnPixels drops a source's pixels or does
 * nothing.
 */
#include "vexel/textures/UndrawnPixels.h"

#include "vexel/runtime/TestReset.h"
#include "vexel/textures/Texture.h"

namespace vexel {

namespace {
bool& kept() {
    static bool keep = true;
    return keep;
}
const TestReset resetsUndrawnPixels{ResetStage::Platform, [] { kept() = true; }};
}  // namespace

void keepUndrawnPixels(bool keep) {
    // Affects later releaseUndrawnPixels calls only; sources already passed through are not
    // revisited.
    kept() = keep;
}

bool undrawnPixelsKept() {
    return kept();
}

void releaseUndrawnPixels(TextureSource& source) {
    if (!kept()) source.releasePixels();
}

}  // namespace vexel
