// The squad players' relationship to the one carried player: a level with the user's squad of four walking players
// and the grounds' drag and drop; off by default; one carried player and the cursor beside him ask those within
// the reach to show their relationship to him and the others to stop, each update; two carried players ask every
// squad player to stop once per selection change and nothing per update.
#include "screens/match/ZrPlayerReactionComponent.h"

#include "ai/ZrGomapMessageManager.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrRefPtr.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "data/ZrPlayerData.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrDragAndDropComponent.h"
#include "tests/ZrDragTestSupport.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestUserClub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class PlayerReactionTest : public ZrTestUserClub
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrStartObjectModelForTests();
        ZrTestUserClub::SetUp();
        m_bMadeInput = !ZrInputEventsManager::Instance();
        ASSERT_TRUE(ZrInputEventsManager::Create());
        ZrGomapMessageManager::Get().Clear();
        u32 squad = 0;
        MakeClub(0, &squad);
        m_kLevel = new ZrLevel();
        m_kSquad = new ZrUserSquadManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kSquad.Get()));
        m_kDrag = new ZrDragAndDropComponent();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kDrag.Get()));
        m_kDrag->OnActivate();
        // Four players along x at 0, 2, 3 and 5 m.
        const f32 xs[4] = {0.0f, 2.0f, 3.0f, 5.0f};
        for (u32 i = 0; i < 4; ++i) {
            const u32 record = AddClubPlayer(squad, 300 + i);
            ZrPlayerData(record).GetUserPlayerData();
            ZrRefPtr<ZrPlayerBaseEntity> player(new ZrPlayerBaseEntity());
            ASSERT_TRUE(player->BuildComponents());
            player->GetDataComponent()->SetPlayerData(ZrPlayerData(record));
            ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
            ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
            ASSERT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
            ASSERT_TRUE(player->SetSceneObject(object.Get()));
            player->SetTranslation(ZrVec3(xs[i], 0.0f, 0.0f));
            m_kSquad->OnSinglePlayerLoaded(player.Get());
            ZrGomapMessageManager::Get().SetPlanner(player.Get(), &ZrTestAcceptLift, nullptr);
            m_kPlayers.push_back(player);
        }
        ASSERT_EQ(m_kSquad->GetNumPlayers(), 4u);
    }
    void TearDown() override
    {
        ZrSettings::SetBool("ZR_SHOWRELATIONSHIP_ENABLED", ZrSettings::RIGHTS_CONFIG, false);
        ZrSettings::SetFloat("ZR_SHOWRELATIONSHIP_CURSOR_REACTION_DISTANCE", ZrSettings::RIGHTS_CONFIG, 3.0f);
        for (const ZrRefPtr<ZrPlayerBaseEntity>& player : m_kPlayers)
            ZrGomapMessageManager::Get().SetPlanner(player.Get(), nullptr, nullptr);
        if (m_kDrag)
            m_kDrag->OnDeactivate(false);
        if (m_kLevel)
            m_kLevel->DetachAllComponents(false);
        // The drag's posts hold the players: delivered while the engine that frees them still runs.
        if (ZrEventsManager::Instance())
            ZrEventsManager::Instance()->DispatchQueuedMessages();
        m_kReaction = nullptr;
        m_kDrag = nullptr;
        m_kSquad = nullptr;
        m_kLevel = nullptr;
        m_kPlayers.clear();
        ZrGomapMessageManager::Get().Clear();
        if (m_bMadeInput)
            ZrInputEventsManager::Destroy();
        ZrTestUserClub::TearDown();
    }
    // The component joins the level with the setting as given.
    void Attach(bool enabled)
    {
        ZrSettings::SetBool("ZR_SHOWRELATIONSHIP_ENABLED", ZrSettings::RIGHTS_CONFIG, enabled);
        m_kReaction = new ZrPlayerReactionComponent();
        EXPECT_FALSE(m_kReaction->IsRunning()) << "made not running";
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kReaction.Get()));
    }
    void Carry(std::initializer_list<u32> players)
    {
        for (u32 i : players)
            m_kDrag->AddCandidate(m_kPlayers[i].Get());
        m_kDrag->Step(0.0f);
    }
    // The relationship messages since the last call, as "Message>index[<sender index]".
    std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        const auto indexOf = [this](const ZrObject* object) {
            for (u32 i = 0; i < m_kPlayers.size(); ++i)
                if (m_kPlayers[i].Get() == object)
                    return std::to_string(i);
            return std::string(object ? "?" : "");
        };
        for (const ZrGomapMessageManager::Message& message : ZrGomapMessageManager::Get().GetSentMessages())
            for (const char* name : {"ShowRelationship", "StopShowRelationship"})
                if (message.m_kMessage.m_uValue == ZrLabel8(name).m_uValue) {
                    const std::string sender = indexOf(message.m_pSender);
                    lines.push_back(std::string(name) + ">" + indexOf(message.m_pReceiver) +
                                    (sender.empty() ? "" : "<" + sender));
                }
        ZrGomapMessageManager::Get().Clear();
        return lines;
    }
    void Update()
    {
        ZrUpdateContext context;
        m_kReaction->Update(context);
    }

    using Lines = std::vector<std::string>;
    bool m_bMadeInput = false;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrUserSquadManager> m_kSquad;
    ZrRefPtr<ZrDragAndDropComponent> m_kDrag;
    ZrRefPtr<ZrPlayerReactionComponent> m_kReaction;
    std::vector<ZrRefPtr<ZrPlayerBaseEntity>> m_kPlayers;
};
} // namespace

