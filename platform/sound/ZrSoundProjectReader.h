// ZrSoundProjectReader: reads an event project (".fev", XML with the root <eventproject format="ZREV" version="1">)
// into plain tables: the category tree under "master", the wave banks and their sample files, the group tree and
// the events. Every count, depth and name is bounded; anything malformed is refused with a reason.
#pragma once

#include "platform/sound/ZrSoundMemory.h"
#include "platform/sound/ZrSoundTypes.h"

namespace ZrSound
{
constexpr u32 MAX_PROJECT_BYTES = 4u << 20;
constexpr u32 MAX_NAME_LENGTH = 255;
constexpr u32 MAX_ELEMENTS = 65536;
constexpr u32 MAX_DEPTH = 32;
constexpr u32 MAX_CATEGORIES = 1024;
constexpr u32 MAX_BANKS = 256;
constexpr u32 MAX_SAMPLES = 4096;
constexpr u32 MAX_GROUPS = 4096;
constexpr u32 MAX_EVENTS = 16384;
constexpr u32 MAX_PARAMETERS = 16;
constexpr u32 NO_INDEX = 0xFFFFFFFFu;

struct ProjectCategory
{
    String m_strName;
    u32 m_uParent; // NO_INDEX for "master"
};

struct ProjectSample
{
    String m_strName;
    String m_strFile;
    bool m_bStream; // Ogg Vorbis; WAV otherwise
};

struct ProjectBank
{
    String m_strName;
    Vector_<ProjectSample> m_kSamples;
};

struct ProjectGroup
{
    String m_strName;
    u32 m_uParent; // NO_INDEX at the top
};

struct ProjectParameter
{
    String m_strName;
    f32 m_fMin;
    f32 m_fMax;
};

struct ProjectEvent
{
    String m_strName;
    u32 m_uGroup;
    u32 m_uCategory;
    i32 m_iMode; // MODE_2D or MODE_3D
    bool m_bLoop;
    bool m_bSteal;
    u32 m_uMaxPlaybacks; // 0: no limit
    f32 m_fMinDistance;
    f32 m_fMaxDistance;
    f32 m_fVolume;
    u32 m_uBank;   // NO_INDEX without a sound
    u32 m_uSample; // index inside the bank
    Vector_<ProjectParameter> m_kParameters;
};

struct ProjectData
{
    Vector_<ProjectCategory> m_kCategories; // [0] is "master"
    Vector_<ProjectBank> m_kBanks;
    Vector_<ProjectGroup> m_kGroups;
    Vector_<ProjectEvent> m_kEvents;
};

// A bounded XML tree: elements with their attributes and children (text is skipped), [0] the root.
struct XmlAttribute
{
    String m_strName;
    String m_strValue;
};
struct XmlElement
{
    String m_strName;
    Vector_<XmlAttribute> m_kAttributes;
    Vector_<u32> m_kChildren;
};
// False with the reason in error for malformed or oversized text.
bool ReadXml(const char* text, u32 length, Vector_<XmlElement>& out, const char** error);

// RESULT_OK and the tables; RESULT_ERR_VERSION for another format or version; RESULT_ERR_FILE_BAD with the reason in
// error (a static text) for anything else.
i32 ReadProject(const char* text, u32 length, ProjectData& out, const char** error);

// A file name of project data: relative, no "..", no drive, no empty part, only printable characters.
bool IsSafeRelativeName(const char* name);
} // namespace ZrSound
