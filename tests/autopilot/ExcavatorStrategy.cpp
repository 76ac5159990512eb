// The excavators' autopilot: for each load of the level's dig-and-dump task, swing the bucket
// over the pile, curl it in until the pile is dug, swing over the drop zone, tip it out until the
// load lies there. The button-controlled excavator uses the sliders, the manual and steering ones
// the press-and-hold buttons. In a stone level it scoops from the heap and tips over the zone,
// trip after trip, until the zone's counter runs out. The button excavator's guided first level is
// played as its hints say: drive into the zone, then arm, boom, bucket, swing and tip, one lever
// at a time.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "autopilot/Autopilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/Tags.h"
#include "game/level/levelData.h"
#include "game/tutorials/Excvtrtutorial.h"
#include "game/vehicles/digging/stonecounter.h"

namespace autopilot {
namespace {

constexpr const char* kCtrls = "/Canvas/Controls/ExcavatorCtrls";
constexpr const char* kBody = "/Excavator(Clone)/Model/Machine/Body";
constexpr const char* kBucketTrigger = "/Excavator(Clone)/Model/Machine/Body/Boom/Arm/Bucket/BucketTrigger";
constexpr float kAimDegrees = 3.0f;
constexpr float kStoneAimDegrees = 0.6f;  // the bucket is barely wider than two stones

std::string Path(const std::string& child) {
    return std::string(kCtrls) + "/" + child;
}

/// The two control sets: sliders held off the middle, or hold buttons.
class Controls {
public:
    explicit Controls(bool sliders) : sliders_(sliders) {}
    /// The swing lever's travel off the middle (the guided level ends its guidance beyond 0.8).
    void SetSwingTravel(float travel) { swingTravel_ = travel; }
    /// Starts (or switches) the swing: +1 clockwise seen from above, -1 the other way.
    app::StepResult Swing(app::Automation& d, int dir) {
        if (sliders_) return d.Slide(Path("bodyrotate"), 0.5f + (dir > 0 ? swingTravel_ : -swingTravel_));
        return d.Press(Path(dir > 0 ? "ManualButtons/SwingRight" : "ManualButtons/SwingLeft"));
    }
    app::StepResult StopSwing(app::Automation& d, int dir) {
        if (sliders_) return d.Release(Path("bodyrotate"));
        return d.Release(Path(dir > 0 ? "ManualButtons/SwingRight" : "ManualButtons/SwingLeft"));
    }
    app::StepResult Bucket(app::Automation& d, bool curl) {
        if (sliders_) return d.Slide(Path("bucketrotate"), curl ? 0.95f : 0.05f);
        return d.Press(Path(curl ? "ManualButtons/BucketCurl" : "ManualButtons/BucketTip"));
    }
    app::StepResult StopBucket(app::Automation& d, bool curl) {
        if (sliders_) return d.Release(Path("bucketrotate"));
        return d.Release(Path(curl ? "ManualButtons/BucketCurl" : "ManualButtons/BucketTip"));
    }
    app::StepResult Boom(app::Automation& d, bool up) {
        if (sliders_) return d.Slide(Path("Boomrotate"), up ? 0.05f : 0.95f);
        return d.Press(Path(up ? "ManualButtons/BoomUp" : "ManualButtons/BoomDown"));
    }
    app::StepResult StopBoom(app::Automation& d, bool up) {
        if (sliders_) return d.Release(Path("Boomrotate"));
        return d.Release(Path(up ? "ManualButtons/BoomUp" : "ManualButtons/BoomDown"));
    }

private:
    bool sliders_;
    float swingTravel_ = 0.4f;
};

/// Signed horizontal angle, degrees, from the bucket's direction about the body to the target's;
/// positive when the target lies clockwise seen from above.
float AimError(engine::GameObject* body, engine::GameObject* bucket, engine::Vector3 target) {
    const engine::Vector3 c = body->transform()->position();
    const engine::Vector3 b = bucket->transform()->position();
    const float bx = b.x - c.x, bz = b.z - c.z, tx = target.x - c.x, tz = target.z - c.z;
    const float cross = bz * tx - bx * tz;
    const float dot = bx * tx + bz * tz;
    return std::atan2(cross, dot) * 57.29578f;
}

class ExcavatorStrategy : public Strategy {
public:
    /// `sliders`: which lever set to use; by default the mode's own (the sliders in mode 1).
    explicit ExcavatorStrategy(std::optional<bool> sliders = {}) : sliders_(sliders) {}

