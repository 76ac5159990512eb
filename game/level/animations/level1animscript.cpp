/*
 * Runs a level's opening camera flight, then gives control back to the player. Start borrows the
 * camera and panels from the level manager and launches animstart, which rides the camera on
 * levelCamPos for a time looked up by mode and level. The panels shown afterwards depend on the
 * mode and the level record. AnimeTwoStart and Offanimetwo form a separate, timed swap to a second
 * camera.
 */
#include "game/level/animations/level1animscript.h"

#include <array>

#include "game/level/GamanagerScript.h"
#include "game/level/animations/IntroFlight.h"

namespace game {

using namespace engine;

CSIM_REFLECT(level1animscript) {
    CSIM_FIELD(animTruckobj);
    CSIM_FIELD(maincamobj);
    CSIM_FIELD(levelCamPos);
    CSIM_FIELD(levelCamPos2);
    CSIM_FIELD(vdx_ctrls);
    CSIM_FIELD(ExvtCtrl);
    CSIM_FIELD(Lvl4exvtTutr);
    CSIM_FIELD(GMscript);
    CSIM_METHOD(animstart);
    CSIM_METHOD(AnimeTwoStart);
    CSIM_METHOD(Offanimetwo);
}

namespace {

// The seconds come on top of the half second animstart has already waited: Crane level 1 rides for
// 0.5 + 9 = 9.5 seconds.
struct FlightRow {
    Mode mode;
    int level;
    float seconds;
    bool showsHints;
};

// Tested in this order; exactly one mode flag is set, so at most one row applies.
constexpr std::array<FlightRow, 25> kFlights{{
    {Mode::AutoExcavator, 1, 4.2f, true},
    {Mode::AutoExcavator, 10, 5, false},
    {Mode::AutoExcavator, 13, 5, false},
    {Mode::AutoExcavator, 8, 4.2f, false},
    {Mode::AutoExcavator, 9, 4.2f, false},
    {Mode::AutoExcavator, 3, 6, false},
    {Mode::AutoExcavator, 6, 2.5f, false},
    {Mode::AutoExcavator, 11, 3, false},
    {Mode::ManualExcavator, 2, 3.5f, false},
    {Mode::ManualExcavator, 5, 4, false},
    {Mode::ManualExcavator, 4, 4, false},
    {Mode::ManualExcavator, 6, 6.2f, false},
    {Mode::ManualExcavator, 8, 4, false},
    {Mode::ManualExcavator, 9, 6, false},
    {Mode::Loader, 1, 6, true},
    {Mode::Loader, 5, 3.3f, false},
    {Mode::Loader, 8, 5, false},
    {Mode::Loader, 9, 6, false},
    {Mode::Crane, 1, 9, false},
    {Mode::Crane, 4, 8, false},
    {Mode::Crane, 5, 10, false},
    {Mode::Forklift, 4, 3.7f, false},
    {Mode::Forklift, 5, 3, false},
    {Mode::HouseConstruction, 2, 4.5f, false},
    {Mode::HouseConstruction, 4, 6, false},
}};

void SetAnimatorEnabled(GameObject* go, bool on) {
    if (go)
        if (auto* a = go->GetComponent<Animator>()) a->SetEnabled(on);
}

}  // namespace

std::optional<level1animscript::Flight> level1animscript::FlightFor(const GamanagerScript& gm) {
    for (const FlightRow& row : kFlights)
        if (gm.Is(row.mode) && gm.levelselected == row.level) return Flight{row.seconds, row.showsHints};
    return std::nullopt;
}

void level1animscript::Start() {
    // Must precede the coroutine, whose first step uses these references. With no manager found
    // they keep their reflected values, and the flight still runs but ends without showing a
    // panel.
    intro::TakeLevelParts(GMscript, maincamobj, vdx_ctrls, ExvtCtrl);
    corotineabs = StartCoroutine(&level1animscript::animstart);
}

Coroutine level1animscript::animstart() {
    intro::Begin(maincamobj.get(), vdx_ctrls.get(), ExvtCtrl.get());
    co_await NextFrame();

    intro::Mount(maincamobj.get(), levelCamPos.get(), animTruckobj.get());
    co_await WaitForSeconds(0.5f);
    // The level places its vehicle, with its panels, in these first frames; the player has no
    // controls until the flight ends.
    Hide(vdx_ctrls);
    Hide(ExvtCtrl);

    GamanagerScript* gm = GMscript.get();
    // A level without a row skips the mount's animation and the longer wait, so its camera comes
    // back after the first half second.
    if (const std::optional<Flight> flight = gm ? FlightFor(*gm) : std::nullopt) {
        SetAnimatorEnabled(levelCamPos.get(), true);
        co_await WaitForSeconds(flight->seconds);
        // Fetched again because the manager may have gone while the coroutine was suspended.
        gm = GMscript.get();
        if (flight->showsHints && gm) Show(gm->Controls_LvlTUT);
    }

    SetAnimatorEnabled(levelCamPos.get(), false);
    intro::End(maincamobj.get(), levelCamPos.get(), animTruckobj.get());

    gm = GMscript.get();
    if (!gm || gm->Is(Mode::Crane)) co_return;  // the crane's own scripts bring its panel
    // Matches the two kFlights rows with showsHints, whose levels got Controls_LvlTUT in place of
    // the driving panel; keep both in step.
    const bool firstLevelHints =
        gm->levelselected == 1 && (gm->Is(Mode::AutoExcavator) || gm->Is(Mode::Loader));
    if (!firstLevelHints) Show(vdx_ctrls);
    if (gm->Is(Mode::AutoExcavator) || gm->Is(Mode::ManualExcavator)) {
        // A missing level record counts as no dummy, so the excavator panel is shown.
        const bool dummy = gm->ls && gm->ls->dummyecxcavator;
        if (!dummy) Show(ExvtCtrl);
    }
    Show(Lvl4exvtTutr);
}

void level1animscript::AnimeTwoStart() {
    Hide(maincamobj);
    Show(levelCamPos2);
    Invoke(&level1animscript::Offanimetwo, 4.0f);
}

void level1animscript::Offanimetwo() {
    Hide(levelCamPos2);
    Show(maincamobj);
}

}  // namespace game
