// EnCollisionObject: the back link's stream, comparison and viewer steps.
#include "engine/main/EnCollisionObject.h"

#include "engine/main/EnAVObject.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

EnCollisionObject::EnCollisionObject(EnAVObject* pkSceneObject)
{
    // Not through the virtual slot: the object is not whole yet.
    EnCollisionObject::SetSceneObject(pkSceneObject);
}

void EnCollisionObject::SetSceneObject(EnAVObject* pkSceneObject)
{
    m_pkSceneObject = pkSceneObject;
    if (pkSceneObject && pkSceneObject->GetCollisionObject() != this)
        pkSceneObject->SetCollisionObject(this);
}

// The clone points back at the clone of its scene object, which the spatial object's copy made just before.
void EnCollisionObject::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObject::CopyMembers(pkClone, kProcess);
    static_cast<EnCollisionObject*>(pkClone)->m_pkSceneObject = EnDynamicCast<EnAVObject>(kProcess.FindClone(m_pkSceneObject));
}

void EnCollisionObject::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    kStream.ReadLinkID();
}

// A plain store: the spatial object's own link step ties it back.
void EnCollisionObject::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
    m_pkSceneObject = EnDynamicCast<EnAVObject>(kStream.ResolveLinkID());
    if (m_pkSceneObject)
        kStream.NoteLinkedCollisionObject(this);
}

bool EnCollisionObject::RegisterStreamables(EnStream& kStream)
{
    if (!EnObject::RegisterStreamables(kStream))
        return false;
    if (m_pkSceneObject)
        m_pkSceneObject->RegisterStreamables(kStream);
    return true;
}

void EnCollisionObject::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.SaveLinkID(m_pkSceneObject);
}

bool EnCollisionObject::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    return (m_pkSceneObject == nullptr) == (static_cast<EnCollisionObject*>(pkOther)->m_pkSceneObject == nullptr);
}

void EnCollisionObject::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnCollisionObject"));
    ExtraHook(pkStrings);
}

void EnCollisionObject::ExtraHook(void* pvStrings)
{
    auto* pkStrings = static_cast<EnViewerStringArray*>(pvStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnCollisionObject"));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("m_pkSceneObject", m_pkSceneObject));
}
