/*
 * Moves bodies through a world of axis-aligned boxes, pushes them out of the solid ones and tells
 * components which contacts and trigger overlaps have changed. A step first refreshes the cached
 * boxes, then moves and resolves one body at a time, and only then compares the pairs it finds
 * with those of the previous step to build events. Callbacks come last, when the step's own state
 * is settled, because they may change the collider lists. Bodies are tested against colliders
 * without a body, not against each other. Two things carry over between steps: the sorted pairs,
 * which keep a contact's axis stable, and each collider's last box, which shows from which side a
 * new contact came.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

namespace qr {

namespace {

Vec3 AxisVector(int axis, float sign) {
    Vec3 v;
    v[axis] = sign;
    return v;
}

// The serial breaks ties, so boxes with the same lowest z have one fixed order however they were
// inserted. Raycast relies on that order when two hits are equally far.
bool BySweepOrder(const Collider* a, const Collider* b, float az, float bz) {
    return az < bz || (az == bz && a->registrationSerial() < b->registrationSerial());
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    statics_.reserve(1024);
    bodyColliders_.reserve(8);
    bodies_.reserve(4);
    pairs_.reserve(64);
    nextPairs_.reserve(64);
    events_.reserve(64);
    choices_.reserve(32);
    candidates_.reserve(1024);
}

// Colliders and bodies may outlive the world, so their back pointers are cleared here.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : statics_)
        c->physics_ = nullptr;
    for (Collider* c : bodyColliders_)
        c->physics_ = nullptr;
    for (Rigidbody* b : bodies_)
        b->physics_ = nullptr;
}

// ---- registration ----

Rigidbody* PhysicsWorld::FindBodyOf(const Collider* collider) const {
    // Climbs from the collider's own transform to the root, so the nearest registered body wins:
    // one on the collider's own object comes before one on its parent.
    if (bodies_.empty()) return nullptr;
    for (const Transform* t = collider->transform(); t; t = t->parent())
        for (Rigidbody* body : bodies_)
            if (body->transform() == t) return body;
    return nullptr;
}

void PhysicsWorld::Register(Collider* c) {
    if (c->physics_) return;
    c->physics_ = this;
    // The serial is given once and kept through later registrations, so a collider that is hidden
    // and shown again keeps its place in the ordering.
    if (c->serial_ == 0) c->serial_ = nextSerial_++;
    c->body_ = FindBodyOf(c);
    c->current_ = c->bounds();
    // With no earlier step to compare with, the collider counts as having been here already, so
    // ChooseAxis does not see a false movement.
    c->atLastStep_ = c->current_;
    if (c->body_) {
        auto at = std::lower_bound(bodyColliders_.begin(), bodyColliders_.end(), c,
                                   [](auto* a, auto* b) { return a->serial_ < b->serial_; });
        bodyColliders_.insert(at, c);
    } else {
        // Appending breaks the sweep order and leaves maxSpanZ_ out of date; the dirty flag makes
        // the next query sync before it searches.
        statics_.push_back(c);
        sweepDirty_ = true;
    }
}

// body_ tells which list holds the collider, so it is cleared last. An open solid contact stays in
// pairs_, and the next step reports its end if the pair is not found again.
void PhysicsWorld::Unregister(Collider* c) {
    if (c->physics_ != this) return;
    auto& list = c->body_ ? bodyColliders_ : statics_;
    // erase keeps the sweep order of the rest, so no re-sort is needed.
    auto it = std::find(list.begin(), list.end(), c);
    if (it != list.end()) list.erase(it);
    c->physics_ = nullptr;
    c->body_ = nullptr;
}

void PhysicsWorld::Register(Rigidbody* body) {
    if (body->physics_) return;
    body->physics_ = this;
    // Makes the next Integrate start from the transform's position, not from one stored in an
    // earlier registration.
    body->hasStepped_ = false;
    bodies_.push_back(body);
    ReassignBodies();
}

void PhysicsWorld::Unregister(Rigidbody* body) {
    if (body->physics_ != this) return;
    bodies_.erase(std::find(bodies_.begin(), bodies_.end(), body));
    body->physics_ = nullptr;
    ReassignBodies();
}

// Must run after bodies_ has changed, because FindBodyOf searches that list. candidates_ serves as
// scratch space while both collider lists are emptied and refilled.
void PhysicsWorld::ReassignBodies() {
    // Rare (a body appears or goes): re-derive which colliders ride on which body.
    candidates_.clear();
    candidates_.insert(candidates_.end(), statics_.begin(), statics_.end());
    candidates_.insert(candidates_.end(), bodyColliders_.begin(), bodyColliders_.end());
    statics_.clear();
    bodyColliders_.clear();
    for (Collider* c : candidates_) {
        c->body_ = FindBodyOf(c);
        (c->body_ ? bodyColliders_ : statics_).push_back(c);
    }
    std::sort(bodyColliders_.begin(), bodyColliders_.end(),
              [](auto* a, auto* b) { return a->serial_ < b->serial_; });
    candidates_.clear();
    sweepDirty_ = true;
}

// ---- sync and broad phase ----

void PhysicsWorld::Sync() {
    // The longest z extent is measured afresh, so it shrinks again once a long box is gone.
    // ForEachStaticInZ would skip boxes if this value were too small.
    float span = 0;
    for (Collider* c : statics_) {
        c->current_ = c->bounds();
        span = std::max(span, c->current_.max.z - c->current_.min.z);
    }
    for (Collider* c : bodyColliders_)
        c->current_ = c->bounds();
    maxSpanZ_ = span;
    SortSweep();
    syncedFrame_ = world_.time().frameCount();
    sweepDirty_ = false;
}

void PhysicsWorld::SortSweep() {
    // Insertion sort: the track moves as a whole, so the order barely changes from one step to the next.
    for (std::size_t i = 1; i < statics_.size(); ++i) {
        Collider* c = statics_[i];
        const float z = c->current_.min.z;
        std::size_t j = i;
        // Compares cached boxes, which Sync has to refresh first. Larger entries shift up one slot
        // until `c` fits.
        while (j > 0 && BySweepOrder(c, statics_[j - 1], z, statics_[j - 1]->current_.min.z)) {
            statics_[j] = statics_[j - 1];
            --j;
        }
        statics_[j] = c;
    }
}

// Repeated queries in one frame share one sync, unless a collider without a body was added or the
// bodies changed.
void PhysicsWorld::SyncIfStale() {
    if (sweepDirty_ || syncedFrame_ != world_.time().frameCount()) Sync();
}

void PhysicsWorld::SyncTransforms() {
    Sync();
}

// ---- the step ----

void PhysicsWorld::FixedStep(float dt) {
    if (delivering_) return;  // a callback stepped the world again: not supported, ignore
    choices_.clear();
    // Unconditional, because transforms may have moved since an earlier sync in the same frame.
    Sync();
    for (Rigidbody* body : bodies_) {
        Integrate(body, dt);
        Resolve(body);
    }
    FindPairs();
    BuildEvents();
    // Only now may the last-step boxes be replaced: ChooseAxis reads the old ones both in Resolve
    // and in FindPairs.
    for (Collider* c : statics_)
        c->atLastStep_ = c->current_;
    for (Collider* c : bodyColliders_)
        c->atLastStep_ = c->current_;
    for (Rigidbody* body : bodies_) {
        body->steppedPosition_ = body->transform()->position();
        body->hasStepped_ = true;
    }
    Deliver();
}

// Shifts the cached boxes along with the transform, so Resolve and FindPairs see the move without
// another Sync.
void PhysicsWorld::MoveBody(Rigidbody* body, Vec3 delta) {
    Transform* t = body->transform();
    t->SetPosition(t->position() + delta);
    for (Collider* c : bodyColliders_)
        if (c->body_ == body) c->current_ = c->current_.Translated(delta);
}

void PhysicsWorld::Integrate(Rigidbody* body, float dt) {
    body->previousPosition_ = body->hasStepped_ ? body->steppedPosition_ : body->transform()->position();
    const Vec3 pending = body->pendingAcceleration_;
    // Taken and cleared before the early return, so acceleration given to a kinematic or sleeping
    // body is dropped and not saved up.
    body->pendingAcceleration_ = Vec3::Zero();
    if (body->isKinematic || body->sleeping_) return;
    // Velocity is updated first and the new value moves the body. From rest with gravity -9.81 and
    // dt = 0.02, v.y becomes -0.1962 and the body sinks 0.003924, which is within the default
    // contactOffset.
    Vec3 v = body->velocity_ + (pending + (body->useGravity ? gravity : Vec3::Zero())) * dt;
    if (body->lockPositionZ) v.z = 0;
    body->velocity_ = v;
    const Vec3 delta = v * dt;
    if (delta.x != 0 || delta.y != 0 || delta.z != 0) MoveBody(body, delta);
}

// The binary search needs pairs_ sorted by key, as FindPairs leaves it. Until BuildEvents swaps
// the lists, pairs_ holds the previous step's pairs.
const PhysicsWorld::Pair* PhysicsWorld::FindOldPair(std::uint64_t key) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

PhysicsWorld::AxisChoice PhysicsWorld::ChooseAxis(std::uint64_t key, const Collider& self,
                                                  const Collider& other) {
    // A lasting contact keeps its axis, and one already decided in this step is looked up in
    // choices_. Deciding again after a push could give another axis, as the boxes have moved.
    // Trigger pairs are passed over because no axis was chosen for them.
    if (const Pair* old = FindOldPair(key); old && !old->trigger) return {key, old->axis, old->sign};
    for (const AxisChoice& c : choices_)
        if (c.key == key) return c;
    // A new contact: the side it came from is the axis along which the two were apart at the last step
    // (the one needing the least push if several); if they already overlapped, the least push overall.
    const Bounds& a = self.current_;
    const Bounds& b = other.current_;
    const Bounds& pa = self.atLastStep_;
    const Bounds& pb = other.atLastStep_;
    const float tol = contactOffset;
    AxisChoice best{key, -1, 1};
    float bestDepth = kInfinity;
    for (int ax = 0; ax < 3; ++ax) {
        float depth;
        std::int8_t sign;
        // Example: the body's box ended at z = 4.9 before a box starting at 5, and now reaches
        // 5.2. The z axis is chosen with sign -1 and depth 0.2. The tolerance lets boxes that
        // overlapped by up to contactOffset still count as apart.
        if (pa.min[ax] >= pb.max[ax] - tol) {
            sign = 1;
            depth = b.max[ax] - a.min[ax];
        } else if (pa.max[ax] <= pb.min[ax] + tol) {
            sign = -1;
            depth = a.max[ax] - b.min[ax];
        } else {
            continue;
        }
        // Feet at 0.996 on a top at 1.0 give depth 0.004, so y wins with the default offset even
        // if z would need a push of only 0.001. The break keeps z from being tried.
        if (ax == 1 && sign > 0 && depth <= tol) {
            // Resting on the other box's top, sunk by at most one step of gravity: standing on it, even
            // where it slides in from the front (the seam between two segments).
            best.axis = 1;
            best.sign = 1;
            break;
        }
        if (depth < bestDepth) {
            bestDepth = depth;
            best.axis = static_cast<std::int8_t>(ax);
            best.sign = sign;
        }
    }
    // The boxes already overlapped on all axes, for instance when a collider appears around a
    // body. With 0.3 to leave upward and 1.7 downward, the push is 0.3 up.
    if (best.axis < 0) {
        for (int ax = 0; ax < 3; ++ax) {
            const float up = b.max[ax] - a.min[ax];
            const float down = a.max[ax] - b.min[ax];
            const float depth = std::min(up, down);
            if (depth < bestDepth) {
                bestDepth = depth;
                best.axis = static_cast<std::int8_t>(ax);
                best.sign = up <= down ? 1 : -1;
            }
        }
    }
    if (best.axis < 0) best.axis = 1;  // NaN boxes: any axis, nothing will be pushed
    choices_.push_back(best);
    return best;
}

void PhysicsWorld::Resolve(Rigidbody* body) {
    if (body->isKinematic) return;
    // One push may drive the body into another box, so passes repeat until one moves nothing or
    // solverIterations is used up.
    for (int pass = 0; pass < solverIterations; ++pass) {
        bool moved = false;
        for (Collider* self : bodyColliders_) {
            if (self->body_ != body || self->isTrigger) continue;
            candidates_.clear();
            const Bounds area = self->current_;
            // Candidates are gathered from the box as it was before the pushes; a box reached only
            // through a push is picked up in the next pass.
            ForEachStaticInZ(area.min.z, area.max.z, [&](Collider* other) {
                if (!other->isTrigger && area.Intersects(other->current_)) candidates_.push_back(other);
            });
            for (Collider* other : candidates_) {
                const Bounds& a = self->current_;
                const Bounds& b = other->current_;
                // `a` refers to the live box, so this check already includes the earlier pushes of
                // this loop.
                if (!a.Intersects(b)) continue;  // an earlier push may have cleared it
                const std::uint64_t key = (std::uint64_t{self->serial_} << 32) | other->serial_;
                const AxisChoice choice = ChooseAxis(key, *self, *other);
                // The overlap is left as it is and the velocity untouched, but FindPairs still
                // reports the contact.
                if (choice.axis == 2 && body->lockPositionZ) continue;  // cannot move along the run axis
                const int ax = static_cast<unsigned char>(choice.axis);
                const float depth = choice.sign > 0 ? b.max[ax] - a.min[ax] : a.max[ax] - b.min[ax];
                // Zero depth means the faces only touch. The negated test also stops NaN from
                // reaching the transform.
                if (!(depth > 0)) continue;
                MoveBody(body, AxisVector(ax, depth * choice.sign));
                // Only motion into the face is removed: with sign +1, a y velocity of -0.1962
                // becomes 0, while an upward 5 is kept.
                if (body->velocity_[ax] * choice.sign < 0)
                    body->velocity_[ax] = 0;  // no motion into the face
                moved = true;
            }
        }
        if (!moved) break;
    }
    candidates_.clear();
}

ContactPoint PhysicsWorld::MakePoint(const Bounds& self, const Bounds& other, int axis, int sign) const {
    ContactPoint cp;
    for (int ax = 0; ax < 3; ++ax) {
        // Along the contact axis the point lies on the other box's face. On the other two it is
        // the middle of the shared range: [0, 1] and [0.4, 3] share [0.4, 1], giving 0.7.
        if (ax == axis) {
            cp.point[ax] = sign > 0 ? other.max[ax] : other.min[ax];
        } else {
            const float lo = std::max(self.min[ax], other.min[ax]);
            const float hi = std::min(self.max[ax], other.max[ax]);
            cp.point[ax] = (lo + hi) * 0.5f;
        }
    }
    cp.normal = AxisVector(axis, static_cast<float>(sign));
    // Feet at 0.995 on a top at 1.0 give -0.005; a positive value is a gap.
    cp.separation = sign > 0 ? self.min[axis] - other.max[axis] : other.min[axis] - self.max[axis];
    return cp;
}

void PhysicsWorld::FindPairs() {
    nextPairs_.clear();
    for (Collider* self : bodyColliders_) {
        // Widened so that a solid contact with a small gap is still visited. With the default
        // offset, a gap of 0.006 keeps an existing contact but does not begin one.
        const Bounds reach = self->current_.Expanded(contactOffset);
        ForEachStaticInZ(reach.min.z, reach.max.z, [&](Collider* other) {
            if (!reach.Intersects(other->current_)) return;
            const bool trigger = self->isTrigger || other->isTrigger;
            const std::uint64_t key = (std::uint64_t{self->serial_} << 32) | other->serial_;
            // A pair begins on a real overlap (touching counts); a solid contact then lasts while the two
            // stay within the contact offset, so a body resting on a box does not flicker.
            if (!self->current_.Intersects(other->current_)) {
                const Pair* old = trigger ? nullptr : FindOldPair(key);
                if (!old || old->trigger) return;
            }
            Pair p;
            p.key = key;
            p.self = self;
            p.other = other;
            p.selfRef = self;
            p.otherRef = other;
            // Handles are stored because the pair is used again in the next step, when its objects
            // may be gone.
            p.body = self->body_;
            p.bodyObject = self->body_->gameObject();
            p.selfObject = self->gameObject();
            p.otherObject = other->gameObject();
            p.trigger = trigger;
            if (!trigger) {
                // Returns the axis Resolve used if it handled this pair; a pair that merely
                // touches may be decided here for the first time.
                const AxisChoice choice = ChooseAxis(p.key, *self, *other);
                p.axis = choice.axis;
                p.sign = choice.sign;
                p.point = MakePoint(self->current_, other->current_, p.axis, p.sign);
            }
            nextPairs_.push_back(p);
        });
    }
    // The sweep yields pairs in z order, but the merge in BuildEvents and the search in
    // FindOldPair need key order.
    std::sort(nextPairs_.begin(), nextPairs_.end(),
              [](const Pair& a, const Pair& b) { return a.key < b.key; });
}

void PhysicsWorld::BuildEvents() {
    events_.clear();
    auto velocityOf = [](const Pair& p) {
        // Read after Resolve, so motion into a face is already removed. A body destroyed since the
        // pair was found counts as at rest.
        Rigidbody* body = p.body.Get();
        return body ? body->velocity_ : Vec3::Zero();
    };
    auto begin = [&](const Pair& p) {
        events_.push_back({p.trigger ? EventKind::TriggerEnter : EventKind::ContactBegin, p, velocityOf(p)});
    };
    auto end = [&](const Pair& p) {
        // Leaving a trigger produces no event.
        if (!p.trigger) events_.push_back({EventKind::ContactEnd, p, velocityOf(p)});
    };
    std::size_t i = 0, j = 0;
    // Merges two lists sorted by key. With old keys 1, 2 and new keys 2, 3, pair 1 ends, pair 2
    // stays silent and pair 3 begins.
    while (i < pairs_.size() || j < nextPairs_.size()) {
        if (j == nextPairs_.size() || (i < pairs_.size() && pairs_[i].key < nextPairs_[j].key)) {
            end(pairs_[i++]);
        } else if (i == pairs_.size() || nextPairs_[j].key < pairs_[i].key) {
            begin(nextPairs_[j++]);
        } else {
            if (pairs_[i].trigger != nextPairs_[j].trigger) {  // the trigger flag was switched meanwhile
                end(pairs_[i]);
                begin(nextPairs_[j]);
            }
            ++i;
            ++j;
        }
    }
    // This step's pairs become the old pairs of the next one. The events hold their own copies.
    pairs_.swap(nextPairs_);
    for (Pair& p : pairs_)
        p.self = p.other = nullptr;  // raw pointers do not outlive the step
    nextPairs_.clear();
}

// ---- delivery ----

namespace {

// Calls `call` on every live, enabled component of the object, re-checking after each call because a
// callback may hide or destroy the object, or add components to it.
template <class F>
void SendToObject(const Ref<GameObject>& target, F&& call) {
    GameObject* object = target.Get();
    if (!object || !object->activeInHierarchy()) return;
    // Uses an index and reads the size each time, since a callback that adds a component may move
    // the array's storage.
    for (std::size_t i = 0; i < object->components().size(); ++i) {
        Component* component = object->components()[i].get();
        if (!component->IsAlive() || !component->isActiveAndEnabled()) continue;
        if (!call(component)) return;
        if (!target.Get()) return;
    }
}

}  // namespace

void PhysicsWorld::Deliver() {
    if (events_.empty()) return;
    // Makes a nested FixedStep return at once; otherwise it would rebuild events_ while the loop
    // below walks it.
    delivering_ = true;
    // One pass per kind groups the events without sorting, and each group keeps the key order from
    // BuildEvents.
    for (EventKind kind : {EventKind::TriggerEnter, EventKind::ContactBegin, EventKind::ContactEnd})
        for (const Event& event : events_)
            if (event.kind == kind) {
                if (kind == EventKind::TriggerEnter) {
                    DeliverTrigger(event);
                } else {
                    DeliverContact(event, kind == EventKind::ContactBegin);
                }
            }
    events_.clear();
    delivering_ = false;
}

void PhysicsWorld::DeliverContact(const Event& event, bool begin) {
    const Pair& p = event.pair;
    Collision seen;  // as the body sees it
    seen.collider = p.otherRef;
    seen.gameObject = p.otherObject;
    seen.thisCollider = p.selfRef;
    seen.otherId = p.otherObject.Id();
    // The other side has no registered body and counts as still, so the difference is 0 minus the
    // body's velocity: a body falling at -2 sees the box approach at +2.
    seen.relativeVelocity = -event.bodyVelocity;
    if (begin) {
        seen.contactCount = 1;
        seen.contacts[0] = p.point;
    }
    auto toBody = [&](Component* c) {
        c->OnCollisionEnter(seen);
        return true;
    };
    auto toBodyEnd = [&](Component* c) {
        c->OnCollisionExit(seen);
        return true;
    };
    if (begin) {
        SendToObject(p.bodyObject, toBody);
        // A collider on a child object is reported there too; comparing ids avoids telling the
        // same object twice.
        if (p.selfObject.Id() != p.bodyObject.Id()) SendToObject(p.selfObject, toBody);
    } else {
        SendToObject(p.bodyObject, toBodyEnd);
        if (p.selfObject.Id() != p.bodyObject.Id()) SendToObject(p.selfObject, toBodyEnd);
    }

    Collision felt;  // as the other side sees it
    felt.collider = p.selfRef;
    felt.gameObject = p.bodyObject;
    felt.rigidbody = p.body;
    felt.thisCollider = p.otherRef;
    felt.otherId = p.bodyObject.Id();
    felt.relativeVelocity = event.bodyVelocity;
    if (begin) {
        felt.contactCount = 1;
        felt.contacts[0] = p.point;
        // The normal points toward the receiver, so a landing the body sees as +y is -y for the
        // box below.
        felt.contacts[0].normal = -p.point.normal;
    }
    // Told last. The handle is looked up again, so nothing is sent if a callback above destroyed
    // this object.
    SendToObject(p.otherObject, [&](Component* c) {
        if (begin) {
            c->OnCollisionEnter(felt);
        } else {
            c->OnCollisionExit(felt);
        }
        return true;
    });
}

void PhysicsWorld::DeliverTrigger(const Event& event) {
    const Pair& p = event.pair;
    // Each side is told of the other's collider; stop once that collider is destroyed.
    auto tell = [](const Ref<Collider>& other) {
        return [&other](Component* c) {
            // Looked up before each call, as the previous component may have destroyed the
            // collider that is about to be passed by reference.
            Collider* collider = other.Get();
            if (!collider) return false;
            c->OnTriggerEnter(*collider);
            return true;
        };
    };
    // Both sides are told, whichever of the two colliders is the trigger.
    SendToObject(p.bodyObject, tell(p.otherRef));
    if (p.selfObject.Id() != p.bodyObject.Id()) SendToObject(p.selfObject, tell(p.otherRef));
    SendToObject(p.otherObject, tell(p.selfRef));
}

}  // namespace qr
