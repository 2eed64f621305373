// ZrTacticalEditorFormationSlotsPanel and the warning boxes over a loaded movie and a squad with three saved tactics:
// the save panel's new-formation slot on top and its scrolling, typing enabling confirm, a new tactic saved under
// the trimmed name, deleting and overwriting only after YES, the load panel taking a whole tactic, a slot button
// without a row, the OK box's single button and a box without a caller.
#include "screens/match/tactics/ZrTacticalEditorFormationSlotsPanel.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiScrollBar.h"
#include "gui/ZrGuiTextInput.h"
#include "rtti/ZrRttiClass.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "screens/match/tactics/ZrTacticalEditorWarningBox.h"
#include "screens/match/tactics/ZrTacticalEditorPanelTestFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
std::string SlotsMovie()
{
    std::string m = R"(<movie width="1280" height="720" fps="30">)";
    const auto slots = [&m](bool load) {
        for (int n = 1; n <= 4; ++n) {
            const std::string k = std::to_string(n), y = std::to_string(40 + 60 * (n - 1));
            m += "<node name=\"slot" + k + "\" kind=\"Panel\" x=\"10\" y=\"" + y + "\" w=\"360\" h=\"50\">";
            if (load)
                m += "<node name=\"TransparentButton" + k + "\" kind=\"Button\" x=\"0\" y=\"0\" w=\"360\" h=\"50\"/>"
                     "<node name=\"CustomLabel" + k + "\" kind=\"Label\" x=\"0\" y=\"0\" w=\"200\" h=\"20\"/>"
                     "<node name=\"DateLabel" + k + "\" kind=\"Label\" x=\"0\" y=\"25\" w=\"200\" h=\"20\"/>";
            else
                m += "<node name=\"TextInputButton" + k + "\" kind=\"TextInput\" x=\"0\" y=\"0\" w=\"240\" h=\"40\"/>"
                     "<node name=\"ConfirmButton" + k + "\" kind=\"Button\" x=\"250\" y=\"0\" w=\"50\" h=\"40\"/>"
                     "<node name=\"CloseButton" + k + "\" kind=\"Button\" x=\"305\" y=\"0\" w=\"50\" h=\"40\"/>";
            m += "</node>";
        }
        m += R"(<node name="VerticalSlider" kind="ScrollBar" x="380" y="40" w="14" h="230"/>
                <node name="back" kind="Button" x="10" y="290" w="80" h="30"/>)";
    };
    m += R"(<node name="Load" kind="Window" x="0" y="0" w="400" h="340">)";
    slots(true);
    m += R"(</node><node name="Save" kind="Window" x="420" y="0" w="400" h="340">)";
    slots(false);
    m += "</node>";
    for (const char* box : {"Message", "Confirm"}) {
        const std::string y = box[0] == 'M' ? "0" : "360";
        m += std::string("<node name=\"") + box + "\" kind=\"Window\" x=\"840\" y=\"" + y + "\" w=\"400\" h=\"200\">" +
             R"(<node name="WarningLabel" kind="Label" x="10" y="10" w="380" h="60"/>
                <node name="ButtonTop" kind="Button" x="10" y="100" w="180" h="40"/>
                <node name="ButtonBottom" kind="Button" x="210" y="100" w="180" h="40"/></node>)";
    }
    return m + "</movie>";
}

