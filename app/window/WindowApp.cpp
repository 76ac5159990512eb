/*
 * Runs a demo loop over Window in which each pass polls events, fills a new frame and draw list
 * from the loop index, then renders and presents.
 */
#include "app/window/WindowApp.h"

#include <memory>
#include <vector>

#include "app/window/AudioOutput.h"
#include "app/window/DemoScene.h"
#include "app/window/SoundSynth.h"
#include "app/window/Window.h"
#include "engine/core/Log.h"

namespace app {

int RunWindowDemo(int frames, std::optional<std::filesystem::path> screenshot, int targetFps) {
    Window window;
    WindowOptions options;
    options.targetFps = targetFps;
    if (!window.open(options)) return 1;
    if (screenshot && frames <= 0) engine::Log().warn("a screenshot needs a frame count; none will be taken");

    AudioOutput audio;
    audio.play(std::make_shared<const std::vector<float>>(SynthClip("music")), kSynthSampleRate, 0.4f, true);

    // Starts false only when a shot is due, so with frames = 10, quitting before i reaches 9
    // returns 1.
    bool shotOk = !screenshot || frames <= 0;
    std::vector<PlatformEvent> events;
    for (int i = 0; frames <= 0 || i < frames; ++i) {
        // pollEvents appends, so without this the unread events would pile up.
        events.clear();
        if (!window.pollEvents(events)) break;
        // A fixed step keeps the picture the same from run to run.
        const float time = static_cast<float>(i) / 60.0f;
        engine::RenderFrame frame;
        engine::UiDrawList ui;
        FillDemoFrame(frame, ui, time);
        window.render(frame, ui);
        // Must precede present, as a swap can leave the back buffer undefined.
        if (screenshot && i == frames - 1) shotOk = window.screenshot(*screenshot);
        window.present();
    }
    return shotOk ? 0 : 1;
}

}  // namespace app
