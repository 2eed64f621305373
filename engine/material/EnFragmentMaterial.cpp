// EnFragmentMaterial: construction, the shader and failure caches, shader generation with its fallback loop, program
// generation through the program caches, and the uniforms a shade tree declares and a pass binds.
//
// Sections: pass records; construction and caches; shader generation; programs; uniforms.
#include "engine/material/EnFragmentMaterial.h"

#include "engine/frame/EnRenderer.h"
#include "engine/main/EnPtrArray.h"
#include "engine/main/EnShaderAttributeDesc.h"
#include "engine/material/shader/EnShaderConstantMap.h"
#include "engine/material/shader/EnShaderFactory.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

//-----------------------------------------------------------------------------
// Pass records
//-----------------------------------------------------------------------------

EnFragmentMaterial::RenderPassDescriptor::~RenderPassDescriptor()
{
    delete m_pkVertexDesc;
    delete m_pkGeometryDesc;
    delete m_pkPixelDesc;
}

void EnFragmentMaterial::RenderPassDescriptor::CreateDescriptors(u32 uVertexWords, u32 uGeometryWords,
                                                                 u32 uPixelWords)
{
    delete m_pkVertexDesc;
    delete m_pkGeometryDesc;
    delete m_pkPixelDesc;
    m_pkVertexDesc = new EnGPUProgramDescriptor(uVertexWords);
    m_pkGeometryDesc = new EnGPUProgramDescriptor(uGeometryWords);
    m_pkPixelDesc = new EnGPUProgramDescriptor(uPixelWords);
}

void EnFragmentMaterial::RenderPassDescriptor::Reset()
{
    m_uRenderStateFlag = 0;
    m_bAlphaOverride = 0;
    m_bAlphaBlend = 0;
    m_bResetObjectOffsets = 0;
    m_uSrcBlend = BLEND_SRCALPHA;
    m_uDestBlend = BLEND_INVSRCALPHA;
}

void EnFragmentMaterial::RenderPassDescriptor::CopyFrom(const RenderPassDescriptor& kOther)
{
    if (&kOther == this)
        return;
    EnGPUProgramDescriptor** appkMine[] = {&m_pkVertexDesc, &m_pkGeometryDesc, &m_pkPixelDesc};
    const EnGPUProgramDescriptor* apkTheirs[] = {kOther.m_pkVertexDesc, kOther.m_pkGeometryDesc,
                                                 kOther.m_pkPixelDesc};
    for (u32 i = 0; i < 3; ++i) {
        if (!apkTheirs[i])
            continue;
        if (!*appkMine[i])
            *appkMine[i] = new EnGPUProgramDescriptor(apkTheirs[i]->GetWordCount());
        (*appkMine[i])->Assign(*apkTheirs[i]);
    }
    m_uRenderStateFlag = kOther.m_uRenderStateFlag;
    m_bAlphaOverride = kOther.m_bAlphaOverride;
    m_bAlphaBlend = kOther.m_bAlphaBlend;
    m_bResetObjectOffsets = kOther.m_bResetObjectOffsets;
    m_kObjectOffsets = kOther.m_kObjectOffsets;
    m_bUsePreviousSrcBlend = kOther.m_bUsePreviousSrcBlend;
    m_bUsePreviousDestBlend = kOther.m_bUsePreviousDestBlend;
    m_uSrcBlend = kOther.m_uSrcBlend;
    m_uDestBlend = kOther.m_uDestBlend;
}

//-----------------------------------------------------------------------------
// Construction and caches
//-----------------------------------------------------------------------------

EnFragmentMaterial::EnFragmentMaterial(EnMaterialNodeLibrary* pkLibrary, const EnFixedString& kName,
                                       u16 uVertexVersion, u16 uGeometryVersion, u16 uPixelVersion,
                                       bool bAutoCreateCaches)
    : EnMaterial(kName), m_uVertexVersion(uVertexVersion), m_uGeometryVersion(uGeometryVersion),
      m_uPixelVersion(uPixelVersion)
{
    AddNodeLibrary(pkLibrary);
    if (bAutoCreateCaches)
        TakeDefaultProgramCaches();
}

void EnFragmentMaterial::TakeDefaultProgramCaches()
{
    m_bAutoCreateCaches = true;
    EnRenderer::SetDefaultProgramCache(this);
}

u32 EnFragmentMaterial::CreateMissingProgramCaches(EnRenderer* pkRenderer)
{
    if (!pkRenderer)
        return 0;
    u32 uCount = 0;
    EnMaterial::Position kPosition = EnMaterial::GetFirstMaterial();
    while (EnMaterial* pkMaterial = EnMaterial::GetNextMaterial(kPosition)) {
        if (!pkMaterial->GetRTTI()->IsKindOf(&EnClassRecords::EnFragmentMaterial))
            continue;
        auto* pkFragment = static_cast<EnFragmentMaterial*>(pkMaterial);
        if (!pkFragment->m_bAutoCreateCaches)
            continue;
        EnPointer<EnGPUProgramCache> aspOld[PROGRAM_TYPE_COUNT];
        bool bHasCache = false;
        for (u32 i = 0; i < PROGRAM_TYPE_COUNT; ++i)
            bHasCache |= (aspOld[i] = pkFragment->m_aspProgramCaches[i]) != nullptr;
        pkRenderer->SetupDefaultProgramCache(pkFragment);
        const EnGPUProgramCache* pkOld = aspOld[PROGRAM_VERTEX] ? aspOld[PROGRAM_VERTEX].Get() : aspOld[PROGRAM_PIXEL].Get();
        const EnGPUProgramCache* pkNew = pkFragment->GetProgramCache(PROGRAM_VERTEX)
                                             ? pkFragment->GetProgramCache(PROGRAM_VERTEX)
                                             : pkFragment->GetProgramCache(PROGRAM_PIXEL);
        if (bHasCache && pkOld && pkNew && std::strcmp(pkOld->GetPlatformName(), pkNew->GetPlatformName()) == 0) {
            // Caches of this renderer's kind stay with the programs they hold.
            for (u32 i = 0; i < PROGRAM_TYPE_COUNT; ++i)
                pkFragment->SetProgramCache(aspOld[i], i);
            continue;
        }
        // Caches another renderer kind made (a renderer of that kind went before this one in the process) make
        // programs for neither: the shaders and failures found through them go with them.
        if (bHasCache)
            for (BucketPair& kPair : pkFragment->m_akBuckets) {
                kPair.m_kFailed.Clear();
                kPair.Update();
            }
        ++uCount;
    }
    return uCount;
}

