/*
 * Builds the segment pool one segment per physics step, which spreads the cost. CallStart resets
 * the counters and totals the codes; FixedUpdate then builds, hides and stores segments until
 * runTime reaches totalObject. listUseTerrain receives one list per scene, in the order of
 * listSceneTerrain.
 */
#include "game/track/create_pool_terrains.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/log.h"
#include "game/track/terrain_information.h"

namespace qr {

void CreatePoolTerrains::CallStart() {
    indexI = 0;
    indexJ = 0;
    totalObject = 0;
    runTime = 0;
    listTerrainNow.clear();
    listUseTerrain.clear();
    for (const ListCodeTerrain& scene : listSceneTerrain)
        totalObject += static_cast<int>(scene.listTerrain.size());
    // Skip scenes without codes so the build never stalls on an empty list.
    while (indexI < static_cast<int>(listSceneTerrain.size()) &&
           listSceneTerrain[indexI].listTerrain.empty()) {
        // An empty list still takes the scene's place, so an index into listUseTerrain stays the
        // scene's index.
        listUseTerrain.emplace_back(std::vector<Ref<GameObject>>{});
        ++indexI;
    }
    mesStart = true;
}

GameObject* CreatePoolTerrains::BuildOne(const std::string& code) {
    for (const TerrainTemplate& t : listTypeTerrain) {
        if (t.codeTerrain != code) continue;
        GameObject* segment = world().Instantiate(t.prefab, transform());
        // The first template with the code decides; if it yields nothing, the placeholder below
        // stands in.
        if (segment) return segment;
        break;
    }
    // A code without a template is a configuration error; a bare placeholder keeps the indices aligned.
    Log::Error("track: no segment template for code \"", code, "\"");
    GameObject* placeholder = world().CreateObject(code, transform());
    placeholder->AddComponent<TerrainInformation>()->codeTerrain = code;
    return placeholder;
}

void CreatePoolTerrains::FixedUpdate() {
    if (!mesStart || runTime >= totalObject || indexI >= static_cast<int>(listSceneTerrain.size())) return;
    const std::vector<std::string>& codes = listSceneTerrain[indexI].listTerrain;
    GameObject* segment = BuildOne(codes[indexJ]);
    if (auto* info = segment->GetComponent<TerrainInformation>()) info->GetStart();
    segment->SetActive(false);
    listTerrainNow.emplace_back(segment);
    ++runTime;
    ++indexJ;
    if (indexJ >= static_cast<int>(codes.size())) {
        listUseTerrain.emplace_back(std::move(listTerrainNow));
        // A moved-from vector has no guaranteed contents, so it is made empty for the next scene.
        listTerrainNow = {};
        indexJ = 0;
        ++indexI;
        // With scenes of 2, 0 and 3 codes, the second step stores the first list, adds an empty
        // one here and moves on to the third scene; five steps leave three lists.
        while (indexI < static_cast<int>(listSceneTerrain.size()) &&
               listSceneTerrain[indexI].listTerrain.empty()) {
            listUseTerrain.emplace_back(std::vector<Ref<GameObject>>{});
            ++indexI;
        }
    }
}

}  // namespace qr
