// ZrImpostorSet: the description, instance records, the instance trees and the group hierarchy.
#include "render/postprocessing/ZrImpostorSet.h"

#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnMatrix3.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnPoint3.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrLinkGroup.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"

#include <algorithm>
#include <cstdio>
#include <cmath>

ZR_SETTING_UINT(s_uMinTransformLeafInstanceCount, "ZR_IMPOSTOR_SET_MIN_TRANSFORM_LEAF_INSTANCE_COUNT",
                ZrSettings::CATEGORY_TUNABLE, 20);

namespace
{
const ZrConstString16 IMPOSTOR_NAME_IMPOSTOR(u"impostor");
const ZrConstString16 IMPOSTOR_NAME_LINK_GROUP(u"link_group");
const ZrConstString16 IMPOSTOR_NAME_SLOTS(u"slots");
const ZrConstString16 IMPOSTOR_NAME_TEXTURE(u"texture");
const ZrConstString16 IMPOSTOR_NAME_COUNT(u"count");
const ZrConstString16 IMPOSTOR_NAME_WIDTH(u"width");
const ZrConstString16 IMPOSTOR_NAME_HEIGHT(u"height");
const ZrConstString16 IMPOSTOR_NAME_BOX(u"box");
const ZrConstString16 IMPOSTOR_NAME_CENTER(u"center");
const ZrConstString16 IMPOSTOR_NAME_EXTENT(u"extent");

void BuildImpostorDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrImpostorSet::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetSlotsCount>(type, "Prop_GetSlotsCount");
    ZrRttiRegisterMethod<D, &D::Prop_SetSlotsCount>(type, "Prop_SetSlotsCount");
    ZrRttiRegisterMethod<D, &D::Prop_GetImpostorRoot>(type, "Prop_GetImpostorRoot");
    ZrRttiRegisterMethod<D, &D::Prop_SetImpostorRoot>(type, "Prop_SetImpostorRoot");
    ZrRttiRegisterMethod<D, &D::Prop_GetTextureCount>(type, "Prop_GetTextureCount");
    ZrRttiRegisterMethod<D, &D::Prop_SetTextureCount>(type, "Prop_SetTextureCount");
    ZrRttiRegisterMethod<D, &D::Prop_GetTextureWidth>(type, "Prop_GetTextureWidth");
    ZrRttiRegisterMethod<D, &D::Prop_SetTextureWidth>(type, "Prop_SetTextureWidth");
    ZrRttiRegisterMethod<D, &D::Prop_GetTextureHeight>(type, "Prop_GetTextureHeight");
    ZrRttiRegisterMethod<D, &D::Prop_SetTextureHeight>(type, "Prop_SetTextureHeight");
    ZrRttiRegisterMethod<D, &D::Prop_GetBoxCenter>(type, "Prop_GetBoxCenter");
    ZrRttiRegisterMethod<D, &D::Prop_SetBoxCenter>(type, "Prop_SetBoxCenter");
    ZrRttiRegisterMethod<D, &D::Prop_GetBoxExtent>(type, "Prop_GetBoxExtent");
    ZrRttiRegisterMethod<D, &D::Prop_SetBoxExtent>(type, "Prop_SetBoxExtent");
}