std::string SlotsLayout()
{
    std::string l = R"(<object class="ZrGuiMovie" name="TacticsSlots" swf="Flash\Gui\ZrGuiTacticsSlots.swf">)";
    const auto slots = [&l](bool load) {
        for (int n = 1; n <= 4; ++n) {
            const std::string k = std::to_string(n);
            l += "<object class=\"ZrGuiPanel\" name=\"slot" + k + "\">";
            if (load)
                l += "<object class=\"ZrGuiButton\" name=\"TransparentButton" + k + "\"/>"
                     "<object class=\"ZrGuiLabel\" name=\"CustomLabel" + k + "\"/>"
                     "<object class=\"ZrGuiLabel\" name=\"DateLabel" + k + "\"/>";
            else
                l += "<object class=\"ZrGuiTextInput\" name=\"TextInputButton" + k + "\"/>"
                     "<object class=\"ZrGuiButton\" name=\"ConfirmButton" + k + "\"/>"
                     "<object class=\"ZrGuiButton\" name=\"CloseButton" + k + "\"/>";
            l += "</object>";
        }
        l += R"(<object class="ZrGuiScrollBar" name="VerticalSlider"/><object class="ZrGuiButton" name="back"/>)";
    };
    l += R"(<object class="ZrGuiWindow" name="Load">)";
    slots(true);
    l += R"(</object><object class="ZrGuiWindow" name="Save">)";
    slots(false);
    l += "</object>";
    for (const char* box : {"Message", "Confirm"})
        l += std::string("<object class=\"ZrGuiWindow\" name=\"") + box + "\">" +
             R"(<object class="ZrGuiLabel" name="WarningLabel"/><object class="ZrGuiButton" name="ButtonTop"/>
                <object class="ZrGuiButton" name="ButtonBottom"/></object>)";
    return l + "</object>";
}

using SlotsWorld = ZrTacticsPanelTestWorld;

class TacticalEditorSlotsPanelsTest : public ZrTacticalEditorPanelTestFixture<>
{
protected:
    void SetUp() override
    {
        StartWorld("ZrGuiTacticsSlots", SlotsMovie(), "TacticsSlots", SlotsLayout());
        // Three saved tactics; each passes differently so that a loaded one shows.
        const char16_t* names[] = {u"Charlie", u"Alpha", u"Bravo"};
        for (u32 i = 0; i < 3; ++i)
            m_pWorld->AddTactic(1, names[i], 11).SetPassingType(i8(i + 1));
        SlotsWorld::SetText("ZR_GUI_TACTICAL_EDITOR_WARNING_DELETE", u"Throw away \"%1\"?");
        SlotsWorld::SetText("ZR_GUI_TACTICAL_EDITOR_WARNING_OVERWRITE", u"Replace \"%1\"?");
        ASSERT_NO_FATAL_FAILURE(OpenGui(u"Flash\\Gui\\TacticsSlots.xml", "TacticsSlots"));

        CreateEditor();
        ASSERT_NO_FATAL_FAILURE(OpenOnSquad(1));
        ASSERT_EQ(m_pEditor->GetSaveList().size(), 3u);
        const auto root = [this](const char* name) { return m_pMovie->FindChildByName(ZrConstString8(name), true); };
        m_pLoad = std::make_unique<ZrTacticalEditorLoadPanel>(m_pEditor.get(), root("Load"));
        m_pSave = std::make_unique<ZrTacticalEditorSavePanel>(m_pEditor.get(), root("Save"));
        m_pMessage = std::make_unique<ZrTacticalEditorMessageBox>(m_pEditor.get(), root("Message"));
        m_pConfirm = std::make_unique<ZrTacticalEditorConfirmBox>(m_pEditor.get(), root("Confirm"));
        m_pEditor->SetPanels(m_pLoad.get(), m_pSave.get(), m_pMessage.get(), m_pConfirm.get());
        for (ZrTacticalEditorSubPanel* panel :
             {static_cast<ZrTacticalEditorSubPanel*>(m_pLoad.get()), static_cast<ZrTacticalEditorSubPanel*>(m_pSave.get()),
              static_cast<ZrTacticalEditorSubPanel*>(m_pMessage.get()),
              static_cast<ZrTacticalEditorSubPanel*>(m_pConfirm.get())}) {
            panel->BindHandlers(true);
            panel->SetVisible(false);
        }
        Pass();
    }
    void TearDown() override
    {
        m_pLoad.reset();
        m_pSave.reset();
        m_pMessage.reset();
        m_pConfirm.reset();
        m_pEditor.reset();
        CloseGui();
        StopWorld();
    }
    void Pass() { ZrGuiManager::Get()->UpdateStep(0.04f); }
    template <class T>
    T* Child(const char* window, const std::string& name)
    {
        ZrGuiObject* root = m_pMovie->FindChildByName(ZrConstString8(window), true);
        ZrGuiObject* found = root ? root->FindChildByName(ZrString8(name.c_str()), true) : nullptr;
        return found ? ZrRttiKindCast<T>(found) : nullptr;
    }
    ZrGuiTextInput* Input(u32 n) { return Child<ZrGuiTextInput>("Save", "TextInputButton" + std::to_string(n)); }
    ZrGuiButton* SaveButton(const char* stem, u32 n) { return Child<ZrGuiButton>("Save", stem + std::to_string(n)); }
    std::string Text(ZrGuiTextInput* input) { return ZrTestNarrow(input->GetCurrentText()); }
    // The button's click as its node reports it.
    static void Press(ZrGuiButton* button)
    {
        ZrFlashValue zero;
        zero.SetNumber(0.0f);
        ASSERT_NE(button, nullptr);
        button->OnEvent(ZrGuiButton::EVENT_CLICK, &zero, 1);
    }
    std::vector<std::string> SavedNames()
    {
        std::vector<std::string> out;
        for (const ZrFormationData& row : m_pEditor->GetSaveList())
            out.push_back(ZrTestNarrow(ZrFormationsSettingsDataTable::GetName(row.GetRecord())));
        return out;
    }