u32 EnFragmentMaterial::ReleaseRendererProgramCaches()
{
    u32 uCount = 0;
    EnMaterial::Position kPosition = EnMaterial::GetFirstMaterial();
    while (EnMaterial* pkMaterial = EnMaterial::GetNextMaterial(kPosition)) {
        if (!pkMaterial->GetRTTI()->IsKindOf(&EnClassRecords::EnFragmentMaterial))
            continue;
        auto* pkFragment = static_cast<EnFragmentMaterial*>(pkMaterial);
        if (!pkFragment->m_bAutoCreateCaches)
            continue;
        bool bHeld = false;
        for (u32 u = 0; u < PROGRAM_TYPE_COUNT; ++u) {
            bHeld = bHeld || pkFragment->m_aspProgramCaches[u];
            pkFragment->SetProgramCache(nullptr, u);
        }
        uCount += bHeld ? 1 : 0;
    }
    return uCount;
}

EnFragmentMaterial::~EnFragmentMaterial()
{
    m_kFallbacks.clear();
    ForgetLastAnswer();
    for (BucketPair& kPair : m_akBuckets) {
        kPair.m_kFailed.Clear();
        kPair.Update();
    }
    ClearShaderCache();
    for (EnPointer<EnGPUProgramCache>& spCache : m_aspProgramCaches)
        spCache = nullptr;
    m_kLibraries.RemoveAll();
}

void EnFragmentMaterial::AddNodeLibrary(EnMaterialNodeLibrary* pkLibrary)
{
    if (pkLibrary)
        m_kLibraries.Add(pkLibrary);
}

u32 EnFragmentMaterial::GetProgramVersion(u32 uProgramType) const
{
    u32 uVersion = 0;
    if (uProgramType == PROGRAM_VERTEX)
        uVersion = m_uVertexVersion;
    else if (uProgramType == PROGRAM_PIXEL)
        uVersion = m_uPixelVersion;
    else if (uProgramType == PROGRAM_GEOMETRY)
        uVersion = m_uGeometryVersion;
    uVersion <<= 16;
    for (u32 i = 0; i < m_kLibraries.GetCount(); ++i)
        uVersion += m_kLibraries.GetAt(i)->GetVersion();
    return uVersion;
}

bool EnFragmentMaterial::IsShaderCurrent(EnShader* pkShader, EnRenderObject* pkGeometry, EnPropertyState* pkState,
                                         EnDynamicEffectState* pkEffects, void*)
{
    if (!pkShader)
        return false;
    u32 auWords[DESCRIPTOR_BUFFER_WORDS] = {};
    EnMaterialDescriptor kDescriptor(DESCRIPTOR_BUFFER_WORDS, auWords);
    GenerateDescriptor(pkGeometry, pkState, pkEffects, kDescriptor);
    EnShader::EnShaderInstanceDescriptor* pkInstance = pkShader->GetShaderInstanceDescriptor();
    if (!pkInstance || !pkInstance->GetRTTI()->IsKindOf(&EnFragmentShaderInstanceDescriptor::ms_RTTI))
        return false;
    const EnMaterialDescriptor* pkOld = static_cast<EnFragmentShaderInstanceDescriptor*>(pkInstance)->GetDescriptor();
    return pkOld && pkOld->IsEqual(kDescriptor);
}

namespace
{
// The descriptor of the object's state on the heap, sized by the material; null when it cannot be built.
EnMaterialDescriptor* BuildDescriptor(EnFragmentMaterial* pkMaterial, EnRenderObject* pkGeometry,
                                      EnPropertyState* pkState, EnDynamicEffectState* pkEffects)
{
    u32 auWords[EnFragmentMaterial::DESCRIPTOR_BUFFER_WORDS] = {};
    EnMaterialDescriptor kBuffer(EnFragmentMaterial::DESCRIPTOR_BUFFER_WORDS, auWords);
    if (!pkMaterial->GenerateDescriptor(pkGeometry, pkState, pkEffects, kBuffer))
        return nullptr;
    u32 uWords = pkMaterial->GetMaterialDescriptorSize();
    // A size beyond the buffer would copy past it.
    if (uWords > EnFragmentMaterial::DESCRIPTOR_BUFFER_WORDS)
        uWords = EnFragmentMaterial::DESCRIPTOR_BUFFER_WORDS;
    EnMaterialDescriptor* pkDescriptor = new EnMaterialDescriptor(uWords);
    pkDescriptor->CopyFrom(kBuffer);
    return pkDescriptor;
}
} // namespace

EnShader* EnFragmentMaterial::GetCurrentShader(EnRenderObject* pkGeometry, EnPropertyState* pkState,
                                               EnDynamicEffectState* pkEffects, void*)
{
    EnPointer<EnMaterialDescriptor> spDescriptor = BuildDescriptor(this, pkGeometry, pkState, pkEffects);
    return spDescriptor ? GetShader(spDescriptor) : nullptr;
}

bool EnFragmentMaterial::PrecacheShader(EnMaterialDescriptor* pkDescriptor)
{
    return GetShader(pkDescriptor) != nullptr;
}

bool EnFragmentMaterial::PrecacheShaderForObject(EnRenderObject* pkGeometry, EnPropertyState* pkState,
                                                 EnDynamicEffectState* pkEffects)
{
    EnPointer<EnMaterialDescriptor> spDescriptor = BuildDescriptor(this, pkGeometry, pkState, pkEffects);
    return spDescriptor && PrecacheShader(spDescriptor);
}

void EnFragmentMaterial::SetProgramCache(EnGPUProgramCache* pkCache, u32 uProgramType)
{
    if (uProgramType >= PROGRAM_TYPE_COUNT)
        return;
    if (m_aspProgramCaches[uProgramType] != pkCache)
        ClearShaderCache();
    m_aspProgramCaches[uProgramType] = pkCache;
}

void EnFragmentMaterial::ClearShaderCache()
{
    ForgetLastAnswer();
    for (BucketPair& kPair : m_akBuckets) {
        kPair.m_kShaders.Clear();
        kPair.Update();
    }
}

void EnFragmentMaterial::UnloadShaders()
{
    ClearShaderCache();
    for (EnPointer<EnGPUProgramCache>& spCache : m_aspProgramCaches)
        if (spCache)
            spCache->Clear();
}

void EnFragmentMaterial::SetWorkingDirectory(const char* pcDirectory)
{
    const EnFixedString kDirectory(pcDirectory);
    for (EnPointer<EnGPUProgramCache>& spCache : m_aspProgramCaches)
        if (spCache)
            spCache->SetWorkingDirectory(kDirectory.GetString());
}

void EnFragmentMaterial::LoadProgramCaches()
{
    for (EnPointer<EnGPUProgramCache>& spCache : m_aspProgramCaches)
        if (spCache)
            spCache->Load();
}

void EnFragmentMaterial::LoadAllProgramCaches()
{
    EnMaterial::Position kPosition = GetFirstMaterial();
    while (EnMaterial* pkMaterial = GetNextMaterial(kPosition))
        if (pkMaterial->GetRTTI()->IsKindOf(&EnClassRecords::EnFragmentMaterial))
            static_cast<EnFragmentMaterial*>(pkMaterial)->LoadProgramCaches();
}