TEST_F(PlayerReactionTest, OffByDefaultItSendsNothing)
{
    Attach(false);
    Carry({0, 1});
    Take();
    m_kReaction->OnSelectionChanged();
    Update();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(m_kReaction->IsSingleSelection());
}

TEST_F(PlayerReactionTest, OneCarriedPlayerShowsTheOthersWithinTheReachTheirRelationshipToHim)
{
    Attach(true);
    Carry({0});
    ASSERT_EQ(m_kDrag->GetCarried().size(), 1u);
    Take();
    m_kReaction->OnSelectionChanged();
    EXPECT_TRUE(Take().empty()) << "a single selection only starts the updates";
    EXPECT_TRUE(m_kReaction->IsSingleSelection());
    // The cursor at the origin: 2 m and 3 m away are within the default 3 m only when nearer; the one at 3 m is on
    // the edge and stops, as does the one at 5 m; the carried one gets nothing.
    m_kDrag->OnCursorMoved(ZrVec3(0.0f, 0.0f, 0.0f));
    Take();
    Update();
    EXPECT_EQ(Take(), (Lines{"ShowRelationship>1<0", "StopShowRelationship>2", "StopShowRelationship>3"}));
    // Each update again.
    Update();
    EXPECT_EQ(Take().size(), 3u);
    // A wider reach takes the one at 3 m in.
    ZrSettings::SetFloat("ZR_SHOWRELATIONSHIP_CURSOR_REACTION_DISTANCE", ZrSettings::RIGHTS_CONFIG, 3.5f);
    Update();
    EXPECT_EQ(Take(), (Lines{"ShowRelationship>1<0", "ShowRelationship>2<0", "StopShowRelationship>3"}));
}

TEST_F(PlayerReactionTest, TwoCarriedPlayersStopEverySquadPlayerOncePerSelectionChangeAndNonePerUpdate)
{
    Attach(true);
    Carry({0});
    m_kReaction->OnSelectionChanged();
    Carry({1});
    ASSERT_EQ(m_kDrag->GetCarried().size(), 2u);
    Take();
    m_kReaction->OnSelectionChanged();
    EXPECT_EQ(Take(), (Lines{"StopShowRelationship>0", "StopShowRelationship>1", "StopShowRelationship>2",
                             "StopShowRelationship>3"}));
    EXPECT_FALSE(m_kReaction->IsSingleSelection());
    Update();
    Update();
    EXPECT_TRUE(Take().empty());
}
