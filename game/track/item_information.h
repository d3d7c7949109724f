// ItemInformation: a pickup on the track (coin row, single coin, power-up, key, token, marker). It decides
// at each reset of its segment whether it is shown, spins while live, reveals coin rows as they come near
// and hides itself once it has fallen behind the hero.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/state/type_items.h"

namespace qr {

class ItemInformation : public Component {
  public:
    TypeItems typeItem = TypeItems::coin;
    int percentShow = 100;
    Ref<GameObject> objectOther;
    Ref<GameObject> pointFllow;
    Ref<GameObject> meshShow;
    std::string meshShowModel;  // the template meshShow was made from ("" for the pickup's own model)
    float speedRotate = 50;
    bool heightItem = false;
    std::string valueText;
    int indexText = -1;
    bool checkShowItems = false;
    bool startNow = false;

    // Decides and prepares the pickup for a fresh pass.
    void CallStart();
    // Clears startNow and turns the model back to rotation zero (collected or cleared by a revival).
    void ResetItem();

    // A coin row: coins are its children and wait hidden until the row comes near.
    bool IsCoinRow() const { return typeItem == TypeItems::coin || heightItem; }

    void Awake() override;
    void FixedUpdate() override;

  private:
    void ReplaceModel(const std::string& prefab);
    bool RevealAllowed() const;
};

}  // namespace qr
