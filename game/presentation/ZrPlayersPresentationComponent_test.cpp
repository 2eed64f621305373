// ZrPlayersPresentationComponent tests: the scene combinations' definitions (skipped with their warning, the default
// lighting set), the least-used choice of costume, background and props, and the motto keys; on a level with the
// build's world, the player order of the filters, the cache of three scenes, the switch states and the slide show.
#include "game/presentation/ZrPlayersPresentationComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrEsfManager.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "app/ZrRendererConfigWin32.h"
#include "app/ZrRendererManager.h"
#include "app/ZrTextureManager.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnCamera.h"
#include "core/ZrXmlReader.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/app/ZrBtvApp.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "match/ZrGameEvents.h"
#include "render/baking/ZrTextureBakerManager.h"
#include "render/baking/ZrTextureUtils.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrScriptManager.h"
#include "scene/ZrScene.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrUpdateContext.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "screens/frontend/ZrPlayersPresentationInformation.h"
#include "screens/match/ZrObjectTransitionComponent.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrRecordingManagerScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestBuildWorld.h"
#include "world/ZrFacesManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
ZrRefPtr<ZrXmlNode> ParseCombinations(const std::string& text)
{
    u32 line = 0;
    return ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
}

std::string PresentationText(const ZrStringBase16& text)
{
    return ZrToUtf8(text).CStr();
}
} // namespace

TEST(ZrPlayersPresentationComponentTest, DefinitionsSkipIncompleteTraitsAndDefaultTheLightingSet)
{
    ZrTestStartSceneFramework();
    const std::string whole = "<player dress=\"D\" animation=\"A\"/><prop path=\"P\"/><background path=\"B\"/>";
    const struct
    {
        std::string m_strElement;
        const char* m_pWarning; // null: read
    } cases[] = {
        {"<trait name=\"SHY\">" + whole + "</trait>", nullptr},
        {"<stage name=\"SHY\">" + whole + "</stage>", "Invalid top-level node 'stage'."},
        {"<trait>" + whole + "</trait>", "Trait node is missing the name attribute."},
        {"<trait name=\"BRAVE\">" + whole + "</trait>", "Invalid trait name 'BRAVE'."},
        {"<trait name=\"SHY\"><prop path=\"P\"/><background path=\"B\"/></trait>", "Trait 'SHY': player node is missing."},
        {"<trait name=\"SHY\"><player dress=\"D\"/><prop path=\"P\"/><background path=\"B\"/></trait>",
         "Trait 'SHY': player node is missing mandatory animation attribute."},
        {"<trait name=\"SHY\"><player dress=\"D\" animation=\"A\"/><background path=\"B\"/></trait>",
         "Trait 'SHY': prop node is missing."},
        {"<trait name=\"SHY\"><player dress=\"D\" animation=\"A\"/><prop path=\"P\"/><background/></trait>",
         "Trait 'SHY': background node is missing the mandatory path attribute."},
    };
    for (const auto& c : cases) {
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrPlayersPresentationComponent::TraitDefinitions definitions;
        const u32 read = ZrPlayersPresentationComponent::ReadTraitDefinitions(
            ParseCombinations("<combinations>" + c.m_strElement + "</combinations>").Get(), definitions);
        EXPECT_EQ(read, c.m_pWarning ? 0u : 1u) << c.m_strElement;
        if (c.m_pWarning) {
            EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::WARNING, sequence), c.m_pWarning), 1u) << c.m_pWarning;
        }
    }

    ZrPlayersPresentationComponent::TraitDefinitions definitions;
    ASSERT_EQ(ZrPlayersPresentationComponent::ReadTraitDefinitions(
                  ParseCombinations("<c><trait name=\"SHY\">" + whole + "</trait><trait name=\"miser\">"
                                    "<player dress=\"M\" animation=\"A\" animation_state=\"Idle\" snapshot_time=\"1.5\"/>"
                                    "<prop path=\"P\"/><background path=\"B\" light_set=\"Sets\\Night.xml\"/></trait></c>")
                      .Get(),
                  definitions),
              2u);
    const auto& shy = definitions.at(14);
    EXPECT_EQ(PresentationText(shy.m_kLightSetPath.ToString16()),
              PresentationText(ZrPath(ZrPlayersPresentationComponent::DEFAULT_LIGHT_SET).ToString16()));
    EXPECT_EQ(shy.m_fSnapshotTime, 0.0f);
    const auto& miser = definitions.at(9);
    EXPECT_EQ(PresentationText(miser.m_strAnimationState), "Idle");
    EXPECT_EQ(miser.m_fSnapshotTime, 1.5f);
    EXPECT_NE(PresentationText(miser.m_kLightSetPath.ToString16()).find("Night.xml"), std::string::npos);
}

