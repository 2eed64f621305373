// ZrPhysXStream: reading "NXUSTREAM2" documents: the collection's passes per kind, the scene's children, the field
// forms of the format (attribute, field element, typed element) and the links by id.
//
// Sections: field forms; objects; meshes; shapes; actors; cloths; scenes; the stream.
#include "physics/ZrPhysXStream.h"

#include "core/ZrPath.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "physics/ZrPhysXEnums.h"
#include "physics/ZrPhysXXml.h"

//-----------------------------------------------------------------------------
// Field forms
//-----------------------------------------------------------------------------

namespace
{
using S = ZrConstString16;

struct Enum
{
    ZrPhysXEnums::EType eType;
    u32& uValue;
};

bool ParseValue(const ZrStringBase16& text, f32& out, ZrPhysXStream& stream)
{
    return ZrPhysXXml::ParseFloat(text, out, stream);
}
bool ParseValue(const ZrStringBase16& text, u32& out, ZrPhysXStream& stream)
{
    return ZrPhysXXml::ParseUInt32(text, out, stream);
}
bool ParseValue(const ZrStringBase16& text, u16& out, ZrPhysXStream& stream)
{
    return ZrPhysXXml::ParseUInt16(text, out, stream);
}
bool ParseValue(const ZrStringBase16& text, i32& out, ZrPhysXStream& stream)
{
    return ZrPhysXXml::ParseInt32(text, out, stream);
}
bool ParseValue(const ZrStringBase16& text, bool& out, ZrPhysXStream& stream)
{
    return ZrPhysXXml::ParseBool(text, out, stream);
}
bool ParseValue(const ZrStringBase16& text, NxVec3& out, ZrPhysXStream& stream)
{
    return ZrPhysXXml::ParseVec3(text, out, stream);
}
bool ParseValue(const ZrStringBase16& text, NxMat34& out, ZrPhysXStream& stream)
{
    return ZrPhysXXml::ParseMat34(text, out, stream);
}
bool ParseValue(const ZrStringBase16& text, NxBounds3& out, ZrPhysXStream& stream)
{
    return ZrPhysXXml::ParseBounds3(text, out, stream);
}
bool ParseValue(const ZrStringBase16& text, ZrString8& out, ZrPhysXStream&)
{
    ZrPhysXXml::ReadText(out, text);
    return true;
}
bool ParseValue(const ZrStringBase16& text, Enum out, ZrPhysXStream& stream)
{
    return ZrPhysXEnums::Parse(out.eType, text, out.uValue, stream);
}

// The fields of one element.
class Fields
{
public:
    Fields(ZrPhysXStream& stream, const ZrXmlNode* node) : m_kStream(stream), m_pNode(node) {}

    template <class T> bool Attribute(const ZrStringBase16& name, T&& out, bool bRequired = false)
    {
        const ZrString16* text = m_pNode->FindAttributeValue(name);
        if (!text) {
            if (!bRequired)
                return true;
            return Fail(ZrString8("Cannot find a \"%1\" attribute in the <%2> node")
                            .Arg(ZrNarrow(name))
                            .Arg(ZrNarrow(m_pNode->GetName())));
        }
        return ParseValue(*text, out, m_kStream);
    }
    template <class T> bool Field(const ZrStringBase16& name, T&& out, bool bRequired = false)
    {
        const ZrXmlNode* child = ZrPhysXXml::FindFirstChild(m_pNode, name);
        if (!child) {
            if (!bRequired)
                return true;
            return Fail(ZrString8("Cannot find a <%1> child in the <%2> node")
                            .Arg(ZrNarrow(name))
                            .Arg(ZrNarrow(m_pNode->GetName())));
        }
        return ParseValue(child->GetText(), out, m_kStream);
    }
    // A flag set in the typed element of the type's tag whose "id" is the field; absent keeps the default.
    bool Flags(ZrPhysXEnums::EType eType, const ZrStringBase16& field, u32& out)
    {
        ZrString16 tag;
        tag.FromString8(ZrConstString8(ZrPhysXEnums::GetTable(eType).m_pTypeName));
        bool bFailed = false;
        const ZrXmlNode* child = ZrPhysXXml::FindTypedChild(m_pNode, tag, field, m_kStream, false, bFailed);
        if (bFailed)
            return false;
        return !child || ZrPhysXEnums::ParseFlags(eType, child, out, m_kStream);
    }
    bool GroupsMask(const ZrStringBase16& field, NxGroupsMask& out)
    {
        bool bFailed = false;
        const ZrXmlNode* child =
            ZrPhysXXml::FindTypedChild(m_pNode, S(u"NxGroupsMask"), field, m_kStream, false, bFailed);
        if (bFailed)
            return false;
        return !child || ZrPhysXXml::ReadGroupsMask(child, out, m_kStream);
    }
    bool Unsupported(const ZrStringBase16& tag) { return ZrPhysXXml::RejectUnsupportedChild(m_pNode, tag, m_kStream); }
    bool Fail(const ZrString8& text)
    {
        m_kStream.SetErrorText(text);
        return false;
    }

private:
    ZrPhysXStream& m_kStream;
    const ZrXmlNode* m_pNode;
};

std::string Key(const ZrString8& id)
{
    return std::string(id.CStr(), id.Length());
}

// Keeps the first object of an id.
template <class T> void AddFirst(std::map<std::string, ZrRefPtr<T>>& map, T* object)
{
    map.emplace(Key(object->GetId()), ZrRefPtr<T>(object));
}
} // namespace

//-----------------------------------------------------------------------------
// Objects
//-----------------------------------------------------------------------------

bool ZrPhysXStreamObject::Read(ZrPhysXStream& stream, const ZrXmlNode* node)
{
    m_strId = ZrString8();
    return ZrPhysXXml::GetStringAttribute(node, S(u"id"), m_strId, stream, true);
}

bool ZrPhysXStreamSceneObject::Read(ZrPhysXStream& stream, const ZrXmlNode* node)
{
    return ZrPhysXStreamObject::Read(stream, node) &&
           ZrPhysXXml::GetStringAttribute(node, S(u"name"), m_strName, stream);
}

