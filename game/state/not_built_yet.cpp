/*
 * Fills gaps in a world's service registry with stubs for the host calls and the race room. A
 * service already registered is kept, so real implementations belong in the registry before
 * ProvideNotBuiltYetServices runs. A call on a stub does nothing except log a warning, once per
 * stub for the whole process, even across several worlds.
 */
#include "game/state/not_built_yet.h"

#include <algorithm>
#include <string_view>

#include "engine/io/log.h"
#include "game/state/host_calls.h"
#include "game/state/race_room.h"
#include "game/state/services.h"

namespace qr {

namespace {

// Says once per process that a feature was reached before it was built.
class Placeholder {
  public:
    explicit Placeholder(std::string_view feature) : feature_(feature) {}
    void Report() {
        if (reported_) return;
        reported_ = true;
        Log::Warning(feature_, ": not built yet");
    }

  private:
    // Only a view: the text must outlive the stub, as the static kServiceName constants do.
    std::string_view feature_;
    bool reported_ = false;
};

class HostCallsNotBuilt final : public IHostCalls, Placeholder {
  public:
    HostCallsNotBuilt() : Placeholder(kServiceName) {}
    void OnPanelCha() override { Report(); }
    void QuitM() override { Report(); }
    void YinSi() override { Report(); }
};

class RaceRoomNotBuilt final : public IRaceRoom, Placeholder {
  public:
    RaceRoomNotBuilt() : Placeholder(kServiceName) {}
    void ResetRoom() override { Report(); }
    void LeaveRoom() override { Report(); }
};

template <class Service, class Stub>
void ProvideIfMissing(GameServices& services) {
    // Checked while compiling: taking a service off kNotBuiltYet breaks the build until its
    // ProvideIfMissing line goes too.
    static_assert(
        std::find(kNotBuiltYet.begin(), kNotBuiltYet.end(), Service::kServiceName) != kNotBuiltYet.end(),
        "a placeholder stands only for a service on the kNotBuiltYet list");
    static Stub stub;  // stateless but for its one report; shared by every world of the process
    if (!services.Has<Service>()) services.Provide<Service>(stub);
}

}  // namespace

void ProvideNotBuiltYetServices(GameServices& services) {
    ProvideIfMissing<IHostCalls, HostCallsNotBuilt>(services);
    ProvideIfMissing<IRaceRoom, RaceRoomNotBuilt>(services);
}

}  // namespace qr
