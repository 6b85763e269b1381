// The layout a test asked for, one line per drawn part of a control:
//   KIND ID PART X Y W H NAME
// KIND is button, separator, radiogroup, radiobutton or spinner; PART is
// glui_testing::Part as a number (0 the whole control); the box is in the
// window's pixels from its top left; NAME, the label, runs to the line's end.
#include "layout_report.h"

#include "message.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace glui_detail {

std::unique_ptr<LayoutReport> LayoutReport::if_asked()
{
    const char* path = std::getenv("GLUI_TESTING_LAYOUT");
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    return std::make_unique<LayoutReport>(path);
}

static const char* kind_of(const GLUI_Control& c)
{
    if (dynamic_cast<const GLUI_Button*>(&c) != nullptr) {
        return "button";
    }
    if (dynamic_cast<const GLUI_Separator*>(&c) != nullptr) {
        return "separator";
    }
    if (dynamic_cast<const GLUI_RadioGroup*>(&c) != nullptr) {
        return "radiogroup";
    }
    if (dynamic_cast<const GLUI_RadioButton*>(&c) != nullptr) {
        return "radiobutton";
    }
    if (dynamic_cast<const GLUI_Spinner*>(&c) != nullptr) {
        return "spinner";
    }
    return "control";
}

void LayoutReport::after_frame(const std::vector<std::unique_ptr<GLUI_Control>>& controls,
                               const ControlRects& rects)
{
    constexpr int PARTS = 4; // glui_testing::Part: whole, spinner_field, spinner_down, spinner_up
    std::ostringstream text;
    for (const auto& c : controls) {
        const auto drawn = rects.find(c.get());
        if (drawn == rects.end()) {
            continue;
        }
        for (int part = 0; part < PARTS; ++part) {
            const auto r = drawn->second.find(part);
            if (r != drawn->second.end()) {
                text << kind_of(*c) << ' ' << c->user_id << ' ' << part << ' ' << r->second.x << ' '
                     << r->second.y << ' ' << r->second.w << ' ' << r->second.h << ' ' << c->name << '\n';
            }
        }
    }
    if (text.str() == written) {
        return;
    }
    written = text.str(); // tried once per layout, so a failure is said once
    // Whole or not at all: the reader may look at any moment.
    const std::string partial = path + ".partial";
    FILE* f = std::fopen(partial.c_str(), "w");
    if (f == nullptr) {
        say("cannot write the layout GLUI_TESTING_LAYOUT asks for to %s", partial.c_str());
        return;
    }
    const bool ok = std::fwrite(written.data(), 1, written.size(), f) == written.size();
    if (std::fclose(f) != 0 || !ok || std::rename(partial.c_str(), path.c_str()) != 0) {
        say("cannot write the layout GLUI_TESTING_LAYOUT asks for to %s", path.c_str());
    }
}

} // namespace glui_detail
