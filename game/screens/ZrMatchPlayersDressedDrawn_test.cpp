// The 3D match's players dressed, drawn: the small stadium loaded as the match screen loads it, on the OpenGL device
// offscreen at 1280 x 720, and four players of two squads of the build's generated world made by the player factory
// from the match manager's own set-ups, each with the kit his side wears and as the line-up has him (a goalkeeper and
// an outfield player a side, the home side in its first kit, the away side in its second). Each wears his own face
// (the face loader's head with its synthesised texture), the boots his code names, a goalkeeper's gloves only in
// goal, his hair in his own colour, and his shirt's number and name printed on it; facing the camera under the
// stadium's lights, each one's chest is a shade of the shirt colour his squad stores for that kit, the goalkeepers'
// not of their sides' outfield shirts.
#include "tests/ZrAnnouncedPlayers.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestDrawnInterfaces.h"

#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrColor.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrVec3.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "game/flow/ZrGameDirector.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiManager.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchNames.h"
#include "match/ZrPlayerEntity.h"
#include "render/baking/ZrTextureBakerManager.h"
#include "render/baking/ZrTextureUtils.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrActivity.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "world/ZrEntityTurning.h"
#include "world/ZrPlayerFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Frame = ZrClubGroundsFrame;

// A stored colour slot (two bytes from byte 8) of one of the squad's four kits: slot 0 the shirt, 8 the texts.
bool DressedKitSlot(const ZrSquadData& squad, u32 kit, bool goalkeeper, u32 slot, ZrColor& out)
{
    const u32 s = squad.GetRecord();
    const ZrDataBlock block = goalkeeper ? (kit ? ZrSquadsDataTable::GetKit2G(s) : ZrSquadsDataTable::GetKit1G(s))
                                         : (kit ? ZrSquadsDataTable::GetKit2(s) : ZrSquadsDataTable::GetKit1(s));
    if (!block.m_pBytes || block.m_uLength < 8 + 2 * slot + 2)
        return false;
    out = ZrSquadData::DecodeKitColour(block.m_pBytes + 8 + 2 * slot);
    return true;
}

bool DressedShirtOf(const ZrSquadData& squad, u32 kit, bool goalkeeper, ZrColor& out)
{
    return DressedKitSlot(squad, kit, goalkeeper, 0, out);
}

f32 DressedApart(const ZrColor& a, const ZrColor& b)
{
    return std::max({std::fabs(a.m_fR - b.m_fR), std::fabs(a.m_fG - b.m_fG), std::fabs(a.m_fB - b.m_fB)});
}

// Whether the pixel is the colour as a light shades it: a scale of it (a fifth to 1.3 times) within 20 a channel; a
// colour with no channel above 0.1 shades only to dark pixels.
bool DressedShadeOf(const Frame::Rgb& p, const ZrColor& colour)
{
    const f32 k[3] = {colour.m_fR * 255.0f, colour.m_fG * 255.0f, colour.m_fB * 255.0f};
    const f32 kk = k[0] * k[0] + k[1] * k[1] + k[2] * k[2];
    if (std::max({k[0], k[1], k[2]}) < 25.5f)
        return std::max({p.m_af[0], p.m_af[1], p.m_af[2]}) < 48.0f;
    const f32 s = (p.m_af[0] * k[0] + p.m_af[1] * k[1] + p.m_af[2] * k[2]) / kk;
    if (s < 0.2f || s > 1.3f)
        return false;
    for (u32 c = 0; c < 3; ++c)
        if (std::fabs(p.m_af[c] - s * k[c]) > 20.0f)
            return false;
    return true;
}

// One of the four: his row, his side, whether he keeps goal, where he stands and the shirt he should wear.
struct DressedEntry
{
    ZrPlayerData m_kRow;
    u32 m_uSide = 0;
    bool m_bGoalkeeper = false;
    ZrVec3 m_vAt;
    ZrColor m_kShirt;
    ZrColor m_kText;
    const char* m_pName = "";
};

class MatchPlayersDressedDrawnTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = std::make_unique<Frame>();
        if (!m_pFrame->StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
            GTEST_SKIP() << "no OpenGL device";
        ZrTestStartDrawnInterfaces(m_bOwnGui);
        if (HasFatalFailure())
            return;
        // The texture services that bake each shirt's number and name.
        ZrTextureUtils::Create();
        m_bTextures = !ZrTextureManager::Instance() && ZrTextureManager::Create();
        m_bBaker = !ZrTextureBakerManager::Get();
        if (m_bBaker)
            ZrTextureBakerManager::Create();
        ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    }
    void TearDown() override
    {
        m_kPlayers.clear();
        if (m_kStand && m_pFrame && m_pFrame->GetLevel()) {
            m_kStand->DetachAllEntities();
            m_pFrame->GetLevel()->DetachActivity(m_kStand.Get());
        }
        m_kStand = nullptr;
        if (ZrPlayerFactory::HasJobLists())
            ZrPlayerFactory::DestroyPendingJobs();
        if (m_bLists)
            ZrPlayerFactory::DestroyJobLists();
        if (m_pFrame)
            m_pFrame->UnloadLevel();
        m_kSetups = nullptr;
        m_kMatch = nullptr;
        if (ZrEventsManager::Instance())
            ZrEventsManager::Instance()->DispatchQueuedMessages();
        if (m_bBaker)
            ZrTextureBakerManager::Destroy();
        if (m_bTextures)
            ZrTextureManager::Destroy();
        ZrTextureUtils::Destroy();
        if (m_bOwnGui)
            ZrGuiManager::Destroy();
        ZrFlashManager::Destroy();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        m_pFrame.reset();
    }
    void Step(bool display = true)
    {
        ZrFlashManager::Get()->Update(false);
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_pFrame->Frame(display);
    }
    EnPixelData* Shoot(const char* name)
    {
        return m_pFrame->Shoot(name, [this](bool display) { Step(display); });
    }
    // Two squads of the world whose first kits' shirts differ, whose second kits' shirts differ from the home
    // side's, and whose goalkeepers' shirts stand apart from their outfield shirts (so that each check tells the
    // kits apart).
    static bool TwoSquads(ZrSquadData& home, ZrSquadData& away)
    {
        home = ZrSquadData(ZrTestFirstPlayedLeagueSquad());
        ZrColor homeShirt, homeKeeper;
        if (home.IsNull() || !DressedShirtOf(home, 0, false, homeShirt) || !DressedShirtOf(home, 0, true, homeKeeper) ||
            DressedApart(homeShirt, homeKeeper) < 0.25f)
            return false;
        ZrDivisionsSquadsDataTable* members = ZrDivisionsSquadsDataTable::GetBound();
        for (u32 slot = 0; members && slot < members->GetRowCount(); ++slot) {
            const ZrDbRowRef row = members->GetRowAt(slot);
            if (row.IsEmpty() || !ZrDivisionsSquadsDataTable::GetActive(row.m_uRecord))
                continue;
            const ZrSquadData other(ZrDivisionsSquadsDataTable::GetSquad(row.m_uRecord).m_uRecord);
            ZrColor first, second, keeper;
            if (other.IsNull() || other.GetRecord() == home.GetRecord() || !DressedShirtOf(other, 0, false, first) ||
                !DressedShirtOf(other, 1, false, second) || !DressedShirtOf(other, 1, true, keeper))
                continue;
            if (DressedApart(first, second) > 0.25f && DressedApart(second, homeShirt) > 0.25f &&
                DressedApart(second, keeper) > 0.25f && DressedApart(homeKeeper, second) > 0.25f) {
                away = other;
                return true;
            }
        }
        return false;
    }
    // The entries' players through the factory's tasks from the match manager's set-ups, each agent named as the
    // manager names them, run in order on this thread.
    void MakePlayers(ZrLevel* level, const std::vector<DressedEntry>& entries, const u32 kits[2])
    {
        m_kSetups = new ZrAiAgentSetupManager();
        ASSERT_TRUE(level->AttachComponent(m_kSetups.Get()));
        m_bLists = !ZrPlayerFactory::HasJobLists();
        if (m_bLists)
            ZrPlayerFactory::CreateJobLists();
        ZrAnnouncedPlayers announced;
        ZrEventsManager* events = ZrEventsManager::Instance();
        events->Subscribe(&g_kEventGameSinglePlayerLoaded, ZrEventDelegate{&announced, &ZrAnnouncedPlayers::OnSingle});
        events->ApplyPendingSubscriptions();
        {
            ZrRefPtr<ZrTaskContext> context(new ZrTaskContext());
            context->SetRunsInlineWithoutScheduler(true);
            context->SetRunsInlineAlways(true);
            context->BeginWorkflow();
            for (u32 i = 0; i < entries.size(); ++i) {
                const ZrString8 name(std::string("DressedPlayer" + std::to_string(i)).c_str());
                ZrPlayerFactory::InstantiatePlayer(entries[i].m_kRow, ZrMatchManagerNames::g_kLabelPlayerMatchSetup,
                                                   ZrMatchManagerNames::g_kLabelGoalkeeperMatchSetup,
                                                   kits[entries[i].m_uSide], entries[i].m_bGoalkeeper,
                                                   m_kSetups.Get(), context.Get(), &name);
            }
            context->EndWorkflow();
        }
        events->DispatchQueuedMessages();
        events->Unsubscribe(&g_kEventGameSinglePlayerLoaded, ZrEventDelegate{&announced, &ZrAnnouncedPlayers::OnSingle});
        events->ApplyPendingSubscriptions();
        // In the entries' order (the announcements follow the loads' ends).
        m_kPlayers.clear();
        for (const DressedEntry& entry : entries)
            for (const ZrRefPtr<ZrPlayerEntity>& player : announced.m_aPlayers)
                if (player->GetDataComponent() &&
                    player->GetDataComponent()->GetPlayerData().GetRecord() == entry.m_kRow.GetRecord())
                    m_kPlayers.push_back(player);
    }

    std::unique_ptr<Frame> m_pFrame;
    bool m_bOwnGui = false;
    bool m_bTextures = false;
    bool m_bBaker = false;
    bool m_bLists = false;
    ZrRefPtr<ZrAiAgentSetupManager> m_kSetups;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrActivity> m_kStand;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
};

