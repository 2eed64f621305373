// ZrSocialInProcessStore: a store client library that runs inside the process, for machines without the real one.
// It exports the ten entry points, hands out its interfaces by version string, queues an answer for every call and
// delivers them when the program runs the callbacks. Achievements, shared files, published files and subscriptions
// are kept in one file in the user's saves folder. Tests script it: forced results, refusals, missing parts,
// subscription and shutdown notices.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

class ZrSocialInProcessStore
{
public:
    // Makes it the loaded client library; a second call changes nothing. Its data is read from the store file when
    // the library starts up.
    static void Install();
    // Unloads it and forgets everything in memory, the script included; the store file stays.
    static void Uninstall();
    static bool IsInstalled();

    // The file that keeps the store's data: the saves folder of the user, "SocialStore.dat".
    static ZrPath GetFilePath();
    // Replaces the data in memory with that of a store file's bytes (the file on disk is untouched); a damaged one
    // is logged and leaves the store empty (false).
    static bool LoadData(const void* data, u32 size);

    //-----------------------------------------------------------------------------
    // Script (each call needs the store installed; otherwise it is logged and ignored)
    //-----------------------------------------------------------------------------
    // An entry point the library seems to lack (null: none).
    static void SetMissingEntryPoint(const char* name);
    static void SetStartUpFails(bool fails);
    static void SetClientMissing(bool missing);
    // An interface version the client does not know (null: none).
    static void SetMissingInterface(const char* version);
    // Answers of this callback id carry result (0: the store's own result again).
    static void SetForcedResult(i32 callbackId, i32 result);
    // Calls answered under this callback id are refused: handle 0, or false for the statistics requests.
    static void SetRefused(i32 callbackId, bool refused);
    // Details answers of one published file carry result (0: the store's own).
    static void SetDetailsResult(u64 publishedId, i32 result);
    // A workshop file someone else published, with its content; answers its published id (0 on failure).
    static u64 AddPublishedFile(const char* title, const char* description, const char* fileName, const void* data,
                                u32 size, u32 consumerAppId);
    // The user subscribes to a published file: it joins the subscribed list and a subscription notice is queued.
    static bool Subscribe(u64 publishedId);
    // Queues the notice that the store client shuts down.
    static void PostShutdownNotice();
    static void SetAppId(u32 appId);
    static void SetUniverse(i32 universe);

    //-----------------------------------------------------------------------------
    // What the store saw
    //-----------------------------------------------------------------------------
    static u32 GetStartUpCount();
    static u32 GetShutdownCount();
    static u32 GetQueuedAnswerCount();
    static u32 GetRegistrationCount();
    // The last progress notice; false when none came.
    static bool GetLastProgress(ZrString8* name, u32* current, u32* maximum);
    static u32 GetOverlayPageCount();
    static ZrString8 GetLastOverlayPage();
    // Published files of the store, in publishing order.
    static u32 GetPublishedCount();
    static u64 GetPublishedId(u32 index);
};
