// ZrKeyFrame, ZrKeyFrameLine: descriptors, the line's key frames and its value with hysteresis.
#include "animation/ZrKeyFrame.h"

#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"

#include <cfloat>
#include <cmath>

namespace
{
const ZrConstString16 ATTRIBUTE_VALUE(u"value");
const ZrConstString16 ATTRIBUTE_TOLERANCE(u"tolerance");
const ZrConstString16 NODE_KEY_FRAME(u"key_frame");
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKeyFrame, "ZrKeyFrame", ZrObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrKeyFrame, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKeyFrame::Descriptor, "ZrKeyFrame::Descriptor", ZrDescriptor, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrKeyFrame_Descriptor, 6, nullptr)
// The line is abstract: its concrete lines are made by name, not it.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKeyFrameLine, "ZrKeyFrameLine", ZrLevelComponent, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrKeyFrameLine, 7, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKeyFrameLine::Descriptor, "ZrKeyFrameLine::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrKeyFrameLine_Descriptor, 6, nullptr)

//-----------------------------------------------------------------------------
// ZrKeyFrame
//-----------------------------------------------------------------------------

bool ZrKeyFrame::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    return node && stream.CheckAttributeRange(node, ATTRIBUTE_VALUE, m_fValue, 0.0f, FLT_MAX);
}

bool ZrKeyFrame::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    ZrGameStream::WriteFloatAttribute(node, ATTRIBUTE_VALUE, m_fValue);
    return true;
}

bool ZrKeyFrame::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        m_fValue = static_cast<Descriptor*>(descriptor)->m_fValue;
    return true;
}

void ZrKeyFrame::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

//-----------------------------------------------------------------------------
// ZrKeyFrameLine
//-----------------------------------------------------------------------------

bool ZrKeyFrameLine::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return false;
    m_fTolerance = 0.0f;
    if (node->HasAttribute(ATTRIBUTE_TOLERANCE) &&
        !stream.CheckAttributeRange(node, ATTRIBUTE_TOLERANCE, m_fTolerance, 0.0f, FLT_MAX))
        return false;
    m_kKeyFrames.clear();
    // From the last child to the first, as the authoring tools wrote them.
    for (u32 i = node->GetChildCount(); i-- > 0;) {
        ZrXmlNode* child = node->GetChild(i);
        if (!stream.CheckNodeName(child, NODE_KEY_FRAME))
            return false;
        ZrRefPtr<ZrObject> object = stream.LoadObject(child, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH,
                                                      ZrKeyFrame::GetStaticRtti(), ZrKeyFrame::GetStaticRtti());
        if (!object)
            return false;
        m_kKeyFrames.emplace_back(static_cast<ZrKeyFrame*>(object.Get()));
    }
    return true;
}

bool ZrKeyFrameLine::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    if (m_fTolerance > 0.0f)
        ZrGameStream::WriteFloatAttribute(node, ATTRIBUTE_TOLERANCE, m_fTolerance);
    for (const ZrRefPtr<ZrKeyFrame>& keyFrame : m_kKeyFrames) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(NODE_KEY_FRAME);
        if (!stream.SaveObject(child.Get(), keyFrame.Get(), ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH))
            return false;
    }
    return true;
}

ZrKeyFrameLine::ZrKeyFrameLine() = default;

ZrKeyFrameLine::~ZrKeyFrameLine()
{
    ClearKeyFrames();
}

bool ZrKeyFrameLine::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrLevelComponent::StreamInit(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    m_fTolerance = own->m_fTolerance;
    ClearKeyFrames();
    for (const ZrRefPtr<ZrKeyFrame>& keyFrame : own->m_kKeyFrames)
        AddKeyFrame(keyFrame.Get());
    return true;
}

void ZrKeyFrameLine::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

f32 ZrKeyFrameLine::GetValue(ZrUpdateContext& context)
{
    const f32 value = m_fForcedValue >= 0.0f ? m_fForcedValue : ComputeValue(context);
    if (m_fCurrentValue < 0.0f || std::fabs(value - m_fCurrentValue) > m_fTolerance)
        m_fCurrentValue = value;
    return m_fCurrentValue;
}

void ZrKeyFrameLine::AddKeyFrame(ZrKeyFrame* keyFrame)
{
    if (!keyFrame)
        return;
    keyFrame->SetLine(this);
    m_kKeyFrames.emplace_back(keyFrame);
}

void ZrKeyFrameLine::ClearKeyFrames()
{
    for (const ZrRefPtr<ZrKeyFrame>& keyFrame : m_kKeyFrames)
        if (keyFrame->GetLine() == this)
            keyFrame->SetLine(nullptr);
    m_kKeyFrames.clear();
}
