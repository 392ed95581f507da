/*
 * Shows a plug-in's editor in a host window for one or more openings, stepping the framework's
 * message loop by hand so it sleeps between events. It can also feed a sine through the plug-in on
 * its own thread. Each opening creates the editor, lets it settle, then either idles or replays
 * user actions through the X11 helpers, measuring wall time and process CPU time. The last opening
 * can also save a screenshot. The audio thread spans all openings and stops only after them, so
 * its block count covers the whole session.
 */
#include "tools/host/EditorSession.h"
#include "tools/host/X11Display.h"

#include <sys/resource.h>

#include <atomic>

namespace juce
{
// The framework's own step of its Linux message loop: dispatches what is pending, or sleeps in
// poll() until something arrives.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

using namespace juce;

namespace lumora::host
{
namespace
{
// Adds user and system time for the whole process, so audio-thread work counts toward the CPU
// figure too. The microsecond fields are scaled to seconds.
double cpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

// The message loop as a DAW runs it: asleep until there is something to do. (The framework's own
// timed loop polls every millisecond, which would cost more than the editor being measured.) A
// timer wakes it often enough to notice the end.
void runFor (double seconds)
{
    struct Wake : Timer
    {
        void timerCallback() override {}
    } wake;

    // The empty callback exists only to wake the sleeping dispatch every 100 ms. Without it the
    // loop could sleep long past `end` when nothing else arrives. The timer stops when `wake` is
    // destroyed on return.
    wake.startTimer (100);
    const auto end = Time::getMillisecondCounterHiRes() + seconds * 1000.0;

    while (Time::getMillisecondCounterHiRes() < end)
        dispatchNextMessageOnSystemQueue (false);
}

// A bare top-level window at the screen's top-left corner that takes the editor's size.
class HostWindow : public Component, private ComponentListener
{
public:
    // The window takes ownership of the editor through its unique_ptr, so destroying the window
    // deletes the editor. It also listens for the editor's resizes.
    explicit HostWindow (AudioProcessorEditor* e) : editor (e)
    {
        addAndMakeVisible (editor.get());
        editor->addComponentListener (this);
        setSize (editor->getWidth(), editor->getHeight());
        setTopLeftPosition (0, 0);
        addToDesktop (0);
        setVisible (true);
    }

    ~HostWindow() override
    {
        editor->removeComponentListener (this);
        // The editor is removed as a listener and deleted here, while the window is still whole,
        // rather than later by the Component base destructor.
        editor = nullptr;
    }

private:
    // Only resizes are followed; moves of the editor inside the window are ignored.
    void componentMovedOrResized (Component&, bool, bool wasResized) override
    {
        if (wasResized)
            setSize (editor->getWidth(), editor->getHeight());
    }

    std::unique_ptr<AudioProcessorEditor> editor;
};

// A DAW's audio thread in small: blocks of a loud sine at the real-time pace.
class AudioThread : public Thread
{
public:
    AudioThread (AudioPluginInstance& p, double rate, int block)
        : Thread ("lumora-host audio"), plugin (p), sampleRate (rate), blockSize (block)
    {
    }

    ~AudioThread() override { stopThread (2000); }

    void run() override
    {
        // The buffer has at least two channels, even when the plug-in reports fewer outputs.
        AudioBuffer<float> buffer (jmax (2, plugin.getTotalNumOutputChannels()), blockSize);
        MidiBuffer midi;
        double phase = 0.0;
        // For example, 512 samples at 48000 Hz is 10.67 ms, which truncates to 10. The floor of 1
        // ms covers tiny blocks. The wait does not subtract processing time, so the pace is only
        // close to real time.
        const auto blockMs = jmax (1, (int) (1000.0 * blockSize / sampleRate));

        while (! threadShouldExit())
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto v = 0.9f * (float) std::sin (phase);
                phase += MathConstants<double>::twoPi * 440.0 / sampleRate;

                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    buffer.setSample (ch, i, v);
            }

            plugin.processBlock (buffer, midi);
            // This counter is atomic because the session thread reads it after stopping the
            // thread.
            ++blocks;
            wait (blockMs);
        }
    }

