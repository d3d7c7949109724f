// Calls the hero makes into pieces of the run that live in other components: the follow camera, the race
// room, the balloon ride and the bonus road. Each owner installs its calls when it is created; an unset
// call does nothing, so the hero runs headless without them.
#pragma once

namespace qr {

class GameObject;
class HeroController;

struct RunnerSeams {
    // Follow camera (CameraController). resetTimeFollow: back to its own follow time. setTimeFollow: the
    // public follow time. setObjectFollow: follow this object. pitchDown: lower the camera's pitch (rotation
    // about x) by `degrees`, never below 0, keeping its other angles.
    static inline void (*resetTimeFollow)() = nullptr;
    static inline void (*setTimeFollow)(float seconds) = nullptr;
    static inline void (*setObjectFollow)(GameObject* target) = nullptr;
    static inline void (*pitchDown)(float degrees) = nullptr;

    // Race room (the room manager on Modules::networkManager): ResetRoom, and leaving the room after a crash
    // in an online race.
    static inline void (*resetRoom)(GameObject& networkManager) = nullptr;
    static inline void (*leaveRoom)(GameObject& networkManager) = nullptr;

    // Balloon ride and bonus road on the runner: the balloon's per-frame step (RunFlyBalloon), the descent
    // from or end of the bonus road (SetDownBonusRoad: 0 the road ran out under the hero, 1 a crash on it).
    static inline void (*runFlyBalloon)(HeroController& hero) = nullptr;
    static inline void (*setDownBonusRoad)(HeroController& hero, int typeDown) = nullptr;

    static void ResetTimeFollow() {
        if (resetTimeFollow) resetTimeFollow();
    }
    static void SetTimeFollow(float seconds) {
        if (setTimeFollow) setTimeFollow(seconds);
    }
    static void SetObjectFollow(GameObject* target) {
        if (setObjectFollow) setObjectFollow(target);
    }
    static void PitchDown(float degrees) {
        if (pitchDown) pitchDown(degrees);
    }
    static void ResetRoom(GameObject* networkManager) {
        if (networkManager && resetRoom) resetRoom(*networkManager);
    }
    static void LeaveRoom(GameObject* networkManager) {
        if (networkManager && leaveRoom) leaveRoom(*networkManager);
    }
    static void RunFlyBalloon(HeroController& hero) {
        if (runFlyBalloon) runFlyBalloon(hero);
    }
    static void SetDownBonusRoad(HeroController& hero, int typeDown) {
        if (setDownBonusRoad) setDownBonusRoad(hero, typeDown);
    }
};

}  // namespace qr
