#pragma once

#include "tests/editor/EditorFixture.h"
#include "tests/state/StateTestSupport.h"

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <initializer_list>
#include <map>
#include <utility>

// The registered parameters' normalised values, by name.
inline std::map<juce::String, float> parameterValues (juce::AudioProcessor& p)
{
    std::map<juce::String, float> values;

    for (auto* parameter : p.getParameters())
        values[parameter->getName (64)] = parameter->getValue();

    return values;
}

// The editor over a home folder of its own: the plug-in folder starts from nothing (the factory
// install fills it), and preset files of the test's making go wherever a test wants them.
class PresetTest : public EditorTest
{
protected:
    // A state document with these normalised values (the rest at their defaults), as a preset file
    // of ours is written.
    juce::File writePreset (const juce::File& file, std::initializer_list<std::pair<const char*, float>> values,
                            const juce::String& presetName = {})
    {
        Lumora318AudioProcessor source;

        for (const auto& [name, value] : values)
            for (auto* p : source.getParameters())
                if (p->getName (64) == name)
                    p->setValue (value);

        auto document = source.createStateDocument();
        document.setAttribute ("presetName", presetName.isEmpty() ? file.getFileNameWithoutExtension() : presetName);
        document.setAttribute ("masterPresetLoaded", 1.0);
        EXPECT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        EXPECT_TRUE (Lumora318AudioProcessor::writeXmlDocument (document, file).wasOk()) << file.getFullPathName();
        return file;
    }

    // A folder of the test's own below the home folder, empty.
    juce::File folder (const juce::String& name)
    {
        auto f = home.folder.getChildFile (name);
        f.deleteRecursively();
        EXPECT_TRUE (f.createDirectory().wasOk());
        return f;
    }

    juce::String shownName() { return bar().presetSelect->getButtonText(); }

    float normalised (const char* name)
    {
        for (auto* p : processor->getParameters())
            if (p->getName (64) == name)
                return p->getValue();

        ADD_FAILURE() << "no parameter " << name;
        return -1.0f;
    }

    juce::File currentSlotFile() { return processor->presetFilePath[processor->isPresetB->get() ? 1 : 0]; }

    // Return, as the window system delivers it to the warning box's window; true once it closed.
    bool dismissMessageBox()
    {
        if (editor->messageBox == nullptr || editor->messageBox->getPeer() == nullptr)
            return false;

        editor->messageBox->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        return pumpUntil ([this] { return editor->messageBox == nullptr; });
    }

    // What a number of ticks of the parameter timer do, without waiting for them.
    void tick (int times)
    {
        for (int i = 0; i < times; ++i)
            editor->timerCallback (Lumora318AudioProcessorEditor::parameterTimer);
    }

    TemporaryHome home;
};

// A folder the current thread cannot write into, whoever runs the tests: for the superuser, who
// passes every permission check, the thread's file-system identity becomes an ordinary user's.
class ScopedReadOnlyFolder
{
public:
    explicit ScopedReadOnlyFolder (const juce::File& f) : folder (f)
    {
        chmod (folder.getFullPathName().toRawUTF8(), 0555);

        if (geteuid() == 0)
            setfsuid (65534);
    }

    ~ScopedReadOnlyFolder()
    {
        if (geteuid() == 0)
            setfsuid (0);

        chmod (folder.getFullPathName().toRawUTF8(), 0755);
    }

    ScopedReadOnlyFolder (const ScopedReadOnlyFolder&) = delete;
    ScopedReadOnlyFolder& operator= (const ScopedReadOnlyFolder&) = delete;

private:
    juce::File folder;
};
