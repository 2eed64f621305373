// ZrHumanMeshCollection: the mesh collection whose script builds a person from a generation code: the descriptor
// names a script and a function, which receive the model, the descriptor and the task context and add the meshes.
// The 100-byte generation code and its bit accessors are what every code of the game (kits, outfits, faces,
// objects) reads and writes with.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiObject.h"
#include "scene/ZrDescriptor.h"
#include "scene/ZrMeshCollection.h"

#include <cstring>

class ZrErrorContext;
class ZrModel;
class ZrRttiArg;

class ZrHumanMeshCollection : public ZrMeshCollection
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Calls the descriptor's script function with (model, descriptor, task context); on its true answer the base
    // releases the descriptor. A failure keeps it and leaves its text in the context.
    bool LoadInto(ZrModel* model, ZrErrorContext* context) override;

    // The call every scripted collection makes: lends the script object from the cache for this call, calls the
    // function with the arguments and answers its bool. A failure sets the context's error text ("Cannot load %1",
    // "Cannot run %1 from %2", "Run execution failure: %1 from %2").
    static bool CallMeshScript(const ZrPath& script, const ZrString8& function, ZrRttiArg* args, u32 count,
                               ZrErrorContext* context);

    // The text form of a code of size bytes: "0x" and two upper-case hexadecimal digits per byte, in byte order.
    static ZrString8 GenerationCodeToText(const u8* code, u32 size);
    // Parses exactly 2 + 2 * size characters beginning "0x" (lower-case x), each pair hexadecimal in either case.
    // False without a log line (the caller reports it to its stream) on any other text; bytes before a bad pair
    // are already written.
    static bool GenerationCodeFromText(const ZrStringBase8& text, u8* code, u32 size);

    // A fixed block read as a bit string: bit k is bit (7 - k mod 8) of byte k / 8, each field most significant bit
    // first, so a 16-bit field on a byte boundary is stored high byte first.
    class GenerationCode : public ZrRttiObject
    {
    public:
        static constexpr u32 BYTES = 100;
        static constexpr u32 MAX_FIELD_BITS = 32;

        GenerationCode() { std::memset(m_auData, 0, sizeof(m_auData)); }
        ZR_RTTI_DECLARE_CLASS();

        // The field of count bits (0 to 32) at bit offset; a field that does not lie inside the block logs one line
        // and reads 0.
        u32 GetValueFromBuffer(u32 offset, u32 count) const { return GetValue(m_auData, BYTES, offset, count); }
        // Writes the low count bits (1 to 32) of value; a field outside the block logs one line and writes nothing.
        void SetValueToBuffer(u32 offset, u32 count, u32 value) { SetValue(m_auData, BYTES, offset, count, value); }

        // The same accessors over any block of size bytes (the 50-byte object codes share them).
        static u32 GetValue(const u8* bytes, u32 size, u32 offset, u32 count);
        static void SetValue(u8* bytes, u32 size, u32 offset, u32 count, u32 value);
        static bool IsFieldInside(u32 size, u32 offset, u32 count);

        bool operator==(const GenerationCode& other) const
        {
            return std::memcmp(m_auData, other.m_auData, BYTES) == 0;
        }

        u8 m_auData[BYTES];
    };

    // The authoring record: the script and function that build the person, the code they read and the LOD range
    // offered to them. XML attributes "script", "function", "generation_code", "lod_min", "lod_max", each optional.
    class Descriptor : public ZrDescriptor
    {
    public:
        static constexpr u32 GIVEN_GENERATION_CODE = 1;
        static constexpr u32 GIVEN_SCRIPT = 2;
        static constexpr u32 GIVEN_FUNCTION = 4;
        static constexpr u32 GIVEN_LOD_MIN = 8;
        static constexpr u32 GIVEN_LOD_MAX = 16;

        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;
        // The five attributes alone, after the descriptor part (a derived load that reads its own first).
        bool ReadHumanAttributes(ZrGameStream& stream);
        // Where the XML names no script or function, a derived collection's own.
        void TakeDefaultScript(const char16_t* script, const char* function);
        // Before a save: the script and function that are the derived collection's own are not written.
        void LeaveOutDefaultScript(const char16_t* script, const char* function);

        i32 GetLodMin() const { return m_iLodMin; }
        i32 GetLodMax() const { return m_iLodMax; }
        void SetLodsRange(i32 lodMin, i32 lodMax)
        {
            m_iLodMin = lodMin;
            m_iLodMax = lodMax;
            m_uGiven |= GIVEN_LOD_MIN | GIVEN_LOD_MAX;
        }
        // The descriptor's own code, not a copy: a script's writes change the descriptor.
        GenerationCode* GetGenerationCode() { return &m_kGenerationCode; }

        u32 m_uGiven = 0;
        i32 m_iLodMin = 0;
        i32 m_iLodMax = 3;
        GenerationCode m_kGenerationCode;
        ZrPath m_kScriptPath;
        ZrString16 m_strScriptText;
        ZrString8 m_strFunction;
    };
};
