// Everything that depends on the Dear ImGui release, keyed on
// IMGUI_VERSION_NUM: 1.89 and later take input as events (AddKeyEvent and
// friends), 1.86 to 1.88 through the io arrays KeysDown and MouseDown. New
// code follows the newest release; the old path stays for Debian 12's 1.86.
#include "imgui_compat.h"

#include <imgui_freetype.h>

#include <cfloat>
#include <cmath>

namespace glui_detail {

#if IMGUI_VERSION_NUM >= 18900
#define GLUI_INPUT_EVENTS 1
#else
#define GLUI_INPUT_EVENTS 0
#endif

static ImGuiKey imgui_key(Key key)
{
    switch (key) {
    case Key::tab:
        return ImGuiKey_Tab;
    case Key::enter:
        return ImGuiKey_Enter;
    case Key::escape:
        return ImGuiKey_Escape;
    case Key::space:
        return ImGuiKey_Space;
    case Key::backspace:
        return ImGuiKey_Backspace;
    case Key::del:
        return ImGuiKey_Delete;
    case Key::left:
        return ImGuiKey_LeftArrow;
    case Key::right:
        return ImGuiKey_RightArrow;
    case Key::up:
        return ImGuiKey_UpArrow;
    case Key::down:
        return ImGuiKey_DownArrow;
    case Key::home:
        return ImGuiKey_Home;
    case Key::end:
        return ImGuiKey_End;
    case Key::page_up:
        return ImGuiKey_PageUp;
    case Key::page_down:
        return ImGuiKey_PageDown;
    case Key::insert:
        return ImGuiKey_Insert;
    case Key::a:
        return ImGuiKey_A;
    case Key::c:
        return ImGuiKey_C;
    case Key::v:
        return ImGuiKey_V;
    case Key::x:
        return ImGuiKey_X;
    case Key::y:
        return ImGuiKey_Y;
    case Key::z:
        return ImGuiKey_Z;
    case Key::none:
        break;
    }
    return ImGuiKey_COUNT; // no key of ImGui's
}

constexpr Key ALL_KEYS[] = {Key::tab,     Key::enter,     Key::escape, Key::space, Key::backspace, Key::del,
                            Key::left,    Key::right,     Key::up,     Key::down,  Key::home,      Key::end,
                            Key::page_up, Key::page_down, Key::insert, Key::a,     Key::c,         Key::v,
                            Key::x,       Key::y,         Key::z};

void configure_input(ImGuiIO& io)
{
#if GLUI_INPUT_EVENTS
    // Every frame takes all the input fed since the last one, as 1.86 did:
    // the panel itself runs a frame for each press and release that counts.
    io.ConfigInputTrickleEventQueue = false;
#else
    // The io arrays index keys by the backend's own numbers: here a key's
    // place in ALL_KEYS, plus one.
    int index = 1;
    for (Key k : ALL_KEYS) {
        io.KeyMap[imgui_key(k)] = index++;
    }
#endif
}

void feed_key(ImGuiIO& io, Key key, bool down)
{
    if (key == Key::none) {
        return;
    }
#if GLUI_INPUT_EVENTS
    io.AddKeyEvent(imgui_key(key), down);
#else
    io.KeysDown[io.KeyMap[imgui_key(key)]] = down;
#endif
}

void feed_modifiers(ImGuiIO& io, bool shift, bool ctrl, bool alt)
{
#if GLUI_INPUT_EVENTS
    io.AddKeyEvent(ImGuiMod_Shift, shift);
    io.AddKeyEvent(ImGuiMod_Ctrl, ctrl);
    io.AddKeyEvent(ImGuiMod_Alt, alt);
#else
    io.KeyShift = shift;
    io.KeyCtrl = ctrl;
    io.KeyAlt = alt;
#endif
}

void feed_mouse_pos(ImGuiIO& io, float x, float y)
{
#if GLUI_INPUT_EVENTS
    io.AddMousePosEvent(x, y);
#else
    io.MousePos = ImVec2(x, y);
#endif
}

void feed_mouse_off(ImGuiIO& io)
{
    feed_mouse_pos(io, -FLT_MAX, -FLT_MAX);
}

void feed_mouse_button(ImGuiIO& io, int button, bool down)
{
#if GLUI_INPUT_EVENTS
    io.AddMouseButtonEvent(button, down);
#else
    io.MouseDown[button] = down;
#endif
}

void feed_mouse_wheel(ImGuiIO& io, float steps)
{
#if GLUI_INPUT_EVENTS
    io.AddMouseWheelEvent(0.0F, steps);
#else
    io.MouseWheel += steps;
#endif
}

ImU32 focus_colour()
{
#if IMGUI_VERSION_NUM >= 19140
    return ImGui::GetColorU32(ImGuiCol_NavCursor);
#else
    return ImGui::GetColorU32(ImGuiCol_NavHighlight);
#endif
}

#if defined(IMGUI_HAS_TEXTURES)
constexpr int PANEL_ATLAS_WIDTH = 128; // powers of two, as the atlas's sizes must be
constexpr int PANEL_ATLAS_HEIGHT = 128;

// 1.92 and later: textures are made and updated by the renderer as glyphs
// are needed, and an atlas runs on the frames of the context that owns it.
void share_fonts_of(ImGuiContext* owner)
{
    ImGuiContext* saved = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(owner);
    ImGuiIO& io = ImGui::GetIO();
    // Its renderer, which comes with the window, says the same of itself;
    // every context of one atlas must.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures;
    const ImVec2 size = io.DisplaySize;
    io.DisplaySize = ImVec2(1, 1);
    ImGui::NewFrame();
    ImGui::EndFrame();
    io.DisplaySize = size;
    ImGui::SetCurrentContext(saved);
}

void release_font_sources(ImFontAtlas& /*atlas*/) {}

void hold_chars(ImFontConfig& /*config*/, const ImWchar* /*ranges*/) {}

void release_font_pixels(ImFontAtlas& /*atlas*/) {}

void configure_undrawn(ImGuiIO& io)
{
    // As the drawn context's renderer says of itself, so that no atlas is
    // built ahead for a renderer that never comes.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures;
}

bool load_fonts(ImFontAtlas& atlas)
{
    return !atlas.Fonts.empty(); // each font is read when added
}

void use_freetype(ImFontAtlas& atlas)
{
    atlas.SetFontLoader(ImGuiFreeType::GetFontLoader()); // 1.92 renamed the builder a font loader
    // The panel's printable ASCII, without ImGui's pointer shapes, fits in a
    // quarter of the 512 x 128 the atlas would start at up to scale 1.5, and
    // its pixels are kept twice, in the atlas and in the window's texture,
    // for the program's life. At a larger scale the atlas grows as glyphs come.
    atlas.TexMinWidth = PANEL_ATLAS_WIDTH;
    atlas.TexMinHeight = PANEL_ATLAS_HEIGHT;
}
#else
void share_fonts_of(ImGuiContext* /*owner*/) {}

void hold_chars(ImFontConfig& config, const ImWchar* ranges)
{
    config.GlyphRanges = ranges;
}

void release_font_sources(ImFontAtlas& atlas)
{
    atlas.ClearInputData(); // the glyphs, their places and the pixels stay
}

void release_font_pixels(ImFontAtlas& atlas)
{
    atlas.ClearTexData();
}

void configure_undrawn(ImGuiIO& /*io*/) {}

bool load_fonts(ImFontAtlas& atlas)
{
    return atlas.Build();
}

void use_freetype(ImFontAtlas& atlas)
{
    // What 1.86's ImGuiFreeType::BuildFontAtlas does before it builds.
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas.FontBuilderFlags = 0;
}
#endif

float rasterised_pixel_height(float pixels)
{
#if defined(IMGUI_HAS_TEXTURES)
    return pixels;
#else
    return std::floor(pixels); // SetPixelHeight((uint32_t)cfg.SizePixels)
#endif
}

} // namespace glui_detail
