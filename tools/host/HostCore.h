#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Loading and driving a built VST3 bundle the way a DAW does: through the framework's plug-in
// format manager and its VST3 hosting, never by linking the plug-in's classes directly.
namespace lumora::host
{
struct LoadedPlugin
{
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

// Returns an empty instance and fills `error` when the bundle cannot be scanned or created.
LoadedPlugin loadPlugin (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error);

struct RenderOptions
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    int channels = 2;
    bool offline = false;
};

// Sets mono or stereo buses on both sides; false when the plug-in refuses the layout.
bool setChannelLayout (juce::AudioPluginInstance&, int channels);

// Prepares the instance for the options and runs `input` through it block by block.
juce::AudioBuffer<float> render (juce::AudioPluginInstance&, const juce::AudioBuffer<float>& input,
                                 const RenderOptions&);

juce::AudioBuffer<float> makeSine (int channels, int numSamples, double sampleRate, double frequency, float levelDb);

float peakDb (const juce::AudioBuffer<float>&, int channel, int startSample = 0);
float rmsDb (const juce::AudioBuffer<float>&, int channel, int startSample = 0);

// Sets a host parameter by its name (the identifier) to a normalised value.
bool setParameter (juce::AudioPluginInstance&, const juce::String& name, float normalisedValue);

// The unit's own state document inside a host chunk of the framework's VST3 hosting (the
// component state it frames), or null when there is none.
std::unique_ptr<juce::XmlElement> unitStateInside (const juce::MemoryBlock& hostChunk);

// The 32 hexadecimal digits of the class identifier a VST3 description carries.
juce::String classIdText (const juce::PluginDescription&);
} // namespace lumora::host

namespace lumora::host
{
// What the module's factory itself reports, read straight from its GetPluginFactory export.
struct FactoryClass
{
    juce::String classId; // 32 hexadecimal digits, upper case
    juce::String category, name, subCategories, vendor, version, sdkVersion;
    int cardinality = 0;
    juce::uint32 classFlags = 0;
};

struct FactoryReport
{
    juce::String vendor, url, email;
    int flags = 0;
    juce::Array<FactoryClass> classes;
};

// The bundle's x86_64-linux shared object, or an empty file when the bundle has none.
juce::File findModuleBinary (const juce::File& bundle);

bool readFactory (const juce::File& bundle, FactoryReport& report, juce::String& error);

// The program lists the plug-in's component publishes through its unit information: one entry
// per list, holding that list's program names. The framework's own VST3 instance shows programs
// only when a program-change parameter exists, so this asks the component directly.
juce::Array<juce::StringArray> readProgramLists (juce::AudioPluginInstance&);
} // namespace lumora::host