    std::unique_ptr<ZrTacticalEditorLoadPanel> m_pLoad;
    std::unique_ptr<ZrTacticalEditorSavePanel> m_pSave;
    std::unique_ptr<ZrTacticalEditorMessageBox> m_pMessage;
    std::unique_ptr<ZrTacticalEditorConfirmBox> m_pConfirm;
};
} // namespace

TEST_F(TacticalEditorSlotsPanelsTest, TheSaveListPutsTheNewFormationOnTopAndScrollingShowsASavedTacticFirst)
{
    m_pEditor->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_SAVE);
    ASSERT_TRUE(m_pSave->IsVisible());
    EXPECT_FALSE(m_pLoad->IsVisible());
    EXPECT_EQ(m_pSave->GetSlotCount(), 4);
    // The new-formation slot: empty, typed into, confirm shown but off until a name is typed, no delete.
    EXPECT_EQ(Text(Input(1)), "");
    EXPECT_FALSE(Input(1)->IsDisabledFlag());
    EXPECT_TRUE(SaveButton("ConfirmButton", 1)->IsVisible());
    EXPECT_TRUE(SaveButton("ConfirmButton", 1)->IsDisabledFlag());
    EXPECT_FALSE(SaveButton("CloseButton", 1)->IsVisible());
    // The three tactics by name below it, each with its delete button and a closed input.
    const char* names[] = {"Alpha", "Bravo", "Charlie"};
    for (u32 n = 2; n <= 4; ++n) {
        EXPECT_EQ(Text(Input(n)), names[n - 2]);
        EXPECT_TRUE(Input(n)->IsDisabledFlag());
        EXPECT_FALSE(SaveButton("ConfirmButton", n)->IsVisible());
        EXPECT_TRUE(SaveButton("CloseButton", n)->IsVisible());
        EXPECT_FALSE(SaveButton("CloseButton", n)->IsDisabledFlag());
    }
    // The slider scrolled by one: the first saved tactic on top, its input closed and its delete button shown.
    ZrFlashValue one;
    one.SetNumber(1.0f);
    Child<ZrGuiScrollBar>("Save", "VerticalSlider")->OnEvent(ZrGuiScrollBar::EVENT_POSITION, &one, 1);
    EXPECT_EQ(m_pSave->GetFirstShown(), 1);
    EXPECT_EQ(Text(Input(1)), "Alpha");
    EXPECT_TRUE(Input(1)->IsDisabledFlag());
    EXPECT_TRUE(SaveButton("CloseButton", 1)->IsVisible());
    EXPECT_FALSE(SaveButton("ConfirmButton", 1)->IsVisible());
    EXPECT_EQ(Text(Input(3)), "Charlie");
    EXPECT_FALSE(Child<ZrGuiWidget>("Save", "slot4")->IsVisible());
    // The wheel away from the user: a step back, the new-formation slot on top again; towards him past the slider's
    // range (0: the four slots hold everything) nothing moves.
    m_pSave->OnMouseWheel(1.0f);
    EXPECT_EQ(m_pSave->GetFirstShown(), 0);
    EXPECT_EQ(m_pSave->GetSliderPosition(), 0);
    EXPECT_EQ(Text(Input(1)), "");
    m_pSave->OnMouseWheel(-1.0f);
    EXPECT_EQ(m_pSave->GetFirstShown(), 0);
    EXPECT_EQ(Text(Input(2)), "Alpha");
}

