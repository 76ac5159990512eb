// Clip sampling, the clip-list player, the state player and particles.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Reflect.h"
#include "engine/core/WorldAccess.h"
#include "engine/scene/Assets.h"
#include "support/TestDir.h"

namespace engine {
namespace {

// Animation clips, the two players that apply them and the particle system are checked here
// against hand-computed values. The fixture holds a two-object hierarchy and two clips with simple
// linear motion, and the tests either set a state's time and sample it or run frames and read the
// transforms. Expected positions assume 60 frames a second, so a count of frames divided by 60
// gives the clip time. Separate tests cover reading clips from JSON and the life of particles,
// which need no fixture.
constexpr float kFrame = 1.0f / 60.0f;

// A target for clips to act on: an event calls Mark by name, and a field track writes level by
// name.
class EventLog : public Behaviour {
    CSIM_CLASS(EventLog, Behaviour)
public:
    void Mark(int n) { marks.push_back(n); }
    std::vector<int> marks;
    float level = 0;
};
// Clips know these members only as strings, so a member left out here could not be found by an
// event or a field track.
CSIM_REFLECT(EventLog) {
    CSIM_METHOD(Mark);
    CSIM_FIELD(level);
}

class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() {
        root = world.CreateGameObject("Mount");
        arm = world.CreateGameObject("Arm");
        arm->transform()->SetParent(root->transform(), false);
        // The empty path means the object that carries the player, and "Arm" its child. Over two
        // seconds the mount rises by 10 and the arm turns by 40 degrees, so each second adds 5
        // units and 20 degrees.
        lift.AddKey("", AnimProperty::LocalPosition, 0, {0, 0, 0})
            .AddKey("", AnimProperty::LocalPosition, 2, {0, 10, 0})
            .AddKey("Arm", AnimProperty::LocalEulerAngles, 0, {0, 0, 0})
            .AddKey("Arm", AnimProperty::LocalEulerAngles, 2, {40, 0, 0});
        // Slide moves 4 units in one second along x, while lift uses y. The separate axes let the
        // blend test read each clip's share on its own.
        slide.AddKey("", AnimProperty::LocalPosition, 0, {0, 0, 0})
            .AddKey("", AnimProperty::LocalPosition, 1, {4, 0, 0});
    }

    // The clips are assigned after AddComponent, so a test that wants automatic play must switch
    // the component off and on to start it with the finished set-up.
    Animation* AddPlayer(bool autoPlay = false) {
        auto* a = root->AddComponent<Animation>();
        a->playAutomatically = autoPlay;
        a->clips = {Ref<AnimationClip>(&lift), Ref<AnimationClip>(&slide)};
        a->clip = &lift;
        return a;
    }
    Vector3 pos() const { return root->transform()->localPosition(); }

