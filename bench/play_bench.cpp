// Frame cost of real play: the test autopilot plays levels headless, as a player does, while the
// world's frame profile times every frame by phase (scripts, physics, animation, the rest) and the
// render data the window would build (scene items and the UI draw list) is built and timed too.
// Prints each level's median and p99 frame by phase, names the heaviest level of each mode and of
// all, then how the frame grows with awake stones in a pile, traffic cars and props, beside raw
// Bullet holding the same bodies.
//
// Usage: play_bench [--all] [--growth-only] [--no-growth] [mode:level ...]
//   no levels: the heaviest level of every mode (found with --all, which plays every level).
//        play_bench --heaviest | --level-script mode:level QUALITY FRAMES  (for window_frame_time.sh)
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletAccess.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderFrameBuilder.h"
#include "engine/ui/UiRender.h"
#include "game/core/Modes.h"
#include "game/core/Tags.h"
#include "game/traffic/AIMovement.h"

namespace {

using engine::FramePhase;
using engine::FrameTimes;
using Clock = std::chrono::steady_clock;

// ---- real play ------------------------------------------------------------------------------------

/// Builds what the window draws each frame, last in the frame, booked to render data.
class RenderDataProbe : public engine::WorldSystem {
public:
    // GetSystem builds the probe with its world, but the probe keeps no reference to it, since
    // each hook is handed the world again.
    explicit RenderDataProbe(engine::World&) {}
    // The highest possible priority puts the builds after the other systems' end-of-frame work, so
    // they read the state the frame ends with.
    int priority() const override { return INT_MAX; }
    FramePhase framePhase() const override { return FramePhase::RenderData; }
    void OnEndOfFrame(engine::World& world) override {
        engine::BuildRenderFrame(world, frame_);
        engine::BuildUiDrawList(world, ui_);
    }

private:
    engine::RenderFrame frame_;
    engine::UiDrawList ui_;
};

// One row of the play table. modeNumber is the number typed in mode:level and passed to the
// autopilot; it is not an index into kModes.
struct ModeLevels {
    int modeNumber;
    const char* name;
    int heaviest;  ///< the level --all finds heaviest by median frame
    // Both ends are inclusive, and --all plays every level between them. The range need not start
    // at 1: house construction runs from 3 to 17.
    int first, last;
    float budgetSeconds;
};

// The modes the autopilot plays, with each mode's heaviest level.
const ModeLevels kModes[] = {
    {1, "automatic excavator", 13, 1, 15, 240}, {2, "manual excavator", 11, 1, 13, 240},
    {7, "steering excavator", 15, 1, 18, 240},  {3, "forklift", 13, 1, 17, 600},
    {4, "loader", 12, 1, 16, 600},              {6, "steering loader", 17, 1, 17, 600},
    {11, "road construction", 4, 1, 16, 240},   {12, "stunt", 10, 1, 10, 300},
    {5, "crane", 8, 1, 9, 400},                 {8, "house construction", 6, 3, 17, 400},
};

// Nearest-rank percentile, with no interpolation. The vector is taken by value because nth_element
// reorders it, and PlayAndTime reuses its own copy. An empty input gives 0.
float Percentile(std::vector<float> v, double p) {
    if (v.empty()) return 0;
    // Adding 0.5 before the cast rounds to the nearest index. With 200 values and p = 0.99, 197.01
    // + 0.5 truncates to 197; with 4 values and p = 0.5 the index is 2, the upper of the two
    // middle ones.
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    // Only the element at k has to be in its sorted place, which is cheaper than sorting the
    // thousands of frames a level can have.
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

// Results of one played level, in microseconds. The two arrays are indexed by the FramePhase
// value, not by position in kShown. Each phase gets its own percentile, taken from whichever frame
// holds it, so the phase columns need not add up to the whole-frame figure.
struct LevelFigures {
    autopilot::Level level;
    bool finished = false;
    std::string message;
    size_t frames = 0;
    float medianFrame = 0, p99Frame = 0;
    float median[engine::kFramePhaseCount] = {}, p99[engine::kFramePhaseCount] = {};
};

// Both the phases to measure and the column order. PlayAndTime, PrintHeader and PrintRow all loop
// over this list, so a phase added here appears in all three with its columns still aligned.
constexpr FramePhase kShown[] = {FramePhase::Scripts, FramePhase::Physics, FramePhase::Animation,
                                 FramePhase::RenderData, FramePhase::Input, FramePhase::Other};

// Plays one level to its outcome and reduces the recorded frames to percentiles. The callback
// hooks the measuring into the autopilot's world; the figures are worked out only after PlayLevel
// returns, so this arithmetic is not part of any timed frame.
LevelFigures PlayAndTime(const ModeLevels& m, int level) {
    LevelFigures f;
    f.level = {m.modeNumber, level};
    // The world is given a pointer to this local, so it has to be declared ahead of the PlayLevel
    // call and stay alive throughout it.
    engine::FrameProfile profile;
    const autopilot::Outcome o = autopilot::PlayLevel(f.level, m.budgetSeconds, [&](engine::World& world) {
        // The returned reference is dropped on purpose: asking for the system is what adds it to
        // the world. Without this call no render data would be built or booked.
        world.GetSystem<RenderDataProbe>();
        world.SetFrameProfile(&profile);
    });
    f.finished = o.finished;
    f.message = o.message;
    const std::vector<FrameTimes>& frames = profile.frames();
    f.frames = frames.size();
    // One scratch buffer serves the totals first and then each phase in turn. Every pass
    // overwrites all its elements, so nothing carries over from the pass before.
    std::vector<float> v(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) v[i] = frames[i].total();
    f.medianFrame = Percentile(v, 0.5);
    f.p99Frame = Percentile(v, 0.99);
    for (FramePhase p : kShown) {
        for (size_t i = 0; i < frames.size(); ++i) v[i] = frames[i][p];
        f.median[static_cast<size_t>(p)] = Percentile(v, 0.5);
        f.p99[static_cast<size_t>(p)] = Percentile(v, 0.99);
    }
    return f;
}

// Each heading is 16 characters wide because a row prints its pair as 7 + 2 + 7 characters: the
// median, a space and slash, then the p99.
void PrintHeader() {
    std::printf("%-12s %7s %16s", "level", "frames", "frame med/p99");
    for (FramePhase p : kShown) std::printf(" %16s", engine::FramePhaseName(p));
    std::printf("   (microseconds: median / p99)\n");
}

void PrintRow(const LevelFigures& f) {
    std::printf("%-12s %7zu %7.1f /%7.1f", f.level.Name().c_str(), f.frames, f.medianFrame, f.p99Frame);
    for (FramePhase p : kShown)
        std::printf(" %7.1f /%7.1f", f.median[static_cast<size_t>(p)], f.p99[static_cast<size_t>(p)]);
    std::printf("%s\n", f.finished ? "" : "   NOT FINISHED");
    // The autopilot's explanation goes on its own line, so that the columns of the table stay
    // intact.
    if (!f.finished) std::printf("    %s\n", f.message.c_str());
    // Shows the row at once even when the output is piped, as the next level may take long to
    // play.
    std::fflush(stdout);
}

// ---- growth ---------------------------------------------------------------------------------------

constexpr float kDt = 0.02f;

// Converts to fractional microseconds, so steps shorter than one microsecond are not cut to zero.
double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

/// Raw Bullet with the engine's settings.
struct RawWorld {
    // The declaration order matters here: the dispatcher points to config, and the world points to
    // the four members above it. Members are built top to bottom and destroyed bottom to top, so
    // the world never outlives what it uses.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet does not own shapes, so they are kept here. Standing before objects, they are
    // destroyed after the bodies that point to them. One shape may serve many bodies.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    RawWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet then refreshes bounding boxes only for active objects. Otherwise each step would
        // walk all the static props, up to 40,000 of them, and the comparison would measure that
        // instead.
        world.setForceUpdateAllAabbs(false);
    }
    // Runs before the members are destroyed, so each object leaves the world while it is still
    // alive.
    ~RawWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    // Adds an immovable body. The shape stays the caller's to keep alive; the returned pointer is
    // owned by objects and is valid as long as this RawWorld.
    btCollisionObject* Static(btCollisionShape* shape, engine::Vector3 p) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shape);
        obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        obj->setFriction(0.6f);
        // A sleeping object counts as inactive, so the step skips its bounding box; the box
        // computed on adding it stays right because the object does not move.
        obj->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(obj.get());
        objects.push_back(std::move(obj));
        return objects.back().get();
    }
    // Adds a rigid body at p. With mass 0 the inertia stays zero and Bullet treats the body as
    // immovable, which TrafficRow uses as the starting point for its kinematic cars.
    btRigidBody* Dynamic(btCollisionShape* shape, float mass, engine::Vector3 p) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        // No motion state is given, so the body's own world transform is the only record of where
        // it is.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 0.1f;
        info.m_friction = 0.6f;
        // Bullet scales velocity by (1 - damping) to the power of the time step, so this value
        // gives a decay of exp(-0.05 t). Over one 0.02 s step the spin is multiplied by
        // exp(-0.001), about 0.999.
        info.m_angularDamping = 1.0f - std::exp(-0.05f);
        auto body = std::make_unique<btRigidBody>(info);
        // Taken before the move below, which leaves body empty.
        btRigidBody* raw = body.get();
        world.addRigidBody(raw);
        objects.push_back(std::move(body));
        return raw;
    }
};

