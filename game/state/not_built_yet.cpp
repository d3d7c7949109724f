#include "game/state/not_built_yet.h"

#include <algorithm>
#include <string_view>

#include "engine/io/log.h"
#include "game/state/balloon_ride.h"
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
    std::string_view feature_;
    bool reported_ = false;
};

class BalloonRideNotBuilt final : public IBalloonRide, Placeholder {
  public:
    BalloonRideNotBuilt() : Placeholder(kServiceName) {}
    void RunFlyBalloon(HeroController&) override { Report(); }
    void SetDownBonusRoad(HeroController&, int) override { Report(); }
};

template <class Service, class Stub>
void ProvideIfMissing(GameServices& services) {
    static_assert(
        std::find(kNotBuiltYet.begin(), kNotBuiltYet.end(), Service::kServiceName) != kNotBuiltYet.end(),
        "a placeholder stands only for a service on the kNotBuiltYet list");
    static Stub stub;  // stateless but for its one report; shared by every world of the process
    if (!services.Has<Service>()) services.Provide<Service>(stub);
}

}  // namespace

void ProvideNotBuiltYetServices(GameServices& services) {
    ProvideIfMissing<IBalloonRide, BalloonRideNotBuilt>(services);
}

}  // namespace qr
