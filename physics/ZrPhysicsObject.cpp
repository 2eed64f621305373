// ZrPhysicsObject: the physics objects' reflection and the descriptor naming an object of a physics file.
#include "physics/ZrPhysicsObject.h"

#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "physics/ZrPhysXStream.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsScene.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"

namespace
{
ZrRttiEnumeratorType s_kForceModeType("ZrPhysicsObject::ForceMode", 4, RTTI_MODULE_PHYSICS,
                                      PHYSICS_CLASS_ZrPhysicsObject_ForceMode);

struct ForceModeName
{
    ZrPhysicsObject::ForceMode m_eMode;
    const char* m_pName;
};
const ForceModeName FORCE_MODE_NAMES[] = {
    {ZrPhysicsObject::FM_FORCE, "FM_FORCE"},
    {ZrPhysicsObject::FM_IMPULSE, "FM_IMPULSE"},
    {ZrPhysicsObject::FM_VELOCITY_CHANGE, "FM_VELOCITY_CHANGE"},
    {ZrPhysicsObject::FM_SMOOTH_IMPULSE, "FM_SMOOTH_IMPULSE"},
    {ZrPhysicsObject::FM_SMOOTH_VELOCITY_CHANGE, "FM_SMOOTH_VELOCITY_CHANGE"},
    {ZrPhysicsObject::FM_ACCELERATION, "FM_ACCELERATION"},
};

void BuildPhysicsObject(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrPhysicsObject, &ZrPhysicsObject::GetPhysicsScene>(type, "GetPhysicsScene");
    for (const ForceModeName& row : FORCE_MODE_NAMES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_eMode, &s_kForceModeType);
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrPhysicsObject::ForceMode>::Get()
{
    return &s_kForceModeType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsObject, "ZrPhysicsObject", ZrObject, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsObject,
                             ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR |
                                 ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildPhysicsObject)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsObject::Descriptor, "ZrPhysicsObject::Descriptor", ZrDescriptor,
                             RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysicsObject_Descriptor,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT, nullptr)

namespace
{
constexpr ZrConstString16 NAME_NXU{u"nxu"};
constexpr ZrConstString16 NAME_PATH{u"path"};
constexpr ZrConstString16 NAME_SCENE{u"scene"};
constexpr ZrConstString16 NAME_OBJECT{u"object"};
} // namespace

bool ZrPhysicsObject::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrXmlNode* nxu = node ? node->FindChild(NAME_NXU) : nullptr;
    if (!nxu) {
        stream.ReportError(ZrString8("Cannot find a <nxu> child"));
        return false;
    }
    return stream.ReadPathAttribute(nxu, NAME_PATH, m_kNxuStreamPath, &m_strNxuStreamPathText) &&
           stream.ReadStringAttribute(nxu, NAME_SCENE, m_strNxuSceneId) &&
           stream.ReadStringAttribute(nxu, NAME_OBJECT, m_strNxuObjectId);
}

bool ZrPhysicsObject::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    ZrRefPtr<ZrXmlNode> nxu = node->AddChild(NAME_NXU);
    if (!stream.WritePathAttribute(nxu.Get(), NAME_PATH, m_kNxuStreamPath, m_strNxuStreamPathText))
        return false;
    ZrGameStream::WriteStringAttribute(nxu.Get(), NAME_SCENE, m_strNxuSceneId);
    ZrGameStream::WriteStringAttribute(nxu.Get(), NAME_OBJECT, m_strNxuObjectId);
    return true;
}

bool ZrPhysicsObject::ReportStreamError(ZrErrorContext* context, const ZrString8& text)
{
    if (context)
        context->ReportError(text);
    return false;
}

ZrPhysXStreamScene* ZrPhysicsObject::OpenDescribedScene(const Descriptor& own, ZrErrorContext* context,
                                                        ZrRefPtr<ZrPhysXStream>& stream, ZrString8& path)
{
    stream = new ZrPhysXStream;
    if (!stream->Load(own.m_kNxuStreamPath)) {
        ReportStreamError(context, stream->GetErrorText());
        return nullptr;
    }
    path = ZrNarrow(own.m_kNxuStreamPath.ToString16());
    ZrPhysXStreamScene* scene = stream->FindScene(own.m_strNxuSceneId);
    if (!scene)
        ReportStreamError(context,
                          ZrString8("Cannot find a \"%1\" scene in %2").Arg(own.m_strNxuSceneId).Arg(path));
    return scene;
}
