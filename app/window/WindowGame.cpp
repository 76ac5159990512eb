#include "app/window/WindowGame.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/GameHost.h"
#include "app/Recorder.h"
#include "app/StopSignals.h"
#include "app/window/AudioOutput.h"
#include "app/window/MixerAudioHook.h"
#include "app/window/Window.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderFrameBuilder.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/services/Services.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiRender.h"

namespace app {
namespace {

constexpr float kScriptFrameTime = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;

// One windowed game. The mixer and its hook are declared before the world so they outlive it:
// sources stop their voices while the world is torn down.
class WindowedGame {
public:
    WindowedGame(Window& window, engine::World& world, MixerAudioHook& hook)
        : window_(window), world_(world) {
        world_.GetSystem<engine::AudioSystem>().SetOutput(&hook);
    }

    /// Events, one world step of `dt` seconds, drawing and presenting.
    void Frame(float dt) {
        Poll();
        world_.Step(dt);
        if (recorder_) recorder_->EndFrame();
        ApplyScreenSettings();
        Draw();
        window_.present();
    }

    /// Draws the world as it stands (no step) and saves it.
    bool Screenshot(const std::filesystem::path& png) {
        Draw();
        const bool ok = window_.screenshot(png);
        window_.present();
        return ok;
    }

    /// The game's own pacing wins unless the command line fixed the frame rate.
    int GameFrameRate() const {
        const engine::Services& s = world_.services();
        return s.device ? s.device->targetFrameRate() : -1;
    }

    bool quit() const { return world_.quitRequested(); }
    void SetRecorder(Recorder* recorder) { recorder_ = recorder; }

private:
    void Poll() {
        events_.clear();
        if (!window_.pollEvents(events_) && world_.services().app) world_.services().app->Quit();
        auto& input = world_.GetSystem<engine::InputSystem>();
        for (const PlatformEvent& e : events_) {
            if (recorder_) recorder_->Record(e);
            switch (e.kind) {
                case PlatformEvent::PointerDown:
                    // Advert panels and the rating dialog take their presses before the game.
                    if (engine::ServiceOverlayPointerDown(world_.services(), e.positionRef)) {
                        overlayPointers_.insert(e.pointerId);
                        break;
                    }
                    input.InjectPointerDown(e.positionRef, e.pointerId);
                    break;
                case PlatformEvent::PointerMove:
                    input.InjectPointerMove(e.positionRef, e.pointerId);
                    break;
                case PlatformEvent::PointerUp:
                    if (overlayPointers_.erase(e.pointerId) != 0) break;
                    input.InjectPointerUp(e.positionRef, e.pointerId);
                    break;
                case PlatformEvent::Scroll:
                    input.InjectScroll(e.value);
                    break;
                case PlatformEvent::AppPause:
                    engine::PostApplicationPause(world_, e.value > 0);
                    break;
                case PlatformEvent::AppFocus:
                    engine::PostApplicationFocus(world_, e.value > 0);
                    break;
                case PlatformEvent::KeyDown:
                    if (engine::ServiceOverlayKeyDown(world_.services(), e.key)) {
                        overlayKeys_.insert(e.key);
                        break;
                    }
                    input.InjectKey(e.key, true);
                    break;
                case PlatformEvent::KeyUp:
                    if (overlayKeys_.erase(e.key) != 0) break;
                    input.InjectKey(e.key, false);
                    break;
                case PlatformEvent::Text:
                    input.InjectText(e.text);
                    break;
                case PlatformEvent::ControllerAxis:
                    input.SetAxis(e.key, e.value);
                    break;
                case PlatformEvent::ControllerButton:
                    // Buttons are keys to the game, so key bindings in the content can name them.
                    input.InjectKey("Joystick" + e.key, e.value > 0);
                    break;
                case PlatformEvent::Quit:
                case PlatformEvent::Resize:
                    break;
            }
        }
    }

    void ApplyScreenSettings() {
        if (const auto& screen = world_.services().screen)
            window_.setScreenSaverAllowed(screen->sleepTimeout() != engine::SleepTimeout::NeverSleep);
    }

    void Draw() {
        // F3 shows colliders and triggers as wireframes.
        if (world_.GetSystem<engine::InputSystem>().GetKeyDown("F3"))
            renderOptions_.debugColliders = !renderOptions_.debugColliders;
        engine::BuildRenderFrame(world_, frame_, renderOptions_);
        engine::BuildUiDrawList(world_, ui_);
        engine::AppendServiceOverlay(world_.services(), world_.time().unscaledTime, ui_);
        window_.render(frame_, ui_);
    }

    Window& window_;
    engine::World& world_;
    std::vector<PlatformEvent> events_;
    std::set<int> overlayPointers_;
    std::set<std::string> overlayKeys_;
    engine::RenderFrame frame_;
    engine::RenderFrameOptions renderOptions_;
    engine::UiDrawList ui_;
    Recorder* recorder_ = nullptr;
};

}  // namespace

int RunWindowed(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    // Ours rather than SDL's (which know no SIGHUP): held until the checkpoint is done.
    StopSignals signals;
    Window window;
    WindowOptions options;
    options.targetFps = cl.fps ? *cl.fps : 60;
    if (!window.open(options)) {
        err << "construction-sim: cannot open the window (see the log); --headless runs without one\n";
        return 1;
    }
    AudioOutput audio;
    MixerAudioHook hook(audio);
    std::unique_ptr<engine::World> world = TryMakeWorld(cl, err);
    if (!world) return 1;
    WindowedGame game(window, *world, hook);
    if (cl.record && cl.script) {
        err << "construction-sim: --record records a player's play; it does not go with --script\n";
        return 1;
    }
    // Made before the start scene loads, so it sees the settings the session starts from.
    std::unique_ptr<Recorder> recorder = cl.record ? Recorder::Open(*cl.record, *world, cl, err) : nullptr;
    if (cl.record && !recorder) return 1;
    game.SetRecorder(recorder.get());
    if (!LoadStartScene(*world, cl, err)) return 1;

    int status = 0;
    if (cl.script) {
        // Script frames are a fixed 1/60 s so a script behaves as it does headless; shown in real time.
        window.setTargetFps(60);
        Automation driver(*world, [&game] { game.Frame(kScriptFrameTime); });
        driver.SetStopCheck(&StopSignals::requested);
        status = driver.RunScript(*cl.script, out);
    } else {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        int frame = 0;
        for (; !game.quit() && !StopSignals::requested() && (!cl.frames || frame < *cl.frames); ++frame) {
            window.setTargetFps(cl.fps ? *cl.fps : game.GameFrameRate());
            const auto now = Clock::now();
            float dt = cl.fps ? 1.0f / static_cast<float>(*cl.fps)
                              : std::min(std::chrono::duration<float>(now - last).count(), kLongestFrame);
            // The first frame has no previous one to measure from; a recording replays frame for frame.
            if ((frame == 0 && !cl.fps) || recorder) dt = world->frameTime();
            last = now;
            game.Frame(dt);
        }
        if (cl.frames) out << "ran " << frame << " frames\n";
        if (recorder) {
            recorder->Finish();
            out << "recorded " << cl.record->string() << "\n";
        }
    }
    if (cl.screenshot && !game.Screenshot(*cl.screenshot)) {
        err << "construction-sim: cannot write the screenshot " << cl.screenshot->string() << "\n";
        if (status == 0) status = 1;
    }
    world->prefs().checkpoint();
    if (StopSignals::requested()) ReportStop(err);
    if (status == 0) status = world->services().app->exitStatus();
    return status;
}

}  // namespace app
