// Text input and check box tests: the field's key, default, maximum and password at registration, editing through
// the input-string manager (typing, commit, abandoning, caret and selection events), "SetLabel"; the check box's
// sounds, text, case, listeners and events.
#include "gui/ZrGuiTextInput.h"

#include "app/ZrGameInputState.h"
#include "app/ZrInputStringManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const INPUT_MOVIE = R"(<movie width="640" height="360" fps="30">
  <style name="F" fill="#101010" text="#FFFFFF"/>
  <node name="Name" kind="TextInput" x="10" y="10" w="200" h="30" style="F"/>
  <node name="Code" kind="TextInput" x="10" y="50" w="200" h="30" style="F"/>
  <node name="Agree" kind="CheckBox" x="10" y="100" w="200" h="20" style="F"/>
</movie>)";
const char* const INPUT_LAYOUT = R"(<object class="ZrGuiMovie" name="Inputs" swf="Flash\Gui\ZrGuiInputs.swf">
  <object class="ZrGuiTextInput" name="Name" defaultText="ZR_TEST_HINT" maxChars="12" showAsPassword="yes"/>
  <object class="ZrGuiTextInput" name="Code" text="ZR_TEST_CODE" showAsPassword="true"/>
  <object class="ZrGuiCheckBox" name="Agree" text="ZR_TEST_AGREE" forcedCase="upper" overSound="ZR_TEST_OVER"/>
</object>)";

ZrFlashValue InputNum(f32 n)
{
    ZrFlashValue v;
    v.SetNumber(n);
    return v;
}

std::vector<std::string> s_aInputSounds;
void RecordInputSound(const ZrStringBase8& name)
{
    s_aInputSounds.push_back(ZrString8(name).CStr());
}

struct InputRecorder
{
    std::vector<std::string> m_aCalls;
    static void OnCall(void* object, ZrGuiWidget* widget, i32 value)
    {
        static_cast<InputRecorder*>(object)->m_aCalls.push_back(std::string(widget->GetName().CStr()) + " " +
                                                            std::to_string(value));
    }
    static void OnSelection(void* object, ZrGuiTextInput* input, i32 first, i32 second)
    {
        static_cast<InputRecorder*>(object)->m_aCalls.push_back(std::string(input->GetName().CStr()) + " " +
                                                            std::to_string(first) + "," + std::to_string(second));
    }
    ZrGuiHandler Handler() { return ZrGuiHandler{this, &OnCall}; }
};

class GuiInputTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        s_aInputSounds.clear();
        ZrGuiObject::SetSoundPlayer(&RecordInputSound);
        ZrSettings::SetStringValue("ZR_GUI_DEFAULT_BUTTON_CLICK", ZrSettings::RIGHTS_CONFIG, ZrConstString8("ui_click"));
        ZrSettings::SetStringValue("ZR_GUI_DEFAULT_CURSOR_OVER", ZrSettings::RIGHTS_CONFIG, ZrConstString8("ui_over"));
        ZrSettings::SetStringValue("ZR_TEST_OVER", ZrSettings::RIGHTS_CONFIG, ZrConstString8("ui_box_over"));
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_EMPTY", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"-")));
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_TEST_CODE", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"Ab")));
        ASSERT_TRUE(ZrGameInputState::Create());
        ASSERT_TRUE(ZrInputStringManager::Create());
        WriteFile(Work() / "Flash/ZrGuiInputs.gfx", INPUT_MOVIE);
        m_kInterface = new ZrGui2dInterface();
        static u32 s_uLoads = 0;
        const std::string name = "Inputs" + std::to_string(s_uLoads++);
        WriteFile(Work() / ("Flash/Gui/" + name + ".xml"), INPUT_LAYOUT);
        const std::string path = "Flash\\Gui\\" + name + ".xml";
        m_kMovie = m_kInterface->LoadGuiFile(ZrPath(std::u16string(path.begin(), path.end()).c_str()));
        ASSERT_TRUE(m_kMovie);
        Step();
        m_pName = ZrRttiKindCast<ZrGuiTextInput>(m_kMovie->FindChildByName(ZrConstString8("Name"), true));
        m_pCode = ZrRttiKindCast<ZrGuiTextInput>(m_kMovie->FindChildByName(ZrConstString8("Code"), true));
        m_pAgree = ZrRttiKindCast<ZrGuiCheckBox>(m_kMovie->FindChildByName(ZrConstString8("Agree"), true));
        ASSERT_TRUE(m_pName && m_pCode && m_pAgree);
    }
    void TearDown() override
    {
        m_kMovie = nullptr;
        m_kInterface = nullptr;
        ZrInputStringManager::Destroy();
        ZrGameInputState::Destroy();
        ZrGuiObject::SetSoundPlayer(nullptr);
        ZrSettings::SetStringValue("ZR_GUI_DEFAULT_BUTTON_CLICK", ZrSettings::RIGHTS_CONFIG, ZrConstString8(""));
        ZrSettings::SetStringValue("ZR_GUI_DEFAULT_CURSOR_OVER", ZrSettings::RIGHTS_CONFIG, ZrConstString8(""));
        ZrSettings::SetString16Value("ZR_GUI_EMPTY", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        ZrGuiLayoutFixture::TearDown();
    }
    void Step() { View(m_kMovie.Get())->Advance(1.0f / 30.0f); }
    ZrFxValue Property(const char* path, u32 code)
    {
        ZrFxNodeInfo info = Node(m_kMovie.Get(), path);
        auto found = info.m_kProperties.find(code);
        return found == info.m_kProperties.end() ? ZrFxValue() : found->second;
    }
    void Event(ZrGuiObject* object, std::vector<ZrFlashValue> args)
    {
        args.insert(args.begin(), InputNum(static_cast<f32>(object->GetPrimaryGuiId())));
        m_kMovie->DispatchCall(ZrConstString16(u"2"), args.data(), static_cast<u32>(args.size()));
    }
    ZrInputStringManagerWin32* Manager()
    {
        return static_cast<ZrInputStringManagerWin32*>(ZrInputStringManager::Instance());
    }

    ZrRefPtr<ZrGui2dInterface> m_kInterface;
    ZrRefPtr<ZrGuiMovie> m_kMovie;
    ZrGuiTextInput* m_pName = nullptr;
    ZrGuiTextInput* m_pCode = nullptr;
    ZrGuiCheckBox* m_pAgree = nullptr;
};

TEST_F(GuiInputTest, ClassesIndicesAndScriptMethod)
{
    const struct
    {
        const char* m_pName;
        u32 m_uTypeId;
    } classes[] = {{"ZrGuiTextInput", 0x06006700}, {"ZrGuiTextInput::Descriptor", 0x06006600},
                   {"ZrGuiCheckBox", 0x06002800}, {"ZrGuiCheckBox::Descriptor", 0x06002700}};
    for (const auto& c : classes) {
        const ZrRttiGenericClass* type = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName(c.m_pName));
        ASSERT_NE(type, nullptr) << c.m_pName;
        EXPECT_EQ(type->GetTypeId(), c.m_uTypeId) << c.m_pName;
    }
    const ZrRttiGenericClass* input = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrGuiTextInput"));
    EXPECT_GE(ZrRttiClass::FindMethodIndex(input->m_uMethodCount, input->m_pMethods, "SetLabel"), 0);
}

TEST_F(GuiInputTest, RegistrationSendsKeyDefaultMaximumAndPassword)
{
    // No "text": the text of the empty key. The default goes as it is, not looked up.
    EXPECT_EQ(Property("Name", ZrGuiTextInput::PROPERTY_INPUT_TEXT), ZrFxValue::String("-"));
    EXPECT_EQ(Property("Name", ZrGuiTextInput::PROPERTY_DEFAULT_TEXT), ZrFxValue::String("ZR_TEST_HINT"));
    EXPECT_EQ(Property("Name", ZrGuiTextInput::PROPERTY_MAX_CHARS), ZrFxValue::Number(12));
    // "yes" is no "true": false, flagged all the same.
    EXPECT_EQ(Property("Name", ZrGuiTextInput::PROPERTY_PASSWORD), ZrFxValue::Bool(false));
    EXPECT_EQ(Property("Code", ZrGuiTextInput::PROPERTY_INPUT_TEXT), ZrFxValue::String("Ab"));
    EXPECT_EQ(Property("Code", ZrGuiTextInput::PROPERTY_PASSWORD), ZrFxValue::Bool(true));
    EXPECT_EQ(Property("Code", ZrGuiTextInput::PROPERTY_MAX_CHARS), ZrFxValue());
    EXPECT_EQ(Node(m_kMovie.Get(), "Code").m_kListeners.count(ZrGuiTextInput::EVENT_TEXT_REQUEST), 1u);
    // A refused maximum fails the layout.
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    WriteFile(Work() / "Flash/Gui/BadInput.xml", R"(<object class="ZrGuiMovie" name="Inputs" swf="Flash\Gui\ZrGuiInputs.swf">
  <object class="ZrGuiTextInput" name="Name" maxChars="-1"/></object>)");
    EXPECT_FALSE(m_kInterface->LoadGuiFile(ZrPath(u"Flash\\Gui\\BadInput.xml")));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "Value '-1' is not valid for attribute 'maxChars'"), 1u);
}

