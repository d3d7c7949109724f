// The game's state machine values: what the run is doing right now (menu, intro, play, crash...).
#pragma once

#include <cstdint>

namespace qr {

enum class StatusGame : std::int32_t {
    menu = 0,         // main screen, no run
    start = 1,        // tap-to-play intro: hero and chaser walk to their start marks
    play = 2,         // running under player control
    pause = 3,        // defined but never entered: pausing stops engine time instead
    flyScene = 4,     // scene transition flight of the balloon ride
    over = 5,         // the hero has crashed; save-me offer and game over follow
    bonusEffect = 6,  // bonus-road transition effect
    stop = 7,         // run halted
};

}  // namespace qr
