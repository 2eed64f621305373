// ZrSquadTestClub: a career club whose roster has no entities yet, for the tests of the user squad in the club
// grounds: the squad manager makes the entities, and the vices and punishments work on them.
#pragma once

#include "club/ZrBuildingActivityManager.h"
#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrXmlDocManager.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestCareerClub.h"

#include <set>
#include <string>

class ZrSquadTestClub : public ZrTestCareerClub
{
protected:
    // A user club of n players of skill 60 with user rows and energy 50; the listed indices are goalkeepers (first role 64),
    // the others defenders.
    void MakeRoster(u32 n, const std::set<u32>& goalkeepers)
    {
        const u32 squad = AddSquad(u"Varnholm");
        for (u32 i = 0; i < n; ++i) {
            const u32 player = AddClubPlayer(squad, 100 + i);
            ZrPlayersDataTable::SetFirstRole(player, i8(goalkeepers.count(i) ? 64 : 65));
            const ZrPlayerData data(player);
            for (i32 skill = 0; skill < i32(ZrPlayerData::SKILL_COUNT); ++skill)
                data.SetAttribute(skill, 0.6f, true);
            data.GetUserPlayerData();
            data.SetEnergy(50.0f);
            m_kPlayers.push_back(player);
        }
        const ZrDbRowRef user = m_pData->GetUserSquadsTable()->CreateRow();
        ZrUserSquadsDataTable::SetSquad(user.m_uRecord, ZrDbRowRef::FromRecord(squad));
        m_uSquad = squad;
    }
    ZrUserSquadManager* AttachSquad() { return Attach(m_kSquad); }
    // Every roster player's entity, made by the squad manager and delivered.
    void GenerateAll()
    {
        m_kSquad->GeneratePlayersEntities(99, 99, ZrLabel8("FieldSetup"), ZrLabel8("KeeperSetup"), nullptr);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }
    ZrPlayerBaseEntity* SquadEntity(u32 i) const { return m_kSquad->FindEntityOfPlayerRecord(m_kPlayers[i]); }
    // A building activity manager attached to the level with the definitions of the XML text, read under a document
    // manager of the test's own when the object model runs none.
    ZrRefPtr<ZrBuildingActivityManager> AttachBuildings(const char* xml)
    {
        ZrRefPtr<ZrBuildingActivityManager> buildings;
        const bool own = ZrXmlDocManager::GetInstance() == nullptr;
        EXPECT_TRUE(!own || ZrXmlDocManager::Create());
        {
            // A name of its own each time: the object model's document manager keeps what it read by name.
            static u32 s_uCalls = 0;
            const std::string number = std::to_string(++s_uCalls);
            const std::u16string name = u"Buildings" + std::u16string(number.begin(), number.end()) + u".xml";
            ZrMemoryXmlFiles files;
            files.Set(name, xml);
            Attach(buildings);
            EXPECT_TRUE(buildings->LoadDefinitions(ZrPath(name.c_str())));
            buildings->Initialise(nullptr);
        }
        if (own)
            ZrXmlDocManager::Destroy();
        return buildings;
    }

    ZrRefPtr<ZrUserSquadManager> m_kSquad;
};
