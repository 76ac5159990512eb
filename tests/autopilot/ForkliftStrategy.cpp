// The forklift's autopilot: for each pallet of the level, forks to its height with the fork
// joystick, line up in front of it, slide the forks under and lift, back out, carry it low and
// steer the pallet (riding ahead of the forklift) onto its place. Drive keys and joystick only.
#include <cstdio>
#include <cstdlib>

#include "autopilot/Autopilot.h"
#include "autopilot/Driving.h"
#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/level/GamanagerScript.h"
#include "game/vehicles/forklift/LifterController.h"

namespace autopilot {
namespace {

using namespace engine;

class ForkliftStrategy : public Strategy {
public:
    bool Play(Pilot& p) override {
        Driving drive(p);
        app::Automation& d = p.driver();
        p.Now("level start");
        if (!drive.Pause(3)) return false;
        auto* gm = game::GamanagerScript::instance.get();
        game::levelData* l = gm ? gm->ls.get() : nullptr;
        if (!l) return p.Stuck("level configuration");
        auto* lifter = p.world().FindObjectOfType<game::LifterController>();
        if (!lifter) return p.Stuck("lifter on the forklift");
        auto forks = [&](float value, float seconds) {
            return p.Check(d.Axis("VerticalFork", value)) && drive.Pause(seconds) &&
                   p.Check(d.Axis("VerticalFork", 0));
        };
        const int total = static_cast<int>(l->palletdestination.size());
        for (int i = 0; i < total; ++i) {
            const std::string job = "pallet " + std::to_string(i + 1) + ": ";
            GameObject* pallet = l->Pallets[static_cast<size_t>(i)].get();
            if (!pallet) return p.Stuck(job + "no pallet");
            const Vector3 at = pallet->transform()->position();
            if (std::getenv("AUTOPILOT_TRACE"))
                std::fprintf(stderr, "%s at %g %g %g, time %g\n", job.c_str(), at.x, at.y, at.z, p.elapsed());
            // Forks to the pallet's height: lift from the bottom while the stack is taller.
            p.Now(job + "forks to the pallet's height");
            if (!forks(-1, 3.5f)) return false;
            if (at.y > 0.2f && !forks(1, at.y / lifter->upDownRate)) return false;
            // Line up in front of the pallet, then slide the forks in.
            p.Now(job + "reach the pallet's front");
            if (!drive.DriveTo({at.x, 0, at.z - 6}, 1.0f, 40))
                return p.Stuck(job + "reach the pallet's front");
            p.Now(job + "slide the forks under");
            const int picked = l->destinationcounter;
            drive.DriveTo({at.x, 0, at.z + 1}, 0.2f, 20, nullptr,
                          [&] { return l->destinationcounter != picked; });
            drive.Coast();
            if (l->destinationcounter == picked) return p.Stuck(job + "slide the forks under");
            p.Now(job + "lift and back out");
            if (!forks(1, 0.6f)) return false;
            drive.BackUp(2.5f);
            // Carry it low, as a driver would.
            if (!forks(-1, 3.5f)) return false;
            GameObject* dest = l->palletdestination[static_cast<size_t>(i)].get();
            if (!dest) return p.Stuck(job + "no destination");
            const Vector3 to = dest->transform()->position();
            const int delivered = l->palletcounter;
            Transform* load = pallet->transform();
            p.Now(job + "reach the destination");
            if (!drive.DriveTo({to.x, 0, to.z - 5}, 1.0f, 60, load))
                return p.Stuck(job + "reach the destination");
            p.Now(job + "set the pallet down on its place");
            drive.DriveTo({to.x, 0, to.z + 0.5f}, 0.2f, 20, load,
                          [&] { return l->palletcounter != delivered; });
            drive.Coast();
            if (l->palletcounter == delivered) return p.Stuck(job + "set the pallet down on its place");
            drive.BackUp(2.5f);
            if (p.failed()) return false;
        }
        const int level = p.level().level;
        return p.Step("level complete", 3,
                      [&] { return PlayerPrefs::GetInt(game::keys::forkliftlevelsplayed) >= level; });
    }
};

const bool kRegistered = RegisterStrategy(3, [] { return std::make_unique<ForkliftStrategy>(); });

}  // namespace
}  // namespace autopilot
