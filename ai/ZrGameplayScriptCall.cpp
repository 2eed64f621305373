// ZrGameplayScriptCall: installed as the script bridge's gameplay caller when the planning code is linked in.
#include "ai/ZrGameplayScriptCall.h"

#include "core/ZrLogger.h"
#include "core/ZrProcess.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrScriptCacheManager.h"

#include <algorithm>
#include <string>
#include <vector>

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

bool ZrGameplayScript::IsLuaFileName(const ZrStringBase16& name)
{
    const u32 length = name.Length();
    if (length < 4)
        return false;
    const char16_t* end = name.CStr() + length - 4;
    return end[0] == u'.' && (end[1] | 0x20) == u'l' && (end[2] | 0x20) == u'u' && (end[3] | 0x20) == u'a';
}

namespace
{
struct ScriptNames
{
    std::vector<std::u16string> m_kFiles;
    std::vector<std::u16string> m_kFolders;
};

bool CollectScriptName(const ZrPath& name, bool isFolder, void* context)
{
    ScriptNames& names = *static_cast<ScriptNames*>(context);
    const ZrString16& text = name.ToString16();
    const std::u16string entry(text.CStr(), text.Length());
    if (isFolder) {
        if (entry != u"." && entry != u"..")
            names.m_kFolders.push_back(entry);
    } else if (ZrGameplayScript::IsLuaFileName(text)) {
        names.m_kFiles.push_back(entry);
    }
    return true;
}
} // namespace

u32 ZrGameplayScript::LoadScriptsFolder(const ZrPath& folder, bool recursive)
{
    ZrSettingsLoader::ListFunction lister = ZrSettingsLoader::GetFolderLister();
    if (!lister)
        return 0;
    ZrPath base = folder;
    base.EnsureTrailingSeparator();
    ScriptNames names;
    if (!lister(base, CollectScriptName, &names))
        return 0;
    // Code-unit order: the same on every file system, whatever order its listing gives.
    std::sort(names.m_kFiles.begin(), names.m_kFiles.end());
    std::sort(names.m_kFolders.begin(), names.m_kFolders.end());
    u32 loaded = 0;
    for (const std::u16string& file : names.m_kFiles) {
        ZrPath path = base;
        path.Append(ZrPath(ZrString16(file.c_str())));
        if (LoadScriptFile(path))
            ++loaded;
        else
            ZR_LOG_ERROR("Unable to load %s script\n", ZrToUtf8(path.ToString16()).CStr());
    }
    if (recursive) {
        for (const std::u16string& sub : names.m_kFolders) {
            ZrPath path = base;
            path.Append(ZrPath(ZrString16(sub.c_str())));
            loaded += LoadScriptsFolder(path, true);
        }
    }
    return loaded;
}

ZrRefPtr<ZrScriptObject> LoadGameplayScript(const ZrPath& relativePath)
{
    return ZrGameplayScript::GetScript(relativePath);
}
