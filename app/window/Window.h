#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/window/PlatformEvent.h"
#include "app/window/UiTransform.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/UiDrawList.h"

struct SDL_Window;
union SDL_Event;

namespace app {

class GlRenderer;
class ImGuiGl;
class UiPainter;

struct WindowOptions {
    std::string title = "Construction Simulator";
    int width = 1280, height = 720;
    bool fullscreen = false;
    /// Frames per second to pace to with vsync off; -1 uses vsync and paces to 60 where the swap does
    /// not wait (a virtual display); 0 runs unpaced.
    int targetFps = 60;
};

/// The desktop window: SDL2, an OpenGL 3.3 core context through libepoxy and Dear ImGui.
/// F11 and Alt+Enter toggle desktop fullscreen (those keys are not reported as events).
/// A frame is pollEvents, render, optionally screenshot, then present.
class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// False (with the reason logged) when no window or GL 3.3 context can be made.
    bool open(const WindowOptions& options = {});
    void close();
    bool isOpen() const { return window_ != nullptr; }

    /// Appends this frame's events; returns false once the user asked to quit.
    bool pollEvents(std::vector<PlatformEvent>& out);
    /// Draws the scene, then the UI on top, into the back buffer.
    void render(const engine::RenderFrame& frame, const engine::UiDrawList& ui);
    /// Swaps buffers, then waits out the rest of the frame when pacing to a target frame rate.
    void present();
    /// Writes the back buffer as it stands (call after render, before present) to a PNG.
    bool screenshot(const std::filesystem::path& png);

    /// As WindowOptions::targetFps; setting the same value again keeps the pacing clock.
    void setTargetFps(int fps);
    int targetFps() const { return targetFps_; }
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    /// Window size in points (pointer coordinates) and drawable size in pixels.
    int width() const;
    int height() const;
    int drawableWidth() const;
    int drawableHeight() const;
    /// How the UI most recently drawn sits on the window; pointer events are mapped through it.
    UiTransform uiTransform() const;

    /// Lets the screen saver and display sleep run, or holds them off while playing.
    void setScreenSaverAllowed(bool allowed);

    /// Called between ImGui's NewFrame and Render each frame, for debug windows.
    void setOverlay(std::function<void()> overlay) { overlay_ = std::move(overlay); }

private:
    void translate(const SDL_Event& e, std::vector<PlatformEvent>& out);
    engine::Vector2 toReference(float windowX, float windowY) const;
    int fingerSlot(long long fingerId, bool allocate);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<UiPainter> painter_;
    std::unique_ptr<ImGuiGl> imguiGl_;
    bool imgui_ = false;
    bool fullscreen_ = false;
    bool quit_ = false;
    int targetFps_ = 60;
    bool applied_ = false;
    unsigned long long nextFrame_ = 0;
    float referenceWidth_ = 1280, referenceHeight_ = 720;
    std::unordered_map<long long, int> fingers_;
    std::unordered_set<int> swallowedKeys_;  // fullscreen toggles: their key-ups are not reported
    std::unordered_map<int, void*> controllers_;
    std::function<void()> overlay_;
};

}  // namespace app
