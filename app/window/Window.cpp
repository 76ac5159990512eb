/*
 * Wraps SDL window and input handling, an OpenGL context and Dear ImGui behind one object, and
 * turns SDL events into the game's own event records. Events pass from pollEvents through
 * translate, where the helper functions below name keys, axes and buttons and give pointers their
 * ids. Drawing goes through render, which also stores the canvas size that later pointer events
 * are mapped with, and present then swaps and paces the frame. Calls that need the window do
 * nothing or return zero or false until open succeeds. Teardown goes through close, which failed
 * opens and the destructor use too.
 */
#include "app/window/Window.h"

#include <epoxy/gl.h>

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "app/window/GlRenderer.h"
#include "app/window/ImGuiGl.h"
#include "app/window/UiPainter.h"
#include "engine/core/Log.h"

namespace app {
namespace {

// Fraction of full stick travel treated as centred. AxisValue rescales what lies beyond it, so
// output starts from 0 at the edge instead of jumping to 0.1.
constexpr float kStickDeadZone = 0.1f;

// Gives the key name carried by KeyDown and KeyUp events. An empty string means the key has no
// name here, and translate then drops the event. Callers compare these strings directly, as
// WindowedGame does with "F3", so renaming one breaks its users.
std::string KeyName(SDL_Keycode key) {
    // SDL's letter and digit keycodes are their ASCII characters, with letters in lower case
    // whatever Shift does, so plain offsets work: SDLK_c is 2 past SDLK_a and gives "C".
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return "Alpha" + std::to_string(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(key - SDLK_F1 + 1);
    // SDL numbers keypad 1 to 9 consecutively but puts keypad 0 after 9, so zero needs its own
    // case in the switch.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return "Keypad" + std::to_string(key - SDLK_KP_1 + 1);
    switch (key) {
        case SDLK_LEFT:
            return "LeftArrow";
        case SDLK_RIGHT:
            return "RightArrow";
        case SDLK_UP:
            return "UpArrow";
        case SDLK_DOWN:
            return "DownArrow";
        case SDLK_SPACE:
            return "Space";
        case SDLK_RETURN:
            return "Return";
        case SDLK_ESCAPE:
        // The system back key acts as Escape, so the game has only one name to handle for both.
        case SDLK_AC_BACK:
            return "Escape";
        case SDLK_BACKSPACE:
            return "Backspace";
        case SDLK_TAB:
            return "Tab";
        case SDLK_DELETE:
            return "Delete";
        case SDLK_INSERT:
            return "Insert";
        case SDLK_HOME:
            return "Home";
        case SDLK_END:
            return "End";
        case SDLK_PAGEUP:
            return "PageUp";
        case SDLK_PAGEDOWN:
            return "PageDown";
        case SDLK_LSHIFT:
            return "LeftShift";
        case SDLK_RSHIFT:
            return "RightShift";
        case SDLK_LCTRL:
            return "LeftControl";
        case SDLK_RCTRL:
            return "RightControl";
        case SDLK_LALT:
            return "LeftAlt";
        case SDLK_RALT:
            return "RightAlt";
        case SDLK_CAPSLOCK:
            return "CapsLock";
        case SDLK_MINUS:
            return "Minus";
        case SDLK_EQUALS:
            return "Equals";
        case SDLK_COMMA:
            return "Comma";
        case SDLK_PERIOD:
            return "Period";
        case SDLK_SLASH:
            return "Slash";
        case SDLK_BACKSLASH:
            return "Backslash";
        case SDLK_SEMICOLON:
            return "Semicolon";
        case SDLK_QUOTE:
            return "Quote";
        case SDLK_LEFTBRACKET:
            return "LeftBracket";
        case SDLK_RIGHTBRACKET:
            return "RightBracket";
        case SDLK_BACKQUOTE:
            return "BackQuote";
        case SDLK_KP_0:
            return "Keypad0";
        case SDLK_KP_ENTER:
            return "KeypadEnter";
        case SDLK_KP_PLUS:
            return "KeypadPlus";
        case SDLK_KP_MINUS:
            return "KeypadMinus";
        case SDLK_KP_MULTIPLY:
            return "KeypadMultiply";
        case SDLK_KP_DIVIDE:
            return "KeypadDivide";
        case SDLK_KP_PERIOD:
            return "KeypadPeriod";
        default:
            return {};
    }
}

// Null marks an axis without a name here; translate checks for it before building an event.
const char* AxisName(int axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return "LeftX";
        case SDL_CONTROLLER_AXIS_LEFTY:
            return "LeftY";
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return "RightX";
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return "RightY";
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return "TriggerLeft";
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return "TriggerRight";
        default:
            return nullptr;
    }
}

// Null drops the button in translate. WindowedGame prefixes these names with "Joystick", so "A"
// reaches the game's input as the key "JoystickA".
const char* ButtonName(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "A";
        case SDL_CONTROLLER_BUTTON_B:
            return "B";
        case SDL_CONTROLLER_BUTTON_X:
            return "X";
        case SDL_CONTROLLER_BUTTON_Y:
            return "Y";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "Back";
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return "Guide";
        case SDL_CONTROLLER_BUTTON_START:
            return "Start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return "LeftStick";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return "RightStick";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "LeftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "RightShoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "DPadUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "DPadDown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "DPadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "DPadRight";
        default:
            return nullptr;
    }
}

// Sticks report y downwards; the game wants up positive. Small deflections are drift.
float AxisValue(int axis, int16_t raw) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1, so the clamp keeps both
    // directions within full deflection.
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    // Triggers rest at zero and travel one way, so they skip both the sign flip and the dead zone.
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        return std::max(v, 0.0f);
    }
    if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
    if (std::abs(v) < kStickDeadZone) return 0;
    // Stretches the range from the dead zone to 1 back over 0 to 1 and restores the sign. A LeftY
    // of 0.5 downwards is first negated to -0.5, then becomes -(0.5 - 0.1) / 0.9, about -0.44;
    // full deflection still gives exactly 1.
    return std::copysign((std::abs(v) - kStickDeadZone) / (1 - kStickDeadZone), v);
}