TEST_F(TacticalEditorSlotsPanelsTest, TypingEnablesConfirmAndANewTacticIsSavedUnderTheTrimmedName)
{
    m_pEditor->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_SAVE);
    ZrGuiTextInput* input = Input(1);
    ZrGuiButton* confirm = SaveButton("ConfirmButton", 1);
    const struct
    {
        const char16_t* m_pTyped;
        bool m_bEnabled;
    } typing[] = {{u"N", true}, {u"", false}, {u"   ", false}, {u"  Night game ", true}};
    for (const auto& t : typing) {
        input->SetText(ZrString16(t.m_pTyped));
        m_pSave->OnTextChanged(input, 0);
        EXPECT_EQ(!confirm->IsDisabledFlag(), t.m_bEnabled) << ZrTestNarrow(ZrString16(t.m_pTyped));
    }
    Press(confirm);
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie", "Night game"}));
    const ZrFormationData saved = m_pEditor->GetSaveList()[3];
    EXPECT_EQ(saved.GetType() & ZrTacticRecords::TYPE_USER, ZrTacticRecords::TYPE_USER);
    EXPECT_EQ(saved.GetPlayerOfPosition(5), m_pEditor->GetRecords()->GetWorkingTactic().GetPlayerOfPosition(5));
    // The panel closed back to the formation page.
    EXPECT_FALSE(m_pSave->IsVisible());
    EXPECT_EQ(m_pEditor->GetState(), ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
    // An empty name saves nothing.
    m_pEditor->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_SAVE);
    m_pSave->ConfirmName(Input(1));
    EXPECT_EQ(SavedNames().size(), 4u);
    EXPECT_TRUE(m_pSave->IsVisible());
}

TEST_F(TacticalEditorSlotsPanelsTest, DeletingAndOverwritingAskFirstAndOnlyYesChangesTheTactics)
{
    m_pEditor->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_SAVE);
    Press(SaveButton("CloseButton", 2));
    // The confirm box stands in for the save panel with the delete question.
    EXPECT_TRUE(m_pConfirm->IsVisible());
    EXPECT_FALSE(m_pSave->IsVisible());
    EXPECT_EQ(ZrTestNarrow(Child<ZrGuiLabel>("Confirm", "WarningLabel")->GetText()), "Throw away \"Alpha\"?");
    EXPECT_EQ(Child<ZrGuiButton>("Confirm", "ButtonTop")->GetText(), ZrString8("ZR_GUI_TACTICAL_EDITOR_WARNING_YES"));
    EXPECT_EQ(Child<ZrGuiButton>("Confirm", "ButtonBottom")->GetText(), ZrString8("ZR_GUI_TACTICAL_EDITOR_WARNING_NO"));
    Press(Child<ZrGuiButton>("Confirm", "ButtonBottom"));
    EXPECT_FALSE(m_pConfirm->IsVisible());
    EXPECT_TRUE(m_pSave->IsVisible());
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(Text(Input(2)), "Alpha");

    Press(SaveButton("CloseButton", 2));
    const u32 alpha = m_pEditor->GetSaveList()[0].GetRecord();
    Press(Child<ZrGuiButton>("Confirm", "ButtonTop"));
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Bravo", "Charlie"}));
    const ZrTacticList& all = m_pEditor->GetRecords()->GetAllRecords();
    for (u32 i = 0; i < all.Count(); ++i)
        EXPECT_NE(all.Get(i).GetRecord(), alpha);
    // Refreshed: the panel is back with the remaining tactics.
    EXPECT_TRUE(m_pSave->IsVisible());
    EXPECT_EQ(Text(Input(2)), "Bravo");
    EXPECT_FALSE(Child<ZrGuiWidget>("Save", "slot4")->IsVisible());

    // An existing tactic's name confirmed asks to overwrite; YES writes the edited tactic under the typed name.
    Input(3)->SetText(ZrString16(u"Charlie two"));
    m_pSave->ConfirmName(Input(3));
    EXPECT_EQ(ZrTestNarrow(Child<ZrGuiLabel>("Confirm", "WarningLabel")->GetText()), "Replace \"Charlie\"?");
    m_pEditor->GetRecords()->GetWorkingTactic().SetPassingType(0);
    m_pConfirm->OnTopButton();
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Bravo", "Charlie two"}));
    EXPECT_EQ(m_pEditor->GetSaveList()[1].GetPassingType(), 0);
    EXPECT_TRUE(m_pSave->IsVisible());
}

