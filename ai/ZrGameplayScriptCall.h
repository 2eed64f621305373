// ZrGameplayScriptCall: the gameplay script caller of the planning code: calls a script function for the game and
// reports failed calls to the script-error listeners; and the loader that maps a script path to a loaded script.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrScriptObject.h"

class ZrRttiArg;
class ZrRttiGenericType;

// Calls name on the object (a void result holder is used and cleared when none is given). On failure: with a
// debugger attached the object leaves the script cache, so that the next load compiles the file again; then the
// script-error listeners are called. The given reference is released. Answers the call's success.
bool GameplayScriptCall(ZrRefPtr<ZrScriptObject> object, const char* name, ZrRttiArg* args, u32 count,
                        ZrRttiGenericType* resultType, ZrRttiArg* result);

class ZrGameplayScript
{
public:
    // Listeners of failed gameplay script calls (no argument: they read GetFailedScriptName during the call).
    static ZrDelegateList& GetScriptErrorListeners();
    // The name of the script object whose call failed; empty when there was no object. Valid during the call.
    static const ZrString8& GetFailedScriptName();
    // Test seam: answers whether a debugger is attached.
    static void SetDebuggerProbe(bool (*probe)());

    // The gameplay scripts folder followed by path. Paths from data and saves stay inside that folder: an empty,
    // absolute or drive path, or one with a ".." part, gives the invalid path (with one line).
    static ZrPath ResolvePath(const ZrPath& path);
    // The script object of the path through the script cache (shared, not reloaded); the unity script instead when
    // the unity-script setting is on. Null when it cannot be loaded.
    static ZrRefPtr<ZrScriptObject> LoadScriptFile(const ZrPath& path);
    // LoadScriptFile of the resolved path; null for a refused path.
    static ZrRefPtr<ZrScriptObject> GetScript(const ZrPath& path);
    // Loads every Lua file of the folder (".lua" in any letter case) into the script cache, in the order of the
    // names' UTF-16 code units on every file system, then (recursive) each subfolder the same way; a file that does
    // not load logs "Unable to load %s script" and the others still load. Returns how many loaded.
    static u32 LoadScriptsFolder(const ZrPath& folder, bool recursive);
    // Whether the name ends in ".lua", in any letter case.
    static bool IsLuaFileName(const ZrStringBase16& name);
};

// The loaded gameplay script of a path relative to the gameplay scripts folder, or null.
ZrRefPtr<ZrScriptObject> LoadGameplayScript(const ZrPath& relativePath);