// Mouse buttons get negative pointer ids so they can't collide with finger slots, which count up
// from 0. Zero means the button is not reported, and translate tests for it before using the id.
int MousePointer(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return -1;
        case SDL_BUTTON_RIGHT:
            return -2;
        case SDL_BUTTON_MIDDLE:
            return -3;
        default:
            return 0;
    }
}

// Returns null when SDL cannot make the window. The GL attributes must be set before
// SDL_CreateWindow, because SDL uses them to choose the window's pixel format and later to create
// the context.
SDL_Window* CreateGlWindow(const WindowOptions& options, int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            std::max(options.width, 1), std::max(options.height, 1), flags);
}

}  // namespace

// No GL context exists yet at this point, so the renderer's set-up waits for its init call in
// open. The ImGui backend is created there as well.
Window::Window() : renderer_(std::make_unique<GlRenderer>()), painter_(std::make_unique<UiPainter>()) {}

// Defined here rather than in the header because the unique_ptr members point to types the header
// only forward declares; destroying them needs the full definitions.
Window::~Window() {
    close();
}

// Calling this on an open window succeeds at once and ignores the new options. Once the window and
// context exist, every failure path runs close, so the caller has nothing to undo.
bool Window::open(const WindowOptions& options) {
    if (window_) return true;
    // The game handles SIGINT, SIGTERM and SIGHUP itself (app/StopSignals.h).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The signal hint above has to come first, since SDL reads it while starting its event
    // subsystem.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log().error("cannot start SDL video: {}", SDL_GetError());
        return false;
    }
    // Controllers are optional; without the subsystem the game still runs on keyboard and pointer.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::Log().info("no game controller support: {}", SDL_GetError());
    }
    // Lets the click that gives the window focus also arrive as a button press; otherwise SDL
    // would use it up for focusing alone.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

    // The renderer multisamples its own scene buffer (as the quality level asks), so the window's
    // framebuffer needs none.
    for (int samples : {0}) {
        window_ = CreateGlWindow(options, samples);
        if (!window_) continue;
        context_ = SDL_GL_CreateContext(window_);
        if (context_) break;
        // A window without a context is of no use, so it is destroyed and the pointer cleared. The
        // check after the loop then covers both kinds of failure.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_) {
        engine::Log().error("cannot create an OpenGL 3.3 core window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // epoxy packs the version as major * 10 + minor, so 3.3 reads as 33 and 4.6 as 46. The query
    // needs a current context, hence its place after SDL_GL_MakeCurrent.
    if (epoxy_gl_version() < 33) {
        engine::Log().error("OpenGL 3.3 is needed, the driver offers {}.{}", epoxy_gl_version() / 10,
                            epoxy_gl_version() % 10);
        close();
        return false;
    }
    engine::Log().info("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                       reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    fullscreen_ = options.fullscreen;
    // The swap interval belongs to the current context, so this can take effect only now that one
    // is current.
    setTargetFps(options.targetFps);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null file names stop ImGui from writing its settings and log files into the working
    // directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();
    // Records that an ImGui context exists, so that close destroys it even when a later step of
    // open fails.
    imgui_ = true;
    imguiGl_ = std::make_unique<ImGuiGl>();
    if (!imguiGl_->init()) {
        close();
        return false;
    }
    // Fonts must be in the atlas before the first ImGui frame, which render starts.
    painter_->loadFonts();

    if (!renderer_->init()) {
        engine::Log().error("cannot set up the renderer");
        close();
        return false;
    }
    return true;
}

// Does nothing when already closed, so an explicit close followed by the destructor is fine. The
// order matters: GL resources go while their context is current, the ImGui backend before the
// ImGui context, and the GL context before its window.
void Window::close() {
    if (!window_) return;
    SDL_GL_MakeCurrent(window_, context_);
    renderer_->shutdown();
    if (imgui_) {
        imguiGl_.reset();
        ImGui::DestroyContext();
        imgui_ = false;
    }
    for (auto& [id, controller] : controllers_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
    controllers_.clear();
    fingers_.clear();
    // The swap interval is lost with the context, so clearing this makes setTargetFps apply it
    // again after a reopen, even for an unchanged rate.
    applied_ = false;
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

int Window::width() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return h;
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

// Built from the current window size in points and the canvas size of the last render, or 1280 by
// 720 before the first. A 1280 by 720 canvas centred in a 1600 by 720 window has scale 1 and
// offsetX 160, so a pointer at x 160 maps to canvas x 0.
UiTransform Window::uiTransform() const {
    return ComputeUiTransform(static_cast<float>(width()), static_cast<float>(height()), referenceWidth_,
                              referenceHeight_);
}

engine::Vector2 Window::toReference(float windowX, float windowY) const {
    return uiTransform().toReference({windowX, windowY});
}

// WindowedGame's loop calls this every frame, so an unchanged rate must return early or the
// deadline in nextFrame_ would be reset each time. Without a window the rate is only remembered
// and applied_ stays false.
void Window::setTargetFps(int fps) {
    if (applied_ && fps == targetFps_) return;
    targetFps_ = fps;
    nextFrame_ = 0;
    if (!window_) return;
    applied_ = true;
    // Only a negative rate asks for vsync; other rates turn it off so that the wait for the
    // display doesn't add to the clock's. A refused vsync is not fatal, because present falls back
    // to the clock.
    if (SDL_GL_SetSwapInterval(fps < 0 ? 1 : 0) != 0 && fps < 0)
        engine::Log().debug("no vsync ({}); pacing by the clock", SDL_GetError());
}

void Window::setScreenSaverAllowed(bool allowed) {
    // Called once per frame by WindowedGame, so SDL is asked to change only when the state
    // differs.
    if (allowed == (SDL_IsScreenSaverEnabled() == SDL_TRUE)) return;
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

void Window::setFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        // Updated only on success, so after a failed switch the same request is tried again
        // instead of being taken as done.
        fullscreen_ = on;
    } else {
        engine::Log().warn("cannot switch fullscreen: {}", SDL_GetError());
    }
}

// Maps SDL's arbitrary finger ids to small pointer ids, giving each new touch the lowest free
// slot. With slots 0 and 1 held, lifting the first frees 0 for the next touch while the other
// finger keeps 1. An unknown finger gives -100 unless allocation is asked for.
int Window::fingerSlot(long long fingerId, bool allocate) {
    auto it = fingers_.find(fingerId);
    if (it != fingers_.end()) return it->second;
    if (!allocate) return -100;
    std::unordered_set<int> used;
    for (const auto& [id, slot] : fingers_) used.insert(slot);
    int slot = 0;
    while (used.count(slot)) ++slot;
    fingers_[fingerId] = slot;
    return slot;
}

// Drains the whole SDL queue, appending to `out` without clearing it. Once quit_ is set, each
// later call returns false too.
bool Window::pollEvents(std::vector<PlatformEvent>& out) {
    if (!window_) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        translate(e, out);
    }
    return !quit_;
}

void Window::translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
    PlatformEvent ev;
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            ev.kind = PlatformEvent::Quit;
            out.push_back(ev);
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                ev.kind = PlatformEvent::Resize;
                ev.width = e.window.data1;
                ev.height = e.window.data2;
                out.push_back(ev);
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                       e.window.event == SDL_WINDOWEVENT_RESTORED) {
                ev.kind = PlatformEvent::AppPause;
                // One event kind covers both directions: 1 for minimised, 0 for restored. Focus
                // below works the same way, with 1 for gained.
                ev.value = e.window.event == SDL_WINDOWEVENT_MINIMIZED ? 1.0f : 0.0f;
                out.push_back(ev);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                       e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ev.kind = PlatformEvent::AppFocus;
                ev.value = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1.0f : 0.0f;
                out.push_back(ev);
            }
            return;
        case SDL_MOUSEWHEEL:
            ev.kind = PlatformEvent::Scroll;
            // With a flipped wheel direction SDL reports the opposite sign, so negating it gives
            // the same meaning on every system.
            ev.value =
                static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            out.push_back(ev);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode key = e.key.keysym.sym;
            const bool down = e.type == SDL_KEYDOWN;
            // This test runs before the repeat filter, so repeats of a held toggle key are
            // swallowed too, while only the first press switches the mode.
            if (down && (key == SDLK_F11 || (key == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                if (!e.key.repeat) setFullscreen(!fullscreen_);
                swallowedKeys_.insert(key);
                return;
            }
            // Matches the release by key alone, since Alt may already be up by the time Return is.
            // Without this the game would see a KeyUp for a press it was never told about.
            if (!down && swallowedKeys_.erase(key)) return;
            if (e.key.repeat) return;
            ev.key = KeyName(key);
            if (ev.key.empty()) return;
            ev.kind = down ? PlatformEvent::KeyDown : PlatformEvent::KeyUp;
            out.push_back(ev);
            return;
        }
        case SDL_TEXTINPUT:
            ev.kind = PlatformEvent::Text;
            ev.text = e.text.text;
            out.push_back(ev);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them would double them up.
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            ev.pointerId = MousePointer(e.button.button);
            if (ev.pointerId == 0) return;
            ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? PlatformEvent::PointerDown : PlatformEvent::PointerUp;
            ev.positionRef = toReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            out.push_back(ev);
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            ev.kind = PlatformEvent::PointerMove;
            // Motion is reported under the left button's id whichever buttons are held, so
            // hovering and dragging look the same here.
            ev.pointerId = -1;
            ev.positionRef = toReference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            out.push_back(ev);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const long long finger = static_cast<long long>(e.tfinger.fingerId);
            // Only a finger going down may take a slot. Motion or release of an unknown finger
            // yields -100 and is dropped by the next line.
            ev.pointerId = fingerSlot(finger, e.type == SDL_FINGERDOWN);
            if (ev.pointerId < 0) return;
            ev.kind = e.type == SDL_FINGERDOWN ? PlatformEvent::PointerDown
                      : e.type == SDL_FINGERUP ? PlatformEvent::PointerUp
                                               : PlatformEvent::PointerMove;
            // SDL gives touch positions as fractions of the window, so they are scaled to points
            // first: 0.25 across a 1280 point window is 320.
            ev.positionRef = toReference(e.tfinger.x * static_cast<float>(width()),
                                         e.tfinger.y * static_cast<float>(height()));
            // Frees the slot for the next touch; the event already holds its own copy of the id.
            if (e.type == SDL_FINGERUP) fingers_.erase(finger);
            out.push_back(ev);
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // In the added event `which` is a device index, but in removal, axis and button events
            // it is an instance id. The map is therefore keyed by the instance id looked up from
            // the opened controller.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                controllers_[id] = c;
                engine::Log().info("game controller connected: {}",
                                   SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(e.cdevice.which);
            if (it != controllers_.end()) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                controllers_.erase(it);
            }
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const char* name = AxisName(e.caxis.axis);
            if (!name) return;
            ev.kind = PlatformEvent::ControllerAxis;
            ev.key = name;
            ev.value = AxisValue(e.caxis.axis, e.caxis.value);
            // For controller events the pointer id holds the controller's instance id, which tells
            // several pads apart.
            ev.pointerId = e.caxis.which;
            out.push_back(ev);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name = ButtonName(e.cbutton.button);
            if (!name) return;
            ev.kind = PlatformEvent::ControllerButton;
            ev.key = name;
            ev.value = e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f;
            ev.pointerId = e.cbutton.which;
            out.push_back(ev);
            return;
        }
        default:
            return;
    }
}