TEST_F(TacticalEditorSlotsPanelsTest, TheLoadPanelTakesTheWholeTacticAndAButtonWithoutARowStaysOpen)
{
    m_pEditor->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_LOAD);
    ASSERT_TRUE(m_pLoad->IsVisible());
    const char* names[] = {"Alpha", "Bravo", "Charlie"};
    for (u32 n = 1; n <= 3; ++n)
        EXPECT_EQ(ZrTestNarrow(Child<ZrGuiLabel>("Load", "CustomLabel" + std::to_string(n))->GetText()), names[n - 1]);
    EXPECT_FALSE(Child<ZrGuiWidget>("Load", "slot4")->IsVisible());

    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_pLoad->OnSlotClicked(Child<ZrGuiButton>("Load", "TransparentButton4"), 0);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Failed to find formation on button"), 1u);
    EXPECT_TRUE(m_pLoad->IsVisible());

    // Bravo passes with 3: the whole row comes into the edited tactic.
    Press(Child<ZrGuiButton>("Load", "TransparentButton2"));
    EXPECT_EQ(m_pEditor->GetRecords()->GetWorkingTactic().GetPassingType(), 3);
    EXPECT_FALSE(m_pLoad->IsVisible());
    EXPECT_EQ(m_pEditor->GetState(), ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
    // Closing cleared the slots: no row is left on the buttons.
    EXPECT_TRUE(ZrTacticalEditorFormationSlotsPanel::RowOf(Child<ZrGuiButton>("Load", "TransparentButton2")).IsNull());
}

TEST_F(TacticalEditorSlotsPanelsTest, TheOkBoxHasOnlyItsBottomButtonAndABoxWithoutACallerOnlyHides)
{
    m_pSave->SetVisible(true);
    ZrTacticalEditorWarningBox::Show(m_pSave.get(), m_pMessage.get(), ZrString16(u"Not now"));
    EXPECT_FALSE(m_pSave->IsVisible());
    EXPECT_TRUE(m_pMessage->IsVisible());
    EXPECT_FALSE(Child<ZrGuiButton>("Message", "ButtonTop")->IsVisible());
    EXPECT_EQ(Child<ZrGuiButton>("Message", "ButtonBottom")->GetText(), ZrString8("ZR_GUI_TACTICAL_EDITOR_WARNING_OK"));
    EXPECT_EQ(ZrTestNarrow(Child<ZrGuiLabel>("Message", "WarningLabel")->GetText()), "Not now");
    Press(Child<ZrGuiButton>("Message", "ButtonBottom"));
    EXPECT_FALSE(m_pMessage->IsVisible());
    EXPECT_TRUE(m_pSave->IsVisible());

    m_pSave->SetVisible(false);
    ZrTacticalEditorWarningBox::Show(nullptr, m_pMessage.get(), ZrString16(u"Alone"));
    m_pMessage->OnBottomButton();
    EXPECT_FALSE(m_pMessage->IsVisible());
    EXPECT_FALSE(m_pSave->IsVisible());
    EXPECT_FALSE(m_pLoad->IsVisible());
}
