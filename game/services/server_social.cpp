/*
 * Runs the social calls as asynchronous form posts. Each public method builds a form and passes it
 * to Send, which posts it and queues the request beside a shared SocialCall that the caller keeps
 * and polls. BeginFrame looks for finished requests, and Finish turns each one into an outcome
 * with either a reason or the reply's data. Calls that cannot be sent come back already finished,
 * so callers handle both cases the same way. The saved social key links the calls: a login stores
 * it, and the others refuse to start without it.
 */
#include "game/services/server_social.h"

#include "engine/io/base64.h"
#include "engine/io/log.h"
#include "game/platform/device_info.h"
#include "game/services/web_requests.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "game/state/saved_values.h"

namespace qr {

namespace {

// The call never enters inFlight_, so BeginFrame does not touch it.
SocialCallPtr Finished(SocialOutcome outcome, std::string reason) {
    auto call = std::make_shared<SocialCall>();
    call->outcome = outcome;
    call->reason = std::move(reason);
    return call;
}

// What a refusal means, by the HTTP status the server answers with.
std::string RefusalReason(long status) {
    switch (status) {
        case 400:
            return "the service did not take what was sent";
        case 403:
            return "this device's profile needs its key";
        case 404:
            return "no such invitation";
        case 413:
            return "the picture is too large";
        case 429:
            return "too many at once; try again later";
        default:
            return "the service refused (" + std::to_string(status) + ")";
    }
}

// Empty fields are kept, so the count is one more than the number of separators: "a;;b" gives
// three fields, and empty text gives one empty field. ReadProfileReply relies on this to tell its
// two reply shapes apart by count.
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t end = text.find(';');
        fields.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return fields;
        text.remove_prefix(end + 1);
    }
}

