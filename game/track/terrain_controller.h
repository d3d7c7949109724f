// TerrainController: the track streamer on the main camera. The hero never moves forward; every frame
// this component moves the segments on the track toward it by the game speed, recycles the one that has
// fallen behind and places the next one ahead. It also switches between normal scenes and bonus roads,
// ramps the speed during a run, accrues the distance score and drives the next-score-to-beat panel.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace qr {

class CreatePoolTerrains;
class TerrainInformation;
namespace ui {
class Image;
}

class TerrainController : public Component {
  public:
    int indexScenesNow = 0;
    std::vector<int> listIndexScenesNormal;
    std::vector<int> listIndexScenesBonus;
    int maxShowTerrainFront = 4;
    int maxShowTerrainBack = 4;
    int originMaxShowFront = 4;
    int originMaxShowBack = 4;
    int runFront = 1;
    std::vector<Ref<GameObject>> listShowTerrain;
    // Running totals since this controller was made (tools and tests read them; the game does not).
    long long segmentsPlaced = 0;
    long long segmentsRecycled = 0;
    int runCodeTerrain = 0;
    float pointCodeTerrain = 0;
    std::string listCodeTerrain;
    float numEditSpeed = 0.75f;
    float pointBySpeed = 1;
    float timeChangeSpeed = 3;
    float stepSpeedMove = 0.001f;
    float destanShowMore = 15;
    // Template name of the score-passed effect, and the object the effects are attached to.
    std::string effectAvatar;
    Ref<GameObject> containEffectAvatar;
    Ref<CreatePoolTerrains> poolTerrains;
    float oldSpeedGame = 1;
    int oldIndexScenesNow = -1;
    float pointFirst = 0;
    float distanEffect = 3;
    float speedEffect = 0.25f;
    float oldTimeEffect = -1000;
    float oldTimeLoad = -1000;

    // The streamer of the running main scene (one main camera).
    static inline Ref<TerrainController> current;

    void ResetTerrain();
    void SetNewScene(int indexScene);
    void SetBonusScene();
    Vec4 GetPointRunTerrain();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // Delayed steps (public so the scheduler's member keys can name them).
    void UpdateSpeedMap();
    void UpdateSpeedBack();

    // The codes on the track, nearest first, joined by ";".
    std::string GetListCodeTerrainNow() const;

  private:
    void AddNewTerrain(bool handleSafe);
    bool EnsurePool();
    void HideTrack();
    void MoveTrack(float dz);
    void UpdateHighScorePanel();
    void LoadImage(const std::string& url, ui::Image* target);
    void CreateEffectAvatar(const std::string& picture, const std::string& text);
    static TerrainInformation* Info(const Ref<GameObject>& segment);
};

}  // namespace qr
