// ZrSocialTestSupport: fixture of the online-services tests (test binaries only): a started system with the
// online-services module, a temporary user folder for the in-process store's file, and a recorder of the replies that
// reach a completion delegate.
#pragma once

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrSystem.h"
#include "io/ZrSocialInProcessStore.h"
#include "io/ZrSocialManager.h"
#include "io/ZrSocialSteamInstance.h"
#include "io/ZrSocialSteamUser.h"
#include "io/ZrSocialUser.h"
#include "io/ZrTempFolderFixture.h"

#include <string>
#include <vector>

// What a handler copied from one reply (the record itself is gone after the update).
struct ZrSocialSeenReply
{
    u32 m_uKind = 0;
    i32 m_iRequestId = 0;
    bool m_bSucceeded = false;
    bool m_bHasFiles = false;
    u32 m_uExpected = 0;
    std::vector<ZrSocialDownloadableFile> m_vFiles;
    u64 m_uFileHandle = 0;
    std::string m_strFileName;
    u32 m_uSize = 0;
};

struct ZrSocialReplyRecorder
{
    std::vector<ZrSocialSeenReply> m_vReplies;
    // Called with each reply after recording it, when set.
    void (*m_pThen)(ZrSocialReplyRecorder* self) = nullptr;

    static void OnReply(void* object, ZrSocialObject* issuer, ZrSocialObject::QueryReturnData* reply)
    {
        (void)issuer;
        auto* self = static_cast<ZrSocialReplyRecorder*>(object);
        ZrSocialSeenReply seen;
        seen.m_uKind = reply->m_uKind;
        seen.m_iRequestId = reply->m_iRequestId;
        seen.m_bSucceeded = reply->m_bSucceeded;
        if (reply->m_uKind == ZrSocialObject::KIND_FILES_ENUMERATED) {
            auto* files = static_cast<ZrSocialUser::EnumerateDownloadableFilesReturnData*>(reply);
            if (files->m_kFiles) {
                seen.m_bHasFiles = true;
                seen.m_uExpected = files->m_kFiles->m_uExpected;
                for (u32 i = 0; i < files->m_kFiles->GetCount(); ++i)
                    seen.m_vFiles.push_back(files->m_kFiles->GetAt(i));
            }
        } else if (reply->m_uKind == ZrSocialObject::KIND_FILE_DOWNLOADED) {
            auto* download = static_cast<ZrSocialUser::DownloadFileReturnData*>(reply);
            seen.m_uFileHandle = download->m_uFileHandle;
            seen.m_strFileName = download->m_strFileName.CStr();
            seen.m_uSize = download->m_uSize;
        } else if (reply->m_uKind == ZrSocialObject::KIND_FILE_SUBSCRIBED) {
            seen.m_uFileHandle = static_cast<ZrSocialUser::FileSubscribedReturnData*>(reply)->m_uFileHandle;
        }
        self->m_vReplies.push_back(seen);
        if (self->m_pThen)
            self->m_pThen(self);
    }

    std::vector<ZrSocialSeenReply> OfKind(u32 kind) const
    {
        std::vector<ZrSocialSeenReply> out;
        for (const ZrSocialSeenReply& r : m_vReplies)
            if (r.m_uKind == kind)
                out.push_back(r);
        return out;
    }
};

class ZrSocialFixture : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        if (ZrSystem::GetState() != ZrSystem::STATE_RUNNING) {
            ZrStartOptions options;
            options.m_pRootModule = ZrCoreLibraryModule::Get();
            ZrSystem::Start(options);
        }
        ZrLibraryModule::Start(ZrSocialModule::Get());
        m_bSavedSetting = g_bSocialInProcessStore;
        ZrSocialInProcessStore::Uninstall();
    }

    void TearDown() override
    {
        if (m_kUser)
            m_kUser->RemoveCompletionDelegate(&m_kRecorder, &ZrSocialReplyRecorder::OnReply);
        m_kUser.Release();
        Release();
        ZrSocialInProcessStore::Uninstall();
        g_bSocialInProcessStore = m_bSavedSetting;
        ZrTempFolderFixture::TearDown();
    }

    static ZrSocialManager* Manager() { return ZrSocialManager::Instance(); }

    // As the game application does at its start.
    ZrSocialInstance* Create()
    {
        ZrSocialManager* manager = Manager();
        manager->m_uState = ZrSocialManager::STATE_CREATING;
        manager->CreateInstances();
        manager->m_uState = ZrSocialManager::STATE_CREATED;
        return manager->m_pCurrentInstance;
    }

    // As the game application does at its end; the manager can create again afterwards.
    void Release()
    {
        ZrSocialManager* manager = Manager();
        if (!manager)
            return;
        manager->m_uState = ZrSocialManager::STATE_RELEASING;
        manager->ReleaseAll();
        manager->m_uState = ZrSocialManager::STATE_NONE;
    }

    // Creates with the in-process store and listens to the user; the user must exist.
    ZrSocialUser* CreateWithStore()
    {
        g_bSocialInProcessStore = true;
        ZrSocialInstance* instance = Create();
        if (!instance || !instance->GetUser())
            return nullptr;
        m_kUser = instance->GetUser();
        m_kUser->AddCompletionDelegate(&m_kRecorder, &ZrSocialReplyRecorder::OnReply);
        return m_kUser.Get();
    }

    static void Pump(u32 frames = 1)
    {
        for (u32 i = 0; i < frames; ++i)
            Manager()->Update(0);
    }

    // Requests the statistics and lets the answer arrive.
    bool ReceiveStats()
    {
        if (m_kUser->RequestStats() <= 0)
            return false;
        Pump();
        return m_kUser->RequestStats() == 0;
    }

    ZrRefPtr<ZrSocialUser> m_kUser;
    ZrSocialReplyRecorder m_kRecorder;
    bool m_bSavedSetting = false;
};
