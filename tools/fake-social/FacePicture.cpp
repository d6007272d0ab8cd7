/*
 * Draws a 64 by 64 pixel face for a user id and returns it as PNG bytes in a string. The hash of
 * the id sets only the skin colour; the features come from testing each pixel against fixed
 * circles.
 */
#include <functional>
#include <string>

#include "tools/fake-social/FakeSocialProvider.h"
#include "vexel/textures/ImageDecoder.h"

namespace nestora::fakesocial {

std::string facePicture(const std::string& id) {
    constexpr int kSide = 64;
    const size_t hash = std::hash<std::string>{}(id);
    // The remainders keep each channel within a byte: red 200 to 249, green 150 to 209, blue 100
    // to 179.
    const uint8_t skin[3] = {static_cast<uint8_t>(200 + hash % 50),
                             static_cast<uint8_t>(150 + (hash >> 8) % 60),
                             static_cast<uint8_t>(100 + (hash >> 16) % 80)};
    vexel::PixelBuffer pixels(kSide, kSide);
    const auto inCircle = [](int x, int y, double cx, double cy, double r) {
        const double dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= r * r;
    };
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = pixels.at(x, y);
            const bool eye = inCircle(x, y, 22, 26, 4) || inCircle(x, y, 42, 26, 4);
            // The mouth is a circle minus the same circle moved up by 4: at x = 32 it covers y =
            // 49 to 52. The limit y > 40 trims its tips.
            const bool mouth = inCircle(x, y, 32, 38, 14) && !inCircle(x, y, 32, 34, 14) && y > 40;
            const bool face = inCircle(x, y, 32, 32, 28);
            const uint8_t colour[3] = {eye || mouth ? uint8_t{60} : skin[0],
                                       eye || mouth ? uint8_t{40} : skin[1],
                                       eye || mouth ? uint8_t{40} : skin[2]};
            p[0] = face ? colour[0] : 90;
            p[1] = face ? colour[1] : 160;
            p[2] = face ? colour[2] : 220;
            p[3] = 255;
        }
    }
    const auto bytes = vexel::ImageDecoder::encodePng(pixels);
    // A failed encoding gives an empty string.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}  // namespace nestora::fakesocial
