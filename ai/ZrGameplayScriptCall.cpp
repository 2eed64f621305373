// ZrGameplayScriptCall: installed as the script bridge's gameplay caller when the planning code is linked in.
#include "ai/ZrGameplayScriptCall.h"

#include "core/ZrLogger.h"
#include "core/ZrProcess.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrScriptCacheManager.h"

ZR_SETTING_UCS2(g_kGameplayScriptsFolder, "ZR_GAMEPLAY_SCRIPTS_FOLDER", ZrSettings::CATEGORY_TUNABLE,
                u".\\Scripts\\Gameplay\\");
ZR_SETTING_BOOL(g_bGameplayUseUnityScript, "ZR_GAMEPLAY_USE_UNITY_SCRIPT", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_UCS2(g_kGameplayUnityScriptPath, "ZR_GAMEPLAY_UNITY_SCRIPT_PATH", ZrSettings::CATEGORY_TUNABLE,
                u"Scripts/Gameplay/UnityScript/UnityScript.lua");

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

ZrPath ZrGameplayScript::ResolvePath(const ZrPath& path)
{
    const ZrString16& text = path.ToString16();
    bool refused = !path.IsValid() || path.IsEmpty() || !path.IsRelative() || path.GetDrive().IsValid();
    // Any ".." part would climb out of the folder.
    for (u32 start = 0; !refused && start <= text.Length();) {
        u32 end = start;
        while (end < text.Length() && text[end] != u'/' && text[end] != u'\\')
            ++end;
        refused = end - start == 2 && text[start] == u'.' && text[start + 1] == u'.';
        start = end + 1;
    }
    if (refused) {
        ZR_LOG_WARNING("ZrGameplayScript: the script path '%s' is not inside the gameplay scripts folder\n",
                       ZrToUtf8(text).CStr());
        return ZrPath::Invalid();
    }
    ZrPath resolved{ZrString16(g_kGameplayScriptsFolder)};
    resolved.Append(path);
    return resolved;
}

ZrRefPtr<ZrScriptObject> ZrGameplayScript::LoadScriptFile(const ZrPath& path)
{
    ZrScriptCacheManager* cache = ZrScriptCacheManager::Instance();
    if (!cache)
        return nullptr;
    const ZrPath file = g_bGameplayUseUnityScript ? ZrPath(ZrString16(g_kGameplayUnityScriptPath)) : path;
    return cache->LoadScriptObject(file, nullptr);
}

ZrRefPtr<ZrScriptObject> ZrGameplayScript::GetScript(const ZrPath& path)
{
    const ZrPath resolved = ResolvePath(path);
    if (!resolved.IsValid())
        return nullptr;
    return LoadScriptFile(resolved);
}

ZrRefPtr<ZrScriptObject> LoadGameplayScript(const ZrPath& relativePath)
{
    return ZrGameplayScript::GetScript(relativePath);
}
