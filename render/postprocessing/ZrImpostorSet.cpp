// ZrImpostorSet: the description, instance records, the instance trees and the group hierarchy.
#include "render/postprocessing/ZrImpostorSet.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrTask.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrXmlNode.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/frame/EnRenderer.h"
#include "engine/frame/EnTexture.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnFrustum.h"
#include "engine/main/EnMatrix3.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnPoint3.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/material/EnSingleShaderMaterial.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "render/ZrRenderClick.h"
#include "rtti/ZrCallbackList.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrLinkGroup.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>

ZR_SETTING_UINT(s_uMinTransformLeafInstanceCount, "ZR_IMPOSTOR_SET_MIN_TRANSFORM_LEAF_INSTANCE_COUNT",
                ZrSettings::CATEGORY_TUNABLE, 20);
ZR_SETTING_FLOAT(s_fRepresentativeFrustumBorder, "ZR_IMPOSTOR_SET_REPRESENTATIVE_FRUSTUM_BORDER",
                 ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(s_fRepresentativeVisibleWeight, "ZR_IMPOSTOR_SET_REPRESENTATIVE_VISIBLE_WEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(s_fRepresentativeInvisibleWeight, "ZR_IMPOSTOR_SET_REPRESENTATIVE_INVISIBLE_WEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 0.000000001f);
ZR_SETTING_FLOAT(s_fRepresentativeAccuracyThreshold, "ZR_IMPOSTOR_SET_REPRESENTATIVE_ACCURACY_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 25.0f);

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

class RootLinkHandler : public ZrAbstractHandler
{
public:
    bool Handle(uintptr_t requester, uintptr_t target) override
    {
        auto* owner = reinterpret_cast<ZrObject*>(requester);
        if (!owner || !ZrRttiClass::IsKindOf(owner->GetRtti(), ZrImpostorSet::GetStaticRtti()))
            return false;
        static_cast<ZrImpostorSet*>(owner)->LinkImpostorRoot(reinterpret_cast<ZrObject*>(target));
        return true;
    }
};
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

//-----------------------------------------------------------------------------
// records
//-----------------------------------------------------------------------------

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

//-----------------------------------------------------------------------------
// the instance tree
//-----------------------------------------------------------------------------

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

//-----------------------------------------------------------------------------
// the group hierarchy
//-----------------------------------------------------------------------------

ZrImpostorSet::ZrImpostorSet() : m_pRendererData(new RendererData()) {}

ZrImpostorSet::~ZrImpostorSet()
{
    WaitForRendererData();
}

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
    StartRendererData(description->m_uTextureCount, description->m_uTextureWidth, description->m_uTextureHeight);
    m_kPasses.clear();
    m_kPassClicks.clear();
    m_kSlotViews.clear();
    m_uSlotGrid = 0;
    for (u32 i = 0; i < description->m_uTextureCount; ++i) {
        ZrRefPtr<Pass> pass(new Pass());
        for (u32 k = 0; k < SLOT_BOX_POINTS; ++k)
            pass->m_akSlotBoxPoints[k] = m_akSlotBoxPoints[k];
        pass->m_spRoot = m_spImpostorRoot;
        EnPointer<PassClick> click = new PassClick(pass.Get());
        click->SetActive(false);
        m_kPasses.push_back(pass);
        m_kPassClicks.emplace_back(new ZrStepRenderClick(click, ZrRenderClick::STEP_PRE_PROCESS));
    }
    ZrLinkProvider* provider = context ? context->GetLinkProvider() : nullptr;
    if (provider && !description->m_aImpostorNames.empty()) {
        ZrRefPtr<ZrCallbackList> handler(new ZrCallbackList());
        handler->PushBack(new RootLinkHandler(), LINK_KIND_LINK);
        handler->PushBack(new ZrDoNothingHandler(), LINK_KIND_UNLINK);
        ZrLinkProvider::Vector<ZrString8> names(description->m_aImpostorNames.begin(),
                                                description->m_aImpostorNames.end());
        provider->RequestLink(this, handler.Get(), names, 0);
    }
    SetSlotCount(description->m_uSlotsCount);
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
    f32 min[3], max[3], centre[3];
    BoundsOf(group->m_kInstances, 0, u32(group->m_kInstances.size()), min, max);
    for (u32 c = 0; c < 3; ++c)
        centre[c] = (min[c] + max[c]) * 0.5f;
    group->m_spMesh = BuildImpostorMesh(group->m_kInstances, centre, slots);
    if (!group->m_spMesh)
        return nullptr;
    SetupLeafGroup(group.Get());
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
    EnNode* node = root ? EnDynamicCast<EnNode>(root) : nullptr;
    if (!node)
        return false;
    m_spImpostorRoot = node;
    const bool attached = IsRendererDataAttached();
    for (const ZrRefPtr<LeafGroup>& group : m_kLeafGroups) {
        node->AttachChild(group->GetMesh());
        // A hierarchy linked after the renderer data was attached still draws with the impostor material.
        if (attached)
            EnMaterialInstanceList::ApplyAndActivateMaterial(group->GetMesh(), m_pRendererData->m_spMaterial,
                                                             EnMaterialInstance::NO_EXTRA_DATA);
    }
    node->UpdateProperties();
    for (const ZrRefPtr<Pass>& pass : m_kPasses)
        pass->m_spRoot = node;
    return m_kHierarchy.Get() != nullptr;
}

//-----------------------------------------------------------------------------
// meshes
//-----------------------------------------------------------------------------

namespace
{
constexpr f32 WEIGHT_EPSILON = 1.1920929e-7f; // 2^-23

const char* const QUAD_OFFSET_NAMES[4] = {"avQuadOffsetTL", "avQuadOffsetTR", "avQuadOffsetBL", "avQuadOffsetBR"};
const char* const SLOTS_NAME = "fSlots";
const char* const IMPOSTOR_MATERIAL = "RenderImpostor";

void NormaliseQuaternion(EnQuaternion& q)
{
    const f32 length = std::sqrt(q.m_fW * q.m_fW + q.m_fX * q.m_fX + q.m_fY * q.m_fY + q.m_fZ * q.m_fZ);
    if (length > 0.0f)
        q = q.Scale(1.0f / length);
}

EnPoint3 PositionOf(const ZrImpostorSet::InstanceRecord& record)
{
    return EnPoint3(record.m_afPosition[0], record.m_afPosition[1], record.m_afPosition[2]);
}

// Scale is kept non-negative when a pose is carried between spaces.
EnTransform WithPositiveScale(EnTransform transform)
{
    transform.m_fScale = std::fabs(transform.m_fScale);
    return transform;
}
} // namespace

EnPointer<EnMesh> ZrImpostorSet::BuildImpostorMesh(const std::vector<InstanceRecord>& records, const f32* centre, u32 slots)
{
    const u32 count = u32(records.size());
    if (count == 0 || count > MAX_LEAF_INSTANCES || slots == 0)
        return nullptr;
    EnPointer<EnMesh> mesh = new EnMesh();
    mesh->SetName(EnFixedString("Impostor mesh"));
    mesh->SetPrimitiveType(EnMesh::PRIMITIVE_TRIANGLES);
    mesh->SetSubmeshCount(1);
    const u8 access = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;

    EnDataStreamElementSet elements;
    elements.AddElement(EnDataStreamElement::F_FLOAT32_3);
    elements.AddElement(EnDataStreamElement::F_FLOAT32_3);
    EnPointer<EnDataStream> vertices =
        EnDataStream::CreateDataStream(elements, 4 * count, access, EnDataStream::USAGE_VERTEX);
    f32* out = vertices ? static_cast<f32*>(vertices->Lock(EnDataStream::LOCK_WRITE)) : nullptr;
    if (!out) {
        ZR_LOG_ERROR("Impostor mesh: no vertex stream of %u vertices\n", 4 * count);
        return nullptr;
    }
    // Slots from a private sequence seeded once from the engine's generator, so every group differs but a group's
    // assignment does not depend on what else draws from that generator afterwards.
    i32 state = i32(g_kRandomizerEngine.Draw() ^ 0x075BD924u);
    static const f32 CORNERS[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    std::vector<u16> indices(6 * size_t(count));
    for (u32 q = 0; q < count; ++q) {
        state = ZrRandNext(state);
        const f32 slot = f32(u32(state) % slots);
        for (u32 v = 0; v < 4; ++v) {
            f32* vertex = out + (size_t(q) * 4 + v) * 6;
            for (u32 c = 0; c < 3; ++c)
                vertex[c] = records[q].m_afPosition[c];
            vertex[3] = CORNERS[v][0];
            vertex[4] = CORNERS[v][1];
            vertex[5] = slot;
        }
        const u16 base = u16(4 * q);
        const u16 quad[6] = {base, u16(base + 2), u16(base + 1), u16(base + 1), u16(base + 2), u16(base + 3)};
        std::copy(quad, quad + 6, indices.begin() + 6 * size_t(q));
    }
    vertices->Unlock(EnDataStream::LOCK_WRITE);
    vertices->AddRegion(EnDataStream::Region{0, 4 * count});
    EnDataStreamRef* ref = mesh->AddStreamRef(vertices, EnFixedString("POSITION"), 0);
    ref->BindSemanticToElementDescAt(1, EnFixedString("TEXCOORD"), 0);
    ref->SetRegionIndexForSubmesh(0, 0);
    if (!mesh->AddStream(EnFixedString("INDEX"), 0, EnDataStreamElement::F_UINT16_1, 6 * count, access,
                         EnDataStream::USAGE_VERTEX_INDEX, indices.data())) {
        ZR_LOG_ERROR("Impostor mesh: no index stream of %u indices\n", 6 * count);
        return nullptr;
    }
    const EnPoint3 middle(centre[0], centre[1], centre[2]);
    f32 radius = 0.0f;
    for (const InstanceRecord& record : records)
        radius = std::max(radius, (PositionOf(record) - middle).Length());
    mesh->SetModelBound(EnBound(middle, radius));
    mesh->UpdateCachedPrimitiveCount();
    return mesh;
}

void ZrImpostorSet::SetupLeafGroup(LeafGroup* group)
{
    if (!group || !group->m_spMesh)
        return;
    group->m_pInstanceTree = InstanceTree::Build(group->m_kInstances, 0, u32(group->m_kInstances.size()),
                                                 s_uMinTransformLeafInstanceCount);
    const EnBound& bound = group->m_spMesh->GetModelBound();
    group->m_afCentre[0] = bound.m_kCenter.m_fX;
    group->m_afCentre[1] = bound.m_kCenter.m_fY;
    group->m_afCentre[2] = bound.m_kCenter.m_fZ;
    group->m_fRadius = bound.m_fRadius;
    group->m_spTexturing = new EnTexturingProperty();
    group->m_spTexturing->SetMap(0, new EnTexturingProperty::Map(nullptr, 0, EnTexturingProperty::CLAMP_S_CLAMP_T));
    group->m_spMesh->AddProperty(group->m_spTexturing);
    const f32 zero[2] = {0.0f, 0.0f};
    for (u32 i = 0; i < 4; ++i) {
        group->m_aspQuadOffsets[i] = new EnFloatsExtraData(2, zero);
        group->m_spMesh->AddExtraData(EnFixedString(QUAD_OFFSET_NAMES[i]), group->m_aspQuadOffsets[i]);
    }
    group->m_spSlots = new EnFloatsExtraData(2, zero);
    group->m_spMesh->AddExtraData(EnFixedString(SLOTS_NAME), group->m_spSlots);
}

//-----------------------------------------------------------------------------
// representatives
//-----------------------------------------------------------------------------

ZrImpostorSet::RootCamera ZrImpostorSet::RootCamera::From(const EnCamera& camera, const EnTransform& rootInverse)
{
    RootCamera out;
    const EnTransform world = rootInverse * camera.GetWorldTransform();
    out.m_kPosition = world.m_kTranslate;
    EnFrustumPlanes planes;
    planes.Set(camera.GetViewFrustum(), world);
    for (u32 i = 0; i < 6; ++i)
        out.m_akPlanes[i] = planes.GetPlane(i);
    return out;
}

void ZrImpostorSet::WeightedAccumulator::Start(InstanceRecord* target)
{
    m_pTarget = target;
    m_fTotal = 0.0f;
    if (!target)
        return;
    target->m_fScale = 0.0f;
    target->m_kRotation = EnQuaternion(0, 0, 0, 0);
    for (f32& c : target->m_afPosition)
        c = 0.0f;
}

void ZrImpostorSet::WeightedAccumulator::Add(const InstanceRecord& record, f32 weight)
{
    if (!m_pTarget || std::fabs(weight) < WEIGHT_EPSILON)
        return;
    InstanceRecord& t = *m_pTarget;
    t.m_fScale += weight * record.m_fScale;
    t.m_kRotation = EnQuaternion(t.m_kRotation.m_fW + weight * record.m_kRotation.m_fW,
                                 t.m_kRotation.m_fX + weight * record.m_kRotation.m_fX,
                                 t.m_kRotation.m_fY + weight * record.m_kRotation.m_fY,
                                 t.m_kRotation.m_fZ + weight * record.m_kRotation.m_fZ);
    for (u32 c = 0; c < 3; ++c)
        t.m_afPosition[c] += weight * record.m_afPosition[c];
    m_fTotal += weight;
}

void ZrImpostorSet::WeightedAccumulator::Finish()
{
    if (!m_pTarget || std::fabs(m_fTotal) < WEIGHT_EPSILON)
        return;
    InstanceRecord& t = *m_pTarget;
    const f32 inverse = 1.0f / m_fTotal;
    t.m_fScale *= inverse;
    t.m_kRotation = t.m_kRotation.Scale(inverse);
    NormaliseQuaternion(t.m_kRotation);
    for (f32& c : t.m_afPosition)
        c *= inverse;
}

void ZrImpostorSet::AccumulateWeighted(const InstanceRecord& record, const EnPlane* planes, WeightedAccumulator& out,
                                       f32 visible, f32 invisible)
{
    const EnPoint3 p = PositionOf(record);
    f32 least = FLT_MAX;
    for (u32 i = 0; i < 6; ++i)
        least = std::min(least, planes[i].Distance(p));
    const f32 border = s_fRepresentativeFrustumBorder;
    f32 weight;
    if (std::fabs(border) < WEIGHT_EPSILON) {
        weight = least > 0.0f ? visible : invisible;
    } else {
        const double t = std::clamp(-double(least) / double(border), 0.0, 1.0);
        weight = f32(double(visible) + (double(invisible) - double(visible)) * t);
    }
    out.Add(record, weight);
}

u32 ZrImpostorSet::Select(const InstanceTree* node, const std::vector<InstanceRecord>& records,
                          WeightedAccumulator& out, const RootCamera& camera)
{
    if (!node)
        return 0;
    const f32 visible = s_fRepresentativeVisibleWeight;
    const f32 invisible = s_fRepresentativeInvisibleWeight;
    const f32 distance2 = (camera.m_kPosition - PositionOf(node->m_kRepresentative)).SqrLength();
    // A flat box is infinitely far for its size, unless the camera stands on its representative (0 / 0).
    if (s_fRepresentativeAccuracyThreshold < distance2 / node->m_fVolume) {
        const f32 count = f32(node->m_uCount);
        AccumulateWeighted(node->m_kRepresentative, camera.m_akPlanes, out, visible * count, invisible * count);
        return node->m_uCount;
    }
    if (!node->IsLeaf())
        return Select(node->m_pLeft.get(), records, out, camera) + Select(node->m_pRight.get(), records, out, camera);
    const u32 end = std::min<u32>(node->m_uFirst + node->m_uCount, u32(records.size()));
    for (u32 i = node->m_uFirst; i < end; ++i)
        AccumulateWeighted(records[i], camera.m_akPlanes, out, visible, invisible);
    return end > node->m_uFirst ? end - node->m_uFirst : 0;
}

void ZrImpostorSet::Node::Update(const RootCamera& camera)
{
    ComputeRepresentative(camera);
    if (std::fabs(m_fRadius) < WEIGHT_EPSILON || std::fabs(m_fTotalWeight) < WEIGHT_EPSILON)
        m_fMetric = FLT_MAX;
    else
        m_fMetric = (PositionOf(m_kRepresentative) - camera.m_kPosition).Length() / (m_fRadius * m_fTotalWeight);
    m_bCulled = false;
    const EnPoint3 centre(m_afCentre[0], m_afCentre[1], m_afCentre[2]);
    for (const EnPlane& plane : camera.m_akPlanes)
        if (plane.Distance(centre) < -m_fRadius) {
            m_bCulled = true;
            break;
        }
}

void ZrImpostorSet::InternalNode::SetQuadOffsets(f32 a, f32 b, f32 c, f32 d)
{
    for (const ZrRefPtr<Node>& child : m_kChildren)
        child->SetQuadOffsets(a, b, c, d);
}

void ZrImpostorSet::InternalNode::SetTexture(EnTexture* texture)
{
    for (const ZrRefPtr<Node>& child : m_kChildren)
        child->SetTexture(texture);
}

void ZrImpostorSet::InternalNode::ComputeRepresentative(const RootCamera& camera)
{
    WeightedAccumulator accumulator;
    accumulator.Start(&m_kRepresentative);
    for (const ZrRefPtr<Node>& child : m_kChildren) {
        child->Update(camera);
        accumulator.Add(child->m_kRepresentative, child->m_fTotalWeight);
    }
    m_fTotalWeight = accumulator.m_fTotal;
    accumulator.Finish();
}

ZrImpostorSet::LeafGroup::LeafGroup() : Node(KIND_LEAF_GROUP) {}

ZrImpostorSet::LeafGroup::~LeafGroup() = default;

void ZrImpostorSet::LeafGroup::SetQuadOffsets(f32 a, f32 b, f32 c, f32 d)
{
    const f32 values[4][2] = {{a, b}, {c, b}, {a, d}, {c, d}};
    for (u32 i = 0; i < 4; ++i)
        if (m_aspQuadOffsets[i])
            m_aspQuadOffsets[i]->SetArray(2, values[i]);
}

void ZrImpostorSet::LeafGroup::SetTexture(EnTexture* texture)
{
    if (EnTexturingProperty::Map* map = m_spTexturing ? m_spTexturing->GetMap(0) : nullptr)
        map->SetTexture(texture);
}

EnTexture* ZrImpostorSet::LeafGroup::GetTexture() const
{
    EnTexturingProperty::Map* map = m_spTexturing ? m_spTexturing->GetMap(0) : nullptr;
    EnObject* texture = map ? map->GetTexture() : nullptr;
    return texture ? EnDynamicCast<EnTexture>(texture) : nullptr;
}

void ZrImpostorSet::LeafGroup::ComputeRepresentative(const RootCamera& camera)
{
    if (!m_spMesh || m_kInstances.empty())
        return;
    WeightedAccumulator accumulator;
    accumulator.Start(&m_kRepresentative);
    Select(m_pInstanceTree.get(), m_kInstances, accumulator, camera);
    m_fTotalWeight = accumulator.m_fTotal;
    accumulator.Finish();
}

//-----------------------------------------------------------------------------
// passes
//-----------------------------------------------------------------------------

std::vector<ZrImpostorSet::Node*> ZrImpostorSet::SplitForPasses(Node* root, u32 passes)
{
    std::vector<Node*> list;
    if (!root)
        return list;
    list.push_back(root);
    while (list.size() < passes) {
        f32 best = FLT_MAX;
        size_t chosen = list.size();
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->GetKind() != Node::KIND_INTERNAL || list[i]->m_bCulled)
                continue;
            const auto* internal = static_cast<const InternalNode*>(list[i]);
            const size_t children = internal->m_kChildren.size();
            if (children == 0 || children > passes - list.size() + 1)
                continue;
            double sum = 0.0;
            for (const ZrRefPtr<Node>& child : internal->m_kChildren)
                sum += double(child->m_fMetric);
            const f32 mean = f32(sum / double(children));
            if (mean < best) {
                best = mean;
                chosen = i;
            }
        }
        if (chosen == list.size())
            break;
        auto* internal = static_cast<InternalNode*>(list[chosen]);
        list.erase(list.begin() + std::ptrdiff_t(chosen));
        for (const ZrRefPtr<Node>& child : internal->m_kChildren)
            list.push_back(child.Get());
    }
    return list;
}

