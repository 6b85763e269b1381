// Where each control of a panel was drawn, written to a file after every
// shown frame that moved one, for tests of a program that asks for it with
// GLUI_TESTING_LAYOUT (see glui_testing.h). Internal to the library.
#pragma once

#include "control_frame.h"

#include <GL/glui.h> // the controls' kinds, names and ids, as the panel draws them

#include <memory>
#include <string>
#include <vector>

namespace glui_detail {

class LayoutReport {
  public:
    // The report GLUI_TESTING_LAYOUT names a file for; null when it is not
    // set, as it never is for a user, and then the panel does nothing more.
    static std::unique_ptr<LayoutReport> if_asked();
    explicit LayoutReport(std::string path) : path(std::move(path)) {}

    // Rewrites the file, whole and at once, when the layout differs from the
    // one written last.
    void after_frame(const std::vector<std::unique_ptr<GLUI_Control>>& controls, const ControlRects& rects);

  private:
    std::string path;
    std::string written;
};

} // namespace glui_detail
