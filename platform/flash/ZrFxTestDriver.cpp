// ZrFxTestDriver: input at node centres, recorded calls and fscommands.
#include "platform/flash/ZrFxTestDriver.h"

#include "platform/flash/ZrFxUtf8.h"

class ZrFxDriverHandler : public ZrFxExternalInterface
{
public:
    explicit ZrFxDriverHandler(ZrFxTestDriver* driver) : m_pDriver(driver) {}
    void Callback(ZrFxMovieView* view, const char* method, const ZrFxValue* args, u32 count) override
    {
        std::vector<ZrFxValue> values(args, args + count);
        m_pDriver->m_aCalls.push_back(std::string(method) + " " + ZrFxValue::Array(values).ToText());
        if (m_pDriver->m_fnOnCall)
            m_pDriver->m_fnOnCall(view, method, values);
    }
    ZrFxTestDriver* m_pDriver;
};

namespace
{
class ZrFxDriverCommands : public ZrFxFsCommandHandler
{
public:
    explicit ZrFxDriverCommands(std::vector<std::string>* log) : m_pLog(log) {}
    void Callback(ZrFxMovieView*, const char* command, const char* args) override
    {
        m_pLog->push_back(std::string(command) + (args && *args ? std::string(" ") + args : std::string()));
    }
    std::vector<std::string>* m_pLog;
};
} // namespace

ZrFxTestDriver::ZrFxTestDriver(ZrFxMovieView* view) : m_pView(view)
{
    m_pView->AddRef();
    auto calls = ZrFxPtr<ZrFxState>::Adopt(new ZrFxDriverHandler(this));
    auto commands = ZrFxPtr<ZrFxState>::Adopt(new ZrFxDriverCommands(&m_aFsCommands));
    m_pView->SetState(FX_STATE_EXTERNAL_INTERFACE, calls.Get());
    m_pView->SetState(FX_STATE_FSCOMMAND_HANDLER, commands.Get());
}

ZrFxTestDriver::ZrFxTestDriver(ZrFxMovieView* view, GameMode game)
    : m_pView(view), m_kGame(std::move(game)), m_bGameMode(true)
{
    m_pView->AddRef();
}

ZrFxTestDriver::~ZrFxTestDriver()
{
    if (!m_bGameMode) {
        m_pView->SetState(FX_STATE_EXTERNAL_INTERFACE, nullptr);
        m_pView->SetState(FX_STATE_FSCOMMAND_HANDLER, nullptr);
    }
    m_pView->Release();
}

bool ZrFxTestDriver::Mouse(u32 type, f32 x, f32 y, f32 wheel)
{
    if (m_bGameMode) {
        // The wheel goes only where the game's side can turn one.
        if ((type == ZrFxEvent::MOUSE_WHEEL && !m_kGame.m_fnWheel) || !m_kGame.m_fnSetMouse || !m_kGame.m_fnStep)
            return false;
        if (type == ZrFxEvent::MOUSE_DOWN || type == ZrFxEvent::MOUSE_UP)
            m_bLeftDown = type == ZrFxEvent::MOUSE_DOWN;
        // Record units back to screen pixels, as the game's handler turns them into record units.
        ZrFxViewport viewport;
        m_pView->GetViewport(viewport);
        m_kGame.m_fnSetMouse((x + static_cast<f32>(viewport.m_iLeft)) * viewport.m_fAspectRatio,
                             y + static_cast<f32>(viewport.m_iTop), m_bLeftDown);
        if (type == ZrFxEvent::MOUSE_WHEEL)
            m_kGame.m_fnWheel(wheel);
        m_kGame.m_fnStep();
        return true;
    }
    ZrFxEvent event;
    event.m_uType = type;
    event.m_fX = x;
    event.m_fY = y;
    event.m_fWheelDelta = wheel;
    return m_pView->HandleEvent(event) != 0;
}

bool ZrFxTestDriver::HoverPoint(f32 x, f32 y)
{
    return Mouse(ZrFxEvent::MOUSE_MOVE, x, y);
}

bool ZrFxTestDriver::Hover(const char* path)
{
    f32 x, y;
    return m_pView->GetNodeCenter(path, x, y) && Mouse(ZrFxEvent::MOUSE_MOVE, x, y);
}

bool ZrFxTestDriver::Press(const char* path)
{
    f32 x, y;
    return m_pView->GetNodeCenter(path, x, y) && Mouse(ZrFxEvent::MOUSE_MOVE, x, y) &&
           Mouse(ZrFxEvent::MOUSE_DOWN, x, y);
}

bool ZrFxTestDriver::Release(const char* path)
{
    f32 x, y;
    return m_pView->GetNodeCenter(path, x, y) && Mouse(ZrFxEvent::MOUSE_UP, x, y);
}

bool ZrFxTestDriver::Click(const char* path)
{
    return Press(path) && Release(path);
}

bool ZrFxTestDriver::Drag(const char* from, const char* to)
{
    f32 x, y;
    if (!Press(from) || !m_pView->GetNodeCenter(to, x, y))
        return false;
    Mouse(ZrFxEvent::MOUSE_MOVE, x, y);
    return Mouse(ZrFxEvent::MOUSE_UP, x, y);
}

bool ZrFxTestDriver::Wheel(const char* path, f32 delta)
{
    f32 x, y;
    return m_pView->GetNodeCenter(path, x, y) && Mouse(ZrFxEvent::MOUSE_WHEEL, x, y, delta);
}

bool ZrFxTestDriver::Key(u32 flashKey, u8 specialKeys)
{
    ZrFxEvent event;
    event.m_uType = ZrFxEvent::KEY_DOWN;
    event.m_uKeyCode = flashKey;
    event.m_uAsciiCode = static_cast<u8>(flashKey);
    event.m_uSpecialKeys = specialKeys;
    bool handled = m_pView->HandleEvent(event) != 0;
    event.m_uType = ZrFxEvent::KEY_UP;
    m_pView->HandleEvent(event);
    return handled;
}

bool ZrFxTestDriver::Type(const std::string& utf8)
{
    std::u32string codePoints;
    if (!ZrFxUtf8::ToCodePoints(utf8, codePoints))
        return false;
    bool handled = true;
    for (char32_t cp : codePoints) {
        ZrFxEvent event;
        event.m_uType = ZrFxEvent::CHAR;
        event.m_uWcharCode = cp;
        handled = m_pView->HandleEvent(event) != 0 && handled;
    }
    return handled;
}

void ZrFxTestDriver::Step(f32 seconds)
{
    m_pView->Advance(seconds, 0);
}

bool ZrFxTestDriver::Node(const char* path, ZrFxNodeInfo& info) const
{
    return m_pView->GetNodeInfo(path, info);
}

std::vector<std::string> ZrFxTestDriver::TakeCalls()
{
    std::vector<std::string> calls;
    calls.swap(m_aCalls);
    return calls;
}

std::string ZrFxTestDriver::DrawList()
{
    m_pView->Display();
    return m_pView->GetLastDrawList().ToLines();
}
