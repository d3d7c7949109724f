/*
 * Builds the state machine that an Animator runs. Names are resolved to indices as soon as they
 * are given, so states must be added before the transitions that use them, and parameters before
 * the conditions that test them. A missing name is logged and leaves a transition that is not
 * taken, so the chained calls after it still work. NewTransition files the usable ones by source
 * state or in the any-state list.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <utility>

#include "engine/io/log.h"

namespace qr {

// ---- states ----

AnimatorState& AnimatorState::SetSpeed(float speed) {
    // Negative values and NaN also end up as 0, at which the state's play head stands still.
    speed_ = speed > 0 ? speed : 0;  // a state machine only plays forwards
    return *this;
}

AnimatorState& AnimatorState::SetLoop(bool loop) {
    loop_ = loop;
    return *this;
}

AnimatorState& AnimatorState::AddEvent(float time, bool normalized, MethodKey method,
                                       Component* (*find)(const GameObject&)) {
    AnimatorEvent event;
    event.time = time > 0 ? time : 0;
    event.normalized = normalized;
    event.method = method;
    event.findTarget = find;
    events_.push_back(event);
    // PlayTo walks this list from the front, so sorting makes events within a pass fire in time
    // order. Comparing in seconds lets normalized and plain times mix, and the stable sort keeps
    // events at the same time in the order they were added.
    std::stable_sort(events_.begin(), events_.end(), [this](const AnimatorEvent& a, const AnimatorEvent& b) {
        return EventSeconds(a) < EventSeconds(b);
    });
    return *this;
}

// ---- transitions ----

AnimatorTransition& AnimatorTransition::Add(std::string_view parameter, ConditionMode mode, float threshold) {
    AnimatorCondition condition;
    // An unknown name is stored as -1 instead of being left out. Leaving it out would loosen the
    // transition, and one left with no conditions at all would fire at the end of the clip.
    condition.parameter = owner_ ? owner_->ParameterIndex(parameter) : -1;
    condition.mode = mode;
    condition.threshold = threshold;
    if (condition.parameter < 0) Log::Error("animator transition: no parameter named \"", parameter, "\"");
    conditions_.push_back(condition);
    return *this;
}

AnimatorTransition& AnimatorTransition::When(std::string_view parameter) {
    return Add(parameter, ConditionMode::If, 0);
}
AnimatorTransition& AnimatorTransition::WhenNot(std::string_view parameter) {
    return Add(parameter, ConditionMode::IfNot, 0);
}
AnimatorTransition& AnimatorTransition::WhenGreater(std::string_view parameter, float threshold) {
    return Add(parameter, ConditionMode::Greater, threshold);
}
AnimatorTransition& AnimatorTransition::WhenLess(std::string_view parameter, float threshold) {
    return Add(parameter, ConditionMode::Less, threshold);
}
AnimatorTransition& AnimatorTransition::WhenEquals(std::string_view parameter, int value) {
    return Add(parameter, ConditionMode::Equals, static_cast<float>(value));
}
AnimatorTransition& AnimatorTransition::WhenNotEqual(std::string_view parameter, int value) {
    return Add(parameter, ConditionMode::NotEqual, static_cast<float>(value));
}

AnimatorTransition& AnimatorTransition::AtExitTime(float normalizedTime) {
    hasExitTime_ = true;
    // Measured in passes and may exceed 1. In a 2 second state, 1.5 means 3 seconds: a loop first
    // leaves halfway through its second pass, and a state that does not loop holds its last frame
    // for a second before leaving.
    exitTime_ = normalizedTime > 0 ? normalizedTime : 0;
    return *this;
}

AnimatorTransition& AnimatorTransition::WithDelay(float seconds) {
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}

AnimatorTransition& AnimatorTransition::AllowTransitionToSelf(bool allow) {
    canTransitionToSelf_ = allow;
    return *this;
}

// ---- controller ----

int AnimatorController::AddParameter(std::string name, ParameterType type, float defaultValue) {
    // Adding a name again returns the existing index; the first type and default value stay.
    if (int existing = ParameterIndex(name); existing >= 0) return existing;
    parameters_.push_back({std::move(name), type, defaultValue});
    return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddTrigger(std::string name) {
    return AddParameter(std::move(name), ParameterType::Trigger, 0);
}
int AnimatorController::AddBool(std::string name, bool defaultValue) {
    return AddParameter(std::move(name), ParameterType::Bool, defaultValue ? 1.0f : 0.0f);
}
int AnimatorController::AddInt(std::string name, int defaultValue) {
    return AddParameter(std::move(name), ParameterType::Int, static_cast<float>(defaultValue));
}
int AnimatorController::AddFloat(std::string name, float defaultValue) {
    return AddParameter(std::move(name), ParameterType::Float, defaultValue);
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

AnimatorState& AnimatorController::AddState(std::string name, ClipPtr clip) {
    if (int existing = StateIndex(name); existing >= 0) {
        Log::Error("animator controller: state \"", name, "\" added twice; the second replaces the first");
        AnimatorState& state = states_[static_cast<std::size_t>(existing)];
        // Replacing in place keeps the state's index, so transitions already made to and from it
        // still apply. Speed, events and an earlier SetLoop are lost.
        state = AnimatorState{};
        state.name_ = std::move(name);
        state.clip_ = std::move(clip);
        state.loop_ = state.clip_ && (state.clip_->wrapMode() == WrapMode::Loop ||
                                      state.clip_->wrapMode() == WrapMode::PingPong);
        return state;
    }
    AnimatorState& state = states_.emplace_back();
    state.name_ = std::move(name);
    state.clip_ = std::move(clip);
    // Looping follows the clip's wrap mode; Default, Once and ClampForever all count as not
    // looping, and SetLoop can change that afterwards.
    state.loop_ = state.clip_ && (state.clip_->wrapMode() == WrapMode::Loop ||
                                  state.clip_->wrapMode() == WrapMode::PingPong);
    // Grows in step with states_, which lets TransitionsFrom check an index against stateCount
    // alone.
    fromState_.emplace_back();
    // The first state added is the default until SetDefaultState names another.
    if (defaultState_ < 0) defaultState_ = 0;
    return state;
}

void AnimatorController::SetDefaultState(std::string_view name) {
    int index = StateIndex(name);
    if (index < 0) {
        Log::Error("animator controller: no state named \"", name, "\" to be the default");
        return;
    }
    defaultState_ = index;
}

int AnimatorController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name_ == name) return static_cast<int>(i);
    return -1;
}

AnimatorTransition& AnimatorController::NewTransition(int from, int to) {
    // The lists below store pointers to this element, so transitions_ needs a container that does
    // not move its elements as it grows.
    AnimatorTransition& transition = transitions_.emplace_back();
    // Gives Add a way to look up parameter names.
    transition.owner_ = this;
    transition.from_ = from;
    transition.to_ = to;
    if (to < 0) return transition;  // kept so the builder chain still works; never taken
    if (from == AnimatorTransition::kAnyState) {
        anyState_.push_back(&transition);
    } else {
        // The order of adding is the priority, since the Animator takes the first transition in
        // this list whose conditions hold.
        fromState_[static_cast<std::size_t>(from)].push_back(&transition);
    }
    return transition;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
    int a = StateIndex(from), b = StateIndex(to);
    if (a < 0 || b < 0) {
        Log::Error("animator controller: transition \"", from, "\" -> \"", to, "\" names a missing state");
        // The -1 target keeps this transition out of both lists, so conditions chained onto it
        // have no effect.
        return NewTransition(AnimatorTransition::kAnyState, -1);
    }
    return NewTransition(a, b);
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view to) {
    int b = StateIndex(to);
    if (b < 0) Log::Error("animator controller: any-state transition to missing state \"", to, "\"");
    return NewTransition(AnimatorTransition::kAnyState, b);
}

const std::vector<const AnimatorTransition*>& AnimatorController::TransitionsFrom(int state) const {
    // The result is a reference, so the empty list for an index out of range must outlive the
    // call.
    static const std::vector<const AnimatorTransition*> none;
    if (state < 0 || state >= stateCount()) return none;
    return fromState_[static_cast<std::size_t>(state)];
}

}  // namespace qr