void ZrImpostorSet::AssignPasses()
{
    if (m_kPasses.empty() || !IsRendererDataReady())
        return;
    for (const ZrRefPtr<Pass>& pass : m_kPasses)
        pass->m_kNode = nullptr;
    const std::vector<Node*> list = SplitForPasses(m_kHierarchy.Get(), u32(m_kPasses.size()));
    for (size_t i = 0; i < list.size() && i < m_kPasses.size(); ++i) {
        m_kPasses[i]->m_kNode = list[i];
        const std::vector<RendererData::Target>& targets = m_pRendererData->m_kTargets;
        list[i]->SetTexture(i < targets.size() ? targets[i].m_spTexture.Get() : nullptr);
    }
}

ZrImpostorSet::Pass::Pass() : m_spCamera(new EnCamera()) {}

ZrImpostorSet::Pass::~Pass() = default;

bool ZrImpostorSet::Pass::SetupCamera(Pass* pass, EnCamera* main)
{
    if (!pass || !main || !pass->m_kNode || pass->m_kNode->m_fTotalWeight == 0.0f)
        return false;
    const EnTransform root = pass->m_spRoot ? pass->m_spRoot->GetLocalTransform() : EnTransform::IDENTITY;
    pass->m_kWorld = root * pass->m_kNode->m_kRepresentative.ToTransform();
    pass->m_kWorldInverse = pass->m_kWorld.Invert();
    pass->m_spCamera->SetLocalTransform(WithPositiveScale(pass->m_kWorldInverse * main->GetWorldTransform()));

    const f32* m = main->GetWorldToCameraMatrix(); // row-major 4 x 4: clip = M p
    f32 minX = FLT_MAX, maxX = -FLT_MAX, minY = FLT_MAX, maxY = -FLT_MAX;
    f32 x8 = 0.0f, y8 = 0.0f, w8 = 0.0f;
    for (u32 k = 0; k < SLOT_BOX_POINTS; ++k) {
        const EnPoint3 p = pass->m_kWorld.TransformPoint(pass->m_akSlotBoxPoints[k]);
        f32 clip[4];
        for (u32 r = 0; r < 4; ++r)
            clip[r] = m[r * 4 + 0] * p.m_fX + m[r * 4 + 1] * p.m_fY + m[r * 4 + 2] * p.m_fZ + m[r * 4 + 3];
        // Behind the eye the projection is meaningless: nothing sensible to draw for this placement.
        if (clip[3] <= 0.0f)
            return false;
        minX = std::min(minX, clip[0] / clip[3]);
        maxX = std::max(maxX, clip[0] / clip[3]);
        minY = std::min(minY, clip[1] / clip[3]);
        maxY = std::max(maxY, clip[1] / clip[3]);
        if (k + 1 == SLOT_BOX_POINTS) {
            x8 = clip[0];
            y8 = clip[1];
            w8 = clip[3];
        }
    }
    // The pass frustum covers the slot box's screen rectangle: its sides are the main frustum's slopes at those
    // device coordinates, slope = ((R - L) ndc + (R + L)) / 2.
    const EnFrustum& f = main->GetViewFrustum();
    EnFrustum frustum(0.5f * ((f.m_fLeft + f.m_fRight) + minX * (f.m_fRight - f.m_fLeft)),
                      0.5f * ((f.m_fLeft + f.m_fRight) + maxX * (f.m_fRight - f.m_fLeft)),
                      0.5f * ((f.m_fBottom + f.m_fTop) + maxY * (f.m_fTop - f.m_fBottom)),
                      0.5f * ((f.m_fBottom + f.m_fTop) + minY * (f.m_fTop - f.m_fBottom)), f.m_fNear, f.m_fFar,
                      false);
    pass->m_spCamera->SetMinNearPlaneDistance(main->GetMinNearPlaneDistance());
    pass->m_spCamera->SetMaxFarNearRatio(main->GetMaxFarNearRatio());
    pass->m_spCamera->SetViewFrustum(frustum);
    pass->m_spCamera->Update(0.0f);
    pass->m_kNode->SetQuadOffsets(w8 * minX - x8, w8 * minY - y8, w8 * maxX - x8, w8 * maxY - y8);
    return true;
}

