// ZrGameplayScriptCall: installed as the script bridge's gameplay caller when the planning code is linked in.
#include "ai/ZrGameplayScriptCall.h"

#include "core/ZrProcess.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrScriptCacheManager.h"

namespace
{
ZrString8 s_strFailedName;
bool (*s_pDebuggerProbe)() = &ZrProcess::IsDebuggerPresent;

ZrDelegateList& Listeners()
{
    static ZrDelegateList s_kListeners;
    return s_kListeners;
}

struct InstallCaller
{
    InstallCaller() { ZrSetGameplayScriptCaller(&GameplayScriptCall); }
} s_kInstallCaller;
} // namespace

bool GameplayScriptCall(ZrRefPtr<ZrScriptObject> object, const char* name, ZrRttiArg* args, u32 count,
                        ZrRttiGenericType* resultType, ZrRttiArg* result)
{
    bool success = false;
    if (object) {
        if (resultType && result) {
            success = object->CallFunction(name, args, count, resultType, result);
        } else {
            ZrRttiArg ignored;
            success = object->CallFunction(name, args, count, nullptr, &ignored);
            ZrRttiArg::Clear(&ignored);
        }
    }
    if (!success) {
        if (object && s_pDebuggerProbe && s_pDebuggerProbe())
            if (ZrScriptCacheManager* cache = ZrScriptCacheManager::Instance())
                cache->RemoveObject(object.Get());
        s_strFailedName = object ? object->GetName() : ZrString8();
        Listeners().Invoke0();
        s_strFailedName = ZrString8();
    }
    object.Release();
    return success;
}

ZrDelegateList& ZrGameplayScript::GetScriptErrorListeners()
{
    return Listeners();
}

const ZrString8& ZrGameplayScript::GetFailedScriptName()
{
    return s_strFailedName;
}

void ZrGameplayScript::SetDebuggerProbe(bool (*probe)())
{
    s_pDebuggerProbe = probe;
}