struct GrowthRow {
    int n;
    double engineUs, rawUs;
};

/// Steps both worlds alternately, so the machine's noise hits them alike; microseconds a frame.
template <class EngineFrame, class RawFrame>
GrowthRow Race(int n, int frames, EngineFrame&& engineFrame, RawFrame&& rawFrame) {
    std::vector<double> e, r;
    for (int i = 0; i < frames; ++i) {
        const Clock::time_point t0 = Clock::now();
        engineFrame();
        // One reading ends the engine's share and starts Bullet's, so no time falls between the
        // two.
        const Clock::time_point t1 = Clock::now();
        rawFrame();
        const Clock::time_point t2 = Clock::now();
        e.push_back(Micros(t1 - t0));
        r.push_back(Micros(t2 - t1));
    }
    // Means: work done every few frames (the cars' sensor rays) counts too.
    auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
    };
    return {n, mean(e), mean(r)};
}

// Prints one scene's table. The last two columns are the slope between neighbouring rows, not the
// total divided by n, so the fixed cost of a frame drops out. If 100 stones took 200 us and 300
// took 800 us, each added stone would cost 600 / 200 = 3 us. The first row has nothing before it
// and shows 0.
void PrintGrowth(const char* what, const char* unit, const std::vector<GrowthRow>& rows) {
    std::printf("\n%s\n  %8s %12s %12s %8s %14s %14s\n", what, unit, "engine us", "Bullet us", "ratio",
                "engine us/each", "Bullet us/each");
    for (size_t i = 0; i < rows.size(); ++i) {
        const GrowthRow& g = rows[i];
        // The growth from the previous row: what each added one costs.
        double de = 0, dr = 0;
        if (i > 0) {
            // Neighbouring rows need different counts, or this divisor is zero; the lists in
            // Growth rise strictly.
            const double dn = g.n - rows[i - 1].n;
            de = (g.engineUs - rows[i - 1].engineUs) / dn;
            dr = (g.rawUs - rows[i - 1].rawUs) / dn;
        }
        std::printf("  %8d %12.1f %12.1f %8.2f %14.3f %14.3f\n", g.n, g.engineUs, g.rawUs,
                    g.rawUs > 0 ? g.engineUs / g.rawUs : 0.0, de, dr);
    }
    std::fflush(stdout);
}

