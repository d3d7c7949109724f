// Outside text as widgets show it: markup off, controls and direction overrides out, mark stacks trimmed,
// names capped with an ellipsis, malformed bytes replaced; joined emoji and Vietnamese marks kept.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/state/outside_text.h"

namespace qr {
namespace {

// A row without its own cap uses kMaxNameCharacters, which the two cap rows show to be 20; the row
// with tags passes 40 because its text has 28 characters and would otherwise be cut.
struct Case {
    const char* what;
    std::string given;
    std::string shown;
    std::size_t cap = kMaxNameCharacters;
};

TEST(OutsideText, IsCleanedAndCapped) {
    // Two rows pin down what counts towards the cap. The Vietnamese name has eight code points but
    // fits a cap of 6, since its two combining marks count with the letter before them. The joined
    // emoji has three code points and fits a cap of 2.
    const Case cases[] = {
        {"a plain name", "Akio", "Akio"},
        {"tags stay as typed", "<color=#00000000>Bob</color>", "<color=#00000000>Bob</color>", 40},
        {"line feed, tab and carriage return", "Ann\n\tNext\r", "AnnNext"},
        {"a C1 control and DEL",
         "Z\xC2\x85o\x7F"
         "e",
         "Zoe"},
        {"a direction override", "A\u202Elive\u202C", "Alive"},
        {"a line separator", "Top\u2028Row", "TopRow"},
        {"the cap, with an ellipsis", std::string(25, 'a'), std::string(20, 'a') + "…"},
        {"exactly the cap", std::string(20, 'b'), std::string(20, 'b')},
        {"Vietnamese marks count with their letter", "Nguye\u0302\u0303n", "Nguye\u0302\u0303n", 6},
        {"a stack of marks keeps two", "a\u0301\u0302\u0303\u0304\u0305z", "a\u0301\u0302z"},
        {"a mark with no letter goes", "\u0301x", "x"},
        {"a joined emoji is kept", "\U0001F469\u200D\U0001F467", "\U0001F469\u200D\U0001F467", 2},
        {"malformed bytes",
         "a\xFF"
         "b",
         "a\uFFFD"
         "b"},
        {"nothing but controls", "\n\t", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainOutsideText(c.given, c.cap), c.shown) << c.what;
}

TEST(OutsideText, AWidgetShowsItWithMarkupOff) {
    World world;
    auto* label = world.CreateObject("Name")->AddComponent<ui::Text>();
    // Markup has to start switched on, or the check after the call would pass without
    // ShowOutsideText doing anything.
    ASSERT_TRUE(label->richText);
    ShowOutsideText(*label, "<b>Rex</b>\n");
    EXPECT_FALSE(label->richText);
    // The tags stay in the text as plain characters, and just the line feed is removed.
    EXPECT_EQ(label->text(), "<b>Rex</b>");
}

}  // namespace
}  // namespace qr
