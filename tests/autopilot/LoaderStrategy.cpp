// The loaders' autopilot (the loader and the steering loader). A trench lies at ground level: take
// the nearest stone, line up behind it on the line to the trench and push it in with the bucket,
// steering so that the stone, not the loader, heads for the trench. A truck's bed stands above the
// ground: drive the bucket under the nearest stones, curl it back, raise the arm, drive up to the
// truck's side and tip the bucket over the rim. Drive keys and the arm and bucket sliders through
// the pointer only.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "autopilot/Autopilot.h"
#include "autopilot/Driving.h"
#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/level/GamanagerScript.h"
#include "game/vehicles/loader/CatterpillarBladeMove.h"
#include "game/vehicles/loader/CatterpillarBladeRotation.h"
#include "game/vehicles/loader/loaderstonecounter.h"

namespace autopilot {
namespace {

using namespace engine;

// The way to the bay: walled but for its -z side, with barriers that may funnel the way in from
// there. A stone goes first to the mouth in front of the way in, then straight up into the bay.
struct Route {
    Vector3 bay;
    float laneHalf = 1.6f;  // a stone this close to the bay's centre line goes straight in
    float funnelHalf = 0;   // half the gap between the barriers; 0: none
    float mouthZ = 0;

    explicit Route(Vector3 b) : bay(b) {
        int barriers = 0;
        for (int i = 0; i < 10; ++i)
            if (GameObject::Find("BarrierL" + std::to_string(i))) ++barriers;
        if (barriers) funnelHalf = (9.0f - static_cast<float>(barriers)) / 2, laneHalf = funnelHalf - 0.7f;
        mouthZ = bay.z - 4.5f - 2.2f * static_cast<float>(barriers);
    }
    bool InLane(Vector3 s) const { return std::fabs(s.x - bay.x) < laneHalf && s.z > mouthZ - 1.5f; }
    /// Between the barriers beside the lane: no room behind it to push it anywhere but a wall.
    bool Wedged(Vector3 s) const {
        return funnelHalf > 0 && !InLane(s) && s.z > mouthZ + 0.5f && std::fabs(s.x - bay.x) < funnelHalf + 1;
    }
    Vector3 Goal(Vector3 s) const {
        return InLane(s) ? bay + Vector3{0, 0, 0.5f} : Vector3{bay.x, 0, mouthZ};
    }
    /// The heading to push `s` on.
    Vector3 Line(Vector3 s) const {
        if (InLane(s)) return {0, 0, 1};
        Vector3 d = Goal(s) - s;
        d.y = 0;
        return d.normalized();
    }
};

// Whether the straight way from `from` to `to` runs over a stone still to be delivered.
bool Blocked(Vector3 from, Vector3 to, const std::string& tag) {
    Vector3 d = to - from;
    d.y = 0;
    const float len = d.magnitude();
    if (len < 1) return false;
    d = d * (1 / len);
    for (GameObject* g : GameObject::FindGameObjectsWithTag(tag)) {
        Vector3 r = g->transform()->position() - from;
        r.y = 0;
        const float along = r.x * d.x + r.z * d.z;
        if (along < 0 || along > len) continue;
        if (std::fabs(r.x * d.z - r.z * d.x) < 2.2f) return true;
    }
    return false;
}

// Pushes `stone` on the blade to the mouth and on into the bay, steering for a point just beyond
// the stone on its line to the goal, so a stone sliding along the blade is caught again. True once
// it is counted; false when it slides off, stops being in front of the blade or the push stalls.
bool Push(Driving& drive, GameObject& stone, const Route& route, const std::string& tag) {
    float stalled = 0;
    for (float t = 0; t < 40; t += 3.0f / 60) {
        Transform* v = drive.Vehicle();
        if (!stone.CompareTag(tag)) {
            drive.Halt();
            return true;
        }
        if (!v || drive.TimeUp()) break;
        const Vector3 s = stone.transform()->position();
        Vector3 to = route.Goal(s) - s;
        to.y = 0;
        const float dist = to.magnitude();
        Vector3 off = s - v->position();
        off.y = 0;
        if (off.magnitude() > 7) break;  // slid off the blade
        stalled = std::fabs(drive.ForwardSpeed()) < 0.2f ? stalled + 3.0f / 60 : 0;
        if (stalled > 2) break;  // against a wall
        const Vector3 aim = s + to.normalized() * std::min(3.0f, std::max(dist, 1.0f)) - v->position();
        const Vector3 fwd = v->forward();
        const float turn =
            std::fabs(std::atan2(fwd.x * aim.z - fwd.z * aim.x, fwd.x * aim.x + fwd.z * aim.z));
        if (std::getenv("AUTOPILOT_TRACE"))
            std::fprintf(stderr, "  push %.1f %.1f from %.1f %.1f turn %.2f speed %.1f\n", s.x, s.z,
                         v->position().x, v->position().z, turn, drive.ForwardSpeed());
        if (turn > 0.7f) break;  // no longer in front of the blade: line up again
        drive.Toward(aim, turn > 0.3f ? 0.8f : dist < 4 ? 1.5f : 3.5f);
    }
    drive.Halt();
    return false;
}

// Finished as the player sees it: the completion panel up and the level counted played (the
// steering loader keeps no count).
bool LevelFinished(Pilot& p) {
    const std::string key = LevelsPlayedKey(p.level());
    const int level = p.level().level;
    return p.Step("completion panel", 4, [&] {
        auto* gm = game::GamanagerScript::instance.get();
        GameObject* panel = gm ? gm->Completepanel.get() : nullptr;
        return panel && panel->activeInHierarchy() && (key.empty() || PlayerPrefs::GetInt(key) >= level);
    });
}

constexpr const char* kArmSlider = "/Canvas/Controls/loaderCtrls/LoaderArmRotate";
constexpr const char* kBucketSlider = "/Canvas/Controls/loaderCtrls/LoaderBucketRotate";

// A bay whose counting volume starts well above the ground is a truck's bed.
bool IsTruck(const game::loaderstonecounter& counter) {
    auto* box = counter.GetComponent<BoxCollider>();
    return box && box->center().y - box->size().y / 2 > 0.5f;
}

float JointX(const Behaviour* joint) {
    return joint ? joint->transform()->localRotation().x : 0;
}

// Holds a slider to one side until the joint reads where it should (its q.x), then lets go.
bool Lever(Pilot& p, const char* slider, float value, const Behaviour* joint, float until, float seconds) {
    const bool down = value < 0.5f;
    const auto there = [&] { return down ? JointX(joint) <= until : JointX(joint) >= until; };
    if (there()) return true;
    if (!p.Check(p.driver().Slide(slider, value))) return false;
    for (float t = 0; t < seconds && !there(); t += 1.0f / 60)
        if (!p.Check(p.driver().Frames(1))) return false;
    return p.Check(p.driver().Release(slider));
}

// Whether `at` lies in the counting volume of a bay other than `target` (a trench already full).
bool InOtherBay(Vector3 at, const game::loaderstonecounter* target) {
    for (auto* c : FindObjectsOfType<game::loaderstonecounter>()) {
        auto* box = c->GetComponent<BoxCollider>();
        if (c == target || !box) continue;
        const Vector3 rel = at - c->transform()->position() - box->center();
        const Vector3 half = box->size() * 0.5f;
        if (std::fabs(rel.x) < half.x && std::fabs(rel.z) < half.z && rel.y < half.y) return true;
    }
    return false;
}

// The stones riding in the bucket: raised well above the ground, beside its pivot.
int InBucket(const std::string& tag, const Transform& pivot) {
    int n = 0;
    for (GameObject* g : GameObject::FindGameObjectsWithTag(tag)) {
        const Vector3 at = g->transform()->position();
        if (at.y > 1.2f && (at - pivot.position()).magnitude() < 2.5f) ++n;
    }
    return n;
}

// One trip to a truck: scoop the stones nearest the loader, lift them, drive to the truck's side
// and tip them in. False when the run failed; a trip that brought nothing is tried again.
bool ScoopTrip(Pilot& p, Driving& drive, const game::loaderstonecounter& counter, const std::string& tag,
               const std::string& job, GameObject* only = nullptr) {
    auto* arm = game::CatterpillarBladeMove::StaTic_CPBM.get();
    auto* bucket = game::CatterpillarBladeRotation::StaTic_CPBR.get();
    Transform* v = drive.Vehicle();
    if (!arm || !bucket || !v) return p.Stuck(job + "loader");
    const Vector3 bay = counter.transform()->position();
    // The bucket down and flat for the scoop.
    p.Now(job + "lower the bucket");
    if (!Lever(p, kBucketSlider, 0.1f, bucket, 0.005f, 4) ||
        !Lever(p, kBucketSlider, 0.9f, bucket, -0.005f, 4) || !Lever(p, kArmSlider, 0.9f, arm, -0.004f, 6))
        return false;
    // The nearest stone on the ground. Stones are scooped heading for the truck's side, so that the
    // bucket sweeps along the row they lie in; one lying by the truck is taken from the side.
    GameObject* stone = nullptr;
    float best = 1e9f, minX = 1e9f, maxX = -1e9f;
    for (GameObject* s : GameObject::FindGameObjectsWithTag(tag)) {
        const Vector3 at = s->transform()->position();
        if (at.y > 0.8f) continue;
        minX = std::min(minX, at.x), maxX = std::max(maxX, at.x);
        const float d = (at - v->position()).magnitude();
        if (d < best && (!only || s == only)) best = d, stone = s;
    }
    if (!stone) return drive.Stuck(job + "no stone left");
    const Vector3 s = stone->transform()->position();
    const bool byTruck = s.z > bay.z - 7.0f && std::fabs(s.x - bay.x) < 5.0f;
    const Vector3 dir = byTruck ? Vector3{s.x < bay.x ? 1.0f : -1.0f, 0, 0} : Vector3{0, 0, 1};
    if (std::getenv("AUTOPILOT_TRACE"))
        std::fprintf(stderr, "%s stone at %.1f %.1f, loader at %.1f %.1f, %d to go, %.0f s\n", job.c_str(),
                     s.x, s.z, v->position().x, v->position().z, counter.countstones, p.elapsed());
    p.Now(job + "line up with the stones");
    const Vector3 behind = s - dir * 5.5f;
    if (Blocked(v->position(), behind, tag)) {
        // Round the stones, not through them.
        const float sideX = v->position().x < (minX + maxX) / 2 ? minX - 4.0f : maxX + 4.0f;
        drive.Follow({{sideX, 0, v->position().z}, {sideX, 0, behind.z}}, 2.0f, 40);
    }
    if (!drive.DriveTo(behind, 1.0f, 60)) {
        drive.BackUp(2.0f);
        if (!drive.DriveTo(behind, 1.5f, 60)) return drive.Stuck(job + "line up with the stones");
    }
    Vector3 toStone = s - drive.Vehicle()->position();
    toStone.y = 0;
    drive.Face(toStone, 0.06f, 8);
    p.Now(job + "drive the bucket under the stones");
    Transform* pivot = bucket->transform();
    const auto under = [&] {
        Vector3 rel = stone->transform()->position() - pivot->position();
        const Vector3 f = drive.Vehicle()->forward();
        return rel.x * f.x + rel.z * f.z < 0.6f;
    };
    drive.DriveTo(s, 0.2f, 15, pivot, under);
    drive.Halt();
    p.Now(job + "curl the bucket and lift");
    if (!Lever(p, kBucketSlider, 0.1f, bucket, -0.14f, 4) || !Lever(p, kArmSlider, 0.1f, arm, -0.29f, 6))
        return false;
    if (!drive.Pause(0.3f)) return false;
    if (counter.Oncecomplete) return true;
    if (InBucket(tag, *pivot) == 0) {
        drive.BackUp(1.5f);
        return true;  // missed: try again
    }
    // Square on to the truck's side, then up to it until the loader's nose meets the rim.
    p.Now(job + "drive to the truck");
    int barriers = 0;
    for (int i = 0; i < 10; ++i)
        if (GameObject::Find("BarrierL" + std::to_string(i))) ++barriers;
    const float mouthZ = bay.z - 8.0f - 2.2f * static_cast<float>(barriers);
    drive.Follow({{bay.x, 0, mouthZ}}, 1.0f, 60);
    drive.Face({0, 0, 1}, 0.05f, 8);
    drive.DriveTo({bay.x, 0, bay.z - 3.7f}, 0.15f, 15);
    drive.Halt();
    if (counter.Oncecomplete) return true;
    p.Now(job + "tip the bucket");
    const int before = counter.countstones;
    if (!Lever(p, kBucketSlider, 0.9f, bucket, 0.595f, 5) || !drive.Pause(1.5f)) return false;
    if (std::getenv("AUTOPILOT_TRACE"))
        std::fprintf(stderr, "  tipped %d stones, %.0f s\n", before - counter.countstones, p.elapsed());
    drive.BackUp(2.0f);
    return true;
}

class LoaderStrategy : public Strategy {
public:
    LoaderStrategy() = default;
    LoaderStrategy(std::string stoneTag, LoaderBays bays)
        : tag_(std::move(stoneTag)), bays_(std::move(bays)) {}

