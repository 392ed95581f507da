// lumora-host: a headless VST3 host for this project. It loads a bundle exactly as a DAW does,
// prints what the host sees (description, factory classes, parameters, latency), and renders a
// WAV file or a generated test signal through the plug-in.

#include "tools/host/EditorSession.h"
#include "tools/host/HostCore.h"
#include "tools/host/X11Display.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace juce;
using namespace lumora::host;

namespace
{
// LeakSanitizer's report, once per process, while the plug-in's module and everything it loaded
// (the OpenGL driver among them) are still there: once they are unloaded, what they allocated
// can no longer be told apart.
void checkLeaksNow()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

void printUsage()
{
    std::cout << "usage: lumora-host <bundle.vst3> [options]\n"
                 "  --info                 print the description, classes, parameters and latency only\n"
                 "  --input <file.wav>     render this file (default: a generated 1 kHz sine)\n"
                 "  --output <file.wav>    write the rendered audio here\n"
                 "  --seconds <s>          length of the generated signal (default 2)\n"
                 "  --level <dBFS>         level of the generated sine (default 0)\n"
                 "  --rate <Hz>            sample rate (default 48000, or the input file's)\n"
                 "  --block <n>            block size (default 512)\n"
                 "  --channels <1|2>       channel count (default 2, or the input file's)\n"
                 "  --offline              render in offline (non-realtime) mode\n"
                 "  --set <name>=<value>   set a host parameter to a normalised value (repeatable)\n"
                 "  --editor <s>           show the plug-in's editor in a window for this long instead of rendering\n"
                 "  --openings <n>         with --editor: open and close it this many times (default 1)\n"
                 "  --audio                with --editor: run a sine through the plug-in on another thread meanwhile\n"
                 "  --click <x>,<y>        with --editor: click there (editor pixels) halfway through\n"
                 "  --type <text>          with --editor: type this text halfway through\n"
                 "  --key <name>           with --editor: press this key (X name: Return, Tab) halfway through\n"
                 "  --wait <s>             with --editor: pause between the actions above\n"
                 "                         (clicks, texts, keys and pauses happen in the order given)\n"
                 "  --screenshot <f.png>   with --editor: write a picture of the window at the end\n"
                 "  --whole-screen         with --screenshot: picture the whole screen instead\n";
}

void printDescription (const PluginDescription& d)
{
    // Both identifiers are printed in hexadecimal without padding.
    std::cout << "Name:        " << d.name << "\n"
              << "Vendor:      " << d.manufacturerName << "\n"
              << "Category:    " << d.category << "\n"
              << "Version:     " << d.version << "\n"
              << "Format:      " << d.pluginFormatName << "\n"
              << "Unique id:   " << String::toHexString (d.uniqueId) << "\n"
              << "Legacy id:   " << String::toHexString (d.deprecatedUid) << "\n";
}

void printFactory (const File& bundle)
{
    FactoryReport report;
    String error;

    // An unreadable factory is reported but not fatal; the run goes on with the framework's own
    // view of the plug-in.
    if (! readFactory (bundle, report, error))
    {
        std::cout << "Factory:     unreadable (" << error << ")\n";
        return;
    }

    std::cout << "Factory:     " << report.vendor << ", " << report.url << ", " << report.email << ", flags "
              << report.flags << "\n";

    for (const auto& c : report.classes)
        std::cout << "Class:       " << c.classId << "  " << c.category << "  \"" << c.name << "\"  " << c.subCategories
                  << "  " << c.vendor << "  " << c.version << "  " << c.sdkVersion << "\n";
}

void printParameters (AudioPluginInstance& plugin)
{
    // Each row is the index, the name cut to 64 characters, the current value as the plug-in's own
    // text, and the unit label, padded into columns.
    const auto& params = plugin.getParameters();
    std::cout << "Parameters:  " << params.size() << "\n";

    for (auto* p : params)
        std::cout << "  " << String (p->getParameterIndex()).paddedLeft (' ', 2) << "  "
                  << p->getName (64).paddedRight (' ', 22) << p->getText (p->getValue(), 32).paddedRight (' ', 10)
                  << p->getLabel() << "\n";
}

bool readWav (const File& file, AudioBuffer<float>& buffer, double& rate)
{
    AudioFormatManager formats;
    formats.registerBasicFormats();
    // Any format in the basic set is read, not only WAV; null means none of them recognised the
    // file.
    std::unique_ptr<AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
        return false;

    // Every channel and the whole length are read in one go, with the length narrowed to int.
    buffer.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, true);
    rate = reader->sampleRate;
    return true;
}

