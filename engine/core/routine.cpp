/*
 * Runs the coroutines of components: Start takes a new one to its first wait, and each ResumeDue
 * pass resumes those whose wait is over. An entry holds the root frame, but the wait that counts
 * belongs to the innermost awaited child, found by Leaf. Ending takes two steps: Finish destroys
 * the frame and Compact later removes the entry, so positions in the list hold during a pass.
 * Coroutine frames come from free lists by size class, and the clock that awaitables read is
 * shared by all runners.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/io/log.h"

namespace qr {

std::uint64_t RoutineClock::frame = 0;
double RoutineClock::gameTime = 0;
double RoutineClock::realTime = 0;

namespace {
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

struct FreeNode {
    FreeNode* next;
};
FreeNode* freeLists[kClasses] = {};
}  // namespace

// Sizes round up to whole 64-byte classes: 100 bytes gives (100 + 63) / 64 = 2, a 128-byte block.
// Class 32 and above go to the global heap.
void* RoutineFramePool::Allocate(std::size_t size) {
    std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
    if (cls >= kClasses) return ::operator new(size);
    if (FreeNode* node = freeLists[cls]) {
        freeLists[cls] = node->next;
        return node;
    }
    return ::operator new(cls* kClassBytes);
}

// The size must be the one given to Allocate, since the class is worked out from it again.
void RoutineFramePool::Free(void* memory, std::size_t size) {
    std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
    if (cls >= kClasses) {
        ::operator delete(memory);
        return;
    }
    auto* node = static_cast<FreeNode*>(memory);
    // The link is written into the freed block itself, so the list needs no memory of its own.
    node->next = freeLists[cls];
    freeLists[cls] = node;
}

RoutineRunner::~RoutineRunner() {
    for (Entry& e : routines_)
        if (e.root) e.root.destroy();
}

Routine::Handle RoutineRunner::Leaf(Routine::Handle root) {
    Routine::Handle h = root;
    while (h.promise().child)
        h = h.promise().child;
    return h;
}

bool RoutineRunner::Ready(const WaitState& wait, std::uint64_t frame, double gameTime, double realTime) {
    if (frame <= wait.frame) return false;  // every wait spans at least one frame
    switch (wait.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameTime:
            // The slack lets a wait until 0.5 end at 0.4999995, when summed frame times fall just
            // short.
            return gameTime + kTimeEpsilon >= wait.until;
        case WaitKind::Realtime:
            return realTime + kTimeEpsilon >= wait.until;
        case WaitKind::Until:
            return wait.check(wait.predicate);
    }
    return true;
}

void RoutineRunner::SetClock() const {
    RoutineClock::frame = time_.frameCount();
    RoutineClock::gameTime = time_.timeAsDouble();
    RoutineClock::realTime = time_.unscaledTimeAsDouble();
}

RoutineId RoutineRunner::Start(Component* owner, Routine routine) {
    // On refusal `routine` still owns the frame and its destructor destroys it; the caller gets
    // the null id.
    if (!routine.Valid() || !owner || !owner->isActiveAndEnabled()) return {};
    SetClock();
    Entry entry{{nextId_++}, owner->Id(), routine.Release()};
    // Id 0 means null, so a wrapped counter skips it.
    if (nextId_ == 0) nextId_ = 1;
    routines_.push_back(entry);
    // Run to the first wait now; the vector may grow meanwhile, so address the entry by position.
    std::size_t index = routines_.size() - 1;
    Resume(routines_[index]);
    Entry& after = routines_[index];
    if (after.root && (after.root.done() || after.cancelled)) Finish(after);
    if (!iterating_) Compact();
    return entry.id;
}

void RoutineRunner::Resume(Entry& entry) {
    const RoutineId id = entry.id;
    // Starts can nest: when A starts B, running_ must go back to A once B suspends.
    RoutineId previous = running_;
    running_ = id;
    Routine::Handle leaf = Leaf(entry.root);
    leaf.resume();  // may start other routines and move the vector: `entry` is not used after this
    running_ = previous;
    for (Entry& e : routines_) {
        if (e.id == id) {
            // A child's failure is rethrown into its awaiter, so one that nobody caught ends up in
            // the root's promise.
            if (e.root && e.root.promise().failure) {
                try {
                    std::rethrow_exception(e.root.promise().failure);
                } catch (const std::exception& ex) {
                    Log::Error("routine ended by an exception: ", ex.what());
                } catch (...) {
                    Log::Error("routine ended by an unknown exception");
                }
                e.cancelled = true;
            }
            break;
        }
    }
}

// Destroying the root also destroys the Routines held in its frame, and with them their child
// frames. The emptied entry stays until Compact.
void RoutineRunner::Finish(Entry& entry) {
    if (entry.root) entry.root.destroy();
    entry.root = {};
}

void RoutineRunner::Stop(RoutineId id) {
    for (Entry& e : routines_) {
        if (e.id != id || !e.root) continue;
        if (running_ == id) {
            e.cancelled = true;  // cannot destroy a frame that is executing; the runner does it after
        } else {
            Finish(e);
        }
    }
    if (!iterating_ && running_.IsNull()) Compact();
}

void RoutineRunner::StopAllOf(ObjectId owner) {
    for (Entry& e : routines_) {
        if (e.owner != owner || !e.root) continue;
        if (running_ == e.id) {
            e.cancelled = true;
        } else {
            Finish(e);
        }
    }
    if (!iterating_ && running_.IsNull()) Compact();
}

void RoutineRunner::ResumeDue() {
    SetClock();
    // Local copies give the whole pass one clock, even if the shared values change while a routine
    // runs.
    const std::uint64_t frame = RoutineClock::frame;
    const double gameTime = RoutineClock::gameTime, realTime = RoutineClock::realTime;
    // While this is non-zero, Start, Stop and StopAllOf skip Compact, so index i stays valid
    // though the vector may grow.
    ++iterating_;
    // Routines started during this pass wait at least a frame, so only the ones present at the start run.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!routines_[i].root || routines_[i].cancelled) continue;
        auto* owner = static_cast<Component*>(ObjectRegistry::Resolve(routines_[i].owner));
        if (!owner || !owner->isActiveAndEnabled()) {
            Finish(routines_[i]);
            continue;
        }
        if (!Ready(Leaf(routines_[i].root).promise().wait, frame, gameTime, realTime)) continue;
        Resume(routines_[i]);
        SetClock();  // a routine may have run another world's loop (tests) or changed nothing: cheap either
                     // way
        Entry& e = routines_[i];
        if (e.root && (e.root.done() || e.cancelled)) Finish(e);
    }
    --iterating_;
    Compact();
}

void RoutineRunner::Compact() {
    for (Entry& e : routines_)
        if (e.cancelled && e.root && running_ != e.id) Finish(e);
    std::erase_if(routines_, [](const Entry& e) { return !e.root; });
}

std::size_t RoutineRunner::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [](const Entry& e) { return e.root && !e.cancelled; }));
}

}  // namespace qr