// Lower-case digits only; an upper-case id or key is rejected.
bool IsHex(std::string_view text, std::size_t digits) {
    if (text.size() != digits) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

ServerSocial::ServerSocial(World& world) : world_(world) {
    world.System<WebRequests>();  // made first, so its poll comes before this system's BeginFrame
}

bool ServerSocial::IsLoggedIn() const {
    return !Modules::profile.socialKey.empty();
}

std::optional<SocialIdentity> ServerSocial::ReadProfileReply(std::string_view reply, std::string* key) {
    const std::vector<std::string_view> fields = SplitFields(reply);
    // The count is checked before any field is indexed. "0123456789abcdef;Ann;Null;3" has four
    // fields and reads as that id, the name Ann and 3 accepted invitations; a fifth field is the
    // key.
    if (fields.size() != 4 && fields.size() != 5) return std::nullopt;
    SocialIdentity identity;
    if (!IsHex(fields[0], 16) || fields[1].empty() || fields[1].size() > 256) return std::nullopt;
    identity.id = std::string(fields[0]);
    identity.name = std::string(fields[1]);
    identity.pictureUrl = std::string(fields[2]);
    long long accepted = 0;
    // The upper limit fits an int, so the narrowing below loses nothing.
    if (!ParseWholeNumber(fields[3], 0, 1'000'000'000, accepted)) return std::nullopt;
    identity.invitesAccepted = static_cast<int>(accepted);
    if (fields.size() == 5) {
        // An empty fifth field is valid and means no key was handed over; a non-empty one must be
        // exactly 64 hex digits.
        if (!fields[4].empty() && !IsHex(fields[4], 64)) return std::nullopt;
        if (key) *key = std::string(fields[4]);
    }
    return identity;
}

WebForm ServerSocial::SignedForm() {
    WebForm form;
    form.Add("idUser", DeviceInfo::Current().DeviceUniqueIdentifier());
    // Before the first login the key is empty, and the field is sent all the same.
    form.Add("key", Modules::profile.socialKey);
    return form;
}

SocialCallPtr ServerSocial::Send(Kind kind, const std::string& address, const WebForm& form) {
    if (Modules::links.scoreServer.empty()) return Finished(SocialOutcome::failed, "no score server");
    if (DeviceInfo::Current().DeviceUniqueIdentifier() == "Null")
        return Finished(SocialOutcome::failed, "no device id");
    auto call = std::make_shared<SocialCall>();
    // The call is shared between this queue and the caller, so the exchange can finish even if the
    // caller has dropped its pointer.
    inFlight_.push_back({kind, world_.System<WebRequests>().text().Post(address, form), call});
    return call;
}

SocialCallPtr ServerSocial::LogIn(const SocialLogin& login) {
    WebForm form = SignedForm();
    form.Add("name", login.name);
    // Form fields are text, so the image bytes go as base64; without a picture the field is left
    // out altogether.
    if (!login.picture.empty()) form.Add("picture", EncodeBase64(login.picture));
    return Send(Kind::login, Modules::links.linkSocialLogin, form);
}

SocialCallPtr ServerSocial::FetchPlayer() {
    // Without a key the call ends here as refused, not failed, and nothing is posted.
    if (!IsLoggedIn()) return Finished(SocialOutcome::refused, "not logged in");
    return Send(Kind::profile, Modules::links.linkSocialProfile, SignedForm());
}

SocialCallPtr ServerSocial::GetScores(int limit) {
    if (!IsLoggedIn()) return Finished(SocialOutcome::refused, "not logged in");
    WebForm form = SignedForm();
    form.Add("limit", static_cast<long long>(limit));
    return Send(Kind::scores, Modules::links.linkSocialScores, form);
}

SocialCallPtr ServerSocial::CreateInvitation() {
    if (!IsLoggedIn()) return Finished(SocialOutcome::refused, "not logged in");
    return Send(Kind::invite, Modules::links.linkSocialInvite, SignedForm());
}

SocialCallPtr ServerSocial::AcceptInvitation(std::string_view code) {
    if (!IsLoggedIn()) return Finished(SocialOutcome::refused, "not logged in");
    WebForm form = SignedForm();
    form.Add("code", std::string(code));
    return Send(Kind::accept, Modules::links.linkSocialAccept, form);
}

void ServerSocial::BeginFrame() {
    // The index moves on only past an unfinished exchange. Erasing shifts the next one into the
    // same slot, which the following pass then looks at.
    for (std::size_t i = 0; i < inFlight_.size();) {
        if (!inFlight_[i].request->IsDone()) {
            ++i;
            continue;
        }
        // Must come before the erase: Finish works on a reference into the vector.
        Finish(inFlight_[i]);
        inFlight_.erase(inFlight_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ServerSocial::Finish(Exchange& pending) {
    SocialCall& call = *pending.call;
    const WebRequest& request = *pending.request;
    // A 4xx status is the server's decision and becomes refused. Other failures, a 5xx status or a
    // lost connection among them, fall to the next test and become failed.
    if (request.Failure() == WebFailure::httpStatus && request.Status() >= 400 && request.Status() < 500) {
        call.outcome = SocialOutcome::refused;
        call.reason = RefusalReason(request.Status());
        return;
    }
    if (request.Failure() != WebFailure::none) {
        call.outcome = SocialOutcome::failed;
        call.reason = request.Error().empty() ? "no reply" : request.Error();
        return;
    }
    const std::string& reply = request.Text();
    // Each case returns once it has filled the call; a break means the reply had the wrong shape
    // and leads to the failure at the end.
    switch (pending.kind) {
        case Kind::login:
        case Kind::profile:
        case Kind::accept: {
            std::string key;
            // Only a login asks for the key. In profile and accept replies a fifth field is still
            // checked for form, but never stored.
            auto identity = ReadProfileReply(reply, pending.kind == Kind::login ? &key : nullptr);
            if (!identity) break;
            // A login reply without a key leaves the saved one in place.
            if (!key.empty()) {
                // The only copy of the key this device will ever get: kept before anything else happens.
                Modules::profile.socialKey = key;
                Modules::Save(Modules::profile.socialKey);
            }
            call.identity = std::move(*identity);
            call.outcome = SocialOutcome::done;
            return;
        }
        case Kind::invite:
            // Only the shape is checked: nine characters with a dash in the middle, such as
            // "ABCD-2345".
            if (reply.size() != 9 || reply[4] != '-') break;
            call.text = reply;
            call.outcome = SocialOutcome::done;
            return;
        case Kind::scores:
            // Just the opening brace is tested; parsing the JSON is left to whoever reads
            // call.text.
            if (reply.empty() || reply.front() != '{') break;
            call.text = reply;
            call.outcome = SocialOutcome::done;
            return;
    }
    Log::Warning("social reply not understood from ", request.Url());
    call.outcome = SocialOutcome::failed;
    call.reason = "the reply was not understood";
}

}  // namespace qr