// The bundled combinations name a set for every trait id, and every lighting set they name (their default among them)
// is a file of the four parameters the presentation scene reads: the sun's rotation, a proper rotation whose light
// travels down and away from the camera (so it falls on the faces the camera sees), and three colours.
TEST(ZrPlayersPresentationComponentTest, TheBundledSetsCoverEveryTraitAndTheirLightingSetsAreWhole)
{
    ZrTestStartSceneFramework();
    auto read = [](const std::string& path) {
        std::string file = std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + path;
        for (char& c : file)
            if (c == '\\')
                c = '/';
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    ZrRefPtr<ZrXmlNode> root = ParseCombinations(read("Level/PlayerPresentation/SceneCombinations.xml"));
    ASSERT_TRUE(root);
    ZrPlayersPresentationComponent::TraitDefinitions definitions;
    EXPECT_EQ(ZrPlayersPresentationComponent::ReadTraitDefinitions(root.Get(), definitions),
              ZrPlayersPresentationComponent::TRAIT_IDS);
    std::set<std::string> sets{PresentationText(ZrConstString16(ZrPlayersPresentationComponent::DEFAULT_LIGHT_SET))};
    for (u32 trait = 0; trait < ZrPlayersPresentationComponent::TRAIT_IDS; ++trait) {
        ASSERT_TRUE(definitions.count(trait)) << trait;
        sets.insert(PresentationText(definitions.at(trait).m_kLightSetPath.ToString16()));
    }
    EXPECT_GT(sets.size(), 1u);
    const std::regex param("<param name=\"(\\w+)\" value=\"([^\"]*)\"");
    for (const std::string& path : sets) {
        SCOPED_TRACE(path);
        const std::string text = read(path);
        ASSERT_FALSE(text.empty());
        std::map<std::string, std::vector<f32>> values;
        for (std::sregex_iterator it(text.begin(), text.end(), param), end; it != end; ++it) {
            std::istringstream numbers((*it)[2].str());
            for (f32 value = 0; numbers >> value;)
                values[(*it)[1].str()].push_back(value);
        }
        ASSERT_EQ(values.size(), 4u);
        ASSERT_EQ(values["sunRotation"].size(), 9u);
        for (const char* colour : {"sunColor", "ambientColor", "spotColor"}) {
            ASSERT_EQ(values[colour].size(), 3u) << colour;
            for (f32 channel : values[colour])
                EXPECT_TRUE(channel >= 0.0f && channel <= 1.0f) << colour;
        }
        const std::vector<f32>& r = values["sunRotation"];
        // Rows of a row-major matrix: orthonormal columns, determinant 1.
        for (u32 i = 0; i < 3; ++i)
            for (u32 j = 0; j < 3; ++j)
                EXPECT_NEAR(r[i] * r[j] + r[3 + i] * r[3 + j] + r[6 + i] * r[6 + j], i == j ? 1.0f : 0.0f, 1e-5f)
                    << i << " " << j;
        const f32 determinant = r[0] * (r[4] * r[8] - r[5] * r[7]) - r[1] * (r[3] * r[8] - r[5] * r[6]) +
                                r[2] * (r[3] * r[7] - r[4] * r[6]);
        EXPECT_NEAR(determinant, 1.0f, 1e-5f);
        EXPECT_GT(r[3], 0.0f) << "away from the camera";
        EXPECT_LT(r[6], 0.0f) << "downwards";
    }
}

TEST(ZrPlayersPresentationComponentTest, TheLeastUsedChoiceWinsAndTiesKeepTheTraitOrder)
{
    using C = ZrPlayersPresentationComponent;
    const u8 traits[3] = {5, 9, 14};
    const struct
    {
        const char* m_pCase;
        u32 m_uCostumeOf5;
        u32 m_uBackgroundOf9;
        u32 m_uPropsOf14;
        u8 m_aExpected[3];
    } cases[] = {
        {"equal usage", 0, 0, 0, {5, 9, 14}},
        {"trait 5 worn often", 3, 0, 0, {9, 5, 14}},
        {"every first choice used", 1, 1, 1, {9, 14, 5}},
    };
    for (const auto& c : cases) {
        C::TraitUsage usage = {};
        usage[5][0] = c.m_uCostumeOf5;
        usage[9][1] = c.m_uBackgroundOf9;
        usage[14][2] = c.m_uPropsOf14;
        u8 chosen[3] = {};
        ASSERT_TRUE(C::ChooseTraits(usage, traits, chosen)) << c.m_pCase;
        EXPECT_EQ(std::string(chosen, chosen + 3), std::string(c.m_aExpected, c.m_aExpected + 3)) << c.m_pCase;
    }
    const u8 repeated[3] = {5, 5, 9};
    u8 chosen[3] = {};
    C::TraitUsage usage = {};
    EXPECT_FALSE(C::ChooseTraits(usage, repeated, chosen)) << "three distinct traits are needed";
}

// Without three distinct traits that have sets, the ones he has take the places in turn: a player of the generated
// world (one vice-related trait, the others of the relationship and professional groups) is themed, lighting
// included, by his vice-related trait.
TEST(ZrPlayersPresentationComponentTest, APlayerWithoutThreeTraitsOfSetsReusesTheOnesHeHas)
{
    using C = ZrPlayersPresentationComponent;
    const struct
    {
        u8 m_aTraits[3];
        u8 m_aExpected[3];
    } cases[] = {
        {{17, 30, 50}, {17, 17, 17}}, // one of each group
        {{5, 9, 40}, {5, 9, 5}},      // two with sets
        {{12, 0, 12}, {12, 12, 12}},  // NIL and a repeat are no second trait
        {{30, 25, 62}, {0, 0, 0}},    // none with a set: NIL's
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        u8 chosen[3] = {99, 99, 99};
        C::ReuseTraits(c.m_aTraits, chosen);
        EXPECT_EQ(std::string(chosen, chosen + 3), std::string(c.m_aExpected, c.m_aExpected + 3))
            << int(c.m_aTraits[0]) << " " << int(c.m_aTraits[1]) << " " << int(c.m_aTraits[2]);
    }
}

TEST(ZrPlayersPresentationComponentTest, MottoKeysNameTheTraitAndANumberBelowThree)
{
    ZrTestStartSceneFramework();
    const struct
    {
        u32 m_uTrait;
        u32 m_uNumber;
        const char* m_pKey;
    } cases[] = {{14, 0, "ZR_PLAYERS_PRESENTATION_MOTTO_SHY_01"},
                 {1, 2, "ZR_PLAYERS_PRESENTATION_MOTTO_WARM_HEARTED_03"},
                 {14, 3, ""},
                 {25, 0, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(ZrPlayersPresentationComponent::MakeMottoKey(c.m_uTrait, c.m_uNumber).CStr(), c.m_pKey)
            << c.m_uTrait << " " << c.m_uNumber;
}

//-----------------------------------------------------------------------------
// Presenting on a level: the cache of three scenes, the filters, the switch states and the slide show
//-----------------------------------------------------------------------------

namespace
{
const std::string kPresentationWorld = BTV_GAMEDATA_BUILD_DIR;

class PresentationSwitchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        ASSERT_TRUE(ZrFileSystem::GetCurrentDir(m_kPrevious));
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(kPresentationWorld), true));
        ZrTestLoadBuildWorld(kPresentationWorld);
        // The backdrops' crossfade ends on its first update.
        ZrSettings::SetFloatUnsafe("PLAYERS_PRESENTATION_CROSSFADE_DURATION", 0.0f);
        // The engine application's texture manager: a scene's backdrop loads its picture through it.
        m_bOwnTextures = !ZrTextureManager::Instance();
        ASSERT_TRUE(!m_bOwnTextures || ZrTextureManager::Create());
        // And its texture utilities and bake manager: a player's hair colour is baked into his hair's texture.
        m_bOwnTextureUtils = !ZrTextureUtils::Get();
        if (m_bOwnTextureUtils)
            ZrTextureUtils::Create();
        m_bOwnTextureBaker = !ZrTextureBakerManager::Get();
        if (m_bOwnTextureBaker)
            ZrTextureBakerManager::Create();
        // The game's faces manager, its cache in a folder of the test's own: each player wears his own face.
        m_kFaces = ZrTempFolderFixture::CreateUniqueFolder("btv_presentation_faces_");
        ASSERT_FALSE(m_kFaces.empty());
        m_bOwnEsf = !ZrEsfManager::Instance();
        ASSERT_TRUE(!m_bOwnEsf || ZrEsfManager::Create());
        m_bOwnFaces = !ZrFacesManager::Get();
        ASSERT_TRUE(!m_bOwnFaces || ZrFacesManager::Create());
        ZrFacesManager::Get()->SetOutputFolder(ZrTestUtf8Path(m_kFaces.string()));
        m_pApp = new ZrBtvApp();
        m_pApp->ResetCaches();
        m_kLevel = new ZrLevel();
        m_kPresentation = new ZrPlayersPresentationComponent();
        m_kPresentation->CollectPlayers();
        ASSERT_GE(m_kPresentation->GetPlayers().size(), 3u);
        ASSERT_TRUE(m_kPresentation->AssignPresentations());
        ASSERT_TRUE(m_kPresentation->LoadDefinitions());
        ASSERT_NE(m_kPresentation->GetPlayers()[0].GetPresentation(), 0u);
        ZrParameterTable parameters;
        ASSERT_TRUE(m_kPresentation->FillSceneParameters(m_kPresentation->GetPlayers()[0], parameters));
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        m_kPresentation = nullptr;
        m_kLevel = nullptr;
        delete m_pApp;
        // The scripts' last references to the players' models (the faces script's) go now, while the engine they
        // live in still runs, as the game lets them go every frame.
        if (ZrScriptManager* scripts = ZrScriptManager::Get()) {
            scripts->CollectAllGarbage();
            scripts->DestroyAllDeferred();
        }
        if (m_bOwnFaces)
            ZrFacesManager::Destroy();
        if (m_bOwnEsf)
            ZrEsfManager::Destroy();
        if (!m_kFaces.empty()) {
            std::error_code error;
            std::filesystem::remove_all(m_kFaces, error);
        }
        if (m_bOwnTextureBaker)
            ZrTextureBakerManager::Destroy();
        if (m_bOwnTextureUtils)
            ZrTextureUtils::Destroy();
        if (m_bOwnTextures)
            ZrTextureManager::Destroy();
        ZrSettings::SetFloatUnsafe("PLAYERS_PRESENTATION_CROSSFADE_DURATION", 1.0f);
        ZrFileSystem::SetCurrentDir(m_kPrevious, true);
    }
    void Attach()
    {
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kPresentation.Get()));
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    void Step(f32 seconds)
    {
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(seconds);
        m_kPresentation->Update(context);
    }
    // Without a Flash manager here every board says so and reports its ends at once; other errors count.
    std::string Errors() const
    {
        std::istringstream lines(ZrTestLogTextAfter(ZrLogger::ERROR, m_uSequence));
        std::string text;
        for (std::string line; std::getline(lines, line);)
            if (line.find("Unable to get the flash manager instace") == std::string::npos)
                text += line + "\n";
        return text;
    }

    ZrBtvApp* m_pApp = nullptr;
    bool m_bOwnTextures = false;
    bool m_bOwnTextureUtils = false;
    bool m_bOwnTextureBaker = false;
    bool m_bOwnEsf = false;
    bool m_bOwnFaces = false;
    std::filesystem::path m_kFaces;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrPlayersPresentationComponent> m_kPresentation;
    ZrPath m_kPrevious;
    u32 m_uSequence = 0;
};

