// The GLUI interface's entry points: GLUI_Master.create_glui, the panel's
// add_* calls, and the misuse they report. The rest lives behind them:
// glut_platform (GLUT), panel_window (a panel's frames), panel_input.
//
// Implemented: top-level panel windows, any number of them; buttons,
// separators, radio groups and int spinners, any number of each, with live
// variables (written, never read back), limits and callbacks; Tab, Enter,
// Space and the arrow keys on the panel; one action per key press (X's
// auto-repeat only repeats in a field being edited); keys and buttons let go
// when X lets go of them, wherever the release went; the desktop's scale
// (GLUI_SCALE, else Xft.dpi) with text from fontconfig's sans-serif font;
// a panel window fixed at its fitted size; misuse said in one stderr line.
// Left out: create_glui's flags, subwindows, float and text spinners (a
// float or double live variable stops the build), the other control kinds
// (checkboxes, static text, text fields, lists, panels, rollouts, columns),
// wrapping limits (clamped instead), reading live variables back (sync_live,
// and a control's own update on a live variable changed behind it), the
// controls' get_/set_ calls but the int ones, enable and disable, a panel's
// hide, show and close calls, GLUI_Master's other calls (set_main_gfx_window,
// set_glutIdleFunc, get_glui_window, close_all, the glut*Func wrappers), and
// removing a control once added.
#include "message.h"
#include "panel_registry.h"
#include "panel_window.h"

#include <GL/glui_printable.h>

#include <cstdio>

GLUI_Master_Object GLUI_Master;

const glui_detail::Panel* glui_detail::panel_behind(const GLUI* owner)
{
    return owner != nullptr ? owner->panel.get() : nullptr;
}

using glui_detail::Panel;

GLUI::GLUI(const char* name, int x, int y) : panel(std::make_unique<Panel>(name, x, y))
{
    glui_detail::register_panel(panel.get());
    panel->open_soon();
}

GLUI::~GLUI()
{
    // Timers already set for the panel then run out.
    glui_detail::forget_panel(panel.get());
}

int GLUI::get_glut_window_id() const
{
    panel->open();
    return panel->window();
}

void GLUI::redisplay() const
{
    panel->redisplay();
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
        glui_detail::say("GLUI::add_radiobutton_to_group(null, %s): no group to add to; no button added",
                         glui_quoted(name != nullptr ? name : "").c_str());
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
    if (data_type != GLUI_SPINNER_INT) {
        glui_detail::say("GLUI::add_spinner(%s, data type %d): only GLUI_SPINNER_INT is supported; the "
                         "spinner keeps its own value, not the live variable's",
                         glui_quoted(name != nullptr ? name : "").c_str(), data_type);
    } else if (live_var != nullptr) {
        s->live_var = static_cast<int*>(live_var);
        s->value = *s->live_var;
    }
    s->show_value();
    return adopt(s, name, id, cb);
}

GLUI* GLUI_Master_Object::create_glui(const char* name, long /*flags*/, int x, int y)
{
    // Owned by the program; the registry knows it (see GLUI::GLUI).
    return new GLUI(name != nullptr ? name : "", x, y);
}
