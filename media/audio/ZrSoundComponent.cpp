// ZrSoundComponent: the descriptor's XML, the configurators of the includes, the first update's bindings and the
// smoothing of the sound position.
#include "media/audio/ZrSoundComponent.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "world/ZrSoundComponentEmitterCellInternalPath.h"
#include "world/buildings/ZrBuildingEntity.h"

#include <cfloat>

ZR_SETTING_FLOAT(g_fAudioHearingDistance, "ZR_AUDIO_HEARING_DISTANCE", ZrSettings::CATEGORY_STARTUP, 60.0f);

namespace
{
constexpr f32 SAMPLE_PERIOD = 0.3f;
constexpr f32 NEAR_SQUARED = 100.0f;
const ZrConstString16 NAME_INCLUDE(u"Include");
const ZrConstString16 NAME_DISABLER(u"BooleanDisabler");
const ZrConstString16 NAME_EMITTER_CELL(u"EmitterCell");
const ZrConstString16 ATTRIBUTE_PATH(u"Path");
const ZrConstString16 ATTRIBUTE_TYPE(u"Type");
const ZrConstString16 ATTRIBUTE_ENTITY(u"Entity");
const ZrConstString16 ATTRIBUTE_SCENE_OBJECT(u"SceneObject");
const ZrConstString16 ATTRIBUTE_INTERNAL_PATH(u"CalculateInternalPath");

void BuildSoundComponent(ZrRttiGenericClass* type)
{
    using S = ZrSoundComponent;
    ZrRttiRegisterMethod<S, &S::GetComplexPlayer>(type, "GetComplexPlayer");
    ZrRttiRegisterMethod<S, &S::GetPlayerByName>(type, "GetPlayerByName");
}

// A text the descriptor keeps: bounded, so a hostile file cannot grow it without end.
bool ReadBounded(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& attribute, ZrString8& out)
{
    if (!stream.ReadStringAttribute(node, attribute, out))
        return false;
    if (out.Length() > ZrSoundComponentDescriptor::MAX_NAME_LENGTH) {
        ZR_LOG_ERROR("Sound component attribute %s is longer than %u characters\n",
                     ZrToUtf8(ZrString16(attribute)).CStr(), ZrSoundComponentDescriptor::MAX_NAME_LENGTH);
        return false;
    }
    return true;
}

ZrVec3 RootPosition(const ZrSceneObject* object)
{
    ZrSceneGraphNode* node = object ? object->GetSceneGraphRoot() : nullptr;
    return node ? node->GetWorldTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSoundComponentDescriptor, "ZrSoundComponentDescriptor", ZrDescriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrSoundComponentDescriptor, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSoundComponent, "ZrSoundComponent", ZrDesignerEventComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrSoundComponent, 6, BuildSoundComponent)

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------

bool ZrSoundComponentDescriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    m_kIncludes.clear();
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    u32 index = 0;
    while (ZrXmlNode* element = node ? node->FindChild(NAME_INCLUDE, &index) : nullptr) {
        if (m_kIncludes.size() >= MAX_INCLUDES) {
            ZR_LOG_ERROR("A sound component holds more than %u includes\n", MAX_INCLUDES);
            return false;
        }
        ZrRefPtr<Include> include(new Include());
        if (!ReadBounded(stream, element, ATTRIBUTE_PATH, include->m_strPath))
            return false;
        include->m_strPath16 = ZrString16().FromUtf8(include->m_strPath);
        u32 childIndex = 0;
        while (ZrXmlNode* child = element->FindChild(NAME_DISABLER, &childIndex)) {
            if (include->m_kDisablers.size() >= MAX_DISABLERS) {
                ZR_LOG_ERROR("A sound component include holds more than %u disablers\n", MAX_DISABLERS);
                return false;
            }
            BooleanDisabler disabler;
            if (!ReadBounded(stream, child, ATTRIBUTE_TYPE, disabler.m_strType) ||
                !ReadBounded(stream, child, ATTRIBUTE_ENTITY, disabler.m_strEntity))
                return false;
            disabler.m_uKind = disabler.m_strType == ZrConstString8("Building") ? DISABLER_BUILDING : DISABLER_OTHER;
            include->m_kDisablers.push_back(disabler);
        }
        childIndex = 0;
        // At most one emitter cell: the first.
        if (ZrXmlNode* cell = element->FindChild(NAME_EMITTER_CELL, &childIndex)) {
            if (!ReadBounded(stream, cell, ATTRIBUTE_SCENE_OBJECT, include->m_kEmitterCell.m_strSceneObject))
                return false;
            ZrString16 text;
            bool found = false;
            if (!stream.ReadOptionalAttribute(cell, ATTRIBUTE_INTERNAL_PATH, text, found))
                return false;
            if (found && !stream.ReadBoolAttribute(cell, ATTRIBUTE_INTERNAL_PATH,
                                                   include->m_kEmitterCell.m_bCalculateInternalPath))
                return false;
            include->m_bHasEmitterCell = true;
        }
        m_kIncludes.push_back(include);
    }
    return true;
}

