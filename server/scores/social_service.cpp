/*
 * Serves player profiles, invitations, friend scores and profile pictures on top of ScoreStore
 * transactions. A form handler checks its fields first, then runs all its SQL in one transaction,
 * where an existing profile's key is checked before anything is changed, and lastly lets
 * AfterTransaction choose between a refusal, a 503 and the success reply. Client mistakes found
 * inside the transaction leave through a Refusal, which carries the status while the failed Status
 * rolls the work back. Pictures are public: HandlePicture asks for no key.
 */
#include "server/scores/social_service.h"

#include <optional>

#include "engine/io/base64.h"
#include "engine/io/log.h"
#include "server/scores/profile_keys.h"
#include "server/scores/profile_picture.h"
#include "server/scores/schema.h"
#include "server/scores/text_cleaning.h"

namespace qr::server {

namespace {

constexpr std::string_view kLoginPath = "/SocialLogin.php";
constexpr std::string_view kProfilePath = "/SocialProfile.php";
constexpr std::string_view kInvitePath = "/SocialInvite.php";
constexpr std::string_view kAcceptPath = "/SocialAccept.php";
constexpr std::string_view kScoresPath = "/SocialScores.php";

HttpReply Refused(int status, std::string_view reason) {
    return HttpReply::Text(status, std::string(reason) + "\n");
}

// The database's error goes to the log only; the client reads a fixed reason.
HttpReply Unavailable(const std::string& error) {
    Log::Warning("social request not served: ", error);
    return Refused(503, "profiles unavailable, try again later");
}

// A client error found inside a transaction: the work stops with kRefusal, which rolls it back, and the
// reply is the refusal.
struct Refusal {
    // 0 means no refusal, so Refuse must be given a real HTTP status.
    int status = 0;
    std::string reason;
    bool Set() const { return status != 0; }
};
// Serves only to make the Status a failure. The client does not see this text, because
// AfterTransaction looks at the refusal first.
constexpr std::string_view kRefusal = "refused";

// Fills `refusal` and returns the failure in one step, so a transaction can end with `return
// Refuse(...)`. The handlers declare the refusal outside the transaction because it is read after
// the rollback.
Status Refuse(Refusal& refusal, int status, std::string reason) {
    refusal.status = status;
    refusal.reason = std::move(reason);
    return Status::Failure(std::string(kRefusal));
}

// The refusal is tested before `done`: a refused transaction has failed as well and would
// otherwise be answered 503. Callers build `success` before this call even when the work failed,
// so building it must also work with a profile that was never filled; it is then dropped.
HttpReply AfterTransaction(const Status& done, const Refusal& refusal, HttpReply success) {
    if (refusal.Set()) return Refused(refusal.status, refusal.reason);
    if (!done) return Unavailable(done.Error());
    return success;
}

struct ProfileRow {
    std::string publicId, keyHash, name;
    bool hasPicture = false;
    std::int64_t accepted = 0;
};

// Success with an empty optional means that the device has no profile, a failure that the query
// did not run. Callers must keep the two apart: the first leads to a refusal or a new profile, the
// second to a 503.
Result<std::optional<ProfileRow>> FindProfile(SqlSession& db, const std::string& idUser) {
    auto rows = db.Run(sql::kFindProfile, {idUser});
    if (!rows) return Result<std::optional<ProfileRow>>::Failure(rows.Error());
    if (rows->Empty()) return std::optional<ProfileRow>{};
    ProfileRow row;
    // Columns are read by position, so kFindProfile must keep selecting public id, key hash, name,
    // picture flag and accepted count in this order.
    row.publicId = rows->At(0, 0);
    row.keyHash = rows->At(0, 1);
    row.name = rows->At(0, 2);
    row.hasPicture = rows->At(0, 3) == "1";
    // A count that does not parse reads as 0 instead of failing the whole request.
    auto accepted = ParseWholeNumber(rows->At(0, 4), 0, INT64_MAX);
    row.accepted = accepted ? accepted.Value() : 0;
    return std::optional<ProfileRow>(std::move(row));
}

// The device and its key from a form; a refusal when either is unusable.
struct Caller {
    std::string idUser, key;
};
// `keyOptional` lets only an empty key through; a key that was sent must still have the right
// form. `problem` is set whenever nothing is returned. Whether the key belongs to the device is
// not decided here but in the transaction.
std::optional<Caller> ReadCaller(const FormBody& form, const InputLimits& limits, bool keyOptional,
                                 std::string& problem) {
    const std::string_view idUser = form.Find("idUser").value_or("");
    if (!IsDeviceId(idUser, limits.maxDeviceIdBytes) || idUser == "Null") {
        problem = "field 'idUser': not a device id";
        return std::nullopt;
    }
    const std::string_view key = form.Find("key").value_or("");
    if (!(keyOptional && key.empty()) && !IsProfileKey(key)) {
        problem = "field 'key': not a profile key";
        return std::nullopt;
    }
    return Caller{std::string(idUser), std::string(key)};
}

// The caller's profile, refused unless the key is the profile's.
Status Authenticate(SqlSession& db, const Caller& caller, Refusal& refusal, ProfileRow& profile) {
    auto found = FindProfile(db, caller.idUser);
    if (!found) return Status::Failure(found.Error());
    // keyHash can be read only once a profile was found, so the order of the two tests matters. An
    // unknown device and a wrong key share one answer, so this reply does not tell them apart.
    if (!found.Value() || !SameHash(found.Value()->keyHash, HashProfileKey(caller.key)))
        return Refuse(refusal, 403, "no profile of this device with that key");
    profile = std::move(*found.Value());
    return {};
}

// Escapes the characters JSON forbids inside a string: the quote, the backslash and control bytes.
// Bytes from 0x80 up pass unchanged, so the text must already be valid UTF-8.
std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, count as less than
        // 0x20 and be escaped like a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

SocialService::SocialService(ScoreStore& store, const InputLimits& limits, SocialSettings settings,
                             std::function<std::string()> publicBaseUrl)
    : store_(store), limits_(limits), settings_(settings), publicBaseUrl_(std::move(publicBaseUrl)) {}

bool SocialService::IsFormPath(std::string_view path) {
    return path == kLoginPath || path == kProfilePath || path == kInvitePath || path == kAcceptPath ||
           path == kScoresPath;
}

// These are the three forms that open a write transaction; the other two only read.
bool SocialService::IsRateLimitedPath(std::string_view path) {
    return path == kLoginPath || path == kInvitePath || path == kAcceptPath;
}

std::vector<std::string> SocialService::LargeBodyPaths() {
    return {std::string(kLoginPath)};
}

// Only the login form reads a picture field, hence its own limits. A further path given such
// limits here belongs in LargeBodyPaths too.
const FormLimits& SocialService::FormLimitsFor(std::string_view path) const {
    return path == kLoginPath ? settings_.loginForm : limits_.form;
}

std::string SocialService::PictureAddress(std::string_view publicId, bool hasPicture) const {
    if (!hasPicture) return "Null";
    const std::string base = publicBaseUrl_ ? publicBaseUrl_() : std::string();
    // The address the game's picture helper makes for a profile (the size options are ignored here).
    return (base.empty() ? std::string() : base.substr(0, base.size() - 1)) + PicturePath(publicId) +
           "?g&width=128&height=128";
}

std::int64_t SocialService::NowSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Call this only with a path that IsFormPath accepts, as the last line takes anything else for the
// scores form.
HttpReply SocialService::HandleForm(std::string_view path, const FormBody& form) {
    if (path == kLoginPath) return LogIn(form);
    if (path == kProfilePath) return Profile(form);
    if (path == kInvitePath) return Invite(form);
    if (path == kAcceptPath) return Accept(form);
    return Scores(form);
}

// Creates a profile, or renames an existing one and replaces its picture if one was sent. An empty
// key asks for a new profile and is refused when the device already has one; a key from a device
// without a profile is refused too. Only the login that creates the profile returns a key, as the
// fifth field; later logins leave that field empty.
HttpReply SocialService::LogIn(const FormBody& form) {
    std::string problem;
    auto caller = ReadCaller(form, limits_, true, problem);
    if (!caller) return Refused(400, problem);
    const std::string name =
        CleanDisplayName(form.Find("name").value_or(""), limits_.maxNameBytes, kNamelessPlayer);
    // Checked before the transaction starts, so an unusable picture never takes the write lock.
    // What gets stored is an encoding of the bytes ReadProfilePicture returned, not the text the
    // client sent.
    std::optional<std::string> picture;
    if (auto sent = form.Find("picture"); sent && !sent->empty()) {
        auto png = ReadProfilePicture(*sent);
        if (!png) return Refused(400, "field 'picture': " + png.Error());
        picture = EncodeBase64(png.Value());
    }
    std::string newKey;
    Refusal refusal;
    ProfileRow profile;
    const Status done = store_.RunTransaction(ScoreStore::Access::write, [&](SqlSession& db) -> Status {
        auto found = FindProfile(db, caller->idUser);
        if (!found) return Status::Failure(found.Error());
        const std::string now = std::to_string(NowSeconds());
        if (!found.Value()) {
            if (!caller->key.empty()) return Refuse(refusal, 403, "no profile of this device with that key");
            if (!picture) return Refuse(refusal, 400, "field 'picture': a new profile needs a picture");
            auto key = NewProfileKey();
            auto publicId = NewPublicId();
            if (!key || !publicId) return Status::Failure(key ? publicId.Error() : key.Error());
            auto inserted =
                db.Run(sql::kInsertProfile, {caller->idUser, publicId.Value(), HashProfileKey(key.Value()),
                                             name, *picture, PicturePath(publicId.Value()), now});
            if (!inserted) return Status::Failure(inserted.Error());
            // The row holds only the hash, so this reply is the one time the key can be handed
            // out.
            newKey = key.Value();
            profile.publicId = publicId.Value();
        } else {
            if (!SameHash(found.Value()->keyHash, HashProfileKey(caller->key)))
                return Refuse(refusal, 403, "no profile of this device with that key");
            profile = std::move(*found.Value());
            auto renamed = db.Run(sql::kUpdateProfileName, {caller->idUser, name, now});
            if (!renamed) return Status::Failure(renamed.Error());
            if (picture) {
                auto pictured = db.Run(sql::kUpdateProfilePicture,
                                       {caller->idUser, *picture, PicturePath(profile.publicId), now});
                if (!pictured) return Status::Failure(pictured.Error());
            }
        }
        // The row was read before the update, so the copy is brought in line with what was
        // written. A picture from an earlier login still counts when none was sent now.
        profile.name = name;
        profile.hasPicture = profile.hasPicture || picture.has_value();
        return {};
    });
    return AfterTransaction(done, refusal,
                            HttpReply::Text(200, profile.publicId + ";" + profile.name + ";" +
                                                     PictureAddress(profile.publicId, profile.hasPicture) +
                                                     ";" + std::to_string(profile.accepted) + ";" + newKey));
}

// Answers with the first four fields of LogIn's reply, without the key field, and changes nothing.
HttpReply SocialService::Profile(const FormBody& form) {
    std::string problem;
    auto caller = ReadCaller(form, limits_, false, problem);
    if (!caller) return Refused(400, problem);
    Refusal refusal;
    ProfileRow profile;
    const Status done = store_.RunTransaction(ScoreStore::Access::read, [&](SqlSession& db) {
        return Authenticate(db, *caller, refusal, profile);
    });
    return AfterTransaction(done, refusal,
                            HttpReply::Text(200, profile.publicId + ";" + profile.name + ";" +
                                                     PictureAddress(profile.publicId, profile.hasPicture) +
                                                     ";" + std::to_string(profile.accepted)));
}

// Makes a new invitation code for the caller. The count and the insert share one write
// transaction, so the limit is checked against the same state the new row is added to.
HttpReply SocialService::Invite(const FormBody& form) {
    std::string problem;
    auto caller = ReadCaller(form, limits_, false, problem);
    if (!caller) return Refused(400, problem);
    Refusal refusal;
    std::string code;
    const Status done = store_.RunTransaction(ScoreStore::Access::write, [&](SqlSession& db) -> Status {
        ProfileRow profile;
        if (Status status = Authenticate(db, *caller, refusal, profile); !status) return status;
        const std::int64_t now = NowSeconds();
        // The limit covers the last 24 hours, not a calendar day: with now at 1,000,000 the window
        // starts at 1,000,000 - 86,400 = 913,600.
        auto today = db.Run(sql::kCountInvitationsSince,
                            {caller->idUser, std::to_string(now - std::int64_t{24} * 3600)});
        if (!today) return Status::Failure(today.Error());
        auto count = ParseWholeNumber(today->Empty() ? "0" : today->At(0, 0), 0, INT64_MAX);
        // The count does not include the code about to be made, hence >=: with a limit of 5, a
        // count of 5 refuses the sixth.
        if (count && count.Value() >= settings_.invitationsPerDay)
            return Refuse(refusal, 429, "enough invitations for today: try again tomorrow");
        // A fresh code that is already taken (one in 2^40) is drawn again.
        for (int attempt = 0; attempt < 4 && code.empty(); ++attempt) {
            auto drawn = NewInvitationCode();
            if (!drawn) return Status::Failure(drawn.Error());
            auto taken = db.Run(sql::kFindInvitation, {drawn.Value()});
            if (!taken) return Status::Failure(taken.Error());
            if (taken->Empty()) code = drawn.Value();
        }
        // Still empty only when all four draws were taken. That is no mistake of the client, so it
        // fails without a refusal and is answered 503.
        if (code.empty()) return Status::Failure("no free invitation code");
        auto inserted =
            db.Run(sql::kInsertInvitation,
                   {code, caller->idUser, std::to_string(settings_.invitationUses), std::to_string(now)});
        return inserted ? Status{} : Status::Failure(inserted.Error());
    });
    // The row keeps the code as drawn, while the player sees the form ShowInvitationCode gives it.
    // Accept passes what the player enters through ReadInvitationCode before the lookup.
    return AfterTransaction(done, refusal, HttpReply::Text(200, ShowInvitationCode(code)));
}

// Makes the caller and the inviter friends and answers with the inviter's profile. The order of
// the checks decides what is spent: a wrong key, an expired or own code and an existing friendship
// all return before kUseInvitation and cost no use. What follows it runs in the same transaction,
// so a later failure rolls the use back as well.
HttpReply SocialService::Accept(const FormBody& form) {
    std::string problem;
    auto caller = ReadCaller(form, limits_, false, problem);
    if (!caller) return Refused(400, problem);
    const auto code = ReadInvitationCode(form.Find("code").value_or(""));
    if (!code) return Refused(400, "field 'code': not an invitation code");
    Refusal refusal;
    ProfileRow inviter;
    const Status done = store_.RunTransaction(ScoreStore::Access::write, [&](SqlSession& db) -> Status {
        ProfileRow profile;
        if (Status status = Authenticate(db, *caller, refusal, profile); !status) return status;
        auto invitation = db.Run(sql::kFindInvitation, {*code});
        if (!invitation) return Status::Failure(invitation.Error());
        const std::int64_t now = NowSeconds();
        // Holds one of three states: no such row, a row whose time does not parse, or the time.
        // The first two get the same 404 as an expired code.
        const auto madeAt =
            invitation->Empty()
                ? std::nullopt
                : std::optional<Result<std::int64_t>>(ParseWholeNumber(invitation->At(0, 2), 0, INT64_MAX));
        const std::int64_t life =
            std::chrono::duration_cast<std::chrono::seconds>(settings_.invitationLife).count();
        // The second in which the life ends still counts: made at 1,000 with a life of 600, a code
        // works at 1,600 and is refused at 1,601.
        if (!madeAt || !*madeAt || madeAt->Value() + life < now)
            return Refuse(refusal, 404, "no such invitation");
        const std::string inviterId = invitation->At(0, 0);
        if (inviterId == caller->idUser) return Refuse(refusal, 400, "that is your own invitation");
        auto found = FindProfile(db, inviterId);
        if (!found) return Status::Failure(found.Error());
        if (!found.Value()) return Refuse(refusal, 404, "no such invitation");
        inviter = std::move(*found.Value());
        auto already = db.Run(sql::kAreFriends, {caller->idUser, inviterId});
        if (!already) return Status::Failure(already.Error());
        if (!already->Empty()) return {};  // friends already: nothing is used up
        auto used = db.Run(sql::kUseInvitation, {*code});
        if (!used) return Status::Failure(used.Error());
        // The update itself reports whether a use was left, so there is no earlier read whose
        // count another accept could make out of date.
        if (used->changed != 1) return Refuse(refusal, 404, "that invitation has been used up");
        const std::string stamp = std::to_string(now);
        // A friendship is two rows, one in each direction, so a lookup that starts from either
        // player finds it.
        for (const auto& [from, to] :
             {std::pair{caller->idUser, inviterId}, std::pair{inviterId, caller->idUser}}) {
            auto added = db.Run(sql::kAddFriend, {from, to, stamp});
            if (!added) return Status::Failure(added.Error());
        }
        auto counted = db.Run(sql::kCountAcceptedInvitation, {inviterId});
        if (!counted) return Status::Failure(counted.Error());
        // `inviter` was read before the stored count went up, so the copy is raised to match.
        // Players who were friends already return earlier and see the count unchanged.
        ++inviter.accepted;
        return {};
    });
    return AfterTransaction(done, refusal,
                            HttpReply::Text(200, inviter.publicId + ";" + inviter.name + ";" +
                                                     PictureAddress(inviter.publicId, inviter.hasPicture) +
                                                     ";" + std::to_string(inviter.accepted)));
}

HttpReply SocialService::Scores(const FormBody& form) {
    std::string problem;
    auto caller = ReadCaller(form, limits_, false, problem);
    if (!caller) return Refused(400, problem);
    int limit = limits_.defaultListLimit;
    if (auto text = form.Find("limit")) {
        // Parsed over the full 64-bit range and clamped afterwards, so 0 and -5 become 1 and a
        // huge number becomes maxFriendsListed instead of an error. Clamping before the cast also
        // keeps the value within int.
        auto parsed = ParseWholeNumber(*text, INT64_MIN, INT64_MAX);
        if (!parsed) return Refused(400, "field 'limit': " + parsed.Error());
        limit = static_cast<int>(std::clamp<std::int64_t>(parsed.Value(), 1, settings_.maxFriendsListed));
    }
    Refusal refusal;
    std::string json = "{\"data\":[";
    const Status done = store_.RunTransaction(ScoreStore::Access::read, [&](SqlSession& db) -> Status {
        ProfileRow profile;
        if (Status status = Authenticate(db, *caller, refusal, profile); !status) return status;
        auto rows = db.Run(sql::kFriendScores, {caller->idUser, std::to_string(limit)});
        if (!rows) return Status::Failure(rows.Error());
        for (std::size_t i = 0; i < rows->rows.size(); ++i) {
            if (i > 0) json += ',';
            // The score is written without quotes, so column 2 must hold a plain number; the id
            // and the name are text and need JsonString.
            json += "{\"score\":" + rows->At(i, 2) + ",\"user\":{\"id\":" + JsonString(rows->At(i, 0)) +
                    ",\"name\":" + JsonString(rows->At(i, 1)) + "}}";
        }
        return {};
    });
    // The array is closed outside the loop, so a player without any rows still gets valid JSON:
    // {"data":[]}.
    HttpReply reply = HttpReply::Text(200, json + "]}");
    reply.contentType = "application/json";
    return AfterTransaction(done, refusal, std::move(reply));
}

HttpReply SocialService::HandlePicture(std::string_view path) const {
    const std::string publicId(PublicIdOfPicturePath(path));
    std::string base64;
    const Status done = store_.RunTransaction(ScoreStore::Access::read, [&](SqlSession& db) -> Status {
        auto rows = db.Run(sql::kProfilePicture, {publicId});
        if (!rows) return Status::Failure(rows.Error());
        if (!rows->Empty()) base64 = rows->At(0, 0);
        return {};
    });
    if (!done) return Unavailable(done.Error());
    // An unknown id, an empty picture column and text that does not decode all end in the same
    // 404; only a failed query gives 503.
    auto png = base64.empty() ? std::nullopt : DecodeBase64(base64);
    if (!png) return Refused(404, "no such picture");
    HttpReply reply;
    reply.contentType = "image/png";
    reply.body.assign(png->begin(), png->end());
    // A player may change the picture at any time; a short cache keeps lists quick without hiding that.
    reply.headers.emplace_back("Cache-Control", "public, max-age=300");
    // Keeps browsers to the declared image/png instead of guessing another type from bytes that a
    // player supplied.
    reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
    return reply;
}

}  // namespace qr::server
