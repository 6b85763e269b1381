// The GLUI interface's entry points: GLUI_Master, the panel's add_* calls,
// and the glue between GLUT's per-window callbacks and the panels.
//
// Implemented: top-level panel windows; buttons, separators, radio groups
// and int spinners with live variables, limits and callbacks; Tab, Enter,
// Space and the arrow keys on the panel; one action per key press (X's
// auto-repeat only repeats in a field being edited); keys and buttons let go
// when X lets go of them, wherever the release went; the desktop's scale
// (GLUI_SCALE, else Xft.dpi) with text from fontconfig's sans-serif font.
// Left out: create_glui's flags, subwindows, float and text spinners, the
// other control kinds (checkboxes, text fields, lists, rollouts), wrapping
// limits (clamped instead), set_main_gfx_window, set_glutIdleFunc, sync_live.
#include "panel.h"

#include <GL/freeglut.h>

#include <cstdlib>

GLUI_Master_Object GLUI_Master;

namespace glui_detail {

WindowScope::WindowScope(int window) : saved(glutGetWindow())
{
    if (window != 0 && window != saved) {
        glutSetWindow(window);
    }
}

WindowScope::~WindowScope()
{
    // With no window current before, there is nothing to go back to: GLUT
    // has no way to make no window current.
    if (saved != 0 && glutGetWindow() != saved) {
        glutSetWindow(saved);
    }
}

ContextScope::ContextScope(ImGuiContext* ctx) : saved(ImGui::GetCurrentContext())
{
    ImGui::SetCurrentContext(ctx);
}

ContextScope::~ContextScope()
{
    ImGui::SetCurrentContext(saved);
}

// Never freed, so that panels outlive every static destructor that might
// still deliver an event, and leak checkers see them as reachable.
static std::vector<Panel*>& panels()
{
    static auto* list = new std::vector<Panel*>;
    return *list;
}

// freeglut ends its windows at exit in the order they were made, the main
// window first. Mesa then flushes the still current main context into its
// destroyed window when the panel's context goes, a fatal X error. This
// handler runs before freeglut's own and closes the panels while the main
// window still exists, which avoids it.
static void close_panels_at_exit()
{
    if (glutGet(GLUT_INIT_STATE) == 0) {
        return;
    }
    for (Panel* p : panels()) {
        if (p != nullptr) {
            glutDestroyWindow(p->window());
        }
    }
}

int panel_index(const Panel* panel)
{
    auto& list = panels();
    if (list.empty()) {
        std::atexit(close_panels_at_exit); // registered after glutInit's, so it runs first
    }
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (list[i] == panel) {
            return i;
        }
    }
    list.push_back(const_cast<Panel*>(panel));
    return static_cast<int>(list.size()) - 1;
}

void forget_panel(const Panel* panel)
{
    for (auto& p : panels()) {
        if (p == panel) {
            p = nullptr; // indices already handed to timers stay valid
        }
    }
}