bool ZrPhysXStreamMaterial::Read(ZrPhysXStream& stream, const ZrXmlNode* node)
{
    m_pDesc = std::make_unique<NxMaterialDesc>();
    if (!ZrPhysXXml::ExpectTag(node, S(u"NxMaterialDesc"), stream) || !ZrPhysXStreamObject::Read(stream, node))
        return false;
    NxMaterialDesc& d = *m_pDesc;
    Fields f(stream, node);
    bool bSpring = false;
    if (!f.Attribute(S(u"materialIndex"), m_usIndex, true) || !f.Field(S(u"dynamicFriction"), d.dynamicFriction) ||
        !f.Field(S(u"staticFriction"), d.staticFriction) || !f.Field(S(u"restitution"), d.restitution) ||
        !f.Field(S(u"dynamicFrictionV"), d.dynamicFrictionV) || !f.Field(S(u"staticFrictionV"), d.staticFrictionV) ||
        !f.Field(S(u"frictionCombineMode"), Enum{ZrPhysXEnums::NX_COMBINE_MODE, d.frictionCombineMode}) ||
        !f.Field(S(u"restitutionCombineMode"), Enum{ZrPhysXEnums::NX_COMBINE_MODE, d.restitutionCombineMode}) ||
        !f.Field(S(u"dirOfAnisotropy"), d.dirOfAnisotropy) ||
        !f.Flags(ZrPhysXEnums::NX_MATERIAL_FLAG, S(u"flags"), d.flags) || !f.Attribute(S(u"hasSpring"), bSpring))
        return false;
    if (bSpring)
        return f.Fail(ZrString8("The value \"%1\" for the \"%2\" attribute of a <%3> node is not supported")
                          .Arg(ZrNarrow(*node->FindAttributeValue(S(u"hasSpring"))))
                          .Arg("hasSpring")
                          .Arg(ZrNarrow(node->GetName())));
    return true;
}

//-----------------------------------------------------------------------------
// Meshes
//-----------------------------------------------------------------------------