constexpr float kStoneRadius = 0.1f;
// Start position of stone i, shared by both worlds so that the two piles begin alike. Stones fill
// layers of 12 by 12. Stone 150 is in layer 1 with k = 6, so x = -1.2 + 1.32 + 0.03 = 0.15, y =
// 0.1 + 0.22 + 0.05 = 0.37 and z = -1.17. The 0.22 spacing exceeds the 0.2 diameter, so no two
// overlap at the start.
engine::Vector3 StoneStart(int i) {
    const int layer = i / 144, k = i % 144;
    // Shifts the layers by 0, 0.03 and 0.06 in turn, so stones do not stand in exact columns. Even
    // the largest shift leaves the outermost stone's edge at 1.38, inside the walls at 1.5.
    const float off = 0.03f * static_cast<float>(layer % 3);
    return {-1.2f + 0.22f * static_cast<float>(k % 12) + off, kStoneRadius + 0.22f * static_cast<float>(layer) + 0.05f,
            -1.2f + 0.22f * static_cast<float>(k / 12) + off};
}
// The size is the full edge length; Bullet's box shape wants half of it, hence the 0.5 factor
// where the raw pit is built.
struct Box {
    engine::Vector3 center, size;
};
// A floor with its top at y = 0 and four walls 2 high, whose inner faces are at 1.5 on either side
// of the centre.
const Box kPit[] = {
    {{0, -0.5f, 0}, {4, 1, 4}},     {{-1.75f, 1, 0}, {0.5f, 2, 4}}, {{1.75f, 1, 0}, {0.5f, 2, 4}},
    {{0, 1, -1.75f}, {4, 2, 0.5f}}, {{0, 1, 1.75f}, {4, 2, 0.5f}},
};

