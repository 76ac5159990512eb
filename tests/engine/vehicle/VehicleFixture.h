#pragma once
// Small code-built driving range: a flat static ground and a box-bodied car on four or six wheels.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/vehicle/VehicleController.h"

namespace engine::test {

inline GameObject* MakeGround(World& world) {
    GameObject* ground = world.CreateGameObject("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    return ground;
}

/// A car standing on its wheels at position, facing +z; wheels in axle order, left then right.
inline VehicleController* MakeCar(World& world, Vector3 position, int wheelCount = 4,
                                  const char* name = "Car") {
    GameObject* car = world.CreateGameObject(name);
    car->transform()->SetPosition(position);
    auto* box = car->AddComponent<BoxCollider>();
    box->SetSize({1.8f, 0.6f, 4.0f});
    box->SetCenter({0, 0.5f, 0});
    car->AddComponent<Rigidbody>();
    auto* v = car->AddComponent<VehicleController>();
    v->mass = 1500;
    v->wheelRadius = 0.4f;
    v->externalController = true;
    const int axles = wheelCount / 2;
    for (int a = 0; a < axles; ++a) {
        const float z = 1.4f - 2.8f * static_cast<float>(a) / static_cast<float>(axles - 1);
        for (float x : {-0.85f, 0.85f}) {
            GameObject* w = world.CreateGameObject("Wheel");
            w->transform()->SetParent(car->transform(), false);
            w->transform()->SetLocalPosition({x, 0, z});
            v->wheels.emplace_back(w->transform());
        }
    }
    return v;
}

inline float Z(const VehicleController* v) {
    return v->transform()->position().z;
}

}  // namespace engine::test
