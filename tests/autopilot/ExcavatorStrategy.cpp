// The excavators' autopilot: for each load of the level's dig-and-dump task, swing the bucket
// over the pile, curl it in until the pile is dug, swing over the drop zone, tip it out until the
// load lies there. The button-controlled excavator uses the sliders, the manual and steering ones
// the press-and-hold buttons.
#include <cmath>

#include "autopilot/Autopilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/level/levelData.h"

namespace autopilot {
namespace {

constexpr const char* kCtrls = "/Canvas/Controls/ExcavatorCtrls";
constexpr const char* kBody = "/Excavator(Clone)/Model/Machine/Body";
constexpr const char* kBucketTrigger = "/Excavator(Clone)/Model/Machine/Body/Boom/Arm/Bucket/BucketTrigger";
constexpr float kAimDegrees = 3.0f;

std::string Path(const std::string& child) {
    return std::string(kCtrls) + "/" + child;
}

/// The two control sets: sliders held off the middle, or hold buttons.
class Controls {
public:
    explicit Controls(bool sliders) : sliders_(sliders) {}
    /// Starts (or switches) the swing: +1 clockwise seen from above, -1 the other way.
    app::StepResult Swing(app::Automation& d, int dir) {
        if (sliders_) return d.Slide(Path("bodyrotate"), dir > 0 ? 0.9f : 0.1f);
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

private:
    bool sliders_;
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
    bool Play(Pilot& p) override {
        Controls controls(p.level().modeNumber == 1);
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

        auto swingTo = [&](const std::string& name, engine::GameObject* target) {
            int holding = 0;
            const engine::Vector3 at = target->transform()->position();
            const bool ok = p.Step(name, 30, [&] {
                const float err = AimError(body, bucket, at);
                if (std::fabs(err) < kAimDegrees) return true;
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

        const int loads = ld->excavatorpickdrops;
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
};

const bool kRegistered = [] {
    for (int mode : {1, 2, 7}) RegisterStrategy(mode, [] { return std::make_unique<ExcavatorStrategy>(); });
    return true;
}();

}  // namespace
}  // namespace autopilot
