// Tests of the small members of other classes that the club screens hold: the entity's root translation and zero
// offset, the interface's base depth, the weather manager's script methods, the rating reader's names, the save
// part's name, the kit editor's transition animation setting and the follow controller's empty target.
#include "app/ZrCameraController.h"
#include "app/ZrEntity.h"
#include "career/managers/ZrWeatherManager.h"
#include "core/ZrSettings.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "gui/ZrGuiInterface.h"
#include "match/ZrPlayerRatingTable.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// An entity whose own translation setter goes elsewhere.
class DivertedEntity : public ZrEntity
{
public:
    void SetTranslation(const ZrVec3&) override { ++m_uDiverted; }
    u32 m_uDiverted = 0;
};

std::string Utf8(const ZrStringBase16& text)
{
    return ZrToUtf8(text).CStr();
}
} // namespace

TEST(ZrClubNeighbourMembers, SetTranslation3MovesTheRootNodeEvenPastAnOverriddenSetter)
{
    ZrTestStartSceneFramework();
    ZrRefPtr<DivertedEntity> entity(new DivertedEntity());
    ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
    object->SetSceneGraph(new ZrSceneGraph());
    ASSERT_TRUE(entity->SetSceneObject(object.Get()));
    ASSERT_NE(object->GetSceneGraphRoot(), nullptr);
    entity->SetTranslation3(1, 2, 3);
    EXPECT_TRUE(object->GetSceneGraphRoot()->GetLocalTranslation().IsEqual(ZrVec3(1, 2, 3)));
    EXPECT_EQ(entity->m_uDiverted, 0u);
    EXPECT_TRUE(entity->GetTranslationOffset().IsEqual(ZrVec3(0, 0, 0)));
    // Without a scene object nothing happens.
    ZrRefPtr<DivertedEntity> bare(new DivertedEntity());
    bare->SetTranslation3(4, 5, 6);
    EXPECT_EQ(bare->m_uDiverted, 0u);
}

TEST(ZrClubNeighbourMembers, TheBaseSetDepthKeepsAndAnswersTheDepth)
{
    ZrRefPtr<ZrGuiInterface> gui(new ZrGuiInterface());
    EXPECT_EQ(gui->SetDepth(1500), 1500);
    EXPECT_EQ(gui->GetDepth(), 1500);
    gui->SetPaused(true);
    EXPECT_TRUE(gui->IsPaused());
}

TEST(ZrClubNeighbourMembers, TheWeatherManagersScriptMethodsStartWithTheTemperature)
{
    ZrLibraryModule::Start(GetApplicationModule());
    const auto* weather = static_cast<const ZrRttiGenericClass*>(ZrRttiManager::GetRttiByName("ZrWeatherManager"));
    ASSERT_NE(weather, nullptr);
    ASSERT_GE(weather->m_uMethodCount, 2u);
    const char* methods[] = {"GetTemperatureCelsius", "GetWeather"};
    for (u32 i = 0; i < 2; ++i)
        EXPECT_EQ(ZrRttiClass::FindMethodIndex(weather->m_uMethodCount, weather->m_pMethods, methods[i]), i32(i))
            << methods[i];
}

TEST(ZrClubNeighbourMembers, TheNamedTextsAndTheTransitionSetting)
{
    const struct
    {
        const ZrConstString16* m_pText;
        const char* m_pExpected;
    } rows[] = {{&ZrPlayerRatingTable::s_strGoalKeeper, "GoalKeeper"},
                {&ZrPlayerRatingTable::s_strDefender, "Defender"},
                {&ZrPlayerRatingTable::s_strMidfielder, "Midfielder"},
                {&ZrPlayerRatingTable::s_strAttacker, "Attacker"},
                {&ZrPlayerRatingTable::s_strStartValue, "StartValue"},
                {&ZrPlayerRatingTable::s_strEndValue, "EndValue"},
                {&ZrPlayerRatingTable::s_strRating, "Rating"},
                {&ZrSaveGameHelper::s_strSaveGameVersion, "SaveGameVersion"}};
    for (const auto& row : rows) {
        EXPECT_EQ(Utf8(*row.m_pText), row.m_pExpected);
        EXPECT_EQ(row.m_pText->Length(), std::string(row.m_pExpected).size()) << row.m_pExpected;
    }
    EXPECT_EQ(Utf8(ZrSettings::GetString16Unsafe("ZR_KIT_EDITOR_TRANSITION_ANIMATION_KF")),
              ".\\Object\\KitEditor\\Model\\TransitionEffect.kf");
    EXPECT_EQ(ZrKitEditorTransitionEffectEntity::GetAnimationPath(),
              ZrPath(u".\\Object\\KitEditor\\Model\\TransitionEffect.kf"));
}

TEST(ZrClubNeighbourMembers, AFreshFollowControllerFollowsNobody)
{
    ZrRefPtr<ZrFollowCameraController> controller(new ZrFollowCameraController());
    EXPECT_EQ(controller->GetTarget(), nullptr);
}
