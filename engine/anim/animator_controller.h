// AnimatorController: the shared description of a state machine — parameters, states (each playing a clip
// or a tween clip), transitions and timed events. Built once in code and shared by every Animator using it
// (hold it as ControllerPtr). Per-object values (current state, parameter values) live in the Animator.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/scheduler.h"

namespace qr {

class AnimatorController;
class Component;
class GameObject;

enum class ParameterType : std::uint8_t { Trigger, Bool, Int, Float };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    float defaultValue = 0;  // bools 0/1; ints as whole numbers
};

// A call made when the play head of a state passes a time: a member function of a component on the
// animator's object, e.g. Event(1.0f, &DeactiveMessageBox::DeactiveBox) at the end of a closing animation.
struct AnimatorEvent {
    float time = 0;  // seconds, or a fraction of the state's length when normalized
    bool normalized = true;
    MethodKey method;
    Component* (*findTarget)(const GameObject&) = nullptr;  // the first component of the method's class
};

class AnimatorState {
  public:
    const std::string& name() const { return name_; }
    const ClipPtr& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length() : 0.0f; }
    float speed() const { return speed_; }
    bool loop() const { return loop_; }
    const std::vector<AnimatorEvent>& events() const { return events_; }  // in time order

    AnimatorState& SetSpeed(float speed);
    AnimatorState& SetLoop(bool loop);
    // At a fraction of the state's length (0 = on entry, 1 = at the end). In a loop: once per pass.
    template <class T>
    AnimatorState& Event(float normalizedTime, void (T::*method)()) {
        return AddEvent(normalizedTime, true, MethodKey::Of(method), &FindTarget<T>);
    }
    // At a time in seconds from entering the state.
    template <class T>
    AnimatorState& EventAt(float seconds, void (T::*method)()) {
        return AddEvent(seconds, false, MethodKey::Of(method), &FindTarget<T>);
    }

    // The event's time in seconds of this state.
    float EventSeconds(const AnimatorEvent& event) const {
        return event.normalized ? event.time * length() : event.time;
    }

  private:
    friend class AnimatorController;
    template <class T>
    static Component* FindTarget(const GameObject& object);
    AnimatorState& AddEvent(float time, bool normalized, MethodKey method,
                            Component* (*find)(const GameObject&));

    std::string name_;
    ClipPtr clip_;
    float speed_ = 1;
    bool loop_ = false;
    std::vector<AnimatorEvent> events_;
};

enum class ConditionMode : std::uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters; -1 never holds (unknown name)
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

class AnimatorTransition {
  public:
    static constexpr int kAnyState = -1;

    int from() const { return from_; }
    int to() const { return to_; }
    bool hasExitTime() const { return hasExitTime_; }
    float exitTime() const { return exitTime_; }
    float delay() const { return delay_; }
    bool canTransitionToSelf() const { return canTransitionToSelf_; }
    const std::vector<AnimatorCondition>& conditions() const { return conditions_; }

    // A trigger set, or a bool true.
    AnimatorTransition& When(std::string_view parameter);
    // A bool false.
    AnimatorTransition& WhenNot(std::string_view parameter);
    AnimatorTransition& WhenGreater(std::string_view parameter, float threshold);
    AnimatorTransition& WhenLess(std::string_view parameter, float threshold);
    AnimatorTransition& WhenEquals(std::string_view parameter, int value);
    AnimatorTransition& WhenNotEqual(std::string_view parameter, int value);
    // Also (or only, without conditions) when the state has played this fraction of its length:
    // 1 = its end. A looping state checks once per pass.
    AnimatorTransition& AtExitTime(float normalizedTime = 1.0f);
    // The switch happens this many seconds after the transition is taken; the old state plays on meanwhile.
    AnimatorTransition& WithDelay(float seconds);
    // Any-state transitions skip the state they lead to unless this is set.
    AnimatorTransition& AllowTransitionToSelf(bool allow = true);

  private:
    friend class AnimatorController;
    AnimatorTransition& Add(std::string_view parameter, ConditionMode mode, float threshold);

    AnimatorController* owner_ = nullptr;
    int from_ = kAnyState;
    int to_ = -1;  // -1: a transition whose states were not found; never taken
    bool hasExitTime_ = false;
    float exitTime_ = 1;
    float delay_ = 0;
    bool canTransitionToSelf_ = false;
    std::vector<AnimatorCondition> conditions_;
};

class AnimatorController {
  public:
    AnimatorController() = default;
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    // Parameters. Adding a name twice returns the first.
    int AddTrigger(std::string name);
    int AddBool(std::string name, bool defaultValue = false);
    int AddInt(std::string name, int defaultValue = 0);
    int AddFloat(std::string name, float defaultValue = 0);
    int ParameterIndex(std::string_view name) const;
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

    // States. The first one added is the default unless SetDefaultState says otherwise. A state without
    // a clip holds the pose it is entered with and has length 0. The state's loop flag starts from the
    // clip's wrap mode (Loop or PingPong loop).
    AnimatorState& AddState(std::string name, ClipPtr clip = nullptr);
    void SetDefaultState(std::string_view name);
    int defaultState() const { return defaultState_; }
    int StateIndex(std::string_view name) const;
    int stateCount() const { return static_cast<int>(states_.size()); }
    const AnimatorState& state(int index) const { return states_[static_cast<std::size_t>(index)]; }

    // Transitions are tried in the order they were added, any-state ones first.
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to);
    AnimatorTransition& AddAnyStateTransition(std::string_view to);
    const std::vector<const AnimatorTransition*>& TransitionsFrom(int state) const;
    const std::vector<const AnimatorTransition*>& AnyStateTransitions() const { return anyState_; }

  private:
    friend class AnimatorTransition;
    int AddParameter(std::string name, ParameterType type, float defaultValue);
    AnimatorTransition& NewTransition(int from, int to);

    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorState> states_;  // a deque keeps references from AddState valid
    std::deque<AnimatorTransition> transitions_;
    std::vector<std::vector<const AnimatorTransition*>> fromState_;  // per state, in order
    std::vector<const AnimatorTransition*> anyState_;
    int defaultState_ = -1;
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace qr

#include "engine/core/game_object.h"

namespace qr {
template <class T>
Component* AnimatorState::FindTarget(const GameObject& object) {
    return object.GetComponent<T>();
}
}  // namespace qr
