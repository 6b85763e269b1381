// The built program with each family a desktop may give it for sans-serif
// (DejaVu Sans, Noto Sans, Liberation Sans) and with none at all, each the
// one font of the tests' own fontconfig: at 1x, 1.5x and 2x every label lies
// inside its control, the panel grows with the scale, and its controls work.
// Every failure names the font file in use.
#include "scaled_panel.h"
#include "shell.h"
#include "test_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double SCALES[] = {1, 1.5, 2}; // the desktop's, through Xft.dpi
constexpr double SIZE_SLACK = 0.10;      // the panel's size follows the scale within 10 %
// A pixel of text has every channel below this: the controls' borders, the
// separators, the fields' fill and the selection dot are lighter in one.
constexpr int INK_BELOW = 100;
// The panel's text is 13 pixels at 1x (the library's BASE_FONT_PX); the ink
// of a label's letters, cut at INK_BELOW, is more than this part of that
// at any scale, so text left at its 1x size in a 2x panel is too small.
constexpr double TEXT_PX_AT_1X = 13;
constexpr double LEAST_TEXT = 0.4;

const char* const BUILT_IN_SAID =
    "glui (teapot-demo): no readable sans-serif font from fontconfig; using the built-in font\n";

struct FamilyCase {
    const char* name;
    const char* family; // the tests' fontconfig offers only it; "" offers nothing
};

void PrintTo(const FamilyCase& c, std::ostream* os)
{
    *os << c.name;
}

bool is_ink(const Rgb& p)
{
    return std::max({p.r, p.g, p.b}) < INK_BELOW;
}

// The smallest box holding the text's pixels inside `area`.
std::optional<Box> ink_in(const Image& picture, const Box& area)
{
    std::optional<Box> ink;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            if (is_ink(picture.at(x, y))) {
                ink = ink ? Box{std::min(ink->left, x), std::min(ink->top, y), std::max(ink->right, x),
                                std::max(ink->bottom, y)}
                          : Box{x, y, x, y};
            }
        }
    }
    return ink;
}

struct Label {
    std::string what;
    Box area;    // where the program says it drew the control the text belongs to
    bool button; // its text clipped to the button's frame, and centred in it
};

// Every text of the panel, from the program's report of what it drew: each
// button's and radio button's label in its box, each spinner's label in the
// part of its box left of its field, and the value in the field.
std::vector<Label> labels_of(const std::vector<ReportedPart>& layout)
{
    std::vector<Label> labels;
    for (const ReportedPart& p : layout) {
        const std::string what = p.kind + " \"" + p.name + "\"";
        if (p.part == 0 && (p.kind == "button" || p.kind == "radiobutton")) {
            labels.push_back({what, p.box, p.kind == "button"});
        } else if (p.kind == "spinner" && p.part == 1) {
            for (const ReportedPart& whole : layout) {
                if (whole.kind == "spinner" && whole.id == p.id && whole.part == 0) {
                    labels.push_back(
                        {what, {whole.box.left, whole.box.top, p.box.left - 1, whole.box.bottom}, false});
                }
            }
            labels.push_back({"the value in the field of " + what, p.box, false});
        }
    }
    return labels;
}

