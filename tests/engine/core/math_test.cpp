/*
 * Checks the number conventions of the engine's scalar, vector, quaternion, matrix, colour and
 * rectangle types against results worked out by hand, and the projection matrix against glm. Each
 * test builds its own values, so the tests can run in any order. The three helpers define what
 * equal means here: rotations by where they move vectors, vectors by distance, angles by their
 * wrapped difference. Exact comparison is kept for results that must land on a value, such as a
 * clamped end point or a rounded integer.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// Two rotations agree when they move both forward and up to the same place.
void ExpectSameRotation(Quaternion a, Quaternion b, float tol = 1e-4f) {
    // Two directions at a right angle pin a rotation down; forward alone would miss a roll about
    // itself. Comparing moved vectors instead of components also lets q and -q pass, since they
    // are the same rotation.
    for (Vector3 v : {Vector3::forward(), Vector3::up()}) {
        Vector3 pa = a * v, pb = b * v;
        EXPECT_LT(Vector3::Distance(pa, pb), tol) << a << " vs " << b << " on " << v;
    }
}

void ExpectNear(Vector3 actual, Vector3 expected, float tol = 1e-5f) {
    EXPECT_LT(Vector3::Distance(actual, expected), tol) << actual << " expected " << expected;
}

// Wraps before comparing, so 359.999 and 0 are 0.001 apart and -30 matches 330.
float AngleDiff(float a, float b) {
    return std::fabs(Mathf::DeltaAngle(a, b));
}

TEST(Mathf, RoundHalvesToEven) {
    // A tie goes to the even neighbour: 0.5 gives 0 and 1.5 gives 2, but 2.5 also gives 2. Just
    // off the tie, 2.5001 rounds up to 3 as usual.
    const struct {
        float in, out;
    } cases[] = {{0.5f, 0},   {1.5f, 2},    {2.5f, 2},    {-0.5f, -0.0f},
                 {-1.5f, -2}, {2.4999f, 2}, {2.5001f, 3}, {-2.6f, -3}};
    for (auto c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
    // The table cannot see this, because -0.0f == 0.0f compares true; only the sign bit shows that
    // the zero kept its minus.
    EXPECT_TRUE(std::signbit(Mathf::Round(-0.5f)));
    // Floor goes towards minus infinity, where a plain cast of -0.5 would give 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.2f), 1);
    // Zero counts as positive: the result is 1, not 0.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
}

// In C++ a cast from a floating value outside int's range is undefined, so the conversion has to
// pick a result: it truncates towards zero, holds at INT_MAX or INT_MIN, and turns NaN into 0. The
// 1e39 case is also beyond what a float can hold.
TEST(Mathf, FloatsBecomeIntsInRange) {
    const struct {
        double in;
        int out;
    } cases[] = {{2.9, 2},        {-2.9, -2},        {3e9, INT_MAX},   {-3e9, INT_MIN},
                 {1e39, INT_MAX}, {std::nan(""), 0}, {-1e300, INT_MIN}};
    for (auto c : cases) EXPECT_EQ(Mathf::ToInt(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::FloorToInt(std::numeric_limits<float>::infinity()), INT_MAX);
    EXPECT_EQ(Mathf::CeilToInt(-std::numeric_limits<float>::infinity()), INT_MIN);
}

TEST(Mathf, AnglesWrapTheShortWay) {
    // The difference is reduced to the range above -180 up to and including 180. From 350 to 10 is
    // -340, plus a full turn is 20; from 720 to 90, whole turns drop out and 90 is left. An exact
    // half turn comes out as +180.
    const struct {
        float from, to, delta;
    } cases[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {720, 90, 90}, {-90, 90, 180}, {45, 44, -1}};
    for (auto c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << "->" << c.to;
    // The short way from 350 to 10 is +20, so halfway is 350 + 10 = 360. The result is not wrapped
    // back to 0, and callers may see values past a full turn.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.25f), 5.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 2.0f), 370.0f, 1e-4f);  // t clamped
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // A negative input still lands inside the range, at 359, where fmod would leave -1.
    EXPECT_NEAR(Mathf::Repeat(-1, 360), 359.0f, 1e-4f);
    // With length 2 the value climbs to 2 and comes back, so 3 reads as 1.
    EXPECT_NEAR(Mathf::PingPong(3, 2), 1.0f, 1e-6f);
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    // Only 1 is left and the step is 3, so the result is the target itself, which is why exact
    // equality is asked for.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(10, -10, 25), -10.0f);
    // The way is 5 long and the step 2, so the point goes 2/5 along: 3 * 0.4 = 1.2 and 4 * 0.4 =
    // 1.6.
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 2), {1.2f, 1.6f, 0});
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 6), Vector3(3, 4, 0));
}

TEST(Mathf, InterpolationHelpers) {
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    // A range of zero width would mean dividing by zero; the answer is fixed at 0 instead.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);
    EXPECT_EQ(Mathf::Clamp(0.5f, 0, 1), 0.5f);  // mixed float/int arguments stay float
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));

    // SmoothDamp converges without passing the target.
    float pos = 0, vel = 0;
    // 200 steps of 0.02 make 4 seconds, many times the smoothing time of 0.3. Position and
    // velocity live outside the loop so each step starts from the state before it, and the assert
    // stops at the first overshoot.
    for (int i = 0; i < 200; ++i) {
        pos = Mathf::SmoothDamp(pos, 10, vel, 0.3f, 0.02f);
        ASSERT_LE(pos, 10.0f);
    }
    EXPECT_NEAR(pos, 10.0f, 1e-2f);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // X tips forward to down, and the Y turn then leaves down where it is.
    Quaternion q = Quaternion::Euler(90, 90, 0);
    ExpectNear(q * Vector3::forward(), Vector3::down());
    // up: X turns it to forward, then Y turns forward to right (Y first would give forward).
    ExpectNear(q * Vector3::up(), Vector3::right());
    // right: Z turns it to up, then X turns up to forward.
    ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::right(), Vector3::forward());
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    // A product applies its rightmost factor first, so Z, then X, then Y is written as Y * X * Z.
    ExpectSameRotation(
        Quaternion::Euler(30, 40, 50),
        Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {
        {0, 0, 0},    {90, 0, 0},     {0, 90, 0},    {0, 0, 90},      {0, 180, 0},
        {0, 270, 0},  {0, 0, 270},    {30, 45, 60},  {-30, -45, -60}, {10, 200, 300},
        {89, 30, 40}, {-89, 120, 10}, {271, 15, 25}, {45, 359, 1},    {0, -90, 0},
    };
    // Components can be compared one by one because the X angles stay within 90 degrees of level,
    // counting 271 as -89. A steeper pitch has a second set of angles for the same rotation.
    // Results are in [0, 360), so -30 comes back as 330 and the difference must be wrapped.
    for (Vector3 in : cases) {
        Vector3 out = Quaternion::Euler(in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(out[i], 0.0f) << in;
            EXPECT_LT(out[i], 360.0f) << in;
            EXPECT_LT(AngleDiff(out[i], in[i]), 1e-2f)
                << "component " << i << " of " << in << " gave " << out;
        }
        ExpectSameRotation(Quaternion::Euler(out), Quaternion::Euler(in));
    }
}

TEST(Quaternion, EulerAnglesAtThePoles) {
    // Yaw and roll are one degree of freedom at the poles: only the rotation must survive.
    const Vector3 cases[] = {{90, 0, 0},     {90, 30, 40}, {270, 0, 0},
                             {270, 100, 20}, {-90, 45, 0}, {90, 0, 180}};
    for (Vector3 in : cases) {
        Quaternion q = Quaternion::Euler(in);
        Vector3 out = q.eulerAngles();
        EXPECT_LT(AngleDiff(out.x, in.x), 1e-2f) << in << " gave " << out;
        // The roll is reported as exactly 0 and folded into the yaw. Looking straight down, {90,
        // 30, 40} amounts to a yaw of 30 - 40 = -10; looking straight up, {270, 100, 20} amounts
        // to 100 + 20 = 120.
        EXPECT_EQ(out.z, 0.0f) << in;
        ExpectSameRotation(Quaternion::Euler(out), q);
    }
}

TEST(Quaternion, AngleAxisMatchesEuler) {
    ExpectSameRotation(Quaternion::AngleAxis(90, Vector3::up()), Quaternion::Euler(0, 90, 0));
    ExpectSameRotation(Quaternion::AngleAxis(-30, Vector3::right()), Quaternion::Euler(-30, 0, 0));
    // The axis has length 2: its length must not change the angle.
    ExpectSameRotation(Quaternion::AngleAxis(45, {0, 0, 2}), Quaternion::Euler(0, 0, 45));
    float deg;
    Vector3 axis;
    Quaternion::AngleAxis(70, {1, 1, 0}).ToAngleAxis(deg, axis);
    EXPECT_NEAR(deg, 70.0f, 1e-3f);
    ExpectNear(axis, Vector3(1, 1, 0).normalized());
}

TEST(Quaternion, LookRotationFacesForward) {
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {-4, -1, 0.5f}, {0, 1, 0}, {0, -3, 0}};
    for (Vector3 d : dirs) {
        Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::forward(), d.normalized());
        // For straight up and straight down the cross product is zero and no level right vector is
        // defined, so only the facing is checked there.
        if (Vector3::Cross(d, Vector3::up()).sqrMagnitude() > 1e-6f) {
            EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), Vector3::up()), 0.0f, 1e-5f) << d;  // no roll
        }
    }
    ExpectSameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
    // Opposite vectors have a zero cross product, so it gives no axis to turn about. Several half
    // turns would do, which is why only the moved vector is checked.
    ExpectNear(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::forward(),
               Vector3::back());
    ExpectNear(Quaternion::FromToRotation({2, 0, 0}, {0, 1, 1}) * Vector3::right(),
               Vector3(0, 1, 1).normalized());
}

TEST(Quaternion, SlerpEndpointsAndHalfway) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0), a);
    ExpectSameRotation(Quaternion::Slerp(a, b, 1), b);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Slerp(a, b, 2), b);  // clamped
    // Shortest path even when b is given with the opposite sign.
    Quaternion nb(-b.x, -b.y, -b.z, -b.w);
    // The dot product of a and nb is about -0.71. Without flipping a sign first, the blend would
    // go the long way and stand at -135 degrees halfway instead of 45.
    ExpectSameRotation(Quaternion::Slerp(a, nb, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    ExpectSameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0));
    // Only 90 degrees remain, so a step of 120 stops at b.
    ExpectSameRotation(Quaternion::RotateTowards(a, b, 120), b);
    EXPECT_TRUE(a * Quaternion::Inverse(a) == Quaternion::identity());
    EXPECT_FALSE(b == nb);  // engine semantics compare by signed dot
}

TEST(Vector3, AnglesProjectionsAndSlerp) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    // The axis need not be of unit length: the dot product 8 over the squared length 4 gives 2,
    // times {0, 2, 0} is {0, 4, 0}.
    ExpectNear(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0});
    ExpectNear(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5});
    ExpectNear(Vector3::ClampMagnitude({3, 4, 0}, 1), {0.6f, 0.8f, 0});
    // Direction and length are blended separately: halfway between the two directions, with length
    // 1.5 between 1 and 2.
    ExpectNear(Vector3::Slerp({1, 0, 0}, {0, 0, 2}, 0.5f), Vector3(1, 0, 1).normalized() * 1.5f);
    // A zero vector stays zero instead of dividing by its length and giving NaN.
    EXPECT_EQ(Vector3(0, 0, 0).normalized(), Vector3::zero());
    // Vector equality has a small tolerance, so EXPECT_EQ on vectors in these tests is not
    // bit-exact.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.001f));
    EXPECT_EQ(ToString(Vector3(1, 2.5f, -3)), "(1.00, 2.50, -3.00)");
}

TEST(Matrix4x4, TrsInverseAndPoints) {
    Quaternion rot = Quaternion::Euler(20, 130, -40);
    Matrix4x4 trs = Matrix4x4::TRS({1, 2, 3}, rot, {2, 0.5f, 3});
    Matrix4x4 product = trs * trs.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(product(r, c), r == c ? 1.0f : 0.0f, 1e-5f) << r << "," << c;

    Vector3 p{0.3f, -1.2f, 2.0f};
    // A point is scaled first, then rotated, then moved; another order gives a different place as
    // the scale is uneven.
    ExpectNear(trs.MultiplyPoint(p), rot * Vector3::Scale(p, {2, 0.5f, 3}) + Vector3(1, 2, 3));
    ExpectNear(trs.MultiplyPoint3x4(p), trs.MultiplyPoint(p));
    ExpectNear(Matrix4x4::Rotate(rot).MultiplyVector(p), rot * p);
    ExpectNear(trs.inverse().MultiplyPoint(trs.MultiplyPoint(p)), p, 1e-4f);
    ExpectSameRotation(trs.rotation(), rot);
    ExpectNear(trs.lossyScale(), {2, 0.5f, 3});
    EXPECT_EQ(trs(0, 3), 1.0f);  // column-major: translation lives in m[12..14]
    // Row 1 of column 3 sits at index 3 * 4 + 1 = 13.
    EXPECT_EQ(trs.m[13], 2.0f);
}

TEST(Matrix4x4, ProjectionAndViewMatchOpenGl) {
    Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
    glm::mat4 ref = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
    // Comparing the flat arrays checks the storage order along with the values.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(proj.m[i], glm::value_ptr(ref)[i], 1e-5f) << i;

    // A camera at (0,1,-10) looking at the origin: the target lies ahead on -Z, world right stays +X.
    Vector3 eye{0, 1, -10};
    Matrix4x4 view = Matrix4x4::LookAt(eye, {0, 1, 0}, Vector3::up());
    ExpectNear(view.MultiplyPoint(eye), Vector3::zero());
    ExpectNear(view.MultiplyPoint({0, 1, 0}), {0, 0, -10});
    // World +X stays to the right while the look direction, world +Z, becomes -Z. No pure rotation
    // does that: the view matrix mirrors one axis.
    ExpectNear(view.MultiplyPoint({2, 1, -10}), {2, 0, 0});
    ExpectNear(view.MultiplyPoint({0, 4, -10}), {0, 3, 0});
    // The near plane maps to clip depth -1, the far one to +1.
    EXPECT_NEAR((proj * view).MultiplyPoint({0, 1, -10 + 0.3f}).z, -1.0f, 1e-4f);
    // The eye is at -10, so the far distance of 1000 ends at z = 990.
    EXPECT_NEAR((proj * view).MultiplyPoint({0, 1, 990}).z, 1.0f, 1e-4f);
}

TEST(Color, HexAndArithmetic) {
    EXPECT_EQ(Color::FromHex("#FF0000"), Color::red());
    // Eight digits carry alpha last, and 0x80 is 128 of 255; with six digits alpha is 1.
    EXPECT_EQ(Color::FromHex("00ff0080"), Color(0, 1, 0, 128.0f / 255.0f));
    EXPECT_EQ(Color::FromHex("#fff"), Color::white());
    EXPECT_FALSE(Color::FromHexOpt("#12345"));
    EXPECT_FALSE(Color::FromHexOpt("#GG0000"));
    Color out = Color::blue();
    // On bad input this overload returns false and leaves out as it was; the overload without an
    // out parameter throws instead.
    EXPECT_FALSE(Color::FromHex("nope", out));
    EXPECT_EQ(out, Color::blue());
    EXPECT_THROW(Color::FromHex("#1"), std::invalid_argument);
    // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hex.
    EXPECT_EQ(Color(1, 0.5f, 0, 1).ToHex(), "FF8000FF");
    EXPECT_EQ(Color::FromHex(Color(0.2f, 0.4f, 0.6f, 0.8f).ToHex()).ToHex(), "336699CC");
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // Scaling a colour scales its alpha too.
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST(Rect, ContainsIsHalfOpen) {
    // Position (10, 20) and size (30, 40), so x runs from 10 up to but not including 40 and y from
    // 20 to 60. Rectangles that share an edge therefore never both contain a point on it.
    Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
    EXPECT_FALSE(r.Contains({40, 30}));
    EXPECT_FALSE(r.Contains({20, 60}));
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_EQ(r.xMax(), 40.0f);
}

}  // namespace
}  // namespace engine