    bool Play(Pilot& p) override {
        Controls controls(sliders_.value_or(p.level().modeNumber == 1));
        app::Automation& d = p.driver();
        if (!p.Step("controls shown", 10,
                    [&] { return p.Active(kCtrls) && p.Find(kBody) && p.Find(kBucketTrigger); }))
            return false;
        // A player looks at the level before touching anything; the machine settles meanwhile.
        if (!p.Wait("level start", 1.5f)) return false;
        game::levelData* ld = p.world().FindObjectOfType<game::levelData>();
        if (!ld) return p.Step("level configuration", 0, [] { return false; });
        engine::GameObject* body = p.Find(kBody);
        engine::GameObject* bucket = p.Find(kBucketTrigger);

        auto swingTo = [&](const std::string& name, engine::GameObject* target,
                           float tolerance = kAimDegrees) {
            int holding = 0;
            const engine::Vector3 at = target->transform()->position();
            const bool ok = p.Step(name, 30, [&] {
                const float err = AimError(body, bucket, at);
                if (std::fabs(err) < tolerance) return true;
                const int dir = err > 0 ? 1 : -1;
                if (dir != holding) {
                    if (holding != 0 && !p.Check(controls.StopSwing(d, holding))) return false;
                    if (!p.Check(controls.Swing(d, dir))) return false;
                    holding = dir;
                }
                return false;
            });
            if (holding != 0) p.Check(controls.StopSwing(d, holding));
            return ok && !p.failed();
        };

        game::Excvtrtutorial* tutorial = p.world().FindObjectOfType<game::Excvtrtutorial>();
        if (tutorial && tutorial->Level4tutrpick) {
            controls.SetSwingTravel(0.25f);
            return PlayAutoTutorial(p, controls, *ld, *tutorial, swingTo);
        }
        if (game::stonecounter* counter = p.world().FindObjectOfType<game::stonecounter>())
            return PlayStones(p, controls, *ld, *counter, swingTo, body, bucket);
        // A level that counts each drop twice lists fewer drop zones than drops.
        const int loads = std::min(ld->excavatorpickdrops, static_cast<int>(ld->DropTrigger.size()));
        for (int i = 0; i < loads; ++i) {
            const std::string load = "load " + std::to_string(i + 1) + ": ";
            engine::GameObject* pile = ld->Pick.at(static_cast<size_t>(i)).get();
            engine::GameObject* zone = ld->DropTrigger.at(static_cast<size_t>(i)).get();
            engine::GameObject* dumped = ld->Drop.at(static_cast<size_t>(i)).get();
            if (!pile || !zone || !dumped)
                return p.Step(load + "level configuration", 0, [] { return false; });
            if (!p.Step(load + "controls back", 10, [&] { return p.Active(kCtrls); })) return false;
            if (!swingTo(load + "swing to the pile", pile)) return false;
            p.Now(load + "curl the bucket");
            if (!p.Check(controls.Bucket(d, true))) return false;
            if (!p.Step(load + "dig", 8, [&] { return !pile->activeInHierarchy(); })) return false;
            p.Check(controls.StopBucket(d, true));
            if (!swingTo(load + "swing to the drop zone", zone)) return false;
            p.Now(load + "tip the bucket");
            if (!p.Check(controls.Bucket(d, false))) return false;
            if (!p.Step(load + "dump", 8, [&] { return dumped->activeInHierarchy(); })) return false;
            // The controls hide while the load pours; the finger stays down until they are back.
            if (!p.Step(load + "controls back after the drop", 10, [&] { return p.Active(kCtrls); }))
                return false;
            p.Now(load + "let go of the bucket");
            if (!p.Check(controls.StopBucket(d, false))) return false;
        }
        return p.Step("level complete", 10, [&] { return p.Active("/Canvas/Completepanel"); });
    }

private:
    std::optional<bool> sliders_;

