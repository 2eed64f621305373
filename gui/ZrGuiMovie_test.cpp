// ZrGuiMovie and ZrGuiObject tests: the lookups' orders, child bounds, event sounds, and the incoming protocol table
// (bad messages, unknown parents, double registration, unregistration, events, setting requests, ignored names).
#include "gui/ZrGuiMovie.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiCursorInterface.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Records what the movie asks of it.
class Probe : public ZrGuiObject
{
public:
    explicit Probe(const char* name) { SetName(ZrString8(name)); }
    void OnRegisterInternal() override
    {
        ZrGuiObject::OnRegisterInternal();
        ++m_uRegistered;
    }
    void OnUnregisterInternal() override { ++m_uUnregistered; }
    void OnEvent(u32 code, const ZrFlashValue*, u32 count) override { m_aEvents.push_back({code, count}); }
    void SendSettingAsProperty(u32 code, const ZrStringBase8& key) override
    {
        m_aRequests.push_back(std::to_string(code) + " " + ZrString8(key).CStr());
    }

    u32 m_uRegistered = 0, m_uUnregistered = 0;
    std::vector<std::pair<u32, u32>> m_aEvents;
    std::vector<std::string> m_aRequests;
};

ZrFlashValue Number(f32 n)
{
    ZrFlashValue v;
    v.SetNumber(n);
    return v;
}

ZrFlashValue Text(const char16_t* t)
{
    ZrFlashValue v;
    v.SetString(ZrConstString16(t));
    return v;
}

void Call(ZrGuiMovie* movie, const char16_t* name, std::vector<ZrFlashValue> args)
{
    movie->DispatchCall(ZrConstString16(name), args.data(), static_cast<u32>(args.size()));
}

void Register(ZrGuiMovie* movie, f32 id, f32 parent, const char16_t* name)
{
    Call(movie, u"0", {Number(id), Number(parent), Text(name), Text(u"")});
}

class GuiMovieTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        m_kMovie = new ZrGuiMovie();
        m_kMovie->SetName(ZrString8("TestMovie"));
        m_kPanel = new Probe("Panel");
        m_kOk = new Probe("Ok");
        m_kPanel->AddChild(m_kOk.Get());
        m_kMovie->AddChild(m_kPanel.Get());
    }

    ZrRefPtr<ZrGuiMovie> m_kMovie;
    ZrRefPtr<Probe> m_kPanel, m_kOk;
};
} // namespace

TEST(GuiObjectTest, FindChildByNameTriesDirectChildrenFirstThenEachSubtreeInOrder)
{
    ZrLogger::Create();
    ZrRefPtr<Probe> root(new Probe("root")), a(new Probe("a")), b(new Probe("b")), deepX(new Probe("x")),
        deeperY(new Probe("y")), bY(new Probe("y")), directX(new Probe("x"));
    root->AddChild(a.Get());
    root->AddChild(b.Get());
    a->AddChild(deepX.Get());
    deepX->AddChild(deeperY.Get());
    b->AddChild(bY.Get());
    root->AddChild(directX.Get());
    EXPECT_EQ(root->FindChildByName(ZrConstString8("x"), true), directX.Get()) << "a direct child wins";
    EXPECT_EQ(root->FindChildByName(ZrConstString8("y"), true), deeperY.Get()) << "a's subtree before b's";
    EXPECT_EQ(root->FindChildByName(ZrConstString8("y"), false), nullptr);
    EXPECT_EQ(root->FindChildByName(ZrConstString8("X"), true), nullptr) << "case-sensitive";
    EXPECT_EQ(root->GetChild(2), directX.Get());
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, "Child index out of bound");
    EXPECT_EQ(root->GetChild(3), nullptr);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Child index out of bound"), before + 1);
    EXPECT_EQ(deepX->GetParent(), a.Get());
    root->RemoveChild(a.Get());
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(root->GetChildCount(), 2u);
}

TEST(GuiObjectTest, SetEventSoundKeepsTheFirstName)
{
    ZrRefPtr<Probe> object(new Probe("o"));
    EXPECT_TRUE(object->SetEventSound(ZrGuiObject::SOUND_SLOT_CLICK, ZrConstString8("first")));
    EXPECT_FALSE(object->SetEventSound(ZrGuiObject::SOUND_SLOT_CLICK, ZrConstString8("second")));
    EXPECT_STREQ(object->GetEventSound(ZrGuiObject::SOUND_SLOT_CLICK).CStr(), "first");
    object->ReplaceEventSound(ZrGuiObject::SOUND_SLOT_CLICK, ZrConstString8("layout"));
    EXPECT_STREQ(object->GetEventSound(ZrGuiObject::SOUND_SLOT_CLICK).CStr(), "layout");
    EXPECT_EQ(object->GetEventSound(ZrGuiObject::SOUND_SLOT_OVER).Length(), 0u);
    EXPECT_FLOAT_EQ(ZrGuiObject::GuiIdToNumber(-1), 4294967296.0f);
}

