/*
 * Parses SVG text with librsvg, draws it on a cairo surface of exactly the requested size and
 * converts the pixels to the straight-alpha layout of Image. Each failure sets `error` and
 * releases what was created so far before returning nothing.
 */
#include "tools/picture-compiler/lib/SvgRenderer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace nestora::art {

std::optional<Image> SvgRenderer::render(const std::string& svgText, int width, int height,
                                         std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "empty picture size";
        return std::nullopt;
    }
    GError* gerr = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()),
                                                   static_cast<gsize>(svgText.size()), &gerr);
    if (!handle) {
        error = gerr ? gerr->message : "unreadable SVG";
        if (gerr) g_error_free(gerr);
        return std::nullopt;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerr);
    // Context and handle are finished with whether or not drawing worked; the surface must live
    // until its pixels are copied.
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        error = gerr ? gerr->message : "SVG did not render";
        if (gerr) g_error_free(gerr);
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    // Flushing completes pending drawing before the pixel memory is read directly.
    cairo_surface_flush(surface);
    Image img(width, height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Rows may be padded, so each one is found by the stride and not by width * 4.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            uint32_t argb = row[x];
            uint32_t a = argb >> 24;
            uint8_t* d = img.pixel(x, y);
            d[3] = static_cast<uint8_t>(a);
            // Leaving here for clear pixels also avoids dividing by zero below.
            if (a == 0) continue;
            // cairo stores premultiplied colour; pictures are kept with straight alpha.
            d[0] = static_cast<uint8_t>((((argb >> 16) & 0xFF) * 255 + a / 2) / a);
            // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 =
            // 128.
            d[1] = static_cast<uint8_t>((((argb >> 8) & 0xFF) * 255 + a / 2) / a);
            d[2] = static_cast<uint8_t>(((argb & 0xFF) * 255 + a / 2) / a);
        }
    }
    cairo_surface_destroy(surface);
    return img;
}

}  // namespace nestora::art
