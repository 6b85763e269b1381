// The machinery behind one GLUI panel: its GLUT window, its Dear ImGui
// contexts, the input it has been given and still holds, and the frame that
// is run for input events, exposure and requested redisplay. Internal to the
// library.
#pragma once

#include <GL/glui.h>
#include <GL/glui_testing.h>

#include <imgui.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace glui_detail {

// Makes `window` GLUT's current window for a scope and then puts back the
// window that was current before (if any was).
class WindowScope {
  public:
    explicit WindowScope(int window);
    ~WindowScope();
    WindowScope(const WindowScope&) = delete;
    WindowScope& operator=(const WindowScope&) = delete;

  private:
    int saved;
};

// The same for Dear ImGui's current context.
class ContextScope {
  public:
    explicit ContextScope(ImGuiContext* ctx);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

  private:
    ImGuiContext* saved;
};

// A control that keyboard focus can rest on; Tab walks them in frame order.
struct FocusStop {
    ImGuiID id = 0;
    bool text = false; // a text field: focusing it starts editing
};

// The spinner arrow held down by the mouse or the keyboard, if any.
struct HeldArrow {
    GLUI_Spinner* spinner = nullptr;
    int step = 0;
    bool hovered = false; // the arrow repeats only while the pointer is on it
};

// A key the panel has fed into ImGui as held down, by what GLUT reported.
struct HeldKey {
    int code;  // GLUT's character, or SPECIAL_KEY_BASE + a special key
    int index; // the ImGui key table entry it was fed as
};

// One GLUT input event for the panel, kept until its turn comes.
struct InputEvent {
    enum Kind { MOUSE, MOTION, ENTRY, STATUS, KEY, SPECIAL } kind;
    int a = 0;         // button, x, entry or window state, character or special key
    int b = 0;         // button state, y, key down (1) or up (0)
    int c = 0;         // x of a button event; for motion, 1 when X says a button is held
    int d = 0;         // y of a button event
    int modifiers = 0; // glutGetModifiers() when it came, for button and key events
};

// What a frame wants from the panel, and what it leaves behind.
struct FrameState {
    // Where each control and each of its parts was drawn in the latest frame.
    std::unordered_map<const GLUI_Control*, std::unordered_map<int, glui_testing::Rect>> rects;
    std::vector<FocusStop> stops;                          // of the latest frame, in Tab order
    std::vector<std::pair<GLUI_Update_CB, int>> callbacks; // to run once the frame is shown
    int focus_target = -1;                                 // stop index to focus in the next frame
    ImGuiID edit_request = 0;                              // a text field to start editing in the next frame
    bool release_active = false;                           // end the edit (or press) in progress first
    bool pointer_used = false;                             // a click put the focus on a control
    HeldArrow held;                                        // the arrow being held down, if any
    bool changed = false;         // the picture is stale: a value or the focus changed late
    bool arrow_went_down = false; // the repeat timer is to be armed
};

// One frame as seen by the controls drawing themselves into it.
class Frame {
  public:
    Frame(FrameState& s, bool measuring) : state(s), measuring_(measuring) {}

    bool measuring() const { return measuring_; }
    // Item widths: natural in the measuring pass, else the panel's width.
    float stretch_width(float natural) const;

    void record(const GLUI_Control* control, glui_testing::Part part = glui_testing::Part::whole);
    void notify(const GLUI_Control& control); // its callback, once the frame is over
    void focus_stop(bool text);               // after a focusable item
    // Before a text field: starts editing it when asked, ends an edit the
    // program's new value (text_set) replaces, and keeps ImGui's edit state
    // in step with the text.
    void before_text_field(ImGuiID id, bool text_set);
    bool editing(ImGuiID id) const;              // being edited now or in the frame before
    void arrow(GLUI_Spinner* spinner, int step); // after an arrow button

  private:
    FrameState& state;
    bool measuring_;
};

// One panel: its window, its two ImGui contexts and its controls. GLUT's
// callbacks for the window (see register_callbacks) land in the public
// event handlers below, always with the panel's window current.
class Panel {
  public:
    Panel(const char* title, int x, int y);
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    int window() const { return window_id; }
    void add(std::unique_ptr<GLUI_Control> control); // then refits the window

    // GLUT's events for the panel's window, which is current.
    void display();
    void reshape(int width, int height);
    void input(const InputEvent& e); // handled now, or queued behind others
    void repeat_tick();              // the arrow repeat timer fired
    void held_tick();                // the held-input check timer fired
    void drain_tick();               // the queued-input timer fired

    // For glui_testing.
    bool rect(const GLUI_Control* control, glui_testing::Part part, glui_testing::Rect* out) const;
    long frames() const { return frame_count; }
    bool repeat_pending() const { return timers_pending > 0; }

