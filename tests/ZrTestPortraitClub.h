// ZrTestPortraitClub: a user club whose players the statistics and portrait tests show, made before their screens
// open, and a player of another club; ZrTestPortraitSceneXml: a portrait scene file of one camera 5 m before a kit
// of the generated "ShirtKits.esf" (Kit0 red, Kit1 blue), looking at it.
#pragma once

#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "platform/ZrTypes.h"
#include "tests/ZrTestUserClub.h"

#include <string>
#include <vector>

class ZrTestPortraitClub : public ZrTestUserClub
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    void TestBody() override {}
    // n players of the user's squad, centre midfielders with shirt numbers from 10.
    std::vector<u32> Make(u32 n)
    {
        u32 squad = 0;
        MakeClub(0, &squad);
        std::vector<u32> players;
        for (u32 i = 0; i < n; ++i) {
            const u32 player = AddClubPlayer(squad, 300 + i);
            ZrPlayersDataTable::SetFirstRole(player, 66);
            ZrPlayersDataTable::SetShirtNumber(player, u8(10 + i));
            ZrPlayerData(player).GetUserPlayerData();
            players.push_back(player);
        }
        return players;
    }
    // A player of another club.
    u32 AddStranger() { return AddSquadPlayer(AddSquad(u"Ostrava"), 900); }
};

inline std::string ZrTestPortraitSceneXml(const char* camera, const char* entity, const char* kit)
{
    return std::string(R"(<stream>
<object class="ZrCamera" name=")") +
           camera + R"("><translation value="-5 0 0"/>
  <scene_object><frustum left="-0.5" right="0.5" top="0.5" bottom="-0.5" near="1" far="100" ortho="false"/>
  </scene_object></object>
<object class="ZrEntity" name=")" +
           entity + R"("><scene_object class="ZrModel">
  <scene_graph class="ZrSceneGraph" esf="ShirtKits.esf" root=")" +
           kit + R"("/></scene_object></object>
</stream>)";
}