TEST_F(GuiMovieTest, TheMovieIsGuiIdZeroAndBadRegistrationsChangeNothing)
{
    EXPECT_EQ(m_kMovie->FindByGuiId(0), m_kMovie.Get());
    EXPECT_EQ(m_kOk->GetMovie(), m_kMovie.Get());
    const u32 bad = ZrTestCountLog(ZrLogger::ERROR, "ZrGuiMovie::MsgRegister{TestMovie} Bad message");
    Call(m_kMovie.Get(), u"0", {Number(5), Number(0), Text(u"Ok")});
    Call(m_kMovie.Get(), u"0", {Number(5), Number(0), Number(3), Text(u"")});
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "ZrGuiMovie::MsgRegister{TestMovie} Bad message"), bad + 2);
    const u32 parent = ZrTestCountLog(ZrLogger::WARNING, "{TestMovie} Parent node with GuiId 77 not found");
    Register(m_kMovie.Get(), 5, 77, u"Ok");
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "{TestMovie} Parent node with GuiId 77 not found"), parent + 1);
    Register(m_kMovie.Get(), 5, 0, u"NoSuchChild");
    EXPECT_EQ(m_kOk->m_uRegistered, 0u);
    EXPECT_EQ(m_kMovie->GetIdMapSize(), 1u);
}

TEST_F(GuiMovieTest, ASecondRegistrationAddressesCallsAndTheFirstsUnregistrationMovesTheObject)
{
    Register(m_kMovie.Get(), 1, 0, u"Panel");
    Register(m_kMovie.Get(), 2, 1, u"Ok");
    Register(m_kMovie.Get(), 9, 1, u"Ok");
    EXPECT_EQ(m_kOk->GetPrimaryGuiId(), 2);
    EXPECT_EQ(m_kOk->GetSecondaryGuiId(), 9);
    EXPECT_EQ(m_kOk->GetAddressGuiId(), 9);
    EXPECT_EQ(m_kOk->m_uRegistered, 2u);
    EXPECT_FALSE(m_kOk->IsFirstRegistration());
    // "2" by the secondary id is not found; "3" by it reaches the object.
    Call(m_kMovie.Get(), u"2", {Number(9), Number(516), Number(0)});
    EXPECT_TRUE(m_kOk->m_aEvents.empty());
    Call(m_kMovie.Get(), u"3", {Number(9), Number(255), Text(u"ZR_TEST_OK")});
    EXPECT_EQ(m_kOk->m_aRequests, std::vector<std::string>{"255 ZR_TEST_OK"});

    Call(m_kMovie.Get(), u"1", {Number(2)});
    EXPECT_EQ(m_kOk->m_uUnregistered, 1u);
    EXPECT_EQ(m_kOk->GetPrimaryGuiId(), 9);
    EXPECT_EQ(m_kOk->GetSecondaryGuiId(), ZrGuiObject::NO_GUI_ID);
    EXPECT_EQ(m_kOk->GetParent(), m_kPanel.Get()) << "not detached";
    EXPECT_EQ(m_kMovie->FindByGuiId(9), m_kOk.Get());
    EXPECT_EQ(m_kMovie->FindByGuiId(2), nullptr);
}

TEST_F(GuiMovieTest, UnregisteringTheOnlyIdDetachesAndALaterRegistrationIsIgnored)
{
    Register(m_kMovie.Get(), 1, 0, u"Panel");
    Register(m_kMovie.Get(), 2, 1, u"Ok");
    Call(m_kMovie.Get(), u"1", {Number(2)});
    EXPECT_EQ(m_kOk->m_uUnregistered, 1u) << "notified once";
    EXPECT_EQ(m_kOk->GetParent(), nullptr);
    EXPECT_EQ(m_kOk->GetMovie(), nullptr);
    EXPECT_EQ(m_kPanel->GetChildCount(), 0u);
    Register(m_kMovie.Get(), 3, 1, u"Ok");
    EXPECT_EQ(m_kOk->m_uRegistered, 1u);

    // Unregistering the panel forgets its registered subtree.
    ZrRefPtr<Probe> inner(new Probe("Inner"));
    m_kPanel->AddChild(inner.Get());
    Register(m_kMovie.Get(), 4, 1, u"Inner");
    Call(m_kMovie.Get(), u"1", {Number(1)});
    EXPECT_EQ(inner->m_uUnregistered, 1u);
    EXPECT_EQ(inner->GetPrimaryGuiId(), ZrGuiObject::NO_GUI_ID);
    EXPECT_EQ(m_kMovie->GetIdMapSize(), 1u);
}