using P = ZrPlayersPresentationComponent;
} // namespace

TEST_F(PresentationSwitchTest, IndicesWrapWithEveryPlayerAndStopAtTheEndsWithTheNewcomers)
{
    const i32 count = i32(m_kPresentation->GetPlayers().size());
    const struct
    {
        i32 m_iFrom;
        i32 m_iNext;
        i32 m_iPrev;
    } cases[] = {{P::NO_PLAYER, 0, count - 1}, {0, 1, count - 1}, {count - 1, 0, count - 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(m_kPresentation->NextIndex(c.m_iFrom, 0), c.m_iNext) << c.m_iFrom;
        EXPECT_EQ(m_kPresentation->PrevIndex(c.m_iFrom, 0), c.m_iPrev) << c.m_iFrom;
        // No player of the generated squad is a newcomer; an unknown filter finds nobody.
        EXPECT_EQ(m_kPresentation->NextIndex(c.m_iFrom, 1), P::NO_PLAYER) << c.m_iFrom;
        EXPECT_EQ(m_kPresentation->PrevIndex(c.m_iFrom, 1), P::NO_PLAYER) << c.m_iFrom;
        EXPECT_EQ(m_kPresentation->NextIndex(c.m_iFrom, 2), P::NO_PLAYER) << c.m_iFrom;
    }
    m_kPresentation->SetPlayers({});
    EXPECT_EQ(m_kPresentation->NextIndex(P::NO_PLAYER, 0), P::NO_PLAYER);
    EXPECT_EQ(m_kPresentation->PrevIndex(P::NO_PLAYER, 0), P::NO_PLAYER);
}

TEST_F(PresentationSwitchTest, AOnePlayerSquadFillsTheThreeSlotsWithHimAndNoMatchOnlyWarns)
{
    Attach();
    EXPECT_FALSE(m_kPresentation->Present(1));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::WARNING, m_uSequence),
                            "Called the presentation with filter value = 1, but there are no matching players."),
              1u);
    EXPECT_FALSE(m_kPresentation->IsSlideShowOn());
    EXPECT_EQ(m_kPresentation->GetState(), P::STATE_IDLE);
    EXPECT_EQ(m_kPresentation->GetCurrentIndex(), P::NO_PLAYER);

    m_kPresentation->SetPlayers({m_kPresentation->GetPlayers()[0]});
    ASSERT_TRUE(m_kPresentation->Present(0));
    for (u32 slot = 0; slot < P::CACHE_SLOTS; ++slot) {
        EXPECT_EQ(m_kPresentation->GetCachedIndex(slot), 0) << slot;
        EXPECT_NE(m_kPresentation->GetCachedScene(slot), nullptr) << slot;
    }
    EXPECT_EQ(m_kPresentation->GetState(), P::STATE_SWITCH_IMMEDIATE);
    Step(0.0f);
    EXPECT_EQ(m_kPresentation->GetState(), P::STATE_IDLE);
    EXPECT_TRUE(m_kPresentation->IsCurrentSceneEntered());
    EXPECT_TRUE(m_kPresentation->IsSlideShowOn());
    // Next and previous are the same player: nothing switches.
    m_kPresentation->ShowNext();
    m_kPresentation->ShowPrevious();
    EXPECT_EQ(m_kPresentation->GetState(), P::STATE_IDLE);
    EXPECT_EQ(Errors(), "");
}