Panel* panel_at(int index)
{
    auto& list = panels();
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

Panel* panel_of_window(int window)
{
    for (Panel* p : panels()) {
        if (p != nullptr && p->window() == window) {
            return p;
        }
    }
    return nullptr;
}

static Panel* current()
{
    return panel_of_window(glutGetWindow());
}

void register_callbacks()
{
    // Each GLUT callback finds its panel by the current window, which GLUT
    // sets to the window the event is for.
    glutDisplayFunc([]() {
        if (Panel* p = current()) {
            p->display();
        }
    });
    glutReshapeFunc([](int w, int h) {
        if (Panel* p = current()) {
            p->reshape(w, h);
        }
    });
    glutMouseFunc([](int b, int s, int x, int y) {
        if (Panel* p = current()) {
            p->input({InputEvent::MOUSE, b, s, x, y, glutGetModifiers()});
        }
    });
    // freeglut tells the two motions apart by X's own button state.
    glutMotionFunc([](int x, int y) {
        if (Panel* p = current()) {
            p->input({InputEvent::MOTION, x, y, 1});
        }
    });
    glutPassiveMotionFunc([](int x, int y) {
        if (Panel* p = current()) {
            p->input({InputEvent::MOTION, x, y, 0});
        }
    });
    glutEntryFunc([](int s) {
        if (Panel* p = current()) {
            p->input({InputEvent::ENTRY, s});
        }
    });
    glutWindowStatusFunc([](int s) {
        if (Panel* p = current()) {
            p->input({InputEvent::STATUS, s});
        }
    });
    // Modifiers are read here, inside GLUT's callbacks, the only place GLUT
    // answers for them; the event may be handled later.
    glutKeyboardFunc([](unsigned char c, int, int) {
        if (Panel* p = current()) {
            p->input({InputEvent::KEY, c, 1, 0, 0, glutGetModifiers()});
        }
    });
    glutKeyboardUpFunc([](unsigned char c, int, int) {
        if (Panel* p = current()) {
            p->input({InputEvent::KEY, c, 0, 0, 0, glutGetModifiers()});
        }
    });
    glutSpecialFunc([](int k, int, int) {
        if (Panel* p = current()) {
            p->input({InputEvent::SPECIAL, k, 1, 0, 0, glutGetModifiers()});
        }
    });
    glutSpecialUpFunc([](int k, int, int) {
        if (Panel* p = current()) {
            p->input({InputEvent::SPECIAL, k, 0, 0, 0, glutGetModifiers()});
        }
    });
}

} // namespace glui_detail

using glui_detail::Panel;

GLUI::GLUI(const char* name, int x, int y) : panel(std::make_unique<Panel>(name, x, y)) {}

GLUI::~GLUI() = default;

int GLUI::get_glut_window_id() const
{
    return panel->window();
}

template <class T> T* GLUI::adopt(T* control, const char* name, int id, GLUI_Update_CB cb)
{
    control->glui = this;
    control->name = name != nullptr ? name : "";
    control->user_id = id;
    control->callback = cb;
    panel->add(std::unique_ptr<GLUI_Control>(control));
    return control;
}

GLUI_Button* GLUI::add_button(const char* name, int id, GLUI_Update_CB cb)
{
    return adopt(new GLUI_Button, name, id, cb);
}

GLUI_Separator* GLUI::add_separator()
{
    return adopt(new GLUI_Separator, "", -1, nullptr);
}

GLUI_RadioGroup* GLUI::add_radiogroup(int* live_var, int id, GLUI_Update_CB cb)
{
    auto* g = new GLUI_RadioGroup;
    g->live_var = live_var;
    if (live_var != nullptr) {
        g->value = *live_var;
    }
    return adopt(g, "", id, cb);
}

GLUI_RadioButton* GLUI::add_radiobutton_to_group(GLUI_RadioGroup* group, const char* name)
{
    if (group == nullptr) {
        return nullptr;
    }
    // Adopted (and so drawn) by the group's own panel, under the group.
    auto* b = new GLUI_RadioButton;
    group->buttons.push_back(b);
    return group->glui->adopt(b, name, group->user_id, nullptr);
}

GLUI_Spinner* GLUI::add_spinner(const char* name, int data_type, void* live_var, int id, GLUI_Update_CB cb)
{
    auto* s = new GLUI_Spinner;
    // Only int spinners exist; any other live variable is not an int to write.
    if (data_type == GLUI_SPINNER_INT && live_var != nullptr) {
        s->live_var = static_cast<int*>(live_var);
        s->value = *s->live_var;
    }
    s->show_value();
    return adopt(s, name, id, cb);
}

GLUI* GLUI_Master_Object::create_glui(const char* name, long /*flags*/, int x, int y)
{
    // The program keeps the pointer for good; so does the library, so that
    // a panel is never taken for a leak.
    static auto* all = new std::vector<GLUI*>;
    all->push_back(new GLUI(name != nullptr ? name : "", x, y));
    return all->back();
}
