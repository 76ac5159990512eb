// The stunt truck's autopilot: follows the course leg by leg along its centre line with the drive
// keys, fast at a ramp so that the truck flies, slow over a raised deck, and stops short of a road
// until no car is coming. A truck left on its side is put back with the on-screen Reset button.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "autopilot/Driving.h"
#include "engine/Script.h"
#include "game/level/GamanagerScript.h"
#include "game/traffic/AIMovement.h"

namespace autopilot {
namespace {

using namespace engine;

constexpr float kCruise = 8;              ///< m/s on open legs
constexpr float kJump = 11;               ///< m/s up a ramp: enough to fly clear of it
constexpr float kDeck = 5;                ///< m/s on and near a raised deck
constexpr float kRoad = 4;                ///< m/s coming up to a road, to stop clear of the cars' sensors
constexpr float kCrossingSeconds = 3.7f;  ///< from the stop line until the truck is over the road
constexpr float kLookAhead = 6;           ///< metres along the line to aim at
constexpr int kDecisionFrames = 3;

struct Leg {
    Vector3 a, b, dir;
    float length = 0;
    std::vector<float> ramps;                         ///< distance of each ramp's foot along the leg
    std::vector<std::pair<float, float>> decks;       ///< foot of the up ramp, end of the down ramp
    std::vector<std::pair<float, Transform*>> roads;  ///< distance of a road's centre, its zone
    float Along(Vector3 p) const { return (p.x - a.x) * dir.x + (p.z - a.z) * dir.z; }
    Vector3 At(float s) const { return a + dir * s; }
};

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

class StuntStrategy : public Strategy {
public:
    bool Play(Pilot& p) override {
        Driving drive(p);
        p.Now("level start");
        if (!drive.Pause(2.5f)) return false;
        auto* gm = game::GamanagerScript::instance.get();
        game::levelData* l = gm ? gm->ls.get() : nullptr;
        if (!l) return p.Stuck("level configuration");
        std::vector<Leg> legs;
        if (!ReadCourse(l->transform(), legs)) return p.Stuck("course points");
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (Drive(p, drive, legs)) break;
            if (p.failed() || drive.TimeUp()) return drive.Stuck("drive the course");
            // On its side or roof: back to the start, as the player would.
            p.Now("reset the truck");
            drive.Coast();
            if (!p.Check(p.driver().Click("/Canvas/HUD/RestartVehicle", false)) || !drive.Pause(1.5f))
                return false;
        }
        drive.Coast();
        // As the player sees it: the completion panel, and the course counted.
        const int level = p.level().level;
        return p.Step("level complete", 5, [&] {
            return p.Active("/Canvas/Completepanel") &&
                   PlayerPrefs::GetInt(LevelsPlayedKey(p.level())) >= level;
        });
    }

private:
    static bool ReadCourse(Transform* root, std::vector<Leg>& legs) {
        Transform* course = root->Find("Course");
        if (!course || course->childCount() == 0) return false;
        Vector3 from = root->position();
        for (int i = 0; i < course->childCount(); ++i) {
            Leg leg;
            leg.a = from;
            leg.b = course->GetChild(i)->position();
            Vector3 d = leg.b - leg.a;
            d.y = 0;
            leg.length = d.magnitude();
            leg.dir = d / leg.length;
            const std::string tag = "L" + std::to_string(i + 1);
            for (Transform* item : root->children()) {
                const std::string& name = item->gameObject()->name();
                if (!StartsWith(name, tag) || (name.size() > tag.size() && std::isdigit(name[tag.size()])))
                    continue;
                const std::string kind = name.substr(tag.size());
                const float s = leg.Along(item->position());
                if (StartsWith(kind, "Ramp") && kind.find("Stunt") == std::string::npos) {
                    leg.ramps.push_back(s);
                } else if (StartsWith(kind, "Deck") && kind.size() > 4 &&
                           kind.find("Up") == kind.size() - 2) {
                    leg.decks.push_back({s, s});
                } else if (StartsWith(kind, "Deck") && kind.find("Down") == kind.size() - 4 &&
                           !leg.decks.empty()) {
                    leg.decks.back().second = s;
                } else if (StartsWith(kind, "Traffic")) {
                    leg.roads.push_back({s, item});
                }
            }
            legs.push_back(leg);
            from = leg.b;
        }
        return true;
    }

