#include "game/gui/tutorial/TipPlacement.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace nestora {

namespace {

using Span = std::pair<double, double>;

bool clearOf(const vexel::Rect& box, const std::vector<vexel::Rect>& rects) {
    return std::none_of(rects.begin(), rects.end(),
                        [&](const vexel::Rect& r) { return TipPlacement::overlaps(box, r); });
}

bool inside(const vexel::Rect& box, const vexel::Rect& screen) {
    return box.x >= screen.x - 0.5 && box.y >= screen.y - 0.5 &&
           box.x + box.width <= screen.x + screen.width + 0.5 &&
           box.y + box.height <= screen.y + screen.height + 0.5;
}

/// The edges of the rectangles that fall inside [from, to], with the two ends, in order.
std::vector<double> edges(double from, double to, const std::vector<Span>& spans) {
    std::vector<double> out{from, to};
    for (const auto& [a, b] : spans)
        for (double v : {a, b})
            if (v > from && v < to) out.push_back(v);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

/// Whether a side of a free box at `at` (its stretch [a, b] along the side) leans on the screen's
/// edge or on a rectangle there: a box that could grow past it is not a free place of its own.
bool leans(double at, double edge, double a, double b, const std::vector<Span>& ends,
           const std::vector<Span>& across) {
    if (at == edge) return true;
    for (std::size_t k = 0; k < ends.size(); ++k)
        if ((ends[k].first == at || ends[k].second == at) && across[k].first < b && a < across[k].second)
            return true;
    return false;
}

/// The best free place for the tip among the rectangles: a box clear of them all that cannot
/// grow on any side, so one needs to be clear only across the tip's own extent. The tip stands
/// in the middle of the box along a side that ends at a rectangle, and nearest the script's
/// place along one that spans the screen.
std::optional<TipPlacement::Spot> bestPlace(const vexel::Rect& screen, const vexel::Rect& tip,
                                            const std::vector<vexel::Rect>& rects) {
    std::vector<Span> ys, xs;
    for (const auto& r : rects) {
        ys.emplace_back(r.y, r.y + r.height);
        xs.emplace_back(r.x, r.x + r.width);
    }
    const double left = screen.x, right = screen.x + screen.width, top = screen.y,
                 bottom = screen.y + screen.height;
    const std::vector<double> cols = edges(left, right, xs), rows = edges(top, bottom, ys);
    const vexel::Point wanted{tip.x + tip.width / 2, tip.y + tip.height / 2};
    std::optional<TipPlacement::Spot> best;
    double bestDistance = 0;
    auto consider = [&](vexel::Point centre, double scale) {
        const double distance = std::hypot(centre.x - wanted.x, centre.y - wanted.y);
        const bool better = !best || scale > best->scale + 1e-6 ||
                            (std::abs(scale - best->scale) <= 1e-6 && distance < bestDistance);
        if (!better) return;
        best = TipPlacement::Spot{centre, scale};
        bestDistance = distance;
    };
    // Along one side: the middle of a stretch between rectangles, else the wanted place kept in it.
    auto along = [](double want, double a, double b, double size, bool spans) {
        return spans ? std::clamp(want, a + size / 2, b - size / 2) : (a + b) / 2;
    };
    for (std::size_t i = 0; i < cols.size(); ++i)
        for (std::size_t j = i + 1; j < cols.size(); ++j)
            for (std::size_t k = 0; k < rows.size(); ++k)
                for (std::size_t l = k + 1; l < rows.size(); ++l) {
                    const vexel::Rect box{cols[i], rows[k], cols[j] - cols[i], rows[l] - rows[k]};
                    if (!clearOf(box, rects)) break;  // a taller box holds the same rectangle
                    const double x0 = cols[i], x1 = cols[j], y0 = rows[k], y1 = rows[l];
                    if (!leans(x0, left, y0, y1, xs, ys) || !leans(x1, right, y0, y1, xs, ys) ||
                        !leans(y0, top, x0, x1, ys, xs) || !leans(y1, bottom, x0, x1, ys, xs))
                        continue;
                    const double scale = std::min({1.0, (x1 - x0) / tip.width, (y1 - y0) / tip.height});
                    if (scale <= 0) continue;
                    consider({along(wanted.x, x0, x1, tip.width * scale, x0 == left && x1 == right),
                              along(wanted.y, y0, y1, tip.height * scale, y0 == top && y1 == bottom)},
                             scale);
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
    if (auto free = bestPlace(screen, tip, all); free && free->scale >= SMALLEST_SCALE) return *free;
    if (inside(tip, screen) && clearOf(tip, needed)) return asScripted;
    if (auto free = bestPlace(screen, tip, needed)) return *free;
    return asScripted;
}

}  // namespace nestora
