// The rows of the saved-values table and the reading and writing of one row.
#include "game/state/saved_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/io/log.h"
#include "game/state/languages.h"
#include "game/state/mission_records.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"

namespace qr {

namespace {

// Ceiling for rows kept in int fields. ParseWholeNumber works in long long, so a value that has
// passed this bound fits the later cast to int without loss.
constexpr long long kIntMax = INT_MAX;
// The best score is kept as a whole number; a run cannot come near this.
constexpr long long kScoreMax = 999'999'999'999LL;
// Saved texts longer than this are not the game's own (codes, records, names).
constexpr std::size_t kTextMax = 1024;
// The ×1000 track values: the streamer's offset into a segment and the hero's height.
constexpr long long kTrackOffsetMax = 1'000'000;  // ±1000 units
constexpr long long kHeroHeightMin = -100'000;    // -100 units
constexpr long long kHeroHeightMax = 200'000;     // 200 units

// These pointers are constant expressions because the objects have static storage, so they can be
// template arguments. That lets the row lambdas below work without captures and convert to the
// plain function pointers SavedValue holds.
constexpr PlayerProfile* P = &Modules::profile;
constexpr Settings* S = &Modules::settings;
constexpr RaceState* R = &Modules::race;

// Reaches the live field through a pointer to its owner and a pointer to member, both fixed at
// compile time. Each row therefore gets its own encode and decode, bound to one field.
template <auto* Owner, auto Member>
auto& FieldOf() {
    return Owner->*Member;
}

// Lists the field's address in the first slot. FindSavedValue compares these addresses to get from
// a field back to its row; the spare slots stay null.
template <auto* Owner, auto Member>
std::array<const void*, 3> One() {
    return {&FieldOf<Owner, Member>(), nullptr, nullptr};
}

// A whole number within [Low, High] in an int field.
template <auto* Owner, auto Member, long long Low, long long High>
SavedValue Whole(std::string_view key, LoadStage stage, std::string_view fallback) {
    return {key,
            stage,
            fallback,
            One<Owner, Member>(),
            [] { return std::to_string(FieldOf<Owner, Member>()); },
            [](std::string_view text) {
                long long value = 0;
                // The field is assigned after the range check has passed, so a refused text leaves
                // it as it was. With bounds 0 to 100, "60" is stored, while "101" and "60x" return
                // false.
                if (!ParseWholeNumber(text, Low, High, value)) return false;
                FieldOf<Owner, Member>() = static_cast<int>(value);
                return true;
            }};
}

// A float field kept as a whole number (the best score), rounded half to even when written.
template <auto* Owner, auto Member, long long Low, long long High>
SavedValue Rounded(std::string_view key, LoadStage stage, std::string_view fallback) {
    return {key,
            stage,
            fallback,
            One<Owner, Member>(),
            [] { return std::to_string(Mathf::RoundToInt64(static_cast<double>(FieldOf<Owner, Member>()))); },
            [](std::string_view text) {
                long long value = 0;
                if (!ParseWholeNumber(text, Low, High, value)) return false;
                // A fraction does not survive the round trip: 1234.5 is written as "1234" and
                // comes back as 1234.0. A float that is already whole comes back unchanged.
                FieldOf<Owner, Member>() = static_cast<float>(value);
                return true;
            }};
}

// A float field kept as thousandths, with a "-" when negative (the track position).
template <auto* Owner, auto Member, long long Low, long long High>
SavedValue Thousandths(std::string_view key, LoadStage stage) {
    return {key,
            stage,
            "0",
            One<Owner, Member>(),
            [] {
                // The field is widened to double before scaling, so the product is not rounded to
                // float first. -0.25 is written as "-250", and 12.3456 as "12346", which reads
                // back as about 12.346.
                return std::to_string(
                    Mathf::RoundToInt64(static_cast<double>(FieldOf<Owner, Member>()) * 1000.0));
            },
            [](std::string_view text) {
                long long value = 0;
                if (!ParseWholeNumber(text, Low, High, value)) return false;
                // Low and High are in thousandths, so the check is done on the saved number before
                // it is scaled down. Dividing in double and narrowing once keeps the result as
                // close to the saved number as a float allows.
                FieldOf<Owner, Member>() = static_cast<float>(static_cast<double>(value) / 1000.0);
                return true;
            }};
}

bool IsCode(std::string_view text) {
    // Codes stay text, so the leading zeros count: "001" passes, "1" and "0001" do not.
    return text.size() == 3 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A text field that must pass `accept`.
template <auto* Owner, auto Member, bool (*Accept)(std::string_view)>
SavedValue Text(std::string_view key, LoadStage stage, std::string_view fallback) {
    // Accept is a template parameter rather than an argument; a lambda capturing it could not
    // become the function pointer the row needs.
    return {key,
            stage,
            fallback,
            One<Owner, Member>(),
            [] { return std::string(FieldOf<Owner, Member>()); },
            [](std::string_view text) {
                // The length is tested first, so an oversized text is refused before Accept walks
                // through it. The limit counts bytes.
                if (text.size() > kTextMax || !Accept(text)) return false;
                FieldOf<Owner, Member>() = std::string(text);
                return true;
            }};
}

// A list of character or board codes joined by ";" (empty parts are kept as they were saved).
template <auto* Owner, auto Member>
SavedValue CodeList(std::string_view key, LoadStage stage) {
    return {key,
            stage,
            "001",
            One<Owner, Member>(),
            [] {
                // The separator goes before every part but the first, so {"001", "004"} becomes
                // "001;004". An empty list becomes "", which LoadSavedValue treats as missing, so
                // it reads back as the fallback "001".
                std::string out;
                const std::vector<std::string>& parts = FieldOf<Owner, Member>();
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    if (i) out += ';';
                    out += parts[i];
                }
                return out;
            },
            [](std::string_view text) {
                if (text.size() > kTextMax) return false;
                std::vector<std::string> parts;
                // Cuts at each ";" and leaves the loop after the part that has none behind it.
                // "001;;004" gives "001", "" and "004"; a trailing ";" gives one last empty part,
                // so encoding the list again yields the same text.
                for (std::size_t start = 0;;) {
                    const std::size_t end = text.find(';', start);
                    // When no separator is left, npos is passed as the count, and substr then
                    // takes the rest of the text.
                    const std::string_view part =
                        text.substr(start, end == std::string_view::npos ? end : end - start);
                    if (!part.empty() && !IsCode(part)) return false;
                    parts.emplace_back(part);
                    if (end == std::string_view::npos) break;
                    start = end + 1;
                }
                // Parts are gathered in a local list and moved in at the end, so one bad code
                // leaves the current list untouched.
                FieldOf<Owner, Member>() = std::move(parts);
                return true;
            }};
}

// Accepts any content, but Text still applies its length limit.
bool AnyText(std::string_view) {
    return true;
}
// The tutorial flag is stored in capitals and the social bonus flag in mixed case. Both tests are
// case-sensitive, so swapping them would reject a row's own saved text and fallback.
bool YesOrNoUpper(std::string_view text) {
    return text == "YES" || text == "NO";
}
bool YesOrNo(std::string_view text) {
    return text == "Yes" || text == "No";
}
// Segment codes on the track, nearest first, joined by ";" ("A00;B01;...").
bool TrackCodes(std::string_view text) {
    // The cast matters because isalnum is undefined for negative char values. An empty text
    // passes, as the row's empty fallback requires.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == ';' || c == '_' || c == '-';
    });
}
// The active records are used as indexes and counts, so a saved one passes the same checks as a reply.
bool MissionRecordOrNone(std::string_view text) {
    // The empty text must pass here: it is the row's fallback and means no active record.
    return text.empty() || ParseMissionRecord(text).has_value();
}
bool ChallengeRecordOrNone(std::string_view text) {
    return text.empty() || ParseChallengeRecord(text).has_value();
}
// A country code as the score server keeps it (1 to 8 ASCII letters; "Null" for none), or "" (not chosen).
bool CountryCodeOrNone(std::string_view text) {
    // all_of is true for an empty text, which covers the not chosen case without a separate test.
    return text.size() <= 8 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

// A social profile's key as the score server hands it over (64 hex digits), or "" (no profile yet).
bool ProfileKeyOrNone(std::string_view text) {
    // Upper-case hex digits are refused, so a key has a single accepted spelling.
    return text.empty() || (text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
                                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                            }));
}

