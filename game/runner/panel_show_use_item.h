// PanelShowUseItem: one in-run power-up timer panel under Modules::scene.containMesItems. It counts its
// power-up's time in physics steps, shows the time left as the fill of its "RunTime" image, drops into its
// column and ends its power-up when the time is up. SetPanelShowItem creates them; a panel that ends is
// parked (hidden under the container) and the next power-up of its column takes it again, so a pickup in
// the run makes no new objects once each column has had its panels.
#pragma once

#include <span>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/state/type_items.h"

namespace qr {

namespace ui {
class Image;
}

class PanelShowUseItem : public Component {
  public:
    // Height of one row of a column; SetPanelShowItem lays slot s at y = kRowHeight × (s / 2).
    static constexpr float kRowHeight = 60;
    // The push a panel gets when it should drop (its own start, and a panel below it ending), in canvas
    // units per second, and the fall's acceleration.
    static constexpr float kDropPush = 7000;
    static constexpr float kDropGravity = 20000;
    // Time between "TriClose" and the panel's removal.
    static constexpr float kCloseSeconds = 0.3f;

    int numberSlot = 0;                       // even slots: the left column; odd: the right column
    TypeItems codeItemNow = TypeItems::coin;  // the power-up it times
    Vec2 timeUseItem{0, 0};                   // duration range in seconds
    int totalTime = 0;                        // duration in physics steps
    int runTimeCool = 0;                      // physics steps counted so far
    Ref<ui::Image> imgProgressBar;            // the child "RunTime"
    bool handleContent = true;                // ending the panel also ends its power-up

    // A new duration drawn from `newTime`; the count starts again (a second pickup restarts the time).
    void ResetTime(Vec2 newTime);
    // Ends the panel at the next physics step; `handleContentInput` false keeps its power-up running.
    void RemovePanel(bool handleContentInput);
    // Ends the power-up (when asked), lets the panels above it in its column drop one row, removes itself.
    void DestroyPanel();
    // Starts the drop toward the row of `numberSlot`.
    void PushDown();

    bool IsClosing() const { return closing_; }
    // Ended and hidden (by its end, or by the reset of a run), waiting under the container for the next
    // power-up of its column.
    bool IsParked() const;

    // Shows, or restarts, the countdown panel of an active power-up under Modules::scene.containMesItems.
    // icon: sprite name.
    static void SetPanelShowItem(TypeItems codeItem, const std::string& icon);
    // Slot for a new timer panel given the slots taken (the left column is kept free while consumables show).
    static int ChoosePanelSlot(std::span<const int> takenSlots, bool leftColumnBusy);

    void Start() override;
    void FixedUpdate() override;

  private:
    bool CountsNow() const;
    void StepDrop(float dt);
    void EndPowerUp();
    void Park();
    // Sets the panel up for `codeItem` in `slot` at `place`, as a new panel starts.
    void Open(TypeItems codeItem, int slot, Vec3 place, const std::string& icon);

    bool closing_ = false;  // "TriClose" fired, DestroyPanel due
    bool removed_ = false;  // RemovePanel asked since the last ResetTime
    bool dropping_ = false;
    bool leftColumn_ = false;  // made from the left column's template
    float dropSpeed_ = 0;      // canvas units per second, downward
};

}  // namespace qr