void Window::render(const engine::RenderFrame& frame, const engine::UiDrawList& ui) {
    if (!window_) return;
    SDL_GL_MakeCurrent(window_, context_);
    const int dw = drawableWidth(), dh = drawableHeight();
    // The backend's newFrame comes before ImGui::NewFrame so that ImGui starts the frame with
    // current display size and input.
    imguiGl_->newFrame(window_);
    ImGui::NewFrame();

    renderer_->render(frame, dw, dh);
    // Remembered so that pointer events polled next frame are mapped against the canvas the player
    // is looking at.
    referenceWidth_ = ui.referenceWidth;
    referenceHeight_ = ui.referenceHeight;
    // The background list sits above the 3D scene but below any ImGui window, so debug overlays stay
    // on top of the game's UI.
    const ImGuiIO& io = ImGui::GetIO();
    painter_->paint(ui, ImGui::GetBackgroundDrawList(), io.DisplaySize.x, io.DisplaySize.y,
                    renderer_->textures());
    // Runs after NewFrame and before Render, the only span in which ImGui windows can be
    // submitted.
    if (overlay_) overlay_();

    ImGui::Render();
    // The viewport is in pixels, while ImGui's display size is in points; on a high-DPI screen the
    // two differ. It is set again here so that the UI pass doesn't depend on what the scene pass
    // left.
    glViewport(0, 0, dw, dh);
    imguiGl_->render(ImGui::GetDrawData());
}

