#pragma once
// Draws Dear ImGui's draw data with OpenGL 3.3 and gives ImGui its per-frame display state, so the window
// needs none of ImGui's example backends (which Debian ships only as documentation). Input reaches the
// game through the window's own event layer; ImGui gets the pointer only, for debug overlays.

struct ImDrawData;
struct SDL_Window;

namespace app {

class ImGuiGl {
public:
    ImGuiGl() = default;
    ~ImGuiGl();
    ImGuiGl(const ImGuiGl&) = delete;
    ImGuiGl& operator=(const ImGuiGl&) = delete;

    /// Needs a current GL 3.3 context and an ImGui context.
    bool init();
    void shutdown();
    /// Display size, frame time and pointer for the coming ImGui frame; uploads the font atlas the
    /// first time (fonts are added after init).
    void newFrame(SDL_Window* window);
    void render(const ImDrawData* data);

private:
    void uploadFonts();

    unsigned int program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0, fontTexture_ = 0;
    int projection_ = -1, sampler_ = -1;
    unsigned long long lastCounter_ = 0;
};

}  // namespace app
