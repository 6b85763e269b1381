// The program's report of its panel's layout, read into the controls the
// tests know; and connected patches of non-background pixels, sorted into
// the panel's controls by their size and place.
#include "panel_layout.h"

#include "controls.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

// Finds the panel's controls in two independent ways. LayoutFile names a file for the program's
// own report, read() parses it, and controls_from_layout() picks out the controls by kind and id.
// find_controls() instead works from a picture alone: it splits the panel into patches and sorts
// them by size and place, and only_known_controls() can first blank out whatever would upset its
// counts. Both give a PanelControls, whose boxes selected_view() uses to tell which radio button
// is on.
LayoutFile::LayoutFile()
{
    static std::atomic<int> serial{0};
    path = (std::filesystem::temp_directory_path() /
            ("teapot-demo-layout-" + std::to_string(getpid()) + "-" + std::to_string(++serial)))
               .string();
    setenv("GLUI_TESTING_LAYOUT", path.c_str(), 1);
}

LayoutFile::~LayoutFile()
{
    // remove() on a file that was never written just fails, so no check is needed. The second name
    // is cleared as well, in case a half-written report was left behind.
    std::remove(path.c_str());
    std::remove((path + ".partial").c_str());
}

std::vector<ReportedPart> LayoutFile::read() const
{
    // A report that does not exist yet reads as an empty layout, not as an error.
    std::ifstream in(path);
    std::vector<ReportedPart> layout;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        ReportedPart p;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        // A line such as "spinner 4 1 10 20 50 18 Speed" gives kind "spinner", id 4, part 1 and
        // the box {10, 20, 59, 37}, as both ends are inclusive. A line whose seven fields do not
        // parse is skipped.
        if (fields >> p.kind >> p.id >> p.part >> x >> y >> w >> h) {
            fields.get(); // the space before the name
            // The rest of the line is the name, so it may hold spaces, as in "Start / Stop".
            std::getline(fields, p.name);
            p.box = {x, y, x + w - 1, y + h - 1};
            layout.push_back(p);
        }
    }
    return layout;
}

namespace {

constexpr int WHOLE = 0; // glui_testing::Part: the whole control, then a spinner's parts
constexpr int FIELD = 1;
constexpr int DOWN = 2;
constexpr int UP = 3;

// The program's controls that the tests drive, by the program's ids: one
// row for each box of PanelControls, the nth part of that kind and id in
// the layout. Every other control of the panel is one the tests do not know.
struct Wanted {
    const char* what;
    const char* kind;
    int id;
    int part;
    int nth;
    int place; // which box of PanelControls: an index of box_of
};

// PanelControls' boxes by the index a row of WANTED names.
Box& box_of(PanelControls& c, int place)
{
    switch (place) {
    case 0:
        return c.start_stop;
    case 1:
        return c.radio_2d;
    case 2:
        return c.radio_3d;
    case 3:
        return c.speed_field;
    case 4:
        return c.speed_down;
    case 5:
        return c.speed_up;
    default:
        return c.exit;
    }
}

const Wanted WANTED[] = {
    {"button Start / Stop (id ID_START_STOP)", "button", ID_START_STOP, WHOLE, 0, 0},
    {"the 2D radio button (value 0 of group ID_VIEW_MODE)", "radiobutton", ID_VIEW_MODE, WHOLE, 0, 1},
    {"the 3D radio button (value 1 of group ID_VIEW_MODE)", "radiobutton", ID_VIEW_MODE, WHOLE, 1, 2},
    {"the Speed spinner's field (id ID_SPEED)", "spinner", ID_SPEED, FIELD, 0, 3},
    {"the Speed spinner's down arrow", "spinner", ID_SPEED, DOWN, 0, 4},
    {"the Speed spinner's up arrow", "spinner", ID_SPEED, UP, 0, 5},
    {"button Exit (id ID_EXIT)", "button", ID_EXIT, WHOLE, 0, 6},
};

const ReportedPart* find_part(const std::vector<ReportedPart>& layout, const std::string& kind, int id,
                              int part, int nth = 0)
{
    for (const ReportedPart& p : layout) {
        if (p.kind == kind && p.id == id && p.part == part && nth-- == 0) {
            return &p;
        }
    }
    return nullptr;
}

// Whether the whole control `p` is one the tests drive: a row above names
// it (or, for a radio group, one of its buttons), counting controls of the
// same kind and id in the order added. Separators are known too.
bool known(const std::vector<ReportedPart>& layout, const ReportedPart& p)
{
    if (p.kind == "separator") {
        return true;
    }
    int nth = 0;
    for (const ReportedPart& q : layout) {
        if (&q == &p) {
            break;
        }
        nth += q.kind == p.kind && q.id == p.id && q.part == WHOLE ? 1 : 0;
    }
    return std::any_of(std::begin(WANTED), std::end(WANTED), [&](const Wanted& w) {
        const bool group = p.kind == "radiogroup" && std::string(w.kind) == "radiobutton" && nth == 0;
        return w.id == p.id && (group || (w.kind == p.kind && w.nth == nth));
    });
}

} // namespace