u32 EnFragmentMaterial::AddFallbackFunction(ShaderFallbackFunction pfnFallback)
{
    m_kFallbacks.push_back(pfnFallback);
    return static_cast<u32>(m_kFallbacks.size() - 1);
}

EnMaterialNode* EnFragmentMaterial::GetFragmentNode(const EnFixedString& kName) const
{
    for (u32 i = 0; i < m_kLibraries.GetCount(); ++i)
        if (EnMaterialNode* pkNode = m_kLibraries.GetAt(i)->GetFragmentNode(kName, false))
            return pkNode->Clone();
    return nullptr;
}

namespace
{
// h × 33 + w over the words, before the modulo; two words at a time as h × 33² + w0 × 33 + w1, the same value in
// wrapping arithmetic with half the dependency chain.
inline u32 WordHash(const u32* puWords, u32 uCount)
{
    // The base and the standard descriptor sizes, without a loop.
    if (uCount == 4)
        return puWords[0] * 35937u + puWords[1] * 1089u + puWords[2] * 33u + puWords[3];
    if (uCount == 5)
        return puWords[0] * 1185921u + puWords[1] * 35937u + puWords[2] * 1089u + puWords[3] * 33u + puWords[4];
    u32 h = 0;
    u32 i = 0;
    for (; i + 2 <= uCount; i += 2)
        h = h * 1089u + puWords[i] * 33u + puWords[i + 1];
    if (i < uCount)
        h = h * 33u + puWords[i];
    return h;
}

// h mod 37 by two multiplications (exact for every 32-bit h): the remainder is the top of the fraction h / 37 held
// in 64 bits, times 37.
inline u32 BucketOf(u32 h)
{
    static_assert(EnFragmentMaterial::BUCKET_COUNT == 37, "the buckets' count is fixed");
    constexpr u64 FRACTION = ~u64(0) / 37 + 1;
    return static_cast<u32>((static_cast<unsigned __int128>(FRACTION * h) * 37) >> 64);
}

inline u32 HashWords(const u32* puWords, u32 uCount)
{
    return BucketOf(WordHash(puWords, uCount));
}
} // namespace

u32 EnFragmentMaterial::HashProgramDescriptor(const EnGPUProgramDescriptor* pkDescriptor) const
{
    return pkDescriptor ? HashWords(pkDescriptor->GetWords(), pkDescriptor->GetWordCount()) : 0;
}

u32 EnFragmentMaterial::HashMaterialDescriptor(const EnMaterialDescriptor* pkDescriptor) const
{
    return pkDescriptor ? HashWords(pkDescriptor->GetWords(), pkDescriptor->GetWordCount()) : 0;
}

EnFragmentMaterial::CacheKey EnFragmentMaterial::MakeKey(const EnMaterialDescriptor& kDescriptor)
{
    CacheKey kKey;
    kKey.m_pcIdentifier = kDescriptor.GetIdentifier().GetString();
    kKey.m_puWords = kDescriptor.GetWords();
    kKey.m_uWordCount = kDescriptor.GetWordCount();
    const u32 uHead = kKey.m_uWordCount < KEY_HEAD_WORDS ? kKey.m_uWordCount : KEY_HEAD_WORDS;
    for (u32 i = 0; i < uHead; ++i)
        kKey.m_auHead[i] = kKey.m_puWords[i];
    kKey.m_uFirstWordMask = kKey.m_uWordCount != 0 ? ~0u : 0u;
    return kKey;
}

namespace
{
// The identifier of a shader entry without a material descriptor: no shared-string handle equals it, so the entry
// stays in its bucket and matches nothing.
const char NO_DESCRIPTOR_TEXT[] = "";
const char* const NO_DESCRIPTOR = NO_DESCRIPTOR_TEXT;

// EnMaterialDescriptor::IsEqual of a key and a descriptor's parts: the same identifier handle and equal words over
// the smaller count.
template <typename Key, u32 HEAD>
inline bool SameKey(const Key& kKey, const char* pcIdentifier, const u32* puWords, u32 uWordCount, u32 uFirstWordMask,
                    u32 uFirstWord)
{
    // Most entries differ in the first word; it decides only when both have one.
    if (((kKey.m_auHead[0] ^ uFirstWord) & kKey.m_uFirstWordMask & uFirstWordMask) != 0)
        return false;
    if (kKey.m_pcIdentifier != pcIdentifier)
        return false;
    const u32 uCount = kKey.m_uWordCount < uWordCount ? kKey.m_uWordCount : uWordCount;
    const u32 uHead = uCount < HEAD ? uCount : HEAD;
    u32 i = 0;
    for (; i < uHead; ++i)
        if (kKey.m_auHead[i] != puWords[i])
            return false;
    for (; i < uCount; ++i)
        if (kKey.m_puWords[i] != puWords[i])
            return false;
    return true;
}

// The material descriptor a shader of a fragment material was made for, or null.
EnMaterialDescriptor* DescriptorOf(EnShader* pkShader)
{
    EnShader::EnShaderInstanceDescriptor* pkInstance = pkShader ? pkShader->GetShaderInstanceDescriptor() : nullptr;
    if (!pkInstance || !pkInstance->GetRTTI()->IsKindOf(&EnFragmentShaderInstanceDescriptor::ms_RTTI))
        return nullptr;
    return static_cast<EnFragmentShaderInstanceDescriptor*>(pkInstance)->GetDescriptor();
}
// A hash's slot in a bucket's start index: its top six bits, which the bucket (the hash mod 37) hardly predicts.
inline u32 StartSlot(u32 uTag)
{
    return uTag >> 26;
}

// Equal keys of one word count: the same identifier handle and the same words. Four and five words (the base and
// the standard sizes) compare the inline head in one piece; other counts leave the look-up's fast path.
template <typename Key, u32 HEAD>
[[gnu::noinline]] bool SameKeyOfOtherCount(const Key& kKey, const char* pcIdentifier, const u32* puWords,
                                           u32 uWordCount)
{
    return SameKey<Key, HEAD>(kKey, pcIdentifier, puWords, uWordCount, uWordCount != 0 ? ~0u : 0u,
                              uWordCount != 0 ? puWords[0] : 0);
}

template <typename Key, u32 HEAD>
inline bool SameKeyOfCount(const Key& kKey, const char* pcIdentifier, const u32* puWords, u32 uWordCount)
{
    static_assert(HEAD >= 5, "four and five words are kept inline");
    if (uWordCount == 4)
        return kKey.m_pcIdentifier == pcIdentifier && std::memcmp(kKey.m_auHead, puWords, 4 * sizeof(u32)) == 0;
    if (uWordCount == 5)
        return kKey.m_pcIdentifier == pcIdentifier && std::memcmp(kKey.m_auHead, puWords, 5 * sizeof(u32)) == 0;
    return SameKeyOfOtherCount<Key, HEAD>(kKey, pcIdentifier, puWords, uWordCount);
}
} // namespace

