// Plain records of the segment pool: a scene's codes in running order, and the pooled objects built for
// them (object i was built for code i).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace qr {

class GameObject;

class ListCodeTerrain {
  public:
    explicit ListCodeTerrain(std::vector<std::string> list) : listTerrain(std::move(list)) {}
    std::vector<std::string> listTerrain;
};

class ListUseTerrain {
  public:
    explicit ListUseTerrain(std::vector<Ref<GameObject>> list) : listTerrain(std::move(list)) {}
    std::vector<Ref<GameObject>> listTerrain;
};

}  // namespace qr
