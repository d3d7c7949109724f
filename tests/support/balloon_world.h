// The small world of the balloon ride and bonus-road tests (tests/data/balloon_world): the game's own
// texts with a track of three plain scenes, where the balloon lies in the city's middle lane, the road's
// ticket in the harbour's and the prize box on the road's. Point the game's assets at it (the
// QUILLRUN_ASSETS variable for the game binary, Paths::SetAssetsDir in the process).
#pragma once

#include <filesystem>

namespace qr::testing {

// Makes the assets folder under `dir` and returns it.
std::filesystem::path MakeBalloonWorld(const std::filesystem::path& dir);

}  // namespace qr::testing
