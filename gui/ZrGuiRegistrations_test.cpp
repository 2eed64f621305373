// GUI registration tests: the module's 116 class indices give each registered class its type id and one descriptor
// by name and by id; the name ids count their UTF-16 units; the GUI settings have their defaults; the engine
// libraries the GUI uses are recorded once however many files hold their registration objects.
#include "gui/ZrGuiRegistrations.h"

#include "app/ZrObject.h"
#include "core/ZrSettings.h"
#include "engine/animation/EnAnimationKey.h"
#include "engine/animation/EnAnimationSDM.h"
#include "engine/main/EnStaticDataManager.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrEventId.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrGuiLayoutFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace
{
class GuiRegistrationsTest : public ZrGuiLayoutFixture
{
};

const struct
{
    u32 m_uIndex;
    const char* m_pName;
} GUI_CLASSES[] = {
        {1, "ZrGuiWidget"},
        {2, "ZrGuiObject"},
        {3, "ZrGuiMovie::Descriptor"},
        {5, "ZrGuiMovie"},
        {6, "ZrGuiButton"},
        {7, "ZrGuiObject::Descriptor"},
        {8, "ZrGuiLabel"},
        {9, "ZrGuiWindow"},
        {10, "ZrGuiButton::Descriptor"},
        {11, "ZrGuiLabel::Descriptor"},
        {12, "ZrFlashMovie"},
        {13, "ZrFlashOverlayMovie"},
        {14, "ZrFlashRenderedTexture"},
        {15, "ZrFlashValue"},
        {16, "ZrGuiWindow::Descriptor"},
        {17, "ZrGuiTooltipBar"},
        {18, "ZrGuiIcon"},
        {19, "ZrGuiHeader"},
        {20, "ZrGuiHeaderItem"},
        {21, "ZrGuiHeaderTitle"},
        {22, "ZrGuiHeaderItem::Descriptor"},
        {23, "ZrGuiHeader::Descriptor"},
        {24, "ZrGuiIcon::Descriptor"},
        {25, "ZrGuiTooltipBar::Descriptor"},
        {26, "ZrGuiList"},
        {27, "ZrGuiList::Descriptor"},
        {29, "ZrGuiListElement"},
        {30, "ZrGuiWidget::Descriptor"},
        {31, "ZrGuiListContainer::Descriptor"},
        {32, "ZrGuiListContainer"},
        {33, "ZrGuiListSelection"},
        {34, "ZrGuiSelectableWidget"},
        {35, "ZrGuiMultiIcon"},
        {36, "ZrGuiMultiIcon::Descriptor"},
        {37, "ZrGuiSlider::Descriptor"},
        {38, "ZrGuiSlider"},
        {39, "ZrGuiCheckBox::Descriptor"},
        {40, "ZrGuiCheckBox"},
        {41, "ZrGuiScrollBar"},
        {44, "ZrGuiDropdownMenu::Descriptor"},
        {45, "ZrGuiDropdownMenu"},
        {46, "ZrGuiMovieToTexture::Descriptor"},
        {47, "ZrGuiMovieToTexture"},
        {48, "ZrGuiPlayerIcon"},
        {49, "ZrGuiStatusIndicator::Descriptor"},
        {50, "ZrGuiPlayerIcon::Descriptor"},
        {51, "ZrGuiStatusIndicator"},
        {52, "ZrGuiDropdownModule"},
        {53, "ZrGuiPlayerShortInfo"},
        {55, "ZrGuiPanel"},
        {56, "ZrGuiTacticItem"},
        {57, "ZrGuiIconButton::Descriptor"},
        {58, "ZrGuiIconButton"},
        {61, "ZrGuiTextBalloon"},
        {62, "ZrGuiButtonGroup"},
        {63, "ZrGuiButtonGroup::Descriptor"},
        {64, "ZrGuiTextBalloon::Descriptor"},
        {65, "ZrGuiSkillLabel"},
        {66, "ZrFlash3DInputRouter"},
        {67, "ZrGuiTextArea"},
        {68, "ZrGuiRadioButton"},
        {69, "ZrGuiRadioButton::Descriptor"},
        {70, "ZrGuiTeamHonours"},
        {71, "ZrGuiDateOrResultLabel"},
        {72, "ZrGui2dInterface"},
        {73, "ZrGui3dInterface"},
        {74, "ZrGuiManager"},
        {76, "ZrGuiInterface"},
        {79, "ZrGui2dInterface::InterfaceData"},
        {80, "ZrGui3dInterface::Interface3dData"},
        {81, "ZrGuiCursorInterface"},
        {82, "ZrGuiActivatorInterface"},
        {83, "ZrGuiActivatorInterface::InterfaceActivatorData"},
        {84, "ZrGuiTimeControlButton"},
        {85, "ZrGuiTimeControlButton::Descriptor"},
        {86, "ZrGuiHUDPlayerPic"},
        {87, "ZrGuiHUDPlayerPicAnimationManager"},
        {88, "ZrGuiCursorPositionHandler"},
        {89, "ZrGuiSlowMotionAnimationManager"},
        {93, "ZrGuiLabelIcon::Descriptor"},
        {94, "ZrGuiLabelIcon"},
        {95, "ZrGuiPopUpNotificationAnimationManager"},
        {96, "ZrFlashLogoTextureLayer"},
        {97, "ZrFlashLogoTextureLayer::Descriptor"},
        {98, "ZrFlashLogoTextureLayer::GenerationCode"},
        {100, "ZrGuiCompetitionsItem"},
        {101, "ZrGuiWishListAnimationManager"},
        {102, "ZrGuiTextInput::Descriptor"},
        {103, "ZrGuiTextInput"},
        {104, "ZrGuiMovie3D"},
        {105, "ZrFlashMovie3D"},
        {106, "ZrGuiMovie3D::Descriptor"},
        {107, "ZrGuiSelectableWidget::Descriptor"},
        {108, "ZrGuiMatchResult"},
        {109, "ZrGuiMatchResult::Descriptor"},
        {110, "ZrGuiStatusIconButton::Descriptor"},
        {111, "ZrGuiStatusIconButton"},
        {112, "ZrGuiMainMenuAnimationManager"},
        {113, "ZrGuiMainMenuSubWindowManager"},
        {114, "ZrFlashTextureLayer"},
        {115, "ZrFlashTextureLayer::Descriptor"},
        {116, "ZrGuiSandbox"},
        {119, "ZrGuiClubInfoItem"},
        {120, "ZrGuiRadioLogoButton"},
        {128, "ZrGuiColorStatic"},
        {129, "ZrGuiColorStatic::Descriptor"},
        {130, "ZrGuiMap"},
        {131, "ZrGuiTeamLogoNew"},
        {132, "ZrGuiColorPicker"},
        {134, "ZrGuiRadioKitIconButton"},
        {135, "ZrGuiKitIcon"},
        {136, "ZrGuiBreadcrumbLabel"},
        {137, "ZrGuiLoadButton"},
        {145, "ZrGuiScrollingList"},
        {146, "ZrGuiScrollingList::Descriptor"},
        {149, "ZrGuiInterface::InitialisationStatus"},
};
} // namespace

