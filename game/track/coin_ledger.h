// Counts the run's coins where they are laid and taken, by the segment they stand on (or as flight coins),
// for the run statistics the headless summaries print.
#pragma once

#include <string_view>

namespace qr {

class GameObject;

// Where a coin belongs: the code of its segment (empty when it stands on none) and whether it was laid for
// flights (a flying coin, or a row laid high).
struct CoinOrigin {
    std::string_view segment;
    bool flight = false;
};
// `coin` is a coin or a coin row; `owner` is where it hung before something took it off the track (a
// magnet), or null.
CoinOrigin CoinOriginOf(const GameObject& coin, const GameObject* owner = nullptr);

void CountCoinsLaid(const GameObject& row, int count);
void CountCoinTaken(const GameObject& coin, const GameObject* owner = nullptr);

}  // namespace qr
