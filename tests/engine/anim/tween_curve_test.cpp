// Easing, keyed curves and tween clips, sampled directly and through a player.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/easing.h"
#include "engine/app/headless_driver.h"
#include "engine/core/world.h"

namespace qr {
namespace {

// Checks animation values from the bottom up: easing functions alone, then keyed curves, then
// clips built from tweens. Curves are sampled directly at chosen times, while the rotation and
// fade tests play a clip on an Animation component and read the result from the object. Those
// played tests use steps of 0.125 s, which floats hold exactly, so the expected fractions of a
// clip are exact too.
TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
    // The list is kept by hand, so a new Ease value is covered once it is added here.
    const Ease all[] = {Ease::Linear,   Ease::InQuad,     Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                        Ease::OutCubic, Ease::InOutCubic, Ease::InBack,  Ease::OutBack,   Ease::OutElastic};
    for (Ease e : all) {
        EXPECT_EQ(ApplyEase(e, 0.0f), 0.0f) << static_cast<int>(e);
        // Compared exactly, not nearly, so that a finished tween lands on its target value.
        EXPECT_EQ(ApplyEase(e, 1.0f), 1.0f) << static_cast<int>(e);
        EXPECT_EQ(ApplyEase(e, -0.5f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(ApplyEase(e, 2.0f), 1.0f) << static_cast<int>(e);
        // Continuous at the ends: no jump into the first or out of the last frame.
        EXPECT_NEAR(ApplyEase(e, 1e-4f), 0.0f, 2e-2f) << static_cast<int>(e);
        EXPECT_NEAR(ApplyEase(e, 1.0f - 1e-4f), 1.0f, 2e-2f) << static_cast<int>(e);
    }
    // Worked values at one half: 0.5 squared is 0.25, 1 minus that is 0.75, and the cubic in-out
    // curve crosses its middle at 0.5.
    EXPECT_FLOAT_EQ(ApplyEase(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::InOutCubic, 0.5f), 0.5f);
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1.0f);  // overshoots, then settles
    EXPECT_LT(ApplyEase(Ease::InBack, 0.2f), 0.0f);   // pulls back first
    // NaN fails both a below-zero and an above-one test, so it needs handling of its own to come
    // out as 0.
    EXPECT_EQ(ApplyEase(Ease::Linear, std::nanf("")), 0.0f);
}

float Sample(const KeyCurve& curve, float t) {
    // Room for four components, enough for a quaternion. The first one is returned, which is
    // sufficient for single floats and for scales with equal axes.
    float v[4];
    curve.Evaluate(t, v);
    return v[0];
}

KeyCurve Curve(Interpolation interpolation, std::initializer_list<std::pair<float, float>> keys) {
    KeyCurve curve(1, interpolation);
    for (auto [t, v] : keys)
        curve.AddKey(t, &v, Ease::Linear);
    // Called after the last key and before any sampling. Keys may be added in any order, as the
    // linear case below does.
    curve.Finish();
    return curve;
}

TEST(KeyCurve, InterpolationModes) {
    const KeyCurve linear = Curve(Interpolation::Linear, {{1, 10}, {0, 0}, {2, 0}});  // keys out of order
    // Outside the keys the curve holds its end values instead of extending the slope.
    EXPECT_FLOAT_EQ(Sample(linear, -1), 0);
    EXPECT_FLOAT_EQ(Sample(linear, 0.5f), 5);
    EXPECT_FLOAT_EQ(Sample(linear, 1.5f), 5);
    EXPECT_FLOAT_EQ(Sample(linear, 9), 0);

    const KeyCurve step = Curve(Interpolation::Step, {{0, 0}, {1, 10}});
    EXPECT_FLOAT_EQ(Sample(step, 0.99f), 0);
    // A step takes the new value exactly at the key's time, not just after it.
    EXPECT_FLOAT_EQ(Sample(step, 1.0f), 10);

    const KeyCurve smooth = Curve(Interpolation::Smooth, {{0, 0}, {1, 10}, {2, 20}});
    EXPECT_FLOAT_EQ(Sample(smooth, 1), 10);                                   // passes through its keys
    EXPECT_NEAR(Sample(smooth, 0.01f), 0, 0.01f);                             // flat at the first key
    // The slope is 10 per second on both sides of the middle key, so 0.02 s gives 0.2. A curve
    // that eased to a stop at each key would give much less.
    EXPECT_NEAR(Sample(smooth, 1.01f) - Sample(smooth, 0.99f), 0.2f, 0.01f);  // keeps its pace through a key

    // Two keys at one time make a jump; the later one holds from then on.
    const KeyCurve jump = Curve(Interpolation::Linear, {{0, 0}, {1, 1}, {1, 5}, {2, 5}});
    EXPECT_FLOAT_EQ(Sample(jump, 1), 5);
    // Just before the jump the curve still heads for the first of the two keys, so the value is
    // near 1 and not near 5.
    EXPECT_NEAR(Sample(jump, 0.999f), 1, 0.01f);
}

TEST(KeyCurve, QuaternionKeysTakeTheShortWayRound) {
    auto clip = MakeClip("turn", WrapMode::Once, [](AnimationClip& c) {
        // From 350 to 10 degrees is 20 degrees through zero, or 340 the other way.
        c.Rotation("", {{0, Quat::Euler(0, 350, 0)}, {1, Quat::Euler(0, 10, 0)}});
    });
    World world;
    GameObject* object = world.CreateObject("o");
    auto* ani = object->AddComponent<Animation>();
    ani->AddClip(clip);
    ani->Play("turn");
    // Half a second is halfway through the turn. The short way is then at zero degrees, the long
    // way at 180.
    HeadlessDriver(world).RunFrames(4, 0.125f);
    EXPECT_LT(Quat::Angle(object->transform()->localRotation(), Quat::Identity()), 0.01f);
}

TEST(TweenClip, ChainedTweensOfOneValueBecomeOneCurve) {
    AnimationClip pop("pop");
    pop.TweenScale("", Vec3::Zero(), Vec3(1.1f, 1.1f, 1.1f), 0.2f, Ease::OutQuad)
        .TweenScale("", Vec3(1.1f, 1.1f, 1.1f), Vec3::One(), 0.1f, Ease::Linear, 0.2f)
        .TweenAlpha("Panel", 0, 1, 0.1f, Ease::Linear, 0.5f);
    ASSERT_EQ(pop.tracks().size(), 2u);
    const KeyCurve& scale = pop.tracks()[0].curve;
    // The second tween starts at 0.2 s with the value the first one ends on, so they share that
    // key: 0, 0.2 and 0.3 s.
    EXPECT_EQ(scale.keyCount(), 3u);
    EXPECT_FLOAT_EQ(Sample(scale, 0.1f), 1.1f * 0.75f);  // out-quad halfway
    EXPECT_FLOAT_EQ(Sample(scale, 0.2f), 1.1f);
    EXPECT_FLOAT_EQ(Sample(scale, 0.3f), 1.0f);
    const KeyCurve& alpha = pop.tracks()[1].curve;
    EXPECT_FLOAT_EQ(Sample(alpha, 0.2f), 0.0f);  // waits for its delay
    EXPECT_FLOAT_EQ(Sample(alpha, 0.55f), 0.5f);
    // The length is the latest end over all tracks: alpha's 0.5 s delay plus 0.1 s, not the 0.3 s
    // of the scale.
    EXPECT_FLOAT_EQ(pop.length(), 0.6f);

    // A later tween that starts from another value jumps there at its start instead of drifting.
    pop.TweenScale("", Vec3(3, 3, 3), Vec3(4, 4, 4), 0.1f, Ease::Linear, 1.0f);
    // The value 1 reached at 0.3 s holds until the new tween starts at 1.0 s. Blending straight
    // towards 3 would give about 2.7 here.
    EXPECT_FLOAT_EQ(Sample(pop.tracks()[0].curve, 0.9f), 1.0f);
    EXPECT_FLOAT_EQ(Sample(pop.tracks()[0].curve, 1.05f), 3.5f);
}

struct Fader : Component, AnimatedFloatTarget {
    float alpha = -1;
    void SetAnimatedFloat(std::string_view name, float value) override {
        if (name == "alpha") alpha = value;
    }
};

TEST(TweenClip, FloatsReachATargetComponentOrASetterThatWins) {
    auto fade = MakeClip("fade", WrapMode::Once, [](AnimationClip& c) { c.TweenAlpha("Panel", 0, 1, 0.5f); });
    World world;
    GameObject* root = world.CreateObject("dialog");
    auto* fader = world.CreateObject("Panel", root->transform())->AddComponent<Fader>();
    auto* ani = root->AddComponent<Animation>();
    ani->AddClip(fade);
    ani->Play("fade");
    HeadlessDriver driver(world);
    driver.RunFrames(2, 0.125f);
    // Two frames are 0.25 s of a 0.5 s fade, so alpha is one half.
    EXPECT_FLOAT_EQ(fader->alpha, 0.5f);

    float viaSetter = -1;
    ani->SetFloatSetter("alpha", [&viaSetter](float a) { viaSetter = a; });
    driver.RunFrames(1, 0.125f);
    EXPECT_FLOAT_EQ(viaSetter, 0.75f);
    // Still the value from before the setter was installed: the setter takes the float in place of
    // the component.
    EXPECT_FLOAT_EQ(fader->alpha, 0.5f);

    // The target going away mid-play is not an error.
    world.Destroy(fader);
    // Removes the setter, so alpha has neither a setter nor its component to go to. The next frame
    // reaches 0.5 s, and the clip must still end normally.
    ani->SetFloatSetter("alpha", nullptr);
    driver.RunFrames(1, 0.125f);
    EXPECT_FALSE(ani->isPlaying());
}

}  // namespace
}  // namespace qr