namespace
{
// Pairs of hex digits, blanks only between pairs; a dangling last digit is dropped. At most limit + 1 bytes are
// kept, enough to tell a count that differs. False for any other character.
bool DecodeHex(const ZrStringBase16& text, u32 limit, std::vector<u8>& bytes)
{
    bytes.clear();
    bool high = true;
    u32 accumulator = 0;
    const char16_t* p = text.CStr();
    for (u32 i = 0; i < text.Length(); ++i) {
        const char16_t c = p[i];
        int value = -1;
        if (c >= u'0' && c <= u'9')
            value = c - u'0';
        else if (c >= u'a' && c <= u'f')
            value = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            value = c - u'A' + 10;
        if (value < 0) {
            if (high && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'))
                continue;
            return false;
        }
        if (high) {
            accumulator = u32(value) * 16;
        } else {
            if (bytes.size() <= limit)
                bytes.push_back(u8(accumulator + u32(value)));
            accumulator = 0;
        }
        high = !high;
    }
    return true;
}
} // namespace

const ZrXmlNode* ZrPhysXStreamMesh::GetDataNode(ZrPhysXStream&, const ZrXmlNode* node)
{
    return node;
}

bool ZrPhysXStreamMesh::Read(ZrPhysXStream& stream, const ZrXmlNode* node)
{
    m_pCooked.reset();
    m_kPoints.clear();
    m_kTriangles.clear();
    m_uFlags = 0;
    if (!ZrPhysXStreamObject::Read(stream, node))
        return false;
    const ZrXmlNode* data = GetDataNode(stream, node);
    if (!data)
        return false;
    Fields f(stream, data);
    const ZrXmlNode* cooked = ZrPhysXXml::FindFirstChild(data, S(u"cookedData"));
    if (cooked && !cooked->GetText().IsEmpty()) {
        u32 size = 0;
        if (!f.Field(S(u"cookedDataSize"), size, true))
            return false;
        if (size > MAX_COOKED_BYTES)
            return f.Fail(ZrString8("The cooked data of \"%1\" is larger than %2 bytes").Arg(m_strId).Arg(MAX_COOKED_BYTES));
        std::vector<u8> bytes;
        if (!DecodeHex(cooked->GetText(), size, bytes))
            return f.Fail(ZrString8("Cannot decode the cooked data of \"%1\"").Arg(m_strId));
        if (bytes.size() != size)
            return f.Fail(ZrString8("Wrong number of bytes in the cooked data for \"%1\"").Arg(m_strId));
        m_pCooked = std::make_unique<ZrPhysXMemoryStream>();
        m_pCooked->StoreBuffer(bytes.data(), size);
        m_pCooked->Rewind();
    } else {
        const ZrXmlNode* points = nullptr;
        const ZrXmlNode* triangles = nullptr;
        if (!ZrPhysXXml::GetRequiredChild(data, S(u"points"), stream, points) ||
            !ZrPhysXXml::ParseFloatList(points, m_kPoints, 3 * MAX_VERTICES, stream) ||
            !ZrPhysXXml::GetRequiredChild(data, S(u"triangles"), stream, triangles) ||
            !ZrPhysXXml::ParseIndexList(triangles, m_kTriangles, 0xFFFFFFFFu, stream))
            return false;
    }
    if (!ZrPhysXEnums::ParseFlags(ZrPhysXEnums::NX_MESH_FLAGS, data, m_uFlags, stream))
        return false;
    if (m_kPoints.size() % 3 != 0)
        return f.Fail(ZrString8("Wrong number of vertices in a triangle mesh called \"%1\"").Arg(m_strId));
    if (m_kTriangles.size() % 3 != 0)
        return f.Fail(ZrString8("Wrong number of indices in a triangle mesh called \"%1\"").Arg(m_strId));
    if (m_uFlags & 0x2)
        return f.Fail(ZrString8("Simple meshes with 16-bit indices are not supported: \"%1\"").Arg(m_strId));
    // A triangle naming a vertex the mesh lacks would send the engine past its points.
    const size_t vertices = m_kPoints.size() / 3;
    for (u32 index : m_kTriangles)
        if (index >= vertices)
            return f.Fail(ZrString8("A triangle of the mesh \"%1\" names the vertex %2 of %3")
                              .Arg(m_strId)
                              .Arg(index)
                              .Arg(u32(vertices)));
    return true;
}

bool ZrPhysXStreamMesh::FillSimpleMeshDesc(NxSimpleTriangleMesh& desc) const
{
    if (m_pCooked)
        return false;
    desc.numVertices = u32(m_kPoints.size() / 3);
    desc.numTriangles = u32(m_kTriangles.size() / 3);
    desc.pointStrideBytes = 12;
    desc.triangleStrideBytes = 12;
    desc.points = m_kPoints.empty() ? nullptr : m_kPoints.data();
    desc.triangles = m_kTriangles.empty() ? nullptr : m_kTriangles.data();
    desc.flags = m_uFlags;
    return true;
}

const ZrXmlNode* ZrPhysXStreamCcdSkeleton::GetDataNode(ZrPhysXStream& stream, const ZrXmlNode* node)
{
    const ZrXmlNode* data = nullptr;
    return ZrPhysXXml::GetRequiredChild(node, S(u"NxSimpleTriangleMesh"), stream, data) ? data : nullptr;
}

bool ZrPhysXStreamCcdSkeleton::Read(ZrPhysXStream& stream, const ZrXmlNode* node)
{
    return ZrPhysXXml::ExpectTag(node, S(u"NxCCDSkeletonDesc"), stream) && ZrPhysXStreamMesh::Read(stream, node);
}

const ZrXmlNode* ZrPhysXStreamClothMesh::GetDataNode(ZrPhysXStream& stream, const ZrXmlNode* node)
{
    const ZrXmlNode* data = nullptr;
    return ZrPhysXXml::GetRequiredChild(node, S(u"NxSimpleTriangleMesh"), stream, data) ? data : nullptr;
}

bool ZrPhysXStreamClothMesh::Read(ZrPhysXStream& stream, const ZrXmlNode* node)
{
    m_kVertexMasses.clear();
    m_kVertexFlags.clear();
    m_fWeldingDistance = 0.0f;
    if (!ZrPhysXXml::ExpectTag(node, S(u"NxClothMeshDesc"), stream) || !ZrPhysXStreamMesh::Read(stream, node))
        return false;
    const ZrXmlNode* masses = nullptr;
    Fields f(stream, node);
    if (!ZrPhysXXml::GetRequiredChild(node, S(u"vertexMasses"), stream, masses) ||
        !ZrPhysXXml::ParseFloatList(masses, m_kVertexMasses, MAX_VERTICES, stream) ||
        !ZrPhysXXml::ReadClothVertexFlags(node, m_kVertexFlags, stream) ||
        !f.Field(S(u"weldingDistance"), m_fWeldingDistance))
        return false;
    bool bFailed = false;
    const ZrXmlNode* meshFlags =
        ZrPhysXXml::FindTypedChild(node, S(u"NxClothMeshFlags"), S(u"mMeshFlags"), stream, false, bFailed);
    if (bFailed)
        return false;
    if (meshFlags) {
        u32 value = 0;
        if (!ZrPhysXEnums::ParseFlags(ZrPhysXEnums::NX_CLOTH_MESH_FLAGS, meshFlags, value, stream))
            return false;
        m_uFlags = value;
    }
    const size_t vertices = m_kPoints.size() / 3;
    if (!m_kVertexMasses.empty() && m_kVertexMasses.size() != vertices)
        return f.Fail(ZrString8("Vertex number mismatch between the vertex array and the vertex masses array in %1")
                          .Arg(m_strId));
    if (!m_kVertexFlags.empty() && m_kVertexFlags.size() != vertices)
        return f.Fail(ZrString8("Vertex number mismatch between the vertex array and the vertex flags array in %1")
                          .Arg(m_strId));
    return true;
}

bool ZrPhysXStreamClothMesh::FillClothMeshDesc(NxClothMeshDesc& desc) const
{
    if (!FillSimpleMeshDesc(desc))
        return false;
    desc.vertexMassStrideBytes = m_kVertexMasses.empty() ? 0 : 4;
    desc.vertexMasses = m_kVertexMasses.empty() ? nullptr : m_kVertexMasses.data();
    desc.vertexFlagStrideBytes = m_kVertexFlags.empty() ? 0 : 4;
    desc.vertexFlags = m_kVertexFlags.empty() ? nullptr : m_kVertexFlags.data();
    desc.reserved = 0;
    desc.weldingDistance = m_fWeldingDistance;
    return true;
}

//-----------------------------------------------------------------------------
// Shapes
//-----------------------------------------------------------------------------

namespace
{
const ZrConstString16 kShapeTags[6] = {S(u"NxPlaneShapeDesc"), S(u"NxSphereShapeDesc"), S(u"NxBoxShapeDesc"),
                                       S(u"NxCapsuleShapeDesc"), S(u"NxConvexShapeDesc"),
                                       S(u"NxTriangleMeshShapeDesc")};

NxShapeDesc* NewDesc(NxShapeType eType)
{
    switch (eType) {
    case NX_SHAPE_PLANE:
        return new NxPlaneShapeDesc;
    case NX_SHAPE_SPHERE:
        return new NxSphereShapeDesc;
    case NX_SHAPE_BOX:
        return new NxBoxShapeDesc;
    case NX_SHAPE_CAPSULE:
        return new NxCapsuleShapeDesc;
    case NX_SHAPE_CONVEX:
        return new NxConvexShapeDesc;
    case NX_SHAPE_MESH:
        return new NxTriangleMeshShapeDesc;
    }
    return nullptr;
}
} // namespace

ZrPhysXStreamShape* ZrPhysXStreamShape::CreateForTag(const ZrStringBase16& tag)
{
    if (ZrPhysXXml::SameText(tag, kShapeTags[NX_SHAPE_PLANE]))
        return new ZrPhysXStreamPlaneShape;
    if (ZrPhysXXml::SameText(tag, kShapeTags[NX_SHAPE_SPHERE]))
        return new ZrPhysXStreamSphereShape;
    if (ZrPhysXXml::SameText(tag, kShapeTags[NX_SHAPE_BOX]))
        return new ZrPhysXStreamBoxShape;
    if (ZrPhysXXml::SameText(tag, kShapeTags[NX_SHAPE_CAPSULE]))
        return new ZrPhysXStreamCapsuleShape;
    if (ZrPhysXXml::SameText(tag, kShapeTags[NX_SHAPE_CONVEX]))
        return new ZrPhysXStreamConvexShape;
    if (ZrPhysXXml::SameText(tag, kShapeTags[NX_SHAPE_MESH]))
        return new ZrPhysXStreamTriangleMeshShape;
    return nullptr;
}

bool ZrPhysXStreamShape::Read(ZrPhysXStream& stream, const ZrXmlNode* node)
{
    m_spMaterial = nullptr;
    m_strCcdSkeleton = ZrString8();
    m_strMeshId = ZrString8();
    m_pDesc.reset(NewDesc(m_eType));
    const ZrXmlNode* common = nullptr;
    if (!ZrPhysXXml::ExpectTag(node, kShapeTags[m_eType], stream) ||
        !ZrPhysXXml::GetRequiredChild(node, S(u"NxShapeDesc"), stream, common) ||
        !ZrPhysXStreamObject::Read(stream, common) ||
        !ZrPhysXXml::GetStringAttribute(common, S(u"name"), m_strName, stream))
        return false;
    NxShapeDesc& d = *m_pDesc;
    d.name = m_strName.CStr();
    Fields f(stream, common);
    if (!f.Field(S(u"localPose"), d.localPose) || !f.Field(S(u"group"), d.group) ||
        !f.Field(S(u"materialIndex"), d.materialIndex) || !f.Field(S(u"CCDSkeleton"), m_strCcdSkeleton) ||
        !f.Field(S(u"shapeDensity"), d.density) || !f.Field(S(u"shapeMass"), d.mass) ||
        !f.Field(S(u"skinWidth"), d.skinWidth) || !f.GroupsMask(S(u"groupsMask"), d.groupsMask) ||
        !f.Flags(ZrPhysXEnums::NX_SHAPE_COMPARTMENT_TYPE, S(u"nonInteractingCompartmentTypes"),
                 d.nonInteractingCompartmentTypes) ||
        !f.Flags(ZrPhysXEnums::NX_SHAPE_FLAG, S(u"shapeFlags"), d.shapeFlags))
        return false;
    return ReadOwnFields(stream, node);
}

bool ZrPhysXStreamShape::ReadOwnFields(ZrPhysXStream& stream, const ZrXmlNode* node)
{
    Fields f(stream, node);
    switch (m_eType) {
    case NX_SHAPE_BOX:
        return f.Attribute(S(u"dimensions"), static_cast<NxBoxShapeDesc&>(*m_pDesc).dimensions, true);
    case NX_SHAPE_SPHERE:
        return f.Attribute(S(u"radius"), static_cast<NxSphereShapeDesc&>(*m_pDesc).radius, true);
    case NX_SHAPE_CAPSULE: {
        NxCapsuleShapeDesc& d = static_cast<NxCapsuleShapeDesc&>(*m_pDesc);
        return f.Attribute(S(u"radius"), d.radius, true) && f.Attribute(S(u"height"), d.height, true) &&
               f.Flags(ZrPhysXEnums::NX_CAPSULE_SHAPE_FLAG, S(u"flags"), d.flags);
    }
    case NX_SHAPE_PLANE: {
        NxPlaneShapeDesc& d = static_cast<NxPlaneShapeDesc&>(*m_pDesc);
        return f.Attribute(S(u"normal"), d.normal, true) && f.Attribute(S(u"d"), d.d, true);
    }
    case NX_SHAPE_CONVEX:
        return f.Attribute(S(u"meshData"), m_strMeshId, true) &&
               f.Flags(ZrPhysXEnums::NX_MESH_SHAPE_FLAG, S(u"meshFlags"),
                       static_cast<NxConvexShapeDesc&>(*m_pDesc).meshFlags);
    case NX_SHAPE_MESH: {
        NxTriangleMeshShapeDesc& d = static_cast<NxTriangleMeshShapeDesc&>(*m_pDesc);
        return f.Attribute(S(u"meshData"), m_strMeshId, true) &&
               f.Field(S(u"meshPagingMode"), Enum{ZrPhysXEnums::NX_MESH_PAGING_MODE, d.meshPagingMode}) &&
               f.Flags(ZrPhysXEnums::NX_MESH_SHAPE_FLAG, S(u"meshFlags"), d.meshFlags);
    }
    }
    return false;
}

bool ZrPhysXStreamShape::Link(ZrPhysXStream& stream, ZrPhysXStreamScene& scene)
{
    m_spMaterial = scene.FindMaterial(m_pDesc->materialIndex);
    if (!m_spMaterial) {
        stream.SetErrorText(ZrString8("Cannot find the material #%1 for shape \"%2\"")
                                .Arg(u32(m_pDesc->materialIndex))
                                .Arg(m_strName));
        return false;
    }
    m_spCcdSkeleton = nullptr;
    m_spMesh = nullptr;
    if (!m_strCcdSkeleton.IsEmpty()) {
        m_spCcdSkeleton = stream.FindCcdSkeleton(m_strCcdSkeleton);
        if (!m_spCcdSkeleton) {
            stream.SetErrorText(ZrString8("Cannot find the CCD skeleton \"%1\" for shape \"%2\"")
                                    .Arg(m_strCcdSkeleton)
                                    .Arg(m_strName));
            return false;
        }
    }
    if (m_eType == NX_SHAPE_CONVEX) {
        m_spMesh = stream.FindConvexMesh(m_strMeshId);
        if (!m_spMesh) {
            stream.SetErrorText(
                ZrString8("Cannot find the convex mesh \"%1\" for convex shape \"%2\"").Arg(m_strMeshId).Arg(m_strId));
            return false;
        }
    }
    if (m_eType == NX_SHAPE_MESH) {
        m_spMesh = stream.FindTriangleMesh(m_strMeshId);
        if (!m_spMesh) {
            stream.SetErrorText(
                ZrString8("Cannot find the triangle mesh \"%1\" for shape \"%2\"").Arg(m_strMeshId).Arg(m_strId));
            return false;
        }
    }
    return true;
}

//-----------------------------------------------------------------------------
// Actors
//-----------------------------------------------------------------------------

bool ZrPhysXStreamActor::Read(ZrPhysXStream& stream, const ZrXmlNode* node)
{
    m_pDesc = std::make_unique<NxActorDesc>();
    m_pBody.reset();
    m_kShapes.clear();
    if (!ZrPhysXXml::ExpectTag(node, S(u"NxActorDesc"), stream) || !ZrPhysXStreamSceneObject::Read(stream, node))
        return false;
    NxActorDesc& d = *m_pDesc;
    d.name = m_strName.CStr();
    Fields f(stream, node);
    bool bBody = false;
    if (!f.Attribute(S(u"hasBody"), bBody, true))
        return false;
    if (bBody) {
        m_pBody = std::make_unique<NxBodyDesc>();
        d.body = m_pBody.get();
        NxBodyDesc& b = *m_pBody;
        const ZrXmlNode* body = nullptr;
        if (!ZrPhysXXml::GetRequiredChild(node, S(u"NxBodyDesc"), stream, body))
            return false;
        Fields g(stream, body);
        if (!g.Field(S(u"massLocalPose"), b.massLocalPose) || !g.Field(S(u"massSpaceInertia"), b.massSpaceInertia) ||
            !g.Field(S(u"mass"), b.mass) || !g.Field(S(u"linearVelocity"), b.linearVelocity) ||
            !g.Field(S(u"angularVelocity"), b.angularVelocity) || !g.Field(S(u"linearDamping"), b.linearDamping) ||
            !g.Field(S(u"angularDamping"), b.angularDamping) || !g.Field(S(u"wakeUpCounter"), b.wakeUpCounter) ||
            !g.Field(S(u"maxAngularVelocity"), b.maxAngularVelocity) ||
            !g.Field(S(u"CCDMotionThreshold"), b.CCDMotionThreshold) ||
            !g.Field(S(u"sleepLinearVelocity"), b.sleepLinearVelocity) ||
            !g.Field(S(u"sleepAngularVelocity"), b.sleepAngularVelocity) ||
            !g.Field(S(u"solverIterationCount"), b.solverIterationCount) ||
            !g.Field(S(u"contactReportThreshold"), b.contactReportThreshold) ||
            !g.Field(S(u"sleepEnergyThreshold"), b.sleepEnergyThreshold) ||
            !g.Field(S(u"sleepDamping"), b.sleepDamping) || !g.Flags(ZrPhysXEnums::NX_BODY_FLAG, S(u"flags"), b.flags))
            return false;
    }
    if (!f.Field(S(u"globalPose"), d.globalPose) || !f.Field(S(u"density"), d.density) ||
        !f.Field(S(u"group"), d.group) || !f.Field(S(u"dominanceGroup"), d.dominanceGroup) ||
        !f.Field(S(u"contactReportFlags"), d.contactReportFlags) ||
        !f.Field(S(u"forceFieldMaterial"), d.forceFieldMaterial) ||
        !f.Flags(ZrPhysXEnums::NX_ACTOR_FLAG, S(u"flags"), d.flags) || !f.Unsupported(S(u"compartment")))
        return false;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        ZrRefPtr<ZrPhysXStreamShape> shape = ZrPhysXStreamShape::CreateForTag(child->GetName());
        if (!shape)
            continue;
        if (!shape->Read(stream, child))
            return false;
        d.shapes.push_back(shape->GetDesc());
        m_kShapes.push_back(shape);
    }
    return f.Unsupported(S(u"NxHeightFieldShapeDesc")) && f.Unsupported(S(u"NxWheelShapeDesc"));
}