void WriteUint(ZrXmlNode* node, const ZrConstString16& attribute, u32 value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    node->SetAttributeFromText(attribute, text);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrImpostorSet, "ZrImpostorSet", ZrLevelComponent, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrImpostorSet, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrImpostorSet::Descriptor, "ZrImpostorSet::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrImpostorSet_Descriptor, 6, BuildImpostorDescriptor)

//-----------------------------------------------------------------------------
// ZrImpostorSet::Descriptor
//-----------------------------------------------------------------------------

ZrImpostorSet::Descriptor::Descriptor() = default;

ZrImpostorSet::Descriptor::~Descriptor() = default;

ZrString8 ZrImpostorSet::Descriptor::Prop_GetImpostorRoot() const
{
    return m_aImpostorNames.empty() ? ZrString8() : m_aImpostorNames.front();
}

void ZrImpostorSet::Descriptor::Prop_SetImpostorRoot(const ZrString8& name)
{
    if (name.IsEmpty()) {
        if (!m_aImpostorNames.empty())
            m_aImpostorNames.erase(m_aImpostorNames.begin());
        return;
    }
    m_aImpostorNames.push_back(name);
}

bool ZrImpostorSet::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrString8 name;
    if (!stream.ReadStringAttribute(node, IMPOSTOR_NAME_IMPOSTOR, name))
        return false;
    m_aImpostorNames.push_back(name);
    if (ZrXmlNode* group = node->FindChild(IMPOSTOR_NAME_LINK_GROUP)) {
        m_kLinkGroup = stream.LoadObject(group, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH,
                                         ZrLinkGroup::GetStaticRtti(), ZrLinkGroup::GetStaticRtti());
        if (!m_kLinkGroup)
            return false;
    }
    if (node->HasAttribute(IMPOSTOR_NAME_SLOTS) && !stream.ReadIntegerAttribute(node, IMPOSTOR_NAME_SLOTS, m_uSlotsCount))
        return false;
    ZrXmlNode* texture = nullptr;
    ZrXmlNode* box = nullptr;
    return node->GetRequiredChild(IMPOSTOR_NAME_TEXTURE, &stream, &texture) &&
           stream.ReadIntegerAttribute(texture, IMPOSTOR_NAME_COUNT, m_uTextureCount) &&
           stream.ReadIntegerAttribute(texture, IMPOSTOR_NAME_WIDTH, m_uTextureWidth) &&
           stream.ReadIntegerAttribute(texture, IMPOSTOR_NAME_HEIGHT, m_uTextureHeight) &&
           node->GetRequiredChild(IMPOSTOR_NAME_BOX, &stream, &box) && stream.ReadVectorAttribute(box, IMPOSTOR_NAME_CENTER, m_kBoxCenter) &&
           stream.ReadVectorAttribute(box, IMPOSTOR_NAME_EXTENT, m_kBoxExtent);
}

bool ZrImpostorSet::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    if (m_aImpostorNames.size() != 1) {
        stream.ReportError(ZrString8("Impostor set does not have exactly one impostor linked, it has %1")
                               .Arg(u32(m_aImpostorNames.size())));
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    ZrGameStream::WriteStringAttribute(node, IMPOSTOR_NAME_IMPOSTOR, m_aImpostorNames.front());
    if (m_kLinkGroup) {
        ZrRefPtr<ZrXmlNode> group = node->AddChild(IMPOSTOR_NAME_LINK_GROUP);
        if (!stream.SaveObject(group.Get(), m_kLinkGroup.Get(), ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH))
            return false;
    }
    WriteUint(node, IMPOSTOR_NAME_SLOTS, m_uSlotsCount);
    ZrRefPtr<ZrXmlNode> texture = node->AddChild(IMPOSTOR_NAME_TEXTURE);
    WriteUint(texture.Get(), IMPOSTOR_NAME_COUNT, m_uTextureCount);
    WriteUint(texture.Get(), IMPOSTOR_NAME_WIDTH, m_uTextureWidth);
    WriteUint(texture.Get(), IMPOSTOR_NAME_HEIGHT, m_uTextureHeight);
    ZrRefPtr<ZrXmlNode> box = node->AddChild(IMPOSTOR_NAME_BOX);
    ZrGameStream::WriteVectorAttribute(box.Get(), IMPOSTOR_NAME_CENTER, m_kBoxCenter);
    ZrGameStream::WriteVectorAttribute(box.Get(), IMPOSTOR_NAME_EXTENT, m_kBoxExtent);
    return true;
}

namespace
{
using Record = ZrImpostorSet::InstanceRecord;

// x when it is the strict largest, else y when larger than z, else z.
u32 DominantAxis(f32 x, f32 y, f32 z)
{
    if (x > y && x > z)
        return 0;
    return y > z ? 1 : 2;
}

void BoundsOf(const std::vector<Record>& records, u32 first, u32 count, f32* min, f32* max)
{
    for (u32 c = 0; c < 3; ++c) {
        min[c] = count ? records[first].m_afPosition[c] : 0.0f;
        max[c] = min[c];
    }
    for (u32 i = first; i < first + count; ++i)
        for (u32 c = 0; c < 3; ++c) {
            min[c] = std::min(min[c], records[i].m_afPosition[c]);
            max[c] = std::max(max[c], records[i].m_afPosition[c]);
        }
}
} // namespace

// ---- records --------------------------------------------------------------------------------------------------------

ZrImpostorSet::InstanceRecord ZrImpostorSet::InstanceRecord::FromTransform(const EnTransform& transform)
{
    InstanceRecord record;
    record.m_fScale = transform.m_fScale;
    record.m_kRotation.FromRotation(transform.m_kRotate);
    record.m_afPosition[0] = transform.m_kTranslate.m_fX;
    record.m_afPosition[1] = transform.m_kTranslate.m_fY;
    record.m_afPosition[2] = transform.m_kTranslate.m_fZ;
    return record;
}

