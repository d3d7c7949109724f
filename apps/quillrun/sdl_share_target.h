// The desktop's clipboard and browser for shares and invitations, through SDL (the window system the game
// already runs in). Only http and https addresses are opened.
#pragma once

#include "game/state/share_target.h"

namespace qr {

class SdlShareTarget final : public IShareTarget {
  public:
    bool CopyToClipboard(std::string_view text) override;
    bool OpenInBrowser(std::string_view url) override;
};

}  // namespace qr