//-----------------------------------------------------------------------------
// Cloths
//-----------------------------------------------------------------------------

bool ZrPhysXStreamCloth::Read(ZrPhysXStream& stream, const ZrXmlNode* node)
{
    m_pDesc = std::make_unique<NxClothDesc>();
    m_strClothMesh = ZrString8();
    m_spClothMesh = nullptr;
    m_kAttachments.clear();
    if (!ZrPhysXXml::ExpectTag(node, S(u"NxClothDesc"), stream) || !ZrPhysXStreamSceneObject::Read(stream, node))
        return false;
    NxClothDesc& d = *m_pDesc;
    d.name = m_strName.CStr();
    Fields f(stream, node);
    if (!f.Field(S(u"clothMesh"), m_strClothMesh, true) || !f.Field(S(u"globalPose"), d.globalPose) ||
        !f.Field(S(u"thickness"), d.thickness) || !f.Field(S(u"density"), d.density) ||
        !f.Field(S(u"bendingStiffness"), d.bendingStiffness) ||
        !f.Field(S(u"stretchingStiffness"), d.stretchingStiffness) ||
        !f.Field(S(u"dampingCoefficient"), d.dampingCoefficient) || !f.Field(S(u"friction"), d.friction) ||
        !f.Field(S(u"pressure"), d.pressure) || !f.Field(S(u"tearFactor"), d.tearFactor) ||
        !f.Field(S(u"collisionResponseCoefficient"), d.collisionResponseCoefficient) ||
        !f.Field(S(u"attachmentResponseCoefficient"), d.attachmentResponseCoefficient) ||
        !f.Field(S(u"attachmentTearFactor"), d.attachmentTearFactor) ||
        !f.Field(S(u"toFluidResponseCoefficient"), d.toFluidResponseCoefficient) ||
        !f.Field(S(u"fromFluidResponseCoefficient"), d.fromFluidResponseCoefficient) ||
        !f.Field(S(u"solverIterations"), d.solverIterations) ||
        !f.Field(S(u"externalAcceleration"), d.externalAcceleration) ||
        !f.Field(S(u"windAcceleration"), d.windAcceleration) || !f.Field(S(u"wakeUpCounter"), d.wakeUpCounter) ||
        !f.Field(S(u"sleepLinearVelocity"), d.sleepLinearVelocity) ||
        !f.Field(S(u"collisionGroup"), d.collisionGroup) || !f.Field(S(u"validBounds"), d.validBounds) ||
        !f.Field(S(u"relativeGridSpacing"), d.relativeGridSpacing) ||
        !f.Field(S(u"minAdhereVelocity"), d.minAdhereVelocity) ||
        !f.Field(S(u"forceFieldMaterial"), d.forceFieldMaterial) || !f.GroupsMask(S(u"groupsMask"), d.groupsMask) ||
        !f.Flags(ZrPhysXEnums::NX_CLOTH_FLAG, S(u"flags"), d.flags) || !f.Unsupported(S(u"compartment")) ||
        !f.Unsupported(S(u"activeState")))
        return false;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!ZrPhysXXml::SameText(child->GetName(), S(u"NxClothAttachDesc")))
            continue;
        ZrPhysXStreamClothAttachment attachment;
        Fields a(stream, child);
        if (!a.Attribute(S(u"attachActor"), attachment.m_strActorId) ||
            !a.Attribute(S(u"attachShapeIndex"), attachment.m_uShapeIndex) ||
            !a.Attribute(S(u"twoWay"), attachment.m_bTwoWay) || !a.Attribute(S(u"tearable"), attachment.m_bTearable) ||
            !a.Field(S(u"core"), attachment.m_bCore))
            return false;
        m_kAttachments.push_back(attachment);
    }
    return true;
}