ZrImpostorSet::PassClick::PassClick(Pass* pass) : m_kPass(pass)
{
    SetBackgroundColor(EnColorA(1.0f, 0.0f, 1.0f, 0.0f));
    SetClearMode(EnRenderer::CLEAR_ALL);
    SetUseRendererBackgroundColor(false);
    SetName("Impostor pass");
}

ZrImpostorSet::PassClick::~PassClick() = default;

void ZrImpostorSet::PassClick::PerformRendering(u32 frameId)
{
    if (!m_spMainCamera || !Pass::SetupCamera(m_kPass.Get(), m_spMainCamera))
        return;
    m_kEffects.clear();
    auto keep = [this](EnDynamicEffect* effect) {
        if (!effect)
            return;
        for (const auto& held : m_kEffects)
            if (held.first == effect)
                return;
        m_kEffects.emplace_back(effect, effect->GetLocalTransform());
    };
    struct Walker
    {
        static void Run(EnAVObject* object, const std::function<void(EnDynamicEffect*)>& keep)
        {
            if (!object)
                return;
            if (EnRenderObject* renderable = EnDynamicCast<EnRenderObject>(object)) {
                if (const EnDynamicEffectState* state = renderable->GetEffectState())
                    for (const EnDynamicEffectState::ListItem* list :
                         {state->GetLightList(), state->GetProjectedLightList(), state->GetProjectedShadowList()})
                        for (const EnDynamicEffectState::ListItem* item = list; item; item = item->m_pkNext)
                            keep(item->m_pkEffect);
                return;
            }
            if (EnNode* node = EnDynamicCast<EnNode>(object))
                for (u32 i = 0; i < node->GetArrayCount(); ++i)
                    Run(node->GetAt(i), keep);
        }
    };
    for (const EnPointer<SlotView>& view : m_kSlotViews) {
        for (auto* pos = view->GetScenes().GetHeadPos(); pos; pos = pos->m_pkNext)
            Walker::Run(pos->m_pkElement, keep);
        view->SetCamera(m_kPass->m_spCamera);
        view->MarkStale();
    }
    // The lights stand to the slot objects as they stand to the representative placement.
    for (const auto& held : m_kEffects) {
        held.first->SetLocalTransform(WithPositiveScale(m_kPass->m_kWorldInverse * held.second));
        held.first->Update(0.0f, false);
    }
    EnViewRenderClick::PerformRendering(frameId);
    for (const auto& held : m_kEffects) {
        held.first->SetLocalTransform(WithPositiveScale(held.second));
        held.first->Update(0.0f, false);
    }
}