bool writeWav (const File& file, const AudioBuffer<float>& buffer, double rate)
{
    // The old file is deleted first because the framework's file output stream writes after the
    // end of an existing file instead of replacing it.
    file.deleteFile();
    auto stream = file.createOutputStream();

    if (stream == nullptr)
        return false;

    WavAudioFormat wav;
    // 24-bit samples, no metadata, quality index 0.
    std::unique_ptr<AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, (unsigned int) buffer.getNumChannels(), 24, {}, 0));

    if (writer == nullptr)
        return false;

    // Once the writer exists it owns the stream, so the unique_ptr gives it up; when no writer is
    // made, the unique_ptr still frees the stream.
    stream.release();
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

int showEditorOf (AudioPluginInstance& plugin, const EditorOptions& options, double rate, int block)
{
    // Prepared as a DAW prepares a plug-in whose track plays.
    plugin.setRateAndBufferSizeDetails (rate, block);
    plugin.prepareToPlay (rate, block);

    // The editor session runs with the plug-in already prepared; resources are released and leaks
    // checked before anything is printed, while the module is still loaded.
    const auto report = showEditor (plugin, options, rate, block);
    plugin.releaseResources();
    checkLeaksNow();

    // Not opening is the only failure that skips the size and CPU report.
    if (! report.opened)
    {
        std::cerr << "no editor: " << report.error << "\n";
        return 1;
    }

    // Opening counts below 1 are printed as 1.
    std::cout << "Editor:      " << report.width << " x " << report.height << ", opened " << jmax (1, options.openings)
              << " time(s)\n"
              << "Editor CPU:  " << String (report.cpuPercent, 1) << " % of one core over "
              << String (report.measuredSeconds, 1) << " s (this process, after the first second)\n";

    if (options.renderAudio)
        std::cout << "Audio:       " << report.blocksRendered << " blocks rendered meanwhile\n";

    // An error after the editor opened still fails the run, but only after its size, CPU and audio
    // figures are printed.
    if (report.error.isNotEmpty())
    {
        std::cerr << report.error << "\n";
        return 1;
    }

    if (options.screenshot != File())
        std::cout << "Wrote:       " << options.screenshot.getFullPathName() << "\n";

    // What the editor left behind, as the host sees it and as it would store it.
    std::cout << "After the editor:\n";
    printParameters (plugin);

    MemoryBlock state;
    // The state is taken the way a host saves it; the preset name line appears only when the
    // unit's own document is found inside it.
    plugin.getStateInformation (state);

    if (const auto unitState = unitStateInside (state))
        std::cout << "Preset name: \"" << unitState->getStringAttribute ("presetName") << "\"\n";

    return 0;
}

