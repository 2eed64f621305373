// ZrInputStringManager tests: editing through the main window's typed text, keys and paste, the maximum length, the
// selection, commit by Enter, and the channels and layer an input holds.
#include "tests/ZrInputTestSupport.h"
#include "tests/ZrLogCapture.h"

#include <vector>

namespace
{
struct Recorder
{
    static void Changed(void* self, void* text, void*)
    {
        static_cast<Recorder*>(self)->m_vChanged.push_back(ZrToUtf8(*static_cast<ZrString16*>(text)).CStr());
    }
    static void Committed(void* self, void* text, void*)
    {
        static_cast<Recorder*>(self)->m_vCommitted.push_back(ZrToUtf8(*static_cast<ZrString16*>(text)).CStr());
    }
    std::vector<std::string> m_vChanged;
    std::vector<std::string> m_vCommitted;
};
} // namespace

class ZrInputStringManagerTest : public ZrInputTest
{
protected:
    void SetUp() override
    {
        ZrInputTest::SetUp();
        ASSERT_TRUE(ZrGameInputState::Create());
        ASSERT_TRUE(ZrInputStringManager::Create());
        m_pText = static_cast<ZrInputStringManagerWin32*>(ZrInputStringManager::Instance());
        m_pText->OnTextChanged().Add(ZrDelegate(&m_kRecorder, &Recorder::Changed));
        m_pText->OnTextCommitted().Add(ZrDelegate(&m_kRecorder, &Recorder::Committed));
    }
    // Sends the event through the window's pump, as the system would deliver it.
    void Deliver(const ZrPlatformWindowEvent& event)
    {
        ASSERT_TRUE(ZrPlatformPushWindowEvent(m_kWindow->GetHandle(), event));
        m_kWindow->PumpPending();
    }
    void Type(const char* utf8)
    {
        ZrPlatformWindowEvent event;
        event.m_eKind = ZR_WINDOW_EVENT_TEXT;
        std::strncpy(event.m_acText, utf8, sizeof(event.m_acText) - 1);
        Deliver(event);
    }
    void Press(u32 key)
    {
        ZrPlatformWindowEvent event;
        event.m_eKind = ZR_WINDOW_EVENT_KEY_DOWN;
        event.m_uKey = key;
        Deliver(event);
    }
    std::string Text() const { return ZrToUtf8(m_pText->GetText()).CStr(); }

    ZrInputStringManagerWin32* m_pText = nullptr;
    Recorder m_kRecorder;
};

TEST_F(ZrInputStringManagerTest, TheMaximumLengthCutsAndStopsTyping)
{
    ASSERT_TRUE(m_pText->BeginInput(ZrString16(u"abcdefghij"), 4));
    EXPECT_FALSE(m_pText->BeginInput(ZrString16(u"again"), -1));
    EXPECT_EQ(Text(), "abcd");
    EXPECT_EQ(m_pText->GetCursorPosition(), 4);
    Type("xyz");
    EXPECT_EQ(Text(), "abcd");
    EXPECT_TRUE(m_kRecorder.m_vChanged.empty());
    ASSERT_TRUE(m_pText->BeginInput(ZrString16(u""), 0) == false);
    EXPECT_TRUE(m_pText->CancelInput());
    EXPECT_FALSE(m_pText->CancelInput());
    ASSERT_TRUE(m_pText->BeginInput(ZrString16(u"abc"), 0));
    EXPECT_EQ(Text(), "");
}

TEST_F(ZrInputStringManagerTest, TypedTextKeysAndPasteEditTheText)
{
    ASSERT_TRUE(ZrPlatformSetClipboardText("ab\r\n"));
    ASSERT_TRUE(m_pText->BeginInput(ZrString16(u"xy"), -1));
    // Each pasted letter arrives twice (flags 0, 1) and counts once; the line break passes nothing.
    Press(ZR_KEY_PASTE);
    EXPECT_EQ(Text(), "xyab");
    EXPECT_EQ(m_kRecorder.m_vChanged, (std::vector<std::string>{"xya", "xyab"}));
    struct Row
    {
        u32 m_uKey; // 0: type m_pText instead
        const char* m_pTyped;
        const char* m_pExpected;
        i32 m_iCaret;
    };
    const Row rows[] = {
        {ZR_KEY_HOME, nullptr, "xyab", 0},
        {0, "\xc3\xa9!", "\xc3\xa9!xyab", 2},
        {ZR_KEY_RIGHT, nullptr, "\xc3\xa9!xyab", 3},
        {ZR_KEY_DELETE, nullptr, "\xc3\xa9!xab", 3},
        {ZR_KEY_BACKSPACE, nullptr, "\xc3\xa9!ab", 2},
        {ZR_KEY_END, nullptr, "\xc3\xa9!ab", 4},
        {0, "\t", "\xc3\xa9!ab", 4},
        {ZR_KEY_LEFT, nullptr, "\xc3\xa9!ab", 3},
        {ZR_KEY_DELETE, nullptr, "\xc3\xa9!a", 3},
        {ZR_KEY_DELETE, nullptr, "\xc3\xa9!a", 3},
    };
    for (const Row& row : rows) {
        if (row.m_uKey)
            Press(row.m_uKey);
        else
            Type(row.m_pTyped);
        EXPECT_EQ(Text(), row.m_pExpected) << row.m_uKey;
        EXPECT_EQ(m_pText->GetCursorPosition(), row.m_iCaret) << row.m_uKey;
    }
}