/// The same bodies kept awake on both sides: the engine's frame against Bullet's bare step.
GrowthRow RaceAwake(int n, engine::World& world, const std::vector<engine::Rigidbody*>& bodies, RawWorld& raw,
                    const std::vector<btRigidBody*>& rawBodies) {
    return Race(
        n, 200,
        [&] {
            // Waking is inside the timed part on both sides, so its cost is in both figures.
            for (engine::Rigidbody* rb : bodies) rb->WakeUp();
            world.Step();
        },
        [&] {
            // Forcing activation also resets Bullet's sleep timer, so a body that has come to rest
            // does not drop out of the simulation during the race.
            for (btRigidBody* b : rawBodies) b->activate(true);
            // With zero substeps allowed, Bullet makes exactly one step of the given length
            // instead of saving up time for fixed steps.
            raw.world.stepSimulation(kDt, 0, kDt);
        });
}

/// A pile of stones in a pit kept awake (as a bucket stirring it would): the whole engine frame.
GrowthRow StonesRow(int stones) {
    engine::World world;
    // The frame and the fixed step have the same length as the single kDt step of the raw world,
    // so both sides advance the same simulated time per frame.
    world.SetFrameTime(kDt);
    world.time().fixedDeltaTime = kDt;
    for (const Box& b : kPit) {
        engine::GameObject* go = world.CreateGameObject("Pit");
        go->transform()->SetPosition(b.center);
        go->AddComponent<engine::BoxCollider>()->SetSize(b.size);
    }
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < stones; ++i) {
        engine::GameObject* go = world.CreateGameObject("Stone");
        go->SetTag(game::tags::stone);
        go->transform()->SetPosition(StoneStart(i));
        go->AddComponent<engine::SphereCollider>()->SetRadius(kStoneRadius);
        bodies.push_back(go->AddComponent<engine::Rigidbody>());
        bodies.back()->SetMass(2);
    }
    RawWorld raw;
    auto sphere = std::make_unique<btSphereShape>(kStoneRadius);
    for (const Box& b : kPit) {
        raw.shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
        raw.Static(raw.shapes.back().get(), b.center);
    }
    std::vector<btRigidBody*> rawBodies;
    for (int i = 0; i < stones; ++i) rawBodies.push_back(raw.Dynamic(sphere.get(), 2, StoneStart(i)));
    // Hands the sphere to raw only now, after the loops that used shapes.back() for the pit. The
    // move changes the owner, not the address, so the bodies' pointers stay good. Left as a local,
    // the shape would die before raw and its bodies.
    raw.shapes.push_back(std::move(sphere));
    // Lets the stones drop and pile up for 150 steps, 3 s of simulated time, before any timing
    // starts.
    for (int i = 0; i < 150; ++i) {
        world.Step();
        raw.world.stepSimulation(kDt, 0, kDt);
    }
    return RaceAwake(stones, world, bodies, raw, rawBodies);
}

