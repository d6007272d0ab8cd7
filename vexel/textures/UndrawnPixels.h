#pragma once
// Whether pictures that can be decoded again hold their pixels before they are drawn.

namespace vexel {

class TextureSource;

/// On (the default) where frames are drawn: a decoded picture keeps its pixels until the renderer
/// has its copy, so the first frame that shows it only uploads. A headless run that draws only its
/// screenshots turns it off: a loaded atlas then holds no pixels until a screenshot draws it, when
/// it is decoded again from its file.
void keepUndrawnPixels(bool keep);
bool undrawnPixelsKept();

/// Gives back the pixels of a source that can rebuild them (its restore step set) when undrawn
/// pixels are not kept; otherwise leaves them.
void releaseUndrawnPixels(TextureSource& source);

}  // namespace vexel