// Three whole numbers joined by ";", each within [low, high] of its place.
bool ParseThree(std::string_view text, const long long (&low)[3], const long long (&high)[3], int (&out)[3]) {
    // Results are collected here and copied to out once all three have passed, so a bad third
    // number cannot leave the first two changed.
    long long values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = text.find(';');
        // A separator must follow the first two numbers and must not follow the third. "1;2" fails
        // at the second number and "1;2;3;4" at the third.
        if ((end == std::string_view::npos) != (i == 2)) return false;
        // text is a local view that shrinks from the front as numbers are taken. On the last
        // number end is npos, so substr gives all that remains.
        if (!ParseWholeNumber(text.substr(0, end), low[i], high[i], values[i])) return false;
        if (end != std::string_view::npos) text.remove_prefix(end + 1);
    }
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<int>(values[i]);
    return true;
}

// The reverse of ParseThree: 7, 3 and 2025 become "7;3;2025". Callers must keep the order of
// arguments equal to the order in which their decode assigns the values.
std::string JoinThree(int a, int b, int c) {
    return std::to_string(a) + ";" + std::to_string(b) + ";" + std::to_string(c);
}

// Race player and room names as typed (the loader drops their spaces): short, no control characters.
bool OnlineName(std::string_view text) {
    // The limit is in bytes, so a name in a multi-byte encoding holds fewer characters. Without
    // the unsigned cast, bytes from 0x80 up could be negative and be taken for control characters.
    return text.size() <= 64 && std::none_of(text.begin(), text.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
           });
}

