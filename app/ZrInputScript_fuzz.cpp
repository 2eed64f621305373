// ZrInputScript fuzz target: a scripted session's text read from any bytes. A script the reader keeps has at least
// one step and no more than its bound, every step an action it could have parsed, and reading its own lines one by
// one again gives the same steps.
#include "app/ZrInputScript.h"

#include "tests/ZrFuzzCheck.h"
#include "tests/ZrTestSystemStart.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_bStarted = (ZrTestStartSystem({RTTI_MODULE_ENGINE}), true);
    (void)s_bStarted;
    if (size > ZrInputScript::MAX_BYTES)
        return 0;
    ZrInputScript script;
    const char* text = reinterpret_cast<const char*>(data);
    if (!script.Parse(text, static_cast<u32>(size), "fuzz")) {
        ZR_FUZZ_CHECK(script.GetSteps().empty());
        return 0;
    }
    const auto& steps = script.GetSteps();
    ZR_FUZZ_CHECK(!steps.empty() && steps.size() <= ZrInputScript::MAX_STEPS);
    u32 number = 0, kept = 0;
    for (size_t at = 0; at <= size && kept < steps.size();) {
        size_t stop = at;
        while (stop < size && text[stop] != '\n')
            ++stop;
        ++number;
        ZrInputScript::Step step;
        bool action = false;
        ZR_FUZZ_CHECK(ZrInputScript::ParseLine(text + at, static_cast<u32>(stop - at), &step, &action).empty());
        if (action) {
            const ZrInputScript::Step& same = steps[kept++];
            ZR_FUZZ_CHECK(same.m_uLine == number && same.m_eAction == step.m_eAction &&
                          same.m_strMovie == step.m_strMovie && same.m_strWidget == step.m_strWidget &&
                          same.m_uKey == step.m_uKey && same.m_strText == step.m_strText &&
                          same.m_strPlace == step.m_strPlace);
            ZR_FUZZ_CHECK(same.m_eAction <= ZrInputScript::ACTION_POINT_AT);
            // A place's numbers stay within their bound; its name never holds a blank.
            for (f32 metres : same.m_afPlace)
                ZR_FUZZ_CHECK(metres >= -ZrInputScript::MAX_METRES && metres <= ZrInputScript::MAX_METRES);
            ZR_FUZZ_CHECK(same.m_strPlace.find_first_of(" \t") == std::string::npos);
            ZR_FUZZ_CHECK(same.m_fDelay >= 0.0f && same.m_fDelay <= 2.0f * ZrInputScript::MAX_SECONDS);
        }
        at = stop + 1;
    }
    ZR_FUZZ_CHECK(kept == steps.size());
    return 0;
}
