#pragma once

#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

// A processor that tells whether it was re-prepared, and whether any block ran meanwhile.
class ObservedProcessor : public Lumora318AudioProcessor
{
public:
    using Lumora318AudioProcessor::processBlock;

    void prepareToPlay (double sampleRate, int blockSize) override
    {
        ++prepares;
        preparedWhileSuspended = isSuspended();
        preparing = true;
        Lumora318AudioProcessor::prepareToPlay (sampleRate, blockSize);
        preparing = false;
    }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        if (preparing)
            ++blocksWhilePreparing;

        ++blocks;
        Lumora318AudioProcessor::processBlock (buffer, midi);
    }

    std::atomic<int> prepares { 0 }, blocks { 0 }, blocksWhilePreparing { 0 };
    std::atomic<bool> preparing { false }, preparedWhileSuspended { false };
};

// Everything the host hears from the processor: value changes and gestures.
struct HostEars : public juce::AudioProcessorListener
{
    struct Change
    {
        int index;
        float value;
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changes.push_back ({ index, value });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        gestures.push_back ({ index, 1.0f });
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        gestures.push_back ({ index, 0.0f });
    }

    void clear()
    {
        changes.clear();
        gestures.clear();
    }

    std::vector<Change> changes, gestures;
};

// Runs the real message loop for a while: timers, asynchronous notifications, repaints.
inline void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

// Runs the message loop until `done` holds or the time is up; false when the time ran out. Timer
// ticks come late when the message thread is busy, so a count of ticks is waited for, not a time.
template <typename Condition>
bool pumpUntil (Condition done, int timeoutMilliseconds = 30000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        pump (10);
    }

    return true;
}

// A processor as the framework's VST3 client leaves it before any view opens (rate and block size
// set), and its editor on the desktop, the way a host shows it.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        processor = std::make_unique<ObservedProcessor>();
        processor->setRateAndBufferSizeDetails (48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
        processor->prepares = 0;
    }

    void TearDown() override
    {
        closeEditor();
        processor = nullptr;
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    Lumora318AudioProcessorEditor& openEditor()
    {
        editor.reset (static_cast<Lumora318AudioProcessorEditor*> (processor->createEditor()));
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        return *editor;
    }

    void closeEditor() { editor = nullptr; }

    // Until the parameter timer has ticked this many more times; false if it never did.
    bool waitForTicks (int ticks = 1)
    {
        const auto target = editor->msSinceEditorOpen + (juce::uint64) (50 * ticks);
        return pumpUntil ([this, target] { return editor->msSinceEditorOpen >= target; });
    }

    // Past the settling time, as if the editor had been open for a while.
    void settle()
    {
        editor->msSinceEditorOpen = 500;
        editor->msSincePresetLoad = 500;
    }

    PluginUI_Lumora& front() { return *editor->master->frontPanel; }
    PluginUIHeadbar& bar() { return *editor->master->headbar; }
    GeekTweaks& settings() { return *editor->master->geekTweaks; }

    // A click as the mouse gives it, delivered through the message loop: the toggle flips, then
    // every listener hears of it within the one message that this waits for.
    static void click (juce::Button& button)
    {
        struct Heard : juce::Button::Listener
        {
            void buttonClicked (juce::Button*) override { heard = true; }
            bool heard = false;
        } heard;

        button.addListener (&heard);
        button.triggerClick();
        EXPECT_TRUE (pumpUntil ([&heard] { return heard.heard; })) << button.getName();
        button.removeListener (&heard);
    }

    std::unique_ptr<ObservedProcessor> processor;
    std::unique_ptr<Lumora318AudioProcessorEditor> editor;
};