// "SaveBonusWinFirst": the first-run bonus flag, the paid win milestone and the wins, joined by ";".
SavedValue BonusWinFirst() {
    // Three fields share one row, so finding the row by any of them and storing it writes all
    // three together. The order in fields, encode, the bounds and decode must match.
    return {"SaveBonusWinFirst",
            LoadStage::online,
            "0;0;0",
            {&P->bonusFirst, &P->bonusWin, &P->totalWin},
            [] { return JoinThree(P->bonusFirst, P->bonusWin, P->totalWin); },
            [](std::string_view text) {
                int values[3] = {};
                if (!ParseThree(text, {0, 0, 0}, {1, kIntMax, kIntMax}, values)) return false;
                P->bonusFirst = values[0];
                P->bonusWin = values[1];
                P->totalWin = values[2];
                return true;
            }};
}

// "SaveOldDay": the local day the last new day began, as "day;month;year" without leading zeros.
SavedValue OldDay() {
    return {"SaveOldDay",
            LoadStage::day,
            "1;1;2000",
            {&P->oldDay, &P->oldMonth, &P->oldYear},
            [] { return JoinThree(P->oldDay, P->oldMonth, P->oldYear); },
            [](std::string_view text) {
                int values[3] = {};
                // Bounds go by place: day 1 to 31, month 1 to 12, year 1 to 9999. The fallback
                // "1;1;2000" lies within them.
                if (!ParseThree(text, {1, 1, 1}, {31, 12, 9999}, values)) return false;
                P->oldDay = values[0];
                P->oldMonth = values[1];
                P->oldYear = values[2];
                return true;
            }};
}

// "SaveRaceNow": the races won, lost and abandoned that no successful score post has carried yet.
SavedValue RaceCounters() {
    return {"SaveRaceNow",
            LoadStage::online,
            "0;0;0",
            {&R->winNow, &R->loseNow, &R->failNow},
            [] { return JoinThree(R->winNow, R->loseNow, R->failNow); },
            [](std::string_view text) {
                int values[3] = {};
                if (!ParseThree(text, {0, 0, 0}, {kIntMax, kIntMax, kIntMax}, values)) return false;
                R->winNow = values[0];
                R->loseNow = values[1];
                R->failNow = values[2];
                return true;
            }};
}