bool ZrPhysXStreamCloth::Link(ZrPhysXStream& stream, ZrPhysXStreamScene& scene)
{
    m_spClothMesh = stream.FindClothMesh(m_strClothMesh);
    if (!m_spClothMesh) {
        stream.SetErrorText(
            ZrString8("Cannot find the cloth mesh \"%1\" for cloth \"%2\"").Arg(m_strClothMesh).Arg(m_strId));
        return false;
    }
    for (ZrPhysXStreamClothAttachment& attachment : m_kAttachments) {
        attachment.m_spActor = scene.FindActor(attachment.m_strActorId);
        attachment.m_spShape = nullptr;
        if (!attachment.m_spActor) {
            stream.SetErrorText(ZrString8("Cannot find the actor \"%1\"").Arg(attachment.m_strActorId));
            return false;
        }
        if (attachment.m_bCore)
            continue;
        attachment.m_spShape = attachment.m_spActor->GetShape(attachment.m_uShapeIndex);
        if (!attachment.m_spShape) {
            stream.SetErrorText(ZrString8("Cannot find the shape #%1 in the actor \"%2\"")
                                    .Arg(attachment.m_uShapeIndex)
                                    .Arg(attachment.m_strActorId));
            return false;
        }
    }
    return true;
}

//-----------------------------------------------------------------------------
// Scenes
//-----------------------------------------------------------------------------