std::optional<PanelControls> controls_from_layout(const std::vector<ReportedPart>& layout, std::string* why)
{
    PanelControls controls{};
    std::ostringstream missing;
    for (const Wanted& w : WANTED) {
        if (const ReportedPart* found = find_part(layout, w.kind, w.id, w.part, w.nth)) {
            box_of(controls, w.place) = found->box;
        } else {
            missing << (missing.tellp() > 0 ? ", " : "") << w.what;
        }
    }
    if (missing.tellp() == 0) {
        // The whole of each control comes first among its parts, in the
        // order the controls were added.
        std::vector<const ReportedPart*> stops;
        for (const ReportedPart& p : layout) {
            if (p.part == WHOLE && p.kind != "separator" && p.kind != "radiogroup") {
                stops.push_back(&p);
            }
        }
        const auto index = [&](const ReportedPart* p) {
            return static_cast<int>(std::find(stops.begin(), stops.end(), p) - stops.begin());
        };
        PanelControls::Stops& at = controls.stops;
        at.start_stop = index(find_part(layout, "button", ID_START_STOP, WHOLE));
        at.radio_2d = index(find_part(layout, "radiobutton", ID_VIEW_MODE, WHOLE));
        at.radio_3d = index(find_part(layout, "radiobutton", ID_VIEW_MODE, WHOLE, 1));
        at.speed = index(find_part(layout, "spinner", ID_SPEED, WHOLE));
        at.exit = index(find_part(layout, "button", ID_EXIT, WHOLE));
        at.count = static_cast<int>(stops.size());
        if (at.speed < at.count) {
            return controls;
        }
        missing << "whole Speed spinner (part 0), which the keyboard's stops count";
    }
    if (why != nullptr) {
        std::ostringstream os;
        os << "the program's layout has no " << missing.str() << "; it has:";
        for (const ReportedPart& p : layout) {
            os << " " << p.kind << " " << p.id << " \"" << p.name << "\" (part " << p.part << ");";
        }
        if (layout.empty()) {
            os << " nothing";
        }
        *why = os.str();
    }
    return std::nullopt;
}

std::vector<std::string> unknown_controls(const std::vector<ReportedPart>& layout)
{
    std::vector<std::string> unknown;
    for (const ReportedPart& p : layout) {
        if (p.part == WHOLE && !known(layout, p)) {
            unknown.push_back(p.kind + " " + std::to_string(p.id) + " \"" + p.name + "\"");
        }
    }
    return unknown;
}

namespace {

// One connected area of non-background pixels, with the smallest inclusive box around it.
struct Patch {
    Box box;
    int pixels;
    int width() const { return box.right - box.left + 1; }
    int height() const { return box.bottom - box.top + 1; }
};

Rgb commonest(const Image& image)
{
    // Exact colours are counted, so two nearly equal shades stand apart. The image must hold at
    // least one pixel, as the largest entry of an empty map cannot be read. In a tie the map's
    // order decides: the lowest red, then green, then blue.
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
    // An explicit stack takes the place of recursion, which could run very deep on a large patch.
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (seen[start] != 0 || image.pixels[start] == background) {
            continue;
        }
        // Positions are single indices, row by row: with w = 10, index 37 is x = 7, y = 3.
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
                // Checked before the index is formed, since an x past the edge would wrap to
                // another row: with w = 10, (10, 3) would become 40, which is (0, 4).
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                    continue;
                }
                const int j = ny * w + nx;
                if (seen[j] == 0 && !(image.pixels[j] == background)) {
                    // Marked when pushed, not when popped, so a pixel with several neighbours in
                    // the patch is stacked and counted once.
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
// Also the greatest height of the spinner's field in find_controls().
constexpr int MAX_SQUARE = 40;
constexpr int SQUARE_SLACK = 4; // width and height of a circle or arrow button agree within this
constexpr int MIN_FIELD_WIDTH = 30;
constexpr int SATURATED = 80; // channel spread of a coloured dot
constexpr int MIN_DOT = 6;    // coloured pixels that make a selection dot
constexpr int DARK = 100;     // brightest channel of an arrow's glyph

bool squarish(const Patch& p)
{
    // 18 x 20 passes, with a difference of 2; 30 x 18 does not, with 12.
    return p.width() >= MIN_CONTROL && p.height() >= MIN_CONTROL && p.width() <= MAX_SQUARE &&
           p.height() <= MAX_SQUARE && std::abs(p.width() - p.height()) <= SQUARE_SLACK;
}

int coloured_pixels(const Image& image, const Box& box)
{
    int n = 0;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            const Rgb p = image.at(x, y);
            // Greys have equal channels and a spread of 0 however light or dark they are, so
            // borders and shading do not count; (0, 0, 200) has a spread of 200 and does.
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
        // Rows without dark pixels are left out, so the comparison is between the glyph's own
        // first and last rows. Widths of 7, 5, 3, 1 point down and 1, 3, 5, 7 do not; equal ends
        // also give false.
        if (dark > 0) {
            widths.push_back(dark);
        }
    }
    return !widths.empty() && widths.front() > widths.back();
}

} // namespace

