/*
 * Composes the share and invitation texts and hands a share to the clipboard and the browser.
 * ClickShareFB runs the whole path: it builds the content, tries both targets and passes the
 * result to RewardShareFB, which unlocks the reward hero.
 */
#include "game/services/social_share.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/io/log.h"
#include "game/state/modules.h"
#include "game/state/share_target.h"

namespace qr {

namespace {

// The detail sentence already ends a sentence in most languages; the joint then needs only a space.
bool EndsSentence(const std::string& text) {
    // Endings are compared as bytes, since the last two take three bytes each in UTF-8. The size
    // test comes first so the subtraction cannot wrap on short text.
    for (std::string_view end : {".", "!", "?", "\xE3\x80\x82" /* 。 */, "\xEF\xBC\x81" /* ！ */})
        if (text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0)
            return true;
    return false;
}

}  // namespace

std::string ShareContent::ClipboardText() const {
    return title + "\n" + description + "\n" + link;
}

ShareContent ShareOfBestScore() {
    ShareContent share;
    share.link = Modules::links.linkChange + Modules::links.linkStoreGame;
    share.title = kShareTitle;
    share.picture = Modules::links.linkIconGame;
    const std::string detail = Modules::GetText("menuInforDetail");
    const long long best = Mathf::RoundToInt64(static_cast<double>(Modules::profile.totalScore));
    share.description = detail + (EndsSentence(detail) ? " " : ". ") + Modules::GetText("menuInforStart") +
                        " " + std::to_string(best) + " " + Modules::GetText("menuInforEnd");
    return share;
}

// The hero's presence in the unlock list is the only marker of the reward, so a hero unlocked in
// some other way counts as received too.
bool CheckReceivedFB() {
    const auto& heroes = Modules::profile.listHeroUnlock;
    return std::find(heroes.begin(), heroes.end(), Modules::tuning.codeHeroReward) != heroes.end();
}

bool ClickShareFB() {
    const ShareContent share = ShareOfBestScore();
    IShareTarget& target = Modules::Service<IShareTarget>();
    const bool copied = target.CopyToClipboard(share.ClipboardText());
    // Both results are stored before they are combined, so a successful copy does not skip opening
    // the browser.
    const bool opened = target.OpenInBrowser(share.link);
    if (!copied && !opened) Log::Info("share: neither a clipboard nor a browser here; nothing shared");
    RewardShareFB(copied || opened);
    return copied || opened;
}

void RewardShareFB(bool shared) {
    // Stops a repeated share from adding the hero to the list twice.
    if (!shared || CheckReceivedFB()) return;
    Modules::profile.listHeroUnlock.push_back(Modules::tuning.codeHeroReward);
    Modules::Save(Modules::profile.listHeroUnlock);
}

// The code ends the first line and the store link stands alone on the second.
std::string InvitationText(const std::string& code) {
    return Modules::GetText("menuMessageInvite") + " " + Modules::GetText("socialYourCode") + " " + code +
           "\n" + Modules::links.linkChange + Modules::links.linkStoreGame;
}

}  // namespace qr