  private:
    void run_frame(bool show = true); // one ImGui frame, drawn and shown if asked, then the callbacks
    void input_frame();               // a frame for one input event; the picture follows at redisplay
    void flush_chars();               // a frame for characters queued and not yet seen
    void ensure_laid_out();           // before the first input: a frame, if none ran yet
    void begin_frame();               // ImGui's NewFrame with the window's size and the time
    void build(Frame& frame);         // every control draws itself, top to bottom
    void draw_frame();                // ImGui's draw lists into the window, then a swap
    void run_callbacks();             // the callbacks the frame collected
    ImVec2 measure();                 // the window size that fits the controls
    void fit_window();                // resizes the window to measure()
    void arm_repeat(unsigned ms);     // one repeat timer, `ms` from now
    void after_arrow_frame();         // arms the first repeat when an arrow went down
    void tab(int direction);          // focus to the next (+1) or previous (-1) stop
    int focused_stop() const;         // index into state.stops, -1 for none
    bool field_focused() const;       // the focused stop is a text field
    void type_char(unsigned char c);  // a printable key going down
    void key_down(int code, int index, unsigned char c); // c: the character, 0 for special keys
    void key_up(int code, int index);
    void feed_key(int index, bool down, bool frame = true); // a key table entry, answered with a frame
    bool repeats_in_field(int code) const;                  // an auto-repeat of this key edits the field
    bool held(int code) const;                              // among held_keys
    bool anything_held() const;                             // a key or a mouse button, as ImGui sees it
    void let_go(bool keys, bool buttons);                   // held keys and/or buttons up, in a frame
    void watch_held();                                      // arms the held-input check if needed
    void set_up_x();                                        // the X connection: auto-repeat, modifier keys
    void update_modifiers(int m);                           // Shift, Ctrl and Alt as GLUT gave them
    void handle(const InputEvent& e);                       // one event, in order
    void arm_drain();                                       // the queued-input timer, if not armed yet
    void mouse(int button, int state, int x, int y);
    void motion(int x, int y, bool buttons_down); // buttons_down: X says some button is held
    void entry(int state);
    void window_status(int status);
    void key(unsigned char c, bool down);
    void special(int key, bool down);
    float delta_time();          // seconds since the last frame, never 0
    bool drawable(int w, int h); // within the renderer's limit, else shrinks the window

    int window_id = 0;
    std::unique_ptr<ImFontAtlas> fonts;                  // shared by both contexts
    ImGuiContext* ctx = nullptr;                         // draws the window and takes its input
    ImGuiContext* measure_ctx = nullptr;                 // lays the controls out to size the window
    std::vector<std::unique_ptr<GLUI_Control>> controls; // in the order added
    FrameState state;
    long frame_count = 0;            // frames run in ctx
    int timers_pending = 0;          // repeat timers armed and not yet fired
    int enter_as = 0;                // key index that the held Enter was fed as
    std::vector<HeldKey> held_keys;  // keys fed as down and not yet let go
    std::vector<int> muted;          // let go by a modifier change; their auto-repeats are no new press
    bool held_check_pending = false; // the held-input check timer is armed
    void* x_display = nullptr;       // freeglut's X connection (a Display*), once known
    unsigned long x_window = 0;      // the panel's X window
    std::vector<unsigned char> modifier_keycodes;      // keys that only modify others
    std::deque<InputEvent> queued;                     // input waiting for the main loop's next turn
    bool drain_pending = false;                        // the queued-input timer is armed
    int event_modifiers = 0;                           // of the event being handled
    std::chrono::steady_clock::time_point slice_start; // when the current run of input work began
    std::chrono::steady_clock::time_point work_end;    // when input work last stopped
    std::chrono::steady_clock::time_point last_frame;

    // A window made larger than the renderer can draw is shrunk (drawable).
    bool told_too_large = false; // the shrink was reported on stderr
    int shown_width = 0;         // the size the latest reshape gave, pixels
    int shown_height = 0;
};

// A window's WM_CLASS (window_hints.cpp); the X calls act on the window of
// the current GL drawable.
struct WindowClass {
    std::string name;      // res_name
    std::string res_class; // res_class
};
WindowClass current_window_class();                     // the current window's, or the program's default
void set_window_class(const WindowClass& window_class); // on the current window
void set_size_hints(int width, int height);             // WM_NORMAL_HINTS' size, on the current window

Panel* panel_of_window(int window);    // null for windows that are no panel
Panel* panel_at(int index);            // by the index that repeat timers carry; null once gone
int panel_index(const Panel* panel);   // the panel's index, registering it the first time
void forget_panel(const Panel* panel); // when it is destroyed; its index stays taken
void register_callbacks();             // on the current (new) panel window

} // namespace glui_detail