ZrPhysXStreamCloth* ZrPhysXStreamScene::FindCloth(const ZrString8& id) const
{
    const auto it = m_kCloths.find(Key(id));
    return it == m_kCloths.end() ? nullptr : it->second.Get();
}

ZrPhysXStreamActor* ZrPhysXStreamScene::FindActor(const ZrString8& id) const
{
    const auto it = m_kActors.find(Key(id));
    return it == m_kActors.end() ? nullptr : it->second.Get();
}

ZrPhysXStreamMaterial* ZrPhysXStreamScene::FindMaterial(u16 index) const
{
    const auto it = m_kMaterials.find(index);
    return it == m_kMaterials.end() ? nullptr : it->second.Get();
}

bool ZrPhysXStreamScene::ReadFields(ZrPhysXStream& stream, const ZrXmlNode* node)
{
    NxSceneDesc& d = *m_pDesc;
    Fields f(stream, node);
    bool bMaxBounds = false, bLimits = false, bFilter = false;
    if (!f.Attribute(S(u"hasMaxBounds"), bMaxBounds) || !f.Attribute(S(u"hasLimits"), bLimits) ||
        !f.Attribute(S(u"hasFilter"), bFilter))
        return false;
    if (bMaxBounds) {
        m_pMaxBounds = std::make_unique<NxBounds3>();
        m_pMaxBounds->min = NxVec3{3.402823466e+38f, 3.402823466e+38f, 3.402823466e+38f};
        m_pMaxBounds->max = NxVec3{-3.402823466e+38f, -3.402823466e+38f, -3.402823466e+38f};
        d.maxBounds = m_pMaxBounds.get();
        if (!f.Field(S(u"maxBounds"), *m_pMaxBounds, true))
            return false;
    }
    if (bLimits) {
        m_pLimits = std::make_unique<NxSceneLimits>();
        d.limits = m_pLimits.get();
        bool bFailed = false;
        const ZrXmlNode* limits =
            ZrPhysXXml::FindTypedChild(node, S(u"NxSceneLimits"), S(u"limits"), stream, true, bFailed);
        if (!limits || !ZrPhysXXml::ReadSceneLimits(limits, *m_pLimits, stream))
            return false;
    }
    if (bFilter) {
        m_pFilter = std::make_unique<ZrPhysXFilterSettings>();
        ZrPhysXFilterSettings& k = *m_pFilter;
        if (!f.Field(S(u"filterBool"), k.filterBool) ||
            !f.Field(S(u"filterOp0"), Enum{ZrPhysXEnums::NX_FILTER_OP, k.filterOp0}) ||
            !f.Field(S(u"filterOp1"), Enum{ZrPhysXEnums::NX_FILTER_OP, k.filterOp1}) ||
            !f.Field(S(u"filterOp2"), Enum{ZrPhysXEnums::NX_FILTER_OP, k.filterOp2}) ||
            !f.GroupsMask(S(u"groupMask0"), k.groupMask0) || !f.GroupsMask(S(u"groupMask1"), k.groupMask1))
            return false;
    }
    using E = ZrPhysXEnums;
    return f.Field(S(u"gravity"), d.gravity) && f.Field(S(u"maxTimestep"), d.maxTimestep) &&
           f.Field(S(u"maxIter"), d.maxIter) &&
           f.Field(S(u"timeStepMethod"), Enum{E::NX_TIME_STEP_METHOD, d.timeStepMethod}) &&
           f.Field(S(u"simType"), Enum{E::NX_SIMULATION_TYPE, d.simType}) &&
           f.Field(S(u"groundPlane"), d.groundPlane) && f.Field(S(u"boundsPlanes"), d.boundsPlanes) &&
           f.Field(S(u"internalThreadCount"), d.internalThreadCount) &&
           f.Field(S(u"backgroundThreadCount"), d.backgroundThreadCount) &&
           f.Field(S(u"threadMask"), d.threadMask) && f.Field(S(u"backgroundThreadMask"), d.backgroundThreadMask) &&
           f.Field(S(u"simThreadStackSize"), d.simThreadStackSize) &&
           f.Field(S(u"simThreadPriority"), Enum{E::NX_THREAD_PRIORITY, d.simThreadPriority}) &&
           f.Field(S(u"simThreadMask"), d.simThreadMask) &&
           f.Field(S(u"workerThreadStackSize"), d.workerThreadStackSize) &&
           f.Field(S(u"workerThreadPriority"), Enum{E::NX_THREAD_PRIORITY, d.workerThreadPriority}) &&
           f.Field(S(u"backgroundThreadPriority"), Enum{E::NX_THREAD_PRIORITY, d.backgroundThreadPriority}) &&
           f.Field(S(u"upAxis"), d.upAxis) && f.Field(S(u"subdivisionLevel"), d.subdivisionLevel) &&
           f.Field(S(u"staticStructure"), Enum{E::NX_PRUNING_STRUCTURE, d.staticStructure}) &&
           f.Field(S(u"dynamicStructure"), Enum{E::NX_PRUNING_STRUCTURE, d.dynamicStructure}) &&
           f.Field(S(u"dynamicTreeRebuildRateHint"), d.dynamicTreeRebuildRateHint) &&
           f.Field(S(u"bpType"), Enum{E::NX_BROAD_PHASE_TYPE, d.bpType}) &&
           f.Field(S(u"nbGridCellsX"), d.nbGridCellsX) && f.Field(S(u"nbGridCellsY"), d.nbGridCellsY) &&
           f.Field(S(u"solverBatchSize"), d.solverBatchSize) && f.Flags(E::NX_SCENE_FLAGS, S(u"flags"), d.flags);
}

