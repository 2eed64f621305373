// Label tests: a layout's labels resolve their keys and send their settings at registration, later registrations and
// text requests send the resolved text again, refused numbers fail the layout, and colours and label events.
#include "gui/ZrGuiLabel.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrGui2dInterface.h"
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
const char* const LABEL_MOVIE = R"(<movie width="640" height="360" fps="30">
  <style name="L" fill="#102030"/>
  <node name="Plain" kind="Label" x="10" y="10" w="200" h="20" style="L"/>
  <node name="Title" kind="Label" x="10" y="40" w="200" h="20" style="L"/>
  <node name="Loud" kind="Label" x="10" y="70" w="200" h="20" style="L"/>
</movie>)";
const char* const LABEL_LAYOUT = R"(<object class="ZrGuiMovie" name="Labels" swf="Flash\Gui\ZrGuiLabels.swf">
  <object class="ZrGuiLabel" name="Plain"/>
  <object class="ZrGuiLabel" name="Title" text="ZR_TEST_TITLE" forcedCase="upper" maxWidth="0x20"
          scrollingSpeed=" 010" scrollingPause="250" autoScroll="false"/>
  <object class="ZrGuiLabel" name="Loud" text="ZR_TEST_MISSING_KEY" autoScroll="TRUE"/>
</object>)";

ZrFlashValue LabelNum(f32 n)
{
    ZrFlashValue v;
    v.SetNumber(n);
    return v;
}

ZrFlashValue LabelText(const char16_t* t)
{
    ZrFlashValue v;
    v.SetString(ZrConstString16(t));
    return v;
}

struct LabelRecorder
{
    std::vector<std::string> m_aCalls;
    static void OnCall(void* object, ZrGuiWidget* widget, i32 value)
    {
        static_cast<LabelRecorder*>(object)->m_aCalls.push_back(std::string(widget->GetName().CStr()) + " " +
                                                           std::to_string(value));
    }
};

class GuiLabelTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_EMPTY", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"-")));
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_TEST_TITLE", ZrSettings::RIGHTS_LANGUAGE,
                                                 ZrConstString16(u"League table")));
        WriteFile(Work() / "Flash/ZrGuiLabels.gfx", LABEL_MOVIE);
        m_kInterface = new ZrGui2dInterface();
    }
    void TearDown() override
    {
        m_kMovie = nullptr;
        m_kInterface = nullptr;
        ZrSettings::SetString16Value("ZR_GUI_EMPTY", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        ZrGuiLayoutFixture::TearDown();
    }
    // Each load its own file name: loaded layouts are kept under their path for the whole run.
    ZrRefPtr<ZrGuiMovie> Load(const char* layout)
    {
        static u32 s_uLoads = 0;
        const std::string name = "Labels" + std::to_string(s_uLoads++);
        WriteFile(Work() / ("Flash/Gui/" + name + ".xml"), layout);
        const std::string path = "Flash\\Gui\\" + name + ".xml";
        return m_kInterface->LoadGuiFile(ZrPath(std::u16string(path.begin(), path.end()).c_str()));
    }
    ZrGuiLabel* Find(const char* name)
    {
        ZrGuiLabel* found = ZrRttiKindCast<ZrGuiLabel>(m_kMovie->FindChildByName(ZrConstString8(name), true));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void Event(ZrGuiObject* object, std::vector<ZrFlashValue> args)
    {
        args.insert(args.begin(), LabelNum(static_cast<f32>(object->GetPrimaryGuiId())));
        m_kMovie->DispatchCall(ZrConstString16(u"2"), args.data(), static_cast<u32>(args.size()));
    }
    // The node announces itself again under the same id.
    void Reannounce(ZrGuiObject* object, const char16_t* name)
    {
        ZrFlashValue again[] = {LabelNum(static_cast<f32>(object->GetPrimaryGuiId())), LabelNum(0), LabelText(name),
                                LabelText(u"")};
        m_kMovie->DispatchCall(ZrConstString16(u"0"), again, 4);
    }
    ZrFxValue Property(const char* path, u32 code)
    {
        ZrFxNodeInfo info = Node(m_kMovie.Get(), path);
        auto found = info.m_kProperties.find(code);
        return found == info.m_kProperties.end() ? ZrFxValue() : found->second;
    }

    ZrRefPtr<ZrGui2dInterface> m_kInterface;
    ZrRefPtr<ZrGuiMovie> m_kMovie;
};
} // namespace

