// TerrainInformation: the component on the root of every track segment. It indexes the segment's
// barriers and pickups once, and puts them back into their start state each time the segment is placed,
// either at once or a few objects per frame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace qr {

class TerrainInformation : public Component {
  public:
    std::string codeTerrain = "A00";
    float lengthTerrain = 5;
    std::vector<std::string> listTerrainRan;
    int percentRan = 0;
    bool supportMenu = true;
    Ref<GameObject> objectTwoSide;
    Ref<GameObject> containDisplays;
    Ref<GameObject> containInsteads;
    Ref<GameObject> coinDisplays;
    Ref<GameObject> coinInsteads;
    std::vector<Ref<GameObject>> listObjectChilds;
    std::vector<Ref<GameObject>> listDisplays;
    std::vector<Ref<GameObject>> listInsteads;
    std::vector<Vec3> listOriginPointDisplays;
    std::vector<Vec3> listOriginPointInsteads;
    int runReset = 0;
    int typeReset = 0;
    bool startReset = false;
    int handelPerTime = 10;

    // Indexes the contents; run once by the pool right after the segment is built.
    void GetStart();
    // Puts the contents back: at once when handleSafe is false, spread over the next frames when true.
    void Restart(bool handleSafe);

    void Update() override;

  private:
    void ShowTwoSide();
    void ResetDisplay(std::size_t index);
};

}  // namespace qr
