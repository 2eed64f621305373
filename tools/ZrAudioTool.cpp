// ZrAudioTool: the zraudio command; writes an event project (".fev") and its sample files from a design: the
// project's categories, banks, groups and events as the project has them, each sample a recipe (tone, chord, noise,
// crowd; envelope, length) that becomes a WAV (effects) or Ogg Vorbis (music) file. The same design gives the same
// bytes, so the build makes the banks instead of committing them.
//
// zraudio DESCRIPTION.xml OUTDIR
//   <audiodesign project="name" [version="1"] [also="EN"]> categories, wavebanks, groups </audiodesign>
//   <sample name file recipe="tone|chord|noise|crowd" frequency length volume attack release [rate] [seed]
//           [absent="true"]/>
#include "platform/sound/ZrSoundProjectReader.h"
#include "platform/sound/ZrSoundSampleWriter.h"
#include "tools/ZrToolFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using ZrSound::XmlElement;

const char* Attribute(const XmlElement& element, const char* name)
{
    for (const auto& attribute : element.m_kAttributes)
        if (attribute.m_strName == name)
            return attribute.m_strValue.c_str();
    return nullptr;
}

double Number(const XmlElement& element, const char* name, double fallback)
{
    const char* text = Attribute(element, name);
    return text ? std::strtod(text, nullptr) : fallback;
}

// The recipe's samples: mono, with a linear attack and release.
bool Synthesize(const XmlElement& sample, std::vector<i16>& pcm, u32& rate, std::string& error)
{
    const char* recipe = Attribute(sample, "recipe");
    rate = static_cast<u32>(Number(sample, "rate", 22050));
    const double length = Number(sample, "length", 0.5);
    const double frequency = Number(sample, "frequency", 440.0);
    const double volume = Number(sample, "volume", 0.5);
    const double attack = Number(sample, "attack", 0.005);
    const double release = Number(sample, "release", 0.05);
    u32 seed = static_cast<u32>(Number(sample, "seed", 1));
    if (!recipe || rate < 8000 || rate > 48000 || !(length > 0.0 && length <= 120.0) || !(volume >= 0 && volume <= 1)) {
        error = "a sample needs a recipe, a rate of 8000-48000, a length of up to 120 s and a volume of 0-1";
        return false;
    }
    const std::string kind = recipe;
    if (kind != "tone" && kind != "chord" && kind != "noise" && kind != "crowd") {
        error = "unknown recipe " + kind;
        return false;
    }
    const size_t frames = static_cast<size_t>(length * rate);
    pcm.assign(frames, 0);
    double low = 0.0;
    const double pi = 3.14159265358979323846;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double value = 0.0;
        if (kind == "tone") {
            value = std::sin(2 * pi * frequency * t);
        } else if (kind == "chord") {
            value = (std::sin(2 * pi * frequency * t) + std::sin(2 * pi * frequency * 1.25 * t) +
                     std::sin(2 * pi * frequency * 1.5 * t)) / 3.0;
        } else {
            seed = seed * 1664525u + 1013904223u;
            const double white = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
            if (kind == "noise") {
                value = white;
            } else {
                // A murmur: low-passed noise swelling slowly.
                low += (white - low) * 0.08;
                value = low * 3.0 * (0.7 + 0.3 * std::sin(2 * pi * 0.4 * t));
            }
        }
        double envelope = 1.0;
        if (attack > 0.0 && t < attack)
            envelope = t / attack;
        if (release > 0.0 && length - t < release)
            envelope = std::fmin(envelope, (length - t) / release);
        double scaled = value * envelope * volume * 32767.0;
        scaled = scaled > 32767.0 ? 32767.0 : scaled < -32768.0 ? -32768.0 : scaled;
        pcm[i] = static_cast<i16>(std::lround(scaled));
    }
    return true;
}

std::string Escape(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += *p;
        }
    }
    return out;
}

// The project's text: the design's elements as they are, the samples without their recipe.
void WriteElement(const std::vector<XmlElement>& elements, u32 index, int depth, std::string& out)
{
    const XmlElement& element = elements[index];
    out.append(static_cast<size_t>(depth) * 2, ' ');
    // Appended piece by piece: no temporaries to copy, and none for the optimiser to see overlap in.
    out += '<';
    out += element.m_strName.c_str();
    const bool sample = element.m_strName == "sample";
    for (const auto& attribute : element.m_kAttributes) {
        if (sample && attribute.m_strName != "name" && attribute.m_strName != "file")
            continue;
        out += ' ';
        out += attribute.m_strName.c_str();
        out += "=\"";
        out += Escape(attribute.m_strValue.c_str());
        out += '"';
    }
    if (element.m_kChildren.empty()) {
        out += "/>\n";
        return;
    }
    out += ">\n";
    for (u32 child : element.m_kChildren)
        WriteElement(elements, child, depth + 1, out);
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += "</";
    out += element.m_strName.c_str();
    out += ">\n";
}

