/*
 * Makes the hero's animation clips from hand-set poses. Small functions return a RigPose, clip
 * builders place such poses at fractions of a clip's length, and HeroClips() assembles the
 * finished set once. ApplyHeroClips then copies the slots to a hero and registers the clips with
 * its player. Clips that follow one another often share the pose where they meet, RunContact or
 * Surf(0) above all, so changing one of those poses affects many joins.
 */
#include "scenes/characters/character_clips.h"

#include "engine/anim/animation.h"
#include "game/runner/hero_controller.h"
#include "scenes/characters/character_rig.h"

namespace qr::characters {

namespace {

using W = WrapMode;

// ---- poses ----

// Running: the left foot forward on contact, then the passing pose (body highest), then mirrored.
RigPose RunContact() {
    // Angles are degrees per joint. A negative x swings a leg or arm forward, a positive x bends a
    // knee, and a negative x bends an elbow. Arms open outwards with negative z on the left and
    // positive z on the right.
    RigPose p;
    p.body = {0, -0.05f, 0};
    p.bodyTurn = {0, -6, 0};
    p.chest = {14, 0, 0};
    // Tilting the head back takes up part of the chest's forward lean, so the hero looks ahead and
    // not at the ground.
    p.head = {-8, 0, 0};
    p.armL = {40, 0, -6};
    p.elbowL = {-25, 0, 0};
    p.armR = {-45, 0, 6};
    p.elbowR = {-80, 0, 0};
    p.legL = {-42, 0, 0};
    p.kneeL = {12, 0, 0};
    p.legR = {30, 0, 0};
    p.kneeR = {60, 0, 0};
    return p;
}

RigPose RunPassing() {
    RigPose p;
    // Against -0.05 at contact this gives a rise of 0.17, twice in each loop. The left leg is
    // almost straight under the weight while the right knee folds to 100 to swing through.
    p.body = {0, 0.12f, 0};
    p.chest = {14, 0, 0};
    p.head = {-8, 0, 0};
    p.armL = {5, 0, -6};
    p.elbowL = {-45, 0, 0};
    p.armR = {-5, 0, 6};
    p.elbowR = {-55, 0, 0};
    p.legL = {-8, 0, 0};
    p.kneeL = {18, 0, 0};
    p.legR = {-18, 0, 0};
    p.kneeR = {100, 0, 0};
    return p;
}

// The magnet is held out in front in the right hand.
RigPose HoldMagnet(RigPose p) {
    // Replaces the whole right arm, so whatever a pose did with it is lost. Apply this after
    // setting armR or elbowR. The pose comes in by value, so the caller's copy is unchanged.
    p.armR = {-85, 0, 4};
    p.elbowR = {-12, 0, 0};
    return p;
}

// Riding the board: on the board's top (0.3 up), knees bent, arms out for balance, turned a little.
RigPose Surf(float bob = 0) {
    RigPose p;
    // The 0.3 has to match kBoardTop, or the feet leave the deck. Height, thighs and knees all
    // follow bob: at 1 the body sinks to 0.22 and the knees bend to 58, at -1 it rises to 0.38 and
    // they open to 26.
    p.body = {0, 0.3f - 0.08f * bob, 0};
    p.bodyTurn = {0, 25, 0};
    p.chest = {15 + 5 * bob, -10, 0};
    // The chest's -10 and the head's -15 together undo the body's turn of 25, so the rider stands
    // sideways but faces forward.
    p.head = {-10, -15, 0};
    p.armL = {-10, 0, -55 - 8 * bob};
    p.elbowL = {-25, 0, 0};
    p.armR = {10, 0, 50 + 8 * bob};
    p.elbowR = {-20, 0, 0};
    p.legL = {-28 - 8 * bob, 0, -8};
    p.kneeL = {42 + 16 * bob, 0, 0};
    p.legR = {-28 - 8 * bob, 0, 8};
    p.kneeR = {42 + 16 * bob, 0, 0};
    return p;
}

// Flying with the jetpack: leaning into the flight, legs trailing.
RigPose Fly(float sway = 0) {
    RigPose p;
    p.body = {0, 0.2f, 0};
    // The body leans 18 into the flight and the head tilts back 20 to look ahead.
    p.bodyTurn = {18, 0, 4 * sway};
    p.chest = {6, 0, 0};
    p.head = {-20, 0, 0};
    p.armL = {25, 0, -28};
    p.elbowL = {-30, 0, 0};
    p.armR = {25, 0, 28};
    p.elbowR = {-30, 0, 0};
    // The legs swing against each other: sway 1 gives 22 and 12 degrees, sway -1 gives 2 and 32.
    p.legL = {12 + 10 * sway, 0, -5};
    p.kneeL = {35, 0, 0};
    p.legR = {22 - 10 * sway, 0, 5};
    p.kneeR = {50, 0, 0};
    return p;
}

// Seated on the hoverbike, holding the handlebars.
RigPose Ride(float bob = 0) {
    RigPose p;
    p.body = {0, -0.15f + 0.04f * bob, 0};
    // Bob only lifts and tips the whole figure. The limbs keep their angles, so hands and knees
    // stay in the same riding shape.
    p.bodyTurn = {0, 0, 3 * bob};
    p.chest = {22, 0, 0};
    p.head = {-15, 0, 0};
    p.armL = {-70, 0, -8};
    p.elbowL = {-20, 0, 0};
    p.armR = {-70, 0, 8};
    p.elbowR = {-20, 0, 0};
    p.legL = {-80, 0, -12};
    p.kneeL = {85, 0, 0};
    p.legR = {-80, 0, 12};
    p.kneeR = {85, 0, 0};
    return p;
}

// Also the base of the somersaults, the ground roll and the hop onto the board, so a change here
// shows in all of them. The legs differ slightly to avoid a stiff, symmetrical look.
RigPose Tuck() {
    RigPose p;
    p.body = {0, 0.1f, 0};
    p.chest = {25, 0, 0};
    p.head = {-5, 0, 0};
    p.armL = {-60, 0, -15};
    p.elbowL = {-70, 0, 0};
    p.armR = {-60, 0, 15};
    p.elbowR = {-70, 0, 0};
    p.legL = {-95, 0, -5};
    p.kneeL = {115, 0, 0};
    p.legR = {-85, 0, 5};
    p.kneeR = {120, 0, 0};
    return p;
}

RigPose TakeOff() {
    RigPose p;
    p.body = {0, 0.05f, 0};
    p.chest = {8, 0, 0};
    p.head = {-10, 0, 0};
    // Both arms are thrown forward and up past the shoulders while the legs stay in a stride.
    p.armL = {-130, 0, -10};
    p.elbowL = {-20, 0, 0};
    p.armR = {-130, 0, 10};
    p.elbowR = {-20, 0, 0};
    p.legL = {-35, 0, 0};
    p.kneeL = {25, 0, 0};
    p.legR = {20, 0, 0};
    p.kneeR = {45, 0, 0};
    return p;
}

// Coming down, ready to land: legs reaching, arms out.
RigPose Landing() {
    RigPose p;
    p.chest = {12, 0, 0};
    p.head = {-5, 0, 0};
    p.armL = {-45, 0, -45};
    p.elbowL = {-30, 0, 0};
    p.armR = {-45, 0, 45};
    p.elbowR = {-30, 0, 0};
    p.legL = {-30, 0, -4};
    p.kneeL = {35, 0, 0};
    p.legR = {-15, 0, 4};
    p.kneeR = {25, 0, 0};
    return p;
}

RigPose Star() {
    RigPose p;
    p.body = {0, 0.1f, 0};
    p.chest = {-5, 0, 0};
    p.head = {-15, 0, 0};
    // A turn of 145 about z lifts the arms out sideways and up above the shoulders.
    p.armL = {-10, 0, -145};
    p.elbowL = {-10, 0, 0};
    p.armR = {-10, 0, 145};
    p.elbowR = {-10, 0, 0};
    p.legL = {-10, 0, -22};
    p.kneeL = {10, 0, 0};
    p.legR = {-10, 0, 22};
    p.kneeR = {10, 0, 0};
    return p;
}

RigPose Split() {
    // Keeps the raised arms and the lifted body of Star and replaces just the legs and the chest.
    RigPose p = Star();
    p.legL = {-75, 0, 0};
    p.kneeL = {5, 0, 0};
    p.legR = {50, 0, 0};
    p.kneeR = {25, 0, 0};
    p.chest = {15, 0, 0};
    return p;
}

RigPose Flail(float phase) {
    RigPose p;
    p.body = {0, 0.05f, 0};
    p.chest = {-5, 0, 0};
    p.head = {-12, 0, 0};
    // Phase runs from -1 to 1 and moves the sides in opposition. At 1 the arms are at -130 and
    // -150 and the legs at -10 and -35; at -1 the arms are at -170 and -110 and the legs at -60
    // and 15.
    p.armL = {-150 + 20 * phase, 0, -35};
    p.elbowL = {-30, 0, 0};
    p.armR = {-130 - 20 * phase, 0, 35};
    p.elbowR = {-30, 0, 0};
    p.legL = {-35 + 25 * phase, 0, -6};
    p.kneeL = {55, 0, 0};
    p.legR = {-10 - 25 * phase, 0, 6};
    p.kneeR = {35, 0, 0};
    return p;
}

RigPose Stand() {
    RigPose p;
    // Fields not set here keep RigPose's defaults, so this is the plain pose with the arms
    // slightly off the body.
    p.armL = {0, 0, -8};
    p.elbowL = {-10, 0, 0};
    p.armR = {0, 0, 8};
    p.elbowR = {-10, 0, 0};
    return p;
}

RigPose Crouch(float depth) {
    RigPose p;
    // Body drop, thighs and knees scale together, so the feet stay near the ground at any depth.
    // Depth 1 gives -0.35, -60 and 95; depth 0.4 gives -0.14, -24 and 38.
    p.body = {0, -0.35f * depth, 0};
    p.chest = {25 * depth, 0, 0};
    p.armL = {30 * depth, 0, -15};
    p.elbowL = {-30, 0, 0};
    p.armR = {30 * depth, 0, 15};
    p.elbowR = {-30, 0, 0};
    p.legL = {-60 * depth, 0, 0};
    p.kneeL = {95 * depth, 0, 0};
    p.legR = {-60 * depth, 0, 0};
    p.kneeR = {95 * depth, 0, 0};
    return p;
}

RigPose Hang(float swing) {
    RigPose p;
    p.body = {0, 0.15f, 0};
    p.bodyTurn = {5 * swing, 0, 0};
    p.head = {-20, 0, 0};
    // At -172 the arms point almost straight up to the basket. Swing rocks the body by 5 degrees
    // and scissors the legs by 25 each way.
    p.armL = {-172, 0, -8};
    p.elbowL = {-10, 0, 0};
    p.armR = {-172, 0, 8};
    p.elbowR = {-10, 0, 0};
    p.legL = {-25 * swing, 0, -3};
    p.kneeL = {30, 0, 0};
    p.legR = {25 * swing, 0, 3};
    p.kneeR = {30, 0, 0};
    return p;
}

// ---- clips ----

ClipPtr RunLoop(const char* name, bool magnet) {
    // The magnet is put on after Mirror, so it stays in the right hand through both strides.
    auto m = [magnet](RigPose p) { return magnet ? HoldMagnet(p) : p; };
    const float l = clip_length::run;
    // One loop is two strides, a quarter of the length for each pose. The last key repeats the
    // first, which lets the loop wrap without a jump.
    return PoseClip(name, W::Loop, l,
                    {{0, m(RunContact())},
                     {l * 0.25f, m(RunPassing())},
                     {l * 0.5f, m(Mirror(RunContact()))},
                     {l * 0.75f, m(Mirror(RunPassing()))},
                     {l, m(RunContact())}});
}

template <class PoseOf>
ClipPtr SwayLoop(const char* name, float length, PoseOf pose) {
    // The keys 0, 1, 0, -1, 0 trace a rough sine wave, so `pose` has to give a sensible result
    // over the whole range from -1 to 1. First and last key match for the loop.
    return PoseClip(name, W::Loop, length,
                    {{0, pose(0.0f)},
                     {length * 0.25f, pose(1.0f)},
                     {length * 0.5f, pose(0.0f)},
                     {length * 0.75f, pose(-1.0f)},
                     {length, pose(0.0f)}});
}

ClipPtr JumpTuck(const char* name, bool magnet) {
    auto m = [magnet](RigPose p) { return magnet ? HoldMagnet(p) : p; };
    const float l = clip_length::jump;
    // Two equal keys hold the tuck from 20% to 60% of the jump, and the rest opens it out for the
    // landing.
    return PoseClip(name, W::Once, l,
                    {{0, m(TakeOff())}, {l * 0.2f, m(Tuck())}, {l * 0.6f, m(Tuck())}, {l, m(Landing())}});
}

ClipPtr JumpSplit(const char* name, bool magnet) {
    auto m = [magnet](RigPose p) { return magnet ? HoldMagnet(p) : p; };
    const float l = clip_length::jump;
    // Timed like the tucked jump but with the split held from 25% to 60%; both begin and end in
    // the same poses.
    return PoseClip(name, W::Once, l,
                    {{0, m(TakeOff())}, {l * 0.25f, m(Split())}, {l * 0.6f, m(Split())}, {l, m(Landing())}});
}

// The super jump: a tucked somersault, looped until the landing.
ClipPtr JumpFlip(const char* name, bool magnet) {
    auto m = [magnet](RigPose p) { return magnet ? HoldMagnet(p) : p; };
    const float l = clip_length::jumpPowerLoop;
    // Only the turn differs between the three keys. The one at 180 puts the body upside down at
    // half time, and since 360 is the same attitude as 0 the loop has no visible seam.
    RigPose start = m(Tuck()), half = m(Tuck()), end = m(Tuck());
    start.bodyTurn = {0, 0, 0};
    half.bodyTurn = {180, 0, 0};
    end.bodyTurn = {360, 0, 0};
    return PoseClip(name, W::Loop, l, {{0, start}, {l * 0.5f, half}, {l, end}});
}

RigPose SurfGrab(bool magnet) {
    RigPose p = Surf(1);
    // Sets the height outright, so the lower body of Surf(1) no longer counts. With the chest bent
    // to 35 and the knees at 110, the hand comes down to the board.
    p.body = {0, 0.25f, 0};
    p.legL = {-75, 0, -10};
    p.kneeL = {110, 0, 0};
    p.legR = {-75, 0, 10};
    p.kneeR = {110, 0, 0};
    p.chest = {35, -10, 0};
    // Returns before the grabbing arm is set, because the right hand already holds the magnet.
    if (magnet) return HoldMagnet(p);
    p.armR = {-20, 0, 10};
    p.elbowR = {-5, 0, 0};
    return p;
}

ClipPtr JumpSkisGrab(const char* name, bool magnet) {
    const float l = clip_length::jump;
    RigPose surf = Surf(0), grab = SurfGrab(magnet);
    // Just the riding pose needs the magnet here; SurfGrab has already put it into the other one.
    if (magnet) surf = HoldMagnet(surf);
    return PoseClip(name, W::Once, l, {{0, surf}, {l * 0.25f, grab}, {l * 0.7f, grab}, {l, surf}});
}

ClipPtr JumpSkisAir(const char* name, bool magnet) {
    const float l = clip_length::jump;
    // The opposite of the grab: Surf(-1) stretches the legs, the body rises to 0.35 and the arms
    // open to 120.
    RigPose surf = Surf(0), air = Surf(-1);
    air.body = {0, 0.35f, 0};
    air.armL = {-20, 0, -120};
    air.armR = {-20, 0, 120};
    // Comes after the arms are set, or the spread right arm would replace the one that holds the
    // magnet.
    if (magnet) {
        surf = HoldMagnet(surf);
        air = HoldMagnet(air);
    }
    return PoseClip(name, W::Once, l, {{0, surf}, {l * 0.3f, air}, {l * 0.7f, air}, {l, surf}});
}

// The super jump on the board: a full spin about the vertical, crouched.
ClipPtr JumpSkisSpin(const char* name, bool magnet, bool grab) {
    const float l = clip_length::jumpSkisPower;
    RigPose surf = Surf(0), spin = grab ? SurfGrab(magnet) : Surf(1);
    if (magnet) {
        surf = HoldMagnet(surf);
        if (!grab) spin = HoldMagnet(spin);
    }
    RigPose a = spin, b = spin, c = spin;
    // The 25 is the sideways stance of Surf. Steps of 120 give 145, 265 and 385 degrees; the last
    // is the stance again after a full turn, so the closing quarter only straightens up. Steps
    // below 180 also leave no doubt about the direction of the spin.
    a.bodyTurn = {0, 25 + 120, 0};
    b.bodyTurn = {0, 25 + 240, 0};
    c.bodyTurn = {0, 25 + 360, 0};
    return PoseClip(name, W::Once, l, {{0, surf}, {l * 0.25f, a}, {l * 0.5f, b}, {l * 0.75f, c}, {l, surf}});
}

// A roll: crouch, tucked forward roll low enough to pass under a bar, back up into the stride.
ClipPtr RollTuck(const char* name, bool magnet) {
    auto m = [magnet](RigPose p) { return magnet ? HoldMagnet(p) : p; };
    const float l = clip_length::down;
    RigPose ball = Tuck();
    // Replaces Tuck's raised body with one 0.75 below normal, which brings the rolling ball down
    // to the ground.
    ball.body = {0, -0.75f, 0};
    ball.chest = {45, 0, 0};
    ball.head = {20, 0, 0};
    RigPose b0 = ball, b1 = ball, b2 = ball;
    b1.bodyTurn = {180, 0, 0};
    b2.bodyTurn = {360, 0, 0};
    // The body turns once between 12% and 80%, with 180 reached at 45%. Starting and ending on
    // RunContact lets the roll slip into and out of the run loop.
    return PoseClip(name, W::Once, l,
                    {{0, m(RunContact())},
                     {l * 0.12f, m(b0)},
                     {l * 0.45f, m(b1)},
                     {l * 0.8f, m(b2)},
                     {l, m(RunContact())}});
}

// A slide on the back foot, leaning far back under the bar.
ClipPtr RollSlide(const char* name, bool magnet) {
    auto m = [magnet](RigPose p) { return magnet ? HoldMagnet(p) : p; };
    const float l = clip_length::down;
    RigPose slide;
    slide.body = {0, -0.9f, 0};
    // The body leans back by 55 while chest and head bend forward again, so the hero still sees
    // where he is going. The left leg reaches ahead and the right one is folded underneath.
    slide.bodyTurn = {-55, 0, 0};
    slide.chest = {10, 0, 0};
    slide.head = {25, 0, 0};
    slide.armL = {45, 0, -25};
    slide.elbowL = {-10, 0, 0};
    slide.armR = {-60, 0, 20};
    slide.elbowR = {-30, 0, 0};
    slide.legL = {-35, 0, 0};
    slide.kneeL = {5, 0, 0};
    slide.legR = {10, 0, 0};
    slide.kneeR = {110, 0, 0};
    return PoseClip(
        name, W::Once, l,
        {{0, m(RunContact())}, {l * 0.15f, m(slide)}, {l * 0.8f, m(slide)}, {l, m(RunContact())}});
}

ClipPtr RollSkis(const char* name, bool magnet) {
    const float l = clip_length::down;
    RigPose low = Surf(1);
    // On the board there is no somersault, just a deep crouch: the body drops from 0.3 to -0.55,
    // the thighs fold to -110 and the knees to 140. The head tilts back 40 against the chest's 65.
    low.body = {0, -0.55f, 0};
    low.chest = {65, -10, 0};
    low.head = {-40, -10, 0};
    low.legL = {-110, 0, -12};
    low.kneeL = {140, 0, 0};
    low.legR = {-110, 0, 12};
    low.kneeR = {140, 0, 0};
    RigPose surf = Surf(0);
    if (magnet) {
        low = HoldMagnet(low);
        surf = HoldMagnet(surf);
    }
    return PoseClip(name, W::Once, l, {{0, surf}, {l * 0.15f, low}, {l * 0.8f, low}, {l, surf}});
}

// A side step to the right (the left one is its mirror): a lean into the move and a push off.
RigPose LeanRight(RigPose base, float lean) {
    // The lean is added to the tilt the pose already has, and the head gives back 40% of it to
    // stay more upright. Ride(1) with a lean of 25 goes from a tilt of 3 to -22, and its head
    // turns 10 the other way.
    base.bodyTurn = {base.bodyTurn.x, base.bodyTurn.y, base.bodyTurn.z - lean};
    base.head = {base.head.x, base.head.y, base.head.z + 0.4f * lean};
    return base;
}

ClipPtr SideClip(const char* name, float length, RigPose base, float lean, bool left, RigPose push) {
    // `push` is the pose at the height of the step, 40% into the clip, and `base` is what the clip
    // leaves and returns to. Pass the first pose of the matching run loop as `base` so that the
    // step joins it cleanly.
    RigPose mid = LeanRight(push, lean);
    // The stride goes on with the same foot whichever way the step goes; only the lean is mirrored.
    if (left) mid = Mirror(mid);
    return PoseClip(name, W::Once, length, {{0, base}, {length * 0.4f, mid}, {length, base}});
}

RigPose StepPush(bool magnet) {
    RigPose p = RunPassing();
    // The right leg is thrown out 22 degrees to the side while the left takes the weight, and the
    // left arm swings wide for balance.
    p.legR = {-10, 0, 22};
    p.kneeR = {35, 0, 0};
    p.legL = {-20, 0, 4};
    p.kneeL = {40, 0, 0};
    p.armL = {-20, 0, -55};
    p.armR = {10, 0, 25};
    return magnet ? HoldMagnet(p) : p;
}

RigPose Magnetised(RigPose p, bool magnet) {
    return magnet ? HoldMagnet(p) : p;
}

ClipPtr FallClip(const char* name, RigPose from, bool magnet) {
    // Begin with the pose of whatever is interrupted, so that the change into the fall doesn't
    // show. The clip ends on the neutral flail and holds no landing of its own.
    const float l = clip_length::fall;
    return PoseClip(name, W::Once, l,
                    {{0, Magnetised(from, magnet)},
                     {l * 0.35f, Magnetised(Flail(1), magnet)},
                     {l * 0.7f, Magnetised(Flail(-1), magnet)},
                     {l, Magnetised(Flail(0), magnet)}});
}

ClipPtr FallSkisClip(const char* name, bool magnet) {
    const float l = clip_length::fall;
    RigPose wobbleA = Surf(1), wobbleB = Surf(-1);
    // The rider tips 10 degrees one way and then the other, still turned 25 on the board, and
    // throws up the left arm and then the right. With the magnet the right arm stays out in front
    // instead.
    wobbleA.bodyTurn = {0, 25, 10};
    wobbleA.armL = {-60, 0, -90};
    wobbleB.bodyTurn = {0, 25, -10};
    wobbleB.armR = {-60, 0, 90};
    return PoseClip(name, W::Once, l,
                    {{0, Magnetised(Surf(0), magnet)},
                     {l * 0.35f, Magnetised(wobbleA, magnet)},
                     {l * 0.7f, Magnetised(wobbleB, magnet)},
                     {l, Magnetised(Surf(0.5f), magnet)}});
}

// Knocked down: the body turns about x by `turn` and settles flat on the ground.
ClipPtr DieClip(const char* name, float turn, float spin) {
    const float l = clip_length::die;
    RigPose hit = RunContact();
    // The hit has a quarter of the turn and the fall 95% of it. For a turn of -90 that is -22.5,
    // then -85.5, then flat at -90. A negative turn ends on the back and a positive one face down;
    // the sign also picks the way the body slides and how the head snaps.
    hit.bodyTurn = {turn * 0.25f, spin * 0.3f, 0};
    hit.armL = {-100, 0, -30};
    hit.armR = {-100, 0, 30};
    hit.head = {turn > 0 ? 20.0f : -30.0f, 0, 0};
    RigPose falling = Flail(1);
    falling.bodyTurn = {turn * 0.95f, spin * 0.85f, 0};
    falling.body = {0, -0.9f, turn < 0 ? -0.4f : 0.4f};
    RigPose flat;
    flat.bodyTurn = {turn, spin, 0};
    flat.body = {0, -1.15f, turn < 0 ? -0.5f : 0.5f};
    flat.head = {0, 25, 0};
    // On the back the arms lie out to the sides; face down they are flung up past the head.
    flat.armL = turn < 0 ? Vec3{0, 0, -80} : Vec3{-165, 0, -15};
    flat.armR = turn < 0 ? Vec3{0, 0, 75} : Vec3{-165, 0, 15};
    flat.elbowL = {-20, 0, 0};
    flat.elbowR = {-20, 0, 0};
    flat.legL = {0, 0, -15};
    flat.kneeL = {15, 0, 0};
    flat.legR = {0, 0, 12};
    flat.kneeR = {25, 0, 0};
    RigPose bounce = flat;
    // A lift of 0.15 at 68% of the clip, back down at 80%. The last two keys are equal, so the
    // hero lies still to the end.
    bounce.body = {flat.body.x, -1.0f, flat.body.z};
    return PoseClip(name, W::Once, l,
                    {{0, RunContact()},
                     {l * 0.12f, hit},
                     {l * 0.4f, falling},
                     {l * 0.55f, flat},
                     {l * 0.68f, bounce},
                     {l * 0.8f, flat},
                     {l, flat}});
}

ClipPtr CaughtClip(const char* name) {
    const float l = clip_length::die;
    RigPose stumble = RunContact();
    stumble.bodyTurn = {25, 0, 0};
    stumble.armL = {-90, 0, -30};
    stumble.armR = {-90, 0, 30};
    RigPose kneel;
    // Down on the right knee with the left foot in front and both arms up. The body sinks 0.62 to
    // bring that knee to the ground, and the pose is held from 55% on.
    kneel.body = {0, -0.62f, 0};
    kneel.chest = {-5, 0, 0};
    kneel.head = {-15, 0, 0};
    kneel.armL = {-10, 0, -160};
    kneel.elbowL = {-35, 0, 0};
    kneel.armR = {-10, 0, 160};
    kneel.elbowR = {-35, 0, 0};
    kneel.legL = {-90, 0, 0};
    kneel.kneeL = {90, 0, 0};
    kneel.legR = {0, 0, 0};
    kneel.kneeR = {92, 0, 0};
    return PoseClip(name, W::Once, l,
                    {{0, RunContact()}, {l * 0.25f, stumble}, {l * 0.55f, kneel}, {l, kneel}});
}

}  // namespace

std::vector<ClipPtr> HeroClipSet::All() const {
    // The slots' own list doesn't cover the three menu clips, which this type adds. They have to
    // be included because the hero refers to them by name and the player must know them.
    std::vector<ClipPtr> all = HeroClipSlots::All();
    all.insert(all.end(), {aniIdleMenu, aniActionMenu, aniOhNoMenu});
    return all;
}

const HeroClipSet& HeroClips() {
    // Built on the first call and kept for the whole run. Heroes that take their clips from here
    // share them, so a clip must not be changed for one hero alone.
    static const HeroClipSet set = [] {
        HeroClipSet s;
        namespace len = clip_length;
        // Running loops.
        s.aniRunNormal = RunLoop("RunNormal", false);
        s.aniRunMagnet = RunLoop("RunMagnet", true);
        // SwayLoop's value becomes the bob, so the rider sinks and rises once in each loop.
        s.aniRunSkis = SwayLoop("RunSkis", len::runSkis, [](float t) { return Surf(t); });
        s.aniRunSkisMagnet =
            SwayLoop("RunSkisMagnet", len::runSkis, [](float t) { return HoldMagnet(Surf(t)); });
        s.aniRunRocket = SwayLoop("RunRocket", len::runFly, [](float t) { return Fly(t); });
        s.aniRunRocketMagnet =
            SwayLoop("RunRocketMagnet", len::runFly, [](float t) { return HoldMagnet(Fly(t)); });
        s.aniRunCable = SwayLoop("RunCable", len::runFly, [](float t) { return Ride(t); });
        s.aniRunCableMagnet = SwayLoop("RunCableMagnet", len::runFly, [](float t) {
            RigPose p = Ride(t);
            // HoldMagnet's arm at -85 would look almost like the hand on the handlebars at -70, so
            // here the magnet is raised to -120.
            p.armR = {-120, 0, 15};
            return p;
        });
        {
            // Trampoline: crouch, launch, a front somersault, then spread out at the top.
            const float l = len::runJumper;
            // The three tucks differ only in turn: 0, 180 and 360 degrees, a quarter of the clip
            // apart. The clip stops in Star, the pose in which FallJumper begins.
            RigPose crouch = Crouch(0.8f), t1 = Tuck(), t2 = Tuck(), t3 = Tuck();
            t1.bodyTurn = {0, 0, 0};
            t2.bodyTurn = {180, 0, 0};
            t3.bodyTurn = {360, 0, 0};
            s.aniRunJumper = PoseClip("RunJumper", W::Once, l,
                                      {{0, crouch},
                                       {l * 0.12f, TakeOff()},
                                       {l * 0.3f, t1},
                                       {l * 0.55f, t2},
                                       {l * 0.8f, t3},
                                       {l, Star()}});
        }
        {
            const float l = len::runBonus;
            // Ends spread out in the air like the trampoline jump, but without the somersault.
            s.aniRunBonus =
                PoseClip("RunBonus", W::Once, l,
                         {{0, RunContact()}, {l * 0.3f, Crouch(0.7f)}, {l * 0.6f, TakeOff()}, {l, Star()}});
        }
        // Jumps: two alternatives each.
        s.aniJumpNormal = {JumpTuck("JumpNormalTuck", false), JumpSplit("JumpNormalSplit", false)};
        s.aniJumpMagnet = {JumpTuck("JumpMagnetTuck", true), JumpSplit("JumpMagnetSplit", true)};
        // A single looping clip, unlike the ordinary jumps, which play through once.
        s.aniJumpPower = {JumpFlip("JumpPowerFlip", false)};
        s.aniJumpMagnetPower = {JumpFlip("JumpMagnetPowerFlip", true)};
        s.aniJumpSkis = {JumpSkisGrab("JumpSkisGrab", false), JumpSkisAir("JumpSkisAir", false)};
        s.aniJumpSkisMagnet = {JumpSkisGrab("JumpSkisMagnetGrab", true),
                               JumpSkisAir("JumpSkisMagnetAir", true)};
        s.aniJumpSkisPower = {JumpSkisSpin("JumpSkisPowerSpin", false, false),
                              JumpSkisSpin("JumpSkisPowerSpinGrab", false, true)};
        s.aniJumpSkisMagnetPower = {JumpSkisSpin("JumpSkisMagnetPowerSpin", true, false)};
        // Rolls.
        s.aniDownNormal = {RollTuck("DownNormalRoll", false), RollSlide("DownNormalSlide", false)};
        s.aniDownMagnet = {RollTuck("DownMagnetRoll", true), RollSlide("DownMagnetSlide", true)};
        s.aniDownSkis = {RollSkis("DownSkis", false)};
        s.aniDownSkisMagnet = {RollSkis("DownSkisMagnet", true)};
        // Side steps.
        const float side = len::side;
        // Left and right take the same arguments except for the flag, so change them in pairs. The
        // lean grows with the way of moving: 16 degrees on foot, 25 on board or bike, 30 with the
        // jetpack.
        s.aniLeftNormal = SideClip("LeftNormal", side, RunContact(), 16, true, StepPush(false));
        s.aniRightNormal = SideClip("RightNormal", side, RunContact(), 16, false, StepPush(false));
        s.aniLeftMagnet = SideClip("LeftMagnet", side, HoldMagnet(RunContact()), 16, true, StepPush(true));
        s.aniRightMagnet = SideClip("RightMagnet", side, HoldMagnet(RunContact()), 16, false, StepPush(true));
        s.aniLeftRocket = SideClip("LeftRocket", side, Fly(0), 30, true, Fly(1));
        s.aniRightRocket = SideClip("RightRocket", side, Fly(0), 30, false, Fly(1));
        s.aniLeftRocketMagnet =
            SideClip("LeftRocketMagnet", side, HoldMagnet(Fly(0)), 30, true, HoldMagnet(Fly(1)));
        s.aniRightRocketMagnet =
            SideClip("RightRocketMagnet", side, HoldMagnet(Fly(0)), 30, false, HoldMagnet(Fly(1)));
        // One hand leaves the handlebars and goes up. SideClip mirrors this pose for a left step,
        // so the arm on the side of the step does the waving.
        RigPose wave = Ride(1);
        wave.armR = {-20, 0, 120};
        wave.elbowR = {-40, 0, 0};
        RigPose waveMagnet = wave;
        waveMagnet.armL = {-120, 0, -15};
        RigPose rideMagnet = Ride(0);
        rideMagnet.armR = {-120, 0, 15};
        // Lean comes first and wave second in both directions, which keeps equal positions in the
        // left and right lists matched.
        s.aniLeftCable = {SideClip("LeftCableLean", side, Ride(0), 25, true, Ride(1)),
                          SideClip("LeftCableWave", side, Ride(0), 25, true, wave)};
        s.aniRightCable = {SideClip("RightCableLean", side, Ride(0), 25, false, Ride(1)),
                           SideClip("RightCableWave", side, Ride(0), 25, false, wave)};
        s.aniLeftCableMagnet = {SideClip("LeftCableMagnetLean", side, rideMagnet, 25, true, rideMagnet),
                                SideClip("LeftCableMagnetWave", side, rideMagnet, 25, true, waveMagnet)};
        s.aniRightCableMagnet = {SideClip("RightCableMagnetLean", side, rideMagnet, 25, false, rideMagnet),
                                 SideClip("RightCableMagnetWave", side, rideMagnet, 25, false, waveMagnet)};
        s.aniLeftSkis = SideClip("LeftSkis", side, Surf(0), 25, true, Surf(1));
        s.aniRightSkis = SideClip("RightSkis", side, Surf(0), 25, false, Surf(1));
        s.aniLeftSkisMagnet =
            SideClip("LeftSkisMagnet", side, HoldMagnet(Surf(0)), 25, true, HoldMagnet(Surf(1)));
        s.aniRightSkisMagnet =
            SideClip("RightSkisMagnet", side, HoldMagnet(Surf(0)), 25, false, HoldMagnet(Surf(1)));
        // Wall rides: leaning hard away from the wall for the whole ride.
        const float wall = len::wall;
        // Here `left` is the direction of the lean, which is the opposite of the side the wall is
        // on.
        auto wallClip = [wall](const char* name, bool left, bool magnet) {
            // The lean of 35 is harder than a side step's 25 and is held from 20% to 80% of the
            // clip. LeanRight builds the right-hand version, and Mirror turns it round when
            // needed.
            RigPose ride = LeanRight(Surf(1), 35);
            RigPose start = Surf(0);
            if (magnet) {
                ride = HoldMagnet(ride);
                start = HoldMagnet(start);
            }
            if (left) ride = Mirror(ride);
            return PoseClip(name, W::Once, wall,
                            {{0, start}, {wall * 0.2f, ride}, {wall * 0.8f, ride}, {wall, start}});
        };
        s.aniLeftSkisWall = wallClip("LeftSkisWall", false, false);  // a left wall pushes the lean right
        s.aniRightSkisWall = wallClip("RightSkisWall", true, false);
        s.aniLeftSkisWallMagnet = wallClip("LeftSkisWallMagnet", false, true);
        s.aniRightSkisWallMagnet = wallClip("RightSkisWallMagnet", true, true);
        // Falls.
        s.aniFallNormal = FallClip("FallNormal", RunContact(), false);
        s.aniFallMagnet = FallClip("FallMagnet", RunContact(), true);
        s.aniFallSkis = FallSkisClip("FallSkis", false);
        s.aniFallSkisMagnet = FallSkisClip("FallSkisMagnet", true);
        s.aniFallRocket = FallClip("FallRocket", Fly(0), false);
        s.aniFallCable = FallClip("FallCable", Ride(0), false);
        {
            const float l = len::fall;
            // Continues from the spread pose at the end of RunJumper, and unlike FallClip it
            // finishes with the legs reaching for the ground.
            s.aniFallJumper =
                PoseClip("FallJumper", W::Once, l, {{0, Star()}, {l * 0.5f, Flail(1)}, {l, Landing()}});
        }
        // Crashes.
        s.aniDieFront = DieClip("DieFront", -90, 0);            // thrown on the back
        s.aniDieBack = DieClip("DieBack", 90, 0);               // face down
        // A spin of 540 is one and a half turns, so the body ends up facing the other way. It has
        // turned 162 degrees at the hit and 459 while falling.
        s.aniDieBackScene = DieClip("DieBackScene", -90, 540);  // spun round and thrown back
        s.aniDieCatch = CaughtClip("DieCatch");
        // Balloon.
        {
            const float l = len::balloonLift;
            // The three balloon clips meet in Hang(0): the lift ends there, the ride loop starts
            // and ends there, and the landing leaves from it. Changing the hang at one join means
            // changing it at the others.
            s.aniMoveUp =
                PoseClip("MoveUp", W::Once, l,
                         {{0, RunContact()}, {l * 0.3f, Crouch(0.5f)}, {l * 0.6f, Hang(1)}, {l, Hang(0)}});
            s.aniDriver = SwayLoop("Driver", len::balloonRide, [](float t) { return Hang(t); });
            const float d = len::balloonLand;
            // The full crouch at 30% takes up the landing, and the hero rises through a shallower
            // one into the first pose of the run.
            s.aniMoveDown =
                PoseClip("MoveDown", W::Once, d,
                         {{0, Hang(0)}, {d * 0.3f, Crouch(1)}, {d * 0.7f, Crouch(0.4f)}, {d, RunContact()}});
        }
        // Menu poses.
        {
            const float l = len::idleMenu;
            // Slow breathing: the chest rocks 2 degrees each way, the body sinks by 0.03 and the
            // head looks 8 degrees to either side. The first pose returns at the end to close the
            // loop.
            RigPose in = Stand(), out = Stand();
            in.chest = {2, 0, 0};
            in.head = {0, 8, 0};
            out.chest = {-2, 0, 0};
            out.body = {0, -0.03f, 0};
            out.head = {-4, -8, 0};
            out.armL = {5, 0, -10};
            out.armR = {-5, 0, 10};
            s.aniIdleMenu = PoseClip("IdleMenu", W::Loop, l, {{0, in}, {l * 0.5f, out}, {l, in}});
        }
        {
            // A bouncy fist pump, ready to go.
            const float l = len::actionMenu;
            // Two pumps in each loop. The fist goes from bent in front of the body to straight
            // overhead while the figure rises from a quarter crouch to slightly above standing
            // height.
            RigPose up = Stand(), dip = Crouch(0.25f);
            up.armR = {-10, 0, 160};
            up.elbowR = {-30, 0, 0};
            up.head = {-12, 10, 0};
            up.body = {0, 0.06f, 0};
            dip.armR = {-100, 0, 20};
            dip.elbowR = {-110, 0, 0};
            dip.armL = {20, 0, -20};
            dip.head = {5, 0, 0};
            s.aniActionMenu =
                PoseClip("ActionMenu", W::Loop, l,
                         {{0, up}, {l * 0.25f, dip}, {l * 0.5f, up}, {l * 0.75f, dip}, {l, up}});
        }
        {
            // Caught out: a start backwards, hands to the head, then off into the run.
            const float l = len::ohNoMenu;
            RigPose shock = Stand();
            shock.body = {0, 0.15f, -0.1f};
            shock.bodyTurn = {-12, 0, 0};
            shock.head = {-15, 0, 0};
            shock.armL = {-150, 0, -35};
            // Bending the elbows by 110 brings the raised hands back to the head.
            shock.elbowL = {-110, 0, 0};
            shock.armR = {-150, 0, 35};
            shock.elbowR = {-110, 0, 0};
            shock.legL = {-25, 0, -6};
            shock.kneeL = {20, 0, 0};
            shock.legR = {10, 0, 6};
            // The shock is held from 20% to 65%. The clip ends on RunContact, the first pose of
            // RunNormal, so the run can follow without a jump.
            s.aniOhNoMenu =
                PoseClip("OhNoMenu", W::Once, l,
                         {{0, Stand()}, {l * 0.2f, shock}, {l * 0.65f, shock}, {l, RunContact()}});
        }
        // Look-back: two strides with the chest and head turned over the shoulder.
        {
            const float l = len::seeSide;
            // Changes the turn of the chest but keeps its forward lean. It goes on after Mirror,
            // so the hero looks to the same side on both strides; mirroring afterwards would swing
            // the head across at each step.
            auto look = [](RigPose p) {
                p.chest = {p.chest.x, -30, 0};
                p.head = {-5, -60, 0};
                return p;
            };
            // Eight equal steps make two full run cycles. The first key and the last two are plain
            // running poses, so the head turns out and comes back within the clip.
            s.aniSideLeft = PoseClip("SideLeft", W::Once, l,
                                     {{0, RunContact()},
                                      {l * 0.125f, look(RunPassing())},
                                      {l * 0.25f, look(Mirror(RunContact()))},
                                      {l * 0.375f, look(Mirror(RunPassing()))},
                                      {l * 0.5f, look(RunContact())},
                                      {l * 0.625f, look(RunPassing())},
                                      {l * 0.75f, look(Mirror(RunContact()))},
                                      {l * 0.875f, Mirror(RunPassing())},
                                      {l, RunContact()}});
            // Written out with opposite signs because mirroring the whole left clip would also
            // swap the feet. This way both clips begin on the same foot as the run loop.
            auto lookRight = [](RigPose p) {
                p.chest = {p.chest.x, 30, 0};
                p.head = {-5, 60, 0};
                return p;
            };
            s.aniSideRight = PoseClip("SideRight", W::Once, l,
                                      {{0, RunContact()},
                                       {l * 0.125f, lookRight(RunPassing())},
                                       {l * 0.25f, lookRight(Mirror(RunContact()))},
                                       {l * 0.375f, lookRight(Mirror(RunPassing()))},
                                       {l * 0.5f, lookRight(RunContact())},
                                       {l * 0.625f, lookRight(RunPassing())},
                                       {l * 0.75f, lookRight(Mirror(RunContact()))},
                                       {l * 0.875f, Mirror(RunPassing())},
                                       {l, RunContact()}});
        }
        {
            // The hop onto the board: up with the knees tucked, down into the riding stance.
            const float l = len::callSkis;
            RigPose hop = Tuck();
            // The body is 0.6 up at half time, clear of the deck's 0.3. Surf(1) then bends the
            // knees for the landing, and Surf(0) is the first pose of RunSkis.
            hop.body = {0, 0.6f, 0};
            hop.armL = {-20, 0, -100};
            hop.armR = {-20, 0, 100};
            s.aniCallSkis = PoseClip("CallSkis", W::Once, l,
                                     {{0, RunContact()},
                                      {l * 0.2f, Crouch(0.6f)},
                                      {l * 0.5f, hop},
                                      {l * 0.8f, Surf(1)},
                                      {l, Surf(0)}});
        }
        return s;
    }();
    return set;
}

void AddHeroClips(Animation& player, const HeroClipSet& clips) {
    // Empty slots are skipped, so a set that is only partly filled can be added too.
    for (const ClipPtr& clip : clips.All())
        if (clip) player.AddClip(clip);
}

void ApplyHeroClips(HeroController& hero, const HeroClipSet& c) {
    // Only the clip slots are the hero's; the set's menu clips are copied by name below.
    static_cast<HeroClipSlots&>(hero) = static_cast<const HeroClipSlots&>(c);
    // The three menu clips must be set before this is called, since their names are read without a
    // check. The hero keeps names here, not clips, so they work only once the player has those
    // clips.
    hero.aniIdleMenu = c.aniIdleMenu->name();
    hero.aniActionMenu = c.aniActionMenu->name();
    hero.aniOhNoMenu = c.aniOhNoMenu->name();
    // A hero without an Animation still gets its slots and names, but nothing is registered. If
    // its player is attached later, AddHeroClips has to be called for it then.
    if (Animation* player = hero.aniHero.Get()) AddHeroClips(*player, c);
}

}  // namespace qr::characters