TEST_F(GuiMovieTest, EventsPropertiesAndIgnoredNames)
{
    const u32 badEvent = ZrTestCountLog(ZrLogger::ERROR, "ZrGuiMovie::MsgSendEvent: Bad message");
    Call(m_kMovie.Get(), u"0abc", {Number(2), Number(0), Text(u"Ok"), Text(u"")});
    EXPECT_EQ(m_kOk->GetPrimaryGuiId(), 2) << "only the first character counts";
    Call(m_kMovie.Get(), u"2", {Number(2)});
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "ZrGuiMovie::MsgSendEvent: Bad message"), badEvent + 1);
    Call(m_kMovie.Get(), u"2", {Number(2), Number(516.9f), Number(0), Text(u"x"), Number(1)});
    ASSERT_EQ(m_kOk->m_aEvents.size(), 1u);
    EXPECT_EQ(m_kOk->m_aEvents[0], (std::pair<u32, u32>{516, 3})) << "code truncated, the rest passed on";
    const u32 missing = ZrTestCountLog(ZrLogger::WARNING, "MsgSendEvent: Node with GuiId 40 not found");
    Call(m_kMovie.Get(), u"2", {Number(40), Number(4)});
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "MsgSendEvent: Node with GuiId 40 not found"), missing + 1);
    for (const char16_t* ignored : {u"5", u"A", u"4", u"7", u"x", u""})
        Call(m_kMovie.Get(), ignored, {Number(2), Number(516)});
    EXPECT_EQ(m_kOk->m_aEvents.size(), 1u);
    const u32 badProperty = ZrTestCountLog(ZrLogger::ERROR, "MsgSendProperty: Bad message");
    Call(m_kMovie.Get(), u"3", {Number(2), Number(255)});
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "MsgSendProperty: Bad message"), badProperty + 1);
    const u32 badUnregister = ZrTestCountLog(ZrLogger::ERROR, "MsgUnregister: Bad message");
    Call(m_kMovie.Get(), u"1", {Text(u"2")});
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "MsgUnregister: Bad message"), badUnregister + 1);
}

TEST(GuiObjectTest, SettingRequestsAnswerOnlyTextsAndTheGuisOwnSettings)
{
    ZrLogger::Create();
    ZrRefPtr<ZrGuiObject> object(new ZrGuiObject());
    const char* refused[] = {"ZR_NO_SUCH_SETTING_AT_ALL", "ZR_GUI_MANAGER_DEPTH_GAP_NOT_THERE",
                             "ZR_ENGINE_APP_MAX_DELTA_TIME"};
    for (const char* key : refused) {
        const u32 before = ZrTestCountLog(ZrLogger::WARNING, std::string("Requested a not existing setting ") + key);
        object->SendSettingAsProperty(255, ZrString8(key));
        EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, std::string("Requested a not existing setting ") + key),
                  before + 1)
            << key;
    }
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, "Requested a not existing setting ZR_GUI_2D");
    object->SendSettingAsProperty(255, ZrString8("ZR_GUI_2D_INTERFACE_VIRTUAL_HEIGHT"));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "Requested a not existing setting ZR_GUI_2D"), before);
}

TEST(GuiCursorTest, PointerLimitsAndWheelDeltas)
{
    const struct
    {
        f32 m_fX, m_fY, m_fWantX, m_fWantY;
    } points[] = {{2000, 100, 1024, 100}, {-30, 50, -30, 50}, {500, 900, 500, 576}, {1024, 576, 1024, 576}};
    for (const auto& p : points) {
        f32 x = p.m_fX, y = p.m_fY;
        ZrGuiCursorInputHandler::LimitToViewport(x, y, 1024, 576);
        EXPECT_FLOAT_EQ(x, p.m_fWantX) << p.m_fX;
        EXPECT_FLOAT_EQ(y, p.m_fWantY) << p.m_fY;
    }
    const struct
    {
        i32 m_iWheel, m_iDelta;
    } wheels[] = {{240, 6}, {100, 0}, {120, 3}, {-240, -6}, {-100, 0}};
    for (const auto& w : wheels)
        EXPECT_EQ(ZrGuiCursorInputHandler::WheelDelta(w.m_iWheel), w.m_iDelta) << w.m_iWheel;
}

TEST(GuiCursorTest, TheSameRouterTwiceKeepsItsCount)
{
    ZrRefPtr<ZrGuiOverlayInputRouter> router(new ZrGuiOverlayInputRouter());
    ZrRefPtr<ZrGuiCursorInterface> cursor(new ZrGuiCursorInterface());
    const i32 count = router->GetRefCount();
    cursor->SetInputRouter(router.Get());
    EXPECT_EQ(router->GetRefCount(), count + 1);
    cursor->SetInputRouter(router.Get());
    EXPECT_EQ(router->GetRefCount(), count + 1);
    EXPECT_EQ(cursor->GetInputRouter(), router.Get());
    EXPECT_FALSE(cursor->HitTest(10, 10, nullptr, true)) << "the cursor is never picked";
    cursor->SetPaused(true);
    EXPECT_FALSE(cursor->IsPaused()) << "and never pauses";
    cursor = nullptr;
    EXPECT_EQ(router->GetRefCount(), count);
}