TEST_F(GuiLabelTest, TheClassesHaveTheirIndices)
{
    const struct
    {
        const char* m_pName;
        const ZrRttiGenericClass* m_pClass;
        u32 m_uTypeId;
    } classes[] = {
        {"ZrGuiLabel", ZrGuiLabel::GetStaticRtti(), 0x06000800},
        {"ZrGuiLabel::Descriptor", ZrGuiLabel::Descriptor::GetStaticRtti(), 0x06000B00},
        {"ZrGuiDateOrResultLabel", ZrGuiDateOrResultLabel::GetStaticRtti(), 0x06004700},
        {"ZrGuiSkillLabel", ZrGuiSkillLabel::GetStaticRtti(), 0x06004100},
        {"ZrGuiTextArea", ZrGuiTextArea::GetStaticRtti(), 0x06004300},
    };
    for (const auto& c : classes) {
        EXPECT_EQ(ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName(c.m_pName)), c.m_pClass) << c.m_pName;
        EXPECT_EQ(c.m_pClass->GetTypeId(), c.m_uTypeId) << c.m_pName;
    }
}

TEST_F(GuiLabelTest, UnsignedAttributesTakeEveryRadixAndRefuseSignsJunkAndOverflow)
{
    const struct
    {
        const char* m_pText;
        bool m_bValid;
        u32 m_uValue;
    } cases[] = {
        {"0x20", true, 32},   {"0X1f", true, 31},        {"010", true, 8},       {" \t42", true, 42},
        {"0", true, 0},       {"4294967295", true, ~0u}, {"-5", false, 0},       {"abc", false, 0},
        {"4294967296", false, 0}, {"", false, 0},        {"12px", false, 0},     {"+3", false, 0},
    };
    for (const auto& c : cases) {
        u32 value = 12345;
        EXPECT_EQ(ZrGuiLabel::Descriptor::ParseUnsigned(ZrConstString8(c.m_pText), value), c.m_bValid) << c.m_pText;
        if (c.m_bValid) {
            EXPECT_EQ(value, c.m_uValue) << c.m_pText;
        }
    }
}

TEST_F(GuiLabelTest, RegistrationResolvesKeysAndSendsTheGivenSettings)
{
    m_kMovie = Load(LABEL_LAYOUT);
    ASSERT_TRUE(m_kMovie);
    // No "text": the localised text of the empty key.
    EXPECT_EQ(Property("Plain", ZrGuiLabel::PROPERTY_LABEL_TEXT), ZrFxValue::String("-"));
    EXPECT_EQ(Property("Plain", ZrGuiLabel::PROPERTY_MAX_WIDTH), ZrFxValue());
    EXPECT_EQ(Property("Title", ZrGuiLabel::PROPERTY_LABEL_TEXT), ZrFxValue::String("League table"));
    EXPECT_EQ(Property("Title", ZrGuiLabel::PROPERTY_FORCED_CASE), ZrFxValue::String("upper"));
    EXPECT_EQ(Property("Title", ZrGuiLabel::PROPERTY_MAX_WIDTH), ZrFxValue::Number(32));
    EXPECT_EQ(Property("Title", ZrGuiLabel::PROPERTY_SCROLLING_SPEED), ZrFxValue::Number(8));
    EXPECT_EQ(Property("Title", ZrGuiLabel::PROPERTY_SCROLLING_PAUSE), ZrFxValue::Number(250));
    EXPECT_EQ(Property("Title", ZrGuiLabel::PROPERTY_AUTO_SCROLL), ZrFxValue::Bool(false));
    // A key naming no setting shows the empty text; "TRUE" is no boolean and sends no 263.
    EXPECT_EQ(Property("Loud", ZrGuiLabel::PROPERTY_LABEL_TEXT), ZrFxValue::String(""));
    EXPECT_EQ(Property("Loud", ZrGuiLabel::PROPERTY_AUTO_SCROLL), ZrFxValue());
    EXPECT_EQ(Find("Loud")->GetLabelFlags() & ZrGuiLabel::LABEL_AUTO_SCROLL, 0u);
    EXPECT_EQ(Find("Title")->GetLabelFlags() & ZrGuiLabel::LABEL_UNRESOLVED, 0u);
}

