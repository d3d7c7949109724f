// Typing in the window reaches the focused input field and is kept from the game's keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "apps/quillrun/sdl_text_events.h"
#include "engine/ui/input_field.h"
#include "tests/engine/ui/ui_fixture.h"

namespace qr {
namespace {

SDL_Event Typed(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds; the event was zeroed, so the text stays
    // terminated even when cut.
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return e;
}

SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

TEST(WindowTyping, GoesToTheFocusedFieldAndOnlyThere) {
    testing::UiWorld u;
    GameObject* o = u.Widget("Name", {0.5f, 0.5f}, {}, {200, 40});
    auto* field = o->AddComponent<ui::InputField>();
    const SDL_Event left = Key(SDLK_LEFT);
    EXPECT_FALSE(FeedSdlTextEvent(*u.ui, &left)) << "no field focused: the arrow is a game key";

    // The widget is anchored at 0.5, 0.5, which on a 480 by 800 screen is the point 240, 400, so
    // this press and release land on it.
    u.ui->PointerDown({240, 400}, {480, 800});
    u.ui->PointerUp({240, 400}, {480, 800});
    ASSERT_EQ(u.ui->focused(), field);
    const SDL_Event typed = Typed("Việt");
    const SDL_Event back = Key(SDLK_BACKSPACE);
    const SDL_Event escape = Key(SDLK_ESCAPE);
    EXPECT_TRUE(FeedSdlTextEvent(*u.ui, &typed));
    EXPECT_TRUE(FeedSdlTextEvent(*u.ui, &back));
    EXPECT_TRUE(FeedSdlTextEvent(*u.ui, &left)) << "the caret moves; the hero does not";
    EXPECT_FALSE(FeedSdlTextEvent(*u.ui, &escape)) << "Escape stays the back key";
    // Backspace came while the caret stood after the "t", so that letter went. Had Left come
    // first, the "ệ" would have gone and "Vit" remained.
    EXPECT_EQ(field->text(), "Việ");
}

}  // namespace
}  // namespace qr