ZrImpostorSet::SlotView::SlotView()
{
    SetName(EnFixedString(""));
}

ZrImpostorSet::SlotView::~SlotView() = default;

void ZrImpostorSet::SlotView::SetCameraData(const EnRectF*)
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    EnCamera* camera = GetCamera();
    if (!renderer || !camera)
        return;
    renderer->SetCameraData(camera->GetWorldLocation(), camera->GetWorldDirection(), camera->GetWorldUpVector(),
                            camera->GetWorldRightVector(), camera->GetViewFrustum(), m_kRect);
}

void ZrImpostorSet::SlotView::CalculatePVGeometry()
{
    for (auto* pos = GetScenes().GetHeadPos(); pos; pos = pos->m_pkNext)
        Walk(pos->m_pkElement);
}

void ZrImpostorSet::SlotView::Walk(EnAVObject* object)
{
    if (!object || (object->GetFlags() & m_uExcludeMask) != 0)
        return;
    if (EnNode* node = EnDynamicCast<EnNode>(object)) {
        for (u32 i = 0; i < node->GetArrayCount(); ++i)
            Walk(node->GetAt(i));
        return;
    }
    if (EnRenderObject* renderable = EnDynamicCast<EnRenderObject>(object))
        m_kGeometry.push_back(renderable);
}

