// ZrD3DXShaderBlob: the code blob of a compiled program: Direct3D 9's version token, comment blocks carrying the
// versioned project chunk (profile, SPIR-V, constant table, semantics), the end token; every size read is checked.
#include "platform/d3d9/ZrD3DXShaderCompile.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr u32 CHUNK_MAGIC = 0x5053525Au; // "ZRSP"
constexpr u32 CHUNK_VERSION = 1;
constexpr u32 COMMENT_TOKEN = 0xFFFEu;
constexpr u32 END_TOKEN = 0x0000FFFFu;
constexpr u32 MAX_COMMENT_WORDS = 0x7FFFu;
constexpr u32 MAX_STRING_BYTES = 1u << 20;

void PutString(std::vector<u32>& k, const std::string& s)
{
    k.push_back(u32(s.size()));
    const size_t uAt = k.size();
    k.resize(uAt + (s.size() + 3) / 4, 0);
    if (!s.empty())
        std::memcpy(&k[uAt], s.data(), s.size());
}

void PutSemantics(std::vector<u32>& k, const std::vector<ZrD3DXShaderSemantic>& kSemantics)
{
    k.push_back(u32(kSemantics.size()));
    for (const ZrD3DXShaderSemantic& s : kSemantics)
        k.insert(k.end(), {s.m_uUsage, s.m_uUsageIndex, s.m_uComponents});
}

// A cursor over the chunk that fails once anything would read past its end.
struct Reader
{
    const u32* m_pu;
    size_t m_uCount;
    size_t m_uAt = 0;
    bool m_bOk = true;

    u32 Word()
    {
        if (m_uAt >= m_uCount) {
            m_bOk = false;
            return 0;
        }
        return m_pu[m_uAt++];
    }
    // A count of items of uWordsEach words that must still fit.
    u32 Count(u32 uWordsEach)
    {
        const u32 u = Word();
        if (uWordsEach && u64(u) * uWordsEach > m_uCount - std::min(m_uAt, m_uCount)) {
            m_bOk = false;
            return 0;
        }
        return u;
    }
    std::string String()
    {
        const u32 uBytes = Word();
        const size_t uWords = (size_t(uBytes) + 3) / 4;
        if (!m_bOk || uBytes > MAX_STRING_BYTES || uWords > m_uCount - m_uAt) {
            m_bOk = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(m_pu + m_uAt), uBytes);
        m_uAt += uWords;
        return s;
    }
    void Semantics(std::vector<ZrD3DXShaderSemantic>& k)
    {
        const u32 n = Count(3);
        for (u32 i = 0; i < n && m_bOk; ++i) {
            ZrD3DXShaderSemantic s;
            s.m_uUsage = Word();
            s.m_uUsageIndex = Word();
            s.m_uComponents = Word();
            k.push_back(s);
        }
    }
};
} // namespace

std::vector<u32> ZrD3DXWriteShaderBlob(const ZrD3DXShaderProgram& kProgram)
{
    ZrD3DXProfileInfo kInfo;
    if (!ZrD3DXGetProfileInfo(kProgram.m_kProfile.c_str(), kInfo))
        return {};
    std::vector<u32> kChunk{CHUNK_MAGIC, CHUNK_VERSION};
    PutString(kChunk, kProgram.m_kProfile);
    kChunk.push_back(kProgram.m_uFlags);
    kChunk.push_back(u32(kProgram.m_kSpirv.size()));
    kChunk.insert(kChunk.end(), kProgram.m_kSpirv.begin(), kProgram.m_kSpirv.end());
    PutString(kChunk, kProgram.m_kAssembly.substr(0, MAX_STRING_BYTES));
    kChunk.push_back(u32(kProgram.m_kConstants.size()));
    for (const ZrD3DXShaderConstant& c : kProgram.m_kConstants) {
        PutString(kChunk, c.m_kName);
        kChunk.insert(kChunk.end(), {c.m_uRegisterSet, c.m_uRegisterIndex, c.m_uRegisterCount, c.m_uClass, c.m_uType,
                                     c.m_uRows, c.m_uColumns, c.m_uElements, u32(c.m_kDefault.size())});
        for (float f : c.m_kDefault) {
            u32 u;
            std::memcpy(&u, &f, 4);
            kChunk.push_back(u);
        }
    }
    PutSemantics(kChunk, kProgram.m_kInputs);
    PutSemantics(kChunk, kProgram.m_kOutputs);

    std::vector<u32> kBlob{kInfo.m_uVersionToken};
    for (size_t uAt = 0; uAt < kChunk.size();) {
        const u32 uWords = u32(std::min<size_t>(MAX_COMMENT_WORDS, kChunk.size() - uAt));
        kBlob.push_back((uWords << 16) | COMMENT_TOKEN);
        kBlob.insert(kBlob.end(), kChunk.begin() + long(uAt), kChunk.begin() + long(uAt + uWords));
        uAt += uWords;
    }
    kBlob.push_back(END_TOKEN);
    return kBlob;
}