ZrRefPtr<ZrPhysXStreamScene> ZrPhysXStreamScene::CreateEmpty()
{
    ZrRefPtr<ZrPhysXStreamScene> scene(new ZrPhysXStreamScene);
    scene->m_pDesc = std::make_unique<NxSceneDesc>();
    return scene;
}

bool ZrPhysXStreamScene::Read(ZrPhysXStream& stream, const ZrXmlNode* node)
{
    m_pDesc = std::make_unique<NxSceneDesc>();
    m_pMaxBounds.reset();
    m_pLimits.reset();
    m_pFilter.reset();
    m_kActors.clear();
    m_kCloths.clear();
    m_kMaterials.clear();
    m_kActorGroupPairs.clear();
    m_kCollisionGroupPairs.clear();
    if (!ZrPhysXXml::ExpectTag(node, S(u"NxSceneDesc"), stream) || !ZrPhysXStreamObject::Read(stream, node) ||
        !ReadFields(stream, node))
        return false;
    const u32 count = node->GetChildCount();
    for (u32 i = 0; i < count; ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!ZrPhysXXml::SameText(child->GetName(), S(u"NxMaterialDesc")))
            continue;
        ZrRefPtr<ZrPhysXStreamMaterial> material = new ZrPhysXStreamMaterial;
        if (!material->Read(stream, child))
            return false;
        const auto it = m_kMaterials.find(material->GetIndex());
        if (it != m_kMaterials.end()) {
            stream.SetErrorText(ZrString8("The \"%1\" and \"%2\" material have same index: %3")
                                    .Arg(material->GetId())
                                    .Arg(it->second->GetId())
                                    .Arg(u32(material->GetIndex())));
            return false;
        }
        m_kMaterials.emplace(material->GetIndex(), material);
    }
    for (u32 i = 0; i < count; ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!ZrPhysXXml::SameText(child->GetName(), S(u"NxActorDesc")))
            continue;
        ZrRefPtr<ZrPhysXStreamActor> actor = new ZrPhysXStreamActor;
        if (!actor->Read(stream, child))
            return false;
        AddFirst(m_kActors, actor.Get());
    }
    for (u32 i = 0; i < count; ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!ZrPhysXXml::SameText(child->GetName(), S(u"NxClothDesc")))
            continue;
        ZrRefPtr<ZrPhysXStreamCloth> cloth = new ZrPhysXStreamCloth;
        if (!cloth->Read(stream, child))
            return false;
        AddFirst(m_kCloths, cloth.Get());
    }
    for (u32 i = 0; i < count; ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!ZrPhysXXml::SameText(child->GetName(), S(u"NxActorGroupPair")))
            continue;
        NxActorGroupPair pair;
        if (!ZrPhysXXml::ReadActorGroupPair(child, pair, stream))
            return false;
        m_kActorGroupPairs.push_back(pair);
    }
    for (u32 i = 0; i < count; ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!ZrPhysXXml::SameText(child->GetName(), S(u"NxCollisionGroupPair")))
            continue;
        ZrPhysXCollisionGroupPair pair;
        Fields f(stream, child);
        if (!f.Attribute(S(u"group0"), pair.group0, true) || !f.Attribute(S(u"group1"), pair.group1, true) ||
            !f.Attribute(S(u"enable"), pair.enable, true))
            return false;
        m_kCollisionGroupPairs.push_back(pair);
    }
    for (const auto& actor : m_kActors)
        for (u32 i = 0; i < actor.second->GetShapeCount(); ++i)
            if (!actor.second->GetShape(i)->Link(stream, *this))
                return false;
    for (const auto& cloth : m_kCloths)
        if (!cloth.second->Link(stream, *this))
            return false;
    return true;
}