// Each label's text drawn inside its control, at a size that reads as the
// panel's text at `scale`; a button's clear of its frame, which would cut
// it, and in its middle; and no text anywhere outside the controls.
testing::AssertionResult labels_inside(const Image& panel, const std::vector<ReportedPart>& layout,
                                       double scale)
{
    const int off_centre = 1 + static_cast<int>(std::lround(2 * scale)); // rounding, and the glyphs' bearings
    const std::vector<Label> labels = labels_of(layout);
    if (labels.empty()) {
        return testing::AssertionFailure() << "the program reported no control with a label";
    }
    for (const Label& label : labels) {
        const Box& a = label.area;
        const std::optional<Box> ink = ink_in(panel, a);
        if (!ink) {
            return testing::AssertionFailure() << "no text of " << label.what << " in its control at " << a;
        }
        const int clear = label.button ? 1 : 0;
        if (ink->left < a.left + clear || ink->top < a.top + clear || ink->right > a.right - clear ||
            ink->bottom > a.bottom - clear) {
            return testing::AssertionFailure() << "the text of " << label.what << " at " << *ink
                                               << " reaches its control's edge at " << a;
        }
        if (ink->height() < LEAST_TEXT * TEXT_PX_AT_1X * scale) {
            return testing::AssertionFailure() << "the text of " << label.what << " at " << *ink
                                               << " is too small for the panel's text at " << scale << "x";
        }
        const int left_gap = ink->left - a.left;
        const int right_gap = a.right - ink->right;
        if (label.button && std::abs(left_gap - right_gap) > off_centre) {
            return testing::AssertionFailure() << "the text of " << label.what << " at " << *ink
                                               << " is not in the middle of its button at " << a;
        }
    }
    for (int y = 0; y < panel.height; ++y) {
        for (int x = 0; x < panel.width; ++x) {
            const bool in_a_control = std::any_of(layout.begin(), layout.end(), [&](const ReportedPart& p) {
                return p.box.left <= x && x <= p.box.right && p.box.top <= y && y <= p.box.bottom;
            });
            if (!in_a_control && is_ink(panel.at(x, y))) {
                return testing::AssertionFailure()
                       << "text at (" << x << ", " << y << ") outside every control";
            }
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult size_near(const char* what, int measured, int at_1x, double scale)
{
    if (std::abs(measured - at_1x * scale) <= at_1x * scale * SIZE_SLACK) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the panel's " << what << " " << measured << " is not about "
                                       << scale << " times its " << at_1x << " at 1x";
}

std::string desktop_at(double scale)
{
    return scale == 1 ? "" : "Xft.dpi: " + std::to_string(std::lround(BASE_DPI * scale));
}

class FontFamily : public testing::TestWithParam<FamilyCase> {
  protected:
    ScratchDir scratch{"font-family"};
};

TEST_P(FontFamily, LabelsInsideTheirControlsAtEveryScaleAndEveryControlWorks)
{
    const FamilyCase& c = GetParam();
    std::string conf;
    ASSERT_TRUE(test_fonts_conf(c.family, &conf));
    FontConfigScope fonts(conf);
    SCOPED_TRACE(font_in_use());
    Box at_1x{};
    for (const double scale : SCALES) {
        SCOPED_TRACE(testing::Message() << "at " << scale << "x");
        const std::string err = (scratch.path() / ("run-" + std::to_string(scale) + ".stderr")).string();
        ScaledRun run(desktop_at(scale), nullptr, err);
        Demo& demo = *run.demo;
        ASSERT_TRUE(demo.wait_until_shown());
        ASSERT_TRUE(demo.wait_for_panel());
        const Box g = demo.x.geometry(demo.panel_window);
        if (scale == 1) {
            at_1x = g;
        } else {
            EXPECT_TRUE(size_near("width", g.width(), at_1x.width(), scale));
            EXPECT_TRUE(size_near("height", g.height(), at_1x.height(), scale));
        }
        testing::AssertionResult inside = testing::AssertionSuccess();
        wait_until(
            [&] {
                inside = labels_inside(demo.panel_picture(), demo.layout.read(), scale);
                return static_cast<bool>(inside);
            },
            CHANGE_DEADLINE);
        EXPECT_TRUE(inside);
        // The face offered taken without a word; with none, the built-in font said.
        EXPECT_EQ(read_text_file(err), *c.family == '\0' ? BUILT_IN_SAID : "");
        expect_panel_works_and_exits(demo);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Families, FontFamily,
    testing::Values(FamilyCase{"dejavu_sans", "DejaVu Sans"}, FamilyCase{"noto_sans", "Noto Sans"},
                    FamilyCase{"liberation_sans", "Liberation Sans"}, FamilyCase{"no_font", ""}),
    [](const testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.name); });

} // namespace
