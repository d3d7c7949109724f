/*
 * Runs a controller's state machine for one object. Tick spends the frame's time in steps: it
 * waits out a delayed switch, takes a transition whose conditions hold, or plays up to the next
 * exit point; after the steps it samples the current clip once. PlayTo moves the play head and
 * fires events, whose handlers may call back into this class, so serial_ tells it when the state
 * was changed underneath. values_ and bindings_ use the controller's parameter and state indices.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qr {

namespace {
// Transitions taken within one tick, at most: a chain of exit times through very short states, or two
// states whose conditions send each other back and forth, cannot stall the frame.
constexpr int kMaxStepsPerTick = 8;
// Loop passes whose events one tick fires, at most (a tiny looping state in a long frame).
constexpr double kMaxPassesPerTick = 64;
// Slack for rounding when play head times are compared, so an exit point or event that lies on the
// end of a slice is not missed.
constexpr double kEpsilon = 1e-7;
}  // namespace

void Animator::SetController(ControllerPtr controller) {
    controller_ = std::move(controller);
    // The old bindings belong to the old controller's clips. The new list has a slot for each
    // state, even one without a clip, so that the state index can be used directly.
    bindings_.clear();
    if (controller_) {
        bindings_.resize(static_cast<std::size_t>(controller_->stateCount()));
        for (int i = 0; i < controller_->stateCount(); ++i)
            if (const auto& clip = controller_->state(i).clip())
                bindings_[static_cast<std::size_t>(i)].Reserve(*clip);
    }
    Reset();
}

void Animator::Reset() {
    values_.clear();
    current_ = -1;
    pendingTo_ = -1;
    playhead_ = 0;
    fresh_ = true;
    // Enter bumps this too, but it is not reached without a default state, and a PlayTo in
    // progress must still notice the reset.
    ++serial_;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters())
        values_.push_back(p.defaultValue);
    if (controller_->defaultState() >= 0) Enter(controller_->defaultState());
}

void Animator::OnEnable() {
    AnimationDriver::OnEnable();
    // The first enable resets even with keepStateOnDisable, so parameters set or a state played
    // before it are dropped.
    if (!everEnabled_ || !keepStateOnDisable) Reset();
    everEnabled_ = true;
}

float Animator::Value(int parameter) const {
    // IndexOf gives -1 for an unknown name or a missing controller; this check turns that into 0,
    // and the one in SetValue ignores the write.
    if (parameter < 0 || static_cast<std::size_t>(parameter) >= values_.size()) return 0;
    return values_[static_cast<std::size_t>(parameter)];
}

void Animator::SetValue(int parameter, float value) {
    if (parameter < 0 || static_cast<std::size_t>(parameter) >= values_.size()) return;
    values_[static_cast<std::size_t>(parameter)] = value;
}

void Animator::SetTrigger(int parameter) {
    // The 1 stays until a transition testing this trigger is taken or the trigger is reset, so it
    // can wait over several frames for a state that uses it.
    SetValue(parameter, 1);
}
void Animator::ResetTrigger(int parameter) {
    SetValue(parameter, 0);
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!controller_) return false;
    int index = controller_->StateIndex(stateName);
    if (index < 0) return false;
    Enter(index);
    // Must follow Enter, which zeroes the play head. A fraction of 0.25 in a 2 second state starts
    // at 0.5; events before that are skipped, while one exactly there still fires because fresh_
    // is set.
    playhead_ = std::max(0.0f, normalizedTime) * controller_->state(index).length();
    return true;
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return current_ >= 0 ? controller_->state(current_).name() : none;
}

bool Animator::IsInState(std::string_view stateName) const {
    return current_ >= 0 && currentStateName() == stateName;
}

float Animator::currentStateLength() const {
    return current_ >= 0 ? controller_->state(current_).length() : 0.0f;
}

float Animator::currentStateNormalizedTime() const {
    float length = currentStateLength();
    return length > 0 ? static_cast<float>(playhead_ / length) : 0.0f;
}

void Animator::Rebind() {
    for (ClipBinding& binding : bindings_)
        binding.Clear();
}

void Animator::SetFloatSetter(std::string name, std::function<void(float)> setter) {
    auto it = std::find_if(floatSetters_.begin(), floatSetters_.end(),
                           [&](const auto& e) { return e.name == name; });
    if (it != floatSetters_.end()) {
        it->setter = std::move(setter);
    } else {
        floatSetters_.push_back({std::move(name), std::move(setter)});
    }
    Rebind();  // bindings point into the setter list
}

// ---- the state machine ----

void Animator::Enter(int state) {
    current_ = state;
    playhead_ = 0;
    fresh_ = true;
    // A switch made by Play or by an event also cancels a delayed one that is still waiting.
    pendingTo_ = -1;
    // Counts re-entering the same state as a change, which comparing state indices would not
    // reveal.
    ++serial_;
}

// Expects a transition that passed Candidate, which has ruled out negative parameter and target
// indices. Triggers are cleared before the delay starts, so one set again during the delay is kept
// for a later transition.
void Animator::Take(const AnimatorTransition& transition) {
    for (const AnimatorCondition& c : transition.conditions())
        if (controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == ParameterType::Trigger)
            values_[static_cast<std::size_t>(c.parameter)] =
                0;  // a trigger is used up by the transition it fires
    if (transition.delay() > 0) {
        pendingTo_ = transition.to();
        pendingLeft_ = transition.delay();
    } else {
        Enter(transition.to());
    }
}

// All conditions must hold, and an empty list counts as holding. A condition whose parameter name
// was not found carries index -1 and blocks its whole transition.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions()) {
        if (c.parameter < 0) return false;
        const float v = values_[static_cast<std::size_t>(c.parameter)];
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::If:
                holds = v != 0;
                break;
            case ConditionMode::IfNot:
                holds = v == 0;
                break;
            case ConditionMode::Greater:
                holds = v > c.threshold;
                break;
            case ConditionMode::Less:
                holds = v < c.threshold;
                break;
            case ConditionMode::Equals:
                // Exact comparison is enough for whole numbers, which a float holds exactly up to
                // 16777216.
                holds = v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                holds = v != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::Candidate(const AnimatorTransition& t) const {
    if (t.to() < 0) return false;
    // Without this, an any-state transition on a bool that stays true would restart its target
    // over and over.
    if (t.from() == AnimatorTransition::kAnyState && t.to() == current_ && !t.canTransitionToSelf())
        return false;
    return ConditionsHold(t);
}

// A transition without conditions needs an exit time, or it would fire at once forever.
static bool ExitTimed(const AnimatorTransition& t) {
    return t.hasExitTime() || t.conditions().empty();
}

// The first match wins, and any-state transitions are tried before those of the current state.
const AnimatorTransition* Animator::FindConditionTransition() const {
    for (const AnimatorTransition* t : controller_->AnyStateTransitions())
        if (!ExitTimed(*t) && Candidate(*t)) return t;
    for (const AnimatorTransition* t : controller_->TransitionsFrom(current_))
        if (!ExitTimed(*t) && Candidate(*t)) return t;
    return nullptr;
}

// Finds the earliest exit point between from and to, both on the unwrapped play head. On a tie the
// first one considered stays, so any-state transitions win. crossing is written only when a
// transition is found.
const AnimatorTransition* Animator::FindExitTransition(double from, double to, bool inclusive,
                                                       double* crossing) const {
    const AnimatorState& state = controller_->state(current_);
    const double length = state.length();
    const bool looping = state.loop() && length > 0;
    const AnimatorTransition* best = nullptr;
    double bestAt = 0;
    auto consider = [&](const AnimatorTransition* t) {
        if (!ExitTimed(*t) || !Candidate(*t)) return;
        // With no exit time given, the exit point is the end of the first pass; an exit time of
        // 0.75 in a 2 second state gives 1.5.
        const double exitAt = (t->hasExitTime() ? t->exitTime() : 1.0) * length;
        double at;
        if (looping) {
            // The exit point comes round once per pass: exitAt, exitAt + length, ...
            double k = std::max(0.0, std::ceil((from - exitAt) / length - kEpsilon));
            // With length 2, exit point 0.5 and the play head at 2.6, k is ceil(1.05) = 2 and the
            // next exit is at 4.5.
            at = exitAt + k * length;
            // A play head resting on the exit point has already had its chance there, so from 2.5
            // the next exit is 4.5. A state just entered, or still at time 0, may leave at once.
            if (at < from - kEpsilon || (!inclusive && at <= from + kEpsilon && from > 0)) at += length;
            if (at > to + kEpsilon) return;
        } else {
            // Once past the exit point the transition waits only for its conditions.
            if (to + kEpsilon < exitAt) return;
            at = std::max(from, exitAt);
        }
        if (!best || at < bestAt) {
            best = t;
            bestAt = at;
        }
    };
    for (const AnimatorTransition* t : controller_->AnyStateTransitions())
        consider(t);
    for (const AnimatorTransition* t : controller_->TransitionsFrom(current_))
        consider(t);
    // The slack can put the crossing slightly outside the slice; clamping keeps the leftover time
    // in Tick from going negative.
    if (best) *crossing = std::min(std::max(bestAt, from), to);
    return best;
}

bool Animator::PlayTo(double target) {
    const double from = playhead_;
    const bool inclusive = fresh_;
    // Play head and fresh_ are updated before the events fire, so a handler that calls Play does
    // not have its new position overwritten.
    playhead_ = std::max(target, from);
    fresh_ = false;
    const AnimatorState& state = controller_->state(current_);
    if (state.events().empty()) return true;

    const std::uint32_t serial = serial_;
    const double length = state.length();
    auto passed = [&](double at) {
        // The start is left out except right after entry, because an event exactly there was fired
        // by the tick that ended on it.
        return (at > from || (inclusive && at >= from)) && at <= playhead_ + kEpsilon;
    };
    auto fire = [&](const AnimatorEvent& event) {
        if (Component* target = event.findTarget ? event.findTarget(*gameObject()) : nullptr)
            event.method.Call(target);
        // After a handler ends or changes this state, the remaining events no longer apply and
        // must not fire.
        return IsAlive() && isActiveAndEnabled() && serial_ == serial;
    };
    if (state.loop() && length > 0) {
        double firstPass = std::floor(from / length);
        // With length 2, going from 1.5 to 4.2 visits passes 0 to 2; an event at 0.5 is tried at
        // 0.5, 2.5 and 4.5, and only 2.5 fires. The cap drops later events but does not hold back
        // the play head.
        double lastPass = std::min(std::floor(playhead_ / length), firstPass + kMaxPassesPerTick);
        for (double pass = firstPass; pass <= lastPass; ++pass)
            for (const AnimatorEvent& event : state.events()) {
                double at = pass * length + state.EventSeconds(event);
                if (passed(at) && !fire(event)) return false;
            }
    } else {
        for (const AnimatorEvent& event : state.events())
            if (passed(state.EventSeconds(event)) && !fire(event)) return false;
    }
    return true;
}

void Animator::SamplePose() {
    if (current_ < 0) return;
    const AnimatorState& state = controller_->state(current_);
    if (!state.clip()) return;
    ClipBinding& binding = bindings_[static_cast<std::size_t>(current_)];
    if (!binding.isBound()) binding.Bind(*state.clip(), *gameObject(), floatSetters_);
    const float length = state.length();
    float at = static_cast<float>(playhead_);
    if (length <= 0) {
        at = 0;
    } else if (state.loop()) {
        // The play head keeps growing over the passes and is folded into the clip only here: with
        // length 2, 2.5 samples a plain loop at 0.5, and a state that does not loop at 2.
        at = state.clip()->wrapMode() == WrapMode::PingPong
                 ? Mathf::PingPong(at, length)
                 : static_cast<float>(std::fmod(playhead_, static_cast<double>(length)));
    } else {
        at = std::min(at, length);
    }
    binding.Apply(at);
}

void Animator::Tick(float deltaSeconds) {
    if (!controller_ || current_ < 0) return;
    // A negative product counts as 0, as states do not play backwards. The steps below still run
    // with no time left, so a trigger works even in a tick of zero length.
    double remaining = std::max(0.0f, deltaSeconds * speed);
    for (int step = 0; step < kMaxStepsPerTick; ++step) {
        if (pendingTo_ >= 0) {
            // A delayed transition: the old state plays on until the switch.
            const double slice = std::min(remaining, pendingLeft_);
            // The delay ignores the state's own speed, but the play head does not: with 0.05
            // seconds left and state speed 2, the delay shrinks by 0.05 while the play head moves
            // 0.1.
            const double stateSpeed = controller_->state(current_).speed();
            if (!PlayTo(playhead_ + slice * stateSpeed)) break;
            remaining -= slice;
            pendingLeft_ -= slice;
            if (pendingLeft_ > kEpsilon) break;
            Enter(pendingTo_);
            continue;
        }
        if (const AnimatorTransition* t = FindConditionTransition()) {
            Take(*t);
            // Taking a transition costs no time, so the new state's conditions are tested in the
            // same tick. If the steps run out, the rest of the time is dropped.
            continue;
        }
        const AnimatorState& state = controller_->state(current_);
        const double from = playhead_;
        const double to = from + remaining * state.speed();
        double crossing = to;
        const AnimatorTransition* exit = FindExitTransition(from, to, fresh_, &crossing);
        if (!PlayTo(exit ? crossing : to)) break;
        if (!exit) break;
        // Turns the unplayed stretch back into animator time: at state speed 2, a target of 3 and
        // a crossing at 2 leave 0.5 seconds for what follows.
        remaining = state.speed() > 0 ? (to - crossing) / state.speed() : 0.0;
        Take(*exit);
    }
    // Write the pose even when an event hid the object, so it is not left between two frames of a clip.
    if (IsAlive()) SamplePose();
}

}  // namespace qr