TEST_F(GuiRegistrationsTest, EveryRegisteredClassHasItsIndexAndOneDescriptor)
{
    EXPECT_EQ(sizeof(GUI_CLASSES) / sizeof(GUI_CLASSES[0]), 116u);
    EXPECT_EQ(CLASS_INDEX_ZrGuiPanel, 55u);
    std::set<u32> seen;
    u32 registered = 0;
    for (const auto& c : GUI_CLASSES) {
        EXPECT_TRUE(seen.insert(c.m_uIndex).second) << c.m_pName;
        ZrRttiGenericType* byName = ZrRttiManager::GetRttiByName(c.m_pName);
        if (!byName)
            continue;
        ++registered;
        const u32 id = 0x06000000u + (c.m_uIndex << 8);
        EXPECT_EQ(ZrRttiManager::GetRttiById(id), byName) << c.m_pName;
        if (const ZrRttiGenericClass* type = ZrRttiClass::AsClass(byName)) {
            EXPECT_EQ(type->GetTypeId(), id) << c.m_pName;
        }
    }
    // The classes of the widget library, the status, club, icon, menu and header widgets among them.
    const char* const required[] = {"ZrGuiPanel", "ZrGuiLoadButton", "ZrGuiStatusIndicator", "ZrGuiTooltipBar::Descriptor",
                                    "ZrGuiTeamHonours", "ZrGuiMatchResult::Descriptor", "ZrGuiIconButton",
                                    "ZrGuiStatusIconButton::Descriptor", "ZrGuiTimeControlButton", "ZrGuiPlayerIcon",
                                    "ZrGuiHeaderItem::Descriptor", "ZrGuiBreadcrumbLabel", "ZrGuiColorPicker",
                                    "ZrGuiRadioKitIconButton", "ZrGuiSandbox", "ZrGuiMap", "ZrGuiTeamLogoNew",
                                    "ZrGuiWishListAnimationManager", "ZrGuiPopUpNotificationAnimationManager",
                                    "ZrGui2dInterface::InterfaceData", "ZrGui3dInterface::Interface3dData",
                                    "ZrGuiActivatorInterface::InterfaceActivatorData"};
    for (const char* name : required)
        EXPECT_NE(ZrRttiManager::GetRttiByName(name), nullptr) << name;
    // The interfaces' item records are objects; the activator's is a 3D interface's record.
    const ZrRttiGenericClass* record3d =
        ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrGui3dInterface::Interface3dData"));
    const ZrRttiGenericClass* activator =
        ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrGuiActivatorInterface::InterfaceActivatorData"));
    const ZrRttiGenericClass* record2d =
        ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrGui2dInterface::InterfaceData"));
    ASSERT_TRUE(record3d && activator && record2d);
    EXPECT_TRUE(ZrRttiClass::IsKindOf(activator, record3d));
    EXPECT_TRUE(ZrRttiClass::IsKindOf(record2d, ZrObject::GetStaticRtti()));
    EXPECT_FALSE(ZrRttiClass::IsKindOf(record2d, record3d));
    EXPECT_GE(registered, 100u);
    const ZrRttiGenericClass* panel = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrGuiPanel"));
    const ZrRttiGenericClass* load = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrGuiLoadButton"));
    ASSERT_TRUE(panel && load);
    EXPECT_EQ(panel->GetTypeId(), 0x06003700u);
    EXPECT_EQ(load->GetTypeId(), 0x06008900u);
}

