#pragma once
// Every object tag the game's scripts compare against, written once. Scenes set the same
// spellings; a counted stone is retagged Untagged so that it is never counted twice. The content
// test fails for a tag in a scene or template that is not listed in All.
#include <array>
#include <string_view>

namespace game::tags {

using T = std::string_view;

inline constexpr T Untagged = "Untagged";
inline constexpr T Player = "Player";
inline constexpr T MainCamera = "MainCamera";
inline constexpr T Respawn = "Respawn";
inline constexpr T Respawn2 = "Respawn2";
inline constexpr T Respawn3 = "Respawn3";

// Digging and loading.
inline constexpr T sand = "sand";
inline constexpr T stone = "stone";
inline constexpr T newstones = "newstones";
inline constexpr T dropsand = "dropsand";
inline constexpr T debris = "debris";
inline constexpr T debris1 = "debris1";
inline constexpr T debrisdrop1 = "debrisdrop1";
inline constexpr T debrisdrop2 = "debrisdrop2";
inline constexpr T Bucket = "Bucket";
inline constexpr T ExcuvatorTag = "ExcuvatorTag";
inline constexpr T ExcHand = "ExcHand";
inline constexpr T StonerPlus = "StonerPlus";
inline constexpr T picktrig = "picktrig";
inline constexpr T droptrig = "droptrig";
inline constexpr T downbucket = "downbucket";
inline constexpr T ConstructionLoader = "ConstructionLoader";
inline constexpr T RoadDrill = "RoadDrill";

// Road construction.
inline constexpr T RoadPaver = "RoadPaver";
inline constexpr T levelfinish = "levelfinish";
inline constexpr T LandSlideSide = "LandSlideSide";
inline constexpr T LandSlideSide2 = "LandSlideSide2";

// Forklift and crane.
inline constexpr T ForkTrigger = "ForkTrigger";
inline constexpr T liftpallet = "liftpallet";
inline constexpr T forkcamtrig = "forkcamtrig";
inline constexpr T Destination = "Destination";
inline constexpr T craneHook = "craneHook";
inline constexpr T Target = "Target";
// Each load of a crane level has a zone of its own, so that it is never set down on another's.
inline constexpr T craneDrop1 = "craneDrop1";
inline constexpr T craneDrop2 = "craneDrop2";
inline constexpr T craneDrop3 = "craneDrop3";
inline constexpr T craneDrop4 = "craneDrop4";

// Driving, traffic and free roam.
inline constexpr T finishpoint = "finishpoint";
inline constexpr T DrivingFinish = "DrivingFinish";
inline constexpr T CamangleChange = "CamangleChange";
inline constexpr T Traffic = "Traffic";
inline constexpr T traffictrig = "traffictrig";
inline constexpr T EnterVehicle = "EnterVehicle";
inline constexpr T glow = "glow";
inline constexpr T Music = "Music";

// Stunt courses.
inline constexpr T stunt1 = "stunt1";
inline constexpr T stunt2 = "stunt2";
inline constexpr T stunt3 = "stunt3";
inline constexpr T stunt4 = "stunt4";
inline constexpr T stunt5 = "stunt5";
inline constexpr T stunt6 = "stunt6";
inline constexpr T stuntlevelfinish = "stuntlevelfinish";

// Task hand-overs, on-foot stages and dump zones of the house and road levels.
inline constexpr T taskcontinueRoadConstruction = "taskcontinueRoadConstruction";
inline constexpr T levelfinishConstruction = "levelfinishConstruction";
inline constexpr T thirdperson = "thirdperson";
inline constexpr T taskcontinue = "taskcontinue";
inline constexpr T taskcontinueConstruction = "taskcontinueConstruction";
inline constexpr T Bulldozerthird = "Bulldozerthird";
inline constexpr T CamangleChangebtn = "CamangleChangebtn";
inline constexpr T Drillanim = "Drillanim";
inline constexpr T SpeedEffect = "SpeedEffect";
inline constexpr T RoadConstructionContinue = "RoadConstructionContinue";
inline constexpr T sandunloadtruck = "sandunloadtruck";
inline constexpr T sandunloadtruckRoad = "sandunloadtruckRoad";
inline constexpr T reversmsgdisplay = "reversmsgdisplay";

// Free-roam mode entrances and mission points (a mission point's tag is its mission).
inline constexpr T RoadConstructionMode = "RoadConstructionMode";
inline constexpr T HouseConstructionMode = "HouseConstructionMode";
inline constexpr T StuntMode = "StuntMode";
inline constexpr T ExcavatorMode = "ExcavatorMode";
inline constexpr T LoaderMode = "LoaderMode";
inline constexpr T ForkliftMode = "ForkliftMode";
inline constexpr T AutoExcavator = "AutoExcavator";
inline constexpr T CraneMode = "CraneMode";
inline constexpr T ManExcL3 = "ManExcL3";
inline constexpr T LoadL1 = "LoadL1";
inline constexpr T ForkL6 = "ForkL6";
inline constexpr T AutoExcL6 = "AutoExcL6";
inline constexpr T CraneL3 = "CraneL3";
inline constexpr T ManExcL2 = "ManExcL2";
inline constexpr T LoadL2 = "LoadL2";
inline constexpr T ForkL2 = "ForkL2";
inline constexpr T AutoExcL2 = "AutoExcL2";
inline constexpr T CraneL2 = "CraneL2";

/// Every tag above; a new tag goes in both places.
// Rows are kept as written, so that a new row merges without reflowing the others.
// clang-format off
inline constexpr std::array All = {
    Untagged,    Player,      MainCamera,    Respawn,        sand,
    stone,       newstones,   dropsand,      debris,         debris1,
    debrisdrop1, debrisdrop2, Bucket,        ExcuvatorTag,   ExcHand,
    StonerPlus,  picktrig,    droptrig,      downbucket,     ConstructionLoader,
    RoadDrill,   ForkTrigger, liftpallet,    forkcamtrig,    Destination,
    craneHook,   Target,      finishpoint,   DrivingFinish,  CamangleChange,
    Traffic,     traffictrig, EnterVehicle,  glow,           Music,
    RoadPaver,   levelfinish, LandSlideSide, LandSlideSide2,
    Respawn2,    Respawn3,    stunt1,        stunt2,         stunt3,
    stunt4,      stunt5,      stunt6,        stuntlevelfinish,
    craneDrop1,  craneDrop2,  craneDrop3,    craneDrop4,
    taskcontinueRoadConstruction, levelfinishConstruction, thirdperson, taskcontinue,
    taskcontinueConstruction, Bulldozerthird, CamangleChangebtn, Drillanim, SpeedEffect,
    RoadConstructionContinue, sandunloadtruck, sandunloadtruckRoad, reversmsgdisplay,
    RoadConstructionMode, HouseConstructionMode, StuntMode, ExcavatorMode, LoaderMode,
    ForkliftMode, AutoExcavator, CraneMode, ManExcL3, LoadL1, ForkL6, AutoExcL6, CraneL3,
    ManExcL2, LoadL2, ForkL2, AutoExcL2, CraneL2,
};
// clang-format on

}  // namespace game::tags
