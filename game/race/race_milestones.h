// The win milestones of the online race: the 3rd, the 10th and the 30th win pay 1000, 5000 and 10000 coins,
// and a milestone reached before a lower one was paid pays the lower ones with it. Wins count up to 100;
// past that nothing more is paid or counted for milestones.
#pragma once

namespace qr {

struct RaceMilestone {
    bool counted = false;  // the win counted toward milestones (totalWin was below 100)
    int totalWin = 0;      // wins after this one
    int bonusWin = 0;      // highest milestone paid after this one: 0 none, 1 the 3rd, 2 the 10th, 3 the 30th
    int coins = 0;         // paid now; 0 when no milestone pays
    int winsNamed = 0;     // the milestone's number of wins for its title (3, 10 or 30); 0 when none pays
};

// What one more win makes of (totalWin, bonusWin).
RaceMilestone NextWinMilestone(int totalWin, int bonusWin);

}  // namespace qr
