// ZrDesignerEventManager: set-up of the sound system with its memory and file hooks, the device queries, projects,
// categories, wave banks, updatables, the listener and the stream registry.
#include "media/audio/ZrDesignerEventManager.h"

#include "app/ZrCamera.h"
#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiObject.h"
#include "io/ZrFileStream.h"
#include "media/audio/ZrAudioClassIndex.h"
#include "media/audio/ZrAudioDynamicSound.h"
#include "media/audio/ZrDesignerEventCategory.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventGroup.h"
#include "media/audio/ZrDesignerEventProject.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "platform/sound/ZrSoundEventSystem.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrClock.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventManager, "ZrDesignerEventManager", ZrRttiVirtualObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrDesignerEventManager, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZR_SETTING_ASCII(g_strAudioDeviceName, "ZR_AUDIO_DEVICE_NAME", ZrSettings::CATEGORY_USER_OPTION, "");
ZR_SETTING_ASCII(g_strAudioSpeakersChannel, "ZR_AUDIO_SPEAKERS_CHANNEL", ZrSettings::CATEGORY_USER_OPTION, "DEVICE");
ZR_SETTING_FLOAT(g_fAudioDopplerScale, "ZR_AUDIO_FMOD_DOPPLERSCALE", ZrSettings::CATEGORY_STARTUP, 1.0f);
ZR_SETTING_FLOAT(g_fAudioDistanceFactor, "ZR_AUDIO_FMOD_DISTANCEFACTOR", ZrSettings::CATEGORY_STARTUP, 1.0f);
ZR_SETTING_FLOAT(g_fAudioRolloffScale, "ZR_AUDIO_FMOD_ROLLOFFSCALE", ZrSettings::CATEGORY_STARTUP, 1.0f);
ZR_SETTING_BOOL(g_bAudioMusicStreaming, "ZR_AUDIO_MUSIC_STREAMING", ZrSettings::CATEGORY_USER_OPTION, false);
ZR_SETTING_BOOL(g_bEnableSoundEventsLogging, "ZR_ENABLE_SOUND_EVENTS_LOGGING", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_UCS2(g_strAudioFilesPath, "ZR_AUDIO_FMOD_FILES_PATH", ZrSettings::CATEGORY_STARTUP, u".\\Audio\\FMOD\\");
ZR_SETTING_FLOAT(g_fAudioSfxVolume, "ZR_AUDIO_SFX_VOLUME", ZrSettings::CATEGORY_USER_OPTION, 1.0f);
ZR_SETTING_FLOAT(g_fAudioAmbientVolume, "ZR_AUDIO_AMBIENT_VOLUME", ZrSettings::CATEGORY_USER_OPTION, 1.0f);
ZR_SETTING_FLOAT(g_fAudioMusicVolume, "ZR_AUDIO_MUSIC_VOLUME", ZrSettings::CATEGORY_USER_OPTION, 1.0f);

ZrDesignerEventManager* ZrDesignerEventManager::s_pInstance = nullptr;
u32 ZrDesignerEventManager::s_uCurrentTurn = 0;
ZrDesignerEventStreamRegistry* ZrDesignerEventStreamRegistry::s_pInstance = nullptr;

namespace
{
constexpr const char* FILE_STREAM_PREFIX = "ZrDesignerEventManagerFileStream:";
constexpr const char* STREAM_PREFIX = "ZrDesignerEventManagerStream:";
constexpr u32 MIN_VERSION = 0x00043402;
u32 s_uNextTurn = 0;

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

//-----------------------------------------------------------------------------
// Memory and file hooks
//-----------------------------------------------------------------------------
void* MemoryAlloc(u32 size, u32)
{
    return size == 0 ? nullptr : ZrAllocator::Alloc(size, 1);
}

void* MemoryRealloc(void* pointer, u32 size, u32)
{
    return ZrAllocator::Realloc(pointer, size, 1);
}

void MemoryFree(void* pointer, u32)
{
    if (pointer)
        ZrAllocator::Free(pointer);
}

void LogFromSoundSystem(i32 level, const char* text)
{
    if (level >= static_cast<i32>(ZrLogger::WARNING))
        ZR_LOG(static_cast<u32>(level), "%s", text);
}

// A plain name from project data becomes a path only when it is relative and climbs nowhere.
bool MakeSafePath(const char* name, i32 unicode, ZrPath& out)
{
    ZrString16 text;
    if (unicode)
        text = ZrString16(reinterpret_cast<const char16_t*>(name));
    else
        text.FromUtf8(name);
    ZrPath path(text);
    if (!path.IsValid() || !path.IsRelative() || path.GetDrive().IsValid())
        return false;
    for (u32 i = 0; i < text.Length(); ++i) {
        const bool start = i == 0 || text[i - 1] == u'\\' || text[i - 1] == u'/';
        if (start && text[i] == u'.' && i + 1 < text.Length() && text[i + 1] == u'.' &&
            (i + 2 == text.Length() || text[i + 2] == u'\\' || text[i + 2] == u'/'))
            return false;
        if (text[i] == u':')
            return false;
    }
    out = path;
    return true;
}

i32 FileOpen(const char* name, i32 unicode, u32* fileSize, void** handle, void**)
{
    ZrDesignerEventStreamRegistry* registry = ZrDesignerEventStreamRegistry::Get();
    if (!registry)
        return ZrSound::RESULT_ERR_UNINITIALIZED;
    ZrRefPtr<ZrStream> stream;
    const bool fileForm = !unicode && StartsWith(name, FILE_STREAM_PREFIX);
    const bool streamForm = !unicode && StartsWith(name, STREAM_PREFIX);
    if (fileForm || streamForm) {
        stream = registry->Find(name);
        if (stream) {
            stream->Seek(0, ZrStream::SEEK_ORIGIN_BEGIN);
        } else if (streamForm) {
            return ZrSound::RESULT_ERR_FILE_NOTFOUND;
        } else {
            ZrPath path;
            if (!MakeSafePath(name + std::strlen(FILE_STREAM_PREFIX), 0, path)) {
                ZR_LOG_ERROR("Audio file %s refused: not a relative path inside the data\n", name);
                return ZrSound::RESULT_ERR_FILE_NOTFOUND;
            }
            stream = new ZrFileStream(path, ZrFileStream::READ_ONLY);
        }
    } else {
        // The sample files of projects come under the configured folder: only the part after it is project data.
        const ZrString8 media = ZrToUtf8(ZrString16(g_strAudioFilesPath));
        const bool underMedia = !unicode && !media.IsEmpty() && StartsWith(name, media.CStr());
        ZrPath path;
        if (underMedia && MakeSafePath(name + media.Length(), 0, path)) {
            ZrPath folder{ZrString16(g_strAudioFilesPath)};
            folder.Append(path);
            path = folder;
        } else if (underMedia || !MakeSafePath(name, unicode, path)) {
            ZR_LOG_ERROR("Audio file %s refused: not a relative path inside the data\n",
                         unicode ? "(wide name)" : name);
            return ZrSound::RESULT_ERR_FILE_NOTFOUND;
        }
        stream = new ZrFileStream(path, ZrFileStream::READ_ONLY);
        if (!stream)
            return ZrSound::RESULT_ERR_MEMORY;
        if (!stream->IsSuccess()) {
            ZR_LOG_ERROR("Audio file %s not found\n", ZrToUtf8(path).CStr());
            return ZrSound::RESULT_ERR_FILE_NOTFOUND;
        }
    }
    if (!stream->IsSuccess())
        return ZrSound::RESULT_ERR_FILE_NOTFOUND;
    const u64 size = stream->GetSize();
    *fileSize = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(size);
    ZrRefObject::AddRef(stream.Get());
    *handle = stream.Get();
    return ZrSound::RESULT_OK;
}

i32 FileClose(void* handle, void*)
{
    if (!ZrDesignerEventStreamRegistry::Get())
        return ZrSound::RESULT_ERR_UNINITIALIZED;
    ZrRefObject::Release(static_cast<ZrStream*>(handle));
    return ZrSound::RESULT_OK;
}

i32 FileRead(void* handle, void* buffer, u32 size, u32* bytesRead, void*)
{
    if (!ZrDesignerEventStreamRegistry::Get())
        return ZrSound::RESULT_ERR_UNINITIALIZED;
    ZrStream* stream = static_cast<ZrStream*>(handle);
    *bytesRead = static_cast<u32>(stream->Read(buffer, size));
    if (!stream->IsSuccess())
        return ZrSound::RESULT_ERR_FILE_BAD;
    if (*bytesRead < size && stream->IsAtEnd())
        return ZrSound::RESULT_ERR_FILE_EOF;
    return ZrSound::RESULT_OK;
}

i32 FileSeek(void* handle, u32 position, void*)
{
    if (!ZrDesignerEventStreamRegistry::Get())
        return ZrSound::RESULT_ERR_UNINITIALIZED;
    ZrStream* stream = static_cast<ZrStream*>(handle);
    if (!stream->Seek(position, ZrStream::SEEK_ORIGIN_BEGIN))
        return ZrSound::RESULT_ERR_FILE_COULDNOTSEEK;
    return stream->IsSuccess() ? ZrSound::RESULT_OK : ZrSound::RESULT_ERR_FILE_BAD;
}

i32 SystemCallback(ZrSound::System*, u32 type, void*, void*)
{
    ZrDesignerEventManager* manager = ZrDesignerEventManager::Get();
    if (type != ZrSound::SYSTEM_CALLBACK_DEVICELISTCHANGED || !manager || !manager->GetLowLevelSystem())
        return 0;
    manager->RefreshDeviceList();
    return 0;
}

ZrDesignerEventManager::ESpeakerMode ModeFromSound(i32 mode)
{
    return mode >= 1 && mode <= 7 ? static_cast<ZrDesignerEventManager::ESpeakerMode>(mode)
                                  : ZrDesignerEventManager::SPEAKER_MODE_OFF;
}

bool SameTextNoCase(const ZrStringBase8& text, const char* other)
{
    const size_t length = std::strlen(other);
    if (text.Length() != length)
        return false;
    for (u32 i = 0; i < length; ++i) {
        char a = text[i];
        char b = other[i];
        if (a >= 'a' && a <= 'z')
            a = static_cast<char>(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z')
            b = static_cast<char>(b - 'a' + 'A');
        if (a != b)
            return false;
    }
    return true;
}

ZrDesignerEventManager::ESpeakerMode ParseSpeakersSetting()
{
    static const struct
    {
        const char* m_pText;
        ZrDesignerEventManager::ESpeakerMode m_eMode;
    } s_aModes[] = {{"OFF", ZrDesignerEventManager::SPEAKER_MODE_OFF},
                    {"0", ZrDesignerEventManager::SPEAKER_MODE_OFF},
                    {"MONO", ZrDesignerEventManager::SPEAKER_MODE_MONO},
                    {"1", ZrDesignerEventManager::SPEAKER_MODE_MONO},
                    {"STEREO", ZrDesignerEventManager::SPEAKER_MODE_STEREO},
                    {"2", ZrDesignerEventManager::SPEAKER_MODE_STEREO},
                    {"4", ZrDesignerEventManager::SPEAKER_MODE_QUAD},
                    {"5", ZrDesignerEventManager::SPEAKER_MODE_SURROUND},
                    {"5.1", ZrDesignerEventManager::SPEAKER_MODE_5POINT1},
                    {"7.1", ZrDesignerEventManager::SPEAKER_MODE_7POINT1},
                    {"PROLOGIC", ZrDesignerEventManager::SPEAKER_MODE_PROLOGIC},
                    {"DEVICE", ZrDesignerEventManager::SPEAKER_MODE_DEVICE}};
    for (const auto& mode : s_aModes)
        if (SameTextNoCase(g_strAudioSpeakersChannel, mode.m_pText))
            return mode.m_eMode;
    ZR_LOG_ERROR("Unsupported audio channels settings %s, defaulting to system channels settings\n",
                 ZrString8(g_strAudioSpeakersChannel).CStr());
    return ZrDesignerEventManager::SPEAKER_MODE_DEVICE;
}

ZrSound::Vector ToSound(const ZrVec3& v)
{
    return ZrSound::Vector{v.m_fX, v.m_fY, v.m_fZ};
}

// The text before the first backslash, and the rest.
void SplitPath(const ZrStringBase8& path, ZrString8& head, ZrString8& rest)
{
    for (u32 i = 0; i < path.Length(); ++i)
        if (path[i] == '\\') {
            head = ZrString8(path.CStr(), i);
            rest = ZrString8(path.CStr() + i + 1, path.Length() - i - 1);
            return;
        }
    head = ZrString8(path);
    rest = ZrString8();
}
} // namespace

//-----------------------------------------------------------------------------
// Stream registry
//-----------------------------------------------------------------------------

void ZrDesignerEventStreamRegistry::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrDesignerEventStreamRegistry();
}

void ZrDesignerEventStreamRegistry::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

const char* ZrDesignerEventStreamRegistry::RegisterStream(ZrStream* stream)
{
    std::string name;
    ZrFileStream* file = dynamic_cast<ZrFileStream*>(stream);
    if (file && file->GetPath().IsValid() && !file->GetPath().IsEmpty()) {
        name = FILE_STREAM_PREFIX;
        name += ZrToUtf8(file->GetPath()).CStr();
    } else {
        char text[48];
        std::snprintf(text, sizeof(text), "%s%08X", STREAM_PREFIX, ++m_uCounter);
        name = text;
    }
    auto it = m_kStreams.insert_or_assign(name, ZrRefPtr<ZrStream>(stream)).first;
    return it->first.c_str();
}

void ZrDesignerEventStreamRegistry::UnregisterStream(const char* name)
{
    if (name)
        m_kStreams.erase(std::string(name));
}

ZrStream* ZrDesignerEventStreamRegistry::Find(const char* name) const
{
    auto it = m_kStreams.find(std::string(name));
    return it == m_kStreams.end() ? nullptr : it->second.Get();
}

//-----------------------------------------------------------------------------
// Set-up
//-----------------------------------------------------------------------------

ZrDesignerEventManager::ZrDesignerEventManager()
{
    ZrSound::SetLogSink(LogFromSoundSystem);
    if (ZrSound::Memory_Initialize(nullptr, 0, MemoryAlloc, MemoryRealloc, MemoryFree, 0xFFFFFFFFu) != 0)
        ZR_LOG_ERROR("Fmod Memory_Initialize failure\n");
}

ZrDesignerEventManager::~ZrDesignerEventManager()
{
    Shutdown();
    ZrDesignerEventStreamRegistry::Destroy();
    m_bInitialized = false;
}

void ZrDesignerEventManager::CreateInstance()
{
    if (!s_pInstance)
        s_pInstance = new ZrDesignerEventManager();
    ZrGuiObject::SetSoundPlayer(&ZrDesignerEventManager::PlaySound);
}

void ZrDesignerEventManager::DestroyInstance()
{
    if (ZrGuiObject::GetSoundPlayer() == &ZrDesignerEventManager::PlaySound)
        ZrGuiObject::SetSoundPlayer(nullptr);
    if (!s_pInstance)
        return;
    delete s_pInstance;
    s_pInstance = nullptr;
}

void ZrDesignerEventManager::PlaySound(const ZrStringBase8& name)
{
    ZrDesignerEventComplexPlayerConfigurator* configurator = s_pInstance ? s_pInstance->GetPlayerConfigurator() : nullptr;
    // Held for the call: playing may run callbacks that drop the configurator's players.
    ZrRefPtr<ZrDesignerEventSimplePlayer> player(configurator ? configurator->GetPlayer(name) : nullptr);
    if (player)
        player->Play();
}

void ZrDesignerEventManager::ReleaseEventSystem()
{
    if (m_pEventSystem)
        m_pEventSystem->release();
    m_pEventSystem = nullptr;
    m_pSystem = nullptr;
}

bool ZrDesignerEventManager::Initialize(i32 device, ESpeakerMode mode)
{
    // A failed earlier start may have left its event system.
    ReleaseEventSystem();
    m_bInitialized = false;
    if (ZrSound::EventSystem_Create(&m_pEventSystem) != 0) {
        ZR_LOG_ERROR("Fmod EventSystem_Create failure\n");
        m_pEventSystem = nullptr;
        return false;
    }
    if (m_pEventSystem->getSystemObject(&m_pSystem) != 0) {
        ZR_LOG_ERROR("Fmod Event getSystemObject failure\n");
        m_pSystem = nullptr;
        return false;
    }
    if (m_pSystem->setCallback(SystemCallback) != 0)
        ZR_LOG_WARNING("%s", "Unable to set the FMOD system callback.\nSome features will not work properly.\n");
    ZrDesignerEventStreamRegistry::Create();
    if (m_pSystem->setFileSystem(FileOpen, FileClose, FileRead, FileSeek, nullptr, nullptr, 2048) != 0) {
        ZR_LOG_ERROR("Unable to initialize audio file system wrapping\n");
        Shutdown();
        return false;
    }
    u32 version = 0;
    if (m_pSystem->getVersion(&version) != 0 || version < MIN_VERSION) {
        ZR_LOG_ERROR("Fmod version incompatibility\n");
        Shutdown();
        return false;
    }
    i32 count = 0;
    if (m_pSystem->getNumDrivers(&count) != 0)
        count = 0;
    m_kDevices.clear();
    for (i32 i = 0; i < count; ++i)
        m_kDevices.push_back(DeviceInfo{GetDeviceName(i, false), GetDeviceSpeakerMode(false, i), GetDeviceCaps(i)});
    if (m_pSystem->getNumDrivers(&count) != 0 || count < 1) {
        // At start-up a machine without sound is no fault the user must read: a warning, so that the start's
        // errors on stderr stay the program's own; from the settings screen it is an error.
        ZR_LOG(device < 0 ? ZrLogger::WARNING : ZrLogger::ERROR, "No audio devices found\n");
        mode = SPEAKER_MODE_OFF;
    }
    if (mode == SPEAKER_MODE_FROM_SETTINGS)
        mode = ParseSpeakersSetting();
    if (mode == SPEAKER_MODE_OFF) {
        if (m_pSystem->setOutput(ZrSound::OUTPUT_NOSOUND) != 0) {
            ZR_LOG_ERROR("Error configuring the audio module\n");
            return false;
        }
        m_strDeviceName = ZrString8();
        m_iDeviceIndex = -1;
        if (device < 0) {
            m_bInitialized = false;
            return false;
        }
        m_eSpeakerMode = SPEAKER_MODE_OFF;
    } else {
        if (m_pSystem->setOutput(ZrSound::OUTPUT_AUTODETECT) != 0) {
            ZR_LOG_ERROR("Error configuring the audio module\n");
            return false;
        }
        i32 driver = 0;
        if (device >= 0 && device < count) {
            driver = device;
        } else if (!ZrStringBase8(g_strAudioDeviceName).IsEmpty()) {
            const ZrString8 wanted(g_strAudioDeviceName);
            bool found = false;
            for (i32 i = 0; i < count && !found; ++i) {
                char name[1024];
                if (m_pSystem->getDriverInfo(i, name, sizeof(name), nullptr) == 0 &&
                    std::strncmp(name, wanted.CStr(), wanted.Length()) == 0) {
                    driver = i;
                    found = true;
                }
            }
            if (!found)
                ZR_LOG_WARNING("Audio device with name %s not found\n", wanted.CStr());
        }
        char name[1024];
        if (m_pSystem->getDriverInfo(driver, name, sizeof(name), nullptr) != 0) {
            ZR_LOG_ERROR("Unable to retrieve selected device name\n");
            return false;
        }
        m_strDeviceName = ZrString8(name);
        m_iDeviceIndex = driver;
        u32 caps = 0;
        i32 panel = 0;
        if (m_pSystem->getDriverCaps(driver, &caps, nullptr, nullptr, &panel) != 0) {
            ZR_LOG_ERROR("Unable to retrieve audio device %s capabilities\n", name);
            return false;
        }
        if (m_pSystem->setDriver(driver) != 0) {
            ZR_LOG_ERROR("Unable select audio device %s\n", name);
            return false;
        }
        const i32 soundMode = mode == SPEAKER_MODE_DEVICE                 ? panel
                              : mode >= SPEAKER_MODE_STEREO && mode <= 7 ? static_cast<i32>(mode)
                                                                         : ZrSound::SPEAKERMODE_MONO;
        if (m_pSystem->setSpeakerMode(soundMode) != 0) {
            ZR_LOG_ERROR("Unable to set audio device %s channels settings\n", name);
            return false;
        }
        if (caps & ZrSound::CAPS_HARDWARE_EMULATED) {
            ZR_LOG_ERROR("Audio device %s has acceleration slider set to off\n", name);
            if (m_pSystem->setDSPBufferSize(1024, 10) != 0) {
                ZR_LOG_ERROR("Audio device %s SetDSPBufferSize failure\n", name);
                return false;
            }
        }
        if (std::strcmp(name, "SigmaTel") == 0 && m_pSystem->setSoftwareFormat(48000, 5, 0, 0, 1) != 0) {
            ZR_LOG_ERROR("Audio device %s SetSoftwareFormat failure\n", name);
            return false;
        }
        m_eSpeakerMode = soundMode >= 1 && soundMode <= 7 ? static_cast<ESpeakerMode>(soundMode) : SPEAKER_MODE_MONO;
    }
    const char* name = m_strDeviceName.CStr();
    i32 result = m_pEventSystem->init(100, 0, nullptr, 0);
    if (result == ZrSound::RESULT_ERR_OUTPUT_CREATEBUFFER) {
        ZR_LOG_ERROR("Audio device %s seems not able to support the requested channel format. Defaulting to stereo\n",
                     name);
        if (m_pSystem->setSpeakerMode(ZrSound::SPEAKERMODE_STEREO) != 0) {
            ZR_LOG_ERROR("Unable to set audio device %s stereo settings\n", name);
            return false;
        }
        result = m_pSystem->init(100, 0, nullptr);
    }
    if (result != 0) {
        ZR_LOG_ERROR("Unable to initialize audio device %s\n", name);
        return false;
    }
    if (m_pSystem->set3DSettings(g_fAudioDopplerScale, g_fAudioDistanceFactor, g_fAudioRolloffScale) != 0) {
        ZR_LOG_ERROR("Unable to set the 3D settings for %s\n", name);
        return false;
    }
    ZrString8 media = ZrToUtf8(ZrString16(g_strAudioFilesPath));
    m_pEventSystem->setMediaPath(media.CStr());
    m_iMaxChannels = 100;
    m_bInitialized = true;
    return true;
}

void ZrDesignerEventManager::Shutdown()
{
    ReleaseAllDynamicSounds();
    m_kDevices.clear();
    m_kRootConfigurator = nullptr;
    m_iDeviceIndex = -1;
    m_kPendingRemovals.clear();
    DropUpdatables();
    m_kCategories.clear();
    m_kWaveBanks.clear();
    m_kProjects.clear();
    if (m_pEventSystem) {
        m_pEventSystem->unload();
        m_pEventSystem->update();
    }
    ReleaseEventSystem();
    // Mended: a shut-down manager no longer reads initialised.
    m_bInitialized = false;
    m_iMaxChannels = 0;
}

ZrAudioDynamicSound* ZrDesignerEventManager::CreateDynamicSound(u32 rate, u32 channels, f32 seconds)
{
    if (!m_pSystem)
        return nullptr;
    ZrAudioDynamicSound* sound = ZrAudioDynamicSound::Create(m_pSystem, channels, rate, seconds);
    if (sound) {
        ZrMutexScope lock(m_kDynamicSoundLock);
        m_kDynamicSounds[sound] = sound;
    }
    return sound;
}

void ZrDesignerEventManager::ReleaseDynamicSound(ZrAudioDynamicSound* sound)
{
    ZrRefPtr<ZrAudioDynamicSound> held;
    {
        ZrMutexScope lock(m_kDynamicSoundLock);
        auto found = m_kDynamicSounds.find(sound);
        if (found == m_kDynamicSounds.end())
            return;
        held = found->second;
        m_kDynamicSounds.erase(found);
    }
    held->Destroy();
}

void ZrDesignerEventManager::ReleaseAllDynamicSounds()
{
    std::unordered_map<ZrAudioDynamicSound*, ZrRefPtr<ZrAudioDynamicSound>> sounds;
    {
        ZrMutexScope lock(m_kDynamicSoundLock);
        sounds.swap(m_kDynamicSounds);
    }
    for (auto& sound : sounds)
        sound.second->Destroy();
}

i32 ZrDesignerEventManager::GetDeviceCount(bool cached)
{
    if (cached)
        return static_cast<i32>(m_kDevices.size());
    i32 count = 0;
    return m_pSystem && m_pSystem->getNumDrivers(&count) == 0 ? count : 0;
}

ZrString8 ZrDesignerEventManager::GetDeviceName(i32 index, bool cached)
{
    if (cached)
        return index >= 0 && static_cast<size_t>(index) < m_kDevices.size() ? m_kDevices[index].m_strName : ZrString8();
    char name[1024] = {0};
    if (!m_pSystem || m_pSystem->getDriverInfo(index, name, sizeof(name), nullptr) != 0)
        return ZrString8();
    return ZrString8(name);
}

u32 ZrDesignerEventManager::GetDeviceCaps(i32 index)
{
    u32 caps = 0;
    if (!m_pSystem || m_pSystem->getDriverCaps(index, &caps, nullptr, nullptr, nullptr) != 0)
        return 0;
    return caps & 0x3FFF;
}

ZrDesignerEventManager::ESpeakerMode ZrDesignerEventManager::GetDeviceSpeakerMode(bool cached, i32 index)
{
    if (cached)
        return index >= 0 && static_cast<size_t>(index) < m_kDevices.size() ? m_kDevices[index].m_eSpeakerMode
                                                                             : SPEAKER_MODE_OFF;
    i32 panel = 0;
    if (!m_pSystem || m_pSystem->getDriverCaps(index, nullptr, nullptr, nullptr, &panel) != 0)
        return SPEAKER_MODE_STEREO;
    return panel == 1 || (panel >= 3 && panel <= 7) ? static_cast<ESpeakerMode>(panel) : SPEAKER_MODE_STEREO;
}

ZrDesignerEventManager::ESpeakerMode ZrDesignerEventManager::GetSpeakerMode()
{
    i32 output = 0;
    if (!m_pSystem || m_pSystem->getOutput(&output) != 0)
        return SPEAKER_MODE_OFF;
    if (output == ZrSound::OUTPUT_NOSOUND || output == ZrSound::OUTPUT_NOSOUND_NRT)
        return SPEAKER_MODE_OFF;
    i32 mode = 0;
    if (m_pSystem->getSpeakerMode(&mode) != 0)
        return SPEAKER_MODE_OFF;
    return ModeFromSound(mode);
}

void ZrDesignerEventManager::RefreshDeviceList()
{
    if (!m_pSystem)
        return;
    m_kDevices.clear();
    i32 count = 0;
    if (m_pSystem->getNumDrivers(&count) != 0)
        return;
    i32 defaultMode = 0;
    m_pSystem->getSpeakerMode(&defaultMode);
    for (i32 i = 0; i < count; ++i) {
        u32 caps = 0;
        i32 mode = defaultMode;
        if (!m_bInitialized)
            m_pSystem->getDriverCaps(i, &caps, nullptr, nullptr, &mode);
        m_kDevices.push_back(DeviceInfo{GetDeviceName(i, false), ModeFromSound(mode), caps});
    }
}

//-----------------------------------------------------------------------------
// Projects, categories, banks
//-----------------------------------------------------------------------------

ZrDesignerEventProject* ZrDesignerEventManager::LoadProject(const ZrStringBase16& fileName)
{
    ZrString16 text(g_strAudioFilesPath);
    text.Append(fileName);
    const ZrPath path(text);
    const ZrString8 baseName = ZrToUtf8(path.GetBaseName());
    const u32 key = ZrLabel8(baseName).m_uValue;
    const ZrString8 shown = ZrToUtf8(path);
    if (auto it = m_kProjects.find(key); it != m_kProjects.end()) {
        ZR_LOG_WARNING("Event project already loaded: %s\n", shown.CStr());
        return it->second.Get();
    }
    if (!m_pEventSystem || !m_bInitialized)
        return nullptr;
    ZrRefPtr<ZrFileStream> stream(new ZrFileStream(path, ZrFileStream::READ_ONLY));
    if (!stream->IsSuccess()) {
        ZR_LOG_ERROR("Cannot open %s: %s\n", shown.CStr(), ZrToUtf8(ZrString16(stream->GetErrorMessage())).CStr());
        return nullptr;
    }
    ZrDesignerEventStreamRegistry* registry = ZrDesignerEventStreamRegistry::Get();
    const std::string name = registry->RegisterStream(stream.Get());
    ZrSound::EventProject* loaded = nullptr;
    const i32 result = m_pEventSystem->load(name.c_str(), nullptr, &loaded);
    registry->UnregisterStream(name.c_str());
    if (result != 0) {
        if (result == ZrSound::RESULT_ERR_VERSION)
            ZR_LOG_FATAL("FMOD Designer project file version is different than FMOD API.\n");
        else
            ZR_LOG_FATAL("Event Project loading failed. Returned: %d\n", result);
        return nullptr;
    }
    ZrRefPtr<ZrDesignerEventProject> project(new ZrDesignerEventProject(loaded, baseName));
    m_kProjects[key] = project;
    return project.Get();
}

ZrDesignerEventProject* ZrDesignerEventManager::GetProject(const ZrStringBase8& name)
{
    if (ZrDesignerEventProject* project = FindProject(name))
        return project;
    ZrString16 file;
    file.FromUtf8(name);
    file.Append(u".fev");
    ZrDesignerEventProject* project = name.IsEmpty() ? nullptr : LoadProject(file);
    if (!project)
        ZR_LOG_ERROR("Event project does not exist : %s\n", ZrString8(name).CStr());
    return project;
}

ZrDesignerEventProject* ZrDesignerEventManager::FindProject(const ZrStringBase8& name)
{
    auto it = m_kProjects.find(ZrLabel8(name).m_uValue);
    return it == m_kProjects.end() ? nullptr : it->second.Get();
}

bool ZrDesignerEventManager::UnloadProject(const ZrStringBase8& name)
{
    return m_kProjects.erase(ZrLabel8(name).m_uValue) > 0;
}

ZrDesignerEventCategory* ZrDesignerEventManager::GetCategory(const ZrStringBase8& path)
{
    ZrString8 head;
    ZrString8 rest;
    SplitPath(path, head, rest);
    const bool hasRest = path.Length() > head.Length();
    const u32 key = ZrLabel8(head).m_uValue;
    ZrDesignerEventCategory* category = nullptr;
    if (auto it = m_kCategories.find(key); it != m_kCategories.end()) {
        category = it->second.Get();
    } else {
        ZrSound::EventCategory* found = nullptr;
        if (!m_pEventSystem || m_pEventSystem->getCategory(head.CStr(), &found) != 0 || !found)
            return nullptr;
        ZrRefPtr<ZrDesignerEventCategory> made(new ZrDesignerEventCategory(head, found, nullptr));
        m_kCategories[key] = made;
        category = made.Get();
        if (head == ZrConstString8("sfx") || head == ZrConstString8("gui") || head == ZrConstString8("tutorial"))
            category->SetVolume(g_fAudioSfxVolume);
        else if (head == ZrConstString8("ambient"))
            category->SetVolume(g_fAudioAmbientVolume);
        else if (head == ZrConstString8("music"))
            category->SetVolume(g_fAudioMusicVolume);
    }
    return hasRest ? category->GetCategory(rest) : category;
}

ZrDesignerEventFSB* ZrDesignerEventManager::GetWaveBank(const ZrStringBase8& name)
{
    const u32 key = ZrLabel8(name).m_uValue;
    auto it = m_kWaveBanks.find(key);
    if (it == m_kWaveBanks.end())
        it = m_kWaveBanks.emplace(key, ZrRefPtr<ZrDesignerEventFSB>(new ZrDesignerEventFSB(name))).first;
    return it->second.Get();
}

//-----------------------------------------------------------------------------
// Updatables and the update
//-----------------------------------------------------------------------------

bool ZrDesignerEventManager::IsUpdatable(const ZrAudioUpdatable* updatable) const
{
    if (!updatable)
        return false;
    for (const UpdatableSlot& kept : m_kUpdatables)
        if (kept.m_kObject.Get() == updatable)
            return true;
    return false;
}

void ZrDesignerEventManager::SetUpdatableTurn(const ZrAudioUpdatable* updatable, u32 turn)
{
    for (UpdatableSlot& kept : m_kUpdatables)
        if (updatable && kept.m_kObject.Get() == updatable) {
            kept.m_uTurnMask = TurnMask(turn);
            return;
        }
}

void ZrDesignerEventManager::AddUpdatable(ZrAudioUpdatable* updatable)
{
    for (auto it = m_kPendingRemovals.begin(); it != m_kPendingRemovals.end(); ++it)
        if (it->Get() == updatable) {
            m_kPendingRemovals.erase(it);
            return;
        }
    if (IsUpdatable(updatable)) {
        ZR_LOG_WARNING("This updatable object is already added.\n");
        return;
    }
    m_kUpdatables.push_back(UpdatableSlot{ZrRefPtr<ZrAudioUpdatable>(updatable), TurnMask(EVERY_TURN)});
}

void ZrDesignerEventManager::RemoveUpdatable(ZrAudioUpdatable* updatable)
{
    for (auto it = m_kUpdatables.begin(); it != m_kUpdatables.end(); ++it)
        if (updatable && it->m_kObject.Get() == updatable) {
            if (m_bWalkingUpdatables) {
                // Inside the walk the slot empties and the reference waits for the walk's end: the object may be
                // the one running, and no later object shifts into a slot the walk has passed.
                m_kWalkReleases.push_back(std::move(it->m_kObject));
                it->m_kObject = nullptr;
                ++m_uEmptySlots;
                return;
            }
            // The reference may be the last: it goes after the vector no longer holds it.
            ZrRefPtr<ZrAudioUpdatable> keep = it->m_kObject;
            m_kUpdatables.erase(it);
            return;
        }
    ZR_LOG_WARNING("This updatable object has not been added.\n");
}

void ZrDesignerEventManager::RemoveUpdatableLater(ZrAudioUpdatable* updatable)
{
    for (const ZrRefPtr<ZrAudioUpdatable>& pending : m_kPendingRemovals)
        if (pending.Get() == updatable) {
            ZR_LOG_WARNING("This updatable object is already added to be erased.\n");
            return;
        }
    m_kPendingRemovals.push_back(ZrRefPtr<ZrAudioUpdatable>(updatable));
}

void ZrDesignerEventManager::ProcessUpdatables(ZrUpdateContext& context)
{
    m_uLastUpdateCycles = context.GetUpdateCycles();
    if (m_pEventSystem) {
        std::vector<ZrRefPtr<ZrAudioUpdatable>> pending;
        pending.swap(m_kPendingRemovals);
        for (ZrRefPtr<ZrAudioUpdatable>& object : pending)
            RemoveUpdatable(object.Get());
        // Mended: by index, re-reading the size: a callback inside an Update may append an updatable. The vector's
        // own reference keeps each object alive while it runs (a removal inside the walk only empties its slot),
        // so the walk takes no reference of its own.
        const bool outer = !m_bWalkingUpdatables;
        m_bWalkingUpdatables = true;
        // A slot waiting for another turn is passed without reaching its object; the slots are read again only
        // after an Update, which may append.
        const u32 turn = TurnMask(s_uCurrentTurn);
        size_t i = 0;
        while (i < m_kUpdatables.size()) {
            const UpdatableSlot* slots = m_kUpdatables.data();
            const size_t count = m_kUpdatables.size();
            while (i < count && (slots[i].m_uTurnMask & turn) == 0)
                ++i;
            if (i == count)
                break;
            ZrAudioUpdatable* object = slots[i].m_kObject.Get();
            ++i;
            if (object)
                object->Update(context);
        }
        if (outer) {
            m_bWalkingUpdatables = false;
            CompactUpdatables();
        }
    }
    s_uCurrentTurn = (s_uCurrentTurn + 1) % 10;
}

void ZrDesignerEventManager::Update(ZrUpdateContext& context)
{
    if (!m_bInitialized)
        return;
    ZrVec3 position(0.0f, 0.0f, 0.0f);
    ZrVec3 velocity(0.0f, 0.0f, 0.0f);
    ZrVec3 forward(1.0f, 0.0f, 0.0f);
    ZrVec3 up(0.0f, 1.0f, 0.0f);
    if (m_pListenerCamera) {
        ZrSceneGraphNode* node = m_pListenerCamera->GetSceneGraphRoot();
        position = node ? node->GetWorldTranslation() : position;
        up = m_pListenerCamera->GetWorldUp();
        const ZrVec3 direction = m_pListenerCamera->GetWorldDirection();
        forward = ZrVec3(-direction.m_fX, -direction.m_fY, -direction.m_fZ);
        // Whole cycles: far into the clock a float time steps coarser than a frame and the speed jumps.
        const u64 now = context.GetUpdateCycles();
        if (now > m_uLastListenerCycles) {
            const f32 inverse =
                static_cast<f32>(ZrClock::CYCLES_PER_SECOND / static_cast<f64>(now - m_uLastListenerCycles));
            velocity = ZrVec3((position.m_fX - m_vLastListenerPosition.m_fX) * inverse,
                              (position.m_fY - m_vLastListenerPosition.m_fY) * inverse,
                              (position.m_fZ - m_vLastListenerPosition.m_fZ) * inverse);
        }
        m_vLastListenerPosition = position;
        m_uLastListenerCycles = now;
    }
    const ZrSound::Vector p = ToSound(position), v = ToSound(velocity), f = ToSound(forward), u = ToSound(up);
    m_pEventSystem->set3DListenerAttributes(0, &p, &v, &f, &u);
    m_pEventSystem->update();
    // The camera does not move inside the walk: the players' distance checks read its position from here.
    m_pWalkListener = m_pListenerCamera;
    m_vWalkListenerPosition = position;
    ProcessUpdatables(context);
    m_pWalkListener = nullptr;
}

ZrVec3 ZrDesignerEventManager::GetListenerPosition() const
{
    if (!m_pListenerCamera)
        return ZrVec3(0.0f, 0.0f, 0.0f);
    if (m_pWalkListener == m_pListenerCamera)
        return m_vWalkListenerPosition;
    ZrSceneGraphNode* node = m_pListenerCamera->GetSceneGraphRoot();
    return node ? node->GetWorldTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
}

void ZrDesignerEventManager::SetPlayerConfigurator(ZrDesignerEventComplexPlayerConfigurator* configurator)
{
    m_kRootConfigurator = configurator;
}

void ZrDesignerEventManager::ResetAll()
{
    // Mended: the configuration records stay. The root configurator and the configurators of documents still
    // loaded point into them; the set holds one record per distinct configuration of the data, so it does not grow.
    for (auto& project : m_kProjects)
        project.second->ResetGroups();
    m_kPendingRemovals.clear();
    DropUpdatables();
}

void ZrDesignerEventManager::DropUpdatables()
{
    if (m_bWalkingUpdatables) {
        for (UpdatableSlot& kept : m_kUpdatables)
            if (kept.m_kObject) {
                m_kWalkReleases.push_back(std::move(kept.m_kObject));
                kept.m_kObject = nullptr;
                ++m_uEmptySlots;
            }
        return;
    }
    m_kUpdatables.clear();
    m_uEmptySlots = 0;
}

void ZrDesignerEventManager::CompactUpdatables()
{
    if (m_uEmptySlots > 0) {
        size_t kept = 0;
        for (size_t i = 0; i < m_kUpdatables.size(); ++i)
            if (m_kUpdatables[i].m_kObject)
                m_kUpdatables[kept++] = std::move(m_kUpdatables[i]);
        m_kUpdatables.resize(kept);
        m_uEmptySlots = 0;
    }
    // Last references go here, after the walk: their destructors may reach the manager again.
    std::vector<ZrRefPtr<ZrAudioUpdatable>> released;
    released.swap(m_kWalkReleases);
}

u32 ZrDesignerEventManager::TakeUpdateTurn()
{
    const u32 turn = s_uNextTurn;
    s_uNextTurn = (s_uNextTurn + 1) % 10;
    return turn;
}