namespace
{
// A person AI on the scene's player, which records the animations the presentation plays.
ZrPersonAiComponent* GivePlayerAi(ZrScene* scene)
{
    ZrObject* object = scene ? scene->FindObjectByName(ZrString8("Player_Model")) : nullptr;
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), ZrEntity::GetStaticRtti()))
        return nullptr;
    ZrPersonAiComponent* ai = new ZrPersonAiComponent();
    return static_cast<ZrEntity*>(object)->AttachComponent(ai) ? ai : nullptr;
}

ZrPlayersPresentationInformation* FindBoard(ZrScene* scene)
{
    ZrObject* object = scene ? scene->FindObjectByName(ZrString8("PlayerInformation")) : nullptr;
    return object && ZrRttiClass::IsKindOf(object->GetRtti(), ZrPlayersPresentationInformation::GetStaticRtti())
               ? static_cast<ZrPlayersPresentationInformation*>(object)
               : nullptr;
}

// The costume trait's animation of the player at the index, as a label pair.
std::pair<ZrLabel8, ZrLabel8> CostumeAnimation(const ZrPlayersPresentationComponent& presentation, u32 index)
{
    const u32 record = presentation.GetPlayers()[index].GetPresentation();
    const auto& definition =
        presentation.GetTraitDefinitions().at(ZrPlayersPresentationDataTable::GetCharacterIndex(record));
    return {ZrLabel8(ZrToUtf8(definition.m_strAnimation)), ZrLabel8(ZrToUtf8(definition.m_strAnimationState))};
}
} // namespace

