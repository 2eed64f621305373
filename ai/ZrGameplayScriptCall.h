// ZrGameplayScriptCall: the gameplay script caller of the planning code: calls a script function for the game and
// reports failed calls to the script-error listeners.
#pragma once

#include "core/ZrDelegateList.h"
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
};
