// A small control-panel library with the GLUI version 2 interface, drawn with
// Dear ImGui in a GLUT window of its own. It offers what a simple demo panel
// needs: buttons, separators, radio groups and integer spinners.
#pragma once

#include <GL/glut.h>

#include <memory>
#include <string>
#include <vector>

#define GLUI_SPINNER_INT 2 // spinner data type: an int live variable
#define GLUI_LIMIT_NONE 0  // spinner limits: none
#define GLUI_LIMIT_CLAMP 1 // spinner limits: values outside are clamped
#define GLUI_LIMIT_WRAP 2  // spinner limits: treated as clamping here

typedef void (*GLUI_Update_CB)(int id); // called with the control's user id

class GLUI;

// Base of every control: its user id, callback and the panel it sits on.
class GLUI_Control {
  public:
    virtual ~GLUI_Control() = default;
    GLUI_Control(const GLUI_Control&) = delete;
    GLUI_Control& operator=(const GLUI_Control&) = delete;

    int user_id = -1;                  // passed to the callback
    GLUI_Update_CB callback = nullptr; // may be null
    std::string name;                  // label shown on the panel

  protected:
    GLUI_Control() = default;
    friend class GLUI;
    GLUI* glui = nullptr;
};

class GLUI_Button;
class GLUI_Separator;
class GLUI_RadioButton;

// A set of radio buttons holding one value: the index of the selected button.
class GLUI_RadioGroup : public GLUI_Control {
  public:
    void set_int_val(int value); // selects button `value`; no callback
    int get_int_val() const;     // index of the selected button

  private:
    friend class GLUI;
    int value = 0;
    int* live_var = nullptr;
    std::vector<GLUI_RadioButton*> buttons;
};

// An integer field with decrement and increment arrows.
class GLUI_Spinner : public GLUI_Control {
  public:
    void set_int_limits(int low, int high, int limit_type = GLUI_LIMIT_CLAMP);
    void set_int_val(int value); // clamps to the limits; no callback
    int get_int_val() const;

  private:
    friend class GLUI;
    int value = 0;
    int* live_var = nullptr;
    int low = 0;
    int high = 0;
    int limit_type = GLUI_LIMIT_NONE;
};

// One panel window and its controls, top to bottom in the order added.
class GLUI {
  public:
    GLUI_Button* add_button(const char* name, int id = -1, GLUI_Update_CB cb = nullptr);
    GLUI_Separator* add_separator();
    GLUI_RadioGroup* add_radiogroup(int* live_var = nullptr, int id = -1, GLUI_Update_CB cb = nullptr);
    GLUI_RadioButton* add_radiobutton_to_group(GLUI_RadioGroup* group, const char* name);
    GLUI_Spinner* add_spinner(const char* name, int data_type = GLUI_SPINNER_INT, void* live_var = nullptr,
                              int id = -1, GLUI_Update_CB cb = nullptr);

    int get_glut_window_id() const; // the panel's GLUT window

  private:
    friend class GLUI_Master_Object;
    GLUI() = default;
    int window_id = 0;
    std::vector<std::unique_ptr<GLUI_Control>> controls;
};

// The library's single entry point.
class GLUI_Master_Object {
  public:
    // A new top-level panel window titled `name` at screen position (x, y),
    // sized to its controls; GLUT's current window is left as it was.
    GLUI* create_glui(const char* name, long flags = 0, int x = -1, int y = -1);
};

extern GLUI_Master_Object GLUI_Master;