TEST_F(GuiInputTest, EditingFollowsTheManagerAndAbandoningRestoresQuietly)
{
    InputRecorder record;
    m_pCode->AddCommitHandler(record.Handler());
    m_pCode->BeginEdit(2);
    ASSERT_TRUE(m_pCode->IsEditing());
    EXPECT_TRUE(Manager()->IsActive());
    EXPECT_EQ(Manager()->GetText(), ZrString16(u"Ab"));
    EXPECT_EQ(Node(m_kMovie.Get(), "Code").m_kListeners.count(ZrGuiTextInput::EVENT_CARET), 1u);
    Manager()->OnCharacter(u'c', 1);
    EXPECT_EQ(Property("Code", ZrGuiTextInput::PROPERTY_INPUT_TEXT), ZrFxValue::String("Abc"));
    EXPECT_EQ(Property("Code", ZrGuiTextInput::PROPERTY_CARET), ZrFxValue::Number(3));
    // Abandoned: the text is the one before, the node keeps showing "Abc" until it asks.
    m_pCode->EndEdit(false);
    EXPECT_FALSE(Manager()->IsActive());
    EXPECT_EQ(m_pCode->GetCurrentText(), ZrString16(u"Ab"));
    EXPECT_EQ(Property("Code", ZrGuiTextInput::PROPERTY_INPUT_TEXT), ZrFxValue::String("Abc"));
    EXPECT_EQ(Node(m_kMovie.Get(), "Code").m_kListeners.count(ZrGuiTextInput::EVENT_CARET), 0u);
    Event(m_pCode, {InputNum(ZrGuiTextInput::EVENT_TEXT_REQUEST)});
    EXPECT_EQ(Property("Code", ZrGuiTextInput::PROPERTY_INPUT_TEXT), ZrFxValue::String("Ab"));
    EXPECT_TRUE(record.m_aCalls.empty());
    // Outside an edit the manager's news is ignored; Enter commits through the committed handlers.
    Manager()->BeginInput(ZrString16(u"zz"), -1);
    Manager()->OnCharacter(u'q', 1);
    Manager()->EndInput(true);
    EXPECT_EQ(m_pCode->GetCurrentText(), ZrString16(u"Ab"));
    m_pCode->BeginEdit(0);
    Manager()->OnCharacter(u'X', 1);
    Manager()->EndInput(true);
    EXPECT_FALSE(m_pCode->IsEditing());
    EXPECT_EQ(m_pCode->GetCurrentText(), ZrString16(u"XAb"));
    EXPECT_EQ(record.m_aCalls, std::vector<std::string>{"Code 0"});
}

TEST_F(GuiInputTest, CaretAndSelectionEventsMoveTheManagerWhileEditing)
{
    InputRecorder record;
    m_pCode->AddCaretHandler(record.Handler());
    m_pCode->AddSelectionHandler(&record, &InputRecorder::OnSelection);
    // Not editing: the handlers only.
    Event(m_pCode, {InputNum(ZrGuiTextInput::EVENT_SELECTION), InputNum(3), InputNum(7)});
    m_pCode->SetText(ZrString16(u"abcdefgh"));
    m_pCode->BeginEdit(8);
    Event(m_pCode, {InputNum(ZrGuiTextInput::EVENT_SELECTION), InputNum(3), InputNum(7)});
    EXPECT_EQ(Manager()->GetSelectionStart(), 7);
    EXPECT_EQ(Manager()->GetSelectionEnd(), 3);
    Event(m_pCode, {InputNum(ZrGuiTextInput::EVENT_CARET), InputNum(5.9f)});
    EXPECT_TRUE(Manager()->IsActive());
    EXPECT_EQ(Manager()->GetCursorPosition(), 5);
    EXPECT_EQ(record.m_aCalls, (std::vector<std::string>{"Code 7,3", "Code 7,3", "Code 5"}));
    m_pCode->EndEdit(false);
    // Another field cannot take the manager while it is held.
    m_pName->BeginEdit(0);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_pCode->BeginEdit(0);
    EXPECT_FALSE(m_pCode->IsEditing());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "held by another field"), 1u);
    m_pName->EndEdit(false);
}

