// Two network namespaces joined by a veth pair, made (and removed) by a test, with netem impairing the
// link both ways. Needs root and a kernel with netem; Make() says why when it cannot.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tests/server/rooms/lossy_udp_proxy.h"

namespace qr::rooms::testing {

class ImpairedNamespacePair {
  public:
    // The service's side and the clients' side, and the service's address as the clients reach it.
    static constexpr const char* serviceAddress = "10.213.7.1";
    static constexpr const char* clientAddress = "10.213.7.2";

    // The pair, or null and `whyNot` filled in (not root, no netns support, no netem in this kernel ...).
    static std::unique_ptr<ImpairedNamespacePair> Make(const LinkImpairment& impairment, std::string& whyNot);
    ~ImpairedNamespacePair();
    ImpairedNamespacePair(const ImpairedNamespacePair&) = delete;
    ImpairedNamespacePair& operator=(const ImpairedNamespacePair&) = delete;

    // Runs `work` on a thread inside one namespace; sockets it makes stay there whichever thread uses them.
    // False (and `work` not run) when the thread could not enter the namespace.
    bool InService(const std::function<void()>& work) const { return RunIn(serviceSide_, work); }
    bool InClients(const std::function<void()>& work) const { return RunIn(clientSide_, work); }

  private:
    ImpairedNamespacePair() = default;
    static bool RunIn(const std::string& name, const std::function<void()>& work);

    std::string serviceSide_;
    std::string clientSide_;
};

}  // namespace qr::rooms::testing