bool ZrSoundComponentDescriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    for (const ZrRefPtr<Include>& include : m_kIncludes) {
        ZrRefPtr<ZrXmlNode> element = node->AddChild(NAME_INCLUDE);
        ZrGameStream::WriteStringAttribute(element.Get(), ATTRIBUTE_PATH, include->m_strPath);
        for (const BooleanDisabler& disabler : include->m_kDisablers) {
            ZrRefPtr<ZrXmlNode> child = element->AddChild(NAME_DISABLER);
            ZrGameStream::WriteStringAttribute(child.Get(), ATTRIBUTE_TYPE, disabler.m_strType);
            ZrGameStream::WriteStringAttribute(child.Get(), ATTRIBUTE_ENTITY, disabler.m_strEntity);
        }
        if (include->m_bHasEmitterCell) {
            ZrRefPtr<ZrXmlNode> cell = element->AddChild(NAME_EMITTER_CELL);
            ZrGameStream::WriteStringAttribute(cell.Get(), ATTRIBUTE_SCENE_OBJECT,
                                               include->m_kEmitterCell.m_strSceneObject);
            ZrGameStream::WriteBoolAttribute(cell.Get(), ATTRIBUTE_INTERNAL_PATH,
                                             include->m_kEmitterCell.m_bCalculateInternalPath);
        }
    }
    return true;
}

//-----------------------------------------------------------------------------
// Component
//-----------------------------------------------------------------------------

ZrSoundComponent::ZrSoundComponent() = default;

ZrSoundComponent::~ZrSoundComponent()
{
    m_kEmitter = nullptr;
    m_pPosition.reset();
    m_kIncludes.clear();
    m_kInternalPath = nullptr;
    m_kConfigurator = nullptr;
}

void ZrSoundComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new ZrSoundComponentDescriptor();
}

bool ZrSoundComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrDesignerEventComponent::StreamInit(descriptor, context))
        return false;
    auto* own = dynamic_cast<ZrSoundComponentDescriptor*>(descriptor);
    if (!own)
        return true;
    m_kIncludes = own->m_kIncludes;
    for (const ZrRefPtr<ZrSoundComponentDescriptor::Include>& include : m_kIncludes) {
        ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> loaded =
            ZrDesignerEventComplexPlayerConfigurator::LoadFromFile(ZrPath(include->m_strPath16));
        if (!loaded)
            continue;
        if (!m_kConfigurator)
            m_kConfigurator = loaded;
        else
            m_kConfigurator->AddChild(include->m_strPath, loaded.Get());
    }
    return true;
}

ZrDesignerEventSimplePlayer* ZrSoundComponent::GetPlayerByName(ZrLabel8 name)
{
    return m_kConfigurator ? m_kConfigurator->GetPlayerByLabel(name) : nullptr;
}

ZrDesignerEventSimplePlayer* ZrSoundComponent::GetPlayer(const ZrStringBase8& name)
{
    return m_kConfigurator ? m_kConfigurator->GetPlayer(name) : nullptr;
}