/// Static props (crates, fences, barriers) on a yard with 50 bodies moving among them.
GrowthRow PropsRow(int props) {
    constexpr int kSide = 200;
    // Lays the props on a grid 200 wide with 1.5 m between centres. Prop 0 is at x = -150, z =
    // -15, and each further 200 props add a row 1.5 m along z.
    auto at = [](int i) {
        return engine::Vector3{(static_cast<float>(i % kSide) - kSide * 0.5f) * 1.5f, -0.5f,
                               (static_cast<float>(i / kSide) - 10.0f) * 1.5f};
    };
    // Ten balls to a level, with levels 0.5 m apart. Ball 23 starts at x = -5 + 3 = -2, y = 2 + 1
    // = 3 and z = -5 + 0.2 = -4.8.
    auto fallingAt = [](int i) {
        return engine::Vector3{-5.0f + static_cast<float>(i % 10), 2.0f + 0.5f * static_cast<float>(i / 10),
                               -5.0f + 0.1f * static_cast<float>(i % 3)};
    };
    constexpr int kMoving = 50;
    engine::World world;
    world.SetFrameTime(kDt);
    world.time().fixedDeltaTime = kDt;
    for (int i = 0; i < props; ++i) {
        engine::GameObject* go = world.CreateGameObject("Prop");
        go->transform()->SetPosition(at(i));
        go->AddComponent<engine::BoxCollider>();
    }
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < kMoving; ++i) {
        engine::GameObject* go = world.CreateGameObject("Ball");
        go->transform()->SetPosition(fallingAt(i));
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        bodies.push_back(go->AddComponent<engine::Rigidbody>());
    }
    RawWorld raw;
    raw.shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    for (int i = 0; i < props; ++i) raw.Static(raw.shapes.back().get(), at(i));
    // Must come after the props are made: shapes.back() means the box up to this line and the
    // sphere from here on.
    raw.shapes.push_back(std::make_unique<btSphereShape>(0.25f));
    std::vector<btRigidBody*> rawBodies;
    for (int i = 0; i < kMoving; ++i) rawBodies.push_back(raw.Dynamic(raw.shapes.back().get(), 1, fallingAt(i)));
    // Only 0.1 s of warm-up, enough to put the first frames' setup behind while the balls have
    // barely begun to fall, so the motion itself is in the measurement.
    for (int i = 0; i < 5; ++i) {
        world.Step();
        raw.world.stepSimulation(kDt, 0, kDt);
    }
    return RaceAwake(props, world, bodies, raw, rawBodies);
}

/// Traffic cars driving round a loop, each looking ahead with its sensor rays: the engine with the
/// game's car script against Bullet moving the same kinematic boxes and casting the same rays.
GrowthRow TrafficRow(int cars) {
    constexpr float kLane = 8;  // metres between lanes
    constexpr float kLoop = 400;
    constexpr int kRaysPerSense = 15;
    constexpr float kSenseEvery = 0.3f;
    // Puts 20 cars in a lane, 20 m apart. Car 25 is the sixth car of the second lane: x = 100 -
    // 200 = -100, z = 8.
    auto carAt = [&](int i) {
        return engine::Vector3{static_cast<float>(i % 20) * 20.0f - 200.0f, 0.8f, static_cast<float>(i / 20) * kLane};
    };
    engine::World world;
    world.SetFrameTime(kDt);
    world.time().fixedDeltaTime = kDt;
    engine::GameObject* ground = world.CreateGameObject("Road");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({kLoop * 2, 1, kLoop});
    for (int i = 0; i < cars; ++i) {
        const engine::Vector3 start = carAt(i);
        // Each car gets a path of its own with two points, one at each end of its lane at x = 200
        // and x = -200.
        engine::GameObject* path = world.CreateGameObject("Path");
        for (float x : {kLoop * 0.5f, -kLoop * 0.5f}) {
            engine::GameObject* point = world.CreateGameObject("Point");
            point->transform()->SetParent(path->transform());
            point->transform()->SetPosition({x, start.y, start.z});
        }
        engine::GameObject* car = world.CreateGameObject("Car");
        car->SetTag(game::tags::Traffic);
        car->transform()->SetPosition(start);
        car->AddComponent<engine::BoxCollider>()->SetSize({2, 1.5f, 4.5f});
        car->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* ai = car->AddComponent<game::AIMovement>();
        ai->PathGroup = path->transform();
        ai->speed = 10;
        ai->distFrompath = 2;
    }
    RawWorld raw;
    // Half extents again: this is the same 800 by 1 by 400 m road as on the engine side, and the
    // car shape below likewise halves 2 by 1.5 by 4.5.
    raw.shapes.push_back(std::make_unique<btBoxShape>(btVector3(kLoop, 0.5f, kLoop * 0.5f)));
    raw.Static(raw.shapes.back().get(), {0, -0.5f, 0});
    raw.shapes.push_back(std::make_unique<btBoxShape>(btVector3(1, 0.75f, 2.25f)));
    std::vector<btRigidBody*> rawCars;
    for (int i = 0; i < cars; ++i) {
        btRigidBody* b = raw.Dynamic(raw.shapes.back().get(), 0, carAt(i));
        b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body is moved by hand, so Bullet must not put it to sleep; an inactive
        // body's bounding box would no longer be refreshed and the rays would test its old place.
        b->setActivationState(DISABLE_DEACTIVATION);
        rawCars.push_back(b);
    }
    std::vector<float> direction(static_cast<size_t>(cars), 1.0f);
    // Simulated time since the last round of rays. At 0.02 s a frame, the 0.3 s threshold is
    // reached about every 15 frames, so most frames cast none.
    float sinceSense = 0;
    auto rawFrame = [&] {
        for (size_t i = 0; i < rawCars.size(); ++i) {
            btTransform t = rawCars[i]->getWorldTransform();
            // Moves at 10 m/s, the speed set on the engine's cars: 0.2 m in one frame.
            btVector3 p = t.getOrigin() + btVector3(10 * kDt * direction[i], 0, 0);
            // Only the sign changes here. The car keeps this frame's position and drives back from
            // the next frame on.
            if (std::abs(p.x()) > kLoop * 0.5f) direction[i] = -direction[i];
            t.setOrigin(p);
            // Dynamic sets no motion state, so for these cars the second branch is the one taken.
            rawCars[i]->getMotionState() ? rawCars[i]->getMotionState()->setWorldTransform(t)
                                         : rawCars[i]->setWorldTransform(t);
        }
        raw.world.stepSimulation(kDt, 0, kDt);
        sinceSense += kDt;
        if (sinceSense >= kSenseEvery) {
            sinceSense = 0;
            for (size_t i = 0; i < rawCars.size(); ++i) {
                const btVector3 from = rawCars[i]->getWorldTransform().getOrigin();
                for (int r = 0; r < kRaysPerSense; ++r) {
                    // Reaches 9 m ahead in the driving direction. The end point rises by 0, 0.8 or
                    // 1.6 m, so the 15 rays are five at each of three slopes.
                    const btVector3 to = from + btVector3(9.0f * direction[i], 0.8f * static_cast<float>(r % 3), 0);
                    btCollisionWorld::AllHitsRayResultCallback hits(from, to);
                    raw.world.rayTest(from, to, hits);
                }
            }
        }
    };
    // 30 frames are 0.6 s, time for the cars to start moving and for the first sensor rounds to
    // happen before the race.
    for (int i = 0; i < 30; ++i) {
        world.Step();
        rawFrame();
    }
    // The same rawFrame object is passed on, so directions and the sensor clock continue from the
    // warm-up. No waking is needed, as these cars do not sleep on Bullet's side.
    return Race(cars, 300, [&] { world.Step(); }, rawFrame);
}