void ZrImpostorSet::SetSlotCount(u32 count)
{
    u32 n = 0;
    while (n * n < count)
        ++n;
    m_uSlotGrid = n;
    for (u32 k = 0; k < count; ++k) {
        const u32 i = k / n, j = k % n;
        const EnRectF rect{f32(j) / f32(n), f32(j + 1) / f32(n), f32(i + 1) / f32(n), f32(i) / f32(n)};
        if (k < m_kSlotViews.size()) {
            m_kSlotViews[k]->m_kRect = rect;
            continue;
        }
        EnPointer<SlotView> view = new SlotView();
        view->m_kRect = rect;
        view->m_uExcludeMask = ZrRendererManager::BuildExcludeMask();
        for (u32 p = 0; p < m_kPassClicks.size(); ++p)
            if (PassClick* click = GetPassClick(p)) {
                click->m_kSlotViews.push_back(view);
                click->AppendView(view);
            }
        m_kSlotViews.push_back(view);
    }
}

ZrImpostorSet::PassClick* ZrImpostorSet::GetPassClick(u32 i) const
{
    ZrRenderClick* click = GetPassRenderClick(i);
    return click ? static_cast<PassClick*>(click->GetClick()) : nullptr;
}

bool ZrImpostorSet::AddSlotObject(u32 slot, ZrSceneObject* object)
{
    ZrSceneGraphNode* root = object ? object->GetSceneGraphRoot() : nullptr;
    EnAVObject* node = root ? root->GetEngineObject() : nullptr;
    if (!node) {
        ZR_LOG_ERROR("ZrImpostorSet::AddSlotObject - slot %u: the object has no engine node\n", slot);
        return false;
    }
    if (slot >= GetSlotCount())
        SetSlotCount(slot + 1);
    // An object the level holds already stands in the main view: it moves to its slot's view at once.
    ZrLevel* level = GetLevel();
    const bool placed = level && level->IsAttached(object);
    if (placed)
        level->RemoveFromRenderViews(node);
    ZrRenderClick::SetRenderView(node, m_kSlotViews[slot]);
    if (placed)
        level->AddToRenderViews(node);
    return true;
}

