// CreatePoolTerrains: builds every segment of every scene once, one per physics step while the loading
// bar runs, and keeps them hidden under the pool object, which survives the switch to the main scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/track/list_code_terrain.h"

namespace qr {

// A segment template: the registered template name and the code its TerrainInformation carries.
struct TerrainTemplate {
    std::string codeTerrain;
    std::string prefab;
};

class CreatePoolTerrains : public Component {
  public:
    std::vector<TerrainTemplate> listTypeTerrain;
    std::vector<ListCodeTerrain> listSceneTerrain;
    std::vector<ListUseTerrain> listUseTerrain;
    int totalObject = 0;
    int runTime = 0;
    bool mesStart = false;
    int indexI = 0;
    int indexJ = 0;
    std::vector<Ref<GameObject>> listTerrainNow;

    void CallStart();
    float GetPercent() const {
        return totalObject > 0 ? static_cast<float>(runTime) / static_cast<float>(totalObject) : 0.0f;
    }
    bool IsComplete() const { return mesStart && runTime >= totalObject; }

    void FixedUpdate() override;

  private:
    GameObject* BuildOne(const std::string& code);
};

}  // namespace qr
