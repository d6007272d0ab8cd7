#include "game/gui/tutorial/TipPlacement.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace nestora {

namespace {

using Span = std::pair<double, double>;

/// The stretches of [from, to] that none of the spans covers.
std::vector<Span> gaps(double from, double to, std::vector<Span> taken) {
    std::sort(taken.begin(), taken.end());
    std::vector<Span> out;
    double at = from;
    for (const auto& [a, b] : taken) {
        if (a > at) out.emplace_back(at, std::min(a, to));
        at = std::max(at, b);
        if (at >= to) break;
    }
    if (at < to) out.emplace_back(at, to);
    return out;
}

bool clearOf(const vexel::Rect& box, const std::vector<vexel::Rect>& rects) {
    return std::none_of(rects.begin(), rects.end(),
                        [&](const vexel::Rect& r) { return TipPlacement::overlaps(box, r); });
}

bool inside(const vexel::Rect& box, const vexel::Rect& screen) {
    return box.x >= screen.x - 0.5 && box.y >= screen.y - 0.5 &&
           box.x + box.width <= screen.x + screen.width + 0.5 &&
           box.y + box.height <= screen.y + screen.height + 0.5;
}

/// The best free band for the tip among the rectangles: across the screen between their
/// heights, or down the screen between their widths.
std::optional<TipPlacement::Spot> bestBand(const vexel::Rect& screen, const vexel::Rect& tip,
                                           const std::vector<vexel::Rect>& rects) {
    std::vector<Span> ys, xs;
    for (const auto& r : rects) {
        ys.emplace_back(r.y, r.y + r.height);
        xs.emplace_back(r.x, r.x + r.width);
    }
    const vexel::Point wanted{tip.x + tip.width / 2, tip.y + tip.height / 2};
    std::optional<TipPlacement::Spot> best;
    double bestDistance = 0;
    auto consider = [&](vexel::Point centre, double scale) {
        scale = std::min(1.0, scale);
        if (scale <= 0) return;
        const double distance = std::hypot(centre.x - wanted.x, centre.y - wanted.y);
        const bool better = !best || scale > best->scale + 1e-6 ||
                            (std::abs(scale - best->scale) <= 1e-6 && distance < bestDistance);
        if (!better) return;
        best = TipPlacement::Spot{centre, scale};
        bestDistance = distance;
    };
    for (const auto& [a, b] : gaps(screen.y, screen.y + screen.height, ys)) {
        const double scale = std::min((b - a) / tip.height, screen.width / tip.width);
        const double cx = std::clamp(wanted.x, screen.x + tip.width * std::min(1.0, scale) / 2,
                                     screen.x + screen.width - tip.width * std::min(1.0, scale) / 2);
        consider({cx, (a + b) / 2}, scale);
    }
    for (const auto& [a, b] : gaps(screen.x, screen.x + screen.width, xs)) {
        const double scale = std::min((b - a) / tip.width, screen.height / tip.height);
        const double cy = std::clamp(wanted.y, screen.y + tip.height * std::min(1.0, scale) / 2,
                                     screen.y + screen.height - tip.height * std::min(1.0, scale) / 2);
        consider({(a + b) / 2, cy}, scale);
    }
    return best;
}

}  // namespace

bool TipPlacement::overlaps(const vexel::Rect& a, const vexel::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TipPlacement::Spot TipPlacement::place(const vexel::Rect& screen, const vexel::Rect& tip,
                                       const std::vector<vexel::Rect>& needed,
                                       const std::vector<vexel::Rect>& inView) {
    const Spot asScripted{{tip.x + tip.width / 2, tip.y + tip.height / 2}, 1};
    if (tip.width <= 0 || tip.height <= 0 || screen.width <= 0 || screen.height <= 0) return asScripted;
    std::vector<vexel::Rect> all = needed;
    all.insert(all.end(), inView.begin(), inView.end());
    if (inside(tip, screen) && clearOf(tip, all)) return asScripted;
    if (auto band = bestBand(screen, tip, all); band && band->scale >= SMALLEST_SCALE) return *band;
    if (inside(tip, screen) && clearOf(tip, needed)) return asScripted;
    if (auto band = bestBand(screen, tip, needed)) return *band;
    return asScripted;
}

}  // namespace nestora
