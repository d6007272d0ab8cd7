/*
 * Appends an entry to calls for each drawing, clip, mask and filter request in the order received,
 * so tests can check nesting as well as geometry. Local rectangles are mapped through the matrix
 * that comes with them, while clip and filter bounds already arrive in stage space. Flattening
 * requests are only counted.
 */
#pragma once
// A painter that writes down what it is asked to draw.

#include <string>
#include <vector>

#include "vexel/display/DisplayNode.h"
#include "vexel/display/Painter.h"

namespace vexel::testing {

struct PaintCall {
    std::string kind;  // "rect", "image", "clip", "unclip", "mask", "unmask", "filter", "unfilter"
    Rect stageRect;    // drawn rectangle or clip, in stage space
    uint32_t tint = 0;
    double alpha = 0;
    // Not owned, so it is good for comparing with a texture that the test itself keeps alive.
    const Texture* texture = nullptr;
};

class RecordingPainter : public Painter {
public:
    std::vector<PaintCall> calls;
    bool serveFlattened = false;
    int flattenedBegins = 0;
    int flattenedEnds = 0;

    void drawRect(const Matrix& toStage, const Rect& localRect, const Texture* texture, uint32_t tint,
                  double alpha, BlendMode) override {
        calls.push_back({"rect", toStage.applyToRect(localRect), tint, alpha, texture});
    }
    void drawImage(const Matrix& toStage, const Rect& localRect, const Texture* texture, uint32_t tint,
                   double alpha, BlendMode, bool) override {
        calls.push_back({"image", toStage.applyToRect(localRect), tint, alpha, texture});
    }
    void drawTriangles(const std::vector<PaintVertex>&, const std::vector<int>&, const TextureSource*,
                       BlendMode) override {
        calls.push_back({"triangles", {}, 0, 0, nullptr});
    }
    void pushClip(const Rect& stageRect) override { calls.push_back({"clip", stageRect}); }
    void popClip() override { calls.push_back({"unclip", {}}); }
    void pushMask(DisplayNode& mask, const Matrix& parentToStage) override {
        // The mask's bounds already include its own position and rotation, which leaves only the
        // parent's matrix to apply. A rotated mask is recorded as the upright rectangle around it.
        calls.push_back({"mask", parentToStage.applyToRect(mask.getBounds(nullptr))});
    }
    void popMask() override { calls.push_back({"unmask", {}}); }
    void pushFilter(const Filter&, const Rect& stageBounds) override {
        calls.push_back({"filter", stageBounds});
    }
    void popFilter() override { calls.push_back({"unfilter", {}}); }
    bool beginFlattened(const DisplayNode&, uint64_t, const Matrix&, double) override {
        ++flattenedBegins;
        // True tells the node that its cached drawing was used, so it draws nothing and skips
        // endFlattened(). False makes it draw and then call endFlattened().
        return serveFlattened;
    }
    void endFlattened(const DisplayNode&) override { ++flattenedEnds; }

    std::vector<std::string> kinds() const {
        std::vector<std::string> k;
        for (const auto& c : calls) k.push_back(c.kind);
        return k;
    }
};

}  // namespace vexel::testing
