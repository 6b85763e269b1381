// The panel's light theme, and the ImGuiIO settings that every panel
// context shares: no files, keyboard navigation and GLUT's key codes.
#include "theme.h"

#include <GL/glut.h>

namespace glui_detail {

void apply_theme(ImGuiStyle& style)
{
    ImGui::StyleColorsLight(&style);
    style.WindowPadding = ImVec2(12, 12); // the margin around the controls
    style.FramePadding = ImVec2(10, 5);
    style.ItemSpacing = ImVec2(8, 8);
    style.ItemInnerSpacing = ImVec2(6, 6);
    style.FrameRounding = 3;
    style.FrameBorderSize = 1; // light frames vanish on a light background without it
    style.WindowRounding = 0;
    style.WindowBorderSize = 0;
}

ImVec4 background_colour()
{
    ImGuiStyle style;
    ImGui::StyleColorsLight(&style);
    return style.Colors[ImGuiCol_WindowBg];
}

// GLUT hands over characters and "special" keys separately; both land in
// the one key table (see SPECIAL_KEY_BASE).
static void map_keys(ImGuiIO& io)
{
    io.KeyMap[ImGuiKey_Tab] = KEY_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = SPECIAL_KEY_BASE + GLUT_KEY_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = SPECIAL_KEY_BASE + GLUT_KEY_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = SPECIAL_KEY_BASE + GLUT_KEY_UP;
    io.KeyMap[ImGuiKey_DownArrow] = SPECIAL_KEY_BASE + GLUT_KEY_DOWN;
    io.KeyMap[ImGuiKey_PageUp] = SPECIAL_KEY_BASE + GLUT_KEY_PAGE_UP;
    io.KeyMap[ImGuiKey_PageDown] = SPECIAL_KEY_BASE + GLUT_KEY_PAGE_DOWN;
    io.KeyMap[ImGuiKey_Home] = SPECIAL_KEY_BASE + GLUT_KEY_HOME;
    io.KeyMap[ImGuiKey_End] = SPECIAL_KEY_BASE + GLUT_KEY_END;
    io.KeyMap[ImGuiKey_Insert] = SPECIAL_KEY_BASE + GLUT_KEY_INSERT;
    io.KeyMap[ImGuiKey_Delete] = KEY_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = KEY_BACKSPACE;
    io.KeyMap[ImGuiKey_Space] = KEY_SPACE;
    io.KeyMap[ImGuiKey_Enter] = KEY_ENTER;
    io.KeyMap[ImGuiKey_Escape] = KEY_ESCAPE;
    io.KeyMap[ImGuiKey_KeyPadEnter] = KEY_ENTER;
    io.KeyMap[ImGuiKey_A] = 'A';
    io.KeyMap[ImGuiKey_C] = 'C';
    io.KeyMap[ImGuiKey_V] = 'V';
    io.KeyMap[ImGuiKey_X] = 'X';
    io.KeyMap[ImGuiKey_Y] = 'Y';
    io.KeyMap[ImGuiKey_Z] = 'Z';
}

void configure_io(ImGuiIO& io)
{
    io.IniFilename = nullptr; // the program writes no files
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    // Nothing redraws the panel on a clock, so a blinking cursor would freeze
    // in whichever phase the last event left it.
    io.ConfigInputTextCursorBlink = false;
    map_keys(io);
}

} // namespace glui_detail
