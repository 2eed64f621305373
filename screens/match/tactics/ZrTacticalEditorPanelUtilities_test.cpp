// ZrTacticalEditorPanelUtilities tests over a loaded movie: a missing button binds nothing and logs nothing, the
// click listener follows the first and last handler, and look-ups answer only widgets of their class.
#include "screens/match/tactics/ZrTacticalEditorPanelUtilities.h"

#include "core/ZrLogger.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiTextInput.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace PanelUtilities = ZrTacticalEditorPanelUtilities;

const char* const PANEL_MOVIE = R"(<movie width="640" height="360" fps="30">
  <template name="RowBar" kind="ListSelection" h="28"/>
  <node name="Win" kind="Window" x="0" y="0" w="640" h="360">
    <node name="saveButton" kind="Button" x="10" y="10" w="100" h="30"/>
    <node name="Entry" kind="TextInput" x="10" y="50" w="200" h="30"/>
    <node name="Caption" kind="Label" x="10" y="90" w="200" h="30"/>
    <node name="Rows" kind="ListContainer" x="300" y="10" w="300" h="84">
      <node name="Names" kind="List" w="286"/>
    </node>
  </node>
</movie>)";
const char* const PANEL_LAYOUT = R"(<object class="ZrGuiMovie" name="TacticsPanel" swf="Flash\Gui\ZrGuiTacticsPanel.swf">
  <object class="ZrGuiWindow" name="Win">
    <object class="ZrGuiButton" name="saveButton"/>
    <object class="ZrGuiTextInput" name="Entry"/>
    <object class="ZrGuiLabel" name="Caption"/>
    <object class="ZrGuiListContainer" name="Rows" skinPrefix="RowBar" scrollBar="ScrollBar" maximum="3">
      <object class="ZrGuiList" name="Names" elementClass="ZrGuiLabel"/>
    </object>
  </object>
</object>)";

class PanelInterface : public ZrGui2dInterface
{
public:
    bool Initialise() override { return LoadGuiFile(ZrPath(u"Flash\\Gui\\TacticsPanel.xml")) != nullptr; }
};

void First(void*, ZrGuiWidget*, i32) {}
void Second(void*, ZrGuiWidget*, i32) {}

class TacticalEditorPanelUtilitiesTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrGuiLayoutFixture::SetUp();
        WriteMovieAndLayout("ZrGuiTacticsPanel", PANEL_MOVIE, "TacticsPanel", PANEL_LAYOUT);
        ZrGuiManager::Destroy();
        ASSERT_TRUE(ZrGuiManager::Create());
        m_kGui = new PanelInterface();
        ZrGuiManager::Get()->OpenInterface(m_kGui.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_pMovie = m_kGui->GetMovie(ZrLabel8("TacticsPanel"));
        ASSERT_TRUE(m_pMovie);
    }
    void TearDown() override
    {
        ZrGuiManager::Get()->CloseInterface(m_kGui.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kGui = nullptr;
        ZrGuiManager::Destroy();
        ZrGuiLayoutFixture::TearDown();
    }
    bool Listening() { return Node(m_pMovie, "Win.saveButton").m_kListeners.count(516) != 0; }

    ZrRefPtr<PanelInterface> m_kGui;
    ZrGuiMovie* m_pMovie = nullptr;
};
} // namespace

TEST_F(TacticalEditorPanelUtilitiesTest, AMissingButtonBindsNothingAndLogsNothing)
{
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(PanelUtilities::BindButtonHandler(ZrConstString8("loadButton"), m_pMovie, ZrGuiHandler{this, &First}, true));
    // A label of that name is no button either.
    EXPECT_FALSE(PanelUtilities::BindButtonHandler(ZrConstString8("Caption"), m_pMovie, ZrGuiHandler{this, &First}, true));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, sequence), "");
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, sequence), "");
}

TEST_F(TacticalEditorPanelUtilitiesTest, TheClickListenerIsOnWhileTheButtonHasAHandler)
{
    const ZrConstString8 name("saveButton");
    EXPECT_TRUE(PanelUtilities::BindButtonHandler(name, m_pMovie, ZrGuiHandler{this, &First}, true));
    EXPECT_TRUE(Listening());
    PanelUtilities::BindButtonHandler(name, m_pMovie, ZrGuiHandler{this, &Second}, true);
    PanelUtilities::BindButtonHandler(name, m_pMovie, ZrGuiHandler{this, &First}, false);
    EXPECT_TRUE(Listening());
    PanelUtilities::BindButtonHandler(name, m_pMovie, ZrGuiHandler{this, &Second}, false);
    EXPECT_FALSE(Listening());
    PanelUtilities::BindButtonHandler(name, m_pMovie, ZrGuiHandler{this, &Second}, true);
    EXPECT_TRUE(Listening());
}

TEST_F(TacticalEditorPanelUtilitiesTest, LookUpsAnswerOnlyWidgetsOfTheirClass)
{
    EXPECT_NE(PanelUtilities::FindChildTextInput(ZrConstString8("Entry"), m_pMovie), nullptr);
    EXPECT_EQ(PanelUtilities::FindChildTextInput(ZrConstString8("Caption"), m_pMovie), nullptr);
    EXPECT_EQ(PanelUtilities::FindChildTextInput(ZrConstString8("Nothing"), m_pMovie), nullptr);
    auto* list = ZrRttiKindCast<ZrGuiListContainer>(m_pMovie->FindChildByName(ZrConstString8("Rows"), true));
    ASSERT_NE(list, nullptr);
    list->SetRowCount(2);
    // The cells are labels: of an unexpected class, they count as missing.
    ASSERT_NE(list->GetCellWidget(0, 1), nullptr);
    EXPECT_EQ(PanelUtilities::GetRadioButtonCell(list, 1), nullptr);
    EXPECT_EQ(PanelUtilities::GetMultiIconCell(list, 0, 1), nullptr);
    EXPECT_EQ(PanelUtilities::GetRadioButtonCell(list, 7), nullptr);
    EXPECT_EQ(PanelUtilities::GetRadioButtonCell(nullptr, 0), nullptr);
}
