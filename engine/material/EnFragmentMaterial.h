// EnFragmentMaterial: the generated-shader material: it condenses an object's state into a descriptor, finds the
// shader in its cache or builds it pass by pass from programs that its program caches find or compile from node
// graphs, binds the programs' uniforms into constant maps and lets its fallbacks rewrite failing passes.
//
// Sections: program types and failure codes; pass records and the generation context; slots, in order; framework.
#pragma once

#include "engine/material/EnGPUProgramCache.h"
#include "engine/material/EnGPUProgramDescriptor.h"
#include "engine/material/EnMaterial.h"
#include "engine/material/EnMaterialDescriptor.h"
#include "engine/material/EnMaterialNode.h"
#include "engine/material/EnShader.h"

#include <vector>

class EnRenderer;
class EnShaderConstantMap;

class EnFragmentMaterial : public EnMaterial
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnFragmentMaterial;

    //-----------------------------------------------------------------------------
    // Program types and failure codes
    //-----------------------------------------------------------------------------
    enum EProgramType : u32
    {
        PROGRAM_VERTEX = 0,
        PROGRAM_PIXEL = 1,
        PROGRAM_GEOMETRY = 2,
        PROGRAM_TYPE_COUNT = 3,
    };
    // Failure codes a pass hands to the fallbacks: the verify mask (pixel 1, vertex 4 in the standard material),
    // programs refused by the shader, and a missing constant map or a refused uniform.
    static constexpr u32 FAILURE_PIXEL_PROGRAM = 1;
    static constexpr u32 FAILURE_VERTEX_PROGRAM = 4;
    static constexpr u32 FAILURE_PROGRAMS_REFUSED = 16;
    static constexpr u32 FAILURE_CONSTANT_MAP = 32;
    // Answered by GenerateShaderDescArray for a descriptor of a material class it cannot extend.
    static constexpr u32 ERROR_WRONG_DESCRIPTOR = 8;
    static constexpr u32 BUCKET_COUNT = 37;
    static constexpr u32 DEFAULT_MAXIMUM_PASSES = 10;
    // GenerateDescriptor writes into a buffer of this many words.
    static constexpr u32 DESCRIPTOR_BUFFER_WORDS = 16;
    static constexpr u32 BASE_DESCRIPTOR_WORDS = 4;
    static constexpr u32 KEY_BUFFER_SIZE = 260;
    static constexpr u32 VARIABLE_BUFFER_SIZE = 256;
    // Blend modes in the alpha property's numbering that a reset pass takes.
    static constexpr u32 BLEND_SRCALPHA = 6;
    static constexpr u32 BLEND_INVSRCALPHA = 7;

    using ResourceSource = EnMaterialResource::ESource;
    using UniformArray = EnGPUProgramCache::UniformArray;

    //-----------------------------------------------------------------------------
    // Pass records and the generation context
    //-----------------------------------------------------------------------------

    // Where a pass's object constants of one object type start, per program type.
    struct PassObjectOffset
    {
        u32 m_uProgramType = 0;
        u32 m_uObjectType = 0;
        u32 m_uOffset = 0;
    };
    using ObjectOffsetArray = std::vector<PassObjectOffset>;

    // One render pass: its three program descriptors, flags, object offsets and blending.
    class RenderPassDescriptor
    {
    public:
        EN_DECLARE_ENGINE_NEW
        RenderPassDescriptor() = default;
        ~RenderPassDescriptor();
        RenderPassDescriptor(const RenderPassDescriptor&) = delete;
        RenderPassDescriptor& operator=(const RenderPassDescriptor&) = delete;

        // Fresh descriptors of the given word counts, replacing any held.
        void CreateDescriptors(u32 uVertexWords, u32 uGeometryWords, u32 uPixelWords);
        // Flags 0 and the default blend modes; descriptors, offsets and the use-previous flags stay.
        void Reset();
        // Descriptor contents, flags, blend modes and offsets; descriptors are made when missing.
        void CopyFrom(const RenderPassDescriptor& kOther);

        EnGPUProgramDescriptor* m_pkVertexDesc = nullptr;
        EnGPUProgramDescriptor* m_pkGeometryDesc = nullptr;
        EnGPUProgramDescriptor* m_pkPixelDesc = nullptr;
        // Only the first pass's render-state flag reaches the shader.
        u8 m_uRenderStateFlag = 0;
        u8 m_bAlphaOverride = 0;
        u8 m_bAlphaBlend = 0;
        // Ends the backward search of GetHighestObjectOffset.
        u8 m_bResetObjectOffsets = 0;
        ObjectOffsetArray m_kObjectOffsets;
        u8 m_bUsePreviousSrcBlend = 0;
        u8 m_bUsePreviousDestBlend = 0;
        u32 m_uSrcBlend = BLEND_SRCALPHA;
        u32 m_uDestBlend = BLEND_INVSRCALPHA;
    };

    // What one program's shade tree works on; released when the program is done.
    struct Context
    {
        EnPointer<EnMaterialNodeGraph> m_spGraph;
        EnPointer<EnMaterialResourceProducerNode> m_spStatics;
        EnPointer<EnMaterialResourceProducerNode> m_spUniforms;
        EnPointer<EnMaterialResourceProducerNode> m_spInputs;
        EnPointer<EnMaterialResourceConsumerNode> m_spOutputs;
        // Plain values the subclass's shade-tree code may keep.
        std::vector<uintptr_t> m_kValues;
    };

    // (descriptor, failure code, failing pass, passes, maximum passes, pass count in/out, data word in/out) -> true
    // when the passes were rewritten and the attempt is to be repeated with the same function.
    using ShaderFallbackFunction = bool (*)(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode, u32 uFailedPass,
                                            RenderPassDescriptor* pkPasses, u32 uMaxPasses, u32& uPassCount,
                                            u32& uFallbackData);

    // The library is the first of the node libraries; with the flag, the current renderer gives the material its
    // program caches.
    EnFragmentMaterial(EnMaterialNodeLibrary* pkLibrary, const EnFixedString& kName, u16 uVertexVersion,
                       u16 uGeometryVersion, u16 uPixelVersion, bool bAutoCreateCaches);
    ~EnFragmentMaterial() override;

    //-----------------------------------------------------------------------------
    // Slots, in order
    //-----------------------------------------------------------------------------
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    bool IsShaderCurrent(EnShader* pkShader, EnRenderObject* pkGeometry, EnPropertyState* pkState,
                         EnDynamicEffectState* pkEffects, void* pkExtra) override;
    EnShader* GetCurrentShader(EnRenderObject* pkGeometry, EnPropertyState* pkState, EnDynamicEffectState* pkEffects,
                               void* pkExtra) override;
    void UnloadShaders() override;
    void SetWorkingDirectory(const char* pcDirectory) override;
    virtual u32 GetMaterialDescriptorSize() { return BASE_DESCRIPTOR_WORDS; }
    virtual u32 GetVertexProgramDescriptorSize() { return BASE_DESCRIPTOR_WORDS; }
    virtual u32 GetGeometryProgramDescriptorSize() { return BASE_DESCRIPTOR_WORDS; }
    virtual u32 GetPixelProgramDescriptorSize() { return BASE_DESCRIPTOR_WORDS; }
    virtual bool PrecacheShader(EnMaterialDescriptor* pkDescriptor);
    virtual bool PrecacheShaderForObject(EnRenderObject* pkGeometry, EnPropertyState* pkState,
                                         EnDynamicEffectState* pkEffects);
    virtual void SetProgramCache(EnGPUProgramCache* pkCache, u32 uProgramType);
    // No range check: the type is one of the three.
    virtual EnGPUProgramCache* GetProgramCache(u32 uProgramType) const { return m_aspProgramCaches[uProgramType]; }
    virtual void LoadProgramCaches();
    virtual void AddDefaultFallbacks() {}
    virtual u32 HashProgramDescriptor(const EnGPUProgramDescriptor* pkDescriptor) const;
    virtual u32 HashMaterialDescriptor(const EnMaterialDescriptor* pkDescriptor) const;
    virtual u32 GetAttributeTypeFromString(const char* pcType) const;
    virtual const char* GetStringFromAttributeType(u32 uType) const;
    // The subclasses' slots below answer neutral values here: no descriptor, no pass, usable programs, no shader.
    virtual bool GenerateDescriptor(EnRenderObject*, EnPropertyState*, EnDynamicEffectState*, EnMaterialDescriptor&)
    {
        return false;
    }
    virtual EnShader* GetShader(EnMaterialDescriptor* pkDescriptor);
    virtual EnGPUProgram* EvaluateProgram(Context& kContext, const char* pcName, u32 uProgramType,
                                          UniformArray& kUniforms);
    // 0, or the failure code of the pass.
    virtual u32 SetupShaderPass(EnGPUProgramDescriptor* pkVertex, EnGPUProgramDescriptor* pkGeometry,
                                EnGPUProgramDescriptor* pkPixel, const ObjectOffsetArray& kOffsets, EnShader* pkShader,
                                u32 uPass);
    virtual bool GenerateVertexShadeTree(Context&, EnGPUProgramDescriptor*) { return false; }
    virtual bool GenerateGeometryShadeTree(Context&, EnGPUProgramDescriptor*) { return false; }
    virtual bool GeneratePixelShadeTree(Context&, EnGPUProgramDescriptor*) { return false; }
    // 0 with the passes filled, or an error code.
    virtual u32 GenerateShaderDescArray(EnMaterialDescriptor*, RenderPassDescriptor*, u32, u32& uPassCount)
    {
        uPassCount = 0;
        return 0;
    }
    // A failure mask, 0 when the programs are usable.
    virtual u32 VerifyShaderPrograms(EnGPUProgram*, EnGPUProgram*, EnGPUProgram*) { return 0; }
    virtual bool AddResourceToShaderConstantMap(EnShader* pkShader, EnShaderConstantMap* pkMap,
                                                EnMaterialResource* pkResource, EnGPUProgramDescriptor* pkVertex,
                                                EnGPUProgramDescriptor* pkGeometry, EnGPUProgramDescriptor* pkPixel,
                                                const ObjectOffsetArray& kOffsets, u32 uPass, u32 uProgramType);
    virtual EnShader* CreateShader(EnMaterialDescriptor*) { return nullptr; }
    virtual bool InitializeShader(EnShader*, EnMaterialDescriptor*, RenderPassDescriptor*, u32) { return false; }
    // "UVSet" and the index.
    virtual EnFixedString GetUVSetName(u32 uIndex) const;
    virtual EnMaterialResource* AddTextureSampler(Context& kContext, const char* pcName, u32 uSamplerKind,
                                                  u32 uIndex, u32 uObjectType);
    virtual bool CreateShaderInputOutputNodes(Context& kContext, u32 uProgramType);
    virtual EnMaterialResource* AddPredefinedConstant(EnMaterialNode* pkNode, u32 uMappingId, u32 uRegisterCount,
                                                      u32 uCount, u32 uExtra);
    // Null for a mapping without a name.
    virtual EnMaterialResource* AddObjectConstant(EnMaterialNode* pkNode, u32 uMappingId, u32 uObjectType,
                                                  u32 uObjectIndex, const char* pcPrefix, u32 uCount);
    virtual EnMaterialResource* AddAttributeConstant(EnMaterialNode* pkNode, const char* pcName, u32 uAttributeType,
                                                     u32 uCount);
    virtual EnMaterialResource* AddGlobalConstant(EnMaterialNode* pkNode, const char* pcName, u32 uAttributeType,
                                                  u32 uCount);
    // A fresh copy of the first library node of that name, or null.
    virtual EnMaterialNode* GetFragmentNode(const EnFixedString& kName) const;

    //-----------------------------------------------------------------------------
    // Framework
    //-----------------------------------------------------------------------------
    // The type's version << 16 plus the node libraries' versions; 0 << 16 for an unknown type.
    u32 GetProgramVersion(u32 uProgramType) const;
    EnGPUProgram* GenerateShaderProgram(u32 uProgramType, EnGPUProgramDescriptor* pkDescriptor,
                                        UniformArray& kUniforms);
    EnShader* FindCachedShader(const EnMaterialDescriptor* pkDescriptor) const;
    void AddShaderToCache(EnShader* pkShader, const EnMaterialDescriptor* pkDescriptor);
    bool IsKnownFailedDescriptor(const EnMaterialDescriptor* pkDescriptor) const;
    void AddFailedDescriptor(EnMaterialDescriptor* pkDescriptor);
    void SetFailedGPUProgram(u32 uProgramType, const EnGPUProgramDescriptor* pkDescriptor);
    // The largest offset of the object type in the passes before the given one, back to the first pass whose
    // reset flag is set; 0 when none.
    static u32 GetHighestObjectOffset(u32 uObjectType, const RenderPassDescriptor* pkPasses, u32 uPass);
    // Calls LoadProgramCaches on every fragment material of the registry.
    static void LoadAllProgramCaches();
    // Fragment materials made to take their caches from the renderer, but made before any renderer existed, get
    // that renderer's default caches now; the count of those that did.
    static u32 CreateMissingProgramCaches(EnRenderer* pkRenderer);
    // A renderer going drops the caches it gave such materials (they make its kind of programs), so the next
    // renderer of the process, of either kind, gives its own; the count of materials that held one.
    static u32 ReleaseRendererProgramCaches();
    u32 AddFallbackFunction(ShaderFallbackFunction pfnFallback);
    u32 GetFallbackFunctionCount() const { return static_cast<u32>(m_kFallbacks.size()); }
    // Null past the count.
    ShaderFallbackFunction GetFallbackFunction(u32 uIndex) const
    {
        return uIndex < m_kFallbacks.size() ? m_kFallbacks[uIndex] : nullptr;
    }
    void RemoveAllFallbackFunctions() { m_kFallbacks.clear(); }
    u32 GetMaxPassCount() const { return m_uMaxPasses; }
    void SetMaxPassCount(u32 uCount) { m_uMaxPasses = uCount; }
    void AddNodeLibrary(EnMaterialNodeLibrary* pkLibrary);
    u32 GetNodeLibraryCount() const { return m_kLibraries.GetCount(); }
    EnMaterialNodeLibrary* GetNodeLibrary(u32 uIndex = 0) const { return m_kLibraries.GetAt(uIndex); }
    u32 GetCachedShaderCount() const;
    u32 GetFailedDescriptorCount() const;

