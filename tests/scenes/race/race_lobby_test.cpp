// The room-list lobby the find-opponent dialog offers, in the real main scene against a scripted opponent:
// named rooms, the list with its rows, the room panel with kick and start, the name checks and the
// service's answers as quick messages.
#include "tests/scenes/race/race_fixture.h"

#include "engine/ui/input_field.h"
#include "game/race/message_network.h"
#include "game/race/message_room.h"

namespace qr::testing {
namespace {

// These tests work the lobby and room panel through their components while a second client on the
// same hub plays the other side. Requests are answered over later frames, so a test waits with
// Until for the state it needs before it takes the next step. The order matters: the opponent
// enters the lobby before it makes or joins a room, and the game reaches the room list through the
// search dialog. Room names, the player's name and the quick message are then read back from the
// panels, the saved data and the service.
class RaceLobbyTest : public RaceFixture {
  protected:
    MessageNetwork& lobby() { return *page->networkBox->GetComponent<MessageNetwork>(); }
    MessageRoom& room() { return *page->roomBox->GetComponent<MessageRoom>(); }
    void OpenLobby() {
        OpenSearch();
        search().ButtonRoomsClick();
        Step();
        ASSERT_TRUE(page->networkBox->activeSelf());
        // The box is active before the service has let the game in, so this wait keeps callers
        // from creating or joining a room too early.
        ASSERT_TRUE(Until([&] { return local().InLobby(); }));
    }
    void Type(Ref<ui::InputField> field, std::string_view text) { field->SetText(text); }
    std::string Message() { return lobby().textMessage->text(); }
    bool MessageShown() { return lobby().messageBox->activeSelf(); }
};

TEST_F(RaceLobbyTest, ANamedRoomIsListedJoinedFromItsRowAndItsMasterCanKickAndStart) {
    PeerToLobby();
    ASSERT_TRUE(other().CreateRoom("Hall", 2));
    ASSERT_TRUE(Until([&] { return other().InRoom(); }));
    OpenLobby();
    GameObject* list = lobby().listRooms.Get();
    // The opponent's room is the only one, so its row is Room0; the list gets up to five seconds
    // to show it.
    ASSERT_TRUE(Until([&] { return list->transform()->Find("Room0") != nullptr; }, 5));
    GameObject* row = list->transform()->Find("Room0")->gameObject();
    EXPECT_EQ(row->transform()->Find("Name")->gameObject()->GetComponent<ui::Text>()->text(), "Hall");
    EXPECT_EQ(row->transform()->Find("Member")->gameObject()->GetComponent<ui::Text>()->text(), "1/2");
    ASSERT_TRUE(row->GetComponent<ui::Button>()->Click());
    ASSERT_TRUE(Until([&] { return local().InRoom() && page->roomBox->activeSelf(); }));
    // The master's side, by hand: the game asked to join; the list of names goes back.
    ASSERT_TRUE(Until([&] { return HeardRpcs("AskJoinRoom") == 1; }));
    // The names travel as one string split by a semicolon, the master's first. The panel then
    // shows the one that is not the game's own: "Bo" out of "Bo;Anna".
    ASSERT_TRUE(other().Rpc("SendJoinRoom", rooms::RpcTarget::others, {std::string("Bo;Anna")}));
    ASSERT_TRUE(Until([&] { return room().textTitle->text() == "Hall (2/2)"; }));
    EXPECT_EQ(room().textCompetitor->text(), "Bo") << "the other player sees the master";
    EXPECT_FALSE(room().buttonKick->interactable) << "only the master kicks and starts";
    EXPECT_FALSE(room().buttonStart->interactable);
}

TEST_F(RaceLobbyTest, TheMasterOfANamedRoomSeesItsOpponentAndKicksIt) {
    OpenLobby();
    Type(lobby().inputNameRoom, "Hall");
    lobby().ButtonCreateRoom();
    ASSERT_TRUE(Until([&] { return local().InRoom() && page->roomBox->activeSelf(); }));
    // The wait above ends as soon as the room panel is active; the lobby box gets 30 more frames
    // before it is checked.
    Seconds(0.5f);
    EXPECT_FALSE(page->networkBox->activeSelf()) << "the lobby gives way to the room panel";
    EXPECT_EQ(room().textTitle->text(), "Hall (1/2)");
    EXPECT_EQ(room().textCompetitor->text(), "COMPETITOR");
    EXPECT_EQ(SaveLoadData::LoadData("NetworkNameRoom", true), "Hall");
    PeerToLobby();
    ASSERT_TRUE(other().JoinRoom("Hall"));
    ASSERT_TRUE(Until([&] { return other().InRoom(); }));
    ASSERT_TRUE(other().Rpc("AskJoinRoom", rooms::RpcTarget::master, {std::string("Bo")}));
    ASSERT_TRUE(Until([&] { return room().textTitle->text() == "Hall (2/2)"; }));
    EXPECT_EQ(room().textCompetitor->text(), "Bo");
    ASSERT_TRUE(room().buttonKick->interactable);
    ASSERT_TRUE(room().buttonKick->Click());
    ASSERT_TRUE(Until([&] { return HeardRpcs("SendKickPlayer") == 1; }));
    // The wait has seen one kick arrive, so the list is not empty; the kick must also be the
    // latest call heard.
    const auto& kick = heard().rpcs.back();
    EXPECT_EQ(kick.method, "SendKickPlayer");
    // The kick carries the name of the player it is meant for, which the receiver compares with
    // its own.
    EXPECT_EQ(*rooms::TextAt(kick.args, 0), "Bo");
}

TEST_F(RaceLobbyTest, TheServicesAnswersShowAsQuickMessagesForASecond) {
    PeerToLobby();
    ASSERT_TRUE(other().CreateRoom("Hall", 2));
    ASSERT_TRUE(Until([&] { return other().InRoom(); }));
    OpenLobby();
    Type(lobby().inputNameRoom, "Hall");
    // The opponent still holds "Hall", so the service refuses a second room of that name.
    lobby().ButtonCreateRoom();
    ASSERT_TRUE(Until([&] { return MessageShown(); }));
    EXPECT_EQ(Message(), "Room name already exists, please enter another name!");
    // 1.1 seconds is 66 frames, just past the second for which the message stays up.
    Seconds(1.1f);
    EXPECT_FALSE(MessageShown());

    ASSERT_TRUE(other().CloseRoom());
    Step(2);
    // The closed room still exists with its master inside, so the answer differs from the one for
    // having no room at all.
    lobby().ButtonJoinSelect("Hall");
    ASSERT_TRUE(Until([&] { return MessageShown(); }));
    EXPECT_EQ(Message(), "The race was started in this room, please choose another room!");

    other().LeaveRoom();
    Until([&] { return !other().InRoom(); });
    // The previous message has to be gone first, or the next wait would end at once on the old
    // text.
    Seconds(1.1f);
    lobby().ButtonJoinRandom();
    ASSERT_TRUE(Until([&] { return MessageShown(); }));
    EXPECT_EQ(Message(), "No room is found at this time, please create a new room!");
    // A random join from the lobby makes no room when it finds none, unlike the search behind the
    // menu's online button.
    EXPECT_FALSE(local().InRoom());
}

TEST_F(RaceLobbyTest, ABlankNameTurnsItsFieldRedForASecondAndIsNotSaved) {
    OpenLobby();
    ui::Text* hint = lobby().inputNamePlay->placeholder.Get();
    // The colour is taken before the refusal, so the end of the red second can be compared with
    // it.
    const Color normal = hint->color;
    Type(lobby().inputNamePlay, "   ");
    // Three spaces leave nothing once trimmed, so the name from the fixture stays and no room is
    // made.
    lobby().ButtonCreateRoom();
    Step();
    EXPECT_EQ(hint->color, Color(1, 0, 0, 1));
    EXPECT_EQ(Modules::profile.namePlayOnline, "Anna");
    EXPECT_FALSE(local().InRoom());
    Seconds(1.1f);
    EXPECT_EQ(hint->color, normal);

    // A new name is saved, trimmed, and the service knows the player by it from then on.
    Type(lobby().inputNamePlay, "  Cleo ");
    Type(lobby().inputNameRoom, "Attic");
    lobby().ButtonCreateRoom();
    ASSERT_TRUE(Until([&] { return local().InRoom(); }));
    // The trimmed name has to reach three places: the profile in memory, the saved data and the
    // service's own record of the player.
    EXPECT_EQ(Modules::profile.namePlayOnline, "Cleo");
    EXPECT_EQ(SaveLoadData::LoadData("NetworkNamePlay", true), "Cleo");
    EXPECT_EQ(local().NameOf(local().LocalPlayer()), "Cleo");
}

}  // namespace
}  // namespace qr::testing
