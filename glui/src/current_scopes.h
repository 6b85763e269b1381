// Scopes that make a panel's GLUT window or Dear ImGui context current and
// put back what was current before: every entry into a panel goes through
// them, since GLUT and ImGui each keep one global "current". Internal.
#pragma once

#include <GL/glut.h>
#include <imgui.h>

namespace glui_detail {

// Makes `window` GLUT's current window for a scope and then puts back the
// window that was current before (if any was).
class WindowScope {
  public:
    explicit WindowScope(int window) : saved(glutGetWindow())
    {
        if (window != 0 && window != saved) {
            glutSetWindow(window);
        }
    }
    ~WindowScope()
    {
        // With no window current before, there is nothing to go back to:
        // GLUT has no way to make no window current.
        if (saved != 0 && glutGetWindow() != saved) {
            glutSetWindow(saved);
        }
    }
    WindowScope(const WindowScope&) = delete;
    WindowScope& operator=(const WindowScope&) = delete;

  private:
    int saved;
};

// The same for Dear ImGui's current context.
class ContextScope {
  public:
    explicit ContextScope(ImGuiContext* ctx) : saved(ImGui::GetCurrentContext())
    {
        ImGui::SetCurrentContext(ctx);
    }
    ~ContextScope() { ImGui::SetCurrentContext(saved); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

  private:
    ImGuiContext* saved;
};

} // namespace glui_detail