Image only_known_controls(const Image& panel, const std::vector<ReportedPart>& layout)
{
    constexpr int MARGIN = 2; // a control's border may be drawn just outside its box
    const Rgb background = commonest(panel);
    std::vector<Box> boxes;
    for (const ReportedPart& p : layout) {
        if (p.part == WHOLE && p.kind != "separator" && known(layout, p)) {
            boxes.push_back(p.box);
        }
    }
    Image masked = panel;
    for (int y = 0; y < panel.height; ++y) {
        for (int x = 0; x < panel.width; ++x) {
            const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) {
                return x >= b.left - MARGIN && x <= b.right + MARGIN && y >= b.top - MARGIN &&
                       y <= b.bottom + MARGIN;
            });
            if (!inside) {
                masked.pixels[static_cast<size_t>(y) * panel.width + x] = background;
            }
        }
    }
    return masked;
}

std::optional<PanelControls> find_controls(const Image& panel, std::string* why)
{
    // commonest() needs at least one pixel, so an empty picture is turned away first.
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
        // Width is tested first: in a panel 200 pixels wide, anything from 100 up is a bar or a
        // separator and is never tried as a square or a field.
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
    // The counts must be exact, since the code below indexes these lists without further checks
    // and one patch too many would leave it unclear which is which.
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
    // Patches of one kind are told apart by height on the panel: the upper bar is Start / Stop and
    // the lower Exit, the upper circle 2D and the lower 3D.
    std::sort(bars.begin(), bars.end(), by_top);
    std::sort(circles.begin(), circles.end(), by_top);
    // Exactly one of the two must point down. Equal answers, both true or both false, mean that
    // the glyphs were not read properly.
    if (points_down(panel, arrows[0].box) == points_down(panel, arrows[1].box)) {
        if (why != nullptr) {
            *why = "cannot tell the spinner's arrows apart";
        }
        return std::nullopt;
    }
    // From here on arrows[0] is the down arrow.
    if (!points_down(panel, arrows[0].box)) {
        std::swap(arrows[0], arrows[1]);
    }
    // Filled by position, so this order must follow the members of PanelControls. No stops are
    // given, as a picture does not show the Tab order; controls_from_layout() is what fills them.
    return PanelControls{bars[0].box,   circles[0].box, circles[1].box, fields[0].box,
                         arrows[0].box, arrows[1].box,  bars[1].box};
}

std::string describe_view(const Image& panel, const PanelControls& controls)
{
    std::ostringstream os;
    if (panel.pixels.empty()) {
        os << "the panel's window could not be captured (gone, or not wholly on the screen)";
        return os.str();
    }
    os << "in a " << panel.width << "x" << panel.height << " capture, the 2D circle at " << controls.radio_2d
       << " has " << coloured_pixels(panel, controls.radio_2d) << " coloured pixels and the 3D one at "
       << controls.radio_3d << " " << coloured_pixels(panel, controls.radio_3d) << " (a dot is " << MIN_DOT
       << " or more, in one of them only)";
    return os.str();
}

int selected_view(const Image& panel, const PanelControls& controls)
{
    const int in_2d = coloured_pixels(panel, controls.radio_2d);
    const int in_3d = coloured_pixels(panel, controls.radio_3d);
    // One button must have a clear dot and the other no coloured pixel at all. Counts of 12 and 0
    // give 0, for 2D; 4 and 0 are too few, and 12 and 3 contradict each other, so both give -1.
    if (in_2d >= MIN_DOT && in_3d == 0) {
        return 0;
    }
    if (in_3d >= MIN_DOT && in_2d == 0) {
        return 1;
    }
    return -1;
}

// The rectangle lies 2 pixels out and is 2 wide at scale 1: the band's
// columns, counted left of the control's box.
constexpr int RING_BAND_FROM = 1;
constexpr int RING_BAND_TO = 5;

bool focus_ring_around(const Image& panel, const Image& without, const Box& control)
{
    for (int py = control.top; py <= control.bottom; ++py) {
        for (int px = control.left - RING_BAND_TO; px <= control.left - RING_BAND_FROM; ++px) {
            if (!(panel.at(px, py) == without.at(px, py))) {
                return true;
            }
        }
    }
    return false;
}
