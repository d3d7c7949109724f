#include "game/race/race_milestones.h"

namespace qr {

RaceMilestone NextWinMilestone(int totalWin, int bonusWin) {
    RaceMilestone m;
    m.totalWin = totalWin;
    m.bonusWin = bonusWin;
    if (totalWin >= 100) return m;
    m.counted = true;
    m.totalWin = totalWin + 1;
    // What each milestone pays, by the highest one paid before it (0, 1, 2): the missed lower ones come too.
    constexpr int kAt30[3] = {16000, 15000, 10000};
    constexpr int kAt10[2] = {6000, 5000};
    if (m.totalWin >= 30) {
        if (bonusWin >= 0 && bonusWin <= 2) {
            m.coins = kAt30[bonusWin];
            m.bonusWin = 3;
            m.winsNamed = 30;
        }
    } else if (m.totalWin >= 10) {
        if (bonusWin >= 0 && bonusWin <= 1) {
            m.coins = kAt10[bonusWin];
            m.bonusWin = 2;
            m.winsNamed = 10;
        }
    } else if (m.totalWin >= 3) {
        if (bonusWin == 0) {
            m.coins = 1000;
            m.bonusWin = 1;
            m.winsNamed = 3;
        }
    }
    return m;
}

}  // namespace qr