template <typename Entry>
void EnFragmentMaterial::CacheBucket<Entry>::Add(const Entry& kEntry, bool bKeyed)
{
    m_kEntries.push_back(kEntry);
    const u32 uTag = WordHash(kEntry.m_kKey.m_puWords, kEntry.m_kKey.m_uWordCount);
    const size_t uIndex = m_kTags.size();
    m_kTags.push_back(uTag);
    u8& uStart = m_auStart[StartSlot(uTag)];
    if (uStart == 0)
        uStart = static_cast<u8>((uIndex < START_LIMIT ? uIndex : START_LIMIT) + 1);
    if (!bKeyed)
        return;
    if (m_uWordCount == NO_KEYS)
        m_uWordCount = kEntry.m_kKey.m_uWordCount;
    else if (m_uWordCount != kEntry.m_kKey.m_uWordCount)
        m_uWordCount = MIXED_WORD_COUNTS;
}

template <typename Entry>
void EnFragmentMaterial::CacheBucket<Entry>::Clear()
{
    m_kEntries.clear();
    m_kTags.clear();
    std::memset(m_auStart, 0, sizeof(m_auStart));
    m_uWordCount = NO_KEYS;
}

void EnFragmentMaterial::BucketPair::Update()
{
    // NO_KEYS and MIXED_WORD_COUNTS are the same in both bucket types.
    const u32 uShaders = m_kShaders.m_uWordCount;
    const u32 uFailed = m_kFailed.m_uWordCount;
    if (uShaders == CacheBucket<CachedShader>::NO_KEYS)
        m_uShortWordCount = uFailed;
    else if (uFailed == CacheBucket<FailedDescriptor>::NO_KEYS || uFailed == uShaders)
        m_uShortWordCount = uShaders;
    else
        m_uShortWordCount = CacheBucket<CachedShader>::MIXED_WORD_COUNTS;
}

template <typename Entry>
inline const Entry* EnFragmentMaterial::CacheBucket<Entry>::FindByHash(const char* pcIdentifier, const u32* puWords,
                                                                       u32 uWordCount, u32 uTag) const
{
    // Every entry that can equal the look-up has its word count, so a different hash rules it out.
    const u32 uStart = m_auStart[StartSlot(uTag)];
    if (uStart == 0)
        return nullptr;
    const u32* puTags = m_kTags.data();
    const u32* puEnd = puTags + m_kTags.size();
    for (const u32* pu = puTags + (uStart - 1); pu < puEnd; ++pu) {
        if (*pu != uTag)
            continue;
        const Entry& kEntry = m_kEntries[static_cast<size_t>(pu - puTags)];
        if (SameKeyOfCount<CacheKey, KEY_HEAD_WORDS>(kEntry.m_kKey, pcIdentifier, puWords, uWordCount))
            return &kEntry;
    }
    return nullptr;
}

template <typename Entry>
const Entry* EnFragmentMaterial::CacheBucket<Entry>::Find(const char* pcIdentifier, const u32* puWords, u32 uWordCount,
                                                          u32 uTag) const
{
    if (AnswersByHash(uWordCount))
        return FindByHash(pcIdentifier, puWords, uWordCount, uTag);
    return FindComparingAll(pcIdentifier, puWords, uWordCount);
}

template <typename Entry>
const Entry* EnFragmentMaterial::CacheBucket<Entry>::FindComparingAll(const char* pcIdentifier, const u32* puWords,
                                                                      u32 uWordCount) const
{
    // Equality over the shorter count: hashes tell nothing.
    const u32 uFirstWordMask = uWordCount != 0 ? ~0u : 0u;
    const u32 uFirstWord = uWordCount != 0 ? puWords[0] : 0;
    for (const Entry& kEntry : m_kEntries)
        if (SameKey<CacheKey, KEY_HEAD_WORDS>(kEntry.m_kKey, pcIdentifier, puWords, uWordCount, uFirstWordMask,
                                              uFirstWord))
            return &kEntry;
    return nullptr;
}

EnShader* EnFragmentMaterial::FindCachedShader(const EnMaterialDescriptor* pkDescriptor) const
{
    if (!pkDescriptor)
        return nullptr;
    const CachedShader* pkCached = m_akBuckets[HashMaterialDescriptor(pkDescriptor) % BUCKET_COUNT].m_kShaders.Find(
        pkDescriptor->GetIdentifier().GetString(), pkDescriptor->GetWords(), pkDescriptor->GetWordCount(),
        WordHash(pkDescriptor->GetWords(), pkDescriptor->GetWordCount()));
    return pkCached ? pkCached->m_spShader.Get() : nullptr;
}

void EnFragmentMaterial::AddShaderToCache(EnShader* pkShader, const EnMaterialDescriptor* pkDescriptor)
{
    if (!pkShader)
        return;
    CachedShader kCached;
    kCached.m_spShader = pkShader;
    kCached.m_spDescriptor = DescriptorOf(pkShader);
    if (kCached.m_spDescriptor)
        kCached.m_kKey = MakeKey(*kCached.m_spDescriptor);
    else
        kCached.m_kKey.m_pcIdentifier = NO_DESCRIPTOR;
    // A shader equal to a known failure answers before it from now on.
    ForgetLastAnswer();
    BucketPair& kPair = m_akBuckets[HashMaterialDescriptor(pkDescriptor) % BUCKET_COUNT];
    kPair.m_kShaders.Add(kCached, kCached.m_spDescriptor != nullptr);
    kPair.Update();
}

bool EnFragmentMaterial::IsKnownFailedDescriptor(const EnMaterialDescriptor* pkDescriptor) const
{
    if (!pkDescriptor)
        return false;
    return m_akBuckets[HashMaterialDescriptor(pkDescriptor) % BUCKET_COUNT].m_kFailed.Find(
               pkDescriptor->GetIdentifier().GetString(), pkDescriptor->GetWords(), pkDescriptor->GetWordCount(),
               WordHash(pkDescriptor->GetWords(), pkDescriptor->GetWordCount())) != nullptr;
}

void EnFragmentMaterial::AddFailedDescriptor(EnMaterialDescriptor* pkDescriptor)
{
    if (!pkDescriptor)
        return;
    FailedDescriptor kFailed;
    kFailed.m_kKey = MakeKey(*pkDescriptor);
    kFailed.m_spDescriptor = pkDescriptor;
    ForgetLastAnswer();
    BucketPair& kPair = m_akBuckets[HashMaterialDescriptor(pkDescriptor) % BUCKET_COUNT];
    kPair.m_kFailed.Add(kFailed, true);
    kPair.Update();
}

u32 EnFragmentMaterial::GetCachedShaderCount() const
{
    u32 uCount = 0;
    for (const BucketPair& kPair : m_akBuckets)
        uCount += static_cast<u32>(kPair.m_kShaders.m_kEntries.size());
    return uCount;
}

u32 EnFragmentMaterial::GetFailedDescriptorCount() const
{
    u32 uCount = 0;
    for (const BucketPair& kPair : m_akBuckets)
        uCount += static_cast<u32>(kPair.m_kFailed.m_kEntries.size());
    return uCount;
}

