/*
 * Posts pause and focus changes to a World and checks when behaviours hear of them. A post only
 * queues the change, and the next Step delivers it in posting order, before Update. The listeners
 * append one word per callback to a vector, so a single comparison covers both content and order.
 */
#include "engine/services/ApplicationEvents.h"

#include <gtest/gtest.h>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"

using namespace engine;

namespace {
class PauseListener : public Behaviour {
    CSIM_CLASS(PauseListener, Behaviour)
public:
    std::vector<std::string> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
};
CSIM_REFLECT(PauseListener) {}
}  // namespace

TEST(ApplicationEventsTest, PauseAndFocusReachEnabledBehavioursInTheFrame) {
    World world;
    auto* on = world.CreateGameObject("On")->AddComponent<PauseListener>();
    auto* disabled = world.CreateGameObject("Disabled")->AddComponent<PauseListener>();
    disabled->SetEnabled(false);
    world.Step();

    EXPECT_TRUE(PostApplicationFocus(world, false));
    EXPECT_TRUE(PostApplicationPause(world, true));
    // No frame has run since the first post, so a repeat is judged against the last posted state
    // and not against what behaviours have already heard.
    EXPECT_FALSE(PostApplicationPause(world, true)) << "a repeat is not sent";
    EXPECT_TRUE(on->heard.empty()) << "delivered in the frame, not inside the call";
    world.Step();
    EXPECT_EQ(on->heard, (std::vector<std::string>{"blur", "pause"}));
    EXPECT_TRUE(world.services().lifecycle->paused());

    // Leaving runs blur then pause, and coming back runs resume then focus. The vector keeps
    // growing across both halves, so the final comparison covers the whole cycle.
    PostApplicationPause(world, false);
    PostApplicationFocus(world, true);
    world.Step();
    EXPECT_EQ(on->heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_TRUE(disabled->heard.empty());
}

namespace {
class FrameListener : public Behaviour {
    CSIM_CLASS(FrameListener, Behaviour)
public:
    std::vector<std::string> heard;
    void Update() override { heard.push_back("Update"); }
    void OnApplicationPause(bool) override { heard.push_back("Pause"); }
};
CSIM_REFLECT(FrameListener) {}
}  // namespace

TEST(ApplicationEventsTest, PlatformCallbacksRunAtTheStartOfTheFrame) {
    World world;
    auto* listener = world.CreateGameObject("L")->AddComponent<FrameListener>();
    world.Step();
    // Drops the Update recorded by the first frame, so that the list describes the second frame
    // alone.
    listener->heard.clear();
    PostApplicationPause(world, true);
    // Posted after the pause and therefore run after it. The lambda refers to a local variable,
    // which is fine because the Step below runs it within this scope.
    world.services().dispatcher->Post([&] { listener->heard.push_back("Posted"); });
    world.Step();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Pause", "Posted", "Update"}));
}