void Growth() {
    std::printf("\nGrowth: one whole engine frame (World::Step) against raw Bullet stepping the same bodies; "
                "the last columns are what each added one costs\n");
    std::vector<GrowthRow> rows;
    for (int n : {100, 300, 1000, 2000}) rows.push_back(StonesRow(n));
    PrintGrowth("awake stones in a pile (kept awake every frame)", "stones", rows);
    // Cleared between scenes, because PrintGrowth subtracts neighbouring rows and a stone row must
    // not be compared with a car row.
    rows.clear();
    for (int n : {10, 30, 100, 300}) rows.push_back(TrafficRow(n));
    PrintGrowth("traffic cars (kinematic, sensor rays every 0.3 s)", "cars", rows);
    rows.clear();
    for (int n : {1000, 4000, 16000, 40000}) rows.push_back(PropsRow(n));
    PrintGrowth("static props beside 50 moving bodies", "props", rows);
}

}  // namespace

/// An automation script that starts `level` as the menu launches it (the settings PlayLevel writes)
/// at a quality level, then plays `frames` frames: bench/window_frame_time.sh plays it in the window.
int PrintLevelScript(int modeNumber, int level, int quality, int frames) {
    const std::optional<game::Mode> mode = game::ModeNumbered(modeNumber);
    if (!mode) {
        std::fprintf(stderr, "no mode has the number %d\n", modeNumber);
        return 2;
    }
    std::printf("# args: --scene Gameplay\n");
    std::printf("set pref int ConstructionMode 0\nset pref int RoadConstructionMode 0\n");
    // Writes every shared-scene mode's flag, not just the chosen one, so a flag left at 1 by an
    // earlier run cannot select a second mode. Modes with an empty flag name have nothing to
    // write.
    for (game::Mode m : game::SharedSceneModes())
        if (!game::ModeOf(m).selectionFlag.empty())
            std::printf("set pref int %s %d\n", std::string(game::ModeOf(m).selectionFlag).c_str(), m == *mode ? 1 : 0);
    // House construction is switched on through this setting, which is therefore written as 0 for
    // the other modes.
    std::printf("set pref int ConstrcutionLevels %d\n", *mode == game::Mode::HouseConstruction ? 1 : 0);
    std::printf("set pref int FreeRoamMode 0\nset pref int QuailitySetting %d\n", quality);
    std::printf("set pref int %s %d\n", std::string(game::ModeOf(*mode).levelStartKey).c_str(), level);
    std::printf("frames %d\n", frames);
    return 0;
}

