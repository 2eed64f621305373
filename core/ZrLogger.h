// ZrLogger: the process-wide diagnostic log, one lock-free 16 KB ring per stored level, fatal level ends the process.
#pragma once

#include "platform/ZrTypes.h"

class ZrLogger
{
public:
    enum ELevel : u32
    {
        TRACE = 0,
        DEBUG = 1,
        WARNING = 2,
        ERROR = 3,
        FATAL = 4,
    };

    static constexpr u32 RING_SIZE = 16384;
    static constexpr u32 RING_COUNT = 6;
    static constexpr u32 MESSAGE_BUFFER_SIZE = 1024;

    using ErrorCallback = void (*)(const char16_t* text, void* userData);
    using Sink = void (*)(const void* bytes, u32 count, void* context);

    static void Create();
    static void Destroy();

    // The singleton; null before Create and after Destroy. Every caller tests it.
    static ZrLogger* s_pSingleton;

    // Formats (printf style, truncated to 1,023 bytes) and stores one message; level 4 never returns.
    static void Log(ZrLogger* logger, u32 level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    static void LogV(ZrLogger* logger, u32 level, const char* format, __builtin_va_list args);
    // Stores length bytes of text as one record in the ring of level.
    static void Append(ZrLogger* logger, u32 length, u32 level, const char* text);
    // Writes the whole records of one ring, oldest first, as "%08X " sequence prefixes and texts. Safe beside
    // writers: records still being written or overwritten meanwhile are left out.
    static void DumpRing(ZrLogger* logger, u32 level, Sink sink, void* context);
    // As DumpRing, only the records stored after the message numbered sequence (see GetSequence).
    static void DumpRingAfter(ZrLogger* logger, u32 level, u32 sequence, Sink sink, void* context);
    // The number of the last message stored (0 before the first); 0 for a null logger.
    static u32 GetSequence(const ZrLogger* logger);
    // 0: the singleton cell, 1: the logger object, 2: the rings of levels 2..4.
    static bool GetDumpRegion(u32 index, const void** address, u32* size);

    static ErrorCallback s_pErrorCallback;
    static void* s_pErrorUserData;

    u8* m_aRings[RING_COUNT];
    u32 m_auPositions[RING_COUNT];
    u32 m_uSequence;
    u8* m_pBlock;
    // Per ring, one commit word per 16-byte block of the ring, set once a record starting there is whole.
    u64* m_pCommits;
};

// Logs through the singleton when it exists. A fatal message with no logger still ends the process.
#define ZR_LOG(level, ...) ZrLogger::Log(ZrLogger::s_pSingleton, (level), __VA_ARGS__)
#define ZR_LOG_WARNING(...) ZR_LOG(ZrLogger::WARNING, __VA_ARGS__)
#define ZR_LOG_ERROR(...) ZR_LOG(ZrLogger::ERROR, __VA_ARGS__)
#define ZR_LOG_FATAL(...) ZR_LOG(ZrLogger::FATAL, __VA_ARGS__)
