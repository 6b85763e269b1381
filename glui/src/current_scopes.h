// Scopes that make a panel's GLUT window or Dear ImGui context current and
// put back what was current before: every entry into a panel goes through
// them, since GLUT and ImGui each keep one global "current"; and one that
// puts back the GL state a panel's drawing changes. Internal.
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

// Saves every attribute of the current GL context, the server's and the
// client's, for a scope and puts them back after: a panel's window draws
// with its program's context, whose state stays the program's own.
// (Dear ImGui's renderer pushes and pops the two matrices it sets itself.)
class GlStateScope {
  public:
    GlStateScope()
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    }
    ~GlStateScope()
    {
        glPopClientAttrib();
        glPopAttrib();
    }
    GlStateScope(const GlStateScope&) = delete;
    GlStateScope& operator=(const GlStateScope&) = delete;
};

} // namespace glui_detail