void EnFragmentMaterial::SetFailedGPUProgram(u32 uProgramType, const EnGPUProgramDescriptor* pkDescriptor)
{
    EnGPUProgramCache* pkCache = uProgramType < PROGRAM_TYPE_COUNT ? m_aspProgramCaches[uProgramType].Get() : nullptr;
    char acName[KEY_BUFFER_SIZE];
    if (pkCache && pkDescriptor && pkDescriptor->GenerateKey(acName, sizeof(acName)))
        pkCache->MarkProgramFailed(acName);
}

u32 EnFragmentMaterial::GetHighestObjectOffset(u32 uObjectType, const RenderPassDescriptor* pkPasses, u32 uPass)
{
    u32 uHighest = 0;
    for (u32 i = uPass; i-- > 0;) {
        for (const PassObjectOffset& kOffset : pkPasses[i].m_kObjectOffsets)
            if (kOffset.m_uObjectType == uObjectType && kOffset.m_uOffset > uHighest)
                uHighest = kOffset.m_uOffset;
        if (pkPasses[i].m_bResetObjectOffsets)
            break;
    }
    return uHighest;
}

//-----------------------------------------------------------------------------
// Shader generation
//-----------------------------------------------------------------------------

// One bucket serves both look-ups, which run once per drawn object; an overriding hash stays within the buckets.
inline u32 EnFragmentMaterial::GetBucket(const EnMaterialDescriptor* pkDescriptor) const
{
    const u32 uBucket = HashMaterialDescriptor(pkDescriptor);
    return uBucket < BUCKET_COUNT ? uBucket : uBucket % BUCKET_COUNT;
}

template <u32 WORDS>
inline bool EnFragmentMaterial::IsLastAnswer(const char* pcIdentifier, const u32* puWords) const
{
    // The answer is a function of the key and the caches' contents, which have not changed since it was kept: the
    // first entry of this count, identifier and words answered then and answers now.
    const CacheKey* pkKey = m_kLastAnswer.m_pkKey;
    return pkKey && pkKey->m_uWordCount == WORDS && pkKey->m_pcIdentifier == pcIdentifier &&
           std::memcmp(pkKey->m_auHead, puWords, WORDS * sizeof(u32)) == 0;
}

template <u32 WORDS>
inline EnShader* EnFragmentMaterial::LookUpShort(EnMaterialDescriptor* pkDescriptor, u32 uBucket, u32 uTag)
{
    const BucketPair& kPair = m_akBuckets[uBucket];
    if (kPair.m_uShortWordCount != WORDS && kPair.m_uShortWordCount != CacheBucket<CachedShader>::NO_KEYS)
        return FindOrGenerateShader(pkDescriptor, uBucket);
    const CacheBucket<CachedShader>& kShaders = kPair.m_kShaders;
    const CacheBucket<FailedDescriptor>& kFailed = kPair.m_kFailed;
    const char* pcIdentifier = pkDescriptor->GetIdentifier().GetString();
    const u32* puWords = pkDescriptor->GetWords();
    if (const CachedShader* pkCached = kShaders.FindByHash(pcIdentifier, puWords, WORDS, uTag)) {
        KeepLastAnswer(pkCached->m_kKey, pkCached->m_spShader);
        return pkCached->m_spShader;
    }
    if (const FailedDescriptor* pkFailed = kFailed.FindByHash(pcIdentifier, puWords, WORDS, uTag)) {
        KeepLastAnswer(pkFailed->m_kKey, nullptr);
        return nullptr;
    }
    return GenerateShader(pkDescriptor);
}

EnShader* EnFragmentMaterial::GetShader(EnMaterialDescriptor* pkDescriptor)
{
    if (!pkDescriptor)
        return nullptr;
    // Four or five words (the base and the standard sizes): first the last answer, then buckets of that count by
    // hashes and inline words only, no call on the way. The words' hash comes first, so that the bucket's own hash
    // reuses it.
    const u32 uWordCount = pkDescriptor->GetWordCount();
    if (uWordCount == 4) {
        if (IsLastAnswer<4>(pkDescriptor->GetIdentifier().GetString(), pkDescriptor->GetWords()))
            return m_kLastAnswer.m_pkShader;
        const u32 uTag = WordHash(pkDescriptor->GetWords(), 4);
        return LookUpShort<4>(pkDescriptor, GetBucket(pkDescriptor), uTag);
    }
    if (uWordCount == 5) {
        if (IsLastAnswer<5>(pkDescriptor->GetIdentifier().GetString(), pkDescriptor->GetWords()))
            return m_kLastAnswer.m_pkShader;
        const u32 uTag = WordHash(pkDescriptor->GetWords(), 5);
        return LookUpShort<5>(pkDescriptor, GetBucket(pkDescriptor), uTag);
    }
    return FindOrGenerateShader(pkDescriptor, GetBucket(pkDescriptor));
}

EnShader* EnFragmentMaterial::FindOrGenerateShader(EnMaterialDescriptor* pkDescriptor, u32 uBucket)
{
    const char* pcIdentifier = pkDescriptor->GetIdentifier().GetString();
    const u32* puWords = pkDescriptor->GetWords();
    const u32 uWordCount = pkDescriptor->GetWordCount();
    const u32 uTag = WordHash(puWords, uWordCount);
    if (const CachedShader* pkCached = m_akBuckets[uBucket].m_kShaders.Find(pcIdentifier, puWords, uWordCount, uTag))
        return pkCached->m_spShader;
    if (m_akBuckets[uBucket].m_kFailed.Find(pcIdentifier, puWords, uWordCount, uTag))
        return nullptr;
    return GenerateShader(pkDescriptor);
}

