#pragma once
#include <string>
#include <vector>

#include "engine/Script.h"

namespace game {

class GamanagerScript;

/// The free-roam manager of the "mode9" world: receives the player back from a mission or a
/// mode's level list, places the person and the parked truck, ticks finished missions, and
/// switches between walking and driving.
class Level9 : public engine::Behaviour {
    CSIM_CLASS(Level9, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;

    static engine::Ref<Level9> instance;

    GO ThirdPlayer;    ///< the walking character's root
    GO Player;         ///< the person
    GO PlayerPhysics;  ///< the person's body, moved when the person is placed
    GO Vehicle;        ///< the parked truck
    GO VehicleIcon;
    GO VehiclePoint;
    engine::Ref<GamanagerScript> GMScript;
    engine::Vector3 PerLoc;
    GO TutCam, PersonCam;
    GO RoadLock, CraneLock, LoaderLock, ManualExcLock;
    GO Tick;
    std::vector<GO> MissionTicks;  ///< item i for done flag "Mission<i>"
    /// Length of the first-visit world tour, seconds; the tour ends with OnViewTutorialComplete.
    float tourSeconds = 8;

    void Start() override;
    void OnDestroy() override;

    void Continue();
    void CheckLocks();
    void OnViewTutorialComplete();
    engine::Vector3 PersonLoc();
    void SwitchToVehicle();
    void SwitchToPerson(engine::Vector3 L);
    void VdxSwitch();
    void CarSwitch();
    /// A mission pad's offer is showing: its mission is written to the store only if accepted.
    void OfferPending(const std::string& mission);
    void ClearPending() { pendingMission.clear(); }
    /// The offer's start button: writes the pending mission, which the mission launch reads.
    void AcceptMission();
    /// The first-visit tutorial's close: it has been seen and is not shown again.
    void CloseTutorial();

    /// The mission of the offer showing, empty for none.
    std::string pendingMission;

    /// Where a person stepping out of a vehicle at `at` (facing `facing`) stands: on the ground
    /// beside the driver's door, or beside another side when that is blocked. The driven
    /// vehicle's own colliders (`ignore`) do not count as blocking.
    static engine::Vector3 ExitSpot(engine::Vector3 at, engine::Quaternion facing,
                                    const engine::GameObject* ignore);

    /// Where `Continue` puts the parked truck and the person for the pending "Mission" and the
    /// free-roam entry keys.
    struct Placement {
        engine::Vector3 vehicle, person;
    };
    static Placement ReturnPlacement();

private:
    /// The parked truck's map mark stays over the truck.
    void PlaceVehicleIcon();
};

}  // namespace game
