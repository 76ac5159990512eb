// The forklift's autopilot: for each pallet of the level, forks to its height with the fork
// joystick, line up in front of it, slide the forks under and lift, back out, carry it low and
// steer the pallet (riding ahead of the forklift) onto its place. Drive keys and the fork
// joystick's keys only (R lifts, F lowers).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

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
        drive.SetCruise(6.0f);
        app::Automation& d = p.driver();
        p.Now("level start");
        if (!drive.Pause(3)) return false;
        auto* gm = game::GamanagerScript::instance.get();
        game::levelData* l = gm ? gm->ls.get() : nullptr;
        if (!l) return p.Stuck("level configuration");
        auto* lifter = p.world().FindObjectOfType<game::LifterController>();
        if (!lifter) return p.Stuck("lifter on the forklift");
        auto forks = [&](float value, float seconds) {
            const char* key = value > 0 ? "R" : "F";
            return p.Check(d.Key(key, true)) && drive.Pause(seconds) && p.Check(d.Key(key, false));
        };
        const int total = static_cast<int>(l->palletdestination.size());
        // The pallets stand in a row, some on stacks; the way between the row and the marked
        // places runs round the row's end on the places' side, never between the stacks.
        float rowZ = 0, minX = 1e9f, maxX = -1e9f, destX = 0;
        for (int i = 0; i < total; ++i) {
            GameObject* pl = l->Pallets[static_cast<size_t>(i)].get();
            GameObject* ds = l->palletdestination[static_cast<size_t>(i)].get();
            if (!pl || !ds) return p.Stuck("level configuration");
            const Vector3 at = pl->transform()->position();
            rowZ = at.z, minX = std::min(minX, at.x), maxX = std::max(maxX, at.x);
            destX += ds->transform()->position().x;
        }
        const float side = destX >= 0 ? maxX + 4 : minX - 4;
        for (int i = 0; i < total; ++i) {
            const std::string job = "pallet " + std::to_string(i + 1) + ": ";
            GameObject* pallet = l->Pallets[static_cast<size_t>(i)].get();
            if (!pallet) return drive.Stuck(job + "no pallet");
            const Vector3 at = pallet->transform()->position();
            if (std::getenv("AUTOPILOT_TRACE"))
                std::fprintf(stderr, "%s at %g %g %g, time %g\n", job.c_str(), at.x, at.y, at.z, p.elapsed());
            // Forks to the pallet's height: lift from the bottom while the stack is taller.
            p.Now(job + "forks to the pallet's height");
            // From the second pallet on, the forks came down on the way here.
            if (i == 0 && !forks(-1, 3.5f)) return false;
            if (at.y > 0.2f && !forks(1, at.y / lifter->upDownRate)) return false;
            // Line up in front of the pallet, then slide the forks in.
            p.Now(job + "reach the pallet's front");
            const int picked = l->destinationcounter;
            // A pick-up zone on the way may park the forklift with the forks under the pallet.
            const auto under = [&] { return l->destinationcounter != picked; };
            std::vector<Vector3> way;
            if (Transform* v = drive.Vehicle(); v && v->position().z > rowZ - 4)
                way = {{side, 0, rowZ + 3}, {side, 0, rowZ - 7}};
            // Square on from well back: the stacks either side leave little room to correct.
            way.push_back({at.x, 0, at.z - 9});
            if (!drive.Follow(way, 1.0f, 40, nullptr, under) ||
                (!under() && !drive.DriveTo({at.x, 0, at.z - 5.5f}, 0.6f, 20, nullptr, under)))
                return drive.Stuck(job + "reach the pallet's front");
            p.Now(job + "slide the forks under");
            // Forks beside the pallet: back off and square on again, as a driver would.
            for (int attempt = 0; attempt < 3 && !under() && !p.failed(); ++attempt) {
                if (attempt > 0) {
                    drive.BackUp(3.0f);
                    if (!drive.DriveTo({at.x, 0, at.z - 9}, 1.0f, 30) ||
                        !drive.DriveTo({at.x, 0, at.z - 5.5f}, 0.6f, 20))
                        break;
                }
                drive.DriveTo({at.x, 0, at.z + 1}, 0.2f, 20, nullptr, under);
                drive.Coast();
            }
            if (l->destinationcounter == picked) return drive.Stuck(job + "slide the forks under");
            p.Now(job + "lift and back out");
            if (!forks(1, 0.6f)) return false;
            // The forklift stands frozen (and, where it was parked, braked) until its tutorial
            // sees the pallet lifted, which it checks once a second.
            if (!p.Step(job + "forklift released", 3, [&] {
                    Rigidbody* rb = gm->PlayerRB.get();
                    return rb && !rb->isKinematic();
                }))
                return false;
            drive.BackUp(3.5f);
            // Carry it low, as a driver would: the forks come down on the way.
            if (!p.Check(d.Key("F", true))) return false;
            GameObject* dest = l->palletdestination[static_cast<size_t>(i)].get();
            if (!dest) return drive.Stuck(job + "no destination");
            const Vector3 to = dest->transform()->position();
            const int delivered = l->palletcounter;
            const auto set = [&] { return l->palletcounter != delivered; };
            Transform* load = pallet->transform();
            p.Now(job + "reach the destination");
            if (!drive.Follow({{side, 0, rowZ - 3}, {side, 0, to.z - 6}, {to.x, 0, to.z - 5}}, 1.0f, 60, load,
                              set))
                return drive.Stuck(job + "reach the destination");
            p.Now(job + "set the pallet down on its place");
            if (!set()) drive.DriveTo({to.x, 0, to.z + 0.5f}, 0.2f, 20, load, set);
            drive.Coast();
            if (l->palletcounter == delivered) return drive.Stuck(job + "set the pallet down on its place");
            // Parked at the place, the forklift stands braked until its tutorial sees the forks down.
            if (!p.Step(job + "brake let go", 3, [&] {
                    GameObject* brake = gm->BrakeBTN.get();
                    auto* button = brake ? brake->GetComponent<VehicleControlButton>() : nullptr;
                    return !button || !button->heldFromCode();
                }))
                return false;
            drive.BackUp(2.5f);
            if (!p.Check(d.Key("F", false))) return false;
        }
        // Finished as the player sees it: the completion panel up and the level counted played.
        const int level = p.level().level;
        const std::string key = LevelsPlayedKey(p.level());
        return p.Step("completion panel", 4, [&] {
            GameObject* panel = gm->Completepanel.get();
            return panel && panel->activeInHierarchy() && PlayerPrefs::GetInt(key) >= level;
        });
    }
};

const bool kRegistered = RegisterStrategy(3, [] { return std::make_unique<ForkliftStrategy>(); });

}  // namespace

std::unique_ptr<Strategy> MakeForkliftStrategy() {
    return std::make_unique<ForkliftStrategy>();
}
}  // namespace autopilot
