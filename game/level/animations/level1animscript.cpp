/*
 * Plays a level's intro flight as a coroutine. Start gathers the scene parts and launches
 * animstart, which puts the camera on its mount, hides the controls, runs the mount's animator for
 * the time FlightFor finds, then ends the ride and shows the controls that suit the mode. The
 * flight times sit in a table keyed by mode flag and level. AnimeTwoStart and Offanimetwo are a
 * separate pair that swaps the main camera for a second camera object and back on a timer.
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

struct FlightRow {
    // A pointer to the manager's mode field, so one loop can test different flags. The array size
    // below must equal the number of rows: a spare element would be zero-filled, and FlightFor
    // would then read through a null member pointer.
    int GamanagerScript::*mode;
    int level;
    float seconds;
    bool showsHints;
};

// Tested in this order; exactly one mode flag is set, so at most one row applies.
constexpr std::array<FlightRow, 25> kFlights{{
    {&GamanagerScript::excavatormode, 1, 4.2f, true},    {&GamanagerScript::excavatormode, 10, 5, false},
    {&GamanagerScript::excavatormode, 13, 5, false},     {&GamanagerScript::excavatormode, 8, 4.2f, false},
    {&GamanagerScript::excavatormode, 9, 4.2f, false},   {&GamanagerScript::excavatormode, 3, 6, false},
    {&GamanagerScript::excavatormode, 6, 2.5f, false},   {&GamanagerScript::excavatormode, 11, 3, false},
    {&GamanagerScript::manualexvtrmode, 2, 3.5f, false}, {&GamanagerScript::manualexvtrmode, 5, 4, false},
    {&GamanagerScript::manualexvtrmode, 4, 4, false},    {&GamanagerScript::manualexvtrmode, 6, 6.2f, false},
    {&GamanagerScript::manualexvtrmode, 8, 4, false},    {&GamanagerScript::manualexvtrmode, 9, 6, false},
    {&GamanagerScript::loadermode, 1, 6, true},          {&GamanagerScript::loadermode, 5, 3.3f, false},
    {&GamanagerScript::loadermode, 8, 5, false},         {&GamanagerScript::loadermode, 9, 6, false},
    {&GamanagerScript::cranemode, 1, 9, false},          {&GamanagerScript::cranemode, 4, 8, false},
    {&GamanagerScript::cranemode, 5, 10, false},         {&GamanagerScript::forkliftmode, 4, 3.7f, false},
    {&GamanagerScript::forkliftmode, 5, 3, false},       {&GamanagerScript::constructionMode, 2, 4.5f, false},
    {&GamanagerScript::constructionMode, 4, 6, false},
}};

void SetAnimatorEnabled(GameObject* go, bool on) {
    if (go)
        if (auto* a = go->GetComponent<Animator>()) a->SetEnabled(on);
}

}  // namespace

// A row matches when its flag equals 1 and its level is the selected one. Excavator mode at level
// 1 gives 4.2 seconds with hints; loader mode at level 2 has no row and gives nullopt, so
// animstart skips the animated part.
std::optional<level1animscript::Flight> level1animscript::FlightFor(const GamanagerScript& gm) {
    for (const FlightRow& row : kFlights)
        if (gm.*row.mode == 1 && gm.levelselected == row.level) return Flight{row.seconds, row.showsHints};
    return std::nullopt;
}

void level1animscript::Start() {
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

    // Without a manager there is no mode to look up, which is handled like a level without a
    // flight.
    GamanagerScript* gm = GMscript.get();
    if (const std::optional<Flight> flight = gm ? FlightFor(*gm) : std::nullopt) {
        SetAnimatorEnabled(levelCamPos.get(), true);
        co_await WaitForSeconds(flight->seconds);
        // The raw pointer was taken before the wait, and the manager may be gone by now, so it is
        // read from the reference again.
        gm = GMscript.get();
        if (flight->showsHints && gm) Show(gm->Controls_LvlTUT);
    }

    // Done for levels without a flight too, so the mount's animator is off before the camera
    // leaves it.
    SetAnimatorEnabled(levelCamPos.get(), false);
    intro::End(maincamobj.get(), levelCamPos.get(), animTruckobj.get());

    gm = GMscript.get();
    if (!gm || gm->cranemode == 1) co_return;  // the crane's own scripts bring its panel
    // These two cases match the table rows whose showsHints is true; keep both in step. There
    // Controls_LvlTUT has been shown instead, so the driving controls stay hidden.
    const bool firstLevelHints = gm->levelselected == 1 && (gm->excavatormode == 1 || gm->loadermode == 1);
    if (!firstLevelHints) Show(vdx_ctrls);
    if (gm->excavatormode == 1 || gm->manualexvtrmode == 1) {
        // The level record may not have registered with the manager yet; that counts as no dummy
        // excavator, and the panel shows.
        const bool dummy = gm->ls && gm->ls->dummyecxcavator;
        if (!dummy) Show(ExvtCtrl);
    }
    Show(Lvl4exvtTutr);
}

void level1animscript::AnimeTwoStart() {
    Hide(maincamobj);
    Show(levelCamPos2);
    // The second camera holds for four seconds, then Offanimetwo undoes both switches above.
    Invoke(&level1animscript::Offanimetwo, 4.0f);
}

void level1animscript::Offanimetwo() {
    Hide(levelCamPos2);
    Show(maincamobj);
}

}  // namespace game
