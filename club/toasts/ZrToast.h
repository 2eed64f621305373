// ZrToast: one club-grounds notification, the same record serving as a definition and as a raised toast; and
// ZrToastAction, the base of what a click on a toast runs.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiGenericType.h"

class ZrObject;
class ZrLevel;
class ZrToastManager;

// Reaches the level of the manager that made it. Not reflected: its class record is ZrRefObject's.
class ZrToastAction : public ZrRefObject
{
public:
    explicit ZrToastAction(ZrToastManager* manager) : m_pManager(manager) {}

    virtual void Reserved() {}
    // Run by a click on a toast whose function is NONE.
    virtual void Execute() {}
    // The entity the action works on; kept by the actions that select one.
    virtual void SetTarget(ZrObject* entity) { (void)entity; }

    ZrToastManager* GetManager() const { return m_pManager; }
    // The manager's level; null without a manager or when it is not attached to a level.
    ZrLevel* GetLevel() const;

    // The first component of the level whose class is, or derives from, the class registered under className;
    // null when no such class is registered or the level has none. Later subsystems' classes are found so, by name.
    static ZrObject* FindLevelComponent(ZrLevel* level, const char* className);
    // Calls the reflected method of the object's class (or of a parent class) by name; false when there is none
    // or it takes another number of arguments. The result goes to result when one is given.
    static bool CallMethod(ZrObject* object, const char* method, ZrRttiArg* args, u32 count,
                           ZrRttiArg* result = nullptr);

    ZrToastManager* m_pManager;
};

class ZrToast : public ZrRttiVirtualObject
{
public:
    // What a click does.
    enum Functions : u32
    {
        OPEN_MARKET_INTERFACE = 0,
        OPEN_CLUB_INFO = 1,
        NONE = 2,
    };
    // Seconds of real time a raised toast stays on screen unless it is dismissed.
    static constexpr f32 ONSCREEN_TIME = 86400.0f;

    ZrToast() = default;
    // Id 0 and function NONE.
    ZrToast(const ZrStringBase16& text, ZrToastAction* action, u32 icon, f32 remainingTime, bool blockFastForward);
    ZrToast(const ZrToast&) = default;
    ZrToast& operator=(const ZrToast&) = default;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrRefPtr<ZrToastAction> m_kAction;
    ZrString16 m_strText;
    f32 m_fRemainingTime = ONSCREEN_TIME;
    u32 m_uId = 0;
    u32 m_uIcon = 0;
    bool m_bBlockFastForward = true;
    Functions m_eFunction = NONE;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrToast::Functions);