int run (const StringArray& args)
{
    // No arguments exits with 2 as a usage error; an explicit --help exits with 0.
    if (args.isEmpty() || args[0] == "--help")
    {
        printUsage();
        return args.isEmpty() ? 2 : 0;
    }

    // A relative bundle path is resolved against the working directory; an absolute one is used as
    // given.
    const File bundle = File::getCurrentWorkingDirectory().getChildFile (args[0]);
    bool infoOnly = false, offline = false;
    File input, output;
    double rate = 48000.0, seconds = 2.0;
    float level = 0.0f;
    int block = 512, channels = 2;
    bool rateGiven = false, channelsGiven = false;
    StringArray settings;
    EditorOptions editorOptions;
    bool showEditorWindow = false;

    for (int i = 1; i < args.size(); ++i)
    {
        const auto& a = args[i];
        // next advances i past the value it returns; an option given last with no value gets an
        // empty string, which reads as 0 for numbers.
        const auto next = [&] { return i + 1 < args.size() ? args[++i] : String(); };

        if (a == "--info")
            infoOnly = true;
        else if (a == "--offline")
            offline = true;
        else if (a == "--input")
            input = File::getCurrentWorkingDirectory().getChildFile (next());
        else if (a == "--output")
            output = File::getCurrentWorkingDirectory().getChildFile (next());
        else if (a == "--seconds")
            seconds = next().getDoubleValue();
        else if (a == "--level")
            level = next().getFloatValue();
        else if (a == "--rate")
        {
            rate = next().getDoubleValue();
            rateGiven = true;
        }
        else if (a == "--block")
            block = next().getIntValue();
        else if (a == "--channels")
        {
            channels = next().getIntValue();
            channelsGiven = true;
        }
        else if (a == "--set")
            settings.add (next());
        else if (a == "--editor")
        {
            showEditorWindow = true;
            editorOptions.seconds = next().getDoubleValue();
        }
        else if (a == "--openings")
            editorOptions.openings = next().getIntValue();
        else if (a == "--audio")
            editorOptions.renderAudio = true;
        else if (a == "--click")
        {
            // "x,y" splits at the comma; a missing part reads as 0, so "100" alone clicks at
            // 100,0.
            const auto xy = StringArray::fromTokens (next(), ",", "");
            // Clicks, texts, keys and waits are appended in command-line order.
            editorOptions.actions.add ({ UserAction::Kind::click, { xy[0].getIntValue(), xy[1].getIntValue() }, {} });
        }
        else if (a == "--type")
            editorOptions.actions.add ({ UserAction::Kind::type, {}, next() });
        else if (a == "--key")
            editorOptions.actions.add ({ UserAction::Kind::key, {}, next() });
        else if (a == "--wait")
            editorOptions.actions.add ({ UserAction::Kind::wait, {}, {}, next().getDoubleValue() });
        else if (a == "--whole-screen")
            editorOptions.wholeScreen = true;
        else if (a == "--screenshot")
            editorOptions.screenshot = File::getCurrentWorkingDirectory().getChildFile (next());
        else
        {
            std::cerr << "unknown option: " << a << "\n";
            printUsage();
            return 2;
        }
    }

    AudioBuffer<float> signal;

    // A WAV input supplies the rate and channel count unless --rate or --channels were given;
    // channels are clamped to 1 or 2, so a 6-channel file renders as stereo.
    if (input != File())
    {
        double fileRate = rate;

        if (! readWav (input, signal, fileRate))
        {
            std::cerr << "cannot read " << input.getFullPathName() << "\n";
            return 1;
        }

        if (! rateGiven)
            rate = fileRate;

        if (! channelsGiven)
            channels = jlimit (1, 2, signal.getNumChannels());
    }

    // Checked after the input file so values taken from it are checked too; a block size of 0
    // would never advance render's loop.
    if (block <= 0 || rate <= 0.0 || (channels != 1 && channels != 2))
    {
        std::cerr << "invalid rate, block size or channel count\n";
        return 2;
    }

    String error;
    // The instance is created with this rate and block size; render prepares it again with the
    // same values.
    auto loaded = loadPlugin (bundle, rate, block, error);

    if (loaded.instance == nullptr)
    {
        std::cerr << "cannot load " << bundle.getFullPathName() << ": " << error << "\n";
        return 1;
    }

    auto& plugin = *loaded.instance;
    printDescription (loaded.description);
    printFactory (bundle);

    // Failure ends the run with 1 before any parameter is set.
    if (! setChannelLayout (plugin, channels))
    {
        std::cerr << "the plug-in refuses " << channels << " channel(s)\n";
        return 1;
    }

    // Each setting splits at the first '=': "Threshold=0.25" sets the parameter named Threshold to
    // 0.25; a value that is not a number reads as 0, and an unknown name ends the run with 2.
    for (const auto& s : settings)
    {
        if (! setParameter (plugin, s.upToFirstOccurrenceOf ("=", false, false),
                            s.fromFirstOccurrenceOf ("=", false, false).getFloatValue()))
        {
            std::cerr << "no parameter named " << s.upToFirstOccurrenceOf ("=", false, false) << "\n";
            return 2;
        }
    }

    printParameters (plugin);
    std::cout << "Latency:     " << plugin.getLatencySamples() << " samples\n";

    // --info stops here, after the description, factory, parameters and latency are printed with
    // the settings applied.
    if (infoOnly)
        return 0;

    // The editor path renders nothing and ignores --output.
    if (showEditorWindow)
        return showEditorOf (plugin, editorOptions, rate, block);

    // A generated signal is a 1 kHz sine of seconds times rate samples, for example 2 s at 48000
    // Hz gives 96000 samples, on every channel.
    if (input == File())
        signal = makeSine (channels, (int) (seconds * rate), rate, 1000.0, level);
    else if (signal.getNumChannels() != channels)
    {
        AudioBuffer<float> adapted (channels, signal.getNumSamples());

        // Channel ch takes source channel ch, or the source's last one when it has fewer: a mono
        // file feeds both stereo channels, and a stereo file rendered as mono keeps only its
        // first.
        for (int ch = 0; ch < channels; ++ch)
            adapted.copyFrom (ch, 0, signal, jmin (ch, signal.getNumChannels() - 1), 0, signal.getNumSamples());

        signal = adapted;
    }

    RenderOptions options;
    options.sampleRate = rate;
    options.blockSize = block;
    options.channels = channels;
    options.offline = offline;

    // render prepares the plug-in first, so latency is read again afterwards in case preparation
    // changed it.
    const auto rendered = render (plugin, signal, options);
    std::cout << "Latency:     " << plugin.getLatencySamples() << " samples after preparation\n"
              << "Rendered:    " << rendered.getNumSamples() << " samples, " << channels << " channel(s) at " << rate
              << " Hz, block " << block << (offline ? ", offline" : ", realtime") << "\n";

    // The steady second half, so ramps and the attack do not colour the figures. The unit's input
    // and output stages cancel, so at unity settings the level change is the compressor's work.
    const int from = rendered.getNumSamples() / 2;

    for (int ch = 0; ch < channels; ++ch)
    {
        // in and out are RMS over the same second half, so their difference is the level change;
        // the peak covers the whole rendered buffer, start included. Example: input -3.01 dB RMS
        // and output -9.01 dB RMS print a change of -6.00 dB.
        const auto in = rmsDb (signal, ch, from), out = rmsDb (rendered, ch, from);
        std::cout << "Channel " << ch << ":   output peak " << String (peakDb (rendered, ch), 2) << " dBFS, level "
                  << String (out, 2) << " dB RMS, gain reduction seen " << String (out - in, 2) << " dB\n";
    }

    if (output != File())
    {
        // A failed write exits with 1, after the figures above are already printed.
        if (! writeWav (output, rendered, rate))
        {
            std::cerr << "cannot write " << output.getFullPathName() << "\n";
            return 1;
        }

        std::cout << "Wrote:       " << output.getFullPathName() << "\n";
    }

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // Comes before the framework's initialiser so XInitThreads precedes any Xlib call the
    // framework makes.
    lumora::x11::prepareForThreadsAndTolerateErrors();
    ScopedJuceInitialiser_GUI juce;
    StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (String::fromUTF8 (argv[i]));

    const int result = run (args);
    // The sanitizer's leak check runs only once per process, so after an editor session has
    // already called it this call does nothing more.
    checkLeaksNow();
    // Objects registered for deletion at shutdown go before the initialiser's destructor shuts the
    // framework down.
    DeletedAtShutdown::deleteAll();
    return result;
}
