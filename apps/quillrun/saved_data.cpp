/*
 * Chooses between a store on a file and one in memory by going through the conditions in turn: the
 * bot without a folder, the claim on the folder, then the opening of the file. A folder in use is
 * the one outcome that refuses the session; the other failures go through PlayUnsaved and still
 * return play.
 */
#include "apps/quillrun/saved_data.h"

#include <filesystem>
#include <string>

#include "engine/io/paths.h"

namespace qr {
namespace {

void PlayUnsaved(SavedData& data, std::FILE* err, const std::string& why) {
    std::fprintf(err, "quillrun: %s; this session plays without saving anything\n", why.c_str());
    (void)data.store.OpenInMemory();
}

}  // namespace

SavedDataStart OpenSavedData(const CommandLine& line, SavedData& data, std::FILE* err) {
    if (line.autoplay && line.dataDir.empty()) {
        (void)data.store.OpenInMemory();  // the bot plays as a new player every time, unless given a folder
        return SavedDataStart::play;
    }
    const std::filesystem::path dir = Paths::ChosenDataDir();
    // The claim must come before the store opens its file, and it is kept in `data` so that it
    // lasts beyond this function.
    data.folder = DataFolder::Claim(dir);
    switch (data.folder.state()) {
        case DataFolder::State::inUse:
            std::fprintf(err, "quillrun is already running with the data folder %s (%s)\n", dir.c_str(),
                         data.folder.Problem().c_str());
            return SavedDataStart::refused;
        case DataFolder::State::unusable:
        case DataFolder::State::unclaimed:
            PlayUnsaved(
                data, err,
                "the data folder " + dir.string() + " cannot be used (" + data.folder.Problem() + ")");
            return SavedDataStart::play;
        case DataFolder::State::ready:
            break;
    }
    const std::filesystem::path file = dir / (line.autoplay ? kAutoplaySaveFile : kPlayerSaveFile);
    if (Status opened = data.store.Open(file); !opened.Ok()) {
        PlayUnsaved(data, err, "saved data unavailable (" + opened.Error() + ")");
        return SavedDataStart::play;
    }
    return SavedDataStart::play;
}

}  // namespace qr
