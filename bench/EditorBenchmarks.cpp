// Cost of an open editor's meter tick: the 25 ms timer callback plus the repaint it causes,
// painted in software (the window's own renderer, no OpenGL) at the native size and at twice
// the size. The CPU column is the figure: milliseconds per tick. (Between ticks the loop lets the
// X server confirm the last picture, as the message loop would; that wait shows only in the Time
// column.) Needs an X display (xvfb-run).
//
//   idle    nothing changes: no audio, the meters rest
//   moving  every tick the needle, both level meters and the lamp change
//   whole   as moving, but with what the editor avoids: a freshly decoded lamp and the whole
//           front panel repainted on every tick

#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "tools/host/X11Display.h"

#include <BinaryData.h>
#include <benchmark/benchmark.h>

using namespace juce;

namespace
{
enum class Motion
{
    idle,
    moving,
    whole
};

struct OpenEditor
{
    explicit OpenEditor (int scale)
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        editor.reset (static_cast<Lumora318AudioProcessorEditor*> (processor.createEditor()));

        // Painted by the window's software renderer, and ticked only by the benchmark.
        editor->openGLContext.detach();
        editor->stopTimer (Lumora318AudioProcessorEditor::parameterTimer);
        editor->stopTimer (Lumora318AudioProcessorEditor::meterTimer);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        editor->setSize (1241 * scale, 253 * scale);
        MessageManager::getInstance()->runDispatchLoopUntil (300);
        paintPending();
    }

    void paintPending()
    {
        if (auto* peer = editor->getPeer())
            peer->performAnyPendingRepaintsNow();

        // The window paints again only once the X server has confirmed the last picture.
        MessageManager::getInstance()->runDispatchLoopUntil (2);
    }

    Lumora318AudioProcessor processor;
    std::unique_ptr<Lumora318AudioProcessorEditor> editor;
};

void meterTick (benchmark::State& state, Motion motion)
{
    const int scale = (int) state.range (0);
    OpenEditor open (scale);
    auto& editor = *open.editor;
    auto& p = open.processor;
    int tick = 0;

    for (auto _ : state)
    {
        if (motion != Motion::idle)
        {
            // A reduction that swings across the lamp's threshold and levels that move a few dB.
            const float swing = (float) (tick % 8);
            p.gainReductionMeter.setCurrentAndTargetValue (tick % 2 == 0 ? -0.05f : -3.0f - swing);
            p.outputLevelLeft = -12.0f + swing;
            p.outputLevelRight = -10.0f - swing;
        }

        editor.timerCallback (Lumora318AudioProcessorEditor::meterTimer);

        if (motion == Motion::whole)
        {
            auto& front = *editor.master->frontPanel;
            front.gainReductionLamp =
                Drawable::createFromImageData (BinaryData::grLampOn_png, (size_t) BinaryData::grLampOn_pngSize);
            front.repaint();
        }

        open.paintPending();
        ++tick;
    }
}

void idle (benchmark::State& state) { meterTick (state, Motion::idle); }
void moving (benchmark::State& state) { meterTick (state, Motion::moving); }
void whole (benchmark::State& state) { meterTick (state, Motion::whole); }
} // namespace

BENCHMARK (idle)->ArgName ("scale")->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (moving)->ArgName ("scale")->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (whole)->ArgName ("scale")->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    lumora::x11::prepareForThreadsAndTolerateErrors();
    ScopedJuceInitialiser_GUI juce;

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    DeletedAtShutdown::deleteAll();
    return 0;
}