TEST_F(GuiLabelTest, ARefusedNumberFailsTheLayout)
{
    for (const char* value : {"-5", "abc", "4294967296"}) {
        const std::string layout =
            std::string(R"(<object class="ZrGuiMovie" name="Labels" swf="Flash\Gui\ZrGuiLabels.swf">
  <object class="ZrGuiLabel" name="Plain" maxWidth=")") + value + R"("/></object>)";
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(Load(layout.c_str())) << value;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before,
                                      std::string("Value '") + value + "' is not valid for attribute 'maxWidth'"),
                  1u)
            << value;
    }
}

TEST_F(GuiLabelTest, LaterRegistrationsAndTextRequestsSendTheResolvedText)
{
    m_kMovie = Load(LABEL_LAYOUT);
    ASSERT_TRUE(m_kMovie);
    ZrGuiLabel* title = Find("Title");
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_TEST_K", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"Fixtures")));
    title->SetTextId(ZrConstString8("ZR_TEST_K"));
    EXPECT_EQ(Property("Title", ZrGuiLabel::PROPERTY_LABEL_TEXT), ZrFxValue::String("Fixtures"));
    // The text as resolved at the call, not the key and not the setting's later value.
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_TEST_K", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"Results")));
    title->SetFlashPropertyString8(ZrGuiLabel::PROPERTY_LABEL_TEXT, ZrConstString8("changed"));
    Reannounce(title, u"Title");
    EXPECT_EQ(Property("Title", ZrGuiLabel::PROPERTY_LABEL_TEXT), ZrFxValue::String("Fixtures"));
    // A text request sends the case again, then the text.
    title->SetFlashPropertyString8(ZrGuiLabel::PROPERTY_FORCED_CASE, ZrConstString8("none"));
    title->SetFlashPropertyString8(ZrGuiLabel::PROPERTY_LABEL_TEXT, ZrConstString8("changed"));
    Event(title, {LabelNum(256)});
    EXPECT_EQ(Property("Title", ZrGuiLabel::PROPERTY_FORCED_CASE), ZrFxValue::String("upper"));
    EXPECT_EQ(Property("Title", ZrGuiLabel::PROPERTY_LABEL_TEXT), ZrFxValue::String("Fixtures"));
    // A direct text replaces the stored one.
    title->SetText(ZrConstString16(u"Direct"));
    Reannounce(title, u"Title");
    EXPECT_EQ(Property("Title", ZrGuiLabel::PROPERTY_LABEL_TEXT), ZrFxValue::String("Direct"));
    EXPECT_EQ(title->GetTextKey(), ZrString8("ZR_TEST_K"));
    // An 8-bit setting is no localised text: the empty text, logged once.
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_TEST_NARROW", ZrSettings::RIGHTS_CONFIG, ZrConstString8("narrow")));
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    title->SetTextId(ZrConstString8("ZR_TEST_NARROW"));
    EXPECT_EQ(Property("Title", ZrGuiLabel::PROPERTY_LABEL_TEXT), ZrFxValue::String(""));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "ZR_TEST_NARROW is no 16-bit text"), 1u);
}

