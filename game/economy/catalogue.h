// Catalogue: the characters and boards on sale, read from their templates (Modules::scene.listHeroUse and
// listSkisUse, display order): code, body type, price, description row and sale badge. Templates are
// builders, so each is built once to read it; the answers are kept for the world's life.
//
// A code that no template has (a damaged or foreign save) is answered with the first entry, "001", and
// every index is checked against the lists, so no saved value can reach past them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace qr {

struct CatalogueEntry {
    std::string prefab;    // the template's name
    std::string code;      // idHero / idSkis
    std::string codeBody;  // characters: the body type props attach under
    int cost = 0;
    int note = 0;  // row of heroInfoHero / heroInfoHoverboard
    std::string iconSale;
};

class Catalogue : public WorldSystem {
  public:
    explicit Catalogue(World& world) : world_(world) {}

    // Every character / board in display order.
    std::vector<CatalogueEntry> Heroes();
    std::vector<CatalogueEntry> Boards();
    // The entry of a code; the first entry when no template has it (null only for an empty list).
    const CatalogueEntry* HeroByCode(std::string_view code);
    const CatalogueEntry* BoardByCode(std::string_view code);
    // Whether a template has the code.
    bool HasHero(std::string_view code);
    bool HasBoard(std::string_view code);

    static Catalogue& Of(World& world) { return world.System<Catalogue>(); }

  private:
    const CatalogueEntry* Read(const std::string& prefab, bool hero);
    const CatalogueEntry* ByCode(const std::vector<std::string>& list, std::string_view code, bool hero);
    World& world_;
    std::map<std::string, CatalogueEntry, std::less<>> read_;
};

}  // namespace qr
