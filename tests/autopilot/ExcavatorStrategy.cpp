// The excavators' autopilot: for each load of the level's dig-and-dump task, swing the bucket
// over the pile, reach the arm out, lower the boom into the soil and curl the bucket until the pile
// is dug, raise the boom, swing over the skip and tip until the load lies there. The
// button-controlled excavator uses the sliders, the manual and steering ones the press-and-hold
// buttons. In a stone level it scoops from the heap the same way and tips over the skip, trip after
// trip, until the skip's counter runs out. The button excavator's guided first level is played as
// its hints say (drive into the zone, then arm, boom, bucket, swing and tip, one lever at a time),
// then the load is dug as in any level.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "autopilot/Autopilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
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
    /// The arm's lever: `out` reaches the bucket away from the cab (the slider's low side).
    app::StepResult Arm(app::Automation& d, bool out) {
        if (sliders_) return d.Slide(Path("Armrotate"), out ? 0.05f : 0.95f);
        return d.Press(Path(out ? "ManualButtons/ArmIn" : "ManualButtons/ArmOut"));
    }
    app::StepResult StopArm(app::Automation& d, bool out) {
        if (sliders_) return d.Release(Path("Armrotate"));
        return d.Release(Path(out ? "ManualButtons/ArmIn" : "ManualButtons/ArmOut"));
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

/// The machine's joints as the autopilot reads them: where the bucket is, how far each pin has turned.
struct Rig {
    engine::GameObject* body = nullptr;
    engine::GameObject* bucket = nullptr;  // the bucket's trigger: where the load is judged
    engine::GameObject* boom = nullptr;
    engine::GameObject* arm = nullptr;
};

// Pin angles as the x of each joint's local rotation. The boom's lower stop is at 0.097; -0.17 is
// about 20 degrees up, where the bucket with the arm out tips into a skip's mouth. The arm reaches
// out to about 29 degrees (its stop is at -0.29).
constexpr float kBoomDug = 0.09f;
constexpr float kBoomOverSkip = -0.17f;
constexpr float kArmOut = -0.25f;
// Under a stone heap the arm reaches out to its stop; in front of it, it is pulled in to its stop.
// Over a stone heap the arm reaches out about 25 degrees before the boom lowers the open bucket.
constexpr float kArmOverStones = -0.22f;

class ExcavatorStrategy : public Strategy {
public:
    /// `sliders`: which lever set to use; by default the mode's own (the sliders in mode 1).
    explicit ExcavatorStrategy(std::optional<bool> sliders = {}) : sliders_(sliders) {}

    bool Play(Pilot& p) override {
        Controls controls(sliders_.value_or(p.level().modeNumber == 1));
        if (!p.Step("controls shown", 10,
                    [&] { return p.Active(kCtrls) && p.Find(kBody) && p.Find(kBucketTrigger); }))
            return false;
        // A player looks at the level before touching anything; the machine settles meanwhile.
        if (!p.Wait("level start", 1.5f)) return false;
        game::levelData* ld = p.world().FindObjectOfType<game::levelData>();
        if (!ld) return p.Step("level configuration", 0, [] { return false; });
        Rig rig{p.Find(kBody), p.Find(kBucketTrigger), p.Find(std::string(kBody) + "/Boom"),
                p.Find(std::string(kBody) + "/Boom/Arm")};
        if (!rig.boom || !rig.arm) return p.Stuck("boom and arm");
        Digger dig(p, controls, rig);

        game::Excvtrtutorial* tutorial = p.world().FindObjectOfType<game::Excvtrtutorial>();
        if (tutorial && tutorial->Level4tutrpick) {
            controls.SetSwingTravel(0.25f);
            if (!PlayAutoTutorial(p, *tutorial, dig)) return false;
            controls.SetSwingTravel(0.4f);
            if (!DigAndDump(dig, *ld, 0)) return false;
            return p.Step("level complete", 10, [&] { return p.Active("/Canvas/Completepanel"); });
        }
        if (game::stonecounter* counter = p.world().FindObjectOfType<game::stonecounter>())
            return PlayStones(p, *ld, *counter, dig);
        // A level that counts each drop twice lists fewer drop zones than drops.
        const int loads = std::min(ld->excavatorpickdrops, static_cast<int>(ld->DropTrigger.size()));
        for (int i = 0; i < loads; ++i)
            if (!DigAndDump(dig, *ld, i)) return false;
        return p.Step("level complete", 10, [&] { return p.Active("/Canvas/Completepanel"); });
    }

private:
    std::optional<bool> sliders_;

    /// The moves of one dig, each until the world shows it done.
    class Digger {
    public:
        Digger(Pilot& p, Controls& c, Rig rig) : p_(p), c_(c), rig_(rig) {}
        Pilot& pilot() { return p_; }
        Controls& controls() { return c_; }
        const Rig& rig() const { return rig_; }

        /// Swings until the bucket points at `at` (within `tolerance` degrees).
        bool SwingTo(const std::string& name, engine::Vector3 at, float tolerance = kAimDegrees) {
            app::Automation& d = p_.driver();
            int holding = 0;
            const bool ok = p_.Step(name, 30, [&] {
                const float err = AimError(rig_.body, rig_.bucket, at);
                if (std::fabs(err) < tolerance) return true;
                const int dir = err > 0 ? 1 : -1;
                if (dir != holding) {
                    if (holding != 0 && !p_.Check(c_.StopSwing(d, holding))) return false;
                    if (!p_.Check(c_.Swing(d, dir))) return false;
                    holding = dir;
                }
                return false;
            });
            if (holding != 0) p_.Check(c_.StopSwing(d, holding));
            return ok && !p_.failed();
        }
        /// Holds the boom until its pin passes `qx` (down: above it; up: below it).
        bool BoomTo(const std::string& name, float qx) {
            return JointTo(
                name, rig_.boom, qx, [&](bool up) { return c_.Boom(p_.driver(), up); },
                [&](bool up) { return c_.StopBoom(p_.driver(), up); });
        }
        /// Holds the arm until its pin passes `qx` (out: below it).
        bool ArmTo(const std::string& name, float qx) {
            return JointTo(
                name, rig_.arm, qx, [&](bool out) { return c_.Arm(p_.driver(), out); },
                [&](bool out) { return c_.StopArm(p_.driver(), out); });
        }
        /// Holds the bucket curled in or tipped out until `done`, or for `seconds` when no test is given.
        bool Bucket(const std::string& name, bool curl, float budget, const std::function<bool()>& done) {
            p_.Now(name);
            if (!p_.Check(c_.Bucket(p_.driver(), curl))) return false;
            const bool ok = p_.Step(name, budget, done);
            p_.Check(c_.StopBucket(p_.driver(), curl));
            return ok && !p_.failed();
        }
        bool BucketFor(const std::string& name, bool curl, float seconds) {
            float held = 0;
            return Bucket(name, curl, seconds + 1, [&] {
                held += engine::Time::unscaledDeltaTime();
                return held >= seconds;
            });
        }

    private:
        /// Presses the joint's lever the way that moves its pin toward `qx`, until it gets there.
        template <class Press, class Release>
        bool JointTo(const std::string& name, engine::GameObject* joint, float qx, Press press,
                     Release release) {
            const float now = joint->transform()->localRotation().x;
            if (std::fabs(now - qx) < 0.005f) return true;
            // The negative side of the pin raises the boom and reaches the arm out.
            const bool negative = qx < now;
            p_.Now(name);
            if (!p_.Check(press(negative))) return false;
            const bool ok = p_.Step(name, 8, [&] {
                const float x = joint->transform()->localRotation().x;
                return negative ? x <= qx : x >= qx;
            });
            p_.Check(release(negative));
            return ok && !p_.failed();
        }

        Pilot& p_;
        Controls& c_;
        Rig rig_;
    };

    /// One load of the dig-and-dump task: swing over the pile, reach the arm out, lower the boom into
    /// the soil, curl the bucket until the pile is dug; raise the boom, swing over the skip, tip.
    static bool DigAndDump(Digger& dig, game::levelData& ld, int i) {
        Pilot& p = dig.pilot();
        const std::string load = "load " + std::to_string(i + 1) + ": ";
        engine::GameObject* pile =
            i < static_cast<int>(ld.Pick.size()) ? ld.Pick[static_cast<size_t>(i)].get() : nullptr;
        engine::GameObject* zone = i < static_cast<int>(ld.DropTrigger.size())
                                       ? ld.DropTrigger[static_cast<size_t>(i)].get()
                                       : nullptr;
        engine::GameObject* dumped =
            i < static_cast<int>(ld.Drop.size()) ? ld.Drop[static_cast<size_t>(i)].get() : nullptr;
        if (!pile || !zone || !dumped) return p.Stuck(load + "level configuration");
        if (!p.Step(load + "controls back", 10, [&] { return p.Active(kCtrls); })) return false;
        if (!dig.SwingTo(load + "swing to the pile", pile->transform()->position())) return false;
        if (!dig.ArmTo(load + "reach the arm out", kArmOut)) return false;
        if (!dig.BoomTo(load + "lower the boom into the soil", kBoomDug)) return false;
        if (!dig.Bucket(load + "curl the bucket to dig", true, 8, [&] { return !pile->activeInHierarchy(); }))
            return false;
        if (!dig.BoomTo(load + "raise the boom", kBoomOverSkip)) return false;
        if (!dig.SwingTo(load + "swing over the skip", zone->transform()->position())) return false;
        p.Now(load + "tip the bucket");
        app::Automation& d = p.driver();
        if (!p.Check(dig.controls().Bucket(d, false))) return false;
        if (!p.Step(load + "dump", 8, [&] { return dumped->activeInHierarchy(); })) return false;
        // The controls hide while the load pours; the finger stays down until they are back.
        if (!p.Step(load + "controls back after the drop", 10, [&] { return p.Active(kCtrls); }))
            return false;
        p.Now(load + "let go of the bucket");
        return p.Check(dig.controls().StopBucket(d, false));
    }

    /// The button excavator's guided level: each step waits for the hint that asks for it, works
    /// the one lever that is unlocked and waits for the lesson to move on. The lesson ends with
    /// every lever free; the load is then dug as in any level.
    static bool PlayAutoTutorial(Pilot& p, game::Excvtrtutorial& tut, Digger& dig) {
        app::Automation& d = p.driver();
        auto shown = [](const engine::Ref<engine::GameObject>& hint) {
            return hint && hint->activeInHierarchy();
        };
        auto unlocked = [](const engine::Ref<engine::Slider>& lever) {
            return lever && lever->IsInteractable();
        };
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
        if (!hold("tutorial: curl the bucket", "bucketrotate", 0.95f, [&] { return shown(tut.LeftRight); }))
            return false;
        if (!p.Step("tutorial: swing hint", 3,
                    [&] { return shown(tut.LeftRight) && unlocked(tut.Bodyrotate); }))
            return false;
        if (!p.Step("tutorial: levers back", 10,
                    [&] { return tut.jobcountr == 3 && unlocked(tut.bucket) && unlocked(tut.boom); }))
            return false;
        // The lesson's last step: tip the bucket out.
        if (!dig.BucketFor("tutorial: tip the bucket", false, 1.2f)) return false;
        return p.Step("tutorial: lesson over", 3, [&] { return tut.jobcountr == 5; });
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

    /// A stone level: scoop from the heap and tip over the skip until its counter runs out. Each
    /// trip opens the bucket, reaches out and lowers it under the stones, curls it, lifts it over
    /// the skip's rim and swings it over.
    static bool PlayStones(Pilot& p, game::levelData& ld, game::stonecounter& counter, Digger& dig) {
        engine::GameObject* pile = ld.manaualExvtrPick.empty() ? nullptr : ld.manaualExvtrPick[0].get();
        engine::GameObject* zone = ld.manaualExvtrDrop.empty() ? nullptr : ld.manaualExvtrDrop[0].get();
        if (!pile || !zone) return p.Stuck("level configuration");
        const Rig& rig = dig.rig();
        float reach = 0;  // how far out the lowered bucket digs, seen on the first trip
        for (int trip = 1; trip <= 12 && !counter.oncecomplete; ++trip) {
            const std::string t = "trip " + std::to_string(trip) + ": ";
            // Swung low, the bucket would sweep the heap apart.
            if (!dig.BoomTo(t + "raise the boom to swing", kBoomOverSkip)) return false;
            if (!dig.SwingTo(t + "swing to the stones",
                             NextStone(pile, rig.body, reach)->transform()->position(), kStoneAimDegrees))
                return false;
            // Open and in front of the heap, the bucket goes down to the ground and slides out under
            // the stones with the arm, then curls them up.
            if (!dig.ArmTo(t + "reach the arm out", kArmOverStones)) return false;
            if (!dig.BucketFor(t + "open the bucket", false, 1.5f)) return false;
            if (!dig.BoomTo(t + "lower the bucket into the stones", kBoomDug)) return false;
            if (reach <= 0) {
                const engine::Vector3 b = rig.bucket->transform()->position(),
                                      c = rig.body->transform()->position();
                reach = std::hypot(b.x - c.x, b.z - c.z);
            }
            if (!dig.BucketFor(t + "curl the bucket", true, 2.0f)) return false;
            if (!dig.BoomTo(t + "lift the bucket over the rim", kBoomOverSkip)) return false;
            if (!dig.SwingTo(t + "swing over the skip", zone->transform()->position())) return false;
            if (!dig.BucketFor(t + "tip the bucket", false, 2.0f)) return false;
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
