// ZrPersonalityTraitsManager_test: traits by position, discoveries and their mask, name keys and parsing.
#include "club/squad/ZrPersonalityTraitsManager.h"

#include "ai/ZrGomap.h"
#include "ai/ZrGomapMessageManager.h"
#include "club/settings/ZrClubManagerSettings.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataModelModule.h"
#include "tests/ZrLanguageFilterScope.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSquadTestClub.h"
#include "tests/ZrTestLanguage.h"

#include <fstream>
#include <sstream>

namespace
{
using T = ZrPersonalityTraitsManager;

class TraitsTest : public ZrSquadTestClub
{
protected:
    void SetUp() override
    {
        ZrSquadTestClub::SetUp();
        MakeRoster(2, {});
        m_pPlayer = AddEntity(m_kPlayers[0]);
        ZrPlayersDataTable::SetFirstTrait(m_kPlayers[0], T::BOOZER);
        ZrPlayersDataTable::SetSecondTrait(m_kPlayers[0], T::SHY);
        ZrPlayersDataTable::SetThirdTrait(m_kPlayers[0], T::BOOZER);
        Attach(m_kTraits);
    }
    void TearDown() override
    {
        ZrSettings::SetFloat("ZR_GAME_TRAITS_DISCOVERY_PROBABILITY", ZrSettings::RIGHTS_CONFIG, 0.1f);
        // The manager lives for the process: the attributes maps its kept messages hold would outlive the test.
        ZrGomapMessageManager::Get().Clear();
        ZrSquadTestClub::TearDown();
    }
    ZrRefPtr<ZrPersonalityTraitsManager> m_kTraits;
    ZrPlayerBaseEntity* m_pPlayer = nullptr;
};
} // namespace

TEST_F(TraitsTest, ATraitHeldTwiceIsDiscoveredAtItsFirstPosition)
{
    EXPECT_EQ(m_kTraits->GetFirstTrait(m_pPlayer), T::BOOZER);
    EXPECT_EQ(m_kTraits->GetSecondTrait(m_pPlayer), T::SHY);
    EXPECT_TRUE(m_kTraits->HasTrait(m_pPlayer, T::BOOZER));
    EXPECT_FALSE(m_kTraits->HasTrait(m_pPlayer, T::GOURMET));
    m_kTraits->SetTraitDiscovered(m_pPlayer, T::BOOZER);
    EXPECT_EQ(ZrPlayersDataTable::GetDiscoveredTraits(m_kPlayers[0]), 1u);
    EXPECT_TRUE(m_kTraits->IsTraitDiscovered(m_pPlayer, T::BOOZER));
    EXPECT_FALSE(m_kTraits->IsTraitDiscovered(m_pPlayer, T::SHY));
    // A trait the player lacks changes nothing.
    m_kTraits->SetTraitDiscovered(m_pPlayer, T::MISER);
    EXPECT_EQ(ZrPlayersDataTable::GetDiscoveredTraits(m_kPlayers[0]), 1u);
    // A null player answers the neutral values.
    EXPECT_FALSE(m_kTraits->HasTrait(nullptr, T::BOOZER));
    EXPECT_EQ(m_kTraits->GetFirstTrait(nullptr), T::NIL);
    EXPECT_FALSE(m_kTraits->CheckTraitDiscovery(nullptr, T::BOOZER, true));
}

TEST_F(TraitsTest, DiscoveryDrawsAgainstTheProbability)
{
    ZrSettings::SetFloat("ZR_GAME_TRAITS_DISCOVERY_PROBABILITY", ZrSettings::RIGHTS_CONFIG, 1.0f);
    // Without recording the trait stays undiscovered, so the next check succeeds again.
    EXPECT_TRUE(m_kTraits->CheckTraitDiscovery(m_pPlayer, T::SHY, false));
    EXPECT_FALSE(m_kTraits->IsTraitDiscovered(m_pPlayer, T::SHY));
    EXPECT_TRUE(m_kTraits->CheckTraitDiscovery(m_pPlayer, T::SHY, true));
    EXPECT_TRUE(m_kTraits->IsTraitDiscovered(m_pPlayer, T::SHY));
    EXPECT_FALSE(m_kTraits->CheckTraitDiscovery(m_pPlayer, T::SHY, true));
    EXPECT_FALSE(m_kTraits->CheckTraitDiscovery(m_pPlayer, T::GOURMET, true));

    // A draw equal to the probability discovers: take the value the next check will draw.
    const i32 state = g_kRandomizerGame.GetState();
    const f32 next = T::DrawDiscovery();
    g_kRandomizerGame.SetState(state);
    ZrSettings::SetFloat("ZR_GAME_TRAITS_DISCOVERY_PROBABILITY", ZrSettings::RIGHTS_CONFIG, next);
    EXPECT_TRUE(m_kTraits->CheckTraitDiscovery(m_pPlayer, T::BOOZER, true));
    g_kRandomizerGame.SetState(state);
    ZrPlayersDataTable::SetDiscoveredTraits(m_kPlayers[0], 0);
    ZrSettings::SetFloat("ZR_GAME_TRAITS_DISCOVERY_PROBABILITY", ZrSettings::RIGHTS_CONFIG, next * 0.999f);
    EXPECT_FALSE(m_kTraits->CheckTraitDiscovery(m_pPlayer, T::BOOZER, true));
}