    static float SpeedAt(const Leg& leg, float s) {
        for (auto [foot, end] : leg.decks)
            if (s > foot - 12 && s < end + 2) return kDeck;
        for (float foot : leg.ramps)
            if (s > foot - 15 && s < foot + 7) return kJump;
        for (const auto& road : leg.roads)
            if (s > road.first - 24 && s < road.first - 10) return kRoad;
        return kCruise;
    }

    /// A car on the crossing, or coming and due there before the truck is over it.
    static bool CarComing(Transform* zone) {
        Transform* cars = zone->Find("Cars");
        if (!cars || !cars->gameObject()->activeInHierarchy()) return false;
        bool coming = false;
        for (Transform* car : cars->children()) {
            const Vector3 local = zone->InverseTransformPoint(car->position());
            const float heading = zone->InverseTransformDirection(car->forward()).x;
            if (std::getenv("AUTOPILOT_TRACE") && Time::frameCount() % 60 == 0)
                std::fprintf(stderr, "  car %s at %.1f %.1f heading %.2f\n",
                             car->gameObject()->name().c_str(), local.x, local.z, heading);
            const auto* ai = car->GetComponent<game::AIMovement>();
            const float speed = ai ? std::max(ai->regularspeed, 1.0f) : 6.0f;
            if (std::fabs(local.x) < 6 ||
                (local.x * heading < 0 && std::fabs(local.x) < kCrossingSeconds * speed))
                coming = true;
        }
        return coming;
    }

    static bool Upright(Transform* v) { return v->up().y > 0.5f; }

    /// Drives every leg; false when the truck ended up on its side (or a step failed).
    static bool Drive(Pilot& p, Driving& drive, const std::vector<Leg>& legs) {
        for (size_t i = 0; i < legs.size(); ++i) {
            const Leg& leg = legs[i];
            const bool last = i + 1 == legs.size();
            p.Now("leg " + std::to_string(i + 1));
            std::vector<bool> crossed(leg.roads.size(), false);
            float tipped = 0;
            bool reached = false;
            for (float t = 0; t < 90 && !reached; t += kDecisionFrames / 60.0f) {
                if (p.failed() || drive.TimeUp()) return false;
                if (p.Active("/Canvas/Completepanel")) return true;
                Transform* v = drive.Vehicle();
                if (!v) return false;
                if (!Upright(v)) {
                    tipped += kDecisionFrames / 60.0f;
                    if (tipped > 2) return false;
                } else {
                    tipped = 0;
                }
                const float s = leg.Along(v->position());
                // The leg ends where the next begins; the last one runs on through the finish gate.
                if (s >= leg.length - (last ? -6 : 3)) {
                    reached = true;
                    continue;
                }
                for (size_t r = 0; r < leg.roads.size(); ++r) {
                    if (crossed[r] || s < leg.roads[r].first - 13) continue;
                    crossed[r] = true;
                    p.Now("leg " + std::to_string(i + 1) + ": wait for the road to clear");
                    drive.Halt();
                    Transform* zone = leg.roads[r].second;
                    if (!p.Step("leg " + std::to_string(i + 1) + ": wait for the road to clear", 60,
                                [&] { return !CarComing(zone); }))
                        return false;
                    p.Now("leg " + std::to_string(i + 1));
                }
                const Vector3 aim = leg.At(std::min(s + kLookAhead, leg.length + (last ? 10 : 2)));
                Vector3 heading = aim - v->position();
                heading.y = 0;
                if (std::getenv("AUTOPILOT_TRACE") && static_cast<int>(t * 20) % 20 == 0)
                    std::fprintf(stderr, "  leg %zu at %.1f of %.1f, pos %.1f %.1f %.1f speed %.1f up %.2f\n",
                                 i + 1, s, leg.length, v->position().x, v->position().y, v->position().z,
                                 drive.ForwardSpeed(), v->up().y);
                drive.Toward(heading, SpeedAt(leg, s));
            }
            if (!reached) return p.Stuck("leg " + std::to_string(i + 1));
        }
        return true;
    }
};

const bool registered = RegisterStrategy(12, [] { return std::make_unique<StuntStrategy>(); });

}  // namespace
}  // namespace autopilot
