#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/time.h"

namespace qr {

void Scheduler::Insert(const Entry& entry) {
    auto at = std::upper_bound(entries_.begin(), entries_.end(), entry, [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    entries_.insert(at, entry);
}

void Scheduler::Schedule(Component* owner, const MethodKey& key, double due, float repeatSeconds) {
    Insert({owner->Id(), key, due, repeatSeconds > 0 ? repeatSeconds : 0.0f, nextSequence_++});
}

void Scheduler::Cancel(ObjectId owner, const MethodKey* key) {
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner && (!key || e.key == *key); });
}

bool Scheduler::IsPending(ObjectId owner, const MethodKey* key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.owner == owner && (!key || e.key == *key); });
}

void Scheduler::RunDue(double now) {
    const std::uint64_t passStart = nextSequence_;
    for (std::size_t i = 0; i < entries_.size();) {
        if (entries_[i].due > now + kTimeEpsilon) break;
        if (entries_[i].sequence >= passStart) {  // made during this pass: next frame
            ++i;
            continue;
        }
        Entry entry = entries_[i];
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        auto* owner = static_cast<Component*>(ObjectRegistry::Resolve(entry.owner));
        if (!owner) continue;  // destroyed: the call dies with it
        if (entry.repeat > 0) {
            entry.due += entry.repeat;
            entry.sequence = nextSequence_++;
            Insert(entry);
        }
        entry.key.Call(owner);
        // The call may have inserted or cancelled entries anywhere; restart from the front, which is cheap
        // because entries already run this pass are skipped by their sequence.
        i = 0;
    }
}

}  // namespace qr
