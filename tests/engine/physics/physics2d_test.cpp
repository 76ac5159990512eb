/*
 * Checks the 2D trigger callbacks and the polygon overlap test beneath them. The callback tests
 * put a logging behaviour on the objects, run frames, and compare the log, reduced to its sequence
 * of distinct events, with the expected Enter, Stay, Exit order. The last test calls the overlap
 * function directly with hand-made polygons and needs no world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

namespace engine {

// Logs trigger callbacks as "Kind:otherName". The name is read inside the callback, so the other
// collider must still be readable when an Exit arrives.
class PhysTrigger2DLog : public Behaviour {
    CSIM_CLASS(PhysTrigger2DLog, Behaviour)
public:
    std::vector<std::string> events;
    void OnTriggerEnter2D(Collider2D* o) override { Add("Enter", o); }
    void OnTriggerStay2D(Collider2D* o) override { Add("Stay", o); }
    void OnTriggerExit2D(Collider2D* o) override { Add("Exit", o); }
    // Joins the log with runs of equal events reduced to one, and marks Stay with a star because
    // its count depends on the number of frames. Enter, Stay, Stay, Exit for A gives "Enter:A
    // Stay:A* Exit:A".
    std::string Shape() const {
        std::string out, last;
        for (const auto& e : events) {
            if (e == last) continue;
            if (!out.empty()) out += ' ';
            out += e.rfind("Stay", 0) == 0 ? e + "*" : e;
            last = e;
        }
        return out;
    }

private:
    void Add(const char* kind, Collider2D* o) { events.push_back(std::string(kind) + ":" + o->name()); }
};
CSIM_REFLECT(PhysTrigger2DLog) {}

namespace {

struct Physics2DTest : ::testing::Test {
    World world;
    Physics2DTest() { world.SetFrameTime(0.02f); }
};

TEST_F(Physics2DTest, PieceDraggedAcrossSlotEntersStaysAndExits) {
    GameObject* slot = world.CreateGameObject("Slot");
    slot->transform()->SetPosition({0, 0, 0});
    auto* box = slot->AddComponent<BoxCollider2D>();
    box->size = {2, 2};
    box->isTrigger = true;
    auto* slotLog = slot->AddComponent<PhysTrigger2DLog>();

    GameObject* piece = world.CreateGameObject("Piece");
    piece->transform()->SetPosition({-5, 0.5f, 0});
    piece->transform()->SetLocalEulerAngles({0, 0, 45});
    piece->AddComponent<PolygonCollider2D>()->points = {{0, 1}, {-1, -1}, {1, -1}};
    piece->AddComponent<Rigidbody2D>();
    auto* pieceLog = piece->AddComponent<PhysTrigger2DLog>();

    // 50 moves of 0.2 take the piece from x -5 to x 5, so it starts and ends well clear of the
    // slot, which spans x -1 to 1.
    for (int i = 0; i < 50; ++i) {
        // World space matters because the piece is rolled by 45 degrees; along its own x axis it
        // would drift off diagonally.
        piece->transform()->Translate({0.2f, 0, 0}, Space::World);
        world.Step();
    }
    EXPECT_EQ(slotLog->Shape(), "Enter:Piece Stay:Piece* Exit:Piece");
    EXPECT_EQ(pieceLog->Shape(), "Enter:Slot Stay:Slot* Exit:Slot");
}

TEST_F(Physics2DTest, NoReportWithoutABodyOrATrigger) {
    struct Case {
        bool body;
        bool trigger;
        bool reports;
    };
    // The shapes are placed alike in all three cases. The last one does report, which shows that
    // they overlap and that the silence of the others comes from the missing body or trigger.
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        World w;
        GameObject* a = w.CreateGameObject("A");
        a->AddComponent<BoxCollider2D>()->isTrigger = c.trigger;
        auto* log = a->AddComponent<PhysTrigger2DLog>();
        GameObject* b = w.CreateGameObject("B");
        b->transform()->SetPosition({0.5f, 0, 0});
        b->AddComponent<CircleCollider2D>();
        if (c.body) b->AddComponent<Rigidbody2D>();
        w.RunFrames(5);
        EXPECT_EQ(!log->events.empty(), c.reports) << "body " << c.body << " trigger " << c.trigger;
    }
}

TEST_F(Physics2DTest, DisablingOrDestroyingSendsExit) {
    for (int destroy = 0; destroy < 2; ++destroy) {
        World w;
        w.SetFrameTime(0.02f);
        GameObject* a = w.CreateGameObject("Slot");
        a->AddComponent<BoxCollider2D>()->isTrigger = true;
        auto* log = a->AddComponent<PhysTrigger2DLog>();
        GameObject* b = w.CreateGameObject("Piece");
        auto* col = b->AddComponent<BoxCollider2D>();
        b->AddComponent<Rigidbody2D>();
        // Neither object moves after this, so the Exit can come only from removing or disabling
        // the collider.
        w.RunFrames(2);
        if (destroy)
            engine::Destroy(b);
        else
            col->SetEnabled(false);
        w.RunFrames(3);
        EXPECT_EQ(log->Shape(), "Enter:Piece Stay:Piece* Exit:Piece") << (destroy ? "destroy" : "disable");
    }
}

TEST(Physics2DSeparatingAxis, Cases) {
    const std::vector<Vector2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    struct Case {
        std::vector<Vector2> other;
        bool overlap;
    };
    // The diamond off the corner overlaps the square in x and in y, both from 0.7 to 1. Along x +
    // y the square ends at 2 and the diamond begins at 2.3, so the gap shows only on the diamond's
    // own axis. Touching, as at (1, 0.5), counts as overlap.
    const Case cases[] = {
        {{{0.5f, 0.5f}, {2, 0.5f}, {2, 2}}, true},       // corner inside
        {{{2, 0}, {3, 0}, {3, 1}}, false},               // apart on x
        {{{1.2f, 0.5f}, {2, -0.3f}, {2, 1.3f}}, false},  // near, separated by the square's edge
        {{{1.6f, -0.1f}, {2.2f, 0.5f}, {1.6f, 1.1f}, {1.0f, 0.5f}}, true},  // diamond touching edge
        {{{0.7f, 1.6f}, {1.6f, 0.7f}, {2.5f, 1.6f}, {1.6f, 2.5f}},
         false},  // diamond off the corner: only its axes separate
        {{{0.25f, 0.25f}, {0.75f, 0.25f}, {0.5f, 0.75f}}, true},  // contained
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Physics2DSystem::PolygonsOverlap(square, c.other), c.overlap);
        // Swapped arguments must give the same answer, so the edge directions of both polygons
        // have to be tried.
        EXPECT_EQ(Physics2DSystem::PolygonsOverlap(c.other, square), c.overlap);
    }
}

}  // namespace
}  // namespace engine