// "SaveSetLanguage": the language as its short code; an unknown code reads as English.
SavedValue Language() {
    return {"SaveSetLanguage",
            LoadStage::language,
            "EN",
            {&S->indexLanguage, nullptr, nullptr},
            [] { return std::string(Languages::Code(S->indexLanguage)); },
            [](std::string_view text) {
                const int index = Languages::IndexOfCode(text);
                // A refusal here is what turns an unknown or unsupported code into English:
                // LoadSavedValue then decodes the fallback "EN". Saving the code instead of the
                // index keeps the stored text independent of the language's position in the list.
                if (index < 0 || !Languages::Supported(index)) return false;
                S->indexLanguage = index;
                return true;
            }};
}

// Builds the rows in load order, so moving a row within its stage changes when it is read. The
// keys name entries in players' stores; renaming one makes its old value read as missing. Each
// fallback goes through the row's own decode, so it must satisfy that row's bounds or check.
std::vector<SavedValue> BuildTable() {
    using PP = PlayerProfile;
    using SS = Settings;
    const LoadStage progress = LoadStage::progress;
    return {
        Rounded<P, &PP::totalScore, 0, kScoreMax>("SaveScore", progress, "100"),
        Whole<P, &PP::totalCoin, 0, kIntMax>("SaveCoin", progress, "0"),
        Whole<P, &PP::totalKey, 0, kIntMax>("SaveKey", progress, "0"),
        Whole<P, &PP::totalSkis, 0, kIntMax>("SaveSkis", progress, "5"),
        Whole<P, &PP::totalHeadStart, 0, kIntMax>("SaveHeadStart", progress, "3"),
        Whole<P, &PP::totalScoreBooster, 0, kIntMax>("SaveScoreBooster", progress, "0"),
        Text<P, &PP::codeHeroUse, IsCode>("SaveBodyHero", progress, "001"),
        Text<P, &PP::codeSkisUse, IsCode>("SaveSkisHero", progress, "001"),
        Whole<P, &PP::levelUpgradeRocket, 0, 10>("SaveLevelRocket", progress, "0"),
        Whole<P, &PP::levelUpgradePower, 0, 10>("SaveLevelPower", progress, "0"),
        Whole<P, &PP::levelUpgradeMagnet, 0, 10>("SaveLevelMagnet", progress, "0"),
        Whole<P, &PP::levelUpgradeXPoint, 0, 10>("SaveLevelXPoint", progress, "0"),
        Whole<P, &PP::levelUpgradeCable, 0, 10>("SaveLevelCable", progress, "0"),
        Whole<P, &PP::levelUpgradeSkis, 0, 10>("SaveLevelSkis", progress, "0"),
        CodeList<P, &PP::listHeroUnlock>("SaveHeroUnlock", progress),
        CodeList<P, &PP::listSkisUnlock>("SaveSkisUnlock", progress),
        Text<P, &PP::bonusFacebook, YesOrNo>("SaveBonusFacebook", progress, "No"),
        Text<P, &PP::socialKey, ProfileKeyOrNone>("SaveSocialKey", progress, ""),
        Whole<P, &PP::invitesPaid, 0, kIntMax>("SaveInvitesPaid", progress, "0"),

        Whole<S, &SS::autoCheckLang, 0, 1>("SaveCheckLanguage", LoadStage::language, "1"),
        Language(),

        Whole<S, &SS::volumeBackground, 0, 1>("SaveSetVolumeBG", LoadStage::settings, "1"),
        Whole<S, &SS::volumeAction, 0, 1>("SaveSetVolumeAT", LoadStage::settings, "1"),
        Whole<S, &SS::reducedEffect, 0, 2>("SaveReducedEffect", LoadStage::settings, "0"),
        Whole<S, &SS::skyEffect, 0, 1>("SaveSkyEffect", LoadStage::never, "0"),
        Whole<S, &SS::valueSensitivity, 0, 100>("SaveSensitivity", LoadStage::settings, "60"),
        Whole<S, &SS::countryEnemy, 0, 1>("SaveCountryEnemy", LoadStage::settings, "1"),
        Whole<S, &SS::curvedWorld, 0, 1>("SaveCurvedWorld", LoadStage::settings, "1"),
        Whole<P, &PP::clickRate, 0, 1>("SaveRateGame", LoadStage::settings, "0"),
        Whole<P, &PP::coinMaxInvite, 0, 5000>("SaveCheckInviteFB", LoadStage::settings, "5000"),

        Whole<P, &PP::indexTypeTerrain, 0, 63>("SaveIndexTypeTerrain", LoadStage::track, "0"),
        Whole<P, &PP::indexRunTerrain, 0, 100'000>("SaveIndexRunTerrain", LoadStage::track, "0"),
        Thousandths<P, &PP::pointRunTerrain, -kTrackOffsetMax, kTrackOffsetMax>("SavePointRunTerrain",
                                                                                LoadStage::track),
        Thousandths<P, &PP::pointHeroTerrain, kHeroHeightMin, kHeroHeightMax>("SavePointHeroTerrain",
                                                                              LoadStage::track),
        Text<P, &PP::listCodeTerrain, TrackCodes>("SaveCodeRunTerrain", LoadStage::track, ""),

        Text<P, &PP::gameGuide, YesOrNoUpper>("SaveGameGuide", LoadStage::guide, "YES"),

        OldDay(),

        Text<P, &PP::dataMissionsUse, MissionRecordOrNone>("SaveDataMissions", LoadStage::missions, ""),
        Text<P, &PP::dataChallengeUse, ChallengeRecordOrNone>("SaveDataChallenge", LoadStage::missions, ""),
        Text<P, &PP::dataMissionsOld, AnyText>("SaveDataMissionsOld", LoadStage::missions, ""),
        Text<P, &PP::dataChallengeOld, AnyText>("SaveDataChallengeOld", LoadStage::missions, ""),

        Text<P, &PP::namePlayOnline, OnlineName>("NetworkNamePlay", LoadStage::online, ""),
        Text<P, &PP::nameRoomOnline, OnlineName>("NetworkNameRoom", LoadStage::online, ""),
        BonusWinFirst(),
        RaceCounters(),
        Text<P, &PP::codeCountry, CountryCodeOrNone>("CodeCountry", LoadStage::online, ""),
    };
}

