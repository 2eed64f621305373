// ZrGuiMovie and ZrGuiObject tests: the lookups' orders, child bounds, event sounds, and the incoming protocol table
// (bad messages, unknown parents, double registration, unregistration, events, setting requests, ignored names).
#include "gui/ZrGuiMovie.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiCursorInterface.h"
#include "gui/ZrGuiInterface.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiWidget.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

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

// A text that only the language files wrote reaches the interface without a declaration; the same kind of open key
// written by another writer, of another type or outside the interface's keys stays refused.
TEST(GuiObjectTest, InterfaceTextsOfTheLanguageFilesAnswerWithoutADeclaration)
{
    ZrLogger::Create();
    ZrRefPtr<ZrGuiObject> object(new ZrGuiObject());
    const struct
    {
        const char* m_pKey;
        u32 m_uRights;
        bool m_bText;
        bool m_bAnswered;
    } cases[] = {{"ZR_GUI_TEST_LANGUAGE_ONLY_TEXT", ZrSettings::RIGHTS_LANGUAGE, true, true},
                 {"ZR_GUI_TEST_CONFIG_WRITTEN_TEXT", ZrSettings::RIGHTS_CONFIG, true, false},
                 {"ZR_GUI_TEST_LANGUAGE_NUMBER", ZrSettings::RIGHTS_LANGUAGE, false, false},
                 {"ZR_TEST_LANGUAGE_TEXT_OUTSIDE", ZrSettings::RIGHTS_LANGUAGE, true, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(c.m_bText ? ZrSettings::SetString16Value(c.m_pKey, c.m_uRights, ZrConstString16(u"Text"))
                              : ZrSettings::SetInt(c.m_pKey, c.m_uRights, 3))
            << c.m_pKey;
        const std::string line = std::string("Requested a not existing setting ") + c.m_pKey;
        const u32 before = ZrTestCountLog(ZrLogger::WARNING, line);
        object->SendSettingAsProperty(255, ZrString8(c.m_pKey));
        EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, line), before + (c.m_bAnswered ? 0u : 1u)) << c.m_pKey;
    }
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

namespace
{
// Records the registration delegates' calls and the object each one named; the third registration removes the
// handler.
struct Registrations
{
    static void OnRegistered(void* self, ZrGuiObject* object)
    {
        Registrations* r = static_cast<Registrations*>(self);
        r->m_aOrder.push_back(std::string("+") + object->GetName().CStr() + ":" +
                              std::to_string(static_cast<Probe*>(object)->m_uRegistered));
        if (static_cast<Probe*>(object)->m_uRegistered == 3)
            object->RemoveRegisteredHandler(self, &OnRegistered);
    }
    static void OnUnregistered(void* self, ZrGuiObject* object)
    {
        Registrations* r = static_cast<Registrations*>(self);
        r->m_aOrder.push_back(std::string("-") + object->GetName().CStr() + ":" +
                              std::to_string(static_cast<Probe*>(object)->m_uUnregistered) + ":" +
                              std::to_string(object->GetPrimaryGuiId()));
    }
    std::vector<std::string> m_aOrder;
};
} // namespace

TEST_F(GuiMovieTest, RegistrationDelegatesRunAfterTheObjectsOwnHooks)
{
    Registrations seen;
    m_kOk->AddRegisteredHandler(&seen, &Registrations::OnRegistered);
    m_kOk->AddUnregisteredHandler(&seen, &Registrations::OnUnregistered);
    m_kOk->AddRegisteredHandler(&seen, &Registrations::OnRegistered);
    Register(m_kMovie.Get(), 1, 0, u"Panel");
    Register(m_kMovie.Get(), 2, 1, u"Ok");
    Register(m_kMovie.Get(), 9, 1, u"Ok");
    // The first id's unregistration moves the object to the second: the handlers still see the first id.
    Call(m_kMovie.Get(), u"1", {Number(2)});
    Register(m_kMovie.Get(), 10, 1, u"Ok");
    Register(m_kMovie.Get(), 11, 1, u"Ok");
    // A change of movie forgets the object: the handlers run while it still holds its id.
    ZrRefPtr<ZrGuiMovie> other(new ZrGuiMovie());
    m_kOk->SetMovie(other.Get());
    EXPECT_EQ((std::vector<std::string>{"+Ok:1", "+Ok:2", "-Ok:1:2", "+Ok:3", "-Ok:2:9"}), seen.m_aOrder)
        << "added once; removed by its own third call, so the fourth registration calls nothing";
    EXPECT_EQ(m_kMovie->FindByGuiId(9), nullptr);
}

TEST(GuiObjectTest, UserValueAndScriptMethods)
{
    // The class records' methods and the value types come with the started modules.
    ZrTestStartSceneFramework();
    ZrLibraryModule::Start(ZrGuiModule::Get());
    ZrRefPtr<Probe> root(new Probe("root")), child(new Probe("child")), inner(new Probe("inner"));
    root->AddChild(child.Get());
    child->AddChild(inner.Get());
    EXPECT_EQ(root->GetUserValue().GetType(), ZrRttiType<void>::Get()) << "empty after construction";
    ZrRttiArg value;
    value.Set<i32>(ZrRttiType<i32>::Get(), 7);
    root->SetUserValue(value);
    EXPECT_EQ(ZrRttiArg::GetIntegerValue(&root->GetUserValue()), 7);

    ZrRttiGenericClass* type = ZrGuiObject::GetStaticRtti();
    const i32 index = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, "FindChildObjectByName");
    ASSERT_GE(index, 0);
    ZrRttiArg args[3], result;
    const ZrString8 name("inner");
    const bool recursive = true, unused = false;
    // A reference travels as a pointer, as scripts pass it.
    const ZrString8* namePointer = &name;
    ZrRttiArg::Init(ZrRttiType<const ZrString8&>::Get(), &args[0], &namePointer);
    ZrRttiArg::Init(ZrRttiType<bool>::Get(), &args[1], &recursive);
    ZrRttiArg::Init(ZrRttiType<bool>::Get(), &args[2], &unused);
    type->m_pMethods[index].m_pThunk(&result, root.Get(), args);
    EXPECT_EQ(result.GetPointer(), inner.Get());

    for (const char* method : {"IsDisabled", "IsFocussed", "IsVisible"})
        EXPECT_GE(ZrRttiClass::FindMethodIndex(ZrGuiWidget::GetStaticRtti()->m_uMethodCount,
                                               ZrGuiWidget::GetStaticRtti()->m_pMethods, method),
                  0)
            << method;
    const ZrRttiGenericClass* gui = ZrGuiInterface::GetStaticRtti();
    for (const char* method : {"GetStatus", "GetMovie", "IsVisible"})
        EXPECT_GE(ZrRttiClass::FindMethodIndex(gui->m_uMethodCount, gui->m_pMethods, method), 0) << method;
    EXPECT_GE(static_cast<ZrRttiEnumeratorType*>(ZrRttiType<ZrGuiInterface::InitialisationStatus>::Get())
                  ->FindEnumeratorConstantIndexByName("ASYNCHRONOUS_LOADING"),
              0);
}
