#pragma once
#include "engine/Script.h"

namespace game {

/// Switches the site's ground pieces between their dug and intact forms; the level manager picks
/// one layout when the level starts.
class holesobjmanger : public engine::Behaviour {
    CSIM_CLASS(holesobjmanger, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;
    GO level6_9holesObj, level12AholesObj, level12BholesObj, level12CholesObj, level12DholesObj;
    GO level6_9RealObj, level12RealObjA, level12RealObjB, level12RealObjC, level12RealObjD;

    void level6holes_Set_call();
    void Dlevel6holes_Set_call();
    void levelwithoutholes_Set_call();
    void level12holes_Set_call();
    void Dlevel12holes_Set_call();
    void Dwithoutholes_Set_call();
    void MElevel3holes_Set_call();
    void MElevel4holes_Set_call();
    void MElevel11holes_Set_call();
    void MElevel12holes_Set_call();
    void LDlevel3holes_Set_call();
    void LDlevel4holes_Set_call();
    void LDlevel7_8holes_Set_call();
    void LDlevel11holes_Set_call();
    void LDlevel12holes_Set_call();

    /// What a layout does to one piece: activate, deactivate, or destroy for the rest of the scene.
    enum class Piece : char { On = 'o', Off = '-', Gone = 'x' };

private:
    /// Ten marks in the order: large holes, large intact, holes A-D, intact A-D
    /// (o on, - off, x gone).
    void Apply(const char (&marks)[11]);
};

}  // namespace game