EnShader* EnFragmentMaterial::GenerateShader(EnMaterialDescriptor* pkDescriptor)
{
    const u32 uMaxPasses = m_uMaxPasses;
    std::unique_ptr<RenderPassDescriptor[]> spPasses(new RenderPassDescriptor[uMaxPasses == 0 ? 1 : uMaxPasses]);
    RenderPassDescriptor* pkPasses = spPasses.get();
    const u32 uVertexWords = GetVertexProgramDescriptorSize();
    const u32 uGeometryWords = GetGeometryProgramDescriptorSize();
    const u32 uPixelWords = GetPixelProgramDescriptorSize();
    for (u32 i = 0; i < uMaxPasses; ++i)
        pkPasses[i].CreateDescriptors(uVertexWords, uGeometryWords, uPixelWords);

    u32 uNextFallback = 0;
    ShaderFallbackFunction pfnFallback = nullptr;
    u32 uFallbackData = 0;
    bool bTakeNextFallback = true;
    bool bAttemptFailed = false;
    u32 uPassCount = 0;
    EnPointer<EnShader> spShader;

    for (;;) {
        if (bTakeNextFallback) {
            pfnFallback = nullptr;
            while (!pfnFallback && uNextFallback < m_kFallbacks.size())
                pfnFallback = m_kFallbacks[uNextFallback++];
            bTakeNextFallback = false;
            uFallbackData = 0;
            for (u32 i = 0; i < uMaxPasses; ++i)
                pkPasses[i].Reset();
            uPassCount = 0;
            if (GenerateShaderDescArray(pkDescriptor, pkPasses, uMaxPasses, uPassCount) != 0) {
                AddFailedDescriptor(pkDescriptor);
                return nullptr;
            }
        }
        if (bAttemptFailed && !pfnFallback)
            break;
        // A split or a fallback claiming more passes than there are records has no more.
        if (uPassCount > uMaxPasses)
            uPassCount = uMaxPasses;
        if (uPassCount == 0) {
            AddFailedDescriptor(pkDescriptor);
            return nullptr;
        }
        spShader = CreateShader(pkDescriptor);
        if (!spShader || !InitializeShader(spShader, pkDescriptor, pkPasses, uPassCount)) {
            spShader = nullptr;
            AddFailedDescriptor(pkDescriptor);
            return nullptr;
        }
        spShader->SetRenderStateFlag(pkPasses[0].m_uRenderStateFlag);

        u32 uFailureCode = 0;
        u32 uFailedPass = 0;
        for (u32 i = 0; i < uPassCount && uFailureCode == 0; ++i) {
            RenderPassDescriptor& kPass = pkPasses[i];
            u32 uShaderPass = 0;
            if (!spShader->AppendRenderPass(uShaderPass))
                continue;
            if (kPass.m_bAlphaOverride &&
                !spShader->SetAlphaOverride(uShaderPass, kPass.m_bAlphaBlend != 0, kPass.m_bUsePreviousSrcBlend != 0,
                                            kPass.m_uSrcBlend, kPass.m_bUsePreviousDestBlend != 0,
                                            kPass.m_uDestBlend)) {
                spShader = nullptr;
                AddFailedDescriptor(pkDescriptor);
                return nullptr;
            }
            uFailureCode = SetupShaderPass(kPass.m_pkVertexDesc, kPass.m_pkGeometryDesc, kPass.m_pkPixelDesc,
                                           kPass.m_kObjectOffsets, spShader, uShaderPass);
            uFailedPass = uShaderPass;
        }
        if (uFailureCode == 0)
            break;

        spShader = nullptr;
        bAttemptFailed = true;
        if (pfnFallback && !pfnFallback(pkDescriptor, uFailureCode, uFailedPass, pkPasses, uMaxPasses, uPassCount,
                                        uFallbackData))
            bTakeNextFallback = true;
    }

    spPasses.reset();
    if (!spShader) {
        AddFailedDescriptor(pkDescriptor);
        return nullptr;
    }
    if (!spShader->IsInitialized())
        spShader->Initialize();
    AddShaderToCache(spShader, pkDescriptor);
    // The cache holds the reference the caller sees.
    return spShader;
}

u32 EnFragmentMaterial::SetupShaderPass(EnGPUProgramDescriptor* pkVertex, EnGPUProgramDescriptor* pkGeometry,
                                        EnGPUProgramDescriptor* pkPixel, const ObjectOffsetArray& kOffsets,
                                        EnShader* pkShader, u32 uPass)
{
    if (!pkShader || !pkShader->AcceptsGeneratedPrograms())
        return FAILURE_PROGRAMS_REFUSED;
    UniformArray kVertexUniforms;
    UniformArray kGeometryUniforms;
    UniformArray kPixelUniforms;
    EnPointer<EnGPUProgram> spVertex = GenerateShaderProgram(PROGRAM_VERTEX, pkVertex, kVertexUniforms);
    EnPointer<EnGPUProgram> spGeometry = GenerateShaderProgram(PROGRAM_GEOMETRY, pkGeometry, kGeometryUniforms);
    EnPointer<EnGPUProgram> spPixel = GenerateShaderProgram(PROGRAM_PIXEL, pkPixel, kPixelUniforms);
    const u32 uMask = VerifyShaderPrograms(spVertex, spGeometry, spPixel);
    if (uMask != 0)
        return uMask;

    struct Stage
    {
        EnGPUProgram* m_pkProgram;
        UniformArray* m_pkUniforms;
    };
    const Stage akStages[] = {{spVertex, &kVertexUniforms}, {spPixel, &kPixelUniforms}, {spGeometry, &kGeometryUniforms}};
    for (const Stage& kStage : akStages) {
        if (!kStage.m_pkProgram)
            continue;
        u32 uProgramType = 0;
        if (!pkShader->SetGPUProgram(uPass, kStage.m_pkProgram, uProgramType))
            return FAILURE_PROGRAMS_REFUSED;
        EnShaderConstantMap* pkMap = pkShader->GetShaderConstantMap(uPass, uProgramType, 0);
        if (!pkMap)
            return FAILURE_CONSTANT_MAP;
        for (u32 i = 0; i < kStage.m_pkUniforms->GetCount(); ++i) {
            EnMaterialResource* pkResource = kStage.m_pkUniforms->GetAt(i);
            if (pkResource && !AddResourceToShaderConstantMap(pkShader, pkMap, pkResource, pkVertex, pkGeometry,
                                                              pkPixel, kOffsets, uPass, uProgramType))
                return FAILURE_CONSTANT_MAP;
        }
    }
    return 0;
}

//-----------------------------------------------------------------------------
// Programs
//-----------------------------------------------------------------------------

EnGPUProgram* EnFragmentMaterial::GenerateShaderProgram(u32 uProgramType, EnGPUProgramDescriptor* pkDescriptor,
                                                        UniformArray& kUniforms)
{
    char acName[KEY_BUFFER_SIZE];
    if (!pkDescriptor || !pkDescriptor->GenerateKey(acName, sizeof(acName)))
        return nullptr;
    EnGPUProgramCache* pkCache = uProgramType < PROGRAM_TYPE_COUNT ? m_aspProgramCaches[uProgramType].Get() : nullptr;
    if (!pkCache)
        return nullptr;
    bool bFailed = false;
    if (EnGPUProgram* pkProgram = pkCache->FindCachedProgram(acName, kUniforms, bFailed))
        return pkProgram;
    if (bFailed)
        return nullptr;

    // The graph reads the accepted targets while it lives, within this call.
    const std::vector<EnFixedString>& kProfiles = pkCache->GetValidProfiles();
    EnPtrArray<const char> kTargets(static_cast<u32>(kProfiles.size()));
    for (const EnFixedString& kProfile : kProfiles)
        kTargets.Add(kProfile.GetString());
    Context kContext;
    kContext.m_spGraph = new EnMaterialNodeGraph(EnFixedString(pkCache->GetPlatformName()),
                                                 EnFixedString(pkCache->GetShadingLanguage()), &kTargets);
    bool bTree = false;
    if (uProgramType == PROGRAM_VERTEX)
        bTree = GenerateVertexShadeTree(kContext, pkDescriptor);
    else if (uProgramType == PROGRAM_PIXEL)
        bTree = GeneratePixelShadeTree(kContext, pkDescriptor);
    else if (uProgramType == PROGRAM_GEOMETRY)
        bTree = GenerateGeometryShadeTree(kContext, pkDescriptor);
    EnGPUProgram* pkProgram = nullptr;
    if (bTree && kContext.m_spGraph->GetNodeCount() != 0) {
        pkProgram = EvaluateProgram(kContext, acName, uProgramType, kUniforms);
        if (!pkProgram)
            SetFailedGPUProgram(uProgramType, pkDescriptor);
    }
    // Nodes and links hold each other's resources; the graph lets them go.
    kContext.m_spGraph->Reset();
    return pkProgram;
}