TEST_F(PresentationSwitchTest, MovesDuringATransitionAreIgnoredAndTheCacheReusesTwoScenes)
{
    Attach();
    ASSERT_TRUE(m_kPresentation->Present(0));
    ZrPersonAiComponent* firstAi = GivePlayerAi(m_kPresentation->GetCachedScene(P::CACHE_CURRENT));
    ASSERT_NE(firstAi, nullptr);
    Step(0.0f);
    ASSERT_EQ(m_kPresentation->GetState(), P::STATE_IDLE);
    // The first player strikes his costume trait's pose as his scene is entered.
    EXPECT_EQ(firstAi->GetAnimationCount(), 1u);
    EXPECT_EQ(firstAi->GetLastAnimation(), CostumeAnimation(*m_kPresentation, 0).first);
    EXPECT_EQ(firstAi->GetLastAnimationState(), CostumeAnimation(*m_kPresentation, 0).second);
    // His board shows at once.
    auto* firstBoard = FindBoard(m_kPresentation->GetCachedScene(P::CACHE_CURRENT));
    ASSERT_NE(firstBoard, nullptr);
    EXPECT_TRUE(firstBoard->IsOpen());
    ZrScene* first = m_kPresentation->GetCachedScene(P::CACHE_CURRENT);
    ZrScene* second = m_kPresentation->GetCachedScene(P::CACHE_NEXT);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ZrPersonAiComponent* secondAi = GivePlayerAi(second);
    ASSERT_NE(secondAi, nullptr);

    m_kPresentation->ShowNext();
    EXPECT_EQ(m_kPresentation->GetState(), P::STATE_SWITCH_ANIMATED);
    EXPECT_EQ(m_kPresentation->GetCurrentIndex(), 1);
    EXPECT_EQ(m_kPresentation->GetCachedScene(P::CACHE_PREVIOUS), first);
    EXPECT_EQ(m_kPresentation->GetCachedScene(P::CACHE_CURRENT), second);
    EXPECT_EQ(m_kPresentation->GetCachedIndex(P::CACHE_NEXT), 2);
    m_kPresentation->ShowNext();
    m_kPresentation->ShowPrevious();
    EXPECT_EQ(m_kPresentation->GetCurrentIndex(), 1) << "ignored before the transition starts";

    // The effect ends as it starts (no keyframe file is read here) and its swap starts the backdrops' crossfade,
    // which ends on its first update, the next step; the old board (no movie here) closes at once, which swaps the
    // boards, and its part lasts until the new board has opened.
    Step(0.0f);
    EXPECT_EQ(m_kPresentation->GetState(), P::STATE_TRANSITION);
    EXPECT_EQ(m_kPresentation->GetPendingParts(), 2);
    EXPECT_EQ(m_kPresentation->GetTransitionEffect()->GetStartCount(), 1u);
    // The effect's swap shows the next player in his pose.
    EXPECT_EQ(secondAi->GetAnimationCount(), 1u);
    EXPECT_EQ(secondAi->GetLastAnimation(), CostumeAnimation(*m_kPresentation, 1).first);
    EXPECT_FALSE(firstBoard->IsOpen());
    auto* secondBoard = FindBoard(second);
    ASSERT_NE(secondBoard, nullptr);
    EXPECT_NE(m_kPresentation->GetOldScene(), nullptr);
    m_kPresentation->ShowNext();
    EXPECT_EQ(m_kPresentation->GetCurrentIndex(), 1) << "ignored while the transition runs";
    Step(0.0f);
    EXPECT_TRUE(secondBoard->IsOpen()) << "the swap opened the new board";
    EXPECT_EQ(m_kPresentation->GetPendingParts(), 0);
    Step(0.0f);
    EXPECT_EQ(m_kPresentation->GetState(), P::STATE_IDLE);
    EXPECT_EQ(m_kPresentation->GetOldScene(), nullptr);
    EXPECT_TRUE(m_kPresentation->IsCurrentSceneEntered());
    EXPECT_TRUE(secondBoard->IsOpen());
    EXPECT_EQ(Errors(), "");
}