bool MakeFolder(const std::string& path)
{
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

int Run(const char* description, const std::string& outDir)
{
    std::string text;
    const char* reason = nullptr;
    if (!ZrToolReadFile(description, &text, &reason)) {
        std::fprintf(stderr, "zraudio: cannot read %s: %s\n", description, reason);
        return 1;
    }
    ZrSound::Vector_<XmlElement> parsed;
    if (!ZrSound::ReadXml(text.data(), static_cast<u32>(text.size()), parsed, &reason)) {
        std::fprintf(stderr, "zraudio: %s: %s\n", description, reason);
        return 1;
    }
    const std::vector<XmlElement> elements(parsed.begin(), parsed.end());
    const XmlElement& root = elements[0];
    const char* project = Attribute(root, "project");
    const char* version = Attribute(root, "version");
    const char* also = Attribute(root, "also");
    if (root.m_strName != "audiodesign" || !project || !ZrSound::IsSafeRelativeName(project) ||
        std::strchr(project, '\\') || std::strchr(project, '/') || (also && !ZrSound::IsSafeRelativeName(also))) {
        std::fprintf(stderr, "zraudio: %s: the root must be <audiodesign project=\"name\">\n", description);
        return 1;
    }
    std::vector<std::string> folders{outDir};
    if (also)
        folders.push_back(outDir + "/" + also);
    for (const std::string& folder : folders)
        if (!MakeFolder(folder)) {
            std::fprintf(stderr, "zraudio: cannot make %s\n", folder.c_str());
            return 1;
        }
    for (const XmlElement& element : elements) {
        if (element.m_strName != "sample")
            continue;
        const char* file = Attribute(element, "file");
        if (!file || !ZrSound::IsSafeRelativeName(file) || std::strchr(file, '\\') || std::strchr(file, '/')) {
            std::fprintf(stderr, "zraudio: %s: a sample needs a plain file name\n", description);
            return 1;
        }
        std::vector<i16> pcm;
        u32 rate = 0;
        std::string error;
        if (!Synthesize(element, pcm, rate, error)) {
            std::fprintf(stderr, "zraudio: %s: sample %s: %s\n", description, file, error.c_str());
            return 1;
        }
        const size_t length = std::strlen(file);
        // A sample marked absent is named but never written: the tests' missing file.
        const char* absent = Attribute(element, "absent");
        if (absent && std::strcmp(absent, "true") == 0)
            continue;
        std::vector<u8> bytes;
        if (length > 4 && std::strcmp(file + length - 4, ".ogg") == 0) {
            if (!ZrSound::WriteOgg(pcm, 1, rate, bytes)) {
                std::fprintf(stderr, "zraudio: the encoder refused %s\n", file);
                return 1;
            }
        } else {
            bytes = ZrSound::WriteWav(pcm, 1, rate);
        }
        for (const std::string& folder : folders)
            if (!ZrToolWriteFile(folder + "/" + file, bytes)) {
                std::fprintf(stderr, "zraudio: cannot write %s/%s\n", folder.c_str(), file);
                return 1;
            }
    }
    std::string fev = "<?xml version=\"1.0\"?>\n<eventproject format=\"ZREV\" version=\"" +
                      std::string(version ? version : "1") + "\">\n";
    for (u32 child : root.m_kChildren)
        WriteElement(elements, child, 1, fev);
    fev += "</eventproject>\n";
    // The written project must read back, or the build stops here rather than in the game.
    ZrSound::ProjectData data;
    const i32 result = ZrSound::ReadProject(fev.data(), static_cast<u32>(fev.size()), data, &reason);
    if (result != ZrSound::RESULT_OK && !(version && std::strcmp(version, "1") != 0 &&
                                          result == ZrSound::RESULT_ERR_VERSION)) {
        std::fprintf(stderr, "zraudio: %s: the project does not read back: %s\n", description, reason);
        return 1;
    }
    const std::vector<u8> bytes(fev.begin(), fev.end());
    for (const std::string& folder : folders)
        if (!ZrToolWriteFile(folder + "/" + project + ".fev", bytes)) {
            std::fprintf(stderr, "zraudio: cannot write the project into %s\n", folder.c_str());
            return 1;
        }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zraudio DESCRIPTION.xml OUTDIR\n");
        return 2;
    }
    return Run(argv[1], argv[2]);
}