    World world;
    GameObject* root;
    GameObject* arm;
    AnimationClip lift{"lift"};
    AnimationClip slide{"slide"};
};

TEST_F(AnimationTest, SampleHitsKeysAndInterpolatesBetween) {
    Animation* a = AddPlayer();
    a->Play("lift");
    AnimationState* s = a->state("lift");
    ASSERT_NE(s, nullptr);
    struct Case {
        float time;
        float y, armX;
    };
    // At 0.5 of 2 seconds a quarter of each range is reached: 2.5 units and 10 degrees. Time 3
    // lies past the end and holds the last key.
    for (const Case& c :
         {Case{0, 0, 0}, Case{0.5f, 2.5f, 10}, Case{1, 5, 20}, Case{2, 10, 40}, Case{3, 10, 40}}) {
        s->time = c.time;
        a->Sample();
        EXPECT_NEAR(pos().y, c.y, 1e-4) << c.time;
        EXPECT_NEAR(arm->transform()->localEulerAngles().x, c.armX, 1e-3) << c.time;
    }
    EXPECT_FLOAT_EQ(s->length(), 2);
    // Normalised time is a fraction of the clip's length, so 0.25 of 2 seconds sets the time to
    // 0.5.
    s->SetNormalizedTime(0.25f);
    EXPECT_FLOAT_EQ(s->time, 0.5f);
    a->Sample();
    EXPECT_NEAR(pos().y, 2.5f, 1e-4);
}

TEST_F(AnimationTest, PlayAdvancesWithGameTimeAndStopsAtTheEnd) {
    Animation* a = AddPlayer();
    a->Play("lift");
    EXPECT_TRUE(a->IsPlaying("lift"));
    EXPECT_FALSE(a->IsPlaying("slide"));
    world.RunFrames(60);
    EXPECT_NEAR(pos().y, 5, 1e-3);
    // Together with the first 60 this makes 121 frames, one more than the clip's two seconds, so
    // rounding in the summed time cannot leave it just short of the end.
    world.RunFrames(61);
    EXPECT_NEAR(pos().y, 10, 1e-4) << "the last pose is applied when the clip ends";
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FLOAT_EQ(a->state("lift")->time, 0) << "rewound";
}

// Slide lasts one second, so after the pause 60 frames are exactly one cycle and must bring x back
// to where it froze.
TEST_F(AnimationTest, TimeScaleZeroFreezesAndLoopRepeats) {
    slide.wrapMode = WrapMode::Loop;
    Animation* a = AddPlayer();
    a->Play("slide");
    world.RunFrames(30);
    const float x = pos().x;
    world.time().timeScale = 0;
    world.RunFrames(30);
    EXPECT_FLOAT_EQ(pos().x, x);
    world.time().timeScale = 1;
    world.RunFrames(60);
    EXPECT_TRUE(a->IsPlaying("slide"));
    EXPECT_NEAR(pos().x, x, 1e-3) << "a whole cycle later";
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClipOnEnable) {
    Animation* a = AddPlayer(true);
    // Switching off and on again runs the enabling step now that playAutomatically and the default
    // clip are set.
    a->SetEnabled(false);
    EXPECT_FALSE(a->isPlaying());
    a->SetEnabled(true);
    EXPECT_TRUE(a->IsPlaying("lift"));
    a->Play("slide");
    EXPECT_FALSE(a->IsPlaying("lift")) << "Play stops the other states";
}

TEST_F(AnimationTest, WeightsBlendTheEnabledStates) {
    Animation* a = AddPlayer();
    AnimationState* l = a->state("lift");
    AnimationState* s = a->state("slide");
    // States can be driven without Play: enabled, time and weight are set by hand, and Sample
    // applies the result.
    l->enabled = s->enabled = true;
    l->time = 2;  // (0, 10, 0)
    s->time = 1;  // (4, 0, 0)
    l->weight = 1;
    s->weight = 3;
    a->Sample();
    // The weights are divided by their sum of 4: x is 3 * 4 / 4 = 3, and y is 1 * 10 / 4 = 2.5.
    EXPECT_NEAR(pos().x, 3, 1e-4);
    EXPECT_NEAR(pos().y, 2.5f, 1e-4);
    s->weight = 0;
    s->enabled = false;
    // The position is reset because the next sample mixes with it. With a total weight of 0.5, y
    // becomes 0.5 * 10 + 0.5 * 0 = 5.
    root->transform()->SetLocalPosition({0, 0, 0});
    l->weight = 0.5f;
    a->Sample();
    EXPECT_NEAR(pos().y, 5, 1e-4) << "under full weight the pose mixes with the current value";
}

TEST_F(AnimationTest, StepperPattern) {
    // Disable the old clip, give the new one weight 1 at a normalised time, sample.
    Animation* a = AddPlayer();
    AnimationState* s = a->state("slide");
    s->weight = 1;
    s->enabled = true;
    s->SetNormalizedTime(0.5f);
    a->Sample();
    EXPECT_NEAR(pos().x, 2, 1e-4);
    EXPECT_EQ(a->GetClipCount(), 2);
    EXPECT_EQ(a->states()[0].name, "lift");
    // An unknown name gives null rather than a new state, so callers have to check it.
    EXPECT_EQ(a->state("missing"), nullptr);
}

TEST_F(AnimationTest, EventsActiveKeysAndFieldTracks) {
    auto* log = root->AddComponent<EventLog>();
    // The second event lies exactly on the clip's end. The 140 frames run below pass that point,
    // and it must be neither skipped nor repeated.
    lift.AddEvent(0.5f, "Mark", 1).AddEvent(2, "Mark", 2);
    // Active keys switch at their time and are not blended: after 40 frames, about 0.67 seconds,
    // the arm is still shown, and it is hidden once one second has passed.
    lift.AddActiveKey("Arm", 0, true).AddActiveKey("Arm", 1, false);
    lift.AddFieldKey("", "EventLog", "level", 0, 0).AddFieldKey("", "EventLog", "level", 2, 1);
    Animation* a = AddPlayer();
    a->Play("lift");
    world.RunFrames(40);
    EXPECT_EQ(log->marks, std::vector<int>{1});
    EXPECT_TRUE(arm->activeSelf());
    // Level runs from 0 to 1 over two seconds, so 40 frames give 40 / 60 / 2, about 0.33.
    EXPECT_NEAR(log->level, 40 * kFrame / 2, 1e-3);
    world.RunFrames(100);
    EXPECT_EQ(log->marks, (std::vector<int>{1, 2})) << "the event at the end fires once";
    EXPECT_FALSE(arm->activeSelf());
}

TEST_F(AnimationTest, AnimatorPlaysTheDefaultStateAndSwitches) {
    slide.wrapMode = WrapMode::Loop;
    auto* m = root->AddComponent<Animator>();
    m->clips = {Ref<AnimationClip>(&lift), Ref<AnimationClip>(&slide)};
    // As with the other player, the clips arrive after the component was added, so it is enabled
    // afresh. The first clip in the list becomes the default state.
    m->SetEnabled(false);
    m->SetEnabled(true);
    EXPECT_EQ(m->currentStateName(), "lift");
    world.RunFrames(180);
    EXPECT_NEAR(pos().y, 10, 1e-4) << "a clip that does not loop holds its last pose";
    // Starting at a quarter of slide puts x at 1, and the single step below adds one frame of
    // motion, 4 / 60.
    m->Play("slide", -1, 0.25f);
    EXPECT_TRUE(m->IsInState("slide"));
    world.Step();
    EXPECT_NEAR(pos().x, 1 + 4 * kFrame, 1e-3);
    EXPECT_NEAR(m->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f + kFrame, 1e-4);
    // An unknown state name is ignored and leaves the current state playing.
    m->Play("nothing");
    EXPECT_TRUE(m->IsInState("slide"));
    m->SetEnabled(false);
    m->SetEnabled(true);
    EXPECT_TRUE(m->IsInState("lift")) << "enabling starts over";
    m->SetTrigger("go");
    m->SetFloat("speed", 2);
    EXPECT_TRUE(m->GetTrigger("go"));
    EXPECT_FLOAT_EQ(m->GetFloat("speed"), 2);
    EXPECT_FALSE(m->GetBool("unset"));
}

TEST_F(AnimationTest, AnimatorPlayByNameIsReflected) {
    auto* m = root->AddComponent<Animator>();
    m->clips = {Ref<AnimationClip>(&lift), Ref<AnimationClip>(&slide)};
    const MethodInfo* play = m->typeInfo().FindMethod("Play");
    ASSERT_NE(play, nullptr);
    // Only the name is passed, although Play takes further arguments when called directly; the
    // reflected call has to work with the name alone.
    play->call(m, std::string("slide"));
    EXPECT_TRUE(m->IsInState("slide"));
}

TEST(AnimationClipFileTest, ParsesTracksAndEvents) {
    AnimationClip clip("intro");
    // The events are listed out of order on purpose, at 2 and then at 1, so that the sorting
    // checked below has something to do.
    ParseAnimationClip(R"({"length": 3, "wrapMode": "Loop",
        "tracks": [{"path": "Cam", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 3, "v": [3, 0, 0]}]},
                   {"property": "active", "keys": [{"t": 1, "v": false}]}],
        "events": [{"time": 2, "function": "LevelCutScene"}, {"time": 1, "function": "Mark", "int": 7}]})",
                       clip);
    EXPECT_FLOAT_EQ(clip.duration(), 3);
    EXPECT_EQ(clip.wrapMode, WrapMode::Loop);
    ASSERT_EQ(clip.tracks.size(), 2u);
    EXPECT_NEAR(clip.tracks[0].Evaluate(1.5f).x, 1.5f, 1e-5);
    ASSERT_EQ(clip.events.size(), 2u);
    EXPECT_EQ(clip.events[0].function, "Mark") << "sorted by time";
    EXPECT_EQ(std::get<int>(clip.events[0].argument), 7);
    // The bad inputs are an unknown wrap mode, an unknown property, a vector with one component
    // instead of three, and text that is not JSON. Each has to throw instead of falling back to a
    // default.
    for (const char* bad :
         {R"({"wrapMode": "Sometimes"})", R"({"tracks": [{"property": "colour", "keys": []}]})",
          R"({"tracks": [{"property": "localScale", "keys": [{"t": 0, "v": [1]}]}]})", "nope"})
        EXPECT_THROW(ParseAnimationClip(bad, clip), std::runtime_error) << bad;
}