    /// The button excavator's guided level (one load): each step waits for the hint that asks
    /// for it, works the one lever that is unlocked and waits for the lesson to move on.
    template <class SwingTo>
    static bool PlayAutoTutorial(Pilot& p, Controls& controls, game::levelData& ld, game::Excvtrtutorial& tut,
                                 SwingTo& swingTo) {
        app::Automation& d = p.driver();
        auto shown = [](const engine::Ref<engine::GameObject>& hint) {
            return hint && hint->activeInHierarchy();
        };
        auto unlocked = [](const engine::Ref<engine::Slider>& lever) {
            return lever && lever->IsInteractable();
        };
        engine::GameObject* pile = ld.Pick.empty() ? nullptr : ld.Pick[0].get();
        engine::GameObject* zone = ld.DropTrigger.empty() ? nullptr : ld.DropTrigger[0].get();
        engine::GameObject* dumped = ld.Drop.empty() ? nullptr : ld.Drop[0].get();
        if (!pile || !zone || !dumped) return p.Step("level configuration", 0, [] { return false; });

        p.Now("tutorial: drive into the marked zone");
        if (!p.Check(d.Key("W", true))) return false;
        const bool arrived =
            p.Step("tutorial: drive into the marked zone", 15, [&] { return shown(tut.armrotatup); });
        p.Check(d.Key("W", false));
        if (!arrived || p.failed()) return false;

        auto hold = [&](const std::string& name, const char* lever, float value,
                        const std::function<bool()>& done) {
            p.Now(name);
            if (!p.Check(d.Slide(Path(lever), value))) return false;
            const bool ok = p.Step(name, 10, done);
            p.Check(d.Release(Path(lever)));
            return ok && !p.failed();
        };
        if (!hold("tutorial: reach the arm out", "Armrotate", 0.2f, [&] { return tut.jobcountr >= 1; }))
            return false;
        // The boom step passes once the boom is low enough; lower it only when it is not.
        if (!p.Step("tutorial: boom hint", 3, [&] { return shown(tut.boomdown) || tut.jobcountr >= 2; }))
            return false;
        bool lowering = false;
        const bool lowered = p.Step("tutorial: boom low enough", 10, [&] {
            if (tut.jobcountr >= 2) return true;
            const engine::Transform* boom = tut.EXC_Sand_Part1 ? tut.EXC_Sand_Part1->transform() : nullptr;
            if (!lowering && boom && boom->localRotation().x <= -0.159f) {
                lowering = p.Check(d.Slide(Path("Boomrotate"), 0.9f));
                if (!lowering) return false;
            }
            return false;
        });
        if (lowering) p.Check(d.Release(Path("Boomrotate")));
        if (!lowered || p.failed()) return false;
        if (!p.Step("tutorial: bucket hint", 3,
                    [&] { return shown(tut.bucketdown) && unlocked(tut.bucket); }))
            return false;
        if (!hold("tutorial: curl the bucket to dig", "bucketrotate", 0.95f,
                  [&] { return !pile->activeInHierarchy(); }))
            return false;
        if (!p.Step("tutorial: swing hint", 3,
                    [&] { return shown(tut.LeftRight) && unlocked(tut.Bodyrotate); }))
            return false;
        if (!swingTo("tutorial: swing to the drop zone", zone)) return false;
        if (!p.Step("tutorial: bucket lever back", 10,
                    [&] { return tut.jobcountr == 3 && unlocked(tut.bucket); }))
            return false;
        p.Now("tutorial: tip the bucket");
        if (!p.Check(controls.Bucket(d, false))) return false;
        if (!p.Step("tutorial: dump", 8, [&] { return dumped->activeInHierarchy() && tut.sanddrop; }))
            return false;
        if (!p.Step("tutorial: controls back after the drop", 10, [&] { return p.Active(kCtrls); }))
            return false;
        if (!p.Check(controls.StopBucket(d, false))) return false;
        if (!p.Step("tutorial: lesson over", 0.1f, [&] { return tut.jobcountr == 5 && tut.btnpointer != 4; }))
            return false;
        return p.Step("level complete", 10, [&] { return p.Active("/Canvas/Completepanel"); });
    }

