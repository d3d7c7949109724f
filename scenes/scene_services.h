// The services every scene of the game provides (the texts, and the placeholders of what is not built
// yet), and the text table they come from.
#pragma once

namespace qr {

class World;
class GameServices;
class TextTable;

// The game's texts, read once from assets/l10n (load errors are logged with file and line).
TextTable& GameTexts();
// Provides the texts and the not-built-yet placeholders on `world`; returns its registry.
GameServices& ProvideCommonServices(World& world);

}  // namespace qr
