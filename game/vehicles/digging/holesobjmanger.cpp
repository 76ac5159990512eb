/*
 * Applies a fixed layout of dug and intact ground pieces, each written as a ten-character row of
 * marks. The public methods only choose a row, directly or by forwarding to another method, and
 * Apply carries it out piece by piece. A piece marked gone is destroyed, so a later layout cannot
 * bring it back.
 */
#include "game/vehicles/digging/holesobjmanger.h"

namespace game {

using namespace engine;

CSIM_REFLECT(holesobjmanger) {
    CSIM_FIELD(level6_9holesObj);
    CSIM_FIELD(level12AholesObj);
    CSIM_FIELD(level12BholesObj);
    CSIM_FIELD(level12CholesObj);
    CSIM_FIELD(level12DholesObj);
    CSIM_FIELD(level6_9RealObj);
    CSIM_FIELD(level12RealObjA);
    CSIM_FIELD(level12RealObjB);
    CSIM_FIELD(level12RealObjC);
    CSIM_FIELD(level12RealObjD);
    CSIM_METHOD(level6holes_Set_call);
    CSIM_METHOD(Dlevel6holes_Set_call);
    CSIM_METHOD(levelwithoutholes_Set_call);
    CSIM_METHOD(level12holes_Set_call);
    CSIM_METHOD(Dlevel12holes_Set_call);
    CSIM_METHOD(Dwithoutholes_Set_call);
    CSIM_METHOD(MElevel3holes_Set_call);
    CSIM_METHOD(MElevel4holes_Set_call);
    CSIM_METHOD(MElevel11holes_Set_call);
    CSIM_METHOD(MElevel12holes_Set_call);
    CSIM_METHOD(LDlevel3holes_Set_call);
    CSIM_METHOD(LDlevel4holes_Set_call);
    CSIM_METHOD(LDlevel7_8holes_Set_call);
    CSIM_METHOD(LDlevel11holes_Set_call);
    CSIM_METHOD(LDlevel12holes_Set_call);
}

// The parameter type accepts only ten marks plus the terminator, so a literal of another length
// fails to compile.
void holesobjmanger::Apply(const char (&marks)[11]) {
    // This order must match the columns of every row below, since marks are paired with pieces by
    // index alone.
    GO* pieces[10] = {&level6_9holesObj, &level6_9RealObj,  &level12AholesObj, &level12BholesObj,
                      &level12CholesObj, &level12DholesObj, &level12RealObjA,  &level12RealObjB,
                      &level12RealObjC,  &level12RealObjD};
    for (int i = 0; i < 10; ++i) {
        switch (static_cast<Piece>(marks[i])) {
            case Piece::On:
                Show(*pieces[i]);
                break;
            case Piece::Off:
                Hide(*pieces[i]);
                break;
            case Piece::Gone:
                if (GameObject* go = pieces[i]->get()) Destroy(go);
                break;
        }
    }
}

// Columns: large holes, large intact | holes A B C D | intact A B C D. Hole A stands in for
// intact D, B for B, C for A, D for C.
void holesobjmanger::level6holes_Set_call() {
    Apply("o-----oooo");
}
void holesobjmanger::Dlevel6holes_Set_call() {
    Apply("oxxxxxoooo");
}
void holesobjmanger::levelwithoutholes_Set_call() {
    Apply("-o----oooo");
}
void holesobjmanger::level12holes_Set_call() {
    Apply("-ooooo----");
}
void holesobjmanger::Dlevel12holes_Set_call() {
    Apply("xoooooxxxx");
}
void holesobjmanger::Dwithoutholes_Set_call() {
    Apply("xoxxxxoooo");
}
void holesobjmanger::MElevel3holes_Set_call() {
    // Hole A is on and intact D is destroyed, while the other three holes go and intact A, B and C
    // stay.
    Apply("xooxxxooox");
}
void holesobjmanger::MElevel4holes_Set_call() {
    Apply("xoxoxxoxoo");
}
void holesobjmanger::MElevel11holes_Set_call() {
    Apply("xoxxoxxooo");
}
void holesobjmanger::MElevel12holes_Set_call() {
    Apply("xoxxxoooxo");
}
void holesobjmanger::LDlevel3holes_Set_call() {
    // The level numbers of the two families do not line up: this opens hole B through the level 4
    // row, LDlevel4 opens D through the level 12 row, and LDlevel12 opens A through the level 3
    // row.
    MElevel4holes_Set_call();
}
void holesobjmanger::LDlevel4holes_Set_call() {
    MElevel12holes_Set_call();
}
void holesobjmanger::LDlevel7_8holes_Set_call() {
    Dlevel6holes_Set_call();
}
void holesobjmanger::LDlevel11holes_Set_call() {
    MElevel11holes_Set_call();
}
void holesobjmanger::LDlevel12holes_Set_call() {
    MElevel3holes_Set_call();
}

}  // namespace game
