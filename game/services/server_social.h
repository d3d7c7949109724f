// ServerSocial: the social side on the game's own score server (the "social" service). A login sends the
// name and the picture with this device's id and, once it has one, the profile's key; the first login's
// reply hands the key over and it is saved at once (Modules::profile.socialKey), so the device stays logged
// in. Every other call shows the key. The calls are form POSTs under Modules::links with the text client
// of WebRequests; they finish in BeginFrame, after WebRequests polls.
//
// Nothing is sent without a configured score server or a device id: those calls fail at once. A reply
// that does not read as what was asked is a failure, never a half-filled profile.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/web_form.h"
#include "engine/io/web_request.h"
#include "game/state/social_service.h"

namespace qr {

class ServerSocial : public WorldSystem, public ISocial {
  public:
    explicit ServerSocial(World& world);

    bool IsLoggedIn() const override;
    SocialCallPtr LogIn(const SocialLogin& login) override;
    SocialCallPtr FetchPlayer() override;
    SocialCallPtr GetScores(int limit) override;
    SocialCallPtr CreateInvitation() override;
    SocialCallPtr AcceptInvitation(std::string_view code) override;

    void BeginFrame() override;

    // A profile reply ("publicId;name;picture;accepted", a login's with ";key" after it): the identity, and
    // the key in `key` when there is one. Nothing when it does not read as one.
    static std::optional<SocialIdentity> ReadProfileReply(std::string_view reply, std::string* key = nullptr);
    // Calls waiting for their replies (tests).
    std::size_t InFlight() const { return inFlight_.size(); }

  private:
    enum class Kind { login, profile, scores, invite, accept };
    struct Exchange {
        Kind kind;
        WebRequestPtr request;
        SocialCallPtr call;
    };

    SocialCallPtr Send(Kind kind, const std::string& address, const WebForm& form);
    // The form every call but the first login carries: the device and the profile's key.
    static WebForm SignedForm();
    void Finish(Exchange& exchange);

    World& world_;
    std::vector<Exchange> inFlight_;
};

}  // namespace qr
