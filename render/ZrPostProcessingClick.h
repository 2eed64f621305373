// ZrPostProcessingClick: the post-processing render click's constants setters: counted objects that set named shader
// constants right before the click draws. Headless, a constant set by name is recorded (name and bytes), which is
// what the tests read; the click itself and the effects come with the rendering subsystem.
#pragma once

#include "core/ZrTypes.h"
#include "rtti/ZrRefObject.h"

class ZrUpdateContext;

class ZrPostProcessingClick
{
public:
    class ConstantsSetter : public ZrRefObject
    {
    public:
        // Before the click draws: frame count of the displayed frames and the size of the click's target. True in
        // the base; an override runs the base first and stops when it fails.
        virtual bool SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width, u32 height);
        virtual void Update(ZrUpdateContext&) {}
        virtual void Reset() {}
    };

    // Sets the global shader constant named name to size bytes of data; false for a missing name or data.
    static bool SetShaderConstant(const char* name, u32 size, const void* data);

    // The constants set so far, oldest first (the latest RECORD_CAPACITY are kept).
    struct ConstantRecord
    {
        static constexpr u32 NAME_CAPACITY = 48;
        static constexpr u32 DATA_CAPACITY = 64;
        char m_acName[NAME_CAPACITY];
        u32 m_uSize; // bytes given; at most DATA_CAPACITY of them are kept
        u8 m_auData[DATA_CAPACITY];
    };
    static constexpr u32 RECORD_CAPACITY = 64;
    static u32 GetRecordCount();
    static const ConstantRecord* GetRecord(u32 index);
    // The latest record of that name, or null.
    static const ConstantRecord* FindRecord(const char* name);
    static void ClearRecords();
};
