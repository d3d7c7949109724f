// A device whose identifier, language and clock a test sets by hand.
#pragma once

#include <string>

#include "game/platform/device_info.h"

namespace qr {

class FakeDeviceInfo : public DeviceInfo {
  public:
    std::string id = "a1b2c3d4e5f60718";
    DeviceLanguage language = DeviceLanguage::english;
    LocalDateTime now{2025, 11, 9, 10, 30, 0};
    std::string territory;

    std::string DeviceUniqueIdentifier() override { return id; }
    DeviceLanguage SystemLanguage() override { return language; }
    LocalDateTime LocalNow() override { return now; }
    std::string SystemTerritory() override { return territory; }
};

// Installs a fake for the lifetime of the object and restores the desktop device afterwards.
class ScopedFakeDevice {
  public:
    ScopedFakeDevice() { DeviceInfo::Use(&device); }
    ~ScopedFakeDevice() { DeviceInfo::Use(nullptr); }
    ScopedFakeDevice(const ScopedFakeDevice&) = delete;
    ScopedFakeDevice& operator=(const ScopedFakeDevice&) = delete;

    FakeDeviceInfo device;
};

}  // namespace qr