    /// The loose stone of the heap that lies nearest the ring the lowered bucket sweeps, near the heap's
    /// middle (`reach` metres about the body): a player aims at what is left within reach. The heap at first.
    static engine::GameObject* NextStone(engine::GameObject* heap, engine::GameObject* body, float reach) {
        if (reach <= 0) return heap;
        const engine::Vector3 h = heap->transform()->position(), c = body->transform()->position();
        engine::GameObject* best = heap;
        float bestD = 1e9f;
        for (engine::Transform* t : heap->GetComponentsInChildren<engine::Transform>()) {
            const engine::Vector3 s = t->position();
            if (!t->gameObject()->CompareTag(game::tags::stone) || std::hypot(s.x - h.x, s.z - h.z) > 3)
                continue;
            // Off the ring costs most; far from the heap's middle a little (the rest lies there).
            const float off =
                std::fabs(std::hypot(s.x - c.x, s.z - c.z) - reach) + 0.3f * std::hypot(s.x - h.x, s.z - h.z);
            if (off < bestD) bestD = off, best = t->gameObject();
        }
        return best;
    }

    /// A stone level: scoop from the heap and tip over the zone until its counter runs out. Each
    /// trip opens the bucket, lowers it under the stones, curls it, lifts and swings it over.
    template <class SwingTo>
    static bool PlayStones(Pilot& p, Controls& controls, game::levelData& ld, game::stonecounter& counter,
                           SwingTo& swingTo, engine::GameObject* body, engine::GameObject* bucket) {
        app::Automation& d = p.driver();
        engine::GameObject* pile = ld.manaualExvtrPick.empty() ? nullptr : ld.manaualExvtrPick[0].get();
        engine::GameObject* zone = ld.manaualExvtrDrop.empty() ? nullptr : ld.manaualExvtrDrop[0].get();
        if (!pile || !zone) return p.Step("level configuration", 0, [] { return false; });
        auto hold = [&](const std::string& name, float seconds, auto press, auto release) {
            p.Now(name);
            if (!p.Check(press())) return false;
            const bool ok = p.Wait(name, seconds);
            p.Check(release());
            return ok && !p.failed();
        };
        // Holds the boom until its pin reaches `qx`: down to its stop (the bucket then lies below
        // the heap), or up to about 35 degrees, where the curled bucket still keeps its stones.
        engine::GameObject* boom = p.Find(std::string(kBody) + "/Boom");
        if (!boom) return p.Step("boom", 0, [] { return false; });
        auto boomTo = [&](const std::string& name, bool up, float qx) {
            p.Now(name);
            if (!p.Check(controls.Boom(d, up))) return false;
            const bool ok = p.Step(name, 8, [&] {
                const float x = boom->transform()->localRotation().x;
                return up ? x < qx : x > qx;
            });
            p.Check(controls.StopBoom(d, up));
            return ok && !p.failed();
        };
        float reach = 0;  // how far out the lowered bucket digs, seen on the first trip
        for (int trip = 1; trip <= 12 && !counter.oncecomplete; ++trip) {
            const std::string t = "trip " + std::to_string(trip) + ": ";
            if (!swingTo(t + "swing to the stones", NextStone(pile, body, reach), kStoneAimDegrees))
                return false;
            if (!hold(
                    t + "open the bucket", 1.5f, [&] { return controls.Bucket(d, false); },
                    [&] { return controls.StopBucket(d, false); }))
                return false;
            if (!boomTo(t + "lower the bucket into the stones", false, 0.09f)) return false;
            if (reach <= 0) {
                const engine::Vector3 b = bucket->transform()->position(), c = body->transform()->position();
                reach = std::hypot(b.x - c.x, b.z - c.z);
            }
            if (!hold(
                    t + "curl the bucket", 2.0f, [&] { return controls.Bucket(d, true); },
                    [&] { return controls.StopBucket(d, true); }))
                return false;
            if (!boomTo(t + "lift the bucket", true, -0.3f)) return false;
            if (!swingTo(t + "swing to the zone", zone)) return false;
            if (!hold(
                    t + "tip the bucket", 2.0f, [&] { return controls.Bucket(d, false); },
                    [&] { return controls.StopBucket(d, false); }))
                return false;
            if (!p.Wait(t + "stones land", 1.0f)) return false;
        }
        return p.Step("level complete", 10, [&] { return p.Active("/Canvas/Completepanel"); });
    }
};

const bool kRegistered = [] {
    for (int mode : {1, 2, 7}) RegisterStrategy(mode, [] { return std::make_unique<ExcavatorStrategy>(); });
    return true;
}();

}  // namespace

std::unique_ptr<Strategy> MakeExcavatorStrategy(bool sliders) {
    return std::make_unique<ExcavatorStrategy>(sliders);
}

}  // namespace autopilot