// After a language change a label showing its key's text takes the new text; one a caller wrote keeps it.
TEST_F(GuiLabelTest, ARefreshResolvesTheKeyAgainOnlyForAKeysText)
{
    m_kMovie = Load(LABEL_LAYOUT);
    ASSERT_TRUE(m_kMovie);
    ZrGuiLabel* title = Find("Title");
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_TEST_K", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"Confirm")));
    title->SetTextId(ZrConstString8("ZR_TEST_K"));
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_TEST_K", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"Valider")));
    title->RefreshText();
    EXPECT_EQ(Property("Title", ZrGuiLabel::PROPERTY_LABEL_TEXT), ZrFxValue::String("Valider"));
    title->SetText(ZrConstString16(u"75%"));
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_TEST_K", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"Again")));
    title->RefreshText();
    EXPECT_EQ(Property("Title", ZrGuiLabel::PROPERTY_LABEL_TEXT), ZrFxValue::String("75%"));
}

TEST_F(GuiLabelTest, ColoursLabelEventsAndUnknownCodes)
{
    EXPECT_EQ(ColorToNumber(ZrColor(1.0f, 0.5f, 0.0f)), 16744192.0f);
    m_kMovie = Load(LABEL_LAYOUT);
    ASSERT_TRUE(m_kMovie);
    ZrGuiLabel* plain = Find("Plain");
    LabelRecorder recorder;
    plain->AddLabelHandler(ZrGuiHandler{&recorder, &LabelRecorder::OnCall});
    Event(plain, {LabelNum(257)});
    EXPECT_EQ(recorder.m_aCalls, std::vector<std::string>{"Plain 0"});
    plain->RemoveLabelHandler(ZrGuiHandler{&recorder, &LabelRecorder::OnCall});
    Event(plain, {LabelNum(257)});
    EXPECT_EQ(recorder.m_aCalls.size(), 1u);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Event(plain, {LabelNum(0x1FF)});
    Event(plain, {LabelNum(0x201)});
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "ZrGuiLabel::OnEvent: Unhandled event id 0x000001ff"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "ZrGuiLabel::OnEvent: Unhandled"), 1u);
}

TEST_F(GuiLabelTest, TextAreasAndSkillLabelsAreLabelsWithTheirOwnNodes)
{
    WriteFile(Work() / "Flash/ZrGuiSkills.gfx", R"(<movie width="640" height="360" fps="30">
  <style name="L" text="#FFFFFF"/>
  <node name="Notes" kind="TextArea" x="10" y="10" w="80" h="100" style="L"/>
  <node name="Trend" kind="SkillLabel" x="200" y="10" w="40" h="20" style="L"/>
</movie>)");
    m_kMovie = Load(R"(<object class="ZrGuiMovie" name="Skills" swf="Flash\Gui\ZrGuiSkills.swf">
  <object class="ZrGuiTextArea" name="Notes" text="ZR_TEST_TITLE"/>
  <object class="ZrGuiSkillLabel" name="Trend"/>
</object>)");
    ASSERT_TRUE(m_kMovie);
    // The label's behaviour: the key resolved and sent.
    EXPECT_EQ(Property("Notes", ZrGuiLabel::PROPERTY_LABEL_TEXT), ZrFxValue::String("League table"));
    auto* trend = ZrRttiKindCast<ZrGuiSkillLabel>(m_kMovie->FindChildByName(ZrConstString8("Trend"), true));
    ASSERT_NE(trend, nullptr);
    trend->SetText(ZrConstString16(u"-3"));
    trend->SetDisplayFrame(ZrConstString8("upDownArrow"));
    ZrFxMovieView* view = View(m_kMovie.Get());
    auto drawn = [&]() {
        view->Display();
        std::string at200;
        for (const ZrFxDrawItem& item : view->GetLastDrawList().m_aItems)
            if (item.m_eKind == ZrFxDrawItem::KIND_TEXT && item.m_fX >= 200)
                at200 = item.GetText();
        return at200;
    };
    EXPECT_EQ(drawn(), "\xE2\x96\xBC");
    trend->ResetDisplay();
    EXPECT_EQ(drawn(), "-3");
}