TEST(AnimationClipFileTest, AssetDatabaseLoadsClipsByName) {
    testing::TestDir dir;
    std::filesystem::create_directories(dir / "animations");
    // The file gives no length, so the duration of 1 comes from its last key. The clip is asked
    // for by file name, without folder or extension.
    std::ofstream(dir / "animations/wave.json")
        << R"({"tracks": [{"property": "localScale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 1, "v": [2, 2, 2]}]}]})";
    World world;
    auto& db = world.GetSystem<AssetDatabase>();
    db.SetContentRoot(dir.path());
    auto* clip = db.Load<AnimationClip>("wave");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "wave");
    EXPECT_FLOAT_EQ(clip->duration(), 1);
    EXPECT_EQ(db.Load<AnimationClip>("missing"), nullptr);
}

TEST(ParticleSystemTest, PlayStopAndDeterministicParticles) {
    World world;
    auto make = [&] {
        // Inside the scope the new object is not yet awake, so playOnAwake can be turned off
        // before it would take effect. ActivateNew then wakes both systems once they are fully set
        // up.
        WorldAccess::ConstructionScope building(world);
        auto* ps = world.CreateGameObject("Dust")->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->emissionRate = 30;
        ps->startLifetime = 0.5f;
        ps->loop = true;
        return ps;
    };
    ParticleSystem* a = make();
    ParticleSystem* b = make();
    WorldAccess::ActivateNew(world, {a->gameObject(), b->gameObject()});
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(a->isStopped());
    a->Play();
    b->Play();
    EXPECT_TRUE(a->isPlaying());
    // Twenty frames are a third of a second: at 30 particles a second about ten are born, and with
    // a life of 0.5 seconds none has died yet.
    world.RunFrames(20);
    EXPECT_GT(a->particleCount(), 0);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i)
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position) << "same seed, same particles";

    // Stop ends emission only. The system counts as stopped when the last particle is gone, and 40
    // frames, about 0.67 seconds, outlast the 0.5 second life.
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(a->isStopped()) << "live particles finish their lives";
    world.RunFrames(40);
    EXPECT_EQ(a->particleCount(), 0);
    EXPECT_TRUE(a->isStopped());

    // Pause freezes ageing as well as emission, so the count holds for longer than a particle's
    // life. Clear then removes the particles at once.
    b->Pause();
    const int count = b->particleCount();
    world.RunFrames(40);
    EXPECT_EQ(b->particleCount(), count);
    b->Clear();
    EXPECT_EQ(b->particleCount(), 0);
}

