// ZrAudioDirector: the configuration of players, the prepared configurators, sounds played and stopped by name,
// cross-fades through the events' volume modifiers, the building watches, the zoom's music volume and the four
// events.
#include "media/audio/ZrAudioDirector.h"

#include "app/ZrCamera.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "club/ZrBuildingActivityManager.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "game/flow/ZrPhaseDirector.h"
#include "io/ZrBadFilePath.h"
#include "match/ZrGameEvents.h"
#include "media/audio/ZrDesignerEvent.h"
#include "media/audio/ZrDesignerEventCategory.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventModifier.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "media/audio/ZrMediaEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGroundOrbitCameraController.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "screens/match/ZrMatchGuiManager.h"
#include "world/buildings/ZrBuildingEntity.h"

#include <cfloat>
#include <cmath>

namespace
{
constexpr u16 AUDIO_DIRECTOR_FLAGS = 6;
const ZrLabel8 LABEL_BEHAVIOUR("AudioDirectorBehaviour");
const ZrLabel8 LABEL_NORMAL_SCHEDULE("AudioDirectorNormalSchedule");
const ZrLabel8 LABEL_NONE("None");
const char16_t* const CONFIGURATION_PATH = u"Audio\\AudioDirectorConfig.xml";
const char* const NOT_PREPARED = "The player you are trying to use has not been prepared !!\n";
const ZrConstString8 CATEGORY_SFX("master\\sfx");
const ZrConstString8 CATEGORY_AMBIENT("master\\ambient");
const ZrConstString8 CATEGORY_TUTORIAL("master\\tutorial");
const ZrConstString8 CATEGORY_PLAYGROUND_MUSIC("master\\music\\playground");

ZrDesignerEventCategory* Category(const ZrStringBase8& path)
{
    ZrDesignerEventManager* manager = ZrDesignerEventManager::Get();
    return manager ? manager->GetCategory(path) : nullptr;
}

ZrDesignerEvent* EventOf(ZrDesignerEventSimplePlayer* player)
{
    return player ? player->GetEvent() : nullptr;
}
// The script methods, in registration order.
void BuildAudioDirector(ZrRttiGenericClass* type)
{
    using A = ZrAudioDirector;
    ZrRttiRegisterMethod<A, &A::PreparePlayer>(type, "PreparePlayer");
    ZrRttiRegisterMethod<A, &A::SetCategoryVolume>(type, "SetCategoryVolume");
    ZrRttiRegisterMethod<A, &A::ClosePlayer>(type, "ClosePlayer");
    ZrRttiRegisterMethod<A, &A::PlaySound>(type, "PlaySound");
    ZrRttiRegisterMethod<A, &A::StopSound>(type, "StopSound");
    ZrRttiRegisterMethod<A, &A::StopAllSounds>(type, "StopAllSounds");
    ZrRttiRegisterMethod<A, &A::CrossFadeSounds>(type, "CrossFadeSounds");
    ZrRttiRegisterMethod<A, &A::CreateCrossFadeSoundEvent>(type, "CreateCrossFadeSoundEvent");
    ZrRttiRegisterMethod<A, &A::CreateCrossFadeMusicActivityEvent>(type, "CreateCrossFadeMusicActivityEvent");
    ZrRttiRegisterMethod<A, &A::CreateCrossFadeAmbienceActivityEvent>(type, "CreateCrossFadeAmbienceActivityEvent");
    ZrRttiRegisterMethod<A, &A::CleanCrossFadeEvents>(type, "CleanCrossFadeEvents");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAudioDirector, "ZrAudioDirector", ZrDirector, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrAudioDirector, AUDIO_DIRECTOR_FLAGS, BuildAudioDirector)

// Holds the director's lock for one scope, unless the caller holds it already.
class ZrAudioDirector::LockScope
{
public:
    LockScope(ZrRecursiveLock& lock, bool held = false) : m_pLock(held ? nullptr : &lock)
    {
        if (m_pLock)
            m_pLock->Enter();
    }
    ~LockScope()
    {
        if (m_pLock)
            m_pLock->Leave();
    }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    ZrRecursiveLock* m_pLock;
};

//-----------------------------------------------------------------------------
// Cross-fade
//-----------------------------------------------------------------------------

ZrAudioDirectorCrossFade::ZrAudioDirectorCrossFade(ZrDesignerEventSimplePlayer* from, ZrDesignerEventSimplePlayer* to,
                                                   u32 duration, f32 overlap, bool music, bool ambience, i32 mode)
    : m_kFrom(from), m_kTo(to), m_uDuration(duration), m_iMode(mode), m_bMusic(music), m_bAmbience(ambience)
{
    const f64 overlapped = std::trunc(static_cast<f64>(duration) * static_cast<f64>(overlap));
    const u32 cut = overlapped <= 0.0 ? 0u : overlapped >= duration ? duration : static_cast<u32>(overlapped);
    m_uFadeInStart = duration - cut;
    m_kFromModifier = TakeModifier(from, m_bMadeFromModifier);
    m_kToModifier = TakeModifier(to, m_bMadeToModifier);
    m_iState = STATE_FADING_OUT;
    m_kFadeOutTimer.Start(duration);
    if (m_kFromModifier) {
        m_kFromModifier->FadeVolumeOut(duration, 1.0f);
        ZrUpdateContext context;
        m_kFromModifier->Update(context);
    }
}

ZrAudioDirectorCrossFade::~ZrAudioDirectorCrossFade() = default;

ZrDesignerEventModifier* ZrAudioDirectorCrossFade::TakeModifier(ZrDesignerEventSimplePlayer* player, bool& made)
{
    ZrDesignerEvent* event = EventOf(player);
    if (!event)
        return nullptr;
    if (ZrDesignerEventModifier* modifier = event->GetModifier())
        return modifier;
    made = true;
    return event->CreateModifier();
}

void ZrAudioDirectorCrossFade::ReleaseFromModifier()
{
    if (m_bMadeFromModifier)
        if (ZrDesignerEvent* event = EventOf(m_kFrom.Get()))
            if (event->GetModifier() == m_kFromModifier.Get())
                event->ReleaseModifier();
    m_bMadeFromModifier = false;
    m_kFromModifier = nullptr;
}

bool ZrAudioDirectorCrossFade::Update(f32 milliseconds)
{
    m_kFadeOutTimer.Advance(milliseconds);
    m_kFadeInTimer.Advance(milliseconds);
    const bool fadedOut = m_kFadeOutTimer.HasElapsed();
    if (fadedOut || (m_iState == STATE_FADING_OUT && m_kFadeOutTimer.GetElapsed() >= m_uFadeInStart)) {
        if (m_iState == STATE_FADING_OUT) {
            m_kFadeInTimer.Start(m_uDuration);
            if (m_kTo) {
                if (!m_kToModifier)
                    m_kToModifier = TakeModifier(m_kTo.Get(), m_bMadeToModifier);
                if (m_kToModifier)
                    m_kToModifier->FadeVolumeIn(m_uDuration, 1.0f);
                if (m_iMode == MODE_RESUME_NEW)
                    m_kTo->SetPaused(false);
                else
                    m_kTo->Play();
                if (m_kToModifier) {
                    ZrUpdateContext context;
                    m_kToModifier->Update(context);
                }
            }
            m_iState = STATE_FADING_IN;
        }
    }
    if (fadedOut && m_kFrom) {
        if (m_iMode == MODE_PAUSE_OLD) {
            if (!m_kFrom->IsPaused())
                m_kFrom->SetPaused(true);
        } else {
            ReleaseFromModifier();
            m_kFrom->Stop();
            m_kFrom = nullptr;
        }
    }
    return m_kFadeInTimer.HasElapsed() && m_iState == STATE_FADING_IN;
}

//-----------------------------------------------------------------------------
// Director
//-----------------------------------------------------------------------------

ZrAudioDirector::ZrAudioDirector() : ZrDirector("AudioDirector") {}

ZrAudioDirector::~ZrAudioDirector()
{
    Subscribe(false);
    m_kCrossFades.clear();
    m_kWatches.clear();
    m_kPrepared.clear();
}

ZrAudioDirector* ZrAudioDirector::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrAudioDirector*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrAudioDirector::OnTargetAttach()
{
    if (!ZrDirector::OnTargetAttach())
        return false;
    SetGomapBehaviour(LABEL_BEHAVIOUR);
    SetGomapSchedule(LABEL_NORMAL_SCHEDULE);
    LoadConfiguration(ZrPath(CONFIGURATION_PATH));
    Subscribe(true);
    return true;
}

bool ZrAudioDirector::OnTargetDetach(bool bulk)
{
    {
        LockScope lock(m_kLock);
        for (Prepared& prepared : m_kPrepared)
            if (prepared.m_kConfigurator)
                prepared.m_kConfigurator->StopAll();
        m_kWatches.clear();
        m_kCrossFades.clear();
        m_kPrepared.clear();
        m_bMusicFadeRunning = false;
        m_bAmbienceFadeRunning = false;
    }
    Subscribe(false);
    return ZrDirector::OnTargetDetach(bulk);
}

void ZrAudioDirector::Subscribe(bool subscribe)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || subscribe == m_bSubscribed)
        return;
    m_bSubscribed = subscribe;
    ZrEventId* ids[] = {&g_kEventGameDragAndDropEntitiesSelected, &g_kEventGuiShowModalWindows,
                        &g_kEventGuiRemoveModalWindows, &g_kEventEngineLevelLoaded};
    for (ZrEventId* id : ids) {
        const ZrEventDelegate delegate{this, &OnEvent};
        if (subscribe)
            events->Subscribe(id, delegate);
        else
            events->Unsubscribe(id, delegate);
    }
}

