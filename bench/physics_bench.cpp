// Cost of one physics step with stones resting in a pit: through the engine (components, transform
// sync, contact dispatch) against raw Bullet holding the same bodies, and contact dispatch alone.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/BulletAccess.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

/// A script that listens to every collision callback, as a vehicle part or a stone counter would.
class BenchContactCounter : public Behaviour {
    CSIM_CLASS(BenchContactCounter, Behaviour)
public:
    // One total for enter, stay and exit. Nothing resets it, so it also holds the calls made while
    // the scene settles, and a reader has to divide by settle steps plus measured steps.
    int calls = 0;
    void OnCollisionEnter(const Collision&) override { ++calls; }
    void OnCollisionStay(const Collision&) override { ++calls; }
    void OnCollisionExit(const Collision&) override { ++calls; }
};
// The table is empty because nothing here is reached by name; the callbacks are plain virtual
// overrides.
CSIM_REFLECT(BenchContactCounter) {}

namespace {

// StoneStart spaces centres 0.22 apart, just over the 0.2 diameter, so neighbours in a layer start
// without overlap. A larger radius needs a larger spacing there.
constexpr float kStoneRadius = 0.1f;
// Simulated seconds per step, used for both the engine and raw Bullet; the comparisons only hold
// while the two advance by the same amount.
constexpr float kDt = 0.02f;
// 150 steps of 0.02 s give 3 s of simulated time for a scene to come to rest before timing starts.
constexpr int kSettleSteps = 150;

// The size is the full edge length, as handed to BoxCollider::SetSize; Bullet's box shape takes
// half extents, so RawScene halves it.
struct Box {
    Vector3 center, size;
};

// Floor and four walls around a 3 x 3 m pit.
const Box kPit[] = {
    {{0, -0.5f, 0}, {4, 1, 4}},     {{-1.75f, 1, 0}, {0.5f, 2, 4}}, {{1.75f, 1, 0}, {0.5f, 2, 4}},
    {{0, 1, -1.75f}, {4, 2, 0.5f}}, {{0, 1, 1.75f}, {4, 2, 0.5f}},
};

// Depends on the index alone, so the engine and raw scenes start from identical piles. For i =
// 300: layer 2, k = 12, off = 0.06, which gives x = -1.14, y = 0.59, z = -0.92.
Vector3 StoneStart(int i) {
    // Layers of 12 x 12 with a small offset per layer so the pile does not stand in columns.
    const int layer = i / 144, k = i % 144;
    // Cycles through 0, 0.03 and 0.06. At the largest offset the last column sits at -1.2 + 0.22 *
    // 11 + 0.06 = 1.28, so with its radius it reaches 1.38 and stays inside the wall face at 1.5.
    const float off = 0.03f * static_cast<float>(layer % 3);
    // The floor's top is at y = 0, so the lowest layer starts with a 0.05 gap below it and drops
    // into contact during settling.
    return {-1.2f + 0.22f * static_cast<float>(k % 12) + off,
            kStoneRadius + 0.22f * static_cast<float>(layer) + 0.05f,
            -1.2f + 0.22f * static_cast<float>(k / 12) + off};
}

// The pit and stones as engine objects. The physics pointer refers to a system of the world
// member, so it is valid only as long as this struct lives.
struct EngineScene {
    World world;
    PhysicsSystem* physics = nullptr;
    // Builds the pit first, then the stones, and returns with the pile already settled. It drives
    // PhysicsSystem directly instead of World::Step, as the benchmarks do, so the rest of a frame
    // stays out of the measurement.
    explicit EngineScene(int stones, int settleSteps = kSettleSteps) {
        world.SetFrameTime(kDt);
        for (const Box& b : kPit) {
            GameObject* go = world.CreateGameObject("Pit");
            go->transform()->SetPosition(b.center);
            go->AddComponent<BoxCollider>()->SetSize(b.size);
        }
        for (int i = 0; i < stones; ++i) {
            GameObject* go = world.CreateGameObject("Stone");
            go->SetTag("stone");
            go->transform()->SetPosition(StoneStart(i));
            go->AddComponent<SphereCollider>()->SetRadius(kStoneRadius);
            // The mass must match the 2 given to the raw bodies in RawScene, or the two piles
            // would no longer be the same load.
            go->AddComponent<Rigidbody>()->SetMass(2);
        }
        physics = &world.GetSystem<PhysicsSystem>();
        for (int i = 0; i < settleSteps; ++i) physics->Simulate(kDt);
    }
};

/// The same bodies straight in Bullet, with the settings the engine uses.
struct RawScene {
    // Declaration order matters: the dispatcher takes the address of config, and the world takes
    // the addresses of all four members above it, so they must be built before it and outlive it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet keeps plain pointers to shapes and does not free them. Being declared before objects,
    // the shapes are destroyed after the bodies that point at them.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // With zero stones and no pit this yields an empty configured world that other benchmarks fill
    // themselves. Its settle loop then runs on nothing, so those callers must step their own
    // bodies to rest.
    explicit RawScene(int stones, bool withPit = true, int settleSteps = kSettleSteps) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet by default recomputes the bounds of every object on each step. With this off only
        // active objects are updated, which is why the static ones below are marked as sleeping.
        world.setForceUpdateAllAabbs(false);
        for (const Box& b : kPit) {
            if (!withPit) break;
            // Half extents: the floor's {4, 1, 4} becomes {2, 0.5, 2}.
            auto shape = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(shape.get());
            // Has to come before addCollisionObject, which computes the bounds from this
            // transform. A sleeping static is not updated afterwards, so a later move would leave
            // it in the wrong place in the broadphase.
            obj->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(b.center.x, b.center.y, b.center.z)));
            obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            obj->setFriction(0.6f);
            // A new collision object starts out active, static or not. Without this each wall
            // would have its bounds recomputed on every step.
            obj->setActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(obj.get());
            // Moving the unique_ptr leaves the shape at the same address, so the pointer the
            // object already holds stays valid.
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(obj));
        }
        // One shape serves all stones, so the inertia is computed once. For a solid sphere it is
        // 0.4 * 2 * 0.1 * 0.1 = 0.008 about each axis.
        auto sphere = std::make_unique<btSphereShape>(kStoneRadius);
        btVector3 inertia;
        sphere->calculateLocalInertia(2, inertia);
        for (int i = 0; i < stones; ++i) {
            const Vector3 p = StoneStart(i);
            // There is no motion state, so the start pose comes from m_startWorldTransform and
            // Bullet has no transform to write back after a step. The engine's own transform sync
            // is therefore part of the measured difference.
            btRigidBody::btRigidBodyConstructionInfo info(2, nullptr, sphere.get(), inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            info.m_linearSleepingThreshold = 0.1f;
            info.m_angularSleepingThreshold = 0.1f;
            info.m_friction = 0.6f;
            // Bullet scales angular velocity by (1 - damping)^dt. This value makes that exp(-0.05
            // * dt), a decay rate of 0.05 per second, or a factor of about 0.999 for one 0.02 s
            // step.
            info.m_angularDamping = 1.0f - std::exp(-0.05f);
            auto body = std::make_unique<btRigidBody>(info);
            world.addRigidBody(body.get());
            objects.push_back(std::move(body));
        }
        shapes.push_back(std::move(sphere));
        // Zero substeps makes Bullet advance by exactly the time passed in, one solver step per
        // call, with no accumulator or interpolation. That matches one Simulate call on the engine
        // side.
        for (int i = 0; i < settleSteps; ++i) world.stepSimulation(kDt, 0, kDt);
    }
    // Runs before any member is destroyed. The objects go before the world does, so the world must
    // let go of them here or its own destructor would touch freed memory.
    ~RawScene() {
        // Works for plain collision objects and rigid bodies alike, since the dynamics world's
        // override recognises a rigid body and removes it as one.
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

// Counts the bodies that can move and are not asleep. It takes Bullet's world type so that the
// same count can be read from the engine's world and the raw one; the result is a double because
// counters are.
double AwakeBodies(btDiscreteDynamicsWorld& w) {
    int n = 0;
    for (int i = 0; i < w.getNumCollisionObjects(); ++i) {
        const btCollisionObject* o = w.getCollisionObjectArray()[i];
        n += !o->isStaticOrKinematicObject() && o->isActive();
    }
    return n;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Both worlds step alternately in one loop so machine noise hits them alike; the reported time
// is the engine's step, the counters give both and their ratio.
void BM_PhysicsStepEngineVsRaw(benchmark::State& state) {
    // Both scenes are built and settled before the loop, so none of that cost reaches the timings.
    const int stones = static_cast<int>(state.range(0));
    EngineScene engineScene(stones);
    RawScene raw(stones);
    double engineTotal = 0, rawTotal = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        engineScene.physics->Simulate(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        // Shares t1 as the end of the engine's step and the start of Bullet's, so each iteration
        // needs only three clock reads.
        raw.world.stepSimulation(kDt, 0, kDt);
        const auto t2 = std::chrono::steady_clock::now();
        engineTotal += Seconds(t1 - t0);
        rawTotal += Seconds(t2 - t1);
        // Only the engine's step counts as the iteration's time, which requires UseManualTime in
        // the registration. Otherwise the raw step in the same loop body would be reported too.
        state.SetIterationTime(Seconds(t1 - t0));
    }
    // Turns the totals into a mean per step: 0.5 s over 1000 iterations is 500 us.
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineTotal / n * 1e6;
    state.counters["raw_us"] = rawTotal / n * 1e6;
    state.counters["ratio"] = rawTotal > 0 ? engineTotal / rawTotal : 0;
    state.counters["pairs"] = static_cast<double>(engineScene.physics->touchingPairCount());
    // Taken after the last step. The ratio compares like with like only if both worlds have a
    // similar number of awake bodies, which these two counters let the reader check.
    state.counters["awake_engine"] = AwakeBodies(PhysicsAccess::World(*engineScene.physics));
    state.counters["awake_raw"] = AwakeBodies(raw.world);
}
// A layer holds 144 stones, so 100 is part of one layer, 300 is two layers plus 12, and 1000 is
// six layers plus 136.
BENCHMARK(BM_PhysicsStepEngineVsRaw)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Contact dispatch alone over the settled pile's manifolds (pairs compared, no receivers).
void BM_ContactDispatch(benchmark::State& state) {
    EngineScene scene(static_cast<int>(state.range(0)));
    // No simulation step runs in between, so the manifolds are the same on each call. Nothing else
    // is in the loop, so the default timer is enough.
    for (auto _ : state) scene.physics->DispatchContacts();
    state.counters["pairs"] = static_cast<double>(scene.physics->touchingPairCount());
}
BENCHMARK(BM_ContactDispatch)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Stones kept awake (a vehicle digging through the pile keeps them moving): no sleeping shortcut.
void BM_PhysicsStepAwake(benchmark::State& state) {
    const int stones = static_cast<int>(state.range(0));
    EngineScene engineScene(stones);
    RawScene raw(stones);
    // Borrowed pointers, gathered once so that the lookup stays out of the loop. The scenes own
    // the bodies and must outlive these lists.
    std::vector<btRigidBody*> engineBodies, rawBodies;
    for (Rigidbody* rb : engineScene.world.FindObjectsOfType<Rigidbody>())
        engineBodies.push_back(PhysicsAccess::Body(*rb));
    // The pit's walls are plain collision objects, for which upcast gives null, and the inverse
    // mass test would drop a static rigid body. What remains is the stones.
    for (auto& o : raw.objects)
        if (auto* b = btRigidBody::upcast(o.get()); b && b->getInvMass() > 0) rawBodies.push_back(b);
    double engineTotal = 0, rawTotal = 0;
    for (auto _ : state) {
        // Done on every iteration and before t0: activation also resets the timer that sends a
        // resting body to sleep, and the cost of waking must not count as step time.
        for (btRigidBody* b : engineBodies) b->activate(true);
        for (btRigidBody* b : rawBodies) b->activate(true);
        const auto t0 = std::chrono::steady_clock::now();
        engineScene.physics->Simulate(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        raw.world.stepSimulation(kDt, 0, kDt);
        const auto t2 = std::chrono::steady_clock::now();
        engineTotal += Seconds(t1 - t0);
        rawTotal += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineTotal / n * 1e6;
    state.counters["raw_us"] = rawTotal / n * 1e6;
    state.counters["ratio"] = rawTotal > 0 ? engineTotal / rawTotal : 0;
}
BENCHMARK(BM_PhysicsStepAwake)->Arg(100)->Arg(300)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- contact callbacks ----------------------------------------------------------------------------

/// Balls resting side by side on a floor, each touching it, optionally each with a listening script.
struct RestingBalls {
    World world;
    PhysicsSystem* physics = nullptr;
    // Borrowed from the balls' game objects in world; stays empty when listen is false.
    std::vector<BenchContactCounter*> counters;
    RestingBalls(int balls, bool listen) {
        world.SetFrameTime(kDt);
        GameObject* floor = world.CreateGameObject("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        for (int i = 0; i < balls; ++i) {
            GameObject* go = world.CreateGameObject("Ball");
            // Rows of 30: ball 45 lands in column 15, row 1, at x = -1, z = -9.4. The 0.6 spacing
            // exceeds the 0.5 diameter, so balls touch only the floor, and they start just 0.01
            // above it.
            go->transform()->SetPosition({-10.0f + 0.6f * static_cast<float>(i % 30), 0.26f,
                                          -10.0f + 0.6f * static_cast<float>(i / 30)});
            go->AddComponent<SphereCollider>()->SetRadius(0.25f);
            go->AddComponent<Rigidbody>();
            if (listen) counters.push_back(go->AddComponent<BenchContactCounter>());
        }
        physics = &world.GetSystem<PhysicsSystem>();
        // Listening scripts already receive callbacks during these steps, which their counts
        // include.
        for (int i = 0; i < kSettleSteps; ++i) physics->Simulate(kDt);
    }
};

// What the callbacks add to a step: the same resting balls with and without a script on each.
void BM_ContactCallbacks(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    // Two worlds with the same layout, so the difference between their step times comes from the
    // listeners.
    RestingBalls quiet(balls, false), listened(balls, true);
    double quietTotal = 0, listenedTotal = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        listened.physics->Simulate(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        quiet.physics->Simulate(kDt);
        const auto t2 = std::chrono::steady_clock::now();
        listenedTotal += Seconds(t1 - t0);
        quietTotal += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["listened_us"] = listenedTotal / n * 1e6;
    state.counters["quiet_us"] = quietTotal / n * 1e6;
    // A difference of two measured means, so on a noisy machine it can come out small or even
    // negative.
    state.counters["added_us"] = (listenedTotal - quietTotal) / n * 1e6;
    state.counters["pairs"] = static_cast<double>(listened.physics->touchingPairCount());
    int calls = 0;
    for (auto* c : listened.counters) calls += c->calls;
    // The counts began with the settle steps, so those are added to the divisor. If all 300 balls
    // got one call in each step, this would read 300.
    state.counters["calls_per_step"] = calls / (n + kSettleSteps);
}
BENCHMARK(BM_ContactCallbacks)->Arg(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Balls asleep on a floor, no scripts: a step should cost the engine what it costs Bullet.
void BM_SleepingBallsEngineVsRaw(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    RestingBalls engineScene(balls, false);
    // Starts empty, because the floor and balls here differ from the pit. The bodies added below
    // are settled by their own loop further down.
    RawScene raw(0, false);
    // Half extents of the 40 x 1 x 40 floor in RestingBalls.
    auto floorShape = std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20));
    auto floor = std::make_unique<btCollisionObject>();
    floor->setCollisionShape(floorShape.get());
    floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    floor->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    floor->setFriction(0.6f);
    floor->setActivationState(ISLAND_SLEEPING);
    raw.world.addCollisionObject(floor.get());
    // Handing the floor to raw gives it an owner that removes it from the world before freeing it.
    raw.objects.push_back(std::move(floor));
    raw.shapes.push_back(std::move(floorShape));
    auto sphere = std::make_unique<btSphereShape>(0.25f);
    btVector3 inertia;
    sphere->calculateLocalInertia(1, inertia);
    for (int i = 0; i < balls; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, sphere.get(), inertia);
        // Must stay the same formula as the ball positions in RestingBalls, or the two worlds
        // would hold different scenes.
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(),
                                                 btVector3(-10.0f + 0.6f * static_cast<float>(i % 30), 0.26f,
                                                           -10.0f + 0.6f * static_cast<float>(i / 30)));
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 0.1f;
        info.m_friction = 0.6f;
        info.m_angularDamping = 1.0f - std::exp(-0.05f);
        auto body = std::make_unique<btRigidBody>(info);
        raw.world.addRigidBody(body.get());
        raw.objects.push_back(std::move(body));
    }
    // The bodies still point at this shape. As a local it would be destroyed before raw, so raw
    // takes it over.
    raw.shapes.push_back(std::move(sphere));
    for (int i = 0; i < kSettleSteps; ++i) raw.world.stepSimulation(kDt, 0, kDt);
    double engineTotal = 0, rawTotal = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        engineScene.physics->Simulate(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        raw.world.stepSimulation(kDt, 0, kDt);
        const auto t2 = std::chrono::steady_clock::now();
        engineTotal += Seconds(t1 - t0);
        rawTotal += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineTotal / n * 1e6;
    state.counters["raw_us"] = rawTotal / n * 1e6;
    state.counters["ratio"] = rawTotal > 0 ? engineTotal / rawTotal : 0;
    // The sleeping case is only being measured if both of these read zero; anything else means
    // some balls were still awake.
    state.counters["awake_engine"] = AwakeBodies(PhysicsAccess::World(*engineScene.physics));
    state.counters["awake_raw"] = AwakeBodies(raw.world);
}
BENCHMARK(BM_SleepingBallsEngineVsRaw)->Arg(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- many static colliders ------------------------------------------------------------------------

constexpr int kStaticSide = 100;  // 100 x 100 boxes
// Wider than the 1 m boxes, so neighbours leave a 0.5 m gap and do not touch.
constexpr float kStaticPitch = 1.5f;

// Box 250 is column 50, row 2, so x = 0 and z = (2 - 50) * 1.5 = -72. Columns are centred around x
// = 0, while rows simply continue past 100 for larger counts: 80000 boxes make 800 rows, out to z
// = 1123.5.
Vector3 StaticBoxAt(int i) {
    return {(static_cast<float>(i % kStaticSide) - kStaticSide * 0.5f) * kStaticPitch, -0.5f,
            (static_cast<float>(i / kStaticSide) - kStaticSide * 0.5f) * kStaticPitch};
}

// Ten bodies to a row, each row 0.5 higher and 1 further along z than the last. Body 58 starts at
// x = 3, y = 4.5, z = 0.1; the small i % 3 term keeps a row from being perfectly straight.
Vector3 FallingStart(int i) {
    return {-5.0f + static_cast<float>(i % 10), 2.0f + 0.5f * static_cast<float>(i / 10),
            -5.0f + static_cast<float>((i / 10) % 10) + 0.1f * static_cast<float>(i % 3)};
}

// A yard of static boxes with a few bodies falling on them: the statics should cost the engine
// nothing per step beyond what Bullet spends on them.
void BM_StaticBoxesEngineVsRaw(benchmark::State& state) {
    const int statics = static_cast<int>(state.range(0));
    // Held constant so that runs with different arguments differ only in the number of static
    // boxes.
    const int falling = 100;
    World world;
    world.SetFrameTime(kDt);
    for (int i = 0; i < statics; ++i) {
        GameObject* go = world.CreateGameObject("Block");
        go->transform()->SetPosition(StaticBoxAt(i));
        go->AddComponent<BoxCollider>();
    }
    std::vector<Rigidbody*> engineBodies;
    for (int i = 0; i < falling; ++i) {
        GameObject* go = world.CreateGameObject("Ball");
        go->transform()->SetPosition(FallingStart(i));
        go->AddComponent<SphereCollider>()->SetRadius(0.25f);
        engineBodies.push_back(go->AddComponent<Rigidbody>());
    }
    PhysicsSystem& physics = world.GetSystem<PhysicsSystem>();

    RawScene raw(0, false);
    auto box = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    for (int i = 0; i < statics; ++i) {
        const Vector3 p = StaticBoxAt(i);
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(box.get());
        obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        obj->setFriction(0.6f);
        // Keeps the statics out of Bullet's per-step bounds update; with tens of thousands of them
        // that update would swamp the cost being compared.
        obj->setActivationState(ISLAND_SLEEPING);
        raw.world.addCollisionObject(obj.get());
        raw.objects.push_back(std::move(obj));
    }
    auto sphere = std::make_unique<btSphereShape>(0.25f);
    btVector3 inertia;
    sphere->calculateLocalInertia(1, inertia);
    std::vector<btRigidBody*> rawBodies;
    for (int i = 0; i < falling; ++i) {
        const Vector3 p = FallingStart(i);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, sphere.get(), inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 0.1f;
        info.m_friction = 0.6f;
        info.m_angularDamping = 1.0f - std::exp(-0.05f);
        auto body = std::make_unique<btRigidBody>(info);
        raw.world.addRigidBody(body.get());
        // The pointer has to be read before the next line moves body away and leaves it null.
        rawBodies.push_back(body.get());
        raw.objects.push_back(std::move(body));
    }
    // Both shapes are handed over only now because the loops above still needed box.get() and
    // sphere.get().
    raw.shapes.push_back(std::move(box));
    raw.shapes.push_back(std::move(sphere));
    // The first steps place everything; measure the steps after.
    for (int i = 0; i < 5; ++i) {
        // Both worlds take the same five steps, 0.1 s of simulated time, so they enter the timed
        // loop at the same point of the fall.
        physics.Simulate(kDt);
        raw.world.stepSimulation(kDt, 0, kDt);
    }
    double engineTotal = 0, rawTotal = 0;
    for (auto _ : state) {
        // The bodies keep falling and bouncing (as if stirred): awake every step in both worlds.
        for (Rigidbody* rb : engineBodies) rb->WakeUp();
        // Waking happens before t0 in both worlds, so neither side is charged for it.
        for (btRigidBody* b : rawBodies) b->activate(true);
        const auto t0 = std::chrono::steady_clock::now();
        physics.Simulate(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        raw.world.stepSimulation(kDt, 0, kDt);
        const auto t2 = std::chrono::steady_clock::now();
        engineTotal += Seconds(t1 - t0);
        rawTotal += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineTotal / n * 1e6;
    state.counters["raw_us"] = rawTotal / n * 1e6;
    state.counters["ratio"] = rawTotal > 0 ? engineTotal / rawTotal : 0;
}
BENCHMARK(BM_StaticBoxesEngineVsRaw)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(80000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
