// One frame as the controls see it while they draw themselves: where their
// rectangles go, where their callbacks go, and the keyboard navigation and
// arrow repeat they report to. Internal to the library.
#pragma once

#include "arrow_repeat.h"
#include "callback_queue.h"
#include "keyboard_nav.h"

#include <imgui.h>

#include <cstddef>
#include <unordered_map>

class GLUI_Control; // the controls are told apart by address here
class GLUI_Spinner;

namespace glui_detail {

// A part of a control as drawn, in the window's pixels from its top left.
struct DrawnRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Where each control and each of its parts (glui_testing::Part as a number,
// 0 the whole) was drawn in the latest frame.
using ControlRects = std::unordered_map<const GLUI_Control*, std::unordered_map<int, DrawnRect>>;

// What a shown frame reports to; a measuring frame (sizing the window) has
// none of it and reports nothing.
struct FrameSinks {
    ControlRects& rects;
    CallbackQueue& callbacks;
    KeyboardNav& nav;
    ArrowRepeat& arrows;
};

class ControlFrame {
  public:
    explicit ControlFrame(FrameSinks* sinks) : sinks(sinks) {} // null: measuring

    bool measuring() const { return sinks == nullptr; }
    // Item widths: natural in the measuring pass, else the panel's width.
    float stretch_width(float natural) const;
    // The picture is stale: a value or the focus changed after it was drawn.
    bool stale() const { return stale_; }

    void record(const GLUI_Control* control, int part = 0);
    // A control's value changed: its callback (may be null) with its id, once the frame is over.
    void notify(void (*callback)(int), int id);
    // After a focusable item: true when a key press (Space, Enter) is meant
    // for it in this frame, as a click would be.
    bool focus_stop(StopKind kind);
    // Around a spinner's text field (see KeyboardNav): before it, whether
    // it was being edited in the frame before; after it, whether it is now.
    bool before_text_field(const GLUI_Spinner* spinner);
    void after_text_field(const GLUI_Spinner* spinner, bool active);
    void end_edit(); // the field's edit ends in this frame, before the field is drawn
    // The text field itself, its undo kept by the keyboard navigation.
    void text_field(const GLUI_Spinner* spinner, const char* id, char* text, size_t size);
    // After an arrow button: true when it steps its spinner in this frame,
    // pressed or held long enough (see ArrowRepeat), or asked for by Up or
    // Down on the field (see KeyboardNav). Pressed, it also gives the
    // keyboard focus to its spinner's field, the stop drawn before it.
    bool arrow(const GLUI_Spinner* spinner, int step);

  private:
    FrameSinks* sinks;
    bool stale_ = false;
};

} // namespace glui_detail
