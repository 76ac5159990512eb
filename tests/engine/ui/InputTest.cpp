/*
 * Checks input from the injected event to the value a script reads. Key, stick and pointer events
 * wait until the world steps, so the tests inject, step and then query; virtual axes apply at
 * once. Queries go to the world's InputSystem directly or through the static Input facade, which
 * answers false or zero when no world exists. Changes such as a key going down, and movement such
 * as the pointer delta, last for one frame, so the number of steps before a check matters.
 */
#include "engine/ui/Input.h"

#include <gtest/gtest.h>

#include "engine/core/Reflect.h"

namespace engine {
namespace {

// Samples the static facade from Update, as scripts read it.
class InputTestSampler : public Behaviour {
    CSIM_CLASS(InputTestSampler, Behaviour)
public:
    // One entry is added per Update, so the index is the frame number and an idle frame leaves an
    // empty string.
    std::vector<std::string> frames;
    void Update() override {
        std::string s;
        if (Input::GetKeyDown("Space")) s += "down ";
        if (Input::GetKey("Space")) s += "held ";
        if (Input::GetKeyUp("Space")) s += "up ";
        frames.push_back(s);
    }
};
CSIM_REFLECT(InputTestSampler) {}

class InputTest : public ::testing::Test {
protected:
    InputSystem& in() { return world.GetSystem<InputSystem>(); }
    // A new world for each test keeps held keys and axis settings from leaking into the next one.
    World world;
};

TEST_F(InputTest, KeyDownAndUpHoldOnlyInTheFrameOfTheChange) {
    auto* sampler = world.CreateGameObject("S")->AddComponent<InputTestSampler>();
    world.Step();
    Input::InjectKey("Space", true);
    EXPECT_FALSE(Input::GetKey("Space")) << "injected events wait for the next frame";
    // The first of these frames sees the change, the other two only the held key. With 1 + 3 + 2
    // steps the sampler ends up with six entries.
    world.RunFrames(3);
    Input::InjectKey("Space", false);
    world.RunFrames(2);
    // The frame of the press counts as held, the frame of the release does not.
    const std::vector<std::string> expected = {"", "down held ", "held ", "held ", "up ", ""};
    EXPECT_EQ(sampler->frames, expected);
}

// Both changes are kept even though the key ends the frame released, so a tap shorter than a frame
// is not lost.
TEST_F(InputTest, PressAndReleaseInOneFrameStillReportsBoth) {
    in().InjectKey("A", true);
    in().InjectKey("A", false);
    world.Step();
    EXPECT_TRUE(in().GetKeyDown("A"));
    EXPECT_TRUE(in().GetKeyUp("A"));
    EXPECT_FALSE(in().GetKey("A"));
}

TEST_F(InputTest, KeyNamesAcceptTheLowerCaseSpellings) {
    in().InjectKey("Alpha1", true);
    in().InjectKey("LeftArrow", true);
    in().InjectKey("Return", true);
    // The other keys are injected by their long names and read by short ones. Here the lower case
    // is on the injecting side, so names have to be matched on both sides.
    in().InjectKey("w", true);
    world.Step();
    EXPECT_TRUE(in().GetKey("1"));
    EXPECT_TRUE(in().GetKey("left"));
    EXPECT_TRUE(in().GetKey("enter"));
    EXPECT_TRUE(in().GetKey("W"));
    EXPECT_FALSE(in().GetKey("Space"));
}

struct AxisCase {
    std::vector<const char*> keys;
    float horizontal, vertical;
};

TEST_F(InputTest, RawAxesFromKeys) {
    const AxisCase cases[] = {
        {{}, 0, 0},
        {{"D"}, 1, 0},
        {{"LeftArrow"}, -1, 0},
        {{"A", "D"}, 0, 0},  // opposite keys cancel
        {{"W", "RightArrow"}, 1, 1},
        {{"DownArrow"}, 0, -1},
    };
    for (const AxisCase& c : cases) {
        // A new world per case starts with no key held. Its system is read directly, since the
        // fixture's world is alive at the same time.
        World w;
        auto& input = w.GetSystem<InputSystem>();
        for (const char* k : c.keys) input.InjectKey(k, true);
        w.Step();
        std::string label;
        for (const char* k : c.keys) label += std::string(k) + " ";
        EXPECT_EQ(input.GetAxisRaw("Horizontal"), c.horizontal) << label;
        EXPECT_EQ(input.GetAxisRaw("Vertical"), c.vertical) << label;
    }
}

TEST_F(InputTest, KeyAxesFollowTheKeysAtOnceUnlessSmoothed) {
    in().InjectKey("D", true);
    world.Step();
    EXPECT_FLOAT_EQ(in().GetAxis("Horizontal"), 1.0f);
    in().InjectKey("D", false);
    world.Step();
    EXPECT_FLOAT_EQ(in().GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, SmoothedAxisRampsAtItsRateAndSnapsOnReversal) {
    // At a rate of 3 per second, a frame of 0.1 s moves the axis by 0.3.
    world.SetFrameTime(0.1f);
    in().SetAxisSmoothing("Horizontal", 3);
    in().InjectKey("D", true);
    world.Step();
    EXPECT_FLOAT_EQ(in().GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(in().GetAxis("Horizontal"), 0.3f, 1e-5);
    // 0.3 + 5 * 0.3 would be 1.8, so the ramp has to stop at 1.
    world.RunFrames(5);
    EXPECT_FLOAT_EQ(in().GetAxis("Horizontal"), 1.0f);
    // Both changes land in one frame and turn the target from 1 to -1. The axis drops to 0 first
    // and then moves to -0.3; without the drop it would be at 0.7.
    in().InjectKey("D", false);
    in().InjectKey("A", true);
    world.Step();
    EXPECT_NEAR(in().GetAxis("Horizontal"), -0.3f, 1e-5) << "reversal starts from 0";
    // Release ramps back at the same rate, so -0.3 reaches 0 in one frame.
    in().InjectKey("A", false);
    world.Step();
    EXPECT_FLOAT_EQ(in().GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, VirtualAxisWinsOverControllerAndKeysUntilCleared) {
    in().InjectKey("D", true);
    // D alone would give 1 and a sum 0.6. The result of -0.4 shows that a deflected stick replaces
    // the keys.
    in().SetAxis("LeftX", -0.4f);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.4f) << "the stick maps onto Horizontal";
    Input::SetVirtualAxis("Horizontal", 0.25f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.25f) << "virtual axes take effect at once";
    Input::ClearVirtualAxis("Horizontal");
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.4f);
    // D has been held since the start, so the keys take over again without a new press.
    in().SetAxis("LeftX", 0);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f)
        << "a centred stick gives the axis back to the keys";
}

TEST_F(InputTest, DefinedAxesAndUnknownAxes) {
    // The positive key is named first and the negative one second, which is why K gives -1.
    Input::DefineAxis("VerticalFork", "I", "K");
    in().InjectKey("K", true);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("VerticalFork"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("NoSuchAxis"), 0.0f);
    Input::SetVirtualAxis("HorizontalFork", 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("HorizontalFork"), 0.5f) << "a virtual axis needs no definition";
}

TEST_F(InputTest, MouseButtonsAndTouches) {
    // Pointer id -1 is the mouse; ids from 0 up are touches.
    in().InjectPointerDown({100, 200}, -1);
    world.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    in().InjectPointerMove({110, 190}, -1);
    world.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(in().pointerDelta(), Vector2(10, -10));
    // The mouse is released and a finger lands in the same frame, so button 0 reports both up and
    // held.
    in().InjectPointerUp({110, 190}, -1);
    in().InjectPointerDown({500, 300}, 0);
    world.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButton(0)) << "a touch counts as the left button";
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    in().InjectPointerUp({500, 300}, 0);
    // A lifted finger stays listed for one frame as Ended, so that scripts can see it, and is gone
    // in the next.
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// A plain TEST, because the fixture would create a world.
TEST(InputFacade, ReadsNothingWithoutAWorld) {
    EXPECT_FALSE(Input::GetKey("Space"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace engine

namespace {

TEST(InputPointerAxesTest, MouseAxesAndWheelReadThisFramesMovement) {
    engine::World world;
    auto& input = world.GetSystem<engine::InputSystem>();
    // This first move only sets a known position, so the next one measures (30, -20).
    input.InjectPointerMove({100, 100});
    world.Step();
    // The mouse axes scale pixels by 0.1, so 30 becomes 3. Screen y grows downwards and is
    // negated: 100 to 80 gives +2. The wheel axis is scaled too, 2 to 0.2, while mouseScrollDelta
    // stays at 2.
    input.InjectPointerMove({130, 80});
    input.InjectScroll(2);
    world.Step();
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Mouse Y"), 2.0f) << "up is positive";
    EXPECT_FLOAT_EQ(engine::Input::GetAxisRaw("Mouse ScrollWheel"), 0.2f);
    EXPECT_FLOAT_EQ(engine::Input::mouseScrollDelta().y, 2.0f);
    world.Step();
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Mouse X"), 0.0f) << "no movement this frame";
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST(InputPointerAxesTest, TouchPhasesFollowAFinger) {
    engine::World world;
    auto& input = world.GetSystem<engine::InputSystem>();
    // The null entry stands for a frame without any event, in which a resting finger must report
    // Stationary.
    const std::pair<void (engine::InputSystem::*)(engine::Vector2, int), engine::TouchPhase> steps[] = {
        {&engine::InputSystem::InjectPointerDown, engine::TouchPhase::Began},
        {&engine::InputSystem::InjectPointerMove, engine::TouchPhase::Moved},
        {nullptr, engine::TouchPhase::Stationary},
        {&engine::InputSystem::InjectPointerUp, engine::TouchPhase::Ended},
    };
    float x = 10;
    for (const auto& [inject, phase] : steps) {
        // x advances only when something is injected: down at 15, move to 20, up at 25. The move
        // needs a real change of position to count as Moved.
        if (inject) (input.*inject)({x += 5, 10}, 0);
        world.Step();
        ASSERT_EQ(engine::Input::touchCount(), 1);
        EXPECT_EQ(engine::Input::GetTouch(0).phase, phase);
    }
    world.Step();
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

}  // namespace
