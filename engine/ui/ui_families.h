// The component families the canvas tells apart while it lays out and draws every widget each frame
// (see ComponentFamiliesOf in engine/core/component.h): one bit per widget type, a type's bits including
// its base's.
#pragma once

#include <cstdint>

namespace qr::ui {

enum UiFamily : std::uint32_t {
    kFamilyRectTransform = 1u << 0,
    kFamilyImage = 1u << 1,
    kFamilyText = 1u << 2,
    kFamilySelectable = 1u << 3,
    kFamilyButton = 1u << 4,
    kFamilyScrollList = 1u << 5,
    kFamilyInputField = 1u << 6,
    kFamilySlider = 1u << 7,
    kFamilyMeshModifier = 1u << 8,  // a component that is also a MeshModifier (found with a cast, rarely)
};

}  // namespace qr::ui
