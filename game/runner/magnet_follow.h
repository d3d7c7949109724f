// Coin attraction: MagnetController is a field on an item model the hero carries (the magnet prop, the
// shoes, the hoverboard); it scans for coins near it and hands each one it pulls a MoveToMagnet, which flies
// the coin to its target and counts it on arrival.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/runner/type_magnet.h"
#include "game/state/scene_components.h"

namespace qr {

class Collider;
class GameObject;

class MagnetController : public Component {
  public:
    // Scans run at most this often (game time): ten times a second.
    static constexpr float kScanSeconds = 0.1f;

    float radiusMagnet = 10;
    float speedMove = 0.1f;  // handed to each pulled coin: units per physics step
    float radiusEnd = 0.1f;  // handed to each pulled coin: arrival distance
    TypeMagnet typeMagnet = TypeMagnet::magnet;
    float oldTime = 0;  // game time of the last scan

    void Awake() override;
    void FixedUpdate() override;

  private:
    bool FieldWorks() const;
    void Pull(GameObject& coin, GameObject& target);

    std::vector<Collider*> hits_;  // reused scan results
};

class MoveToMagnet : public IMagnetPull {
  public:
    Ref<GameObject> myMagnet;  // what the coin flies to
    float speedMove = 0.1f;
    float radiusEnd = 0.1f;
    Ref<GameObject> oldParent;  // the coin's parent before the pull

    void Start() override;
    void FixedUpdate() override;
    // Puts the coin back in its row, hidden and ready for the next pass, and removes this component.
    void DestroyMe();

  private:
    // The coin's place in its row, put back when it is done, so the row lays it right on its next pass.
    Vec3 oldLocalPosition_;
    Quat oldLocalRotation_;
};

// Whether a pickup's body (its first child) shows; a pickup without children counts as showing.
bool BodyShows(const GameObject& item);
// A coin that can be pulled: an ItemInformation coin that is not flying already and whose body shows.
bool IsPullableCoin(const GameObject& object);

}  // namespace qr