void ZrImpostorSet::AddToLinkGroup(ZrObject* object)
{
    if (m_kLinkGroup && object && ZrRttiClass::IsKindOf(m_kLinkGroup->GetRtti(), ZrLinkGroup::GetStaticRtti()))
        static_cast<ZrLinkGroup*>(m_kLinkGroup.Get())->AddElement(object);
}

bool ZrImpostorSet::LinkImpostorRoot(ZrObject* target)
{
    ZrSceneObject* scene = nullptr;
    if (target && ZrRttiClass::IsKindOf(target->GetRtti(), ZrSceneObject::GetStaticRtti()))
        scene = static_cast<ZrSceneObject*>(target);
    else if (target && ZrRttiClass::IsKindOf(target->GetRtti(), ZrEntity::GetStaticRtti()))
        scene = static_cast<ZrEntity*>(target)->GetSceneObject();
    ZrSceneGraphNode* root = scene ? scene->GetSceneGraphRoot() : nullptr;
    if (!root) {
        ZR_LOG_ERROR("ZrImpostorSet: the impostor root \"%s\" of \"%s\" has no scene node\n",
                     target ? target->GetDebugName().CStr() : "", GetDebugName().CStr());
        return false;
    }
    return Build(root->GetEngineObject(), GetSlotCount());
}