u32 ZrD3DXShaderBlobLength(const u32* puWords, u32 uMaxWords)
{
    if (!puWords || uMaxWords < 2)
        return 0;
    for (u32 i = 1; i < uMaxWords;) {
        const u32 w = puWords[i];
        if (w == END_TOKEN)
            return i + 1;
        if ((w & 0xFFFF) == COMMENT_TOKEN && !(w & 0x80000000u)) {
            i += 1 + ((w >> 16) & 0x7FFF);
            continue;
        }
        ++i;
    }
    return 0;
}

bool ZrD3DXReadShaderBlob(const u32* puWords, u32 uWordCount, ZrD3DXShaderProgram& kProgram)
{
    kProgram = ZrD3DXShaderProgram();
    const u32 uLength = ZrD3DXShaderBlobLength(puWords, uWordCount);
    if (uLength < 2)
        return false;
    // The comment blocks right after the version token hold the chunk.
    std::vector<u32> kChunk;
    u32 i = 1;
    while (i + 1 < uLength && (puWords[i] & 0xFFFF) == COMMENT_TOKEN) {
        const u32 uWords = (puWords[i] >> 16) & 0x7FFF;
        if (i + 1 + uWords >= uLength)
            return false;
        kChunk.insert(kChunk.end(), puWords + i + 1, puWords + i + 1 + uWords);
        i += 1 + uWords;
    }
    Reader r{kChunk.data(), kChunk.size()};
    if (r.Word() != CHUNK_MAGIC || r.Word() != CHUNK_VERSION)
        return false;
    kProgram.m_kProfile = r.String();
    kProgram.m_uFlags = r.Word();
    const u32 uSpirv = r.Count(1);
    for (u32 k = 0; k < uSpirv && r.m_bOk; ++k)
        kProgram.m_kSpirv.push_back(r.Word());
    kProgram.m_kAssembly = r.String();
    const u32 uConstants = r.Count(10);
    for (u32 k = 0; k < uConstants && r.m_bOk; ++k) {
        ZrD3DXShaderConstant c;
        c.m_kName = r.String();
        c.m_uRegisterSet = r.Word();
        c.m_uRegisterIndex = r.Word();
        c.m_uRegisterCount = r.Word();
        c.m_uClass = r.Word();
        c.m_uType = r.Word();
        c.m_uRows = r.Word();
        c.m_uColumns = r.Word();
        c.m_uElements = r.Word();
        const u32 uDefaults = r.Count(1);
        for (u32 d = 0; d < uDefaults && r.m_bOk; ++d) {
            const u32 u = r.Word();
            float f;
            std::memcpy(&f, &u, 4);
            c.m_kDefault.push_back(f);
        }
        if (c.m_uRegisterSet > 3 || c.m_uRegisterIndex > 8192 || c.m_uRegisterCount > 8192)
            return false;
        kProgram.m_kConstants.push_back(c);
    }
    r.Semantics(kProgram.m_kInputs);
    r.Semantics(kProgram.m_kOutputs);
    ZrD3DXProfileInfo kInfo;
    if (!r.m_bOk || !ZrD3DXGetProfileInfo(kProgram.m_kProfile.c_str(), kInfo) || kInfo.m_uVersionToken != puWords[0])
        return false;
    return true;
}