EnTransform ZrImpostorSet::InstanceRecord::ToTransform() const
{
    EnTransform transform;
    transform.m_fScale = m_fScale;
    transform.m_kRotate = m_kRotation.ToRotation();
    transform.m_kTranslate = EnPoint3(m_afPosition[0], m_afPosition[1], m_afPosition[2]);
    return transform;
}

void ZrImpostorSet::Mean::Add(const InstanceRecord& record)
{
    m_fScale += record.m_fScale;
    m_afRotation[0] += record.m_kRotation.m_fW;
    m_afRotation[1] += record.m_kRotation.m_fX;
    m_afRotation[2] += record.m_kRotation.m_fY;
    m_afRotation[3] += record.m_kRotation.m_fZ;
    for (u32 c = 0; c < 3; ++c)
        m_afPosition[c] += record.m_afPosition[c];
    ++m_uCount;
}

ZrImpostorSet::InstanceRecord ZrImpostorSet::Mean::Finish() const
{
    InstanceRecord record;
    if (m_uCount == 0) {
        record.m_fScale = 0.0f;
        record.m_kRotation = EnQuaternion(0, 0, 0, 0);
        return record;
    }
    const f32 n = f32(m_uCount);
    record.m_fScale = m_fScale / n;
    EnQuaternion q(m_afRotation[0] / n, m_afRotation[1] / n, m_afRotation[2] / n, m_afRotation[3] / n);
    const f32 length = std::sqrt(q.m_fW * q.m_fW + q.m_fX * q.m_fX + q.m_fY * q.m_fY + q.m_fZ * q.m_fZ);
    record.m_kRotation = length > 0.0f ? q.Scale(1.0f / length) : q;
    for (u32 c = 0; c < 3; ++c)
        record.m_afPosition[c] = m_afPosition[c] / n;
    return record;
}

u32 ZrImpostorSet::AlignRotations(std::vector<InstanceRecord>& records)
{
    f32 sums[3] = {0, 0, 0};
    for (const InstanceRecord& r : records) {
        sums[0] += std::fabs(r.m_kRotation.m_fX);
        sums[1] += std::fabs(r.m_kRotation.m_fY);
        sums[2] += std::fabs(r.m_kRotation.m_fZ);
    }
    const u32 axis = DominantAxis(sums[0], sums[1], sums[2]);
    for (InstanceRecord& r : records) {
        const f32 along = axis == 0 ? r.m_kRotation.m_fX : axis == 1 ? r.m_kRotation.m_fY : r.m_kRotation.m_fZ;
        if (along < 0.0f)
            r.m_kRotation = r.m_kRotation.Scale(-1.0f);
    }
    return axis;
}

// ---- the instance tree ----------------------------------------------------------------------------------------------

std::unique_ptr<ZrImpostorSet::InstanceTree> ZrImpostorSet::InstanceTree::Build(std::vector<InstanceRecord>& records,
                                                                                 u32 first, u32 count, u32 leafLimit)
{
    auto node = std::make_unique<InstanceTree>();
    BoundsOf(records, first, count, node->m_afMin, node->m_afMax);
    node->m_uCount = count;
    node->m_uFirst = first;
    node->m_fVolume = (node->m_afMax[0] - node->m_afMin[0]) * (node->m_afMax[1] - node->m_afMin[1]) *
                      (node->m_afMax[2] - node->m_afMin[2]);
    Mean mean;
    if (count <= 2 * leafLimit) {
        for (u32 i = first; i < first + count; ++i)
            mean.Add(records[i]);
    } else {
        const u32 axis = DominantAxis(node->m_afMax[0] - node->m_afMin[0], node->m_afMax[1] - node->m_afMin[1],
                                      node->m_afMax[2] - node->m_afMin[2]);
        // A stable order keeps equal coordinates as they came, so a build is the same every time.
        std::stable_sort(records.begin() + first, records.begin() + first + count,
                         [axis](const InstanceRecord& a, const InstanceRecord& b) {
                             return a.m_afPosition[axis] < b.m_afPosition[axis];
                         });
        const u32 half = count / 2;
        node->m_pLeft = Build(records, first, half, leafLimit);
        node->m_pRight = Build(records, first + half, count - half, leafLimit);
        // Each child counts once, whatever its size.
        mean.Add(node->m_pLeft->m_kRepresentative);
        mean.Add(node->m_pRight->m_kRepresentative);
    }
    node->m_kRepresentative = mean.Finish();
    return node;
}

// ---- the group hierarchy --------------------------------------------------------------------------------------------

ZrImpostorSet::ZrImpostorSet() = default;

ZrImpostorSet::~ZrImpostorSet() = default;