TEST(ParticleSystemTest, OneShotSystemEndsAfterItsDurationAndChildrenFollow) {
    World world;
    GameObject* parent = nullptr;
    ParticleSystem* ps = nullptr;
    ParticleSystem* sparks = nullptr;
    {
        WorldAccess::ConstructionScope building(world);
        parent = world.CreateGameObject("Burst");
        ps = parent->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->loop = false;
        ps->duration = 0.5f;
        ps->startLifetime = 0.25f;
        GameObject* child = world.CreateGameObject("Sparks");
        child->transform()->SetParent(parent->transform(), false);
        sparks = child->AddComponent<ParticleSystem>();
        sparks->playOnAwake = false;
    }
    WorldAccess::ActivateNew(world, {parent});
    EXPECT_FALSE(sparks->isPlaying());
    ps->Play();
    EXPECT_TRUE(sparks->isPlaying());
    // Emission ends at 0.5 seconds and the last particle may live 0.25 longer. At 0.6 the system
    // is therefore still playing, and at 0.9 it has ended.
    world.Advance(0.6f);
    EXPECT_TRUE(ps->isPlaying()) << "until its last particle dies";
    world.Advance(0.3f);
    EXPECT_FALSE(ps->isPlaying());
    // The parent has already ended by itself, yet its Stop must still be passed on to the child.
    ps->Stop();
    EXPECT_FALSE(sparks->isPlaying());
}

// On a hidden object the component waits, and showing the object starts it. Hiding it again drops
// its live particles.
TEST(ParticleSystemTest, PlayOnAwakeStartsWhenTheObjectIsShown) {
    World world;
    GameObject* go = world.CreateGameObject("Sand");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    EXPECT_FALSE(ps->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    world.RunFrames(10);
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
}

}  // namespace
}  // namespace engine
