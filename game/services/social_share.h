// Sharing the game and inviting friends, as the main page's share and invite buttons do it. A share is the
// game's link (the promotion page, linkChange + linkStoreGame), a title, the localised sentence with the
// best score and the game's picture; on this machine it goes to the clipboard (text and link) and the link
// opens in the browser (IShareTarget). The first share that reaches either unlocks the reward hero;
// nothing that did not (no clipboard and no browser, or a share the player closed) unlocks anything.
//
// An invitation is a code made by the social service that up to kMaxInviteRecipients players may accept;
// the invitation text (the localised message, the code and the link) goes to the clipboard.
#pragma once

#include <string>

namespace qr {

struct ShareContent {
    std::string link;         // linkChange + linkStoreGame
    std::string title;        // kShareTitle
    std::string description;  // the sentence with the best score
    std::string picture;      // linkIconGame
    // What the clipboard gets: title, sentence and link, a line each.
    std::string ClipboardText() const;
};

inline constexpr const char* kShareTitle = "Tumblewick Crew Dash";
// How many players one invitation may bring.
inline constexpr int kMaxInviteRecipients = 100;

// The share of the best score in the current language. The score is written as the rounded whole number
// ("12345678", never "1.234568E+07").
ShareContent ShareOfBestScore();
// Whether the share reward (the hero codeHeroReward) is unlocked.
bool CheckReceivedFB();
// Shares the best score; true when it reached the clipboard or the browser. The reward follows the result.
bool ClickShareFB();
// Unlocks and saves the reward hero when `shared` and it is not unlocked yet.
void RewardShareFB(bool shared);
// The text an invitation with `code` puts on the clipboard.
std::string InvitationText(const std::string& code);

}  // namespace qr