protected:
    // For a derived material whose caches wait for its own node libraries: it takes the renderer's default caches
    // now where a renderer exists, and from the first renderer made later otherwise.
    void TakeDefaultProgramCaches();

private:
    bool m_bAutoCreateCaches = false;
    EnRefArray<EnMaterialNodeLibrary> m_kLibraries;
    EnPointer<EnGPUProgramCache> m_aspProgramCaches[PROGRAM_TYPE_COUNT];
    // A cache entry's key, taken when the entry is added: identifier handle, word count and the first words inline,
    // so that a look-up compares them inside the bucket without following pointers. A cached or failed descriptor is
    // a key: it is not changed afterwards.
    static constexpr u32 KEY_HEAD_WORDS = 6;
    struct CacheKey
    {
        const char* m_pcIdentifier = nullptr;
        const u32* m_puWords = nullptr;
        u32 m_uWordCount = 0;
        // The first words, 0 past the count.
        u32 m_auHead[KEY_HEAD_WORDS] = {};
        // All bits with a word, none without: the first word rejects an entry only when there is one.
        u32 m_uFirstWordMask = 0;
    };
    // Each shader beside the descriptor its instance descriptor held when it was cached, so that a look-up compares
    // words without asking the shaders.
    struct CachedShader
    {
        CacheKey m_kKey;
        EnPointer<EnShader> m_spShader;
        EnPointer<EnMaterialDescriptor> m_spDescriptor;
    };
    struct FailedDescriptor
    {
        CacheKey m_kKey;
        EnPointer<EnMaterialDescriptor> m_spDescriptor;
        // To 64 bytes as a cached shader's entry, so that an entry's place is a shift of its index.
        u64 m_uPadding = 0;
    };
    // One bucket of either cache, entries in the order added. Beside them, packed, each key's word hash before the
    // modulo and an index of them: while all keyed entries have one word count, equal keys have equal hashes, so a
    // look-up of that count reads hashes from the index's start on and compares words once.
    template <typename Entry>
    struct CacheBucket
    {
        // Word-count states: no entry has a key (nothing can match); keyed entries of different counts (each entry
        // is compared in full, since equality runs over the shorter count).
        static constexpr u32 NO_KEYS = 0xFFFFFFFE;
        static constexpr u32 MIXED_WORD_COUNTS = 0xFFFFFFFF;
        std::vector<u32> m_kTags;
        std::vector<Entry> m_kEntries;
        // By a hash's top six bits, where the scan for it starts: 1 + the first entry's index with those bits
        // (254 at most, then the scan runs on from there), 0 for none. A look-up reads one entry or none.
        static constexpr u32 START_SLOTS = 64;
        static constexpr u32 START_LIMIT = 254;
        u8 m_auStart[START_SLOTS] = {};
        // The word count of every keyed entry, or one of the two states.
        u32 m_uWordCount = NO_KEYS;
        void Add(const Entry& kEntry, bool bKeyed);
        void Clear();
        bool AnswersByHash(u32 uWordCount) const { return m_uWordCount == uWordCount || m_uWordCount == NO_KEYS; }
        // The first entry equal to the look-up (uTag: its words' hash), or null; FindByHash when AnswersByHash.
        const Entry* Find(const char* pcIdentifier, const u32* puWords, u32 uWordCount, u32 uTag) const;
        const Entry* FindByHash(const char* pcIdentifier, const u32* puWords, u32 uWordCount, u32 uTag) const;
        const Entry* FindComparingAll(const char* pcIdentifier, const u32* puWords, u32 uWordCount) const;
    };
    static CacheKey MakeKey(const EnMaterialDescriptor& kDescriptor);
    void ClearShaderCache();
    u32 GetBucket(const EnMaterialDescriptor* pkDescriptor) const;
    // GetShader's fast path: four or five words hashed into uTag, both buckets keyed by that count.
    template <u32 WORDS>
    EnShader* LookUpShort(EnMaterialDescriptor* pkDescriptor, u32 uBucket, u32 uTag);
    // GetShader off its fast path: both look-ups in full, then generation.
    [[gnu::noinline]] EnShader* FindOrGenerateShader(EnMaterialDescriptor* pkDescriptor, u32 uBucket);
    // GetShader past both look-ups: generation with the fallbacks, then one of the two caches.
    EnShader* GenerateShader(EnMaterialDescriptor* pkDescriptor);

    // The two caches' buckets of one hash side by side, with the word count that both answer by hash for
    // (MIXED_WORD_COUNTS when none): the fast path reads one place.
    struct BucketPair
    {
        CacheBucket<CachedShader> m_kShaders;
        CacheBucket<FailedDescriptor> m_kFailed;
        u32 m_uShortWordCount = CacheBucket<CachedShader>::NO_KEYS;
        // To 256 bytes, so that a bucket's place is a shift of its number.
        u8 m_auPadding[256 - 2 * sizeof(CacheBucket<CachedShader>) - sizeof(u32)] = {};
        void Update();
    };
    static_assert(sizeof(CacheBucket<CachedShader>) == sizeof(CacheBucket<FailedDescriptor>), "one bucket size");
    // The entry that answered the last four- or five-word look-up, with its answer (null: known to fail). Objects
    // drawn one after another mostly share their state, so most look-ups compare this one key and read no bucket.
    // Any change to either cache forgets it, so the entry (its key compared in place, no words copied) and its
    // shader are still held. Look-ups write it, as generation writes the caches: one thread at a time.
    struct LastAnswer
    {
        const CacheKey* m_pkKey = nullptr;
        EnShader* m_pkShader = nullptr;
    };
    template <u32 WORDS>
    bool IsLastAnswer(const char* pcIdentifier, const u32* puWords) const;
    void KeepLastAnswer(const CacheKey& kKey, EnShader* pkShader)
    {
        m_kLastAnswer.m_pkKey = &kKey;
        m_kLastAnswer.m_pkShader = pkShader;
    }
    void ForgetLastAnswer() { m_kLastAnswer.m_pkKey = nullptr; }
    LastAnswer m_kLastAnswer;
    BucketPair m_akBuckets[BUCKET_COUNT];
    std::vector<ShaderFallbackFunction> m_kFallbacks;
    u32 m_uMaxPasses = DEFAULT_MAXIMUM_PASSES;
    u16 m_uVertexVersion;
    u16 m_uGeometryVersion;
    u16 m_uPixelVersion;
};