TEST_F(TraitsTest, NameKeysAndParsing)
{
    EXPECT_STREQ(T::GetTraitNameKey(T::FEARFUL).CStr(), "ZR_PLAYER_TRAIT_BACK_COMPATIBILITY_ALERT");
    EXPECT_STREQ(T::GetTraitNameKey(T::WARM_HEARTED).CStr(), "ZR_PLAYER_TRAIT_WARM_HEARTED");
    EXPECT_STREQ(T::GetTraitNameKey(T::VICES_TOTAL).CStr(), "ZR_PLAYER_TRAIT_VICES_TOTAL");
    EXPECT_STREQ(T::GetTraitDescriptionKey(T::BOOZER).CStr(), "ZR_PLAYER_TRAIT_DESC_BOOZER");
    EXPECT_STREQ(T::GetTraitNameKey(200).CStr(), "ZR_PLAYER_TRAIT_BACK_COMPATIBILITY_ALERT");
    T::Traits parsed = T::NIL;
    EXPECT_TRUE(T::ParseTraitName(ZrString8("boozer"), &parsed));
    EXPECT_EQ(parsed, T::BOOZER);
    EXPECT_TRUE(T::ParseTraitName(ZrString8("Nil"), &parsed));
    EXPECT_EQ(parsed, T::NIL);
    EXPECT_FALSE(T::ParseTraitName(ZrString8("FEARFUL"), &parsed));
    EXPECT_FALSE(T::ParseTraitName(ZrString8("BOOZERS"), &parsed));
    EXPECT_STREQ(T::GetTraitName(T::WINE_STEWARD), "WINE_STEWARD");
}

TEST_F(TraitsTest, AStoredValueThatIsNoTraitReadsAsNone)
{
    ZrPlayersDataTable::SetSecondTrait(m_kPlayers[0], 99);
    EXPECT_EQ(m_kTraits->GetSecondTrait(m_pPlayer), T::NIL);
}

TEST_F(TraitsTest, AnAppliedRuleTellsEveryPlayer)
{
    AddEntity(m_kPlayers[1]);
    ZrGomapMessageManager::Get().Clear();
    ZrEventMessage message(&g_kEventRuleApplied, nullptr);
    message.SetParameter(1);
    ZrEventsManager::Instance()->PostMessage(message);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("RuleApplied"), Entity(0)), 1u);
    EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("RuleApplied"), Entity(1)), 1u);
    // Each player's planner holds the message with the punishment flag of the event's parameter.
    for (u32 i = 0; i < 2; ++i) {
        const ZrGomap::ReceivedMessage* received = Entity(i)->GetGomap()->FindLastReceived(ZrLabel8("RuleApplied"));
        ASSERT_NE(received, nullptr) << i;
        EXPECT_EQ(received->m_pSender, m_kTraits.Get());
        EXPECT_TRUE(received->m_kData->GetAttributeBool(ZrLabel8("PunishmentApplied"))) << i;
    }
    ZrEventMessage unpunished(&g_kEventRuleApplied, nullptr);
    unpunished.SetParameter(0);
    ZrEventsManager::Instance()->PostMessage(unpunished);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    const ZrGomap::ReceivedMessage* last = Entity(0)->GetGomap()->FindLastReceived(ZrLabel8("RuleApplied"));
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->m_kData->GetAttributeBool(ZrLabel8("PunishmentApplied")));
}

TEST_F(TraitsTest, TheBundledTextsNameEveryTraitKey)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Settings/Language/PlayerTraits.xml", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    // The file's texts are given back after the test, for the later tests of this process.
    ZrTestSettingsSnapshot texts;
    texts.Take();
    const bool own = ZrXmlDocManager::GetInstance() == nullptr;
    ASSERT_TRUE(!own || ZrXmlDocManager::Create());
    {
        ZrMemoryXmlFiles files;
        files.Set(u"LanguagePlayerTraits.xml", bytes.str());
        // The file holds both languages' blocks, filtered as the game filters it.
        const ZrLanguageFilterScope filter;
        ASSERT_TRUE(ZrSettingsLoader::Load(ZrPath(u"LanguagePlayerTraits.xml"), ZrSettings::RIGHTS_LANGUAGE));
        texts.Loaded();
    }
    if (own)
        ZrXmlDocManager::Destroy();
    for (u32 trait = T::WARM_HEARTED; trait <= T::VICES_TOTAL; ++trait) {
        EXPECT_FALSE(ZrSettings::GetString16Unsafe(T::GetTraitNameKey(trait).CStr()).IsEmpty()) << trait;
        EXPECT_FALSE(ZrSettings::GetString16Unsafe(T::GetTraitDescriptionKey(trait).CStr()).IsEmpty()) << trait;
    }
    EXPECT_TRUE(ZrSettings::GetString16Unsafe(T::GetTraitNameKey(T::BOOZER).CStr()) == u"Heavy drinker");
    EXPECT_FALSE(ZrSettings::GetString16Unsafe("ZR_PLAYER_TRAIT_BACK_COMPATIBILITY_ALERT").IsEmpty());
}
