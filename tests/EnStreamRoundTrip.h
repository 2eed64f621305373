// EnStreamRoundTrip: saves engine objects to memory and loads them back for tests, finds byte runs in a file and
// lines among an object's viewer strings.
#pragma once

#include "engine/main/EnStream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The whole file of the objects as top-level objects.
inline std::vector<u8> EnSaveObjects(std::initializer_list<EnObject*> kObjects)
{
    EnStream kStream;
    for (EnObject* pk : kObjects)
        kStream.AddTopObject(pk);
    u8* pu = nullptr;
    u32 uSize = 0;
    if (!kStream.SaveToMemory(pu, uSize))
        return {};
    std::vector<u8> k(pu, pu + uSize);
    EnMemFree(pu);
    return k;
}

inline bool EnLoadObjects(EnStream& kStream, const std::vector<u8>& k)
{
    return kStream.LoadFromMemory(k.data(), u32(k.size()));
}

// Writes the file as a seed of the scene-file reader's fuzz target when BTV_FUZZ_SEED_DIR names the seeds' folder.
inline void EnWriteFuzzSeed(const char* pcName, const std::vector<u8>& kFile)
{
    const char* pcDir = std::getenv("BTV_FUZZ_SEED_DIR");
    if (!pcDir)
        return;
    if (FILE* pk = std::fopen((std::string(pcDir) + "/" + pcName).c_str(), "wb")) {
        std::fwrite(kFile.data(), 1, kFile.size(), pk);
        std::fclose(pk);
    }
}

// The error a load of the file ends with (0 when it loads); the reason goes to the text when asked.
inline u32 EnLoadError(const std::vector<u8>& k, std::string* pkReason = nullptr)
{
    EnStream kStream;
    const bool bLoaded = EnLoadObjects(kStream, k);
    if (pkReason)
        *pkReason = kStream.GetLastErrorMessage();
    return bLoaded ? 0 : kStream.GetLastError();
}

// Little-endian bytes of values, for the runs a test expects in a saved file.
class EnBytes
{
public:
    std::vector<u8> m_k;

    template <class T>
    EnBytes& Put(T v)
    {
        u8 a[sizeof(T)];
        std::memcpy(a, &v, sizeof(T));
        m_k.insert(m_k.end(), a, a + sizeof(T));
        return *this;
    }
    EnBytes& Text(const char* pc)
    {
        m_k.insert(m_k.end(), pc, pc + std::strlen(pc));
        return *this;
    }
};

// Whether the run occurs in the file.
inline bool EnContainsBytes(const std::vector<u8>& kFile, const EnBytes& kRun)
{
    return std::search(kFile.begin(), kFile.end(), kRun.m_k.begin(), kRun.m_k.end()) != kFile.end();
}

// Whether one of the object's viewer lines is exactly the text.
inline bool EnHasViewerLine(EnObject* pk, const std::string& kLine)
{
    EnViewerStringArray kLines;
    pk->GetViewerStrings(&kLines);
    bool bFound = false;
    for (u32 i = 0; i < kLines.GetSize(); ++i)
        bFound = bFound || kLine == kLines.GetAt(i);
    EnFreeViewerStrings(kLines);
    return bFound;
}
