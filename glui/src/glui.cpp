// Placeholder panel: stores controls and live variables without a window.
#include <GL/glui.h>

#include <algorithm>

GLUI_Master_Object GLUI_Master;

class GLUI_Button : public GLUI_Control {};
class GLUI_Separator : public GLUI_Control {};
class GLUI_RadioButton : public GLUI_Control {};

void GLUI_RadioGroup::set_int_val(int v)
{
    if (v < 0 || v >= static_cast<int>(buttons.size())) {
        return;
    }
    value = v;
    if (live_var != nullptr) {
        *live_var = v;
    }
}

int GLUI_RadioGroup::get_int_val() const
{
    return value;
}

void GLUI_Spinner::set_int_limits(int lo, int hi, int type)
{
    low = lo;
    high = hi;
    limit_type = type;
    set_int_val(value);
}

void GLUI_Spinner::set_int_val(int v)
{
    if (limit_type != GLUI_LIMIT_NONE) {
        v = std::clamp(v, low, high);
    }
    value = v;
    if (live_var != nullptr) {
        *live_var = v;
    }
}

int GLUI_Spinner::get_int_val() const
{
    return value;
}

template <class T> static T* adopt(std::vector<std::unique_ptr<GLUI_Control>>& controls, T* c)
{
    controls.emplace_back(c);
    return c;
}

GLUI_Button* GLUI::add_button(const char* name, int id, GLUI_Update_CB cb)
{
    auto* b = adopt(controls, new GLUI_Button);
    b->name = name;
    b->user_id = id;
    b->callback = cb;
    return b;
}

GLUI_Separator* GLUI::add_separator()
{
    return adopt(controls, new GLUI_Separator);
}

GLUI_RadioGroup* GLUI::add_radiogroup(int* live_var, int id, GLUI_Update_CB cb)
{
    auto* g = adopt(controls, new GLUI_RadioGroup);
    g->live_var = live_var;
    g->user_id = id;
    g->callback = cb;
    if (live_var != nullptr) {
        g->value = *live_var;
    }
    return g;
}

GLUI_RadioButton* GLUI::add_radiobutton_to_group(GLUI_RadioGroup* group, const char* name)
{
    auto* r = adopt(controls, new GLUI_RadioButton);
    r->name = name;
    group->buttons.push_back(r);
    return r;
}

GLUI_Spinner* GLUI::add_spinner(const char* name, int /*data_type*/, void* live_var, int id,
                                GLUI_Update_CB cb)
{
    auto* s = adopt(controls, new GLUI_Spinner);
    s->name = name;
    s->live_var = static_cast<int*>(live_var);
    s->user_id = id;
    s->callback = cb;
    if (s->live_var != nullptr) {
        s->value = *s->live_var;
    }
    return s;
}

int GLUI::get_glut_window_id() const
{
    return window_id;
}

GLUI* GLUI_Master_Object::create_glui(const char* /*name*/, long /*flags*/, int /*x*/, int /*y*/)
{
    static std::vector<std::unique_ptr<GLUI>> panels;
    panels.emplace_back(new GLUI);
    return panels.back().get();
}
