// The loaders' autopilot (the loader and the steering loader): take the nearest stone, line up
// behind it on the line to the bay, and push it in with the blade, steering so that the stone,
// not the loader, heads for the bay. Drive keys only.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "autopilot/Autopilot.h"
#include "autopilot/Driving.h"
#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/vehicles/loader/loaderstonecounter.h"

namespace autopilot {
namespace {

using namespace engine;

class LoaderStrategy : public Strategy {
public:
    bool Play(Pilot& p) override {
        Driving drive(p);
        // The level opens and the engine starts by itself.
        p.Now("level start");
        if (!drive.Pause(3)) return false;
        auto* counter = p.world().FindObjectOfType<game::loaderstonecounter>();
        if (!counter) return p.Stuck("stone counter");
        const Vector3 bay = counter->transform()->position();
        const int coins = PlayerPrefs::GetInt(game::keys::totalcoins);
        if (p.level().modeNumber == 4 && p.level().level == 7) {
            // The drive-in bay: driving in opens the next level.
            p.Now("drive into the bay");
            if (!drive.DriveTo({bay.x, 0, bay.z - 1}, 1.0f, 60)) return p.Stuck("drive into the bay");
            return p.Step("level 8 opened", 6,
                          [] { return PlayerPrefs::GetInt(game::keys::loaderlevelstart) == 8; });
        }
        // Barriers funnel the way into the bay from straight ahead of its open side (-z); a stone
        // between them goes straight in, pushed from straight below.
        int barriers = 0;
        for (int i = 0; i < 10; ++i)
            if (GameObject::Find("BarrierL" + std::to_string(i))) ++barriers;
        const float funnelHalf = (9.0f - static_cast<float>(barriers)) / 2;
        const float funnelStart = bay.z - 3.5f - 2.2f * static_cast<float>(barriers) - 1;
        for (int n = 0; n < 150 && !counter->Oncecomplete; ++n) {
            Transform* v = drive.Vehicle();
            if (!v) return p.Stuck("vehicle");
            // The nearest stone still to be delivered.
            GameObject* stone = nullptr;
            float best = 1e9f;
            for (GameObject* s : GameObject::FindGameObjectsWithTag("stone")) {
                const float d = (s->transform()->position() - v->position()).magnitude();
                if (d < best) best = d, stone = s;
            }
            const std::string job = "stone " + std::to_string(n + 1) + ": ";
            if (drive.TimeUp()) return drive.Stuck(job + "line up");
            if (!stone) return drive.Stuck(job + "no stone left");
            const Vector3 s = stone->transform()->position();
            if (std::getenv("AUTOPILOT_TRACE"))
                std::fprintf(stderr, "%s at %.1f %.1f %.1f, loader at %.1f %.1f, %d to go, %.0f s\n",
                             job.c_str(), s.x, s.y, s.z, v->position().x, v->position().z,
                             counter->countstones, p.elapsed());
            Vector3 dir = bay - s;
            dir.y = 0;
            dir = dir.normalized();
            if (barriers > 0 && s.z > funnelStart && std::fabs(s.x - bay.x) < funnelHalf) dir = {0, 0, 1};
            // Behind the stone on the line to the bay, then push it through into the bay.
            p.Now(job + "get behind the stone");
            if (!drive.DriveTo(s - dir * 4.5f, 1.0f, 60)) {
                drive.BackUp(2.0f);  // boxed in by a wall: back off and try again
                if (!drive.DriveTo(s - dir * 4.5f, 1.5f, 60))
                    return drive.Stuck(job + "get behind the stone");
            }
            p.Now(job + "push it in");
            const bool counted = drive.DriveTo(bay + dir * 0.5f, 0.4f, 30, stone->transform(), [&] {
                // Counted, or slid off the blade: then line up again.
                Transform* now = drive.Vehicle();
                return !stone->CompareTag("stone") ||
                       (now && (stone->transform()->position() - now->position()).magnitude() > 8);
            });
            if (!counted && GameObject::FindGameObjectsWithTag("stone").empty())
                return drive.Stuck(job + "push it in");
            drive.BackUp(2.0f);
            if (p.failed()) return false;
        }
        if (!p.Step("all stones delivered", 2, [&] { return counter->Oncecomplete; })) return false;
        return p.Step("reward paid", 3,
                      [&] { return PlayerPrefs::GetInt(game::keys::totalcoins) >= coins + 200; });
    }
};

const bool kRegistered = [] {
    for (int mode : {4, 6}) RegisterStrategy(mode, [] { return std::make_unique<LoaderStrategy>(); });
    return true;
}();

}  // namespace
}  // namespace autopilot