TEST_F(GuiRegistrationsTest, NameIdsCountTheirUnits)
{
    EXPECT_EQ(ZrGuiName::scrollingSpeed.Length(), 14u);
    EXPECT_EQ(ZrGuiName::A.Length(), 1u);
    EXPECT_EQ(ZrGuiName::ZR_GUI_EMPTY.Length(), 12u);
    EXPECT_EQ(ZrXmlName::false_.Length(), 5u);
    EXPECT_EQ(ZrXmlName::farfadedistance_.Length(), 15u);
    std::set<std::u16string> names;
    for (u32 i = 0; i < ZrGuiNameIdCount(); ++i) {
        const ZrConstString16& name = ZrGuiNameIdAt(i);
        EXPECT_EQ(std::char_traits<char16_t>::length(name.CStr()), name.Length());
        EXPECT_TRUE(names.insert(name.CStr()).second);
    }
    EXPECT_EQ(std::u16string(ZrGuiNameIdAt(0).CStr()), u"aboveSelection");
    EXPECT_EQ(std::u16string(ZrGuiNameIdAt(ZrGuiNameIdCount() - 1).CStr()), u"soundID");
    EXPECT_EQ(ZrGuiNameIdCount(), 79u);
}

TEST_F(GuiRegistrationsTest, TheGuiSettingsAndEventIdsExistWithTheirDefaults)
{
    const struct
    {
        const char* m_pKey;
        u32 m_uDefault;
    } uints[] = {{"ZR_GUI_MOVIE_3D_DEFAULT_RENDER_PRIORITY", 1024},
                 {"ZR_GUI_STATUS_ICON_BUTTON_DEFAULT_FILL_TIME", 1000},
                 {"ZR_GUI_MATCHRESULT_DEFAULT_NUM_FRAMES", 10},
                 {"ZR_GUI_MULTIICON_DEFAULT_NUM_FRAMES", 10}};
    for (const auto& u : uints) {
        const ZrSettingsRecord* record = ZrSettings::Find(u.m_pKey);
        ASSERT_NE(record, nullptr) << u.m_pKey;
        EXPECT_EQ(record->m_uFlags & ZrSettings::TYPE_MASK, u32(ZrSettings::TYPE_UINT)) << u.m_pKey;
        u32 value = 0;
        EXPECT_TRUE(ZrSettings::GetValue32(u.m_pKey, ZrSettings::RIGHTS_MASK, &value));
        EXPECT_EQ(value, u.m_uDefault) << u.m_pKey;
    }
    const ZrSettingsRecord* removing = ZrSettings::Find("ZR_GUI_REMOVING_SPECIAL_CHARACTERS");
    ASSERT_NE(removing, nullptr);
    EXPECT_EQ(removing->m_uFlags & ZrSettings::TYPE_MASK, u32(ZrSettings::TYPE_BOOL));
    EXPECT_TRUE(g_bGuiRemovingSpecialCharacters);
    EXPECT_EQ(g_uGuiMovie3dDefaultRenderPriority, 1024u);
    for (const ZrEventId* id : {&g_kEventGuiShowHintText, &g_kEventGuiRemoveHintText, &g_kEventGuiResetHintText,
                                &g_kEventGuiSelectTraining})
        EXPECT_NE(id, nullptr);
}

