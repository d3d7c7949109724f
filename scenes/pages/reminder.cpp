#include "scenes/pages/reminder.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/host/call_notifications.h"

namespace qr::pages {

void AddReminder(World& world) {
    GameObject* object = world.CreateObject("CallNotifications");
    auto* reminder = object->AddComponent<CallNotifications>();
    // Evenings on school days, late mornings at the weekend; at least four days after the last start.
    reminder->dayOfWeek = {
        {"Sunday", true, "11:00"},    {"Monday", true, "18:30"},   {"Tuesday", true, "18:30"},
        {"Wednesday", true, "18:30"}, {"Thursday", true, "18:30"}, {"Friday", true, "18:30"},
        {"Saturday", true, "11:00"},
    };
    reminder->minDate = 4;
    reminder->loopRemind = true;
}

}  // namespace qr::pages
