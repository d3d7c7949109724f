/*
 * Builds a hero or board template on first use, copies its sale data into read_, and answers the
 * list and code queries from that map. All queries go through Read, so a first query can create
 * and destroy objects in the world. The pointers handed out point into the map, whose nodes stay
 * in place when further entries are added.
 */
#include "game/economy/catalogue.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/state/hero_controller_api.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"

namespace qr {

const CatalogueEntry* Catalogue::Read(const std::string& prefab, bool hero) {
    if (auto it = read_.find(prefab); it != read_.end()) return &it->second;
    // An unknown prefab is not cached, so it is checked again at the next call.
    if (!world_.HasPrefab(prefab)) return nullptr;
    CatalogueEntry entry;
    entry.prefab = prefab;
    if (GameObject* copy = world_.Instantiate(prefab)) {
        if (hero) {
            if (auto* h = copy->GetComponent<IHeroController>()) {
                entry.code = h->idHero;
                entry.codeBody = h->codeBody;
                entry.cost = Mathf::RoundToInt(h->costHero);
                entry.note = h->noteHero;
                entry.iconSale = h->iconSale;
            }
        } else if (auto* b = copy->GetComponent<SkisControllerBase>()) {
            entry.code = b->idSkis;
            entry.cost = Mathf::RoundToInt(b->costSkis);
            entry.note = b->noteSkis;
            entry.iconSale = b->iconSale;
        }
        world_.Destroy(copy);
    }
    // Stored even when the build failed or the component was absent: the code then stays empty,
    // which the callers skip, and the template is not built again.
    return &read_.emplace(prefab, std::move(entry)).first->second;
}

std::vector<CatalogueEntry> Catalogue::Heroes() {
    std::vector<CatalogueEntry> out;
    for (const std::string& prefab : Modules::scene.listHeroUse)
        if (const CatalogueEntry* e = Read(prefab, true); e && !e->code.empty()) out.push_back(*e);
    return out;
}

std::vector<CatalogueEntry> Catalogue::Boards() {
    std::vector<CatalogueEntry> out;
    for (const std::string& prefab : Modules::scene.listSkisUse)
        if (const CatalogueEntry* e = Read(prefab, false); e && !e->code.empty()) out.push_back(*e);
    return out;
}

const CatalogueEntry* Catalogue::ByCode(const std::vector<std::string>& list, std::string_view code,
                                        bool hero) {
    // The fallback is the first character or board, "001", or the first entry when none has that code.
    const CatalogueEntry* fallback = nullptr;
    for (const std::string& prefab : list) {
        const CatalogueEntry* e = Read(prefab, hero);
        if (!e || e->code.empty()) continue;
        if (e->code == code) return e;
        // With codes 003, 001, 002 and an unknown code, fallback is first 003, then 001 replaces
        // it, and 002 leaves it alone.
        if (!fallback || e->code == "001") fallback = e;
    }
    return fallback;
}

const CatalogueEntry* Catalogue::HeroByCode(std::string_view code) {
    return ByCode(Modules::scene.listHeroUse, code, true);
}

const CatalogueEntry* Catalogue::BoardByCode(std::string_view code) {
    return ByCode(Modules::scene.listSkisUse, code, false);
}

bool Catalogue::HasHero(std::string_view code) {
    const CatalogueEntry* e = HeroByCode(code);
    // HeroByCode may answer with the fallback, so a non-null entry does not prove that the code
    // exists; the comparison does.
    return e && e->code == code;
}

bool Catalogue::HasBoard(std::string_view code) {
    const CatalogueEntry* e = BoardByCode(code);
    return e && e->code == code;
}

}  // namespace qr