// Typing, deleting and a pasted run each tell the text-changed handlers with the caret, after the field shows the
// text; outside an edit nothing is told.
TEST_F(GuiInputTest, TheTextChangedHandlersHearTypingAndDeletingWhileEditing)
{
    InputRecorder record;
    m_pCode->AddTextChangedHandler(record.Handler());
    Manager()->BeginInput(ZrString16(u"zz"), -1);
    Manager()->OnCharacter(u'q', 1);
    Manager()->EndInput(false);
    EXPECT_TRUE(record.m_aCalls.empty()) << "not editing";
    m_pCode->SetText(ZrString16(u""));
    m_pCode->BeginEdit(0);
    Manager()->OnCharacter(u'A', 1);
    EXPECT_EQ(m_pCode->GetText(), ZrString16(u"A")) << "the field shows it first";
    Manager()->OnCharacter(u'b', 1);
    Manager()->OnCharacter(u'\b', 1);
    EXPECT_EQ(record.m_aCalls, (std::vector<std::string>{"Code 1", "Code 2", "Code 1"}));
    m_pCode->RemoveTextChangedHandler(record.Handler());
    Manager()->OnCharacter(u'c', 1);
    EXPECT_EQ(record.m_aCalls.size(), 3u);
    m_pCode->EndEdit(false);
}

TEST_F(GuiInputTest, CheckBoxSoundsTextAndEvents)
{
    // "overSound" alone: the default click sound stays.
    EXPECT_EQ(m_pAgree->GetEventSound(ZrGuiObject::SOUND_SLOT_CLICK), ZrString8("ui_click"));
    EXPECT_EQ(m_pAgree->GetEventSound(ZrGuiObject::SOUND_SLOT_OVER), ZrString8("ui_box_over"));
    EXPECT_EQ(Property("Agree", ZrGuiCheckBox::PROPERTY_TEXT), ZrFxValue::String("ZR_TEST_AGREE"));
    EXPECT_EQ(Property("Agree", ZrGuiCheckBox::PROPERTY_FORCED_CASE), ZrFxValue::String("upper"));
    EXPECT_EQ(Node(m_kMovie.Get(), "Agree").m_kListeners.count(ZrGuiCheckBox::EVENT_CLICK), 1u);
    InputRecorder record;
    m_pAgree->AddCheckHandler(ZrGuiCheckBox::EVENT_CHECKED, record.Handler());
    m_pAgree->AddCheckHandler(ZrGuiCheckBox::EVENT_CLICK, record.Handler());
    // A click on the node toggles and reports; the click plays the click sound.
    ZrFxMovieView* view = View(m_kMovie.Get());
    f32 x = 0, y = 0;
    ASSERT_TRUE(view->GetNodeCenter("Agree", x, y));
    for (u32 type : {ZrFxEvent::MOUSE_MOVE, ZrFxEvent::MOUSE_DOWN, ZrFxEvent::MOUSE_UP}) {
        ZrFxEvent event;
        event.m_uType = type;
        event.m_fX = x;
        event.m_fY = y;
        view->HandleEvent(event);
    }
    EXPECT_EQ(record.m_aCalls, (std::vector<std::string>{"Agree 1", "Agree 0"}));
    EXPECT_TRUE(m_pAgree->IsChecked());
    EXPECT_EQ(s_aInputSounds.back(), "ui_click");
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Event(m_pAgree, {InputNum(0x2FF)});
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "ZrGuiCheckBox::OnEvent: Unhandled event id 0x000002ff"),
              1u);
}
} // namespace