EnGPUProgram* EnFragmentMaterial::EvaluateProgram(Context& kContext, const char* pcName, u32 uProgramType,
                                                  UniformArray& kUniforms)
{
    EnGPUProgramCache* pkCache = uProgramType < PROGRAM_TYPE_COUNT ? m_aspProgramCaches[uProgramType].Get() : nullptr;
    if (!pkCache || !kContext.m_spGraph)
        return nullptr;
    EnString kText;
    if (!kContext.m_spGraph->Evaluate(kText, pcName, uProgramType, kUniforms))
        return nullptr;
    return pkCache->GenerateProgram(pcName, kText.GetText(), kUniforms);
}

bool EnFragmentMaterial::CreateShaderInputOutputNodes(Context& kContext, u32 uProgramType)
{
    const char* pcInput = nullptr;
    const char* pcOutput = nullptr;
    const char* pcKind = nullptr;
    if (uProgramType == PROGRAM_VERTEX) {
        pcInput = "VertexIn";
        pcOutput = "VertexOut";
        pcKind = "Vertex";
    } else if (uProgramType == PROGRAM_PIXEL) {
        pcInput = "PixelIn";
        pcOutput = "PixelOut";
        pcKind = "Pixel";
    } else if (uProgramType == PROGRAM_GEOMETRY) {
        pcInput = "GeometryIn";
        pcOutput = "GeometryOut";
        pcKind = "Geometry";
    }
    if (!kContext.m_spGraph)
        return false;
    const EnFixedString kKind(pcKind);
    kContext.m_spInputs = new EnMaterialResourceProducerNode(EnFixedString(pcInput), kKind);
    kContext.m_spUniforms = new EnMaterialResourceProducerNode(EnFixedString("Uniforms"), EnFixedString("Uniform"));
    kContext.m_spStatics = new EnMaterialResourceProducerNode(EnFixedString("Statics"), EnFixedString("Static"));
    kContext.m_spOutputs = new EnMaterialResourceConsumerNode(EnFixedString(pcOutput), kKind);
    kContext.m_spGraph->AddNode(kContext.m_spInputs);
    kContext.m_spGraph->AddNode(kContext.m_spUniforms);
    kContext.m_spGraph->AddNode(kContext.m_spStatics);
    kContext.m_spGraph->AddNode(kContext.m_spOutputs);
    return true;
}

EnFixedString EnFragmentMaterial::GetUVSetName(u32 uIndex) const
{
    char acName[32];
    std::snprintf(acName, sizeof(acName), "UVSet%u", uIndex);
    return EnFixedString(acName);
}

//-----------------------------------------------------------------------------
// Uniforms
//-----------------------------------------------------------------------------

namespace
{
struct AttributeTypeName
{
    const char* m_pcText;
    u32 m_uType;
};
const AttributeTypeName FROM_TEXT[] = {
    {"bool", EnShaderAttributeDesc::TYPE_BOOL},       {"int", EnShaderAttributeDesc::TYPE_UNSIGNED_INT},
    {"uint", EnShaderAttributeDesc::TYPE_UNSIGNED_INT}, {"float", EnShaderAttributeDesc::TYPE_FLOAT},
    {"float2", EnShaderAttributeDesc::TYPE_POINT2},   {"float3", EnShaderAttributeDesc::TYPE_POINT3},
    {"float4", EnShaderAttributeDesc::TYPE_POINT4},   {"float3x3", EnShaderAttributeDesc::TYPE_MATRIX3},
    {"float4x4", EnShaderAttributeDesc::TYPE_MATRIX4}, {"sampler", EnShaderAttributeDesc::TYPE_TEXTURE},
};

EnFixedString F(const char* pcText)
{
    return EnFixedString(pcText);
}

bool IsSamplerType(const EnFixedString& kType)
{
    return kType.EqualsText("sampler2D") || kType.EqualsText("samplerCUBE");
}

// The offset of the first entry of the program and object type, 0 when none.
u32 ObjectOffset(const EnFragmentMaterial::ObjectOffsetArray& kOffsets, u32 uProgramType, u32 uObjectType)
{
    for (const EnFragmentMaterial::PassObjectOffset& kOffset : kOffsets)
        if (kOffset.m_uProgramType == uProgramType && kOffset.m_uObjectType == uObjectType)
            return kOffset.m_uOffset;
    return 0;
}
} // namespace

u32 EnFragmentMaterial::GetAttributeTypeFromString(const char* pcType) const
{
    if (pcType)
        for (const AttributeTypeName& kRow : FROM_TEXT)
            if (strcasecmp(pcType, kRow.m_pcText) == 0)
                return kRow.m_uType;
    return EnShaderAttributeDesc::TYPE_UNDEFINED;
}

const char* EnFragmentMaterial::GetStringFromAttributeType(u32 uType) const
{
    switch (uType) {
    case EnShaderAttributeDesc::TYPE_BOOL:
        return "bool";
    case EnShaderAttributeDesc::TYPE_UNSIGNED_INT:
        return "int";
    case EnShaderAttributeDesc::TYPE_FLOAT:
        return "float";
    case EnShaderAttributeDesc::TYPE_POINT2:
        return "float2";
    case EnShaderAttributeDesc::TYPE_POINT3:
        return "float3";
    case EnShaderAttributeDesc::TYPE_POINT4:
    case EnShaderAttributeDesc::TYPE_COLOR:
        return "float4";
    case EnShaderAttributeDesc::TYPE_MATRIX3:
        return "BONEMATRIX_TYPE";
    case EnShaderAttributeDesc::TYPE_MATRIX4:
        return "float4x4";
    case EnShaderAttributeDesc::TYPE_TEXTURE:
        return "sampler";
    default:
        return "";
    }
}

EnMaterialResource* EnFragmentMaterial::AddTextureSampler(Context& kContext, const char* pcName, u32 uSamplerKind,
                                                          u32 uIndex, u32 uObjectType)
{
    if (!kContext.m_spUniforms || !pcName)
        return nullptr;
    char acVariable[VARIABLE_BUFFER_SIZE];
    if (uIndex != 0)
        std::snprintf(acVariable, sizeof(acVariable), "%s%u", pcName, uIndex);
    else
        std::snprintf(acVariable, sizeof(acVariable), "%s", pcName);
    return kContext.m_spUniforms->AddOutputResource(F(uSamplerKind == 1 ? "samplerCUBE" : "sampler2D"), F(pcName),
                                                    F(""), F(acVariable), 1, EnMaterialResource::SOURCE_PREDEFINED,
                                                    uObjectType, uIndex);
}