// The movie's own texts: a text node that is no widget has its key answered by the movie, and a widget the layout
// gives no text keeps the text of its node; after a language change both ask again.
TEST_F(GuiLabelTest, TheMoviesOwnKeyTextsShowAndFollowALanguageChange)
{
    WriteFile(Work() / "Flash/ZrGuiKeyTexts.gfx", R"(<movie width="640" height="360" fps="30">
  <node name="Heading" kind="Text" w="200" h="20" text="ZR_GUI_TEST_TITLE"/>
  <node name="Caption" kind="Label" y="30" w="200" h="20" text="ZR_GUI_TEST_TITLE"/>
  <node name="Close" kind="Button" y="60" w="200" h="20" text="ZR_GUI_TEST_TITLE"/>
  <node name="Given" kind="Button" y="90" w="200" h="20" text="ZR_GUI_TEST_TITLE"/>
</movie>)");
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_TEST_TITLE", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrConstString16(u"League table")));
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_TEST_CLOSE", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"Close")));
    // The empty key as the game has it.
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_EMPTY", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"")));
    m_kMovie = Load(R"(<object class="ZrGuiMovie" name="Keys" swf="Flash\Gui\ZrGuiKeyTexts.swf">
  <object class="ZrGuiLabel" name="Caption"/>
  <object class="ZrGuiButton" name="Close"/>
  <object class="ZrGuiButton" name="Given" text="ZR_GUI_TEST_CLOSE"/>
</object>)");
    ASSERT_TRUE(m_kMovie);
    m_kMovie->GetFlashMovie()->AdvanceNow();
    const struct
    {
        const char* m_pNode;
        const char* m_pBefore;
        const char* m_pAfter;
    } nodes[] = {
        {"Heading", "League table", "Classement"},
        {"Caption", "League table", "Classement"},
        {"Close", "League table", "Classement"},
        {"Given", "Close", "Fermer"},
    };
    for (const auto& node : nodes)
        EXPECT_EQ(Node(m_kMovie.Get(), node.m_pNode).m_strShownText, node.m_pBefore) << node.m_pNode;

    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_TEST_TITLE", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrConstString16(u"Classement")));
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_TEST_CLOSE", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"Fermer")));
    m_kMovie->GetFlashMovie()->RefreshKeyTexts();
    m_kMovie->GetFlashMovie()->AdvanceNow();
    for (const auto& node : nodes)
        EXPECT_EQ(Node(m_kMovie.Get(), node.m_pNode).m_strShownText, node.m_pAfter) << node.m_pNode;
}

// A label's text goes straight into the movie's text record: each text in turn (one past four bytes of UTF-8, one
// longer than the last, one shorter) reaches the node as written, a text the encoder refuses (a lone surrogate)
// arrives as undefined, and a text written before the node announced itself waits and arrives with it.
TEST_F(GuiLabelTest, EachTextReachesItsNodeThroughTheMoviesRecord)
{
    m_kMovie = Load(LABEL_LAYOUT);
    ASSERT_TRUE(m_kMovie);
    ZrGuiLabel* plain = Find("Plain");
    const struct
    {
        const char16_t* m_pText;
        const char* m_pUtf8;
    } rows[] = {{u"07", "07"}, {u"\u00E9t\u00E9 \U0001F600", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"},
                {u"A text far longer than the ones before it", "A text far longer than the ones before it"},
                {u"", ""}, {u"08", "08"}, {u"08", "08"}};
    for (const auto& row : rows) {
        plain->SetText(ZrConstString16(row.m_pText));
        EXPECT_EQ(Property("Plain", ZrGuiLabel::PROPERTY_LABEL_TEXT), ZrFxValue::String(row.m_pUtf8)) << row.m_pUtf8;
        EXPECT_EQ(plain->GetText(), ZrString16(row.m_pText));
    }
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    plain->SetText(ZrConstString16(lone));
    EXPECT_TRUE(Property("Plain", ZrGuiLabel::PROPERTY_LABEL_TEXT).IsUndefined());

    ZrRefPtr<ZrGuiLabel> late(new ZrGuiLabel());
    late->SetText(ZrConstString16(u"Waiting"));
    ZrFlashValue kept;
    ASSERT_TRUE(late->GetWaitingProperty(ZrGuiLabel::PROPERTY_LABEL_TEXT, kept));
    EXPECT_EQ(kept.GetString(), ZrString16(u"Waiting"));
}
