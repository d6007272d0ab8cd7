#pragma once
// A picture drawn on the CPU: filled, holes erased through a soft edge, then shown as a texture.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vexel/textures/Texture.h"

namespace vexel {

/// RGBA pixels in memory that shapes are drawn into before the picture is uploaded: fill,
/// erase of rounded rectangles and circles through a box blur (the erased shape's alpha
/// takes away from the pixels' alpha, so a blurred shape leaves a soft-edged hole), and
/// upload as a texture. Coordinates and sizes are in the image's own pixels.
class CpuImage {
public:
    CpuImage(int width, int height);

    int width() const { return pixels_.width; }
    int height() const { return pixels_.height; }
    const PixelBuffer& pixels() const { return pixels_; }

    /// Every pixel the colour 0xRRGGBB at the opacity (0..1).
    void fill(uint32_t rgb, double alpha);
    /// Erases a rectangle at (x, y) of w x h whose corners are ellipses of ellipseW x ellipseH
    /// (whole widths, as a drawing API takes them), its edge blurred by `blur` pixels both ways.
    void eraseRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH,
                        double blur);
    /// Erases a circle, its edge blurred by `blur` pixels both ways.
    void eraseCircle(double cx, double cy, double radius, double blur);
    /// A texture of a copy of the pixels (drawn at `scale` pixels per point).
    std::shared_ptr<Texture> upload(const std::string& name, double scale) const;

    /// Box blur of a coverage mask (0..1 per pixel, width x height) by a box `amount` pixels
    /// wide (fractions weigh the edge pixels in part), `passes` times along x and then y.
    static void boxBlur(std::vector<float>& mask, int width, int height, double amountX, double amountY,
                        int passes);

    /// Passes of the blur at best quality.
    static constexpr int BLUR_PASSES = 3;

private:
    template <class Inside>
    void eraseShape(double left, double top, double right, double bottom, double blur, Inside inside);

    PixelBuffer pixels_;
};

}  // namespace vexel
