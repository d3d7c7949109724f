// A UDP relay on loopback that loses and delays datagrams, standing in for a poor mobile link where the
// kernel's netem is not available. Each client address gets its own socket toward the target, so the
// target sees one peer per client as it would without the relay. Runs on its own thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace qr::rooms::testing {

struct LinkImpairment {
    double loss = 0.05;                    // chance that a datagram is lost, each way
    std::chrono::milliseconds delay{100};  // added to every datagram, each way
    std::chrono::milliseconds jitter{20};  // plus or minus, uniformly; reorders datagrams as a real link does
    std::uint32_t seed = 1;
};

class LossyUdpProxy {
  public:
    // Relays between its own loopback port and 127.0.0.1:targetPort.
    LossyUdpProxy(std::uint16_t targetPort, LinkImpairment impairment);
    ~LossyUdpProxy();
    LossyUdpProxy(const LossyUdpProxy&) = delete;
    LossyUdpProxy& operator=(const LossyUdpProxy&) = delete;

    std::uint16_t Port() const { return port_; }
    std::uint64_t Relayed() const { return relayed_; }
    std::uint64_t Lost() const { return lost_; }

  private:
    void Run();

    std::uint16_t targetPort_;
    LinkImpairment impairment_;
    int front_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> relayed_{0};
    std::atomic<std::uint64_t> lost_{0};
    std::thread thread_;
};

}  // namespace qr::rooms::testing