void ZrSoundComponent::SetUp()
{
    ZrEntity* owner = ZrEntity::DynamicCast(static_cast<ZrObject*>(GetOwner()));
    ZrActivity* activity = owner ? owner->GetActivity() : nullptr;
    ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    bool targeted = false;
    for (const ZrRefPtr<ZrSoundComponentDescriptor::Include>& include : m_kIncludes) {
        ZrDesignerEventComplexPlayerConfigurator* target = nullptr;
        if (!targeted) {
            target = m_kConfigurator.Get();
            if (target)
                target->SetOwner(owner ? owner->GetSceneObject() : nullptr);
        } else if (m_kConfigurator) {
            target = m_kConfigurator->GetChild(include->m_strPath);
        }
        if (!target)
            continue;
        targeted = true;
        for (const ZrSoundComponentDescriptor::BooleanDisabler& disabler : include->m_kDisablers) {
            if (disabler.m_uKind != ZrSoundComponentDescriptor::DISABLER_BUILDING || !interpreter)
                continue;
            ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(
                interpreter->TryGetLevelObject(ZrLabel8(disabler.m_strEntity)));
            if (!building)
                continue;
            m_kBuildings.push_back(ZrRefPtr<ZrBuildingEntity>(building));
            target->AddBlockingFlag(building->GetClosedFlag());
        }
        target->SetHearingDistance(g_fAudioHearingDistance);
        if (include->m_bHasEmitterCell && interpreter) {
            ZrSceneObject* emitter = ZrSceneObject::DynamicCast(
                interpreter->TryGetLevelObject(ZrLabel8(include->m_kEmitterCell.m_strSceneObject)));
            if (emitter) {
                m_kEmitter = emitter;
                if (!m_pPosition)
                    m_pPosition = std::make_unique<ZrVec3>(0.0f, 0.0f, 0.0f);
                if (include->m_kEmitterCell.m_bCalculateInternalPath)
                    m_kInternalPath = new ZrSoundComponentEmitterCellInternalPath(emitter);
                target->SetPositionSource(m_pPosition.get());
            }
        }
    }
    m_bNeedsSetUp = false;
    m_kIncludes.clear();
}

void ZrSoundComponent::SmoothPosition(f32 now)
{
    ZrDesignerEventManager* manager = ZrDesignerEventManager::Get();
    if (!m_kEmitter || !m_pPosition || !manager || !manager->GetListenerCamera())
        return;
    const ZrVec3 listener = manager->GetListenerPosition();
    const ZrVec3 emitter = m_kInternalPath ? m_kInternalPath->GetPosition(listener) : RootPosition(m_kEmitter.Get());
    const f32 dx = listener.m_fX - emitter.m_fX;
    const f32 dy = listener.m_fY - emitter.m_fY;
    // Horizontal only: a sound high above a near listener is near.
    const bool near = dx * dx + dy * dy < NEAR_SQUARED;
    // Mended: a sample time far behind (the first update, or updates that paused) starts the steps anew at the
    // emitter; stepping 0.3 s at a time from there would extrapolate far past it.
    if (!near && now - m_fSampleTime > 2.0f * SAMPLE_PERIOD) {
        m_vPreviousSample = emitter;
        m_vCurrentSample = emitter;
        m_fSampleTime = now;
    } else if (near || now - (m_fSampleTime + SAMPLE_PERIOD) >= FLT_EPSILON) {
        m_vPreviousSample = m_vCurrentSample;
        m_vCurrentSample = emitter;
        if (near) {
            m_vPreviousSample = m_vCurrentSample;
            m_fSampleTime = now;
        } else {
            m_fSampleTime += SAMPLE_PERIOD;
        }
    }
    const f32 step = (now - m_fSampleTime) / SAMPLE_PERIOD;
    const f32 f = step < 0.0f ? 0.0f : step > 1.0f ? 1.0f : step;
    *m_pPosition = ZrVec3(m_vPreviousSample.m_fX + f * (m_vCurrentSample.m_fX - m_vPreviousSample.m_fX),
                          m_vPreviousSample.m_fY + f * (m_vCurrentSample.m_fY - m_vPreviousSample.m_fY),
                          m_vPreviousSample.m_fZ + f * (m_vCurrentSample.m_fZ - m_vPreviousSample.m_fZ));
}

void ZrSoundComponent::Update(ZrUpdateContext& context)
{
    if (m_bNeedsSetUp) {
        SetUp();
        return;
    }
    SmoothPosition(context.GetUpdateTime());
    if (m_kConfigurator)
        m_kConfigurator->Update();
}