    bool Play(Pilot& p) override {
        Driving drive(p);
        drive.SetSpotTurns(true);
        // The level opens and the engine starts by itself.
        p.Now("level start");
        if (!drive.Pause(3)) return false;
        // The bay still to fill; by default the level's one counter until it completes.
        const LoaderBays bays = bays_ ? bays_ : [](Pilot& pilot) -> game::loaderstonecounter* {
            auto* c = pilot.world().FindObjectOfType<game::loaderstonecounter>();
            return c && !c->Oncecomplete ? c : nullptr;
        };
        auto* counter = bays(p);
        if (!counter) return p.Stuck("stone counter");
        std::map<GameObject*, int> tries;
        for (int n = 0; n < 60 && (counter = bays(p)) != nullptr && IsTruck(*counter); ++n)
            if (!ScoopTrip(p, drive, *counter, tag_, "trip " + std::to_string(n + 1) + ": ")) return false;
        for (int n = 0; n < 150 && (counter = bays(p)) != nullptr; ++n) {
            const Route route(counter->transform()->position());
            Transform* v = drive.Vehicle();
            if (!v) return p.Stuck("vehicle");
            // The nearest stone still to be delivered that can be pushed, sparing those that
            // failed a few times while there are others.
            GameObject* stone = nullptr;
            float best = 1e9f;
            for (GameObject* s : GameObject::FindGameObjectsWithTag(tag_)) {
                const Vector3 at = s->transform()->position();
                const float d = (at - v->position()).magnitude() + (route.Wedged(at) ? 1000.0f : 0) +
                                (tries[s] >= 3 ? 100.0f : 0);
                if (d < best) best = d, stone = s;
            }
            const std::string job = "stone " + std::to_string(n + 1) + ": ";
            if (drive.TimeUp()) return drive.Stuck(job + "line up");
            if (!stone) return drive.Stuck(job + "no stone left");
            // A stone that went into a full trench with another, or that pushes cannot free (wedged
            // against a wall), is lifted out in the bucket and tipped into the bay.
            if (InOtherBay(stone->transform()->position(), counter) || tries[stone] > 0) {
                if (!ScoopTrip(p, drive, *counter, tag_, job, stone)) return false;
                continue;
            }
            ++tries[stone];
            const Vector3 s = stone->transform()->position();
            if (std::getenv("AUTOPILOT_TRACE"))
                std::fprintf(stderr, "%s at %.1f %.1f %.1f, loader at %.1f %.1f, %d to go, %.0f s%s\n",
                             job.c_str(), s.x, s.y, s.z, v->position().x, v->position().z,
                             counter->countstones, p.elapsed(), route.InLane(s) ? ", in the lane" : "");
            // Behind the stone on its line to the goal, facing it, then push it in.
            const Vector3 dir = route.Line(s);
            p.Now(job + "get behind the stone");
            const Vector3 behind = s - dir * 4.5f;
            if (Blocked(v->position(), behind, tag_)) {
                // Round the stones, not through them: first beside this one, on the loader's side.
                const Vector3 side{dir.z, 0, -dir.x};
                const Vector3 rel = v->position() - s;
                const float sign = rel.x * side.x + rel.z * side.z >= 0 ? 1.0f : -1.0f;
                drive.DriveTo(s + side * (5.0f * sign) - dir * 1.5f, 1.5f, 30, nullptr, {}, false);
            }
            if (!drive.DriveTo(behind, 1.0f, 60)) {
                drive.BackUp(2.0f);  // boxed in by a wall: back off and try again
                if (!drive.DriveTo(s - dir * 4.5f, 1.5f, 60))
                    return drive.Stuck(job + "get behind the stone");
            }
            p.Now(job + "face the stone");
            Vector3 toStone = stone->transform()->position() - drive.Vehicle()->position();
            toStone.y = 0;
            drive.Face(toStone, 0.08f, 8);
            p.Now(job + "push it in");
            Push(drive, *stone, route, tag_);
            if (p.failed()) return false;
            drive.BackUp(2.0f);
        }
        if (!p.Step("all stones delivered", 2, [&] { return bays(p) == nullptr; })) return false;
        if (!LevelFinished(p)) return false;
        // The loader's level 7 goes straight on to level 8.
        if (p.level().modeNumber == 4 && p.level().level == 7)
            return p.Step("level 8 opens", 5,
                          [] { return PlayerPrefs::GetInt(game::keys::loaderlevelstart) == 8; });
        return true;
    }

private:
    std::string tag_ = "stone";
    LoaderBays bays_;
};

const bool kRegistered = [] {
    for (int mode : {4, 6}) RegisterStrategy(mode, [] { return std::make_unique<LoaderStrategy>(); });
    return true;
}();

}  // namespace

std::unique_ptr<Strategy> MakeLoaderStrategy(std::string stoneTag, LoaderBays bays) {
    return std::make_unique<LoaderStrategy>(std::move(stoneTag), std::move(bays));
}
}  // namespace autopilot
