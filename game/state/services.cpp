/*
 * Matches the registry's slots against a table of names built from the service list at compile
 * time, so that an empty slot can be reported by name. Verify and RequireOne log gaps and return
 * false; Missing ends the program.
 */
#include "game/state/services.h"

#include <cstdlib>

#include "engine/io/log.h"
#include "game/state/balloon_ride.h"
#include "game/state/follow_camera.h"
#include "game/state/host_calls.h"
#include "game/state/image_loader.h"
#include "game/state/missions_service.h"
#include "game/state/pages.h"
#include "game/state/race_room.h"
#include "game/state/race_screen.h"
#include "game/state/rivals_service.h"
#include "game/state/run_end_service.h"
#include "game/state/share_target.h"
#include "game/state/social_service.h"
#include "game/state/texts.h"
#include "game/state/video_rewards.h"

namespace qr {

namespace {

template <class... T>
constexpr std::array<std::string_view, sizeof...(T)> NamesOf(ServiceList<T...>) {
    return {T::kServiceName...};
}
// Entry i names slots_[i], since both follow the order of GameServiceList.
constexpr auto kServiceNames = NamesOf(GameServiceList{});

}  // namespace

GameServices::GameServices(World&) {}

std::vector<std::string_view> GameServices::MissingServices() const {
    std::vector<std::string_view> missing;
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (!slots_[i]) missing.push_back(kServiceNames[i]);
    return missing;
}

bool GameServices::Verify(std::string_view sceneName) const {
    const std::vector<std::string_view> missing = MissingServices();
    for (std::string_view name : missing)
        Log::Error("scene ", sceneName, ": no service provides \"", name, "\"");
    return missing.empty();
}

// Hands `present` back so Require can join the results with &, which, unlike &&, evaluates every
// operand and so logs each missing service.
bool GameServices::RequireOne(std::string_view sceneName, bool present, std::string_view name) {
    if (!present) Log::Error("scene ", sceneName, ": no service provides \"", name, "\"");
    return present;
}

// Get must return a reference and has none to give, so this aborts rather than returning.
void GameServices::Missing(std::string_view name) {
    Log::Error("wiring fault: the service \"", name, "\" was used but the scene provided none");
    std::abort();
}

}  // namespace qr
