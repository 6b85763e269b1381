// Connected patches of non-background pixels, sorted into the panel's
// controls by their size and place.
#include "panel_layout.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

namespace {

struct Patch {
    Box box;
    int pixels;
    int width() const { return box.right - box.left + 1; }
    int height() const { return box.bottom - box.top + 1; }
};

Rgb commonest(const Image& image)
{
    std::map<std::tuple<int, int, int>, int> counts;
    for (const Rgb& p : image.pixels) {
        ++counts[{p.r, p.g, p.b}];
    }
    const auto top = std::max_element(counts.begin(), counts.end(),
                                      [](const auto& a, const auto& b) { return a.second < b.second; });
    const auto [r, g, b] = top->first;
    return {r, g, b};
}

// 4-connected patches of pixels that differ from `background`.
std::vector<Patch> patches(const Image& image, const Rgb& background)
{
    const int w = image.width;
    const int h = image.height;
    std::vector<char> seen(image.pixels.size(), 0);
    std::vector<Patch> found;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (seen[start] != 0 || image.pixels[start] == background) {
            continue;
        }
        Patch patch{{start % w, start / w, start % w, start / w}, 0};
        seen[start] = 1;
        stack.push_back(start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w;
            const int y = i / w;
            ++patch.pixels;
            patch.box = {std::min(patch.box.left, x), std::min(patch.box.top, y),
                         std::max(patch.box.right, x), std::max(patch.box.bottom, y)};
            const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : neighbours) {
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                    continue;
                }
                const int j = ny * w + nx;
                if (seen[j] == 0 && !(image.pixels[j] == background)) {
                    seen[j] = 1;
                    stack.push_back(j);
                }
            }
        }
        found.push_back(patch);
    }
    return found;
}

// Sizes in pixels: controls are at least a text line tall, letters smaller.
constexpr int MIN_CONTROL = 10;
constexpr int MAX_SQUARE = 40;
constexpr int SQUARE_SLACK = 4; // width and height of a circle or arrow button agree within this
constexpr int MIN_FIELD_WIDTH = 30;
constexpr int SATURATED = 80; // channel spread of a coloured dot
constexpr int MIN_DOT = 6;    // coloured pixels that make a selection dot
constexpr int DARK = 100;     // brightest channel of an arrow's glyph

bool squarish(const Patch& p)
{
    return p.width() >= MIN_CONTROL && p.height() >= MIN_CONTROL && p.width() <= MAX_SQUARE &&
           p.height() <= MAX_SQUARE && std::abs(p.width() - p.height()) <= SQUARE_SLACK;
}

int coloured_pixels(const Image& image, const Box& box)
{
    int n = 0;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            const Rgb p = image.at(x, y);
            const int spread = std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
            n += spread >= SATURATED ? 1 : 0;
        }
    }
    return n;
}

// Whether the dark glyph inside an arrow button is wider at its top than at
// its bottom, as a downward triangle is.
bool points_down(const Image& image, const Box& box)
{
    std::vector<int> widths;
    for (int y = box.top; y <= box.bottom; ++y) {
        int dark = 0;
        for (int x = box.left; x <= box.right; ++x) {
            const Rgb p = image.at(x, y);
            dark += std::max({p.r, p.g, p.b}) < DARK ? 1 : 0;
        }
        if (dark > 0) {
            widths.push_back(dark);
        }
    }
    return !widths.empty() && widths.front() > widths.back();
}

} // namespace

std::optional<PanelControls> find_controls(const Image& panel, std::string* why)
{
    if (panel.pixels.empty()) {
        if (why != nullptr) {
            *why = "empty capture";
        }
        return std::nullopt;
    }
    std::vector<Patch> bars;
    std::vector<Patch> circles;
    std::vector<Patch> arrows;
    std::vector<Patch> fields;
    for (const Patch& p : patches(panel, commonest(panel))) {
        if (p.width() >= panel.width / 2) {
            if (p.height() >= MIN_CONTROL) {
                bars.push_back(p); // separators are wide too, but thin
            }
        } else if (squarish(p)) {
            (centre_x(p.box) < panel.width / 3 ? circles : arrows).push_back(p);
        } else if (p.width() >= MIN_FIELD_WIDTH && p.height() >= MIN_CONTROL && p.height() <= MAX_SQUARE) {
            fields.push_back(p);
        }
    }
    if (bars.size() != 2 || circles.size() != 2 || arrows.size() != 2 || fields.size() != 1) {
        if (why != nullptr) {
            std::ostringstream os;
            os << "expected 2 button bars, 2 radio circles, 2 arrows and 1 field; found " << bars.size()
               << ", " << circles.size() << ", " << arrows.size() << " and " << fields.size();
            *why = os.str();
        }
        return std::nullopt;
    }
    const auto by_top = [](const Patch& a, const Patch& b) { return a.box.top < b.box.top; };
    std::sort(bars.begin(), bars.end(), by_top);
    std::sort(circles.begin(), circles.end(), by_top);
    if (points_down(panel, arrows[0].box) == points_down(panel, arrows[1].box)) {
        if (why != nullptr) {
            *why = "cannot tell the spinner's arrows apart";
        }
        return std::nullopt;
    }
    if (!points_down(panel, arrows[0].box)) {
        std::swap(arrows[0], arrows[1]);
    }
    return PanelControls{bars[0].box,   circles[0].box, circles[1].box, fields[0].box,
                         arrows[0].box, arrows[1].box,  bars[1].box};
}

int selected_view(const Image& panel, const PanelControls& controls)
{
    const int in_2d = coloured_pixels(panel, controls.radio_2d);
    const int in_3d = coloured_pixels(panel, controls.radio_3d);
    if (in_2d >= MIN_DOT && in_3d == 0) {
        return 0;
    }
    if (in_3d >= MIN_DOT && in_2d == 0) {
        return 1;
    }
    return -1;
}