//-----------------------------------------------------------------------------
// level side
//-----------------------------------------------------------------------------

bool ZrImpostorSet::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    if (ZrLevel* level = GetLevel())
        for (const ZrRefPtr<ZrRenderClick>& click : m_kPassClicks)
            level->AttachRenderClick(click.Get());
    return true;
}

bool ZrImpostorSet::OnTargetDetach(bool bulk)
{
    ZrLevel* level = GetLevel();
    if (!ZrLevelComponent::OnTargetDetach(bulk))
        return false;
    if (!bulk && level)
        for (const ZrRefPtr<ZrRenderClick>& click : m_kPassClicks)
            level->DetachRenderClick(click.Get());
    return true;
}

void ZrImpostorSet::Update(ZrUpdateContext& context)
{
    ZrCamera* camera = context.GetRenderCamera() ? context.GetRenderCamera() : context.GetCamera();
    UpdateWithCamera(camera ? camera->GetEnCamera() : nullptr);
}

void ZrImpostorSet::UpdateWithCamera(EnCamera* camera)
{
    if (!IsRendererDataReady()) {
        ZR_LOG_WARNING("ZrImpostorSet::Update error - the renderer data initialization has not been completed\n");
        return;
    }
    if (m_pRendererData->m_pWorkflow) {
        m_pRendererData->m_pWorkflow->Release();
        m_pRendererData->m_pWorkflow = nullptr;
    }
    if (!m_bRendererDataAttached) {
        m_bRendererDataAttached = true;
        m_bAttachSucceeded = AttachRendererData();
    }
    if (!m_bAttachSucceeded)
        return;
    if (m_kHierarchy && camera) {
        const EnTransform root = m_spImpostorRoot ? m_spImpostorRoot->GetLocalTransform() : EnTransform::IDENTITY;
        m_kHierarchy->Update(RootCamera::From(*camera, root.Invert()));
    }
    if (m_kHierarchy)
        AssignPasses();
    for (u32 i = 0; i < m_kPassClicks.size(); ++i)
        if (PassClick* click = GetPassClick(i))
            click->m_spMainCamera = camera;
    const f32 slots[2] = {f32(m_uSlotGrid), f32(m_uSlotGrid)};
    for (const ZrRefPtr<LeafGroup>& group : m_kLeafGroups)
        if (group->m_spSlots)
            group->m_spSlots->SetArray(2, slots);
}

//-----------------------------------------------------------------------------
// renderer data
//-----------------------------------------------------------------------------