//-----------------------------------------------------------------------------
// The stream
//-----------------------------------------------------------------------------

namespace
{
template <class T> T* FindIn(const std::map<std::string, ZrRefPtr<T>>& map, const ZrString8& id)
{
    const auto it = map.find(Key(id));
    return it == map.end() ? nullptr : it->second.Get();
}

// Every element of the tag, read into a new object of the kind and filed under its id, the first one kept.
template <class Kind, class T>
bool ReadAll(ZrPhysXStream& stream, const ZrXmlNode* collection, const ZrStringBase16& tag,
             std::map<std::string, ZrRefPtr<T>>& map)
{
    for (u32 i = 0; i < collection->GetChildCount(); ++i) {
        const ZrXmlNode* child = collection->GetChild(i);
        if (!ZrPhysXXml::SameText(child->GetName(), tag))
            continue;
        ZrRefPtr<T> object = new Kind;
        if (!object->Read(stream, child))
            return false;
        AddFirst(map, object.Get());
    }
    return true;
}
} // namespace

ZrPhysXStreamScene* ZrPhysXStream::FindScene(const ZrString8& id) const
{
    return FindIn(m_kScenes, id);
}

ZrPhysXStreamCcdSkeleton* ZrPhysXStream::FindCcdSkeleton(const ZrString8& id) const
{
    return FindIn(m_kCcdSkeletons, id);
}

ZrPhysXStreamClothMesh* ZrPhysXStream::FindClothMesh(const ZrString8& id) const
{
    return FindIn(m_kClothMeshes, id);
}

ZrPhysXStreamMesh* ZrPhysXStream::FindConvexMesh(const ZrString8& id) const
{
    return FindIn(m_kConvexMeshes, id);
}

ZrPhysXStreamMesh* ZrPhysXStream::FindTriangleMesh(const ZrString8& id) const
{
    return FindIn(m_kTriangleMeshes, id);
}

bool ZrPhysXStream::Load(const ZrPath& path)
{
    m_pSdkDesc.reset();
    m_kScenes.clear();
    m_kParameters.clear();
    ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = manager ? manager->GetDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root) {
        SetErrorText(ZrString8("Cannot read the physics file %1").Arg(ZrNarrow(path.ToString16())));
        return false;
    }
    return Load(root.Get());
}

bool ZrPhysXStream::Load(const ZrXmlNode* root)
{
    m_pSdkDesc.reset();
    m_kScenes.clear();
    m_kParameters.clear();
    m_kCcdSkeletons.clear();
    m_kClothMeshes.clear();
    m_kConvexMeshes.clear();
    m_kTriangleMeshes.clear();
    const ZrXmlNode* collection = nullptr;
    if (!ZrPhysXXml::ExpectTag(root, S(u"NXUSTREAM2"), *this) ||
        !ZrPhysXXml::GetRequiredChild(root, S(u"NxuPhysicsCollection"), *this, collection))
        return false;
    if (ZrPhysXXml::FindFirstChild(collection, S(u"NxPhysicsSDKDesc"))) {
        m_pSdkDesc = std::make_unique<NxPhysicsSDKDesc>();
        bool bFailed = false;
        const ZrXmlNode* sdk =
            ZrPhysXXml::FindTypedChild(collection, S(u"NxPhysicsSDKDesc"), S(u"SDK"), *this, true, bFailed);
        u32 limits[3] = {m_pSdkDesc->hwPageSize, m_pSdkDesc->hwPageMax, m_pSdkDesc->hwConvexMax};
        const bool bRead = sdk && ZrPhysXXml::ReadSdkHardwareLimits(sdk, limits, *this);
        m_pSdkDesc->hwPageSize = limits[0];
        m_pSdkDesc->hwPageMax = limits[1];
        m_pSdkDesc->hwConvexMax = limits[2];
        if (!bRead)
            return false;
    }
    const u32 count = collection->GetChildCount();
    for (u32 i = 0; i < count; ++i) {
        const ZrXmlNode* child = collection->GetChild(i);
        if (!ZrPhysXXml::SameText(child->GetName(), S(u"NxParameterDesc")))
            continue;
        u32 parameter = 0;
        f32 value = 0.0f;
        Fields f(*this, child);
        if (!f.Attribute(S(u"param"), Enum{ZrPhysXEnums::NX_PARAMETER, parameter}, true) ||
            !f.Attribute(S(u"value"), value, true))
            return false;
        if (ZrPhysXEnums::IsIgnoredParameter(parameter))
            continue;
        if (!m_kParameters.emplace(parameter, value).second) {
            SetErrorText(ZrString8("Found a duplicated SDK parameter: \"%1\"\n")
                             .Arg(ZrNarrow(ZrPhysXEnums::FindParameterEntry(parameter).m_kName)));
            return false;
        }
    }
    // Meshes before scenes, whose shapes and cloths link to them.
    if (!ReadAll<ZrPhysXStreamCcdSkeleton>(*this, collection, S(u"NxCCDSkeletonDesc"), m_kCcdSkeletons) ||
        !ReadAll<ZrPhysXStreamClothMesh>(*this, collection, S(u"NxClothMeshDesc"), m_kClothMeshes) ||
        !ReadAll<ZrPhysXStreamMesh>(*this, collection, S(u"NxConvexMeshDesc"), m_kConvexMeshes) ||
        !ReadAll<ZrPhysXStreamMesh>(*this, collection, S(u"NxTriangleMeshDesc"), m_kTriangleMeshes))
        return false;
    for (u32 i = 0; i < count; ++i) {
        const ZrXmlNode* child = collection->GetChild(i);
        if (!ZrPhysXXml::SameText(child->GetName(), S(u"NxSceneDesc")))
            continue;
        ZrRefPtr<ZrPhysXStreamScene> scene = new ZrPhysXStreamScene;
        if (!scene->Read(*this, child))
            return false;
        AddFirst(m_kScenes, scene.Get());
    }
    return true;
}