// With the level's object transitions the backdrops' crossfade is handed to them at the effect's swap: they start
// and run it, the presentation's own steps do not, and its end still closes the transition's part.
TEST_F(PresentationSwitchTest, TheLevelsObjectTransitionsRunTheBackdropsCrossfade)
{
    ZrRefPtr<ZrObjectTransitionComponent> transitions(new ZrObjectTransitionComponent());
    ASSERT_TRUE(m_kLevel->AttachComponent(transitions.Get()));
    Attach();
    ASSERT_TRUE(m_kPresentation->Present(0));
    Step(0.0f);
    ASSERT_EQ(m_kPresentation->GetState(), P::STATE_IDLE);
    m_kPresentation->ShowNext();
    Step(0.0f);
    ASSERT_EQ(m_kPresentation->GetState(), P::STATE_TRANSITION);
    ASSERT_EQ(transitions->GetTransitionCount(), 1u) << "the crossfade is the transitions'";
    EXPECT_TRUE(transitions->GetTransition(0)->IsRunning());
    Step(0.0f);
    Step(0.0f);
    EXPECT_EQ(m_kPresentation->GetState(), P::STATE_TRANSITION) << "the presentation does not run the crossfade";
    EXPECT_EQ(m_kPresentation->GetPendingParts(), 1);
    ZrUpdateContext context;
    transitions->PreUpdate(context);
    EXPECT_EQ(m_kPresentation->GetPendingParts(), 0) << "its end closes its part";
    transitions->PreUpdate(context);
    EXPECT_EQ(transitions->GetTransitionCount(), 0u);
    Step(0.0f);
    EXPECT_EQ(m_kPresentation->GetState(), P::STATE_IDLE);
    EXPECT_EQ(Errors(), "");
}

