// ZrDialogueComponent: starting and ending a talk with a person, the dialogue camera's point and the input state.
#include "career/dialogue/ZrDialogueComponent.h"

#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "career/ZrGameClassIndex.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "club/ZrGameEvents.h"
#include "club/sentences/ZrDialogueSentenceFile.h"
#include "core/ZrLogger.h"
#include "gui/ZrGuiInterface.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "screens/club/ZrGuiCameraController.h"

namespace
{
constexpr u16 COMPONENT_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;

struct Channel
{
    const char* m_pName;
    u32 m_uBit;
    bool m_bSwitchedOff;
};
// The input channels the dialogue saves, and which of them it switches off.
const Channel CHANNELS[] = {
    {"DRAG_AND_DROP", ZrDialogueComponent::SAVED_DRAG_AND_DROP, true},
    {"INTERFACE", ZrDialogueComponent::SAVED_INTERFACE, true},
    {"INTERFACE_OBJECT_CONTEXT", ZrDialogueComponent::SAVED_INTERFACE_OBJECT_CONTEXT, true},
    {"CAMERA", ZrDialogueComponent::SAVED_CAMERA, true},
    {"INPUT_EVENTS", ZrDialogueComponent::SAVED_INPUT_EVENTS, false},
};

ZrInputChannel* FindChannel(const char* name)
{
    ZrInputManager* input = ZrInputManager::Instance();
    return input ? input->FindChannelByName(ZrString8(name)) : nullptr;
}

void PostRequest(ZrEventId* id, ZrEntity* person)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events)
        return;
    ZrEventMessage message(id, person);
    if (!events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDialogueComponent, "ZrDialogueComponent", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrDialogueComponent, COMPONENT_FLAGS, nullptr)

ZrDialogueComponent::ZrDialogueComponent()
{
    // A file that cannot be read leaves the lists as the reader left them; the component still works.
    LoadDialogueSentences(ZrPath(u"Scripts\\Dialogue\\Dialogue.xml"), m_kTexts);
}

ZrDialogueComponent::~ZrDialogueComponent() = default;

bool ZrDialogueComponent::StartDialogue(ZrEntity* person)
{
    ZrPersonAiComponent* ai = person ? ZrPersonAiComponent::FindIn(person) : nullptr;
    if (!ai)
        return false;
    ZrGomapMessageManager::Get().SendMessage(ZrLabel8("TryDialogue"), this, person);
    if (!ai->AcceptsDialogue())
        return false;
    PostRequest(&g_kEventGameRequestDialogueStart, person);
    if (!ai->GoDialogue())
        return false;
    m_pPerson = person;
    ai->StopCurrentState(0);
    ZrGomapMessageManager::Get().SendMessage(ZrLabel8("StartDialogue"), this, person);
    m_bBalloonPending = true;
    m_bDialogueRunning = true;
    SaveAndSwitchOffInput();
    m_bCameraMoveStarted = false;
    return true;
}

void ZrDialogueComponent::EndDialogue()
{
    PostRequest(&g_kEventGameRequestDialogueEnd, nullptr);
    if (m_pCameraController)
        m_pCameraController->StartMoveToCameraPoint();
    if (ZrPersonAiComponent* ai = m_pPerson ? ZrPersonAiComponent::FindIn(m_pPerson) : nullptr)
        ai->LeaveDialogue();
    m_bDialogueRunning = false;
    m_bBalloonPending = false;
    RestoreInput();
    m_bCameraMoveStarted = false;
}

ZrVec3 ZrDialogueComponent::ComputeEyePoint(const ZrVec3& p, const ZrVec3& f)
{
    return ZrVec3(p.m_fX + f.m_fX * g_fDialogueCamOffset, p.m_fY + f.m_fY * g_fDialogueCamOffset,
                  p.m_fZ + g_fDialogueCamHeight + f.m_fZ * g_fDialogueCamOffset);
}

u32 ZrDialogueComponent::GetPitchIndex(const ZrStringBase8& text)
{
    const ZrString8 pitch(text);
    const char* const names[] = {"badPitch", "normalPitch", "goodPitch"};
    for (u32 i = 0; i < 3; ++i)
        if (pitch == ZrString8(names[i]))
            return i;
    return 3;
}

void ZrDialogueComponent::SaveAndSwitchOffInput()
{
    if (m_uSavedInput & SAVED)
        return;
    m_uSavedInput = SAVED;
    for (const Channel& channel : CHANNELS) {
        ZrInputChannel* input = FindChannel(channel.m_pName);
        if (input && input->IsEnabled())
            m_uSavedInput |= channel.m_uBit;
        if (input && channel.m_bSwitchedOff)
            input->SetEnabled(false);
    }
}

void ZrDialogueComponent::RestoreInput()
{
    if (!(m_uSavedInput & SAVED))
        return;
    for (const Channel& channel : CHANNELS)
        if (ZrInputChannel* input = FindChannel(channel.m_pName))
            input->SetEnabled((m_uSavedInput & channel.m_uBit) != 0);
    m_uSavedInput = 0;
}
