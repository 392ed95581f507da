/*
 * Loads a VST3 bundle through the framework's VST3 hosting, sets its bus layout, runs a buffer
 * through it block by block and measures levels of the result; it also reads a module's factory
 * and program lists directly through the VST3 SDK interfaces. The usual sequence is to load with
 * loadPlugin, set the layout and parameters on the returned instance, then call render, which
 * prepares the instance and releases its resources again when done. readFactory works on the
 * bundle alone: it opens the module binary itself, calls its entry, factory and exit exports in
 * that order, and closes it. unitStateInside and classIdText only parse data the framework already
 * produced.
 */
#include "tools/host/HostCore.h"

using namespace juce;

namespace lumora::host
{
LoadedPlugin loadPlugin (const File& bundle, double sampleRate, int blockSize, String& error)
{
    // On the scan failure path the description stays default and the instance null; callers tell
    // failure apart by the null instance.
    LoadedPlugin loaded;
    VST3PluginFormat format;
    OwnedArray<PluginDescription> found;
    // Only the first description found is used, so a bundle exporting several classes always loads
    // its first.
    format.findAllTypesForFile (found, bundle.getFullPathName());

    if (found.isEmpty())
    {
        error = "no VST3 class found in " + bundle.getFullPathName();
        return loaded;
    }

    loaded.description = *found.getFirst();

    // Creation goes through a format manager holding its own VST3 format; on failure
    // createPluginInstance returns null and writes its reason into error, which the caller
    // receives unchanged.
    AudioPluginFormatManager manager;
    manager.addFormat (new VST3PluginFormat());
    loaded.instance = manager.createPluginInstance (loaded.description, sampleRate, blockSize, error);
    return loaded;
}

bool setChannelLayout (AudioPluginInstance& plugin, int channels)
{
    // Any count other than 1 gets stereo, so 0 or 6 also ask for a stereo layout; main rejects
    // such counts before calling.
    const auto set = channels == 1 ? AudioChannelSet::mono() : AudioChannelSet::stereo();
    // Exactly one input and one output bus, both of the same set; a layout the plug-in cannot take
    // makes setBusesLayout return false.
    AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    return plugin.setBusesLayout (layout);
}

AudioBuffer<float> render (AudioPluginInstance& plugin, const AudioBuffer<float>& input, const RenderOptions& options)
{
    // Offline mode is set before prepareToPlay so the plug-in already sees it while preparing;
    // rate and block size are stored on the processor as well as passed to prepareToPlay.
    plugin.setNonRealtime (options.offline);
    plugin.setRateAndBufferSizeDetails (options.sampleRate, options.blockSize);
    plugin.prepareToPlay (options.sampleRate, options.blockSize);

    const int channels = input.getNumChannels();
    AudioBuffer<float> output (channels, input.getNumSamples());
    // The working block has at least as many channels as the plug-in has outputs, so a plug-in
    // writing more channels than the input carries has room; those extra channels are cleared each
    // block and never copied out.
    AudioBuffer<float> block (jmax (channels, plugin.getTotalNumOutputChannels()), options.blockSize);
    MidiBuffer midi;

    // Example: 1000 input samples with 512-sample blocks give one block of 512 and a final one of
    // 488; an empty input skips the loop and returns an empty buffer with the input's channel
    // count.
    for (int start = 0; start < input.getNumSamples(); start += options.blockSize)
    {
        const int n = jmin (options.blockSize, input.getNumSamples() - start);
        // Resizing to n without reallocating passes the final short block at exactly its real
        // length; the contents are cleared right after, so nothing carries over from the previous
        // block.
        block.setSize (block.getNumChannels(), n, false, false, true);
        block.clear();

        for (int ch = 0; ch < channels; ++ch)
            block.copyFrom (ch, 0, input, ch, start, n);

        // The MIDI buffer stays empty and is shared by every block; processing is in place, so the
        // plug-in's output replaces the input in block.
        plugin.processBlock (block, midi);

        for (int ch = 0; ch < channels; ++ch)
            output.copyFrom (ch, start, block, ch, 0, n);
    }

    // Releasing pairs with the prepareToPlay above; output holds only as many channels as the
    // input had.
    plugin.releaseResources();
    return output;
}

AudioBuffer<float> makeSine (int channels, int numSamples, double sampleRate, double frequency, float levelDb)
{
    AudioBuffer<float> buffer (channels, numSamples);
    // Level in dBFS becomes a linear amplitude: 0 dB gives 1.0, -6 dB about 0.5, -20 dB 0.1.
    const float amplitude = Decibels::decibelsToGain (levelDb);

    for (int i = 0; i < numSamples; ++i)
    {
        // Phase comes from the sample index rather than an accumulated value, so there is no
        // drift: 1000 Hz at 48000 Hz repeats every 48 samples. Every channel gets the same value.
        const auto v = amplitude * (float) std::sin (MathConstants<double>::twoPi * frequency * i / sampleRate);

        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample (ch, i, v);
    }

    return buffer;
}

float peakDb (const AudioBuffer<float>& buffer, int channel, int startSample)
{
    // n counts samples from startSample to the end; a start at or past the end gives n of zero or
    // less and the floor value -100.
    const int n = buffer.getNumSamples() - startSample;
    // The framework's conversion also maps silence to its -100 dB floor, so an empty range and a
    // silent one read the same.
    return n > 0 ? Decibels::gainToDecibels (buffer.getMagnitude (channel, startSample, n)) : -100.0f;
}

float rmsDb (const AudioBuffer<float>& buffer, int channel, int startSample)
{
    const int n = buffer.getNumSamples() - startSample;
    return n > 0 ? Decibels::gainToDecibels (buffer.getRMSLevel (channel, startSample, n)) : -100.0f;
}

bool setParameter (AudioPluginInstance& plugin, const String& name, float normalisedValue)
{
    // Names are compared exactly, up to 128 characters; when two parameters share a name only the
    // first in the list is ever set.
    for (auto* p : plugin.getParameters())
    {
        if (p->getName (128) == name)
        {
            // The value is passed through as given and the host is notified as if a user had moved
            // the control.
            p->setValueNotifyingHost (normalisedValue);
            return true;
        }
    }

    return false;
}

String classIdText (const PluginDescription& description)
{
    // The VST3 format keeps the class identifier as the last path element of the identifier
    // string ("<path>|<id>") on some framework versions; fall back to the unique id otherwise.
    auto id = description.fileOrIdentifier.fromLastOccurrenceOf ("|", false, false);
    // Only an element of exactly 32 characters counts, returned upper case; anything else gives an
    // empty string, including a string with no '|', where the whole string is taken.
    return id.length() == 32 ? id.toUpperCase() : String();
}
} // namespace lumora::host