void Window::present() {
    if (!window_) return;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 beforeSwap = SDL_GetPerformanceCounter();
    SDL_GL_SwapWindow(window_);
    if (targetFps_ == 0) return;
    // Vsync has no rate of its own here, so 60 serves both to judge whether the swap waited and to
    // pace by the clock if it didn't.
    const int fps = targetFps_ < 0 ? 60 : targetFps_;
    const Uint64 period = frequency / static_cast<Uint64>(fps);
    Uint64 now = SDL_GetPerformanceCounter();
    // A swap that waited for the display is the pacing already; a virtual display or a driver that
    // ignores the swap interval returns at once and is paced by the clock instead.
    if (targetFps_ < 0 && now - beforeSwap > period / 2) {
        // Clears the deadline, so that if a later swap doesn't wait, clock pacing starts from that
        // moment and not from an old time.
        nextFrame_ = 0;
        return;
    }
    // After a long stall, start counting afresh instead of rushing to catch up.
    if (nextFrame_ == 0 || now > nextFrame_ + period) nextFrame_ = now;
    // Advancing from the last deadline rather than from now keeps small delays from adding up. At
    // 60 fps with a deadline of 100 ms and a swap done at 103 ms, the next deadline is about 116.7
    // ms, leaving 13.7 ms to wait.
    nextFrame_ += period;
    if (now < nextFrame_) {
        // Rounds down to whole milliseconds, so 13.7 ms sleeps for 13. The lost fraction does not
        // build up, because the next deadline is counted from this one.
        const Uint64 ms = (nextFrame_ - now) * 1000 / frequency;
        if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
    }
}

bool Window::screenshot(const std::filesystem::path& png) {
    if (!window_) return false;
    const int w = drawableWidth(), h = drawableHeight();
    // A drawable with no area has nothing to read.
    if (w <= 0 || h <= 0) return false;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    // Selects the window's own framebuffer for reading, whatever the drawing passes left bound.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // GL pads rows to 4 bytes by default. At a width of 1366 a row is 4098 bytes and would be
    // padded to 4100, skewing the image and overrunning the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; PNG rows at the top.
    const size_t row = static_cast<size_t>(w) * 3;
    std::vector<uint8_t> flipped(pixels.size());
    // Copies whole rows in reverse order: with a height of 720, output row 0 comes from GL row
    // 719.
    for (int y = 0; y < h; ++y) {
        std::memcpy(flipped.data() + row * static_cast<size_t>(y),
                    pixels.data() + row * static_cast<size_t>(h - 1 - y), row);
    }
    const std::string path = png.string();
    if (!stbi_write_png(path.c_str(), w, h, 3, flipped.data(), static_cast<int>(row))) {
        engine::Log().error("cannot write screenshot {}", path);
        return false;
    }
    engine::Log().info("screenshot written to {}", path);
    return true;
}

}  // namespace app