void ZrAudioDirector::OnEvent(void* self, const ZrEventMessage& message)
{
    auto* director = static_cast<ZrAudioDirector*>(self);
    const ZrEventId* id = message.GetEventId();
    if (id == &g_kEventGameDragAndDropEntitiesSelected)
        director->OnEntitiesSelected();
    else if (id == &g_kEventGuiShowModalWindows)
        director->OnModalWindowsShown();
    else if (id == &g_kEventGuiRemoveModalWindows)
        director->OnModalWindowsRemoved();
    else if (id == &g_kEventEngineLevelLoaded)
        director->OnLevelLoaded();
}

ZrLevel* ZrAudioDirector::GetDirectorLevel() const
{
    return GetLevel();
}

void ZrAudioDirector::Update(ZrUpdateContext& context)
{
    ZrDirector::Update(context);
    ZrLevel* level = GetDirectorLevel();
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    if (auto* orbit = dynamic_cast<ZrGroundOrbitCameraController*>(camera ? camera->GetActiveController() : nullptr))
        if (orbit->GetMaxZoomDistance() > 0.0f)
            SetCategoryVolume(ZrString8(CATEGORY_PLAYGROUND_MUSIC), orbit->GetZoomDistance() / orbit->GetMaxZoomDistance());
    LockScope lock(m_kLock);
    // A copy: a cross-fade started here may reach the watches' list through a script.
    std::vector<ZrRefPtr<ZrAudioDirectorWatchEvent>> watches = m_kWatches;
    for (ZrRefPtr<ZrAudioDirectorWatchEvent>& watch : watches) {
        if ((watch->m_bMusic && m_bMusicFadeRunning) || (watch->m_bAmbience && m_bAmbienceFadeRunning))
            continue;
        if (!PollWatch(*watch))
            continue;
        static const i32 REVERSED_MODE[3] = {0, 2, 1};
        ZrAudioDirectorCrossFade* fade =
            !watch->m_bLastValue
                ? CrossFadeSounds(watch->m_kFromPlayer, watch->m_kFromSound, watch->m_kToPlayer, watch->m_kToSound,
                                  watch->m_uDuration, watch->m_fOverlap, watch->m_bMusic, watch->m_bAmbience,
                                  watch->m_iMode, true)
                : CrossFadeSounds(watch->m_kToPlayer, watch->m_kToSound, watch->m_kFromPlayer, watch->m_kFromSound,
                                  watch->m_uDuration, watch->m_fOverlap, watch->m_bMusic, watch->m_bAmbience,
                                  watch->m_iMode >= 0 && watch->m_iMode < 3 ? REVERSED_MODE[watch->m_iMode]
                                                                            : watch->m_iMode,
                                  true);
        if (fade) {
            m_bMusicFadeRunning = watch->m_bMusic;
            m_bAmbienceFadeRunning = watch->m_bAmbience;
        }
    }
    const f32 elapsed = context.GetUpdateTimeDelta() * 1000.0f;
    for (size_t i = 0; i < m_kCrossFades.size();) {
        ZrRefPtr<ZrAudioDirectorCrossFade> fade = m_kCrossFades[i];
        if (!fade->Update(elapsed)) {
            ++i;
            continue;
        }
        if (fade->IsMusic())
            m_bMusicFadeRunning = false;
        if (fade->IsAmbience())
            m_bAmbienceFadeRunning = false;
        m_kCrossFades.erase(m_kCrossFades.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool ZrAudioDirector::LoadConfiguration(const ZrPath& path)
{
    const ZrString8 name = ZrToUtf8(path.ToString16());
    ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = manager ? manager->GetDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root) {
        ZR_LOG_ERROR("Error parsing %s. Last error = %s\n", name.CStr(),
                     manager ? "the document could not be read" : "no XML document manager");
        ZrReportBadFileAt(path, "it is not a well-formed XML document");
        return false;
    }
    if (!(root->GetName() == u"players")) {
        ZR_LOG_ERROR("Unexpected tag %s looking for <players />\n", ZrToUtf8(root->GetName()).CStr());
        return false;
    }
    LockScope lock(m_kLock);
    for (u32 i = root->GetChildCount(); i-- > 0;) {
        ZrXmlNode* child = root->GetChild(i);
        ZrString16 player;
        ZrString16 file;
        if (!child->GetAttribute(u"name", player) || !child->GetAttribute(u"value", file))
            break;
        const ZrLabel8 label(ZrToUtf8(player));
        bool replaced = false;
        for (Configured& configured : m_kConfigured) {
            if (configured.m_kPlayer == label) {
                configured.m_strPath = ZrToUtf8(file);
                replaced = true;
            }
        }
        if (!replaced)
            m_kConfigured.push_back(Configured{label, ZrToUtf8(file)});
    }
    return true;
}

ZrAudioDirector::Prepared* ZrAudioDirector::FindPrepared(ZrLabel8 player)
{
    for (Prepared& prepared : m_kPrepared)
        if (prepared.m_kPlayer == player)
            return &prepared;
    return nullptr;
}

const ZrAudioDirector::Prepared* ZrAudioDirector::FindPrepared(ZrLabel8 player) const
{
    for (const Prepared& prepared : m_kPrepared)
        if (prepared.m_kPlayer == player)
            return &prepared;
    return nullptr;
}

ZrDesignerEventComplexPlayerConfigurator* ZrAudioDirector::PreparePlayer(ZrLabel8 player)
{
    LockScope lock(m_kLock);
    if (Prepared* prepared = FindPrepared(player))
        return prepared->m_kConfigurator.Get();
    for (const Configured& configured : m_kConfigured) {
        if (configured.m_kPlayer != player)
            continue;
        // A file that fails stays prepared without a configurator: it is not tried again until closed.
        m_kPrepared.push_back(Prepared{
            player, ZrDesignerEventComplexPlayerConfigurator::LoadFromFile(
                        ZrPath(ZrString16().FromUtf8(configured.m_strPath)))});
        return m_kPrepared.back().m_kConfigurator.Get();
    }
    ZR_LOG_ERROR("%s", "The player you are trying to use is not defined in AudioDirectorConfig.xml !!\n");
    return nullptr;
}

void ZrAudioDirector::ClosePlayer(ZrLabel8 player)
{
    LockScope lock(m_kLock);
    for (auto it = m_kPrepared.begin(); it != m_kPrepared.end(); ++it) {
        if (it->m_kPlayer == player) {
            m_kPrepared.erase(it);
            return;
        }
    }
    ZR_LOG_ERROR("%s", "The player you are trying to close has not been prepared !!\n");
}

ZrDesignerEventSimplePlayer* ZrAudioDirector::FindSound(ZrLabel8 player, ZrLabel8 sound)
{
    Prepared* prepared = FindPrepared(player);
    if (!prepared) {
        ZR_LOG_ERROR("%s", NOT_PREPARED);
        return nullptr;
    }
    // Mended: a player whose file failed stays prepared without a configurator and is never dereferenced.
    return prepared->m_kConfigurator ? prepared->m_kConfigurator->GetPlayerByLabel(sound) : nullptr;
}

void ZrAudioDirector::SetCategoryVolume(const ZrString8& path, f32 volume)
{
    ZrDesignerEventCategory* category = Category(path);
    if (category && std::fabs(category->GetVolume() - volume) >= FLT_EPSILON)
        category->SetVolume(volume);
}

void ZrAudioDirector::PlaySound(ZrLabel8 player, ZrLabel8 sound)
{
    LockScope lock(m_kLock);
    if (ZrDesignerEventSimplePlayer* found = FindSound(player, sound))
        found->Play();
}

void ZrAudioDirector::StopSound(ZrLabel8 player, ZrLabel8 sound)
{
    LockScope lock(m_kLock);
    if (ZrDesignerEventSimplePlayer* found = FindSound(player, sound))
        found->Stop();
}

void ZrAudioDirector::StopAllSounds(ZrLabel8 player)
{
    LockScope lock(m_kLock);
    Prepared* prepared = FindPrepared(player);
    if (!prepared) {
        ZR_LOG_ERROR("%s", NOT_PREPARED);
        return;
    }
    if (prepared->m_kConfigurator)
        prepared->m_kConfigurator->StopAll();
}

ZrAudioDirectorCrossFade* ZrAudioDirector::CrossFadeSounds(ZrLabel8 fromPlayer, ZrLabel8 fromSound,
                                                           ZrLabel8 toPlayer, ZrLabel8 toSound, u32 duration,
                                                           f32 overlap, bool music, bool ambience, i32 mode,
                                                           bool lockHeld)
{
    LockScope lock(m_kLock, lockHeld);
    ZrDesignerEventSimplePlayer* from = FindSound(fromPlayer, fromSound);
    if (!from)
        return nullptr;
    ZrDesignerEventSimplePlayer* to = nullptr;
    if (toPlayer != LABEL_NONE) {
        to = FindSound(toPlayer, toSound);
        if (!to)
            return nullptr;
    }
    ZrRefPtr<ZrAudioDirectorCrossFade> fade(
        new ZrAudioDirectorCrossFade(from, to, duration, overlap, music, ambience, mode));
    m_kCrossFades.push_back(fade);
    return fade.Get();
}

ZrBuildingEntity* ZrAudioDirector::FindBuilding(ZrLabel8 building, bool* otherEntity) const
{
    ZrLevel* level = GetDirectorLevel();
    ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    ZrObject* object = interpreter ? interpreter->TryGetLevelObject(building) : nullptr;
    ZrBuildingEntity* found = ZrBuildingEntity::DynamicCast(object);
    if (otherEntity)
        *otherEntity = !found && ZrEntity::DynamicCast(object) != nullptr;
    return found;
}

void ZrAudioDirector::AddWatch(ZrAudioDirectorWatchEvent* watch, ZrLabel8 building)
{
    ZrRefPtr<ZrAudioDirectorWatchEvent> kept(watch);
    ZrBuildingEntity* found = FindBuilding(building, nullptr);
    if (!found)
        return;
    watch->m_kBuildingEntity = found;
    watch->m_bLastValue = *found->GetClosedFlag();
    LockScope lock(m_kLock);
    m_kWatches.push_back(kept);
}

void ZrAudioDirector::CreateCrossFadeSoundEvent(ZrLabel8 fromPlayer, ZrLabel8 fromSound, ZrLabel8 toPlayer,
                                                ZrLabel8 toSound, u32 duration, f32 overlap, ZrLabel8 building,
                                                i32 mode)
{
    auto* watch = new ZrAudioDirectorWatchEvent();
    watch->m_kFromPlayer = fromPlayer;
    watch->m_kFromSound = fromSound;
    watch->m_kToPlayer = toPlayer;
    watch->m_kToSound = toSound;
    watch->m_kBuilding = LABEL_NONE;
    watch->m_kActivity = LABEL_NONE;
    watch->m_uDuration = duration;
    watch->m_fOverlap = overlap;
    watch->m_iMode = mode;
    AddWatch(watch, building);
}

void ZrAudioDirector::CreateCrossFadeMusicActivityEvent(ZrLabel8 player, ZrLabel8 fromSound, ZrLabel8 toSound,
                                                        u32 duration, f32 overlap, ZrLabel8 building,
                                                        ZrLabel8 activity, i32 mode)
{
    auto* watch = new ZrAudioDirectorWatchEvent();
    watch->m_kFromPlayer = player;
    watch->m_kFromSound = fromSound;
    watch->m_kToPlayer = player;
    watch->m_kToSound = toSound;
    watch->m_kBuilding = building;
    watch->m_kActivity = activity;
    watch->m_uDuration = duration;
    watch->m_fOverlap = overlap;
    watch->m_iMode = mode;
    watch->m_pLevel = GetDirectorLevel();
    watch->m_bMusic = true;
    watch->m_bActivityWatch = true;
    AddWatch(watch, building);
}

void ZrAudioDirector::CreateCrossFadeAmbienceActivityEvent(ZrLabel8 player, ZrLabel8 fromSound, ZrLabel8 toSound,
                                                           u32 duration, f32 overlap, ZrLabel8 building,
                                                           ZrLabel8 activity, i32 mode)
{
    auto* watch = new ZrAudioDirectorWatchEvent();
    watch->m_kFromPlayer = player;
    watch->m_kFromSound = fromSound;
    watch->m_kToPlayer = player;
    watch->m_kToSound = toSound;
    watch->m_kBuilding = building;
    watch->m_kActivity = activity;
    watch->m_uDuration = duration;
    watch->m_fOverlap = overlap;
    watch->m_iMode = mode;
    watch->m_pLevel = GetDirectorLevel();
    watch->m_bAmbience = true;
    watch->m_bActivityWatch = true;
    AddWatch(watch, building);
}

void ZrAudioDirector::CleanCrossFadeEvents()
{
    LockScope lock(m_kLock);
    m_kWatches.clear();
}

bool ZrAudioDirector::PollWatch(ZrAudioDirectorWatchEvent& watch)
{
    if (watch.m_kBuilding != LABEL_NONE && watch.m_pLevel) {
        bool otherEntity = false;
        ZrBuildingEntity* found = FindBuilding(watch.m_kBuilding, &otherEntity);
        if (found)
            watch.m_kBuildingEntity = found;
        else if (!otherEntity)
            watch.m_kBuildingEntity = nullptr;
    }
    if (!watch.m_kBuildingEntity)
        return false;
    const bool value = *watch.m_kBuildingEntity->GetClosedFlag();
    const bool changed = value != watch.m_bLastValue;
    if (watch.m_bActivityWatch && changed) {
        if (!watch.m_pLevel)
            return changed;
        if (watch.m_kActivity == LABEL_NONE) {
            watch.m_bLastValue = value;
            return changed;
        }
        auto* activities = static_cast<ZrBuildingActivityManager*>(
            watch.m_pLevel->GetComponentByRtti(ZrBuildingActivityManager::GetStaticRtti()));
        ZrLabel8 current = activities ? activities->GetCurrentActivity(watch.m_kBuilding) : LABEL_NONE;
        if (current.m_uValue == 0)
            current = LABEL_NONE;
        if (current != watch.m_kActivity)
            return false;
        watch.m_bLastValue = value;
        return changed;
    }
    watch.m_bLastValue = value;
    return changed;
}

void ZrAudioDirector::FadeOutPlayer(ZrLabel8 player, u32 milliseconds)
{
    ZrDesignerEventComplexPlayerConfigurator* configurator = nullptr;
    {
        LockScope lock(m_kLock);
        Prepared* prepared = FindPrepared(player);
        configurator = prepared ? prepared->m_kConfigurator.Get() : nullptr;
    }
    // Mended: a prepared player whose file failed has no configurator to hand sounds back.
    if (configurator)
        configurator->FadeOutPlayers(this, player, milliseconds);
}

void ZrAudioDirector::FadeOutSound(ZrLabel8 player, ZrDesignerEventSimplePlayer* sound, u32 milliseconds)
{
    if (!sound || player == LABEL_NONE)
        return;
    m_kFadeOuts.push_back(FadeOut{player, sound->GetNameLabel(), milliseconds});
    CrossFadeSounds(player, sound->GetNameLabel(), LABEL_NONE, LABEL_NONE, milliseconds, 0.0f, true, false, 0, false);
}

//-----------------------------------------------------------------------------
// Events
//-----------------------------------------------------------------------------

void ZrAudioDirector::OnEntitiesSelected()
{
    ZrDesignerEventManager* manager = ZrDesignerEventManager::Get();
    ZrDesignerEventComplexPlayerConfigurator* root = manager ? manager->GetPlayerConfigurator() : nullptr;
    if (ZrDesignerEventSimplePlayer* pick = root ? root->GetPlayer(g_kPlayerPickSound) : nullptr)
        pick->Play();
}

void ZrAudioDirector::OnModalWindowsShown()
{
    if (ZrDesignerEventCategory* sfx = Category(CATEGORY_SFX)) {
        ZrLevel* level = GetDirectorLevel();
        ZrGameTimer* timer = level ? level->GetGameTimer() : nullptr;
        if (timer && timer->IsPaused()) {
            sfx->SetPaused(true);
        } else {
            sfx->SetVolumeLock(false);
            sfx->SetVolume(g_fAudioSfxVolume * g_fAudioSfxVolumeModalwindowFactor);
            sfx->SetVolumeLock(true);
        }
    }
    // Tutorial voices wait while the day's own interface is up under the modal windows.
    ZrDesignerEventCategory* tutorial = Category(CATEGORY_TUTORIAL);
    ZrLevel* level = GetDirectorLevel();
    const ZrPhaseDirector* phase = level ? ZrPhaseDirector::FindInLevel(level) : nullptr;
    if (!tutorial || !phase)
        return;
    bool shown = false;
    if (phase->GetDayType() == ZrPhaseDirector::DAYTYPE_PLAYGROUND) {
        const auto* gui =
            static_cast<const ZrPlaygroundGuiManager*>(level->GetComponentByRtti(ZrPlaygroundGuiManager::GetStaticRtti()));
        shown = gui && gui->AreInterfacesOpen();
    } else if (phase->GetDayType() == ZrPhaseDirector::DAYTYPE_MATCH) {
        const ZrMatchGuiManager* gui = ZrMatchGuiManager::FindInLevel(level);
        shown = gui && gui->IsGuiVisible();
    }
    if (shown)
        tutorial->SetPaused(true);
}

void ZrAudioDirector::OnModalWindowsRemoved()
{
    if (ZrDesignerEventCategory* sfx = Category(CATEGORY_SFX)) {
        sfx->SetPaused(false);
        sfx->SetVolumeLock(false);
        sfx->SetVolume(g_fAudioSfxVolume);
    }
    if (ZrDesignerEventCategory* tutorial = Category(CATEGORY_TUTORIAL))
        tutorial->SetPaused(false);
}

void ZrAudioDirector::OnLevelLoaded()
{
    for (const ZrConstString8& path : {CATEGORY_SFX, CATEGORY_AMBIENT})
        if (ZrDesignerEventCategory* category = Category(path))
            category->SetMute(false);
}
