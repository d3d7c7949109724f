// The services every scene of the game provides (the texts, and the placeholders of what is not built
// yet), and the text tables they come from.
#pragma once

namespace qr {

class World;
class GameServices;
class LanguageTables;

// The game's texts in every language, read and checked once from assets/l10n (load errors are logged with
// file and line).
LanguageTables& GameTexts();
// Provides the texts and the not-built-yet placeholders on `world`; returns its registry.
GameServices& ProvideCommonServices(World& world);

}  // namespace qr
