// ZrAnimDescription_fuzz: libFuzzer target for zranim's motion reader: any bytes are read as a motion description
// over a small skeleton; whatever it accepts must give sequence files that load again as sequences and documents
// that parse with a <config> root. Built with BTV_FUZZ; scripts/fuzz runs it.
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/animation/EnAnimationSDM.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/main/EnMainSDM.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnSystem.h"
#include "tests/ZrFuzzCheck.h"
#include "tools/anim/ZrAnimDescription.h"

#include <string>
#include <vector>

namespace
{
// The bones the builder needs and a short arm.
const char* const kSkeleton =
    "<skeleton><node name=\"Bip01\"><node name=\"Bip01 NonAccum\"><node name=\"Bip01 Pelvis\" translation=\"0 0 0.95\">"
    "<node name=\"Bip01 Spine\" translation=\"0 0 0.1\"><node name=\"Bip01 Spine1\" translation=\"0 0 0.2\">"
    "<node name=\"Bip01 Head\" translation=\"0 0 0.4\"/><node name=\"Bip01 R UpperArm\" translation=\"-0.2 0 0.2\">"
    "<node name=\"HandleDummyR\" translation=\"0 0 -0.6\"/></node><node name=\"Bip01 L UpperArm\" "
    "translation=\"0.2 0 0.2\"><node name=\"HandleDummyL\" translation=\"0 0 -0.6\"/></node></node></node>"
    "<node name=\"Bip01 L Thigh\" translation=\"0.1 0 -0.05\"><node name=\"Bip01 L Foot\" translation=\"0 0 -0.87\"/>"
    "</node><node name=\"Bip01 R Thigh\" translation=\"-0.1 0 -0.05\"><node name=\"Bip01 R Foot\" "
    "translation=\"0 0 -0.87\"/></node></node></node><node name=\"Ball\" translation=\"0 -0.35 0.11\"/></node>"
    "</skeleton>";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static ZrAnimDescription::Skeleton s_kSkeleton;
    static bool s_bStarted = [] {
        ZrLogger::Create();
        EnEngineStartup();
        EnMainSDM::Init();
        EnAnimationSDM::Init();
        std::string error;
        return ZrAnimDescription::ReadSkeleton(kSkeleton, s_kSkeleton, error);
    }();
    ZR_FUZZ_CHECK(s_bStarted);
    // Descriptions are small: a large input only slows the search.
    if (size > (1u << 16))
        return 0;
    std::vector<ZrAnimDescription::OutputFile> files;
    std::string error;
    if (!ZrAnimDescription::Build(s_kSkeleton, std::string(reinterpret_cast<const char*>(data), size), files, error))
        return 0;
    for (const ZrAnimDescription::OutputFile& file : files) {
        const bool sequence = file.m_strPath.size() > 3 && file.m_strPath.compare(file.m_strPath.size() - 3, 3, ".kf") == 0;
        if (sequence) {
            EnStream stream;
            ZR_FUZZ_CHECK(stream.LoadFromMemory(file.m_kBytes.data(), u32(file.m_kBytes.size())));
            ZR_FUZZ_CHECK(stream.GetObjectCount() == 1 && EnDynamicCast<EnSequenceData>(stream.GetObjectAt(0)));
        } else {
            u32 line = 0;
            ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(file.m_kBytes.data(), u32(file.m_kBytes.size()), &line);
            ZR_FUZZ_CHECK(root && ZrToUtf8(root->GetName()) == ZrString8("config"));
        }
    }
    return 0;
}
