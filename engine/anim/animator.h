// Animator: runs an AnimatorController on one object — parameter values, the current state, its play head,
// transitions on triggers, bools, numbers and exit times, and events that call components of the object.
// Dialogs open and close through its triggers; an unscaled animator keeps running while the game is paused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_binding.h"

namespace qr {

enum class AnimatorUpdateMode : std::uint8_t {
    Normal,        // game time: stands still at time scale 0
    UnscaledTime,  // real time: runs at any time scale
};

class Animator : public AnimationDriver {
  public:
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;  // multiplies every state's speed
    // Off (the default): becoming enabled again restarts the default state with default parameters,
    // so a dialog shown again opens from its idle state.
    bool keepStateOnDisable = false;

    void SetController(ControllerPtr controller);
    const ControllerPtr& controller() const { return controller_; }

    // Parameters by name (unknown names are ignored; reads give 0/false) or by index.
    void SetTrigger(std::string_view name) { SetTrigger(IndexOf(name)); }
    void SetTrigger(int parameter);
    // Clears a trigger that no transition has used yet.
    void ResetTrigger(std::string_view name) { ResetTrigger(IndexOf(name)); }
    void ResetTrigger(int parameter);
    bool IsTriggerSet(std::string_view name) const { return Value(IndexOf(name)) != 0; }
    void SetBool(std::string_view name, bool value) { SetValue(IndexOf(name), value ? 1.0f : 0.0f); }
    bool GetBool(std::string_view name) const { return Value(IndexOf(name)) != 0; }
    void SetInteger(std::string_view name, int value) { SetValue(IndexOf(name), static_cast<float>(value)); }
    int GetInteger(std::string_view name) const { return static_cast<int>(Value(IndexOf(name))); }
    void SetFloat(std::string_view name, float value) { SetValue(IndexOf(name), value); }
    float GetFloat(std::string_view name) const { return Value(IndexOf(name)); }

    // Switches to a state at once, at a fraction of its length; false when there is no such state.
    bool Play(std::string_view stateName, float normalizedTime = 0);

    // The current state ("" and -1 before a controller is set).
    int currentState() const { return current_; }
    const std::string& currentStateName() const;
    bool IsInState(std::string_view stateName) const;
    float currentStateTime() const { return static_cast<float>(playhead_); }  // seconds since entering
    float currentStateLength() const;
    // Passes played through the state: 0.5 halfway through the first pass, 2.25 in a loop's third.
    float currentStateNormalizedTime() const;
    // A transition with a delay has been taken and the switch is still waiting.
    bool isInTransition() const { return pendingTo_ >= 0; }

    // Looks the clips' paths up again (after parts were added to or removed from the object).
    void Rebind();
    // A setter for a float name used by the clips (e.g. "alpha"); set it up once, not per frame.
    void SetFloatSetter(std::string name, std::function<void(float)> setter);

    bool usesUnscaledTime() const override { return updateMode == AnimatorUpdateMode::UnscaledTime; }
    void Tick(float deltaSeconds) override;

  protected:
    void OnEnable() override;

  private:
    int IndexOf(std::string_view name) const { return controller_ ? controller_->ParameterIndex(name) : -1; }
    float Value(int parameter) const;
    void SetValue(int parameter, float value);
    void Reset();
    void Enter(int state);
    void Take(const AnimatorTransition& transition);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    bool Candidate(const AnimatorTransition& transition) const;
    const AnimatorTransition* FindConditionTransition() const;
    const AnimatorTransition* FindExitTransition(double from, double to, bool inclusive,
                                                 double* crossing) const;
    // Moves the play head to `target`, firing the events passed on the way; false when an event
    // destroyed, disabled or redirected this animator.
    bool PlayTo(double target);
    void SamplePose();

    ControllerPtr controller_;
    std::vector<float> values_;          // one per parameter; triggers and bools 0/1
    std::vector<ClipBinding> bindings_;  // one per state, bound on first use
    std::vector<FloatSetterEntry> floatSetters_;
    int current_ = -1;
    double playhead_ = 0;  // seconds into the current state, not wrapped
    bool fresh_ = true;    // just entered: events at the entry time still fire
    int pendingTo_ = -1;
    double pendingLeft_ = 0;
    std::uint32_t serial_ = 0;  // bumped on every state change, to notice one made by an event
    bool everEnabled_ = false;
};

}  // namespace qr