TEST_F(PresentationSwitchTest, TheSlideShowMovesOnItsClockAndTheEventsTurnItOff)
{
    Attach();
    ASSERT_TRUE(m_kPresentation->Present(0));
    Step(0.0f);
    Step(4.9f);
    EXPECT_EQ(m_kPresentation->GetState(), P::STATE_IDLE);
    // The step that switches also starts the transition (its late part).
    Step(0.2f);
    EXPECT_EQ(m_kPresentation->GetState(), P::STATE_TRANSITION);
    EXPECT_EQ(m_kPresentation->GetCurrentIndex(), 1);
    // One step opens the new board, the next ends the transition.
    Step(0.0f);
    Step(0.0f);
    ASSERT_EQ(m_kPresentation->GetState(), P::STATE_IDLE);
    EXPECT_EQ(m_kPresentation->GetSlideShowSeconds(), 0.0f) << "a switch starts the slide show's time again";

    // The slide-show event with 0 stops it; the next-player event moves at once.
    ZrEventMessage off(&g_kEventGamePresentationSlideShow, nullptr);
    off.SetParameter(0);
    ZrEventsManager::Instance()->PostMessage(off);
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventGamePresentationNextPlayer, nullptr));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_FALSE(m_kPresentation->IsSlideShowOn());
    EXPECT_EQ(m_kPresentation->GetCurrentIndex(), 2);
    Step(0.0f);
    Step(0.0f);
    Step(10.0f);
    EXPECT_EQ(m_kPresentation->GetCurrentIndex(), 2) << "no slide show";
    EXPECT_EQ(m_kPresentation->GetState(), P::STATE_IDLE);
}

// The animation component keeps its own copy of the game module's index, below the game's header.
static_assert(ZrPersonAnimationComponent::CLASS_INDEX == CLASS_INDEX_ZrPersonAnimationComponent);

TEST_F(PresentationSwitchTest, TheCostumePoseStartsAgainWhileThePlayerStandsAndOnlyWhenIdle)
{
    Attach();
    ASSERT_TRUE(m_kPresentation->Present(0));
    ZrScene* scene = m_kPresentation->GetCachedScene(P::CACHE_CURRENT);
    ZrPersonAiComponent* ai = GivePlayerAi(scene);
    ASSERT_NE(ai, nullptr);
    ZrObject* object = scene->FindObjectByName(ZrString8("Player_Model"));
    ASSERT_NE(object, nullptr);
    ZrPersonAnimationComponent* animation = new ZrPersonAnimationComponent();
    ASSERT_TRUE(static_cast<ZrEntity*>(object)->AttachComponent(animation));
    EXPECT_EQ(ZrPersonAnimationComponent::FindIn(static_cast<ZrEntity*>(object)), animation);
    Step(0.0f);
    ASSERT_EQ(m_kPresentation->GetState(), P::STATE_IDLE);
    EXPECT_EQ(ai->GetAnimationCount(), 1u) << "the pose struck as the scene is entered";

    // Nothing plays in the least animation component: it reports no standing pose, so the pose is not repeated.
    EXPECT_FALSE(animation->IsStanding());
    Step(0.1f);
    Step(0.1f);
    EXPECT_EQ(ai->GetAnimationCount(), 1u);

    // Each idle step that finds him standing starts the pose again.
    animation->SetStanding(true);
    Step(0.1f);
    EXPECT_EQ(ai->GetAnimationCount(), 2u);
    EXPECT_EQ(ai->GetLastAnimation(), CostumeAnimation(*m_kPresentation, 0).first);
    animation->SetStanding(false);
    Step(0.1f);
    EXPECT_EQ(ai->GetAnimationCount(), 2u);

    // A switch requested this step is not idle: the standing player of the scene being left is not posed again.
    animation->SetStanding(true);
    m_kPresentation->ShowNext();
    Step(0.0f);
    EXPECT_EQ(ai->GetAnimationCount(), 2u);
    EXPECT_EQ(Errors(), "");
}