    std::atomic<int> blocks { 0 };

private:
    AudioPluginInstance& plugin;
    double sampleRate;
    int blockSize;
};

// A click point is given in editor pixels and is offset by the editor window's screen position.
// The result is the X11 helper's success, and a wait always succeeds.
bool perform (const UserAction& action, Point<int> editorOrigin)
{
    switch (action.kind)
    {
        case UserAction::Kind::click:
        {
            const auto at = editorOrigin + action.point;
            return x11::clickAt (at.x, at.y);
        }
        case UserAction::Kind::type:
            return x11::typeText (action.text.toRawUTF8());
        case UserAction::Kind::key:
            return x11::pressKey (action.text.toRawUTF8());
        case UserAction::Kind::wait:
            runFor (action.seconds);
            return true;
    }

    return false;
}

// Each grabbed value is passed straight to Colour as packed ARGB, row by row. An empty grab means
// failure.
bool writeScreenshot (const Rectangle<int>& area, const File& file)
{
    const auto pixels = x11::grabScreen (area.getX(), area.getY(), area.getWidth(), area.getHeight());

    if (pixels.empty())
        return false;

    Image image (Image::RGB, area.getWidth(), area.getHeight(), false);

    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            image.setPixelAt (x, y, Colour (pixels[(size_t) (y * area.getWidth() + x)]));

    file.getParentDirectory().createDirectory();
    // Any existing file is deleted first, because FileOutputStream writes at the end of an
    // existing file.
    file.deleteFile();
    FileOutputStream out (file);
    PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
} // namespace

EditorReport showEditor (AudioPluginInstance& plugin, const EditorOptions& options, double sampleRate, int blockSize)
{
    EditorReport report;
    std::unique_ptr<AudioThread> audio;

    if (options.renderAudio)
    {
        audio = std::make_unique<AudioThread> (plugin, sampleRate, blockSize);
        audio->startThread();
    }

    // At least one opening runs. Each pass creates a new editor, and the window destroys it at the
    // end of the pass.
    for (int opening = 0; opening < jmax (1, options.openings); ++opening)
    {
        auto* editor = plugin.createEditorIfNeeded();

        // A missing editor ends all openings. The audio thread is still stopped below.
        if (editor == nullptr)
        {
            report.error = "the plug-in made no editor";
            break;
        }

        HostWindow window (editor);
        report.opened = true;

        const bool last = opening == jmax (1, options.openings) - 1;
        // For example, seconds 2 gives a 1 s settle and a 1 s measured span, while seconds 0.5
        // settles for 0.25 s. The settle never exceeds half the total, so the waits below never go
        // negative.
        const auto settle = jmin (1.0, options.seconds / 2.0);
        runFor (settle);

        const auto wallStart = Time::getMillisecondCounterHiRes();
        const auto cpuStart = cpuSeconds();

        if (last && ! options.actions.isEmpty())
        {
            // This runs up to the halfway point. Each action is followed by 0.3 s, and then
            // another half of `seconds` runs. With seconds 4 and two clicks, the measured span is
            // about 1 + 0.6 + 2 = 3.6 s.
            runFor (options.seconds / 2.0 - settle);

            for (const auto& action : options.actions)
            {
                // A failed action records the error and the remaining actions still run.
                if (! perform (action, window.getScreenPosition()))
                    report.error = "the display took no pointer or key strokes";

                runFor (0.3);
            }

            runFor (options.seconds / 2.0);
        }
        else
        {
            runFor (options.seconds - settle);
        }

        // These fields are overwritten on each opening, so the report keeps the last opening's
        // figures.
        report.measuredSeconds = (Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
        // The 1 ms floor keeps the division finite when the measured span is near zero.
        report.cpuPercent = 100.0 * (cpuSeconds() - cpuStart) / jmax (1.0e-3, report.measuredSeconds);
        report.width = window.getWidth();
        report.height = window.getHeight();

        const auto area =
            options.wholeScreen ? Rectangle<int> (x11::screenWidth(), x11::screenHeight()) : window.getScreenBounds();

        // A default File means no screenshot was asked for.
        if (last && options.screenshot != File() && ! writeScreenshot (area, options.screenshot))
            report.error = "cannot write " + options.screenshot.getFullPathName();
    }

    if (audio != nullptr)
    {
        // The thread is stopped before its count is read, so no further blocks are added
        // afterwards.
        audio->stopThread (2000);
        report.blocksRendered = audio->blocks;
    }

    return report;
}
} // namespace lumora::host