// Exit status: 0 when all went well, 1 when a played level was not finished, 2 for arguments it
// cannot use. The two script helper forms are handled first and return without playing anything.
int main(int argc, char** argv) {
    engine::SetLogLevel("off");
    // --level-script M:L QUALITY FRAMES prints the script; --heaviest lists each mode's heaviest level.
    if (argc == 5 && !std::strcmp(argv[1], "--level-script")) {
        int m = 0, l = 0;
        if (std::sscanf(argv[2], "%d:%d", &m, &l) != 2) return 2;
        return PrintLevelScript(m, l, std::atoi(argv[3]), std::atoi(argv[4]));
    }
    if (argc == 2 && !std::strcmp(argv[1], "--heaviest")) {
        // Prints the same mode:level form that --level-script and the level arguments accept, so a
        // script can pass a line straight back.
        for (const ModeLevels& m : kModes) std::printf("%d:%d\n", m.modeNumber, m.heaviest);
        return 0;
    }
    bool all = false, growth = true, play = true;
    std::vector<std::pair<int, int>> chosen;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--all")) {
            all = true;
        } else if (!std::strcmp(argv[i], "--no-growth")) {
            growth = false;
        } else if (!std::strcmp(argv[i], "--growth-only")) {
            play = false;
        } else if (int m = 0, l = 0; std::sscanf(argv[i], "%d:%d", &m, &l) == 2) {
            chosen.emplace_back(m, l);
        } else {
            std::fprintf(stderr, "usage: %s [--all] [--growth-only] [--no-growth] [mode:level ...]\n", argv[0]);
            return 2;
        }
    }
    int unfinished = 0;
    if (play) {
        std::printf("Real play: the autopilot plays each level headless; every frame timed by phase, the render "
                    "data built as the window would\n");
        PrintHeader();
        std::optional<LevelFigures> heaviest;
        for (const ModeLevels& m : kModes) {
            // Levels named on the command line take the place of both --all and the default. They
            // are played in the order of kModes, and only within one mode in the order typed.
            std::vector<int> levels;
            for (auto [mode, level] : chosen)
                if (mode == m.modeNumber) levels.push_back(level);
            if (chosen.empty()) {
                if (all)
                    for (int l = m.first; l <= m.last; ++l) levels.push_back(l);
                else
                    levels.push_back(m.heaviest);
            }
            std::optional<LevelFigures> modeHeaviest;
            for (int l : levels) {
                LevelFigures f = PlayAndTime(m, l);
                PrintRow(f);
                unfinished += !f.finished;
                // A strict comparison, so the earlier level keeps its place when two medians are
                // equal.
                if (!modeHeaviest || f.medianFrame > modeHeaviest->medianFrame) modeHeaviest = f;
            }
            // None of the chosen levels belongs to this mode, so there is nothing to sum up.
            if (!modeHeaviest) continue;
            if (levels.size() > 1)
                std::printf("  heaviest %s level: %s, %.1f us median, %.1f us p99\n", m.name,
                            modeHeaviest->level.Name().c_str(), modeHeaviest->medianFrame, modeHeaviest->p99Frame);
            if (!heaviest || modeHeaviest->medianFrame > heaviest->medianFrame) heaviest = modeHeaviest;
        }
        if (heaviest)
            std::printf("Heaviest level played: %s, %.1f us median frame, %.1f us p99 (render data %.1f us "
                        "median)\n",
                        heaviest->level.Name().c_str(), heaviest->medianFrame, heaviest->p99Frame,
                        heaviest->median[static_cast<size_t>(FramePhase::RenderData)]);
    }
    if (growth) Growth();
    // Lets a calling script notice that the autopilot failed a level, since the figures for it
    // cover only part of the play.
    return unfinished ? 1 : 0;
}
