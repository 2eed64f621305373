// ZrSocialObject: base of every online-services object that issues requests: it holds the completion delegates that
// receive the reply records of its requests. QueryReturnData is the base of those records.
#pragma once

#include "core/ZrDelegateList.h"
#include "rtti/ZrRefObject.h"

// Class indices of the online-services module (module 11): the order fixes the type ids.
enum ESocialClassIndex : u32
{
    SOCIAL_CLASS_OBJECT,
    SOCIAL_CLASS_INSTANCE,
    SOCIAL_CLASS_CONNECTION,
    SOCIAL_CLASS_USER,
    SOCIAL_CLASS_STATS,
    SOCIAL_CLASS_STEAM_INSTANCE,
    SOCIAL_CLASS_STEAM_CONNECTION,
    SOCIAL_CLASS_STEAM_USER,
    SOCIAL_CLASS_STEAM_STATS,
    SOCIAL_CLASS_DEBUG_INSTANCE,
    SOCIAL_CLASS_DEBUG_CONNECTION,
    SOCIAL_CLASS_DEBUG_USER,
    SOCIAL_CLASS_DEBUG_STATS,
    SOCIAL_CLASS_QUERY_RETURN_DATA,
    SOCIAL_CLASS_DOWNLOAD_AVATAR_IMAGE,
    SOCIAL_CLASS_DOWNLOAD_NICK_NAME,
    SOCIAL_CLASS_DOWNLOAD_FRIENDS,
    SOCIAL_CLASS_UPLOAD_LEADERBOARD,
    SOCIAL_CLASS_DOWNLOAD_LEADERBOARD,
    SOCIAL_CLASS_ENUMERATE_DOWNLOADABLE_FILES,
    SOCIAL_CLASS_DOWNLOAD_FILE,
    SOCIAL_CLASS_FILE_SUBSCRIBED,
    SOCIAL_CLASS_DOWNLOAD_NUMBER_OF_CURRENT_PLAYERS,
    SOCIAL_CLASS_DOWNLOAD_ACHIEVEMENT_IMAGE,
    SOCIAL_CLASS_DOWNLOAD_ACHIEVEMENT_DETAILS,
    SOCIAL_CLASS_DOWNLOAD_LEADERBOARD_DETAILS,
    SOCIAL_CLASS_DOWNLOAD_LEADERBOARD_ENTRIES,
    SOCIAL_CLASS_CONNECTION_STATE,
    SOCIAL_CLASS_COUNT
};

// Descriptor flags of the module: classes made only by the back end, and records with the usual create, construct
// and destroy operations but no copies.
constexpr u16 ZR_SOCIAL_FLAGS_NEVER_CREATED = 15;
constexpr u16 ZR_SOCIAL_FLAGS_RECORD = 6;

class ZrSocialObject : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // What every reply record starts with.
    class QueryReturnData : public ZrRttiVirtualObject
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        QueryReturnData() = default;
        explicit QueryReturnData(u32 kind) : m_uKind(kind) {}
        QueryReturnData(const QueryReturnData&) = delete;
        QueryReturnData& operator=(const QueryReturnData&) = delete;

        bool m_bSucceeded = false;
        u32 m_uUnused = 0;
        u32 m_uKind = 0;
        i32 m_iRequestId = -1;
    };

    // Request kinds the back end answers with.
    enum EKind : u32
    {
        KIND_STATS_RECEIVED = 6,
        KIND_STATS_STORED = 7,
        KIND_FILE_UPLOADED = 10,
        KIND_FILE_PUBLISHED = 11,
        KIND_FILES_ENUMERATED = 12,
        KIND_FILE_DOWNLOADED = 13,
        KIND_FILE_SUBSCRIBED = 14,
    };

    // A completion handler: the delegate's object, the issuing object and the reply (valid during the call only).
    using CompletionFunction = void (*)(void* object, ZrSocialObject* issuer, QueryReturnData* reply);

    ZrSocialObject() = default;
    ZrSocialObject(const ZrSocialObject&) = delete;
    ZrSocialObject& operator=(const ZrSocialObject&) = delete;

    void AddCompletionDelegate(void* object, CompletionFunction function);
    void RemoveCompletionDelegate(void* object, CompletionFunction function);
    ZrDelegateList& GetCompletionDelegates() { return m_kCompletion; }

    // Calls every completion delegate with (this, reply), holding a reference on this object meanwhile so that a
    // handler may drop the last outside one.
    void Deliver(QueryReturnData* reply);

    // Requests answer a positive id, or this when nothing will follow.
    static constexpr i32 NO_REQUEST = -1;

private:
    static ZrDelegate MakeDelegate(void* object, CompletionFunction function);

    ZrDelegateList m_kCompletion;
};
