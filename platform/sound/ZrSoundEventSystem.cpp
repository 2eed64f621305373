// ZrSoundEventSystem: the event system's state, the project load through the file callbacks, the instances' clock
// and callbacks, and what they give the output backend: the device's choice, a voice per started instance, the
// listener, a stream per user-sound channel.
//
// Sections: memory hooks; state; devices; files; instances; categories; projects; test hooks (public); low-level
// system; event system; projects and groups; events and instances; parameters and categories; user sounds and
// channels; streaming sources of user sounds on a device.
#include "platform/sound/ZrSoundEventSystem.h"

#include "platform/sound/ZrSoundBackend.h"
#include "platform/sound/ZrSoundProjectReader.h"
#include "platform/sound/ZrSoundSampleReader.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace ZrSound
{
//-----------------------------------------------------------------------------
// memory hooks
//-----------------------------------------------------------------------------
namespace
{
void* DefaultAlloc(u32 size, u32)
{
    return std::malloc(size);
}
void* DefaultRealloc(void* pointer, u32 size, u32)
{
    return std::realloc(pointer, size);
}
void DefaultFree(void* pointer, u32)
{
    std::free(pointer);
}
MemoryAlloc s_pAlloc = DefaultAlloc;
MemoryRealloc s_pRealloc = DefaultRealloc;
MemoryFree s_pFree = DefaultFree;
LogSink s_pLogSink = nullptr;
} // namespace

void Log(i32 level, const char* format, ...)
{
    if (!s_pLogSink)
        return;
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    s_pLogSink(level, text);
}

i32 Memory_Initialize(void*, i32, MemoryAlloc alloc, MemoryRealloc realloc, MemoryFree free, u32)
{
    if (alloc)
        s_pAlloc = alloc;
    if (realloc)
        s_pRealloc = realloc;
    if (free)
        s_pFree = free;
    return RESULT_OK;
}

void* Allocate(size_t size)
{
    void* memory = s_pAlloc(static_cast<u32>(size ? size : 1), 0);
    if (!memory) {
        static const char s_aText[] = "sound system: out of memory\n";
        std::fwrite(s_aText, 1, sizeof(s_aText) - 1, stderr);
        std::abort();
    }
    return memory;
}

void Free(void* pointer)
{
    if (pointer)
        s_pFree(pointer, 0);
}

void SetLogSink(LogSink sink)
{
    s_pLogSink = sink;
}

//-----------------------------------------------------------------------------
// state
//-----------------------------------------------------------------------------
struct SampleState
{
    SampleData m_kData;
    u32 m_uBuffer = 0;
    bool m_bLoaded = false;
};

struct TemplateState;

struct InstanceState : public Allocated
{
    // What the update reads of every playing instance comes first, together.
    bool m_bInfoOnly = false;
    bool m_bPlaying = false;
    bool m_bPaused = false;
    bool m_bVoicePaused = false;
    // Taken at the start: the sample stays loaded while the instance plays.
    bool m_bLoop = false;
    f32 m_fVolume = 1.0f;
    f32 m_fPitch = 1.0f;
    // The template's fixed parts, copied at creation so that the update's mix reads the instance alone.
    f32 m_fEventVolume = 1.0f;
    EventCategory* m_pCategory = nullptr;
    f64 m_dElapsed = 0.0;
    f64 m_dLength = 0.0;
    u32 m_uVoice = 0;
    TemplateState* m_pTemplate = nullptr;
    Event* m_pHandle = nullptr;
    f32 m_fStartOffset = 0.0f;
    i32 m_iMode = MODE_3D;
    u64 m_uSerial = 0;
    u64 m_uStartSerial = 0;
    Vector m_kPosition{0, 0, 0};
    Vector m_kVelocity{0, 0, 0};
    Vector m_kOrientation{0, 0, 1};
    EventCallback m_pCallback = nullptr;
    void* m_pCallbackData = nullptr;
    void* m_pUserData = nullptr;
    Vector_<EventParameter*> m_kParameters;
    // What the voice was last given of the mix: the update touches the voice only when the mix changed.
    f32 m_fAppliedGain = -1.0f;
    f32 m_fAppliedPitch = -1.0f;
    f32 m_fAppliedRolloff = -1.0f;
};

struct GroupState : public Allocated
{
    u32 m_uDefinition = 0;
    GroupState* m_pParent = nullptr;
    Vector_<GroupState*> m_kChildren;
    Vector_<TemplateState*> m_kEvents;
    EventGroup m_kHandle;
};

struct TemplateState : public Allocated
{
    const ProjectEvent* m_pDefinition = nullptr;
    struct ProjectState* m_pProject = nullptr;
    GroupState* m_pGroup = nullptr;
    EventCategory* m_pCategory = nullptr;
    i32 m_iMode = MODE_3D;
    f32 m_fStartOffset = 0.0f;
    Event* m_pInfo = nullptr;
    Vector_<InstanceState*> m_kInstances;
};

struct ProjectState : public Allocated
{
    SystemState* m_pSystem = nullptr;
    ProjectData m_kData;
    Vector_<GroupState*> m_kGroups; // by definition index
    Vector_<TemplateState*> m_kTemplates;
    Vector_<Vector_<SampleState>> m_kSamples; // [bank][sample]
    EventProject m_kHandle;
    void* m_pUserData = nullptr;
};

struct SystemState : public Allocated
{
    System m_kSystem;
    EventSystem m_kEventSystem;
    SystemCallback m_pCallback = nullptr;
    FileOpen m_pOpen = nullptr;
    FileClose m_pClose = nullptr;
    FileRead m_pRead = nullptr;
    FileSeek m_pSeek = nullptr;
    u32 m_uBlock = 2048;
    bool m_bProbed = false;
    bool m_bTestDrivers = false;
    Vector_<Device> m_kDrivers;
    i32 m_iOutput = OUTPUT_AUTODETECT;
    i32 m_iDriver = 0;
    i32 m_iSpeakerMode = SPEAKERMODE_STEREO;
    u32 m_uDspLength = 1024;
    i32 m_iDspCount = 4;
    i32 m_iSoftwareRate = 48000;
    bool m_bInitialized = false;
    // The null backend until a device opens.
    Backend* m_pBackend = nullptr;
    f32 m_fDoppler = 1.0f;
    f32 m_fDistanceFactor = 1.0f;
    f32 m_fRolloff = 1.0f;
    EventCategory* m_pMaster = nullptr;
    Vector_<ProjectState*> m_kProjects;
    Vector_<InstanceState*> m_kPlaying;
    Vector_<EventReverb*> m_kReverbs;
    // The user sounds and their channels; the video worker reaches them as well.
    std::recursive_mutex m_kUserLock;
    Vector_<Sound*> m_kSounds;
    Vector_<Channel*> m_kChannels;
    Vector m_kListener[4] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    String m_strMediaPath;
    f64 m_dLastClock = 0.0;
    u64 m_uSerials = 0;
};

namespace
{
using HookedState::Forced;
using HookedState::Now;

//-----------------------------------------------------------------------------
// devices
//-----------------------------------------------------------------------------
void Probe(SystemState& state)
{
    if (state.m_bProbed)
        return;
    state.m_bProbed = true;
    if (HookedState::GetStandInDevices(state.m_kDrivers)) {
        state.m_bTestDrivers = true;
        return;
    }
    Backend* probe = MakeOpenAlBackend();
    probe->ListDevices(state.m_kDrivers);
    delete probe;
}

bool PlaysOnDevice(const SystemState& state)
{
    return state.m_pBackend->Sounds();
}

void EndStream(Channel& channel);
void FeedStream(Channel& channel);

void CloseDevice(SystemState& state)
{
    {
        std::lock_guard<std::recursive_mutex> guard(state.m_kUserLock);
        for (Channel* channel : state.m_kChannels)
            EndStream(*channel);
    }
    state.m_pBackend->Close();
}

//-----------------------------------------------------------------------------
// files
//-----------------------------------------------------------------------------
i32 ReadWhole(SystemState& state, const char* name, u32 limit, Vector_<u8>& out)
{
    out.clear();
    if (!state.m_pOpen || !state.m_pRead || !state.m_pClose)
        return RESULT_ERR_UNINITIALIZED;
    u32 size = 0;
    void* handle = nullptr;
    void* user = nullptr;
    i32 result = state.m_pOpen(name, 0, &size, &handle, &user);
    if (result != RESULT_OK)
        return result;
    if (size > limit) {
        state.m_pClose(handle, user);
        return RESULT_ERR_FILE_BAD;
    }
    out.resize(size);
    u32 total = 0;
    while (total < size) {
        const u32 ask = size - total < state.m_uBlock ? size - total : state.m_uBlock;
        u32 got = 0;
        result = state.m_pRead(handle, out.data() + total, ask, &got, user);
        if (got > ask)
            got = ask;
        total += got;
        if (result == RESULT_ERR_FILE_EOF || (result == RESULT_OK && got == 0))
            break;
        if (result != RESULT_OK) {
            state.m_pClose(handle, user);
            out.clear();
            return result;
        }
    }
    state.m_pClose(handle, user);
    out.resize(total);
    return total == size ? RESULT_OK : RESULT_ERR_FILE_BAD;
}

SampleState& SampleOf(TemplateState& tmpl)
{
    return tmpl.m_pProject->m_kSamples[tmpl.m_pDefinition->m_uBank][tmpl.m_pDefinition->m_uSample];
}

bool HasSample(const TemplateState& tmpl)
{
    return tmpl.m_pDefinition->m_uBank != NO_INDEX;
}

i32 EnsureLoaded(TemplateState& tmpl)
{
    if (!HasSample(tmpl))
        return RESULT_OK;
    SampleState& sample = SampleOf(tmpl);
    if (sample.m_bLoaded)
        return RESULT_OK;
    SystemState& state = *tmpl.m_pProject->m_pSystem;
    const ProjectSample& definition =
        tmpl.m_pProject->m_kData.m_kBanks[tmpl.m_pDefinition->m_uBank].m_kSamples[tmpl.m_pDefinition->m_uSample];
    if (!IsSafeRelativeName(definition.m_strFile.c_str()))
        return RESULT_ERR_FILE_NOTFOUND;
    String path = state.m_strMediaPath;
    path += definition.m_strFile;
    Vector_<u8> bytes;
    i32 result = ReadWhole(state, path.c_str(), 256u << 20, bytes);
    if (result != RESULT_OK)
        return result;
    const char* error = "";
    result = definition.m_bStream ? ReadOgg(bytes.data(), static_cast<u32>(bytes.size()), sample.m_kData, &error)
                                  : ReadWav(bytes.data(), static_cast<u32>(bytes.size()), sample.m_kData, &error);
    if (result != RESULT_OK) {
        Log(3, "Sound sample %s refused: %s\n", path.c_str(), error);
        return result;
    }
    if (PlaysOnDevice(state)) {
        Backend& backend = *state.m_pBackend;
        sample.m_uBuffer = backend.MakeBuffer();
        if (sample.m_uBuffer &&
            !backend.FillBuffer(sample.m_uBuffer, sample.m_kData.m_uChannels, false, sample.m_kData.m_kPcm.data(),
                                static_cast<u32>(sample.m_kData.m_kPcm.size() * sizeof(i16)), sample.m_kData.m_uRate)) {
            backend.DeleteBuffer(sample.m_uBuffer);
            sample.m_uBuffer = 0;
        }
    }
    sample.m_bLoaded = true;
    return RESULT_OK;
}

void UnloadSample(SystemState& state, SampleState& sample)
{
    if (sample.m_uBuffer)
        state.m_pBackend->DeleteBuffer(sample.m_uBuffer);
    sample.m_uBuffer = 0;
    sample.m_kData = SampleData();
    sample.m_bLoaded = false;
}

f64 LengthSeconds(TemplateState& tmpl)
{
    if (!HasSample(tmpl) || EnsureLoaded(tmpl) != RESULT_OK)
        return 0.0;
    const SampleData& data = SampleOf(tmpl).m_kData;
    return data.m_uRate ? static_cast<f64>(data.m_uFrames) / data.m_uRate : 0.0;
}

//-----------------------------------------------------------------------------
// instances
//-----------------------------------------------------------------------------
struct Mix
{
    f32 m_fGain;
    f32 m_fPitch;
    bool m_bPaused;
};

// Moved on by every change to a category's volume, pitch, pause, mute or place in the tree.
u32 g_uCategoryRevision = 1;

void MultiplyOutChain(EventCategory& category)
{
    f32 gain = 1.0f, pitch = 1.0f;
    bool paused = false;
    for (const EventCategory* c = &category; c; c = c->m_pParent) {
        gain *= c->m_bMute ? 0.0f : c->m_fVolume;
        pitch *= c->m_fPitch;
        paused = paused || c->m_bPaused;
    }
    category.m_fChainGain = gain;
    category.m_fChainPitch = pitch;
    category.m_bChainPaused = paused;
    category.m_uChainRevision = g_uCategoryRevision;
}

// Every playing instance's mix each update: the category chain is multiplied out once per change, not per instance.
Mix MixOf(const InstanceState& instance)
{
    Mix mix{instance.m_fVolume * instance.m_fEventVolume, instance.m_fPitch, instance.m_bPaused};
    if (EventCategory* category = instance.m_pCategory) {
        if (category->m_uChainRevision != g_uCategoryRevision)
            MultiplyOutChain(*category);
        mix.m_fGain *= category->m_fChainGain;
        mix.m_fPitch *= category->m_fChainPitch;
        mix.m_bPaused = mix.m_bPaused || category->m_bChainPaused;
    }
    return mix;
}

void ApplyMix(SystemState& state, InstanceState& instance, const Mix& mix)
{
    instance.m_fAppliedGain = mix.m_fGain;
    instance.m_fAppliedPitch = mix.m_fPitch;
    instance.m_fAppliedRolloff = state.m_fRolloff;
    Backend& backend = *state.m_pBackend;
    backend.SetVoiceMix(instance.m_uVoice, mix.m_fGain, mix.m_fPitch > 0.0f ? mix.m_fPitch : 0.0001f, state.m_fRolloff);
    if (mix.m_bPaused != instance.m_bVoicePaused) {
        instance.m_bVoicePaused = mix.m_bPaused;
        backend.SetVoicePlaying(instance.m_uVoice, !mix.m_bPaused);
    }
}

bool MixChanged(const SystemState& state, const InstanceState& instance, const Mix& mix)
{
    return mix.m_fGain != instance.m_fAppliedGain || mix.m_fPitch != instance.m_fAppliedPitch ||
           state.m_fRolloff != instance.m_fAppliedRolloff || mix.m_bPaused != instance.m_bVoicePaused;
}

void ApplyToSource(SystemState& state, InstanceState& instance)
{
    if (!instance.m_uVoice)
        return;
    const Mix mix = MixOf(instance);
    if (MixChanged(state, instance, mix))
        ApplyMix(state, instance, mix);
    static const Vector s_kOrigin{0.0f, 0.0f, 0.0f};
    if (instance.m_iMode == MODE_2D)
        state.m_pBackend->PlaceVoice(instance.m_uVoice, true, s_kOrigin, s_kOrigin);
    else
        state.m_pBackend->PlaceVoice(instance.m_uVoice, false, instance.m_kPosition, instance.m_kVelocity);
}

void RemovePlaying(SystemState& state, InstanceState& instance)
{
    for (size_t i = 0; i < state.m_kPlaying.size(); ++i)
        if (state.m_kPlaying[i] == &instance) {
            state.m_kPlaying.erase(state.m_kPlaying.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    if (instance.m_uVoice) {
        state.m_pBackend->ReleaseVoice(instance.m_uVoice);
        instance.m_uVoice = 0;
    }
    instance.m_bPlaying = false;
    instance.m_bVoicePaused = false;
}

bool IsLive(SystemState& state, InstanceState* instance, u64 serial)
{
    for (InstanceState* playing : state.m_kPlaying)
        if (playing == instance)
            return instance->m_uSerial == serial;
    return false;
}

// Stops a playing instance and, when it has a callback, tells it; the callback may do anything to the system,
// releasing the instance among it.
void EndInstance(InstanceState& instance, u32 type)
{
    SystemState& state = *instance.m_pTemplate->m_pProject->m_pSystem;
    RemovePlaying(state, instance);
    TemplateState* tmpl = instance.m_pTemplate;
    InstanceState* self = &instance;
    const u64 serial = instance.m_uSerial;
    if (instance.m_pCallback)
        instance.m_pCallback(instance.m_pHandle, type, nullptr, nullptr, instance.m_pCallbackData);
    // A stolen instance has ended as well: a handler that kept it and its callback hears that too.
    if (type == EVENT_CALLBACK_STOLEN) {
        bool alive = false;
        for (InstanceState* other : tmpl->m_kInstances)
            alive = alive || (other == self && other->m_uSerial == serial);
        if (alive && self->m_pCallback)
            self->m_pCallback(self->m_pHandle, EVENT_CALLBACK_EVENTFINISHED, nullptr, nullptr, self->m_pCallbackData);
    }
}

InstanceState* NewInstance(TemplateState& tmpl, bool infoOnly)
{
    InstanceState* instance = new InstanceState();
    instance->m_pTemplate = &tmpl;
    instance->m_bInfoOnly = infoOnly;
    instance->m_iMode = tmpl.m_iMode;
    instance->m_fEventVolume = tmpl.m_pDefinition->m_fVolume;
    instance->m_pCategory = tmpl.m_pCategory;
    instance->m_uSerial = ++tmpl.m_pProject->m_pSystem->m_uSerials;
    instance->m_pHandle = new Event();
    instance->m_pHandle->m_pState = instance;
    for (u32 i = 0; i < tmpl.m_pDefinition->m_kParameters.size(); ++i) {
        EventParameter* parameter = new EventParameter();
        parameter->m_uIndex = i;
        parameter->m_pDefinition = &tmpl.m_pDefinition->m_kParameters[i];
        parameter->m_fMin = parameter->m_pDefinition->m_fMin;
        parameter->m_fMax = parameter->m_pDefinition->m_fMax;
        parameter->m_fValue = parameter->m_fMin;
        instance->m_kParameters.push_back(parameter);
    }
    if (!infoOnly)
        tmpl.m_kInstances.push_back(instance);
    return instance;
}

void DeleteInstance(InstanceState* instance)
{
    SystemState& state = *instance->m_pTemplate->m_pProject->m_pSystem;
    RemovePlaying(state, *instance);
    Vector_<InstanceState*>& list = instance->m_pTemplate->m_kInstances;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == instance) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    if (instance->m_pTemplate->m_pInfo == instance->m_pHandle)
        instance->m_pTemplate->m_pInfo = nullptr;
    for (EventParameter* parameter : instance->m_kParameters)
        delete parameter;
    delete instance->m_pHandle;
    delete instance;
}

Event* InfoHandle(TemplateState& tmpl)
{
    if (!tmpl.m_pInfo)
        tmpl.m_pInfo = NewInstance(tmpl, true)->m_pHandle;
    return tmpl.m_pInfo;
}

//-----------------------------------------------------------------------------
// categories
//-----------------------------------------------------------------------------
EventCategory* NewCategory(const String& name, EventCategory* parent)
{
    EventCategory* category = new EventCategory();
    category->m_strName = name;
    category->m_pParent = parent;
    ++g_uCategoryRevision;
    category->m_pChannelGroup = new ChannelGroup();
    category->m_pChannelGroup->m_pCategory = category;
    if (parent) {
        category->m_iIndex = static_cast<i32>(parent->m_kChildren.size());
        parent->m_kChildren.push_back(category);
    }
    return category;
}

void DeleteCategory(EventCategory* category)
{
    ++g_uCategoryRevision;
    for (EventCategory* child : category->m_kChildren)
        DeleteCategory(child);
    delete category->m_pChannelGroup;
    delete category;
}

EventCategory* FindChild(EventCategory* parent, const char* name)
{
    for (EventCategory* child : parent->m_kChildren)
        if (child->m_strName == name)
            return child;
    return nullptr;
}

EventCategory* FindAnywhere(EventCategory* root, const char* name)
{
    for (EventCategory* child : root->m_kChildren) {
        if (child->m_strName == name)
            return child;
        if (EventCategory* found = FindAnywhere(child, name))
            return found;
    }
    return nullptr;
}

//-----------------------------------------------------------------------------
// projects
//-----------------------------------------------------------------------------
void DeleteProject(ProjectState* project)
{
    SystemState& state = *project->m_pSystem;
    for (TemplateState* tmpl : project->m_kTemplates) {
        while (!tmpl->m_kInstances.empty())
            DeleteInstance(tmpl->m_kInstances.back());
        if (tmpl->m_pInfo)
            DeleteInstance(tmpl->m_pInfo->m_pState);
        delete tmpl;
    }
    for (GroupState* group : project->m_kGroups)
        delete group;
    for (Vector_<SampleState>& bank : project->m_kSamples)
        for (SampleState& sample : bank)
            UnloadSample(state, sample);
    for (size_t i = 0; i < state.m_kProjects.size(); ++i)
        if (state.m_kProjects[i] == project) {
            state.m_kProjects.erase(state.m_kProjects.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    delete project;
}

ProjectState* BuildProject(SystemState& state, ProjectData& data)
{
    ProjectState* project = new ProjectState();
    project->m_pSystem = &state;
    project->m_kData = std::move(data);
    project->m_kHandle.m_pState = project;
    const ProjectData& definition = project->m_kData;
    // The project's categories join the system's one tree.
    Vector_<EventCategory*> categories(definition.m_kCategories.size(), nullptr);
    for (size_t i = 0; i < definition.m_kCategories.size(); ++i) {
        const ProjectCategory& category = definition.m_kCategories[i];
        if (category.m_uParent == NO_INDEX) {
            categories[i] = state.m_pMaster;
            continue;
        }
        EventCategory* parent = categories[category.m_uParent];
        EventCategory* existing = FindChild(parent, category.m_strName.c_str());
        categories[i] = existing ? existing : NewCategory(category.m_strName, parent);
    }
    project->m_kSamples.resize(definition.m_kBanks.size());
    for (size_t b = 0; b < definition.m_kBanks.size(); ++b)
        project->m_kSamples[b].resize(definition.m_kBanks[b].m_kSamples.size());
    for (size_t g = 0; g < definition.m_kGroups.size(); ++g) {
        GroupState* group = new GroupState();
        group->m_uDefinition = static_cast<u32>(g);
        group->m_kHandle.m_pGroup = group;
        group->m_kHandle.m_pProject = project;
        project->m_kGroups.push_back(group);
        const u32 parent = definition.m_kGroups[g].m_uParent;
        if (parent != NO_INDEX) {
            group->m_pParent = project->m_kGroups[parent];
            group->m_pParent->m_kChildren.push_back(group);
        }
    }
    for (const ProjectEvent& event : definition.m_kEvents) {
        TemplateState* tmpl = new TemplateState();
        tmpl->m_pDefinition = &event;
        tmpl->m_pProject = project;
        tmpl->m_pGroup = project->m_kGroups[event.m_uGroup];
        tmpl->m_pCategory = categories[event.m_uCategory];
        tmpl->m_iMode = event.m_iMode;
        tmpl->m_pGroup->m_kEvents.push_back(tmpl);
        project->m_kTemplates.push_back(tmpl);
    }
    state.m_kProjects.push_back(project);
    return project;
}

const String& GroupName(const GroupState& group, const ProjectState& project)
{
    return project.m_kData.m_kGroups[group.m_uDefinition].m_strName;
}

i32 GroupAt(const Vector_<GroupState*>& list, i32 index, EventGroup** out)
{
    if (!out)
        return RESULT_ERR_INVALID_PARAM;
    *out = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return RESULT_ERR_INVALID_PARAM;
    *out = &list[static_cast<size_t>(index)]->m_kHandle;
    return RESULT_OK;
}

i32 GroupNamed(const Vector_<GroupState*>& list, const ProjectState& project, const char* name, EventGroup** out)
{
    if (!out || !name)
        return RESULT_ERR_INVALID_PARAM;
    *out = nullptr;
    for (GroupState* group : list)
        if (GroupName(*group, project) == name) {
            *out = &group->m_kHandle;
            return RESULT_OK;
        }
    return RESULT_ERR_EVENT_NOTFOUND;
}

Vector_<GroupState*> TopGroups(const ProjectState& project)
{
    Vector_<GroupState*> top;
    for (GroupState* group : project.m_kGroups)
        if (!group->m_pParent)
            top.push_back(group);
    return top;
}

bool AnyPlaying(const TemplateState& tmpl)
{
    for (const InstanceState* instance : tmpl.m_kInstances)
        if (instance->m_bPlaying)
            return true;
    return false;
}

i32 FreeData(TemplateState& tmpl)
{
    if (AnyPlaying(tmpl))
        return RESULT_ERR_EVENT_FAILED;
    if (!HasSample(tmpl))
        return RESULT_OK;
    // A sample another event is playing stays.
    for (const InstanceState* playing : tmpl.m_pProject->m_pSystem->m_kPlaying)
        if (playing->m_pTemplate->m_pProject == tmpl.m_pProject && HasSample(*playing->m_pTemplate) &&
            &SampleOf(*playing->m_pTemplate) == &SampleOf(tmpl))
            return RESULT_OK;
    UnloadSample(*tmpl.m_pProject->m_pSystem, SampleOf(tmpl));
    return RESULT_OK;
}

i32 FreeGroupData(GroupState& group)
{
    i32 result = RESULT_OK;
    for (TemplateState* tmpl : group.m_kEvents)
        if (const i32 one = FreeData(*tmpl); one != RESULT_OK)
            result = one;
    for (GroupState* child : group.m_kChildren)
        if (const i32 one = FreeGroupData(*child); one != RESULT_OK)
            result = one;
    return result;
}
} // namespace

//-----------------------------------------------------------------------------
// test hooks (public)
//-----------------------------------------------------------------------------
namespace TestHooks
{
Settings GetSettings(System* system)
{
    Settings settings{};
    if (system && system->m_pState) {
        const SystemState& state = *system->m_pState;
        settings = Settings{state.m_iDriver,  state.m_iSpeakerMode,  state.m_uDspLength,
                            state.m_iDspCount, state.m_iSoftwareRate, state.m_bInitialized};
    }
    return settings;
}

u32 GetSourcesMade(System* system)
{
    return system && system->m_pState ? system->m_pState->m_pBackend->GetVoicesMade() : 0;
}

FileSystem GetFileSystem(System* system)
{
    FileSystem files{};
    if (system && system->m_pState)
        files = FileSystem{system->m_pState->m_pOpen, system->m_pState->m_pClose, system->m_pState->m_pRead,
                           system->m_pState->m_pSeek};
    return files;
}
} // namespace TestHooks

//-----------------------------------------------------------------------------
// low-level system
//-----------------------------------------------------------------------------
i32 System::setCallback(SystemCallback callback)
{
    if (const i32 forced = Forced(TestHooks::OP_SET_CALLBACK))
        return forced;
    m_pState->m_pCallback = callback;
    return RESULT_OK;
}

i32 System::setFileSystem(FileOpen open, FileClose close, FileRead read, FileSeek seek, void*, void*, i32 blockAlign)
{
    if (const i32 forced = Forced(TestHooks::OP_SET_FILE_SYSTEM))
        return forced;
    if (!open || !close || !read || !seek || blockAlign <= 0)
        return RESULT_ERR_INVALID_PARAM;
    m_pState->m_pOpen = open;
    m_pState->m_pClose = close;
    m_pState->m_pRead = read;
    m_pState->m_pSeek = seek;
    m_pState->m_uBlock = static_cast<u32>(blockAlign);
    return RESULT_OK;
}

i32 System::getVersion(u32* version)
{
    if (const i32 forced = Forced(TestHooks::OP_GET_VERSION))
        return forced;
    if (!version)
        return RESULT_ERR_INVALID_PARAM;
    *version = HookedState::GetVersion();
    return RESULT_OK;
}

i32 System::getNumDrivers(i32* count)
{
    if (const i32 forced = Forced(TestHooks::OP_GET_NUM_DRIVERS))
        return forced;
    if (!count)
        return RESULT_ERR_INVALID_PARAM;
    Probe(*m_pState);
    *count = static_cast<i32>(m_pState->m_kDrivers.size());
    return RESULT_OK;
}

i32 System::getDriverInfo(i32 id, char* name, i32 nameLength, void*)
{
    if (const i32 forced = Forced(TestHooks::OP_GET_DRIVER_INFO))
        return forced;
    Probe(*m_pState);
    if (id < 0 || static_cast<size_t>(id) >= m_pState->m_kDrivers.size() || !name || nameLength <= 0)
        return RESULT_ERR_INVALID_PARAM;
    std::snprintf(name, static_cast<size_t>(nameLength), "%s", m_pState->m_kDrivers[id].m_strName.c_str());
    return RESULT_OK;
}

i32 System::getDriverCaps(i32 id, u32* caps, i32* minFrequency, i32* maxFrequency, i32* controlPanelSpeakerMode)
{
    if (const i32 forced = Forced(TestHooks::OP_GET_DRIVER_CAPS))
        return forced;
    Probe(*m_pState);
    if (id < 0 || static_cast<size_t>(id) >= m_pState->m_kDrivers.size())
        return RESULT_ERR_INVALID_PARAM;
    const Device& driver = m_pState->m_kDrivers[id];
    if (caps)
        *caps = driver.m_uCaps & CAPS_ALL;
    if (minFrequency)
        *minFrequency = static_cast<i32>(MIN_RATE);
    if (maxFrequency)
        *maxFrequency = static_cast<i32>(MAX_RATE);
    if (controlPanelSpeakerMode)
        *controlPanelSpeakerMode = driver.m_iMode;
    return RESULT_OK;
}

i32 System::setOutput(i32 output)
{
    if (const i32 forced = Forced(TestHooks::OP_SET_OUTPUT))
        return forced;
    if (m_pState->m_bInitialized)
        return RESULT_ERR_INITIALIZED;
    if (output != OUTPUT_AUTODETECT && output != OUTPUT_NOSOUND && output != OUTPUT_NOSOUND_NRT &&
        output != OUTPUT_OPENAL)
        return RESULT_ERR_INVALID_PARAM;
    m_pState->m_iOutput = output;
    return RESULT_OK;
}

i32 System::getOutput(i32* output)
{
    if (!output)
        return RESULT_ERR_INVALID_PARAM;
    if (m_pState->m_bInitialized)
        *output = PlaysOnDevice(*m_pState) ? OUTPUT_OPENAL
                  : m_pState->m_iOutput == OUTPUT_NOSOUND_NRT ? OUTPUT_NOSOUND_NRT
                  : m_pState->m_bTestDrivers && m_pState->m_iOutput != OUTPUT_NOSOUND ? OUTPUT_AUTODETECT
                                                                                     : OUTPUT_NOSOUND;
    else
        *output = m_pState->m_iOutput;
    return RESULT_OK;
}

i32 System::setDriver(i32 driver)
{
    if (const i32 forced = Forced(TestHooks::OP_SET_DRIVER))
        return forced;
    Probe(*m_pState);
    if (driver < 0 || static_cast<size_t>(driver) >= m_pState->m_kDrivers.size())
        return RESULT_ERR_INVALID_PARAM;
    m_pState->m_iDriver = driver;
    return RESULT_OK;
}

i32 System::getDriver(i32* driver)
{
    if (!driver)
        return RESULT_ERR_INVALID_PARAM;
    *driver = m_pState->m_iDriver;
    return RESULT_OK;
}

i32 System::setSpeakerMode(i32 mode)
{
    if (const i32 forced = Forced(TestHooks::OP_SET_SPEAKER_MODE))
        return forced;
    if (mode < SPEAKERMODE_RAW || mode > SPEAKERMODE_PROLOGIC)
        return RESULT_ERR_INVALID_PARAM;
    m_pState->m_iSpeakerMode = mode;
    return RESULT_OK;
}

i32 System::getSpeakerMode(i32* mode)
{
    if (!mode)
        return RESULT_ERR_INVALID_PARAM;
    *mode = m_pState->m_iSpeakerMode;
    return RESULT_OK;
}

i32 System::setDSPBufferSize(u32 length, i32 count)
{
    if (const i32 forced = Forced(TestHooks::OP_SET_DSP_BUFFER_SIZE))
        return forced;
    m_pState->m_uDspLength = length;
    m_pState->m_iDspCount = count;
    return RESULT_OK;
}

i32 System::setSoftwareFormat(i32 rate, i32, i32, i32, i32)
{
    if (const i32 forced = Forced(TestHooks::OP_SET_SOFTWARE_FORMAT))
        return forced;
    if (rate < static_cast<i32>(MIN_RATE) || rate > static_cast<i32>(MAX_RATE))
        return RESULT_ERR_INVALID_PARAM;
    m_pState->m_iSoftwareRate = rate;
    return RESULT_OK;
}

i32 System::init(i32, u32, void*)
{
    if (const i32 forced = Forced(TestHooks::OP_SYSTEM_INIT))
        return forced;
    SystemState& state = *m_pState;
    if (state.m_bInitialized)
        return RESULT_ERR_INITIALIZED;
    Probe(state);
    const bool silent = state.m_iOutput == OUTPUT_NOSOUND || state.m_iOutput == OUTPUT_NOSOUND_NRT;
    if (!silent && !state.m_bTestDrivers) {
        if (state.m_kDrivers.empty())
            return RESULT_ERR_OUTPUT_INIT;
        const size_t driver = static_cast<size_t>(state.m_iDriver) < state.m_kDrivers.size()
                                  ? static_cast<size_t>(state.m_iDriver) : 0;
        Backend* device = MakeOpenAlBackend();
        if (!device->Open(state.m_kDrivers[driver].m_strName.c_str(), state.m_iSoftwareRate)) {
            delete device;
            return RESULT_ERR_OUTPUT_INIT;
        }
        delete state.m_pBackend;
        state.m_pBackend = device;
        device->Set3DSettings(state.m_fDoppler, state.m_fDistanceFactor);
    } else {
        state.m_pBackend->Open(nullptr, state.m_iSoftwareRate);
    }
    state.m_bInitialized = true;
    state.m_dLastClock = Now();
    return RESULT_OK;
}

i32 System::set3DSettings(f32 dopplerScale, f32 distanceFactor, f32 rolloffScale)
{
    if (const i32 forced = Forced(TestHooks::OP_SET_3D_SETTINGS))
        return forced;
    if (dopplerScale < 0.0f || distanceFactor <= 0.0f || rolloffScale < 0.0f)
        return RESULT_ERR_INVALID_PARAM;
    m_pState->m_fDoppler = dopplerScale;
    m_pState->m_fDistanceFactor = distanceFactor;
    m_pState->m_fRolloff = rolloffScale;
    m_pState->m_pBackend->Set3DSettings(dopplerScale, distanceFactor);
    return RESULT_OK;
}

//-----------------------------------------------------------------------------
// event system
//-----------------------------------------------------------------------------
i32 EventSystem_Create(EventSystem** out)
{
    if (!out)
        return RESULT_ERR_INVALID_PARAM;
    *out = nullptr;
    if (const i32 forced = Forced(TestHooks::OP_EVENTSYSTEM_CREATE))
        return forced;
    SystemState* state = new SystemState();
    state->m_kSystem.m_pState = state;
    state->m_kEventSystem.m_pState = state;
    state->m_pMaster = NewCategory(String("master"), nullptr);
    state->m_pBackend = MakeNullBackend(Vector_<Device>());
    *out = &state->m_kEventSystem;
    return RESULT_OK;
}

i32 EventSystem::getSystemObject(System** out)
{
    if (!out)
        return RESULT_ERR_INVALID_PARAM;
    *out = nullptr;
    if (const i32 forced = Forced(TestHooks::OP_GET_SYSTEM_OBJECT))
        return forced;
    *out = &m_pState->m_kSystem;
    return RESULT_OK;
}

i32 EventSystem::init(i32 maxChannels, u32 flags, void* extraDriverData, u32)
{
    if (const i32 forced = Forced(TestHooks::OP_EVENTSYSTEM_INIT))
        return forced;
    return m_pState->m_kSystem.init(maxChannels, flags, extraDriverData);
}

i32 EventSystem::setMediaPath(const char* path)
{
    m_pState->m_strMediaPath = path ? path : "";
    return RESULT_OK;
}

i32 EventSystem::load(const char* name, const void*, EventProject** project)
{
    if (!project || !name)
        return RESULT_ERR_INVALID_PARAM;
    *project = nullptr;
    if (!m_pState->m_bInitialized)
        return RESULT_ERR_UNINITIALIZED;
    Vector_<u8> bytes;
    i32 result = ReadWhole(*m_pState, name, MAX_PROJECT_BYTES, bytes);
    if (result != RESULT_OK)
        return result;
    ProjectData data;
    const char* error = "";
    result = ReadProject(reinterpret_cast<const char*>(bytes.data()), static_cast<u32>(bytes.size()), data, &error);
    if (result != RESULT_OK) {
        Log(3, "Sound project %s refused: %s\n", name, error);
        return result;
    }
    *project = &BuildProject(*m_pState, data)->m_kHandle;
    return RESULT_OK;
}

i32 EventSystem::getCategory(const char* name, EventCategory** category)
{
    if (!category || !name)
        return RESULT_ERR_INVALID_PARAM;
    *category = nullptr;
    EventCategory* master = m_pState->m_pMaster;
    EventCategory* found = master->m_strName == name ? master : FindAnywhere(master, name);
    if (!found)
        return RESULT_ERR_EVENT_NOTFOUND;
    *category = found;
    return RESULT_OK;
}

i32 EventSystem::set3DListenerAttributes(i32 listener, const Vector* position, const Vector* velocity,
                                         const Vector* forward, const Vector* up)
{
    if (listener != 0)
        return RESULT_ERR_INVALID_PARAM;
    const Vector* given[4] = {position, velocity, forward, up};
    for (u32 i = 0; i < 4; ++i)
        if (given[i])
            m_pState->m_kListener[i] = *given[i];
    const Vector* v = m_pState->m_kListener;
    m_pState->m_pBackend->SetListener(v[0], v[1], v[2], v[3]);
    return RESULT_OK;
}

i32 EventSystem::get3DListenerAttributes(i32 listener, Vector* position, Vector* velocity, Vector* forward, Vector* up)
{
    if (listener != 0)
        return RESULT_ERR_INVALID_PARAM;
    Vector* wanted[4] = {position, velocity, forward, up};
    for (u32 i = 0; i < 4; ++i)
        if (wanted[i])
            *wanted[i] = m_pState->m_kListener[i];
    return RESULT_OK;
}

i32 EventSystem::update()
{
    SystemState& state = *m_pState;
    if (!state.m_bInitialized)
        return RESULT_ERR_UNINITIALIZED;
    {
        // The streaming sources of user sounds get their next buffers.
        std::lock_guard<std::recursive_mutex> guard(state.m_kUserLock);
        for (Channel* channel : state.m_kChannels)
            FeedStream(*channel);
    }
    const f64 now = Now();
    const f64 step = now > state.m_dLastClock ? now - state.m_dLastClock : 0.0;
    state.m_dLastClock = now;
    // Advance first, then tell: the callbacks may start, stop and release anything.
    struct Ended
    {
        InstanceState* m_pInstance;
        u64 m_uSerial;
    };
    Vector_<Ended> ended;
    for (InstanceState* instance : state.m_kPlaying) {
        const Mix mix = MixOf(*instance);
        if (!mix.m_bPaused)
            instance->m_dElapsed += step * static_cast<f64>(mix.m_fPitch);
        if (!instance->m_bLoop && instance->m_dElapsed >= instance->m_dLength - 1e-9)
            ended.push_back(Ended{instance, instance->m_uSerial});
        else if (instance->m_uVoice && MixChanged(state, *instance, mix))
            ApplyMix(state, *instance, mix);
    }
    for (const Ended& end : ended)
        if (IsLive(state, end.m_pInstance, end.m_uSerial))
            EndInstance(*end.m_pInstance, EVENT_CALLBACK_EVENTFINISHED);
    return RESULT_OK;
}

i32 EventSystem::unload()
{
    while (!m_pState->m_kProjects.empty())
        DeleteProject(m_pState->m_kProjects.back());
    return RESULT_OK;
}

i32 EventSystem::createReverb(EventReverb** reverb)
{
    if (!reverb)
        return RESULT_ERR_INVALID_PARAM;
    EventReverb* made = new EventReverb();
    made->m_pState = m_pState;
    m_pState->m_kReverbs.push_back(made);
    *reverb = made;
    return RESULT_OK;
}

i32 EventReverb::setActive(bool active)
{
    ++m_uSetActiveCalls;
    m_bActive = active;
    return RESULT_OK;
}

i32 EventReverb::getActive(bool* active)
{
    if (!active)
        return RESULT_ERR_INVALID_PARAM;
    *active = m_bActive;
    return RESULT_OK;
}

i32 EventReverb::setUserData(void* data)
{
    m_pUserData = data;
    return RESULT_OK;
}

i32 EventReverb::getUserData(void** data)
{
    if (!data)
        return RESULT_ERR_INVALID_PARAM;
    *data = m_pUserData;
    return RESULT_OK;
}

i32 EventReverb::release()
{
    Vector_<EventReverb*>& reverbs = m_pState->m_kReverbs;
    for (size_t i = 0; i < reverbs.size(); ++i)
        if (reverbs[i] == this) {
            reverbs.erase(reverbs.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    delete this;
    return RESULT_OK;
}

i32 EventSystem::release()
{
    SystemState* state = m_pState;
    while (!state->m_kReverbs.empty())
        state->m_kReverbs.back()->release();
    while (!state->m_kSounds.empty())
        state->m_kSounds.back()->release();
    unload();
    CloseDevice(*state);
    delete state->m_pBackend;
    DeleteCategory(state->m_pMaster);
    delete state;
    return RESULT_OK;
}

//-----------------------------------------------------------------------------
// projects and groups
//-----------------------------------------------------------------------------
i32 EventProject::release()
{
    DeleteProject(m_pState);
    return RESULT_OK;
}

i32 EventProject::getInfo(i32* index, char** name)
{
    if (index)
        *index = 0;
    if (name)
        *name = const_cast<char*>("");
    return RESULT_OK;
}

i32 EventProject::getNumGroups(i32* count)
{
    if (!count)
        return RESULT_ERR_INVALID_PARAM;
    *count = static_cast<i32>(TopGroups(*m_pState).size());
    return RESULT_OK;
}

i32 EventProject::getGroupByIndex(i32 index, bool, EventGroup** group)
{
    return GroupAt(TopGroups(*m_pState), index, group);
}

i32 EventProject::getGroup(const char* name, bool, EventGroup** group)
{
    return GroupNamed(TopGroups(*m_pState), *m_pState, name, group);
}

i32 EventProject::stopAllEvents(bool)
{
    Vector_<InstanceState*> playing;
    for (InstanceState* instance : m_pState->m_pSystem->m_kPlaying)
        if (instance->m_pTemplate->m_pProject == m_pState)
            playing.push_back(instance);
    for (InstanceState* instance : playing) {
        bool still = false;
        for (InstanceState* other : m_pState->m_pSystem->m_kPlaying)
            still = still || other == instance;
        if (still)
            EndInstance(*instance, EVENT_CALLBACK_EVENTFINISHED);
    }
    return RESULT_OK;
}

i32 EventProject::setUserData(void* data)
{
    m_pState->m_pUserData = data;
    return RESULT_OK;
}

i32 EventProject::getUserData(void** data)
{
    if (!data)
        return RESULT_ERR_INVALID_PARAM;
    *data = m_pState->m_pUserData;
    return RESULT_OK;
}

i32 EventGroup::getInfo(i32* index, char** name)
{
    if (index)
        *index = static_cast<i32>(m_pGroup->m_uDefinition);
    if (name)
        *name = const_cast<char*>(GroupName(*m_pGroup, *m_pProject).c_str());
    return RESULT_OK;
}

i32 EventGroup::getNumGroups(i32* count)
{
    if (!count)
        return RESULT_ERR_INVALID_PARAM;
    *count = static_cast<i32>(m_pGroup->m_kChildren.size());
    return RESULT_OK;
}

i32 EventGroup::getGroupByIndex(i32 index, bool, EventGroup** group)
{
    return GroupAt(m_pGroup->m_kChildren, index, group);
}

i32 EventGroup::getGroup(const char* name, bool, EventGroup** group)
{
    return GroupNamed(m_pGroup->m_kChildren, *m_pProject, name, group);
}

i32 EventGroup::getNumEvents(i32* count)
{
    if (!count)
        return RESULT_ERR_INVALID_PARAM;
    *count = static_cast<i32>(m_pGroup->m_kEvents.size());
    return RESULT_OK;
}

namespace
{
i32 OpenEvent(TemplateState& tmpl, u32 mode, Event** event)
{
    if (mode & EVENT_INFOONLY) {
        *event = InfoHandle(tmpl);
        return RESULT_OK;
    }
    if (!tmpl.m_pProject->m_pSystem->m_bInitialized)
        return RESULT_ERR_UNINITIALIZED;
    const i32 result = EnsureLoaded(tmpl);
    if (result != RESULT_OK)
        return result;
    *event = NewInstance(tmpl, false)->m_pHandle;
    return RESULT_OK;
}
} // namespace

i32 EventGroup::getEventByIndex(i32 index, u32 mode, Event** event)
{
    if (!event)
        return RESULT_ERR_INVALID_PARAM;
    *event = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= m_pGroup->m_kEvents.size())
        return RESULT_ERR_INVALID_PARAM;
    return OpenEvent(*m_pGroup->m_kEvents[static_cast<size_t>(index)], mode, event);
}

i32 EventGroup::getEvent(const char* name, u32 mode, Event** event)
{
    if (!event || !name)
        return RESULT_ERR_INVALID_PARAM;
    *event = nullptr;
    for (TemplateState* tmpl : m_pGroup->m_kEvents)
        if (tmpl->m_pDefinition->m_strName == name)
            return OpenEvent(*tmpl, mode, event);
    return RESULT_ERR_EVENT_NOTFOUND;
}

i32 EventGroup::freeEventData(Event* event, bool)
{
    if (!event)
        return FreeGroupData(*m_pGroup);
    if (!event->m_pState || event->m_pState->m_pTemplate->m_pGroup != m_pGroup)
        return RESULT_ERR_INVALID_PARAM;
    return FreeData(*event->m_pState->m_pTemplate);
}

i32 EventGroup::setUserData(void* data)
{
    m_pUserData = data;
    return RESULT_OK;
}

//-----------------------------------------------------------------------------
// events and instances
//-----------------------------------------------------------------------------
i32 Event::getInfo(i32* index, char** name, EventInfo* info)
{
    InstanceState& instance = *m_pState;
    TemplateState& tmpl = *instance.m_pTemplate;
    if (index)
        *index = 0;
    if (name)
        *name = const_cast<char*>(tmpl.m_pDefinition->m_strName.c_str());
    if (!info)
        return RESULT_OK;
    const bool loop = tmpl.m_pDefinition->m_bLoop;
    const f64 length = LengthSeconds(tmpl);
    i32 playing = 0;
    for (const InstanceState* other : tmpl.m_kInstances)
        playing += other->m_bPlaying ? 1 : 0;
    const bool sample = HasSample(tmpl);
    const SampleState* state = sample ? &SampleOf(tmpl) : nullptr;
    info->memoryused = state && state->m_bLoaded ? static_cast<i32>(state->m_kData.m_kPcm.size() * sizeof(i16)) : 0;
    f64 position = instance.m_bInfoOnly ? 0.0 : instance.m_dElapsed;
    if (loop && length > 0.0)
        position = std::fmod(position, length);
    info->positionms = static_cast<i32>(position * 1000.0);
    info->lengthms = loop ? -1 : static_cast<i32>(length * 1000.0 + 0.5);
    info->channelsplaying = instance.m_bInfoOnly ? playing : (instance.m_bPlaying ? 1 : 0);
    info->instancesactive = playing;
    const i32 capacity = info->maxwavebanks;
    info->maxwavebanks = sample ? 1 : 0;
    info->projectid = 0;
    info->systemid = 0;
    info->audibility = instance.m_bPlaying ? MixOf(instance).m_fGain : 0.0f;
    if (sample && info->wavebankinfo && capacity >= 1) {
        const ProjectState& project = *tmpl.m_pProject;
        const u32 bankIndex = tmpl.m_pDefinition->m_uBank;
        const ProjectBank& bank = project.m_kData.m_kBanks[bankIndex];
        WaveBankInfo& out = info->wavebankinfo[0];
        std::memset(&out, 0, sizeof(out));
        std::snprintf(out.name, sizeof(out.name), "%s", bank.m_strName.c_str());
        for (size_t s = 0; s < bank.m_kSamples.size(); ++s) {
            const SampleState& one = project.m_kSamples[bankIndex][s];
            const u32 bytes = static_cast<u32>(one.m_kData.m_kPcm.size() * sizeof(i16));
            if (bank.m_kSamples[s].m_bStream) {
                ++out.numstreams;
                out.streamrefcnt += one.m_bLoaded ? 1 : 0;
                out.streammemory += bytes;
            } else {
                out.samplerefcnt += one.m_bLoaded ? 1 : 0;
                out.samplememory += bytes;
            }
        }
        out.maxstreams = out.numstreams;
        for (const InstanceState* other : project.m_pSystem->m_kPlaying)
            if (other->m_pTemplate->m_pProject == &project && other->m_pTemplate->m_pDefinition->m_uBank == bankIndex &&
                bank.m_kSamples[other->m_pTemplate->m_pDefinition->m_uSample].m_bStream)
                ++out.streamsinuse;
        out.type = out.numstreams > 0 ? 1 : 0;
    }
    return RESULT_OK;
}

i32 Event::getNumParameters(i32* count)
{
    if (!count)
        return RESULT_ERR_INVALID_PARAM;
    *count = static_cast<i32>(m_pState->m_kParameters.size());
    return RESULT_OK;
}

i32 Event::getParameterByIndex(i32 index, EventParameter** parameter)
{
    if (!parameter)
        return RESULT_ERR_INVALID_PARAM;
    *parameter = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= m_pState->m_kParameters.size())
        return RESULT_ERR_INVALID_PARAM;
    *parameter = m_pState->m_kParameters[static_cast<size_t>(index)];
    return RESULT_OK;
}

i32 Event::getParameter(const char* name, EventParameter** parameter)
{
    if (!parameter || !name)
        return RESULT_ERR_INVALID_PARAM;
    *parameter = nullptr;
    for (EventParameter* one : m_pState->m_kParameters)
        if (one->m_pDefinition->m_strName == name) {
            *parameter = one;
            return RESULT_OK;
        }
    return RESULT_ERR_EVENT_NOTFOUND;
}

i32 Event::setPropertyByIndex(i32 index, const void* value, bool thisInstance)
{
    if (!value)
        return RESULT_ERR_INVALID_PARAM;
    InstanceState& instance = *m_pState;
    if (index == EVENT_PROPERTY_MODE) {
        i32 mode = 0;
        std::memcpy(&mode, value, sizeof(mode));
        if (mode != MODE_2D && mode != MODE_3D)
            return RESULT_ERR_INVALID_PARAM;
        instance.m_iMode = mode;
        if (!thisInstance)
            instance.m_pTemplate->m_iMode = mode;
        ApplyToSource(*instance.m_pTemplate->m_pProject->m_pSystem, instance);
        return RESULT_OK;
    }
    if (index == EVENT_PROPERTY_START_OFFSET) {
        f32 offset = 0.0f;
        std::memcpy(&offset, value, sizeof(offset));
        if (!(offset >= 0.0f && offset < 1e7f))
            return RESULT_ERR_INVALID_PARAM;
        instance.m_fStartOffset = offset;
        if (!thisInstance)
            instance.m_pTemplate->m_fStartOffset = offset;
        return RESULT_OK;
    }
    return RESULT_ERR_INVALID_PARAM;
}

i32 Event::getPropertyByIndex(i32 index, void* value, bool thisInstance)
{
    if (!value)
        return RESULT_ERR_INVALID_PARAM;
    const InstanceState& instance = *m_pState;
    if (index == EVENT_PROPERTY_MODE) {
        const i32 mode = thisInstance ? instance.m_iMode : instance.m_pTemplate->m_iMode;
        std::memcpy(value, &mode, sizeof(mode));
        return RESULT_OK;
    }
    if (index == EVENT_PROPERTY_START_OFFSET) {
        const f32 offset = thisInstance ? instance.m_fStartOffset : instance.m_pTemplate->m_fStartOffset;
        std::memcpy(value, &offset, sizeof(offset));
        return RESULT_OK;
    }
    return RESULT_ERR_INVALID_PARAM;
}

i32 Event::setCallback(EventCallback callback, void* userData)
{
    m_pState->m_pCallback = callback;
    m_pState->m_pCallbackData = userData;
    return RESULT_OK;
}

i32 Event::start()
{
    InstanceState& instance = *m_pState;
    if (instance.m_bInfoOnly)
        return RESULT_ERR_INVALID_HANDLE;
    TemplateState& tmpl = *instance.m_pTemplate;
    SystemState& state = *tmpl.m_pProject->m_pSystem;
    if (!state.m_bInitialized)
        return RESULT_ERR_UNINITIALIZED;
    if (const i32 result = EnsureLoaded(tmpl); result != RESULT_OK)
        return result;
    if (instance.m_bPlaying)
        RemovePlaying(state, instance);
    // The playback limit: the oldest playing instance gives way, or the start fails.
    const u32 limit = tmpl.m_pDefinition->m_uMaxPlaybacks;
    if (limit > 0) {
        for (;;) {
            InstanceState* oldest = nullptr;
            u32 count = 0;
            for (InstanceState* other : tmpl.m_kInstances)
                if (other->m_bPlaying && other != &instance) {
                    ++count;
                    if (!oldest || other->m_uStartSerial < oldest->m_uStartSerial)
                        oldest = other;
                }
            if (count < limit)
                break;
            if (!tmpl.m_pDefinition->m_bSteal)
                return RESULT_ERR_EVENT_MAXSTREAMS;
            EndInstance(*oldest, EVENT_CALLBACK_STOLEN);
        }
    }
    const f64 length = LengthSeconds(tmpl);
    instance.m_dLength = length;
    instance.m_bLoop = tmpl.m_pDefinition->m_bLoop;
    instance.m_dElapsed = instance.m_fStartOffset;
    if (tmpl.m_pDefinition->m_bLoop && length > 0.0)
        instance.m_dElapsed = std::fmod(instance.m_dElapsed, length);
    instance.m_bPlaying = true;
    instance.m_uStartSerial = ++state.m_uSerials;
    state.m_kPlaying.push_back(&instance);
    if (PlaysOnDevice(state) && HasSample(tmpl) && SampleOf(tmpl).m_uBuffer) {
        instance.m_uVoice = state.m_pBackend->AcquireVoice();
        if (instance.m_uVoice) {
            const ProjectEvent& definition = *tmpl.m_pDefinition;
            state.m_pBackend->StartVoice(instance.m_uVoice,
                                         VoiceStart{SampleOf(tmpl).m_uBuffer, definition.m_bLoop,
                                                    definition.m_fMinDistance, definition.m_fMaxDistance,
                                                    static_cast<f32>(instance.m_dElapsed)});
            instance.m_bVoicePaused = true;
            instance.m_fAppliedGain = instance.m_fAppliedPitch = instance.m_fAppliedRolloff = -1.0f;
            ApplyToSource(state, instance);
        }
    }
    return RESULT_OK;
}

i32 Event::stop(bool)
{
    InstanceState& instance = *m_pState;
    if (instance.m_bInfoOnly)
        return RESULT_ERR_INVALID_HANDLE;
    // A never-started or finished instance has nothing to end and hears nothing.
    if (instance.m_bPlaying)
        EndInstance(instance, EVENT_CALLBACK_EVENTFINISHED);
    return RESULT_OK;
}

i32 Event::release(bool, bool)
{
    DeleteInstance(m_pState);
    return RESULT_OK;
}

i32 Event::getState(u32* state)
{
    if (!state)
        return RESULT_ERR_INVALID_PARAM;
    if (m_pState->m_bInfoOnly) {
        *state = EVENT_STATE_INFOONLY;
        return RESULT_OK;
    }
    *state = EVENT_STATE_READY | (m_pState->m_bPlaying ? EVENT_STATE_PLAYING | EVENT_STATE_CHANNELSACTIVE : 0u);
    return RESULT_OK;
}

i32 Event::setVolume(f32 volume)
{
    if (!(volume >= 0.0f) || volume > 16.0f)
        return RESULT_ERR_INVALID_PARAM;
    m_pState->m_fVolume = volume;
    ApplyToSource(*m_pState->m_pTemplate->m_pProject->m_pSystem, *m_pState);
    return RESULT_OK;
}

i32 Event::getVolume(f32* volume)
{
    if (!volume)
        return RESULT_ERR_INVALID_PARAM;
    *volume = m_pState->m_fVolume;
    return RESULT_OK;
}

i32 Event::setPitch(f32 pitch, i32)
{
    if (!(pitch > 0.0f) || pitch > 16.0f)
        return RESULT_ERR_INVALID_PARAM;
    m_pState->m_fPitch = pitch;
    ApplyToSource(*m_pState->m_pTemplate->m_pProject->m_pSystem, *m_pState);
    return RESULT_OK;
}

i32 Event::setPaused(bool paused)
{
    m_pState->m_bPaused = paused;
    ApplyToSource(*m_pState->m_pTemplate->m_pProject->m_pSystem, *m_pState);
    return RESULT_OK;
}

i32 Event::getPaused(bool* paused)
{
    if (!paused)
        return RESULT_ERR_INVALID_PARAM;
    *paused = m_pState->m_bPaused;
    return RESULT_OK;
}

i32 Event::set3DAttributes(const Vector* position, const Vector* velocity, const Vector* orientation)
{
    InstanceState& instance = *m_pState;
    for (const Vector* v : {position, velocity, orientation})
        if (v && !(std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z)))
            return RESULT_ERR_INVALID_PARAM;
    if (position)
        instance.m_kPosition = *position;
    if (velocity)
        instance.m_kVelocity = *velocity;
    if (orientation)
        instance.m_kOrientation = *orientation;
    ApplyToSource(*instance.m_pTemplate->m_pProject->m_pSystem, instance);
    return RESULT_OK;
}

i32 Event::get3DAttributes(Vector* position, Vector* velocity, Vector* orientation)
{
    if (position)
        *position = m_pState->m_kPosition;
    if (velocity)
        *velocity = m_pState->m_kVelocity;
    if (orientation)
        *orientation = m_pState->m_kOrientation;
    return RESULT_OK;
}

i32 Event::getCategory(EventCategory** category)
{
    if (!category)
        return RESULT_ERR_INVALID_PARAM;
    *category = m_pState->m_pTemplate->m_pCategory;
    return RESULT_OK;
}

i32 Event::setUserData(void* data)
{
    m_pState->m_pUserData = data;
    return RESULT_OK;
}

i32 Event::getUserData(void** data)
{
    if (!data)
        return RESULT_ERR_INVALID_PARAM;
    *data = m_pState->m_pUserData;
    return RESULT_OK;
}

//-----------------------------------------------------------------------------
// parameters and categories
//-----------------------------------------------------------------------------
i32 EventParameter::getInfo(i32* index, char** name)
{
    if (index)
        *index = static_cast<i32>(m_uIndex);
    if (name)
        *name = const_cast<char*>(m_pDefinition->m_strName.c_str());
    return RESULT_OK;
}

i32 EventParameter::getRange(f32* minimum, f32* maximum)
{
    if (minimum)
        *minimum = m_pDefinition->m_fMin;
    if (maximum)
        *maximum = m_pDefinition->m_fMax;
    return RESULT_OK;
}

i32 EventParameter::setValue(f32 value)
{
    if (!std::isfinite(value))
        return RESULT_ERR_INVALID_PARAM;
    m_fValue = value < m_fMin ? m_fMin : value > m_fMax ? m_fMax : value;
    return RESULT_OK;
}

i32 EventParameter::getValue(f32* value)
{
    if (!value)
        return RESULT_ERR_INVALID_PARAM;
    *value = m_fValue;
    return RESULT_OK;
}

i32 EventParameter::setVelocity(f32 velocity)
{
    if (!std::isfinite(velocity))
        return RESULT_ERR_INVALID_PARAM;
    m_fVelocity = velocity;
    return RESULT_OK;
}

i32 EventParameter::getVelocity(f32* velocity)
{
    if (!velocity)
        return RESULT_ERR_INVALID_PARAM;
    *velocity = m_fVelocity;
    return RESULT_OK;
}

i32 EventParameter::setSeekSpeed(f32 speed)
{
    if (!std::isfinite(speed))
        return RESULT_ERR_INVALID_PARAM;
    m_fSeekSpeed = speed;
    return RESULT_OK;
}

i32 EventParameter::getSeekSpeed(f32* speed)
{
    if (!speed)
        return RESULT_ERR_INVALID_PARAM;
    *speed = m_fSeekSpeed;
    return RESULT_OK;
}

i32 EventParameter::setUserData(void* data)
{
    m_pUserData = data;
    return RESULT_OK;
}

i32 EventCategory::getInfo(i32* index, char** name)
{
    if (index)
        *index = m_iIndex;
    if (name)
        *name = const_cast<char*>(m_strName.c_str());
    return RESULT_OK;
}

i32 EventCategory::getCategory(const char* name, EventCategory** category)
{
    if (!category || !name)
        return RESULT_ERR_INVALID_PARAM;
    *category = FindChild(this, name);
    return *category ? RESULT_OK : RESULT_ERR_EVENT_NOTFOUND;
}

i32 EventCategory::getCategoryByIndex(i32 index, EventCategory** category)
{
    if (!category)
        return RESULT_ERR_INVALID_PARAM;
    *category = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= m_kChildren.size())
        return RESULT_ERR_INVALID_PARAM;
    *category = m_kChildren[static_cast<size_t>(index)];
    return RESULT_OK;
}

i32 EventCategory::getNumCategories(i32* count)
{
    if (!count)
        return RESULT_ERR_INVALID_PARAM;
    *count = static_cast<i32>(m_kChildren.size());
    return RESULT_OK;
}

i32 EventCategory::setVolume(f32 volume)
{
    if (!(volume >= 0.0f) || volume > 16.0f)
        return RESULT_ERR_INVALID_PARAM;
    m_fVolume = volume;
    ++g_uCategoryRevision;
    return RESULT_OK;
}

i32 EventCategory::getVolume(f32* volume)
{
    if (!volume)
        return RESULT_ERR_INVALID_PARAM;
    *volume = m_fVolume;
    return RESULT_OK;
}

i32 EventCategory::setPitch(f32 pitch, i32)
{
    if (!(pitch > 0.0f) || pitch > 16.0f)
        return RESULT_ERR_INVALID_PARAM;
    m_fPitch = pitch;
    ++g_uCategoryRevision;
    return RESULT_OK;
}

i32 EventCategory::getPitch(f32* pitch)
{
    if (!pitch)
        return RESULT_ERR_INVALID_PARAM;
    *pitch = m_fPitch;
    return RESULT_OK;
}

i32 EventCategory::setPaused(bool paused)
{
    m_bPaused = paused;
    ++g_uCategoryRevision;
    return RESULT_OK;
}

i32 EventCategory::getPaused(bool* paused)
{
    if (!paused)
        return RESULT_ERR_INVALID_PARAM;
    *paused = m_bPaused;
    return RESULT_OK;
}

i32 EventCategory::setMute(bool mute)
{
    m_bMute = mute;
    ++g_uCategoryRevision;
    return RESULT_OK;
}

i32 EventCategory::getMute(bool* mute)
{
    if (!mute)
        return RESULT_ERR_INVALID_PARAM;
    *mute = m_bMute;
    return RESULT_OK;
}

i32 EventCategory::getChannelGroup(ChannelGroup** group)
{
    if (!group)
        return RESULT_ERR_INVALID_PARAM;
    *group = m_pChannelGroup;
    return RESULT_OK;
}

i32 EventCategory::setUserData(void* data)
{
    m_pUserData = data;
    return RESULT_OK;
}

i32 ChannelGroup::setUserData(void* data)
{
    m_pUserData = data;
    return RESULT_OK;
}

i32 ChannelGroup::getUserData(void** data)
{
    if (!data)
        return RESULT_ERR_INVALID_PARAM;
    *data = m_pUserData;
    return RESULT_OK;
}
} // namespace ZrSound

namespace ZrSound
{
//-----------------------------------------------------------------------------
// user sounds and channels
//-----------------------------------------------------------------------------
namespace
{
constexpr u32 MAX_USER_SOUND_BYTES = 64u << 20;

u32 FrameBytes(const Sound& sound)
{
    return sound.m_uChannels * static_cast<u32>(sizeof(f32));
}

u32 RingFrames(const Sound& sound)
{
    return static_cast<u32>(sound.m_kData.size()) / FrameBytes(sound);
}

bool GroupPaused(const ChannelGroup* group)
{
    for (const EventCategory* category = group ? group->m_pCategory : nullptr; category; category = category->m_pParent)
        if (category->m_bPaused)
            return true;
    return false;
}

//-----------------------------------------------------------------------------
// streaming sources of user sounds on a device
//-----------------------------------------------------------------------------

bool StreamPaused(const Channel& channel)
{
    return !channel.m_bPlaying || channel.m_bPaused || GroupPaused(channel.m_pGroup);
}

Backend& BackendOf(const Channel& channel)
{
    return *channel.m_pState->m_pBackend;
}

// The next buffer's frames from the ring, wrapping at its end.
void FillStreamBuffer(Channel& channel, u32 buffer)
{
    const Sound& sound = *channel.m_pSound;
    const u32 ring = RingFrames(sound), frameBytes = FrameBytes(sound);
    Vector_<u8> bytes(static_cast<size_t>(channel.m_uBufferFrames) * frameBytes);
    for (u32 done = 0; done < channel.m_uBufferFrames;) {
        const u32 run = std::min(channel.m_uBufferFrames - done, ring - channel.m_uFeedFrame);
        std::memcpy(bytes.data() + static_cast<size_t>(done) * frameBytes,
                    sound.m_kData.data() + static_cast<size_t>(channel.m_uFeedFrame) * frameBytes,
                    static_cast<size_t>(run) * frameBytes);
        done += run;
        channel.m_uFeedFrame = (channel.m_uFeedFrame + run) % ring;
    }
    BackendOf(channel).FillBuffer(buffer, sound.m_uChannels, true, bytes.data(), static_cast<u32>(bytes.size()),
                                  sound.m_uRate);
}

void QueueStream(Channel& channel)
{
    Backend& backend = BackendOf(channel);
    backend.ClearStream(channel.m_uSource);
    channel.m_uFeedFrame = channel.m_uStartFrame;
    channel.m_uPlayedFrames = 0;
    for (u32 buffer : channel.m_auBuffers) {
        FillStreamBuffer(channel, buffer);
        backend.QueueBuffer(channel.m_uSource, buffer);
    }
}

// Gain, pitch and the play state follow the channel (and its category's pause).
void ApplyStream(Channel& channel)
{
    if (!channel.m_uSource || !channel.m_pSound)
        return;
    Backend& backend = BackendOf(channel);
    backend.SetVoiceMix(channel.m_uSource, channel.m_bMute ? 0.0f : 1.0f,
                        channel.m_fFrequency / static_cast<f32>(channel.m_pSound->m_uRate), 1.0f);
    const bool playing = backend.IsPlaying(channel.m_uSource);
    if (StreamPaused(channel)) {
        if (playing)
            backend.SetVoicePlaying(channel.m_uSource, false);
    } else if (!playing) {
        if (channel.m_bStreamFresh)
            QueueStream(channel);
        channel.m_bStreamFresh = false;
        backend.SetVoicePlaying(channel.m_uSource, true);
    }
}

// Queues every buffer afresh from the ring frame.
void StartStream(Channel& channel, u32 frame)
{
    channel.m_uStartFrame = frame;
    QueueStream(channel);
    channel.m_bStreamFresh = true;
    ApplyStream(channel);
}

// Played buffers are refilled and queued again; a source that ran dry starts again.
void FeedStream(Channel& channel)
{
    if (!channel.m_uSource || !channel.m_pSound)
        return;
    Backend& backend = BackendOf(channel);
    while (const u32 buffer = backend.UnqueuePlayed(channel.m_uSource)) {
        channel.m_uPlayedFrames += channel.m_uBufferFrames;
        FillStreamBuffer(channel, buffer);
        backend.QueueBuffer(channel.m_uSource, buffer);
    }
    ApplyStream(channel);
}

void EndStream(Channel& channel)
{
    if (!channel.m_uSource)
        return;
    Backend& backend = BackendOf(channel);
    backend.DeleteStream(channel.m_uSource);
    for (u32& buffer : channel.m_auBuffers) {
        backend.DeleteBuffer(buffer);
        buffer = 0;
    }
    channel.m_uSource = 0;
}

bool BeginStream(Channel& channel)
{
    const Sound& sound = *channel.m_pSound;
    // A twentieth of a second per buffer, never more than the ring.
    channel.m_uBufferFrames = std::max(1u, std::min(sound.m_uRate / 20, RingFrames(sound)));
    Backend& backend = BackendOf(channel);
    channel.m_uSource = backend.MakeStream();
    if (!channel.m_uSource)
        return false;
    for (u32& buffer : channel.m_auBuffers)
        if (!(buffer = backend.MakeBuffer())) {
            EndStream(channel);
            return false;
        }
    StartStream(channel, 0);
    return true;
}

u32 StreamPosition(Channel& channel)
{
    FeedStream(channel);
    const u64 offset = BackendOf(channel).GetStreamOffset(channel.m_uSource);
    const u64 ring = RingFrames(*channel.m_pSound);
    return static_cast<u32>((channel.m_uStartFrame + channel.m_uPlayedFrames + offset) % ring);
}

// The position runs on the system's clock while the channel plays unpaused, around the ring.
void Advance(Channel& channel)
{
    const f64 now = Now();
    const f64 step = now > channel.m_dLastClock ? now - channel.m_dLastClock : 0.0;
    channel.m_dLastClock = now;
    if (!channel.m_bPlaying || channel.m_bPaused || GroupPaused(channel.m_pGroup) || !channel.m_pSound)
        return;
    const f64 frames = static_cast<f64>(RingFrames(*channel.m_pSound));
    if (frames <= 0.0)
        return;
    channel.m_dPosition = std::fmod(channel.m_dPosition + step * static_cast<f64>(channel.m_fFrequency), frames);
}
} // namespace

i32 System::createSound(const char*, u32 mode, const CreateSoundInfo* info, Sound** sound)
{
    if (!sound || !info)
        return RESULT_ERR_INVALID_PARAM;
    *sound = nullptr;
    if (!(mode & SOUND_MODE_OPENUSER) || info->m_iFormat != SOUND_FORMAT_PCMFLOAT || info->m_iChannels < 1 ||
        info->m_iChannels > 2 || info->m_iDefaultFrequency < 8000 || info->m_iDefaultFrequency > 48000)
        return RESULT_ERR_FORMAT;
    const u32 frameBytes = static_cast<u32>(info->m_iChannels) * static_cast<u32>(sizeof(f32));
    if (info->m_uLength == 0 || info->m_uLength > MAX_USER_SOUND_BYTES || info->m_uLength % frameBytes != 0)
        return RESULT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> lock(m_pState->m_kUserLock);
    Sound* made = new Sound();
    made->m_pState = m_pState;
    made->m_kData.assign(info->m_uLength, 0);
    made->m_uChannels = static_cast<u32>(info->m_iChannels);
    made->m_uRate = static_cast<u32>(info->m_iDefaultFrequency);
    made->m_pUserData = info->m_pUserData;
    m_pState->m_kSounds.push_back(made);
    *sound = made;
    return RESULT_OK;
}

i32 System::playSound(i32 channelId, Sound* sound, bool paused, Channel** channel)
{
    if (!channel || !sound || channelId != CHANNEL_FREE)
        return RESULT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> lock(m_pState->m_kUserLock);
    Channel* made = new Channel();
    made->m_pState = m_pState;
    made->m_pSound = sound;
    made->m_bPlaying = true;
    made->m_bPaused = paused;
    made->m_fFrequency = static_cast<f32>(sound->m_uRate);
    made->m_dLastClock = Now();
    // Without a source the channel runs on the clock, as under the no-sound output.
    if (PlaysOnDevice(*m_pState) && RingFrames(*sound) > 0)
        BeginStream(*made);
    m_pState->m_kChannels.push_back(made);
    *channel = made;
    return RESULT_OK;
}

i32 Sound::lock(u32 offset, u32 length, void** first, void** second, u32* firstLength, u32* secondLength)
{
    if (!first || !firstLength)
        return RESULT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(m_pState->m_kUserLock);
    const u32 size = static_cast<u32>(m_kData.size());
    if (offset >= size || length > size)
        return RESULT_ERR_INVALID_PARAM;
    const u32 head = length < size - offset ? length : size - offset;
    *first = m_kData.data() + offset;
    *firstLength = head;
    if (second)
        *second = head < length ? m_kData.data() : nullptr;
    if (secondLength)
        *secondLength = length - head;
    m_bLocked = true;
    return RESULT_OK;
}

i32 Sound::unlock(void*, void*, u32, u32)
{
    std::lock_guard<std::recursive_mutex> guard(m_pState->m_kUserLock);
    if (!m_bLocked)
        return RESULT_ERR_INVALID_PARAM;
    m_bLocked = false;
    return RESULT_OK;
}

i32 Sound::getLength(u32* length, u32 unit)
{
    if (!length || unit != TIMEUNIT_PCM)
        return RESULT_ERR_INVALID_PARAM;
    *length = RingFrames(*this);
    return RESULT_OK;
}

i32 Sound::release()
{
    SystemState* state = m_pState;
    std::lock_guard<std::recursive_mutex> guard(state->m_kUserLock);
    Vector_<Channel*>& channels = state->m_kChannels;
    for (size_t i = 0; i < channels.size();)
        if (channels[i]->m_pSound == this) {
            EndStream(*channels[i]);
            delete channels[i];
            channels.erase(channels.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    Vector_<Sound*>& sounds = state->m_kSounds;
    for (size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i] == this) {
            sounds.erase(sounds.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    delete this;
    return RESULT_OK;
}

i32 Channel::setPaused(bool paused)
{
    std::lock_guard<std::recursive_mutex> guard(m_pState->m_kUserLock);
    if (!m_bPlaying)
        return RESULT_ERR_INVALID_HANDLE;
    Advance(*this);
    ++m_uPauseCalls;
    m_bPaused = paused;
    ApplyStream(*this);
    return RESULT_OK;
}

i32 Channel::getPaused(bool* paused)
{
    std::lock_guard<std::recursive_mutex> guard(m_pState->m_kUserLock);
    if (!paused)
        return RESULT_ERR_INVALID_PARAM;
    *paused = m_bPaused;
    return RESULT_OK;
}

i32 Channel::setMute(bool mute)
{
    std::lock_guard<std::recursive_mutex> guard(m_pState->m_kUserLock);
    if (!m_bPlaying)
        return RESULT_ERR_INVALID_HANDLE;
    ++m_uMuteCalls;
    m_bMute = mute;
    ApplyStream(*this);
    return RESULT_OK;
}

i32 Channel::getMute(bool* mute)
{
    std::lock_guard<std::recursive_mutex> guard(m_pState->m_kUserLock);
    if (!mute)
        return RESULT_ERR_INVALID_PARAM;
    *mute = m_bMute;
    return RESULT_OK;
}

i32 Channel::setFrequency(f32 frequency)
{
    std::lock_guard<std::recursive_mutex> guard(m_pState->m_kUserLock);
    if (!m_bPlaying)
        return RESULT_ERR_INVALID_HANDLE;
    if (!(frequency > 0.0f) || frequency > 1e6f)
        return RESULT_ERR_INVALID_PARAM;
    Advance(*this);
    ++m_uFrequencyCalls;
    m_fFrequency = frequency;
    ApplyStream(*this);
    return RESULT_OK;
}

i32 Channel::getFrequency(f32* frequency)
{
    std::lock_guard<std::recursive_mutex> guard(m_pState->m_kUserLock);
    if (!frequency)
        return RESULT_ERR_INVALID_PARAM;
    *frequency = m_fFrequency;
    return RESULT_OK;
}

i32 Channel::setPosition(u32 position, u32 unit)
{
    std::lock_guard<std::recursive_mutex> guard(m_pState->m_kUserLock);
    if (!m_bPlaying)
        return RESULT_ERR_INVALID_HANDLE;
    if (unit != TIMEUNIT_PCM || !m_pSound || position >= RingFrames(*m_pSound))
        return RESULT_ERR_INVALID_PARAM;
    Advance(*this);
    m_dPosition = static_cast<f64>(position);
    if (m_uSource)
        StartStream(*this, position);
    return RESULT_OK;
}

i32 Channel::getPosition(u32* position, u32 unit)
{
    std::lock_guard<std::recursive_mutex> guard(m_pState->m_kUserLock);
    if (!position || unit != TIMEUNIT_PCM)
        return RESULT_ERR_INVALID_PARAM;
    if (!m_bPlaying)
        return RESULT_ERR_INVALID_HANDLE;
    Advance(*this);
    *position = m_uSource ? StreamPosition(*this) : static_cast<u32>(m_dPosition);
    return RESULT_OK;
}

i32 Channel::setChannelGroup(ChannelGroup* group)
{
    std::lock_guard<std::recursive_mutex> guard(m_pState->m_kUserLock);
    if (!m_bPlaying)
        return RESULT_ERR_INVALID_HANDLE;
    Advance(*this);
    m_pGroup = group;
    ApplyStream(*this);
    return RESULT_OK;
}

i32 Channel::getChannelGroup(ChannelGroup** group)
{
    std::lock_guard<std::recursive_mutex> guard(m_pState->m_kUserLock);
    if (!group)
        return RESULT_ERR_INVALID_PARAM;
    *group = m_pGroup;
    return RESULT_OK;
}

i32 Channel::stop()
{
    std::lock_guard<std::recursive_mutex> guard(m_pState->m_kUserLock);
    if (!m_bPlaying)
        return RESULT_ERR_INVALID_HANDLE;
    m_bPlaying = false;
    EndStream(*this);
    return RESULT_OK;
}

} // namespace ZrSound