//==============================================================================
#include <dlfcn.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wnon-virtual-dtor", "-Wconversion", "-Wextra", "-Wpedantic")
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace lumora::host
{
File findModuleBinary (const File& bundle)
{
    // Only the x86_64-linux folder of the bundle is searched, not recursively; when several .so
    // files are there, the first one listed is taken.
    const auto dir = bundle.getChildFile ("Contents").getChildFile ("x86_64-linux");
    const auto files = dir.findChildFiles (File::findFiles, false, "*.so");
    return files.isEmpty() ? File() : files.getFirst();
}

namespace
{
String hexOf (const Steinberg::TUID cid)
{
    String text;

    // Each of the 16 bytes becomes two hex digits, so the text is always 32 characters; the cast
    // through uint8 keeps a byte such as 0xAB from sign-extending as a negative char would.
    for (int i = 0; i < 16; ++i)
        text << String::toHexString ((int) (uint8) cid[i]).paddedLeft ('0', 2).toUpperCase();

    return text;
}
} // namespace

bool readFactory (const File& bundle, FactoryReport& report, String& error)
{
    const auto binary = findModuleBinary (bundle);

    if (! binary.existsAsFile())
    {
        error = "no module binary in " + bundle.getFullPathName();
        return false;
    }

    // RTLD_NOW resolves every symbol at load, so a module with unresolved dependencies fails here
    // with dlerror's message; RTLD_LOCAL keeps its symbols out of the global namespace.
    void* handle = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
    {
        error = "dlopen failed: " + String (dlerror());
        return false;
    }

    using EntryFn = bool (*) (void*);
    using ExitFn = bool (*)();
    using FactoryFn = Steinberg::IPluginFactory* (*) ();

    auto entry = reinterpret_cast<EntryFn> (dlsym (handle, "ModuleEntry"));
    auto exit = reinterpret_cast<ExitFn> (dlsym (handle, "ModuleExit"));
    auto getFactory = reinterpret_cast<FactoryFn> (dlsym (handle, "GetPluginFactory"));

    // ModuleEntry must succeed before the factory is asked for; when any export is missing or
    // entry fails, the module is closed without ModuleExit.
    if (entry == nullptr || exit == nullptr || getFactory == nullptr || ! entry (handle))
    {
        error = "module entry points missing";
        dlclose (handle);
        return false;
    }

    bool ok = false;

    // From here on the module has been entered, so every path, success or not, reaches ModuleExit
    // before dlclose.
    if (auto* factory = getFactory())
    {
        // The info structs are zero-initialised because their fields are fixed char arrays copied
        // into Strings; a getter that fills nothing then yields empty strings and zeros.
        Steinberg::PFactoryInfo info {};
        factory->getFactoryInfo (&info);
        report.vendor = info.vendor;
        report.url = info.url;
        report.email = info.email;
        report.flags = info.flags;

        Steinberg::IPluginFactory2* factory2 = nullptr;
        // IPluginFactory2 is optional; when the query fails factory2 stays null and only the basic
        // class info is recorded, leaving subcategories, vendor, versions and class flags at their
        // defaults.
        factory->queryInterface (Steinberg::IPluginFactory2::iid, (void**) &factory2);

        for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
        {
            FactoryClass c;
            Steinberg::PClassInfo ci {};
            factory->getClassInfo (i, &ci);
            c.classId = hexOf (ci.cid);
            c.category = ci.category;
            c.name = ci.name;
            c.cardinality = ci.cardinality;

            if (factory2 != nullptr)
            {
                Steinberg::PClassInfo2 ci2 {};
                factory2->getClassInfo2 (i, &ci2);
                c.subCategories = ci2.subCategories;
                c.vendor = ci2.vendor;
                c.version = ci2.version;
                c.sdkVersion = ci2.sdkVersion;
                c.classFlags = ci2.classFlags;
            }

            // Classes are appended to whatever report already holds.
            report.classes.add (c);
        }

        // queryInterface handed out a reference, so it is released alongside the factory's own.
        if (factory2 != nullptr)
            factory2->release();

        factory->release();
        ok = true;
    }
    else
    {
        error = "GetPluginFactory returned nothing";
    }

    exit();
    dlclose (handle);
    return ok;
}
std::unique_ptr<XmlElement> unitStateInside (const MemoryBlock& hostChunk)
{
    // The host chunk must itself be framework binary XML; its IComponent child holds the plug-in's
    // component state as base64.
    auto head = AudioProcessor::getXmlFromBinary (hostChunk.getData(), (int) hostChunk.getSize());

    if (head == nullptr)
        return {};

    MemoryBlock component;

    if (auto* c = head->getChildByName ("IComponent");
        c == nullptr || ! component.fromBase64Encoding (c->getAllSubText()))
        return {};

    const auto* bytes = static_cast<const char*> (component.getData());

    // The component state is scanned for the framework's binary-XML marker "VC2!", which
    // getXmlFromBinary expects at its start; the bound keeps the marker and its 4-byte length
    // inside the block. The first match is parsed, and if that fails null is returned without
    // searching further.
    for (size_t i = 0; i + 8 < component.getSize(); ++i)
        if (memcmp (bytes + i, "VC2!", 4) == 0)
            return AudioProcessor::getXmlFromBinary (bytes + i, (int) (component.getSize() - i));

    return {};
}

Array<StringArray> readProgramLists (AudioPluginInstance& plugin)
{
    Array<StringArray> lists;
    struct ComponentFinder : ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            component = static_cast<Steinberg::Vst::IComponent*> (client.getIComponentPtr());
        }

        Steinberg::Vst::IComponent* component = nullptr;
    } finder;

    // Only a VST3 instance calls visitVST3Client, so for any other format component stays null and
    // the result is empty.
    plugin.getExtensions (finder);
    auto* component = finder.component;

    if (component == nullptr)
        return lists;

    Steinberg::Vst::IUnitInfo* units = nullptr;

    // The query adds a reference to units, released after the loop; a component without unit
    // information gives no lists.
    if (component->queryInterface (Steinberg::Vst::IUnitInfo::iid, (void**) &units) != Steinberg::kResultOk
        || units == nullptr)
        return lists;

    for (Steinberg::int32 i = 0; i < units->getProgramListCount(); ++i)
    {
        Steinberg::Vst::ProgramListInfo info {};
        StringArray names;

        // A list whose info cannot be read is still added, empty, so entry i always corresponds to
        // list i of the component.
        if (units->getProgramListInfo (i, info) == Steinberg::kResultOk)
        {
            for (Steinberg::int32 k = 0; k < info.programCount; ++k)
            {
                Steinberg::Vst::String128 name {};

                // Programs whose name cannot be read are skipped, so a list may hold fewer names
                // than its program count.
                if (units->getProgramName (info.id, k, name) == Steinberg::kResultOk)
                {
                    String text;

                    // String128 holds 16-bit characters ending at a zero; each is widened to a
                    // framework character in turn.
                    for (auto* c = name; *c != 0; ++c)
                        text += (juce_wchar) *c;

                    names.add (text);
                }
            }
        }

        lists.add (names);
    }

    units->release();
    return lists;
}
} // namespace lumora::host