TEST_F(ZrInputStringManagerTest, BackspaceAtTheStartDoesNothing)
{
    ASSERT_TRUE(m_pText->BeginInput(ZrString16(u"abc"), -1));
    m_pText->SetCursorPosition(0);
    Press(ZR_KEY_BACKSPACE);
    EXPECT_EQ(Text(), "abc");
    EXPECT_TRUE(m_kRecorder.m_vChanged.empty());
}

TEST_F(ZrInputStringManagerTest, ASelectionIsReplacedOrDeleted)
{
    ASSERT_TRUE(m_pText->BeginInput(ZrString16(u"hello"), -1));
    m_pText->SetSelection(1, 3);
    m_pText->OnCharacter(u'X', 1);
    EXPECT_EQ(Text(), "hXlo");
    EXPECT_EQ(m_pText->GetCursorPosition(), 2);
    // The replaced selection is gone: the next characters are typed after it (a field whose placeholder was
    // selected kept only the last letter typed).
    m_pText->OnCharacter(u'Y', 1);
    m_pText->OnCharacter(u'Z', 1);
    EXPECT_EQ(Text(), "hXYZlo");
    m_pText->SetSelection(1, 3);
    m_pText->OnCharacter(u'\b', 1);
    m_pText->OnCharacter(u'\b', 1);
    EXPECT_EQ(Text(), "Zlo");
    m_pText->SetSelection(-5, 1);
    m_pText->OnCharacter(u'\b', 1);
    EXPECT_EQ(Text(), "lo");
    EXPECT_EQ(m_pText->GetCursorPosition(), 0);
    // A selection reaching beyond the text deletes what there is.
    m_pText->SetSelection(1, 40);
    m_pText->DeleteForward();
    EXPECT_EQ(Text(), "l");
    m_pText->OnCharacter(u'w', 1);
    EXPECT_EQ(Text(), "lw");
}

TEST_F(ZrInputStringManagerTest, EnterCommitsAndGivesTheChannelsBack)
{
    ZrInputChannel* camera = g_kInputChannelCamera.Get();
    ZrInputChannel* interface = g_kInputChannelInterface.Get();
    ASSERT_NE(camera, nullptr);
    camera->SetEnabled(false);
    const u32 before = ZrInputChannel::GetGlobalMask();
    ASSERT_TRUE(m_pText->BeginInput(ZrString16(u"name"), -1));
    EXPECT_EQ(ZrGameInputState::Instance()->GetCurrentLayer(), 512u);
    for (ZrInputChannelName* record : {&g_kInputChannelInputEvents, &g_kInputChannelDragAndDrop, &g_kInputChannelInterface,
                                       &g_kInputChannelInterfaceObjectContext, &g_kInputChannelCamera,
                                       &g_kInputChannelMatchTriggers})
        EXPECT_FALSE(record->Get()->IsEnabled()) << record->m_pName;
    Press(ZR_KEY_RETURN);
    EXPECT_FALSE(m_pText->IsActive());
    EXPECT_EQ(m_kRecorder.m_vCommitted, std::vector<std::string>{"name"});
    EXPECT_TRUE(m_kRecorder.m_vChanged.empty());
    EXPECT_EQ(ZrGameInputState::Instance()->GetCurrentLayer(), 1u);
    EXPECT_EQ(ZrInputChannel::GetGlobalMask(), before);
    EXPECT_FALSE(camera->IsEnabled());
    EXPECT_TRUE(interface->IsEnabled());
    // Cancelling commits nothing.
    ASSERT_TRUE(m_pText->BeginInput(ZrString16(u"other"), -1));
    EXPECT_TRUE(m_pText->CancelInput());
    EXPECT_EQ(m_kRecorder.m_vCommitted.size(), 1u);
}

TEST_F(ZrInputStringManagerTest, GamePadModeIgnoresTyping)
{
    ZrSettings::SetString8Unsafe("ZR_ENGINE_INPUT_DEVICE", ZrString8("JOYPAD"));
    ASSERT_TRUE(m_pText->BeginInput(ZrString16(u"ab"), -1));
    Type("c");
    Press(ZR_KEY_BACKSPACE);
    EXPECT_EQ(Text(), "ab");
}

TEST_F(ZrInputStringManagerTest, ASecondCreateWarnsAndKeepsTheFirst)
{
    const u32 since = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(ZrInputStringManager::Create());
    EXPECT_EQ(ZrInputStringManager::Instance(), m_pText);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, since, "ZrInputStringManager has been already created\n"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, since, "ZrGameInputState has been already created\n"), 0u);
    EXPECT_TRUE(ZrGameInputState::Create());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, since, "ZrGameInputState has been already created\n"), 1u);
}