EnMaterialResource* EnFragmentMaterial::AddPredefinedConstant(EnMaterialNode* pkNode, u32 uMappingId,
                                                              u32 uRegisterCount, u32 uCount, u32 uExtra)
{
    EnFixedString kName;
    if (!pkNode || !EnShaderConstantMap::LookUpPredefinedMappingName(uMappingId, kName))
        return nullptr;
    const char* pcType =
        GetStringFromAttributeType(EnShaderConstantMap::GetPredefinedMappingTypeById(uMappingId, uRegisterCount));
    char acVariable[VARIABLE_BUFFER_SIZE];
    std::snprintf(acVariable, sizeof(acVariable), "g_%s", kName.GetString());
    return pkNode->AddOutputResource(F(pcType), kName, F(""), F(acVariable), uCount,
                                     EnMaterialResource::SOURCE_PREDEFINED, 0, uExtra);
}

EnMaterialResource* EnFragmentMaterial::AddObjectConstant(EnMaterialNode* pkNode, u32 uMappingId, u32 uObjectType,
                                                          u32 uObjectIndex, const char* pcPrefix, u32 uCount)
{
    EnFixedString kName;
    if (!pkNode || !EnShaderConstantMap::LookUpObjectMappingName(uMappingId, kName) || kName.IsNull())
        return nullptr;
    // Ids past the info table declare nothing.
    const EnShaderConstantMap::ObjectMappingInfo* pkInfo = EnShaderConstantMap::GetObjectMappingInfo(uMappingId);
    if (!pkInfo)
        return nullptr;
    const char* pcPrefixText = pcPrefix ? pcPrefix : "";
    char acVariable[VARIABLE_BUFFER_SIZE];
    if (uObjectIndex == 1)
        std::snprintf(acVariable, sizeof(acVariable), "g_%s%s", pcPrefixText, kName.GetString());
    else
        std::snprintf(acVariable, sizeof(acVariable), "g_%s%s%u", pcPrefixText, kName.GetString(), uObjectIndex);
    return pkNode->AddOutputResource(F(GetStringFromAttributeType(pkInfo->m_uAttributeType)), kName, F(""),
                                     F(acVariable), uCount, EnMaterialResource::SOURCE_OBJECT, uObjectType,
                                     uObjectIndex);
}

EnMaterialResource* EnFragmentMaterial::AddAttributeConstant(EnMaterialNode* pkNode, const char* pcName,
                                                             u32 uAttributeType, u32 uCount)
{
    if (!pkNode || !pcName)
        return nullptr;
    return pkNode->AddOutputResource(F(GetStringFromAttributeType(uAttributeType)), F(pcName), F(""), F(pcName),
                                     uCount, EnMaterialResource::SOURCE_ATTRIBUTE, 0, 0);
}

EnMaterialResource* EnFragmentMaterial::AddGlobalConstant(EnMaterialNode* pkNode, const char* pcName,
                                                          u32 uAttributeType, u32 uCount)
{
    if (!pkNode || !pcName)
        return nullptr;
    return pkNode->AddOutputResource(F(GetStringFromAttributeType(uAttributeType)), F(pcName), F(""), F(pcName),
                                     uCount, EnMaterialResource::SOURCE_GLOBAL, 0, 0);
}

bool EnFragmentMaterial::AddResourceToShaderConstantMap(EnShader* pkShader, EnShaderConstantMap* pkMap,
                                                        EnMaterialResource* pkResource, EnGPUProgramDescriptor*,
                                                        EnGPUProgramDescriptor*, EnGPUProgramDescriptor*,
                                                        const ObjectOffsetArray& kOffsets, u32 uPass,
                                                        u32 uProgramType)
{
    if (!pkShader || !pkMap || !pkResource)
        return false;
    const u32 uCount = pkResource->GetCount();
    u32 uExtra = pkResource->GetExtraData();
    if (uCount > 1)
        uExtra += uCount << 16;
    const char* pcSemantic = pkResource->GetSemantic().GetString();
    const char* pcVariable = pkResource->GetVariable().GetString();

    switch (pkResource->GetSource()) {
    case EnMaterialResource::SOURCE_OBJECT: {
        const u32 uOffset = ObjectOffset(kOffsets, uProgramType, pkResource->GetObjectType());
        return pkMap->AddObjectEntry(pcSemantic, 0, pcVariable, pkResource->GetExtraData() + uOffset,
                                     pkResource->GetObjectType(), uCount) == 0;
    }
    case EnMaterialResource::SOURCE_PREDEFINED: {
        if (IsSamplerType(pkResource->GetType())) {
            const u32 uObjectType = pkResource->GetObjectType();
            const u32 uOffset = uObjectType != 0 ? ObjectOffset(kOffsets, uProgramType, uObjectType) : 0;
            u32 uSampler = static_cast<u32>(-1);
            return pkShader->AppendTextureSampler(uPass, uSampler, pcSemantic, pcVariable,
                                                  pkResource->GetExtraData() + uOffset);
        }
        return pkMap->AddPredefinedEntry(pcSemantic, uExtra, 0, pcVariable) == 0;
    }
    case EnMaterialResource::SOURCE_ATTRIBUTE:
    case EnMaterialResource::SOURCE_GLOBAL: {
        if (pkResource->GetType().EqualsText("sampler"))
            return false;
        const u32 uType = GetAttributeTypeFromString(pkResource->GetType().GetString());
        const u32 uElementSize = EnShaderAttributeDesc::GetValueSize(uType);
        const u32 uEntryType = uCount != 1 ? u32(EnShaderAttributeDesc::TYPE_ARRAY) : uType;
        const u32 uDataSize = uElementSize * uCount;
        if (pkResource->GetSource() == EnMaterialResource::SOURCE_ATTRIBUTE)
            return pkMap->AddAttributeEntry(pcVariable, uEntryType, uExtra, 0, 0, pcVariable, uDataSize, uElementSize,
                                            nullptr, false) == 0;
        const EnFixedString& kKey = pkResource->GetVariable();
        if (!EnShaderFactory::RegisterGlobalConstant(kKey, uEntryType, uDataSize, nullptr))
            return false;
        EnGlobalConstantEntry* pkEntry = EnShaderFactory::GetGlobalConstantEntry(kKey);
        const bool bAdded = pkEntry && pkMap->AddGlobalEntry(pcVariable, uEntryType, uExtra, 0, 0, pcVariable,
                                                             uDataSize, uElementSize, pkEntry->GetData(),
                                                             false) == 0;
        EnShaderFactory::ReleaseGlobalConstant(kKey);
        return bAdded;
    }
    default:
        return false;
    }
}