void ZrImpostorSet::RendererData::Create()
{
    m_kTargets.clear();
    EnRenderer* renderer = EnRenderer::GetRenderer();
    EnDepthStencilBuffer* standard = renderer ? renderer->GetDefaultDepthStencilBuffer() : nullptr;
    const EnPixelFormat* format =
        standard && standard->GetRendererData() ? standard->GetRendererData()->GetPixelFormat() : nullptr;
    EnPointer<EnDepthStencilBuffer> depth =
        format ? EnDepthStencilBuffer::Create(m_uWidth, m_uHeight, renderer, format, En2DBuffer::MULTISAMPLE_NONE)
               : nullptr;
    if (!depth) {
        ZR_LOG_ERROR("Error creating impostor depth stencil surface\n");
        return;
    }
    EnTexture::FormatPreferences prefs;
    prefs.m_ePixelLayout = EnTexture::LAYOUT_DEFAULT;
    prefs.m_eAlphaFmt = EnTexture::ALPHA_FORMAT_SMOOTH;
    prefs.m_eMipMapped = EnTexture::MIPMAP_DEFAULT;
    for (u32 i = 0; i < m_uCount; ++i) {
        Target target;
        target.m_spTexture = EnRenderedTexture::Create(m_uWidth, m_uHeight, renderer, prefs, 256);
        if (!target.m_spTexture) {
            ZR_LOG_ERROR("Error creating impostor render target texture\n");
            return;
        }
        target.m_spGroup = EnRenderTargetGroup::Create(1u, renderer);
        if (!target.m_spGroup) {
            ZR_LOG_ERROR("Error creating impostor render target group\n");
            return;
        }
        if (!target.m_spGroup->AttachBuffer(target.m_spTexture->GetBuffer(), 0) ||
            !target.m_spGroup->AttachDepthStencilBuffer(depth)) {
            ZR_LOG_ERROR("Error attaching buffer to render target group\n");
            return;
        }
        m_kTargets.push_back(target);
    }
    m_spMaterial = EnSingleShaderMaterial::Create(m_strMaterialName.CStr(), false);
}

void ZrImpostorSet::StartRendererData(u32 count, u32 width, u32 height)
{
    RendererData& data = *m_pRendererData;
    // Made once: a second initialisation keeps what the first started.
    if (data.m_bStarted.load() || !data.m_kTargets.empty())
        return;
    data.m_uCount = count;
    data.m_uWidth = width;
    data.m_uHeight = height;
    data.m_strMaterialName = ZrString8(IMPOSTOR_MATERIAL);
    data.m_bStarted = true;
    m_pRendererJob = std::make_unique<ZrTaskMemberJob<RendererData>>(&data, &RendererData::Create);
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ZrTask* task = scheduler ? ZrTask::Create() : nullptr;
    ZrTaskWorkflow* workflow = task ? ZrTaskWorkflow::Create() : nullptr;
    if (!workflow) {
        if (task)
            task->Release();
        // Without the task system the job runs here and now.
        data.Create();
        return;
    }
    task->SetJob(m_pRendererJob.get());
    task->SetAffinityMask(ZrTask::AFFINITY_RENDERER);
    workflow->AddTask(task);
    task->Release();
    data.m_pWorkflow = workflow;
    scheduler->SubmitWorkflow(workflow);
}

bool ZrImpostorSet::IsRendererDataReady() const
{
    const RendererData& data = *m_pRendererData;
    return data.m_bStarted.load() &&
           (!data.m_pWorkflow || data.m_pWorkflow->GetState() == ZrTaskWorkflow::STATE_DONE ||
            data.m_pWorkflow->GetState() == ZrTaskWorkflow::STATE_CANCELLED);
}

void ZrImpostorSet::WaitForRendererData()
{
    ZrTaskWorkflow*& workflow = m_pRendererData->m_pWorkflow;
    if (!workflow)
        return;
    if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get())
        if (!scheduler->CancelWorkflow(workflow) && workflow->GetState() == ZrTaskWorkflow::STATE_PENDING)
            workflow->Wait();
    workflow->Release();
    workflow = nullptr;
}

bool ZrImpostorSet::AttachRendererData()
{
    if (m_kPasses.size() != m_kPassClicks.size()) {
        ZR_LOG_ERROR("ZrImpostorSet::Impl::AttachRendererData - number of passes (%d) and clicks (%d) does not "
                     "match\n",
                     i32(m_kPasses.size()), i32(m_kPassClicks.size()));
        return false;
    }
    const std::vector<RendererData::Target>& targets = m_pRendererData->m_kTargets;
    for (u32 i = 0; i < m_kPassClicks.size(); ++i) {
        PassClick* click = GetPassClick(i);
        if (!click)
            continue;
        if (i >= targets.size()) {
            ZR_LOG_WARNING("ZrImpostorSet::Impl::AttachRendererData - no render target group for click %d\n", i32(i));
            continue;
        }
        click->SetRenderTargetGroup(targets[i].m_spGroup);
        click->SetActive(true);
    }
    for (const ZrRefPtr<LeafGroup>& group : m_kLeafGroups)
        EnMaterialInstanceList::ApplyAndActivateMaterial(group->GetMesh(), m_pRendererData->m_spMaterial,
                                                         EnMaterialInstance::NO_EXTRA_DATA);
    return true;
}
