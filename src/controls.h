// The user's controls: the panel window with its buttons, radio group and
// spinner, and the main window's keyboard, special-key and mouse handlers.
#pragma once

// User ids of the panel's controls, all reported to control_cb.
constexpr int ID_START_STOP = 0; // button "Start / Stop"
constexpr int ID_VIEW_MODE = 1;  // radio group "2D" / "3D"
constexpr int ID_SPEED = 2;      // spinner "Speed"
constexpr int ID_EXIT = 3;       // button "Exit"

constexpr int SPEED_MIN = 0;       // degrees of phase per tick
constexpr int SPEED_MAX = 10;      // degrees of phase per tick
constexpr int START_SPEED = 5;     // degrees of phase per tick
constexpr int START_VIEW_MODE = 1; // the 3D orbit camera

void control_cb(int id); // the panel's callback for every control
// Creates the panel window, every control reporting to `callback` (the
// panel tests give a recorder of their own); the main window stays current.
void build_panel(void (*callback)(int) = control_cb);

void keyboard(unsigned char key, int x, int y);  // Esc, Q, q quit; r toggles the view
void special_key(int key, int x, int y);         // arrows orbit, Page Up/Down zoom
void mouse(int button, int state, int x, int y); // clicks in the main window do nothing