void ZrImpostorSet::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrImpostorSet::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrLevelComponent::StreamInit(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    const auto* description = static_cast<const Descriptor*>(descriptor);
    m_kBoxCenter = description->m_kBoxCenter;
    m_kBoxExtent = description->m_kBoxExtent;
    const EnPoint3 centre(m_kBoxCenter.m_fX, m_kBoxCenter.m_fY, m_kBoxCenter.m_fZ);
    const EnPoint3 extent(m_kBoxExtent.m_fX, m_kBoxExtent.m_fY, m_kBoxExtent.m_fZ);
    for (u32 k = 0; k + 1 < SLOT_BOX_POINTS; ++k)
        m_akSlotBoxPoints[k] = EnPoint3(centre.m_fX - extent.m_fX + ((k & 1) ? 2.0f * extent.m_fX : 0.0f),
                                        centre.m_fY - extent.m_fY + ((k & 2) ? 2.0f * extent.m_fY : 0.0f),
                                        centre.m_fZ - extent.m_fZ + ((k & 4) ? 2.0f * extent.m_fZ : 0.0f));
    m_akSlotBoxPoints[SLOT_BOX_POINTS - 1] = EnPoint3(0.0f, 0.0f, 0.0f);
    m_kLinkGroup = description->m_kLinkGroup;
    if (description->m_uTextureCount == 0) {
        const ZrString8 text = ZrString8("No textures available for \"%1\"").Arg(GetDebugName());
        if (context)
            context->ReportError(text);
        else
            ZR_LOG_ERROR("%s\n", text.CStr());
        return false;
    }
    return true;
}

ZrRefPtr<ZrImpostorSet::Node> ZrImpostorSet::Join(Node* first, Node* second)
{
    ZrRefPtr<InternalNode> node(new InternalNode());
    node->m_kChildren = {ZrRefPtr<Node>(first), ZrRefPtr<Node>(second)};
    f32 delta[3];
    f32 d2 = 0.0f;
    for (u32 c = 0; c < 3; ++c) {
        delta[c] = first->m_afCentre[c] - second->m_afCentre[c];
        d2 += delta[c] * delta[c];
    }
    const f32 d = std::sqrt(d2);
    if (d == 0.0f) {
        // Coincident centres: the larger sphere holds the smaller.
        const Node* larger = first->m_fRadius >= second->m_fRadius ? first : second;
        for (u32 c = 0; c < 3; ++c)
            node->m_afCentre[c] = larger->m_afCentre[c];
        node->m_fRadius = larger->m_fRadius;
        return ZrRefPtr<Node>(node.Get());
    }
    const f32 shift = (first->m_fRadius - second->m_fRadius) / (2.0f * d);
    for (u32 c = 0; c < 3; ++c)
        node->m_afCentre[c] = (first->m_afCentre[c] + second->m_afCentre[c]) * 0.5f + shift * delta[c];
    node->m_fRadius = d * 0.5f + (first->m_fRadius + second->m_fRadius) * 0.5f;
    return ZrRefPtr<Node>(node.Get());
}

ZrRefPtr<ZrImpostorSet::Node> ZrImpostorSet::BuildGroupTree(std::vector<ZrRefPtr<Node>> nodes)
{
    if (nodes.empty())
        return nullptr;
    if (nodes.size() == 1)
        return nodes[0];
    if (nodes.size() == 2)
        return Join(nodes[0].Get(), nodes[1].Get());
    f32 min[3], max[3];
    for (u32 c = 0; c < 3; ++c)
        min[c] = max[c] = nodes[0]->m_afCentre[c];
    for (const ZrRefPtr<Node>& n : nodes)
        for (u32 c = 0; c < 3; ++c) {
            min[c] = std::min(min[c], n->m_afCentre[c]);
            max[c] = std::max(max[c], n->m_afCentre[c]);
        }
    const u32 axis = DominantAxis(max[0] - min[0], max[1] - min[1], max[2] - min[2]);
    std::stable_sort(nodes.begin(), nodes.end(), [axis](const ZrRefPtr<Node>& a, const ZrRefPtr<Node>& b) {
        return a->m_afCentre[axis] < b->m_afCentre[axis];
    });
    const size_t half = nodes.size() / 2;
    ZrRefPtr<Node> left = BuildGroupTree(std::vector<ZrRefPtr<Node>>(nodes.begin(), nodes.begin() + half));
    ZrRefPtr<Node> right = BuildGroupTree(std::vector<ZrRefPtr<Node>>(nodes.begin() + half, nodes.end()));
    return Join(left.Get(), right.Get());
}

