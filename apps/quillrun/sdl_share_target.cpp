/*
 * Hands text and web addresses to SDL, and turns a failed call into a log line and false.
 */
#include "apps/quillrun/sdl_share_target.h"

#include <SDL.h>

#include <string>

#include "engine/io/log.h"

namespace qr {

bool SdlShareTarget::CopyToClipboard(std::string_view text) {
    // A string_view need not end in a null byte, which SDL's C strings require.
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) != 0) {
        Log::Info("clipboard not available: ", SDL_GetError());
        return false;
    }
    return true;
}

bool SdlShareTarget::OpenInBrowser(std::string_view url) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) return false;
    const std::string copy(url);
    if (SDL_OpenURL(copy.c_str()) != 0) {
        Log::Info("browser not opened: ", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace qr
