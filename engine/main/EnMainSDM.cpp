// EnMainSDM: registration of the main library's streamable classes and its process-wide statics.
#include "engine/main/EnMainSDM.h"

#include "engine/main/EnCamera.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnPointerList.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnShaderInfo.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnZBufferProperty.h"

namespace
{
u32 s_uRegistrations = 0;
bool s_bInitialized = false;

struct ClassEntry
{
    const char* m_pcName;
    EnCreateFunction m_pfnCreate;
};

// The library's names whose classes exist, in registration order; the later engine libraries add the rest.
const ClassEntry CLASSES[] = {
    {"EnCamera", &EnCamera::CreateObject},
    {"EnCollisionSwitch", &EnNode::CreateObject},
    {"EnExtraData", &EnExtraData::CreateObject},
    {"EnNode", &EnNode::CreateObject},
    {"EnStringExtraData", &EnStringExtraData::CreateObject},
    {"EnTexturingProperty", &EnTexturingProperty::CreateObject},
    {"EnVertWeightsExtraData", &EnVertWeightsExtraData::CreateObject},
    {"EnZBufferProperty", &EnZBufferProperty::CreateObject},
};
} // namespace

EnMainSDM::EnMainSDM()
{
    if (s_uRegistrations++ == 0)
        EnStaticDataManager::AddLibrary("EnMain", &EnMainSDM::Init, &EnMainSDM::Shutdown, "");
}

void EnMainSDM::Init()
{
    if (s_bInitialized)
        return;
    s_bInitialized = true;
    EnSharedStringTable::Create();
    EnTexturingProperty::InitMapNames();
    EnRenderObject::InitSemanticNames();
    EnShaderTables::Init();
    // One default per property class that exists; the rest arrive with their classes.
    EnPropertyState::SetDefault(EnProperty::ZBUFFER, new EnZBufferProperty);
    EnPropertyState::SetDefault(EnProperty::TEXTURING, new EnTexturingProperty);
    EnStream::InitRegistry();
    for (const ClassEntry& k : CLASSES)
        EnStream::RegisterCreateFunction(k.m_pcName, k.m_pfnCreate);
}

void EnMainSDM::Shutdown()
{
    if (!s_bInitialized)
        return;
    for (const ClassEntry& k : CLASSES)
        EnStream::UnregisterCreateFunction(k.m_pcName);
    EnPropertyState::ReleaseDefaults();
    EnTexturingProperty::ShutdownMapNames();
    EnRenderObject::ShutdownSemanticNames();
    EnShaderTables::Shutdown();
    EnAVObject::SetDefaultUpdateProcess(nullptr);
    EnStream::ShutdownRegistry();
    EnSharedStringTable::Destroy();
    EnListNodePool::Teardown();
    s_bInitialized = false;
}

bool EnMainSDM::IsInitialized()
{
    return s_bInitialized;
}
