#pragma once

#include "plugin/PluginProcessor.h"
#include "tests/common/ProcessorParameters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

// Each test gets a home folder of its own, so the plug-in folder, the factory install and the
// preferences always start from nothing, however the tests are run.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        char pattern[] = "/tmp/lumora-state-home-XXXXXX";

        if (const char* made = mkdtemp (pattern))
            folder = juce::File (made);

        if (const char* old = std::getenv ("HOME"))
            previous = old;

        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (previous.has_value())
            setenv ("HOME", previous->c_str(), 1);
        else
            unsetenv ("HOME");

        folder.deleteRecursively();
    }

    juce::File folder;

private:
    std::optional<std::string> previous;
};

// The places the product must use, spelled out from the home folder.
inline juce::File pluginFolderIn (const juce::File& home)
{
    return home.getChildFile ("Music/Audio Music Apps/Plug-In Settings/Tirvel/Lumora MX-318");
}

inline juce::File prefsFileIn (const juce::File& home)
{
    return home.getChildFile ("Music/Audio Music Apps/Plug-In Settings/Tirvel/Preferences/lumora318_prefs.xml");
}

// The parameter classes keep their normalised accessors private; the base class offers them.
inline float valueOf (juce::AudioProcessorParameter* p) { return p->getValue(); }
inline void setTo (juce::AudioProcessorParameter* p, float normalised) { p->setValue (normalised); }

// Every one of the 36 parameters by identifier: the state must never touch the private ones.
inline std::map<juce::String, juce::RangedAudioParameter*> allParameters (Lumora318AudioProcessor& p)
{
    return parametersByIdentifier (p);
}

// Everything a refused input must leave exactly as it was.
struct StateSnapshot
{
    explicit StateSnapshot (Lumora318AudioProcessor& p)
        : presetName (p.presetName), slotA (p.presetTreeA.toXmlString()), slotB (p.presetTreeB.toXmlString())
    {
        for (const auto& [id, parameter] : allParameters (p))
            values[id] = parameter->getValue();
    }

    bool operator== (const StateSnapshot& other) const
    {
        if (presetName != other.presetName || slotA != other.slotA || slotB != other.slotB)
            return false;

        for (const auto& [id, value] : values)
            if (std::memcmp (&value, &other.values.at (id), sizeof (float)) != 0)
                return false;

        return true;
    }

    juce::String presetName, slotA, slotB;
    std::map<juce::String, float> values;
};

// A host chunk as the framework lays it out, with any length field and any bytes as its text.
inline juce::MemoryBlock makeChunk (const void* text, size_t size, juce::uint32 lengthField, bool zeroByte = true,
                                    juce::uint32 magic = 0x21324356)
{
    juce::MemoryOutputStream out;
    out.writeInt ((int) magic);
    out.writeInt ((int) lengthField);
    out.write (text, size);

    if (zeroByte)
        out.writeByte (0);

    return out.getMemoryBlock();
}

inline juce::MemoryBlock makeChunk (const juce::String& text, juce::uint32 lengthField, bool zeroByte = true,
                                    juce::uint32 magic = 0x21324356)
{
    return makeChunk (text.toRawUTF8(), text.getNumBytesAsUTF8(), lengthField, zeroByte, magic);
}

inline juce::String chunkText (const juce::MemoryBlock& chunk)
{
    if (chunk.getSize() < 9)
        return {};

    return juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, (int) chunk.getSize() - 9);
}
