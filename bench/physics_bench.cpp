// Cost of one physics step with stones resting in a pit: through the engine (components, transform
// sync, contact dispatch) against raw Bullet holding the same bodies, and contact dispatch alone.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace {

constexpr float kStoneRadius = 0.1f;
constexpr float kDt = 0.02f;
constexpr int kSettleSteps = 150;

struct Box {
    Vector3 center, size;
};

// Floor and four walls around a 3 x 3 m pit.
const Box kPit[] = {
    {{0, -0.5f, 0}, {4, 1, 4}},     {{-1.75f, 1, 0}, {0.5f, 2, 4}}, {{1.75f, 1, 0}, {0.5f, 2, 4}},
    {{0, 1, -1.75f}, {4, 2, 0.5f}}, {{0, 1, 1.75f}, {4, 2, 0.5f}},
};

Vector3 StoneStart(int i) {
    // Layers of 12 x 12 with a small offset per layer so the pile does not stand in columns.
    const int layer = i / 144, k = i % 144;
    const float off = 0.03f * static_cast<float>(layer % 3);
    return {-1.2f + 0.22f * static_cast<float>(k % 12) + off,
            kStoneRadius + 0.22f * static_cast<float>(layer) + 0.05f,
            -1.2f + 0.22f * static_cast<float>(k / 12) + off};
}

struct EngineScene {
    World world;
    PhysicsSystem* physics = nullptr;
    explicit EngineScene(int stones) {
        world.SetFrameTime(kDt);
        for (const Box& b : kPit) {
            GameObject* go = world.CreateGameObject("Pit");
            go->transform()->SetPosition(b.center);
            go->AddComponent<BoxCollider>()->size = b.size;
        }
        for (int i = 0; i < stones; ++i) {
            GameObject* go = world.CreateGameObject("Stone");
            go->SetTag("stone");
            go->transform()->SetPosition(StoneStart(i));
            go->AddComponent<SphereCollider>()->radius = kStoneRadius;
            go->AddComponent<Rigidbody>()->mass = 2;
        }
        physics = &world.GetSystem<PhysicsSystem>();
        for (int i = 0; i < kSettleSteps; ++i) physics->Simulate(kDt);
    }
};

/// The same bodies straight in Bullet, with the settings the engine uses.
struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit RawScene(int stones) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        for (const Box& b : kPit) {
            auto shape = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(shape.get());
            obj->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(b.center.x, b.center.y, b.center.z)));
            obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            obj->setFriction(0.6f);
            obj->setActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(obj.get());
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(obj));
        }
        auto sphere = std::make_unique<btSphereShape>(kStoneRadius);
        btVector3 inertia;
        sphere->calculateLocalInertia(2, inertia);
        for (int i = 0; i < stones; ++i) {
            const Vector3 p = StoneStart(i);
            btRigidBody::btRigidBodyConstructionInfo info(2, nullptr, sphere.get(), inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            info.m_linearSleepingThreshold = 0.1f;
            info.m_angularSleepingThreshold = 0.1f;
            info.m_friction = 0.6f;
            info.m_angularDamping = 1.0f - std::exp(-0.05f);
            auto body = std::make_unique<btRigidBody>(info);
            world.addRigidBody(body.get());
            objects.push_back(std::move(body));
        }
        shapes.push_back(std::move(sphere));
        for (int i = 0; i < kSettleSteps; ++i) world.stepSimulation(kDt, 0, kDt);
    }
    ~RawScene() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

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
    const int stones = static_cast<int>(state.range(0));
    EngineScene engineScene(stones);
    RawScene raw(stones);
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
    state.counters["pairs"] = static_cast<double>(engineScene.physics->touchingPairCount());
    state.counters["awake_engine"] = AwakeBodies(engineScene.physics->dynamicsWorld());
    state.counters["awake_raw"] = AwakeBodies(raw.world);
}
BENCHMARK(BM_PhysicsStepEngineVsRaw)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Contact dispatch alone over the settled pile's manifolds (pairs compared, no receivers).
void BM_ContactDispatch(benchmark::State& state) {
    EngineScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.physics->DispatchContacts();
    state.counters["pairs"] = static_cast<double>(scene.physics->touchingPairCount());
}
BENCHMARK(BM_ContactDispatch)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Stones kept awake (a vehicle digging through the pile keeps them moving): no sleeping shortcut.
void BM_PhysicsStepAwake(benchmark::State& state) {
    const int stones = static_cast<int>(state.range(0));
    EngineScene engineScene(stones);
    RawScene raw(stones);
    std::vector<btRigidBody*> engineBodies, rawBodies;
    for (Rigidbody* rb : engineScene.world.FindObjectsOfType<Rigidbody>()) engineBodies.push_back(rb->body());
    for (auto& o : raw.objects)
        if (auto* b = btRigidBody::upcast(o.get()); b && b->getInvMass() > 0) rawBodies.push_back(b);
    double engineTotal = 0, rawTotal = 0;
    for (auto _ : state) {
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

}  // namespace
}  // namespace engine