TEST_F(GuiRegistrationsTest, EachEngineLibraryIsRecordedOnce)
{
    // Many files of this program hold an EnAnimationSDM (this one among them); one more changes nothing.
    const u32 libraries = EnStaticDataManager::GetLibraryCount();
    EnAnimationSDM another;
    EXPECT_EQ(EnStaticDataManager::GetLibraryCount(), libraries);
    for (const char* name : {"EnAnimation", "EnMesh", "EnCommonMaterial"}) {
        u32 count = 0;
        for (u32 i = 0; i < EnStaticDataManager::GetLibraryCount(); ++i)
            if (std::strcmp(EnStaticDataManager::GetLibrary(i)->m_pcName, name) == 0)
                ++count;
        EXPECT_EQ(count, 1u) << name;
    }
}

TEST_F(GuiRegistrationsTest, TheAnimationKeyTypesAreRegisteredAtStartAndASecondFilesRunChangesNothing)
{
    u32 registered = 0;
    for (u32 content = 0; content < EnAnimationKey::CONTENT_COUNT; ++content)
        for (u32 type = 0; type < EnAnimationKey::TYPE_COUNT; ++type)
            if (EnAnimationKey::IsRegistered(content, type)) {
                ++registered;
                // Every registered cell carries its key operations, not only its size.
                const EnAnimationKey::Cell& kCell = EnAnimationKey::GetCell(content, type);
                EXPECT_TRUE(kCell.m_pfnInterpolate && kCell.m_pfnKeysEqual && kCell.m_pfnNewArray &&
                            kCell.m_pfnLoadKeys && kCell.m_pfnSaveKeys)
                    << content << " " << type;
            }
    EXPECT_EQ(registered, 21u);
    EXPECT_FALSE(EnAnimationKey::RegisterRotEuler());
    EnAnimationKey::RegisterAll();
    EXPECT_EQ(EnAnimationKey::GetKeySize(EnAnimationKey::ROTATION_KEY, EnAnimationKey::EULER), sizeof(EnEulerRotKey));
    EXPECT_EQ(EnAnimationKey::GetKeySize(EnAnimationKey::BOOL_KEY, EnAnimationKey::STEP), 8u);
}
