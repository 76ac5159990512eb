// Delayed calls and coroutines in scaled and unscaled time, and how deactivation and destruction
// stop them.
#include <gtest/gtest.h>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {
namespace {

// Test script whose methods append to events, so the order of the strings tells what ran and when.
// The frame number is added where the exact frame matters.
class Timed : public Behaviour {
    CSIM_CLASS(Timed, Behaviour)
public:
    void Tick() { events.push_back("Tick@" + std::to_string(Time::frameCount())); }
    void Hide() {
        gameObject()->SetActive(false);
        // Scheduled after the object went inactive, so the call has to be accepted and fired
        // without an active object.
        Invoke("Tick", 0.5f);
    }
    // Passes through three kinds of wait in turn: game time, real time, then a single frame. Each
    // wait starts only when the one before has ended.
    Coroutine Sequence() {
        events.push_back("seq:start");
        co_await WaitForSeconds(1.0f);
        events.push_back("seq:scaled");
        co_await WaitForSecondsRealtime(1.0f);
        events.push_back("seq:realtime");
        co_await NextFrame();
        events.push_back("seq:frame");
    }
    Coroutine Realtime() {
        co_await WaitForSecondsRealtime(0.5f);
        events.push_back("realtime");
    }
    Coroutine Scaled() {
        co_await WaitForSeconds(0.5f);
        events.push_back("scaled");
    }
    Coroutine Outer() {
        events.push_back("outer:start");
        // Scaled runs to its first wait inside StartCoroutine, and Outer resumes once it has
        // finished.
        co_await StartCoroutine(Scaled());
        events.push_back("outer:after");
    }
    Coroutine SelfDeactivate() {
        co_await NextFrame();
        // Deactivation does not cut the body short. The coroutine is dropped at its next wait, so
        // the line after this one still runs.
        gameObject()->SetActive(false);
        events.push_back("after-deactivate");  // still runs to the next wait
        co_await NextFrame();
        events.push_back("never");
    }
    Coroutine EndOfFrame() {
        co_await WaitForEndOfFrame();
        events.push_back("eof@" + std::to_string(Time::frameCount()));
    }
    Coroutine Counted(int n) {
        for (int i = 0; i < n; ++i) {
            // Recorded before the wait, so "count0" appears as soon as the coroutine starts and
            // each later number costs one frame.
            events.push_back("count" + std::to_string(i));
            co_await NextFrame();
        }
    }
    // Schedules a call with no delay from inside a frame.
    void Update() override {
        if (zeroDelayFromUpdate) {
            // Cleared first so that the following frames do not schedule again.
            zeroDelayFromUpdate = false;
            scheduledInFrame = Time::frameCount();
            Invoke(&Timed::Tick, 0);
        }
    }
    bool zeroDelayFromUpdate = false;
    int scheduledInFrame = 0;
    bool Has(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
    std::vector<std::string> events;
};
// The methods listed here are the ones that can be reached by a string. Their order shows up in
// the error text for an unknown name, so a change here affects that test. The coroutines left out
// are started by calling them directly.
CSIM_REFLECT(Timed) {
    CSIM_METHOD(Tick);
    CSIM_METHOD(Hide);
    CSIM_METHOD(Sequence);
    CSIM_METHOD(Scaled);
    CSIM_METHOD(Counted);
}

// Unrelated to Timed; its member pointer serves as one that a Timed object must refuse.
class Other : public Behaviour {
    CSIM_CLASS(Other, Behaviour)
public:
    void Poke() {}
};
CSIM_REFLECT(Other) {
    CSIM_METHOD(Poke);
}

// The order of the members matters: go is created from world and t from go. Both are plain
// pointers to objects living in the World, so they must not be used after the object is destroyed.
struct SchedulerTest : ::testing::Test {
    World world;
    GameObject* go = world.CreateGameObject("T");
    Timed* t = go->AddComponent<Timed>();
};

TEST_F(SchedulerTest, InvokeFiresOnceAfterItsDelayInGameTime) {
    t->Invoke("Tick", 0.1f);
    EXPECT_TRUE(t->IsInvoking("Tick"));
    // 0.08 s falls short of the 0.1 s delay, and the further 0.04 s brings the total to 0.12 s,
    // past it.
    world.Advance(0.08f);
    EXPECT_TRUE(t->events.empty());
    world.Advance(0.04f);
    ASSERT_EQ(t->events.size(), 1u);
    EXPECT_FALSE(t->IsInvoking("Tick"));
    // Ten times the delay, to show that a plain Invoke does not repeat.
    world.Advance(1);
    EXPECT_EQ(t->events.size(), 1u);
}

TEST_F(SchedulerTest, InvokeByMemberAndCancel) {
    t->Invoke(&Timed::Tick, 0.1f);
    EXPECT_TRUE(t->IsInvoking(&Timed::Tick));
    EXPECT_TRUE(t->IsInvoking("Tick")) << "a reflected member is known by its name too";
    t->CancelInvoke("Tick");
    // Without an argument the question covers every pending call of this behaviour.
    EXPECT_FALSE(t->IsInvoking());
    world.Advance(1);
    EXPECT_TRUE(t->events.empty());
}

TEST_F(SchedulerTest, InvokeRepeatingKeepsItsRhythm) {
    t->InvokeRepeating("Tick", 0.5f, 1.0f);
    // The next call would be due at 3.5, so the extra 0.01 s absorbs rounding without letting a
    // fourth one in.
    world.Advance(3.01f);
    EXPECT_EQ(t->events.size(), 3u);  // at 0.5, 1.5, 2.5
    t->CancelInvoke();
    world.Advance(2);
    EXPECT_EQ(t->events.size(), 3u);
}

TEST_F(SchedulerTest, UnknownMethodIsAClearErrorAndSchedulesNothing) {
    LogCapture capture;
    t->Invoke("Tik", 0.1f);
    EXPECT_FALSE(t->IsInvoking());
    // The message lists the known names in registration order, so it has to be updated along with
    // the reflection block.
    EXPECT_TRUE(capture.contains("Timed has no method 'Tik' (known: Tick, Hide, Sequence, Scaled, Counted)"));
}

TEST_F(SchedulerTest, TimeScaleZeroStopsScaledTimeButNotRealtime) {
    world.time().timeScale = 0;
    t->Invoke("Tick", 0.1f);
    t->StartCoroutine(t->Scaled());
    t->StartCoroutine(t->Realtime());
    // Two seconds pass in real time and none in game time. The 0.5 s real-time wait ends, while
    // the 0.1 s call and the 0.5 s scaled wait do not move.
    world.Advance(2);
    EXPECT_FALSE(t->Has("scaled"));
    EXPECT_TRUE(t->Has("realtime"));
    EXPECT_TRUE(t->events.size() == 1u) << "no Tick while paused";
    world.time().timeScale = 1;
    // 0.6 s of game time covers both outstanding waits, which makes three events with the earlier
    // "realtime".
    world.Advance(0.6f);
    EXPECT_TRUE(t->Has("scaled"));
    EXPECT_EQ(t->events.size(), 3u);
}

TEST_F(SchedulerTest, CoroutineRunsToItsFirstWaitAtOnceThenStepByStep) {
    t->StartCoroutine("Sequence");
    EXPECT_EQ(t->events, (std::vector<std::string>{"seq:start"}));
    // Slightly more than the 1 s wait, so that adding up frame times cannot leave it just short.
    // The real-time wait begins only now, which is why it is not over yet.
    world.Advance(1.02f);
    EXPECT_TRUE(t->Has("seq:scaled"));
    EXPECT_FALSE(t->Has("seq:realtime"));
    world.Advance(1.02f);
    EXPECT_TRUE(t->Has("seq:realtime"));
    world.Step();
    EXPECT_TRUE(t->Has("seq:frame"));
}

TEST_F(SchedulerTest, AwaitingAnotherCoroutine) {
    t->StartCoroutine(t->Outer());
    world.Advance(0.3f);
    EXPECT_FALSE(t->Has("outer:after"));
    world.Advance(0.3f);
    // Scaled waits 0.5 s: not over at 0.3 s, over at 0.6 s. The order shows that the outer
    // coroutine resumes after the inner one has ended.
    EXPECT_EQ(t->events, (std::vector<std::string>{"outer:start", "scaled", "outer:after"}));
}

TEST_F(SchedulerTest, DeactivationStopsCoroutinesForGoodButNotDelayedCalls) {
    t->StartCoroutine(t->SelfDeactivate());
    t->Invoke("Tick", 0.5f);
    world.RunFrames(3);
    EXPECT_TRUE(t->Has("after-deactivate"));
    // Active again, to show that the stopped coroutine does not come back with the object.
    go->SetActive(true);
    world.Advance(1);
    EXPECT_FALSE(t->Has("never"));
    // Compares only the start of the string, since Tick adds the frame number.
    EXPECT_EQ(
        std::count_if(t->events.begin(), t->events.end(), [](auto& e) { return e.rfind("Tick", 0) == 0; }), 1)
        << "the delayed call still fired on the inactive object";
}

TEST_F(SchedulerTest, AScriptThatHidesItselfStillGetsItsDelayedCall) {
    t->Hide();
    EXPECT_FALSE(go->activeInHierarchy());
    // The object is never reactivated here, so the single event must have fired while it was
    // inactive.
    world.Advance(0.6f);
    EXPECT_EQ(t->events.size(), 1u);
}

TEST_F(SchedulerTest, DisablingTheBehaviourKeepsCoroutinesRunning) {
    t->StartCoroutine(t->Scaled());
    // Unlike deactivating the object, disabling the behaviour leaves its coroutines alone. Code
    // that relies on stopping them must use SetActive or StopCoroutine.
    t->SetEnabled(false);
    world.Advance(0.6f);
    EXPECT_TRUE(t->Has("scaled"));
}

TEST_F(SchedulerTest, DestructionDropsCallsAndCoroutines) {
    t->Invoke("Tick", 0.1f);
    t->StartCoroutine(t->Scaled());
    world.Destroy(go);
    // The counts are read after a Step, which gives the destruction a frame to complete.
    world.Step();
    EXPECT_EQ(world.scheduler().pendingInvokes(), 0u);
    EXPECT_EQ(world.scheduler().runningCoroutines(), 0u);
    world.Advance(1);  // nothing fires into the destroyed behaviour
}

TEST_F(SchedulerTest, StopCoroutineByHandleAndByName) {
    CoroutineHandle h = t->StartCoroutine(t->Scaled());
    t->StopCoroutine(h);
    t->StartCoroutine("Sequence");
    t->StopCoroutine("Sequence");
    world.Advance(2);
    // Both were stopped before their first wait ended. "seq:start" remains because it ran inside
    // StartCoroutine, and Scaled records nothing before its wait.
    EXPECT_EQ(t->events, (std::vector<std::string>{"seq:start"}));
}

TEST_F(SchedulerTest, EndOfFrameResumesInTheSameFrame) {
    world.Step();
    t->StartCoroutine(t->EndOfFrame());
    // Read between two Steps, so the coming frame is this number plus one, and the coroutine has
    // to resume within that frame.
    int frame = Time::frameCount();
    world.Step();
    EXPECT_EQ(t->events, (std::vector<std::string>{"eof@" + std::to_string(frame + 1)}));
}

TEST_F(SchedulerTest, AZeroDelayRunsOnTheNextFrameNeverInTheSchedulingOne) {
    world.Step();
    // Makes the next Update schedule a call with zero delay, that is, from inside a frame.
    t->zeroDelayFromUpdate = true;
    world.Step();
    EXPECT_TRUE(t->events.empty()) << "scheduled in Update, due at once, but not in the same frame";
    world.Step();
    // The script notes the frame in which it scheduled, so the expected frame is that one plus one
    // and not a fixed number.
    EXPECT_EQ(t->events, (std::vector<std::string>{"Tick@" + std::to_string(t->scheduledInFrame + 1)}));
    // Between frames, the next frame is the next Step.
    t->events.clear();
    t->Invoke("Tick", 0);
    world.Step();
    EXPECT_EQ(t->events.size(), 1u);
}

TEST_F(SchedulerTest, CoroutinesStartAndStopByMember) {
    // The arguments after the member pointer go to the coroutine, here n = 5.
    CoroutineHandle h = t->StartCoroutine(&Timed::Counted, 5);
    EXPECT_TRUE(world.scheduler().IsRunning(h.id));
    world.Step();
    t->StopCoroutine(&Timed::Counted);
    world.RunFrames(5);
    // "count0" came at the start and "count1" in the single Step. The five frames after the stop
    // would otherwise have added the rest.
    EXPECT_EQ(t->events, (std::vector<std::string>{"count0", "count1"}));
    EXPECT_FALSE(world.scheduler().IsRunning(h.id));

    // The member form knows the reflected name, so the name form stops it too, and the reverse.
    t->events.clear();
    t->StartCoroutine(&Timed::Scaled);
    t->StopCoroutine("Scaled");
    t->StartCoroutine("Counted", 3);
    t->StopCoroutine(&Timed::Counted);
    world.Advance(1);
    // Scaled was stopped before its wait ended and Counted right after its first entry, so one
    // string is left.
    EXPECT_EQ(t->events, (std::vector<std::string>{"count0"}));
}

TEST_F(SchedulerTest, AMemberOfAnotherClassFailsACheckAndSchedulesNothing) {
    // The check handler is shared by the whole process, so the old one is kept and put back below.
    // Throwing turns the failed check into something the test can catch.
    CheckHandler previous = SetCheckHandler(&ThrowOnCheckFailure);
    EXPECT_THROW(t->Invoke(&Other::Poke, 1), CheckFailure);
    // This handler simply returns, so execution continues past the failed check. Invoke must then
    // give up by itself instead of scheduling the foreign member.
    SetCheckHandler([](const std::string&) {});
    t->Invoke(&Other::Poke, 1);
    SetCheckHandler(previous);
    EXPECT_FALSE(t->IsInvoking());
}

}  // namespace
}  // namespace engine