// Entering a player's scene makes its "PresentationScreenCamera" the level's camera, posed as the scene document
// places it (3.3 m in front of the player at chest height, looking along +y with +z up) with the scene's own lens
// (34.5 degrees of vertical field of view, near 1.5, far 1000) in the display's shape: the renderer's when one runs,
// else the scene's own 16:9. A camera without a pose or a frustum sees nothing and leaves the picture blank.
TEST_F(PresentationSwitchTest, TheEnteredScenesCameraIsPosedAndFittedToTheDisplay)
{
    const struct
    {
        u32 m_uWidth, m_uHeight;
        f32 m_fAspect;
    } displays[] = {{0, 0, 16.0f / 9.0f}, {800, 600, 4.0f / 3.0f}};
    for (const auto& display : displays) {
        ZrRecordingManagerScope recording;
        ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
        config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
        config->m_uWidth = display.m_uWidth;
        config->m_uHeight = display.m_uHeight;
        config->m_fAspectRatio = display.m_fAspect;
        if (display.m_uWidth) {
            ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
            ASSERT_NEAR(ZrRendererManager::Get()->GetAspectRatio(), display.m_fAspect, 1e-4f);
        }
        m_kLevel->DetachAllComponents(false);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        m_kPresentation = new ZrPlayersPresentationComponent();
        m_kPresentation->CollectPlayers();
        Attach();
        ASSERT_TRUE(m_kPresentation->Present(0));
        Step(0.0f);
        ZrObject* object = m_kPresentation->GetCachedScene(P::CACHE_CURRENT)->FindObjectByName(
            ZrString8("PresentationScreenCamera"));
        ASSERT_TRUE(object && ZrRttiClass::IsKindOf(object->GetRtti(), ZrCamera::GetStaticRtti()));
        ZrCamera* camera = static_cast<ZrCamera*>(object);
        EXPECT_EQ(m_kLevel->GetActiveCamera(), camera) << display.m_uWidth;
        const EnCamera* lens = camera->GetEnCamera();
        ASSERT_NE(lens, nullptr);
        const EnPoint3 eye = lens->GetWorldTranslate();
        const EnMatrix3& r = lens->GetWorldRotate();
        const f32 expected[3][3] = {{0.0f, -3.3f, 1.4f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
        const f32 got[3][3] = {{eye.m_fX, eye.m_fY, eye.m_fZ},
                               {r.m_afEntry[0][0], r.m_afEntry[1][0], r.m_afEntry[2][0]},
                               {r.m_afEntry[0][1], r.m_afEntry[1][1], r.m_afEntry[2][1]}};
        for (u32 v = 0; v < 3; ++v)
            for (u32 k = 0; k < 3; ++k)
                EXPECT_NEAR(got[v][k], expected[v][k], 1e-4f) << "eye, direction, up: " << v << " " << k;
        EXPECT_NEAR(camera->GetVerticalFov(), 34.5f * 3.1415927f / 180.0f, 1e-4f);
        EXPECT_NEAR(camera->GetAspectRatio(), display.m_fAspect, 1e-4f) << display.m_uWidth;
        EXPECT_FLOAT_EQ(camera->GetNear(), 1.5f);
        EXPECT_FLOAT_EQ(camera->GetFar(), 1000.0f);
        m_kLevel->DetachAllComponents(false);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        if (display.m_uWidth)
            ZrRendererManager::Destroy();
    }
    EXPECT_EQ(Errors(), "");
}
