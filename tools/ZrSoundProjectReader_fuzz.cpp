// ZrSoundProjectReader_fuzz: libFuzzer target for the sound system's event-project (".fev") reader. Whatever the
// bytes, a read either refuses with a reason and empty tables, or gives tables whose every index points inside them,
// whose counts and names keep their bounds and whose sample files are safe relative names; a second read agrees.
#include "platform/sound/ZrSoundProjectReader.h"
#include "tests/ZrFuzzCheck.h"

#include <cstring>

namespace
{
bool SameTables(const ZrSound::ProjectData& a, const ZrSound::ProjectData& b)
{
    if (a.m_kCategories.size() != b.m_kCategories.size() || a.m_kBanks.size() != b.m_kBanks.size() ||
        a.m_kGroups.size() != b.m_kGroups.size() || a.m_kEvents.size() != b.m_kEvents.size())
        return false;
    for (size_t i = 0; i < a.m_kEvents.size(); ++i)
        if (a.m_kEvents[i].m_strName != b.m_kEvents[i].m_strName || a.m_kEvents[i].m_uBank != b.m_kEvents[i].m_uBank ||
            a.m_kEvents[i].m_uSample != b.m_kEvents[i].m_uSample)
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size > ZrSound::MAX_PROJECT_BYTES + 1)
        return 0;
    using namespace ZrSound;
    const char* text = reinterpret_cast<const char*>(data);
    ProjectData project;
    const char* error = nullptr;
    const i32 result = ReadProject(text, static_cast<u32>(size), project, &error);
    ZR_FUZZ_CHECK(error != nullptr);
    ZR_FUZZ_CHECK(result == RESULT_OK || result == RESULT_ERR_FILE_BAD || result == RESULT_ERR_VERSION);
    if (result != RESULT_OK) {
        ZR_FUZZ_CHECK(std::strlen(error) > 0);
        ZR_FUZZ_CHECK(project.m_kCategories.empty() && project.m_kBanks.empty() && project.m_kGroups.empty() &&
                      project.m_kEvents.empty());
        return 0;
    }
    ZR_FUZZ_CHECK(!project.m_kCategories.empty() && project.m_kCategories.size() <= MAX_CATEGORIES);
    ZR_FUZZ_CHECK(project.m_kCategories[0].m_strName == "master" && project.m_kCategories[0].m_uParent == NO_INDEX);
    for (size_t i = 1; i < project.m_kCategories.size(); ++i) {
        ZR_FUZZ_CHECK(project.m_kCategories[i].m_uParent < i);
        ZR_FUZZ_CHECK(!project.m_kCategories[i].m_strName.empty() &&
                      project.m_kCategories[i].m_strName.size() <= MAX_NAME_LENGTH);
    }
    ZR_FUZZ_CHECK(project.m_kBanks.size() <= MAX_BANKS);
    size_t samples = 0;
    for (const ProjectBank& bank : project.m_kBanks) {
        samples += bank.m_kSamples.size();
        for (const ProjectSample& sample : bank.m_kSamples)
            ZR_FUZZ_CHECK(IsSafeRelativeName(sample.m_strFile.c_str()));
    }
    ZR_FUZZ_CHECK(samples <= MAX_SAMPLES);
    ZR_FUZZ_CHECK(project.m_kGroups.size() <= MAX_GROUPS);
    for (size_t i = 0; i < project.m_kGroups.size(); ++i)
        ZR_FUZZ_CHECK(project.m_kGroups[i].m_uParent == NO_INDEX || project.m_kGroups[i].m_uParent < i);
    ZR_FUZZ_CHECK(project.m_kEvents.size() <= MAX_EVENTS);
    for (const ProjectEvent& event : project.m_kEvents) {
        ZR_FUZZ_CHECK(event.m_uGroup < project.m_kGroups.size());
        ZR_FUZZ_CHECK(event.m_uCategory < project.m_kCategories.size());
        ZR_FUZZ_CHECK(event.m_iMode == MODE_2D || event.m_iMode == MODE_3D);
        ZR_FUZZ_CHECK(event.m_fMinDistance >= 0.0f && event.m_fMaxDistance >= event.m_fMinDistance);
        ZR_FUZZ_CHECK(event.m_fVolume >= 0.0f && event.m_fVolume <= 16.0f);
        ZR_FUZZ_CHECK(event.m_uBank == NO_INDEX ||
                      (event.m_uBank < project.m_kBanks.size() &&
                       event.m_uSample < project.m_kBanks[event.m_uBank].m_kSamples.size()));
        ZR_FUZZ_CHECK(event.m_kParameters.size() <= MAX_PARAMETERS);
        for (const ProjectParameter& parameter : event.m_kParameters)
            ZR_FUZZ_CHECK(parameter.m_fMin <= parameter.m_fMax);
    }
    ProjectData again;
    ZR_FUZZ_CHECK(ReadProject(text, static_cast<u32>(size), again, &error) == RESULT_OK && SameTables(project, again));
    return 0;
}