const std::vector<SavedValue>& Table() {
    // Built on the first call and constant afterwards, so the row pointers and the span handed out
    // stay valid for the rest of the program.
    static const std::vector<SavedValue> table = BuildTable();
    return table;
}

}  // namespace

bool ParseWholeNumber(std::string_view text, long long low, long long high, long long& value) {
    // 20 characters is the longest a long long can need: a sign and 19 digits.
    if (text.empty() || text.size() > 20) return false;
    if (text.front() == '+') return false;
    long long parsed = 0;
    // from_chars ignores the locale, skips no spaces and reports overflow as an error. Comparing
    // end with the end of the text refuses trailing characters such as the "a" in "12a".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc{} || end != text.data() + text.size()) return false;
    // A minus sign is parsed even when low is 0, and it is this check that refuses "-5". value is
    // written after it, so the caller's variable keeps its content on failure.
    if (parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

std::span<const SavedValue> SavedValuesTable() {
    return Table();
}

const SavedValue* FindSavedValue(const void* field) {
    for (const SavedValue& row : Table())
        if (std::find(row.fields.begin(), row.fields.end(), field) != row.fields.end() && field) return &row;
    return nullptr;
}

// Pass a string_view, not a bare literal: a literal would choose the const void* overload, because
// a pointer conversion ranks above the conversion to string_view, and the key would be compared as
// an address.
const SavedValue* FindSavedValue(std::string_view key) {
    for (const SavedValue& row : Table())
        if (row.key == key) return &row;
    return nullptr;
}

void LoadSavedValue(const SavedValue& row) {
    // An empty result covers a missing entry, a scrambled copy that disagrees and a value saved as
    // empty. None of these logs a warning; they go straight to the fallback.
    const std::string text = SaveLoadData::LoadData(row.key, true);
    if (!text.empty() && row.decode(text)) return;
    if (!text.empty()) Log::Warning("saved value ", row.key, " is out of range; it reads as its default");
    // The result is ignored because a fallback has to be acceptable to its own decode. A saved
    // sensitivity of "150" is refused, logged and replaced by 60.
    row.decode(row.fallback);
}

void StoreSavedValue(const SavedValue& row) {
    // Bounds are applied on loading, not here. A field outside its row's range is written as it is
    // and then replaced by the fallback at the next load, so callers must keep fields in range.
    SaveLoadData::SaveData(row.key, row.encode(), true);
}

}  // namespace qr