u32 DressedMeshesNamed(ZrModel* model, const char* part)
{
    u32 n = 0;
    for (ZrMesh* mesh : model->GetMeshes())
        n += std::string(mesh->GetName().CStr()).find(part) != std::string::npos ? 1u : 0u;
    return n;
}
} // namespace

// The home side in its first kit and the away side in its second (as a clash gives it); in each side one goalkeeper
// and one outfield player. The away side's goalkeeper is a row whose first role is not in goal and its outfield
// player one whose first role is: the line-up, not the row, chooses the kit. Each player's model holds his
// synthesised face in the kit's plain head's place, one pair of boots, gloves only on the goalkeepers, and his shirt
// printed with its decal. In the frame, most pixels of each chest (a hand's breadth either side of his middle, 1.15
// m to 1.35 m high, where the frame with the players differs from the empty one) are shades of his kit's stored
// shirt colour, hardly any of the model's red key texture, and the goalkeepers' hardly any of their sides' outfield
// shirts.
TEST_F(MatchPlayersDressedDrawnTest, TheSidesWearTheirChosenKitsTheGoalkeepersTheirOwnWithFacesAndPrintedShirts)
{
    ZrSquadData home, away;
    ASSERT_TRUE(TwoSquads(home, away)) << "no two squads of the world whose kits tell apart";
    const u32 kits[2] = {0, 1};
    // Each side's rows: a first-role goalkeeper and another.
    ZrPlayerData rows[2][2];
    for (u32 side = 0; side < 2; ++side) {
        ZrPlayerList squad;
        (side == 0 ? home : away).GetPlayers(squad);
        for (const ZrPlayerData& p : squad) {
            const u32 k = p.IsFirstRoleGoalkeeper() ? 0u : 1u;
            if (rows[side][k].IsNull())
                rows[side][k] = p;
        }
        ASSERT_FALSE(rows[side][0].IsNull() || rows[side][1].IsNull()) << side;
    }
    std::vector<DressedEntry> entries(4);
    entries[0] = {rows[0][0], 0, true, ZrVec3(-2.1f, 0.0f, 0.0f), ZrColor(), ZrColor(), "home goalkeeper"};
    entries[1] = {rows[0][1], 0, false, ZrVec3(-0.7f, 0.0f, 0.0f), ZrColor(), ZrColor(),
                  "home outfield player"};
    entries[2] = {rows[1][1], 1, true, ZrVec3(0.7f, 0.0f, 0.0f), ZrColor(), ZrColor(), "away goalkeeper"};
    entries[3] = {rows[1][0], 1, false, ZrVec3(2.1f, 0.0f, 0.0f), ZrColor(), ZrColor(),
                  "away outfield player"};
    ZrColor outfield[2];
    for (u32 side = 0; side < 2; ++side)
        ASSERT_TRUE(DressedShirtOf(side == 0 ? home : away, kits[side], false, outfield[side]));
    for (DressedEntry& e : entries) {
        const ZrSquadData& squad = e.m_uSide == 0 ? home : away;
        ASSERT_TRUE(DressedShirtOf(squad, kits[e.m_uSide], e.m_bGoalkeeper, e.m_kShirt));
        ASSERT_TRUE(DressedKitSlot(squad, kits[e.m_uSide], e.m_bGoalkeeper, 8, e.m_kText));
    }

    const ZrVec3 eye(0.0f, -5.5f, 1.5f);
    ASSERT_TRUE(m_pFrame->LoadStadium(1, eye, ZrVec3(0.0f, 0.0f, 1.1f)));
    ZrLevel* level = m_pFrame->GetLevel();
    ASSERT_NE(level, nullptr);
    m_kMatch = ZrMatchActivity::FindInLevel(level);
    if (!m_kMatch) {
        m_kMatch = new ZrMatchActivity();
        ASSERT_TRUE(level->AttachActivity(m_kMatch.Get()));
    }
    m_kMatch->SetRunning(false);
    m_kMatch->SetMatchState(4);
    EnPointer<EnPixelData> empty(Shoot("match_dressed_empty"));
    ASSERT_TRUE(empty);

    ASSERT_NO_FATAL_FAILURE(MakePlayers(level, entries, kits));
    ASSERT_EQ(m_kPlayers.size(), entries.size()) << ZrTestLogText(ZrLogger::ERROR);
    m_kStand = new ZrActivity();
    m_kStand->SetName(ZrString8("PlayersStand"));
    ASSERT_TRUE(level->AttachActivity(m_kStand.Get()));
    std::vector<ZrMesh*> shirts;
    for (u32 i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].m_pName);
        ZrPlayerEntity* player = m_kPlayers[i].Get();
        auto* model = ZrRttiKindCast<ZrModel>(player->GetSceneObject());
        ASSERT_TRUE(model);
        EXPECT_EQ(DressedMeshesNamed(model, "L0_PlayerHead"), 1u) << "the face loader's head, in the kit's place";
        ZrMesh* face = model->GetMeshByName(ZrString8("L0_PlayerHead"));
        ASSERT_TRUE(face && face->GetMaterial());
        EXPECT_TRUE(face->GetMaterial()->GetTexture(ZrMaterial::BASE_MAP)) << "his synthesised face";
        EXPECT_EQ(DressedMeshesNamed(model, "_Boots"), 2u) << "one pair, near and far";
        EXPECT_EQ(DressedMeshesNamed(model, "_Gloves"), entries[i].m_bGoalkeeper ? 2u : 0u) << "gloves in goal only";
        ZrMesh* shirt = model->GetMeshByName(ZrString8("L0_PlayerShortTShirt"));
        ASSERT_TRUE(shirt && shirt->GetMaterial());
        shirts.push_back(shirt);
        player->SetTeam(entries[i].m_uSide);
        player->SetRole(entries[i].m_bGoalkeeper ? 0 : 8);
        player->SetMatchState(0);
        ASSERT_TRUE(m_kStand->AttachEntity(player));
        m_kMatch->GetTeam(entries[i].m_uSide).m_kPlayers.push_back(ZrRefPtr<ZrPlayerEntity>(player));
        player->SetTranslation(entries[i].m_vAt);
        TurnEntityTowards(player->GetAiComponent(), ZrVec3(entries[i].m_vAt.m_fX, eye.m_fY, 0.0f), 3.2f);
        ZrGameDirector::LinkToStadiumLights(level, player->GetSceneObject());
    }
    // The decals are baked by the renderer's and the workers' tasks: frames run until every shirt's is in.
    const auto printed = [&] {
        for (ZrMesh* shirt : shirts) {
            ZrRefPtr<ZrTexture> decal = shirt->GetMaterial()->GetTexture(ZrMaterial::DECAL0_MAP);
            if (!decal || decal->GetWidth() != 256)
                return false;
        }
        return ZrTextureManager::Instance()->GetQueuedUpdateCount() == 0;
    };
    for (u32 frame = 0; frame < 500 && !printed(); ++frame)
        Step();
    ASSERT_TRUE(printed()) << "a shirt's number and name were never printed";
    EnPointer<EnPixelData> shot(Shoot("match_dressed_players"));
    ASSERT_TRUE(shot);

    const Frame::Projection projection = m_pFrame->CameraProjection();
    for (u32 i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].m_pName);
        const ZrVec3 feet = m_kPlayers[i]->GetTranslation();
        f32 lx, ly, rx, ry, tx, ty, bx, by;
        ASSERT_TRUE(projection.Project(EnPoint3(feet.m_fX - 0.1f, feet.m_fY, 1.25f), lx, ly));
        ASSERT_TRUE(projection.Project(EnPoint3(feet.m_fX + 0.1f, feet.m_fY, 1.25f), rx, ry));
        ASSERT_TRUE(projection.Project(EnPoint3(feet.m_fX, feet.m_fY, 1.35f), tx, ty));
        ASSERT_TRUE(projection.Project(EnPoint3(feet.m_fX, feet.m_fY, 1.15f), bx, by));
        u32 drawn = 0, kit = 0, team = 0, key = 0;
        for (u32 y = u32(ty); y <= u32(by); ++y)
            for (u32 x = u32(lx); x <= u32(rx); ++x) {
                const Frame::Rgb got = Frame::Pixel(shot.Get(), x, y);
                const Frame::Rgb was = Frame::Pixel(empty.Get(), x, y);
                if (std::max({std::fabs(got.m_af[0] - was.m_af[0]), std::fabs(got.m_af[1] - was.m_af[1]),
                              std::fabs(got.m_af[2] - was.m_af[2])}) <= 30.0f)
                    continue;
                ++drawn;
                kit += DressedShadeOf(got, entries[i].m_kShirt) ? 1u : 0u;
                team += DressedShadeOf(got, outfield[entries[i].m_uSide]) ? 1u : 0u;
                key += got.m_af[0] > got.m_af[1] + 60.0f && got.m_af[0] > got.m_af[2] + 60.0f ? 1u : 0u;
            }
        ASSERT_GT(drawn, 100u) << "his chest drawn";
        EXPECT_GT(kit, drawn * 2 / 3) << "his chest in his kit's shirt: " << kit << " of " << drawn;
        if (DressedApart(entries[i].m_kShirt, ZrColor(0.8f, 0.1f, 0.1f)) > 0.25f) {
            EXPECT_LT(key, drawn / 20) << "the model's red key texture: " << key << " of " << drawn;
        }
        if (entries[i].m_bGoalkeeper) {
            EXPECT_LT(team, drawn / 4) << "not in his side's outfield shirt: " << team << " of " << drawn;
        }
    }
    // His hair in the colour his head data's hair byte (the second, counted from the most significant) picks from
    // the faces script's six: the pixels drawn at the top of his head, 1.80 m to 1.84 m high and 3 cm either side of
    // his middle, are mostly shades of it; among the four at least two colours, so the check tells them apart.
    static const ZrColor HAIRS[6] = {ZrColor(0.10f, 0.07f, 0.05f), ZrColor(0.30f, 0.18f, 0.09f),
                                     ZrColor(0.52f, 0.34f, 0.18f), ZrColor(0.80f, 0.64f, 0.36f),
                                     ZrColor(0.62f, 0.24f, 0.10f), ZrColor(0.60f, 0.60f, 0.58f)};
    std::vector<u32> hairs;
    for (u32 i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].m_pName);
        const u64 head = ZrPlayersDataTable::GetHeadData(entries[i].m_kRow.GetRecord());
        const u32 hair = u32(head >> 48 & 0xFF) % 6;
        if (std::find(hairs.begin(), hairs.end(), hair) == hairs.end())
            hairs.push_back(hair);
        const ZrVec3 feet = m_kPlayers[i]->GetTranslation();
        f32 lx, ly, rx, ry, tx, ty, bx, by;
        ASSERT_TRUE(projection.Project(EnPoint3(feet.m_fX - 0.03f, feet.m_fY, 1.82f), lx, ly));
        ASSERT_TRUE(projection.Project(EnPoint3(feet.m_fX + 0.03f, feet.m_fY, 1.82f), rx, ry));
        ASSERT_TRUE(projection.Project(EnPoint3(feet.m_fX, feet.m_fY, 1.84f), tx, ty));
        ASSERT_TRUE(projection.Project(EnPoint3(feet.m_fX, feet.m_fY, 1.80f), bx, by));
        u32 drawn = 0, shaded = 0;
        for (u32 y = u32(ty); y <= u32(by); ++y)
            for (u32 x = u32(lx); x <= u32(rx); ++x) {
                const Frame::Rgb got = Frame::Pixel(shot.Get(), x, y);
                const Frame::Rgb was = Frame::Pixel(empty.Get(), x, y);
                // The stand's wall behind his head is dark and even: a small change is his hair.
                if (std::max({std::fabs(got.m_af[0] - was.m_af[0]), std::fabs(got.m_af[1] - was.m_af[1]),
                              std::fabs(got.m_af[2] - was.m_af[2])}) <= 6.0f)
                    continue;
                ++drawn;
                shaded += DressedShadeOf(got, HAIRS[hair]) ? 1u : 0u;
            }
        ASSERT_GT(drawn, 20u) << "the top of his head drawn";
        EXPECT_GT(shaded, drawn * 3 / 4) << "his hair in colour " << hair << ": " << shaded << " of " << drawn;
    }
    EXPECT_GE(hairs.size(), 2u) << "the four's hair colours tell apart";

    // Turned away, each back shows his number: across the number's band (1.2 m to 1.38 m high, a hand's breadth
    // either side of his middle) some pixels are shades of his kit's text colour and not of its shirt (the digits'
    // strokes), others of the shirt (between and beside them), for every kit whose texts stand apart from its shirt.
    for (u32 i = 0; i < entries.size(); ++i)
        TurnEntityTowards(m_kPlayers[i]->GetAiComponent(), ZrVec3(entries[i].m_vAt.m_fX, 20.0f, 0.0f), 3.2f);
    EnPointer<EnPixelData> backs(Shoot("match_dressed_backs"));
    ASSERT_TRUE(backs);
    u32 checked = 0;
    for (u32 i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].m_pName);
        if (DressedApart(entries[i].m_kText, entries[i].m_kShirt) < 0.3f)
            continue;
        ++checked;
        const ZrVec3 feet = m_kPlayers[i]->GetTranslation();
        f32 lx, ly, rx, ry, tx, ty, bx, by;
        ASSERT_TRUE(projection.Project(EnPoint3(feet.m_fX - 0.1f, feet.m_fY, 1.29f), lx, ly));
        ASSERT_TRUE(projection.Project(EnPoint3(feet.m_fX + 0.1f, feet.m_fY, 1.29f), rx, ry));
        ASSERT_TRUE(projection.Project(EnPoint3(feet.m_fX, feet.m_fY, 1.38f), tx, ty));
        ASSERT_TRUE(projection.Project(EnPoint3(feet.m_fX, feet.m_fY, 1.2f), bx, by));
        u32 strokes = 0, clear = 0;
        for (u32 y = u32(ty); y <= u32(by); ++y)
            for (u32 x = u32(lx); x <= u32(rx); ++x) {
                const Frame::Rgb got = Frame::Pixel(backs.Get(), x, y);
                const bool shirt = DressedShadeOf(got, entries[i].m_kShirt);
                strokes += !shirt && DressedShadeOf(got, entries[i].m_kText) ? 1u : 0u;
                clear += shirt ? 1u : 0u;
            }
        EXPECT_GE(strokes, 20u) << "the number's strokes on his back";
        EXPECT_GE(clear, 20u) << "his shirt between and beside them";
    }
    EXPECT_GE(checked, 2u) << "the kits' texts stand apart from their shirts";
}