u32 ZrImpostorSet::GetBuildDepth(const EnNode* node)
{
    u32 result = 0;
    for (u32 i = 0; node && i < node->GetArrayCount(); ++i) {
        const EnAVObject* child = node->GetAt(i);
        if (!child)
            continue;
        const EnNode* inner = EnDynamicCast<EnNode>(const_cast<EnAVObject*>(child));
        result = inner ? GetBuildDepth(inner) + 1 : 1;
        if (result <= 1)
            return result;
    }
    return result;
}

ZrRefPtr<ZrImpostorSet::Node> ZrImpostorSet::BuildNode(EnNode* node, const EnTransform& transform, u32 slots,
                                                        std::vector<ZrRefPtr<LeafGroup>>& leaves)
{
    const u32 depth = GetBuildDepth(node);
    if (depth == 0) {
        ZR_LOG_ERROR("Impostor node has no children\n");
        return nullptr;
    }
    if (depth >= 2) {
        std::vector<ZrRefPtr<Node>> built;
        for (u32 i = 0; i < node->GetArrayCount(); ++i)
            if (EnAVObject* child = node->GetAt(i))
                if (EnNode* inner = EnDynamicCast<EnNode>(child))
                    if (ZrRefPtr<Node> made = BuildNode(inner, transform * child->GetLocalTransform(), slots, leaves))
                        built.push_back(made);
        return BuildGroupTree(std::move(built));
    }
    // A leaf group: every placement below the node becomes a record.
    ZrRefPtr<LeafGroup> group(new LeafGroup());
    struct Collect
    {
        static void Run(EnAVObject* object, const EnTransform& at, std::vector<InstanceRecord>& out)
        {
            EnNode* inner = EnDynamicCast<EnNode>(object);
            if (inner && inner->GetChildCount() > 0) {
                for (u32 i = 0; i < inner->GetArrayCount(); ++i)
                    if (EnAVObject* child = inner->GetAt(i))
                        Run(child, at * child->GetLocalTransform(), out);
                return;
            }
            out.push_back(InstanceRecord::FromTransform(at));
        }
    };
    for (u32 i = 0; i < node->GetArrayCount(); ++i)
        if (EnAVObject* child = node->GetAt(i))
            Collect::Run(child, transform * child->GetLocalTransform(), group->m_kInstances);
    if (group->m_kInstances.size() > MAX_LEAF_INSTANCES) {
        ZR_LOG_ERROR("Impostor group of %u instances is over the %u that one mesh addresses\n",
                     u32(group->m_kInstances.size()), MAX_LEAF_INSTANCES);
        return nullptr;
    }
    AlignRotations(group->m_kInstances);
    f32 min[3], max[3];
    BoundsOf(group->m_kInstances, 0, u32(group->m_kInstances.size()), min, max);
    f32 radius2 = 0.0f;
    for (u32 c = 0; c < 3; ++c)
        group->m_afCentre[c] = (min[c] + max[c]) * 0.5f;
    for (const InstanceRecord& r : group->m_kInstances) {
        f32 d2 = 0.0f;
        for (u32 c = 0; c < 3; ++c)
            d2 += (r.m_afPosition[c] - group->m_afCentre[c]) * (r.m_afPosition[c] - group->m_afCentre[c]);
        radius2 = std::max(radius2, d2);
    }
    group->m_fRadius = std::sqrt(radius2);
    group->m_pInstanceTree = InstanceTree::Build(group->m_kInstances, 0, u32(group->m_kInstances.size()),
                                                 s_uMinTransformLeafInstanceCount);
    // Only the impostor meshes are drawn: the placements go.
    node->DetachAllChildren();
    leaves.push_back(group);
    return ZrRefPtr<Node>(group.Get());
}

ZrRefPtr<ZrImpostorSet::Node> ZrImpostorSet::BuildFromRoot(EnAVObject* root, u32 slots,
                                                            std::vector<ZrRefPtr<LeafGroup>>& leaves)
{
    EnNode* node = root ? EnDynamicCast<EnNode>(root) : nullptr;
    if (!node) {
        ZR_LOG_ERROR("Impostor root is not a EnNode instance\n");
        return nullptr;
    }
    // Each quad shows one of the slots: without any there is nothing to show.
    if (slots == 0) {
        ZR_LOG_ERROR("Impostor set without slot views builds no hierarchy\n");
        return nullptr;
    }
    return BuildNode(node, EnTransform::IDENTITY, slots, leaves);
}

bool ZrImpostorSet::Build(EnAVObject* root, u32 slots)
{
    m_kLeafGroups.clear();
    m_kHierarchy = BuildFromRoot(root, slots, m_kLeafGroups);
    return m_kHierarchy.Get() != nullptr;
}
