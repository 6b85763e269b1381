// What the controls draw themselves where Dear ImGui's own drawing stays
// one pixel thin at every scale. Internal to the library.
#pragma once

namespace glui_detail {

// A separator line as thick as the scale makes it, where ImGui's own is
// always one pixel.
void scaled_separator();

} // namespace glui_detail
