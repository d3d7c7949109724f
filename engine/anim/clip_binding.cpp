/*
 * Ties an animation clip's tracks to the objects they move, then samples the clip into them. Bind
 * looks up each track's path once and keeps the usable ones in tracks_, so Apply and ApplyBlended
 * only evaluate curves and write the results. A fade calls CaptureCurrent after Bind and before
 * the first ApplyBlended, since the blend starts from the captured values. Objects destroyed after
 * binding are skipped through their Ref handles.
 */
#include "engine/anim/clip_binding.h"

#include "engine/core/game_object.h"

namespace qr {

namespace {

// An empty path means the root itself; a path that is not found gives null, which Bind takes as a
// track to skip.
GameObject* Resolve(GameObject& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* found = root.transform()->Find(path);
    return found ? found->gameObject() : nullptr;
}

void ReadCurrent(ClipChannel channel, Transform& t, float* out) {
    switch (channel) {
        case ClipChannel::Position: {
            Vec3 p = t.localPosition();
            out[0] = p.x, out[1] = p.y, out[2] = p.z;
            break;
        }
        case ClipChannel::Scale: {
            Vec3 s = t.localScale();
            out[0] = s.x, out[1] = s.y, out[2] = s.z;
            break;
        }
        // Euler tracks are captured as a quaternion too, because ApplyBlended slerps between
        // quaternions for both rotation channels.
        case ClipChannel::Rotation:
        case ClipChannel::EulerRotation: {
            Quat q = t.localRotation();
            out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
            break;
        }
        case ClipChannel::Float:
            break;
    }
}

}  // namespace

// Each Bound keeps pointers into clip and setters rather than copies, so both must stay alive, and
// the setters vector must not reallocate, until the next Bind or Clear.
void ClipBinding::Bind(const AnimationClip& clip, GameObject& root,
                       const std::vector<FloatSetterEntry>& setters) {
    tracks_.clear();
    tracks_.reserve(clip.tracks().size());
    for (const ClipTrack& track : clip.tracks()) {
        // An empty curve evaluates to all zeros, which would for instance scale the object to
        // nothing, so such a track is left out.
        if (track.curve.empty()) continue;
        Bound bound;
        bound.track = &track;
        if (track.channel == ClipChannel::Float) {
            // The loop runs to the end, so when two entries share a name the later one with a
            // non-empty setter is used.
            for (const FloatSetterEntry& entry : setters)
                if (entry.name == track.floatName && entry.setter) bound.setter = &entry.setter;
            if (!bound.setter) {
                GameObject* object = Resolve(root, track.path);
                auto* target = object ? object->GetComponent<AnimatedFloatTarget>() : nullptr;
                if (!target) continue;
                bound.floatTarget = target;
                // AnimatedFloatTarget does not derive from Component, so dynamic_cast crosses over
                // to the object's other base. Write checks this Ref before it uses the raw
                // floatTarget pointer.
                bound.floatOwner = Ref<Component>(dynamic_cast<Component*>(target));
            }
        } else {
            GameObject* object = Resolve(root, track.path);
            if (!object) continue;
            bound.target = Ref<GameObject>(object);
        }
        tracks_.push_back(bound);
    }
    bound_ = true;
}

void ClipBinding::Clear() {
    tracks_.clear();
    bound_ = false;
}

// v must hold as many floats as the channel uses: one for Float, four for Rotation, three for the
// others.
void ClipBinding::Write(Bound& bound, const float* v) {
    const ClipChannel channel = bound.track->channel;
    if (channel == ClipChannel::Float) {
        if (bound.setter) {
            (*bound.setter)(v[0]);
        } else if (bound.floatOwner) {
            bound.floatTarget->SetAnimatedFloat(bound.track->floatName, v[0]);
        }
        return;
    }
    GameObject* object = bound.target.Get();
    if (!object) return;  // the part was destroyed since binding
    Transform& t = *object->transform();
    switch (channel) {
        case ClipChannel::Position:
            t.SetLocalPosition({v[0], v[1], v[2]});
            break;
        case ClipChannel::Scale:
            t.SetLocalScale({v[0], v[1], v[2]});
            break;
        case ClipChannel::Rotation:
            t.SetLocalRotation(Quat(v[0], v[1], v[2], v[3]));
            break;
        case ClipChannel::EulerRotation:
            t.SetLocalRotation(Quat::Euler(v[0], v[1], v[2]));
            break;
        case ClipChannel::Float:
            break;
    }
}

void ClipBinding::Apply(float time) {
    float values[KeyCurve::kMaxComponents];
    for (Bound& bound : tracks_) {
        bound.track->curve.Evaluate(time, values);
        Write(bound, values);
    }
}

void ClipBinding::CaptureCurrent() {
    for (Bound& bound : tracks_)
        if (GameObject* object = bound.target.Get())
            ReadCurrent(bound.track->channel, *object->transform(), bound.snapshot.data());
}

void ClipBinding::ApplyBlended(float time, float weight) {
    if (weight >= 1.0f) {
        Apply(time);
        return;
    }
    // Written this way round, a NaN weight also becomes 0.
    weight = weight > 0 ? weight : 0;
    float values[KeyCurve::kMaxComponents];
    for (Bound& bound : tracks_) {
        bound.track->curve.Evaluate(time, values);
        const float* from = bound.snapshot.data();
        switch (bound.track->channel) {
            case ClipChannel::Position:
            case ClipChannel::Scale:
                // With a captured 2, a clip value of 6 and a weight of 0.25 this gives 2 + 4 *
                // 0.25 = 3.
                for (int c = 0; c < 3; ++c)
                    values[c] = from[c] + (values[c] - from[c]) * weight;
                break;
            case ClipChannel::Rotation:
            case ClipChannel::EulerRotation: {
                Quat to = bound.track->channel == ClipChannel::Rotation
                              ? Quat(values[0], values[1], values[2], values[3])
                              : Quat::Euler(values[0], values[1], values[2]);
                Quat q = Quat::Slerp(Quat(from[0], from[1], from[2], from[3]), to, weight);
                if (GameObject* object = bound.target.Get()) object->transform()->SetLocalRotation(q);
                // Goes straight to the next track, because the Write below would replace the
                // blended rotation with the clip's own.
                continue;
            }
            case ClipChannel::Float:
                break;
        }
        Write(bound, values);
    }
}

}  // namespace qr
