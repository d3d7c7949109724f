// GameServices: the one registry through which the game's subsystems reach each other when neither owns
// the other (the hero reaching the run's end, the track reaching the follow camera's owner, any page
// reaching the text table). It belongs to the world: a scene builder provides each service when it builds
// the scene, and the services die with the world.
//
// Each service is an interface with a name (kServiceName) listed in ServiceList below. Get<T>() of a
// service nobody provided is a wiring fault: it is logged with the service's name and the program stops,
// so a missing piece can never look like a piece that works. The scene builders call Verify() when they
// finish, which reports every missing service at once; a test builds the real scenes and fails on any.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/world.h"

namespace qr {

class IFollowCamera;
class IRunEnd;
class ITexts;
class IMissions;
class IRivals;
class IImageLoader;
class IHostCalls;
class IRaceRoom;
class IRaceScreen;
class IBalloonRide;
class IMainScreen;
class IVideoRewards;
class ISocial;
class IShareTarget;

// Every service the game's scenes provide, in one list: its position is its slot in the registry.
template <class... T>
struct ServiceList {
    static constexpr std::size_t size = sizeof...(T);
    template <class U>
    static constexpr std::size_t IndexOf() {
        constexpr bool matches[] = {std::is_same_v<U, T>...};
        for (std::size_t i = 0; i < size; ++i)
            if (matches[i]) return i;
        return size;
    }
};
using GameServiceList =
    ServiceList<IFollowCamera, IRunEnd, ITexts, IMissions, IRivals, IImageLoader, IHostCalls, IRaceRoom,
                IRaceScreen, IBalloonRide, IMainScreen, IVideoRewards, ISocial, IShareTarget>;

class GameServices : public WorldSystem {
  public:
    explicit GameServices(World& world);

    // Makes `service` the provider of T (replacing an earlier one). Scene builders provide every service
    // when they build the scene; the provider stays alive while the world runs (a component provider
    // withdraws itself in OnDestroy, other providers are owned by the scene or the process).
    template <class T>
    void Provide(T& service) {
        slots_[Index<T>()] = &service;
    }
    // Removes `service` as the provider of T, if it is the one registered.
    template <class T>
    void Withdraw(const T& service) {
        void*& slot = slots_[Index<T>()];
        if (slot == static_cast<const void*>(&service)) slot = nullptr;
    }

    // The provider of T; a missing one stops the program with the service's name (see the file comment).
    template <class T>
    T& Get() const {
        void* service = slots_[Index<T>()];
        if (!service) Missing(T::kServiceName);
        return *static_cast<T*>(service);
    }
    template <class T>
    bool Has() const {
        return slots_[Index<T>()] != nullptr;
    }

    // The names of the services listed in GameServiceList that nobody provided.
    std::vector<std::string_view> MissingServices() const;
    // Logs every missing service; false when any is missing. The main scene's builder calls it last.
    bool Verify(std::string_view sceneName) const;
    // The same for a scene that needs only some services (the loading scene needs the texts).
    template <class... T>
    bool Require(std::string_view sceneName) const {
        return (RequireOne(sceneName, Has<T>(), T::kServiceName) & ...);
    }

    // The registry of the world (made on first use).
    static GameServices& Of(World& world) { return world.System<GameServices>(); }

  private:
    template <class T>
    static constexpr std::size_t Index() {
        constexpr std::size_t index = GameServiceList::IndexOf<T>();
        static_assert(index < GameServiceList::size, "a service must be listed in GameServiceList");
        return index;
    }
    [[noreturn]] static void Missing(std::string_view name);
    static bool RequireOne(std::string_view sceneName, bool present, std::string_view name);

    std::array<void*, GameServiceList::size> slots_{};
};

}  // namespace qr
