// The editor through the real module: the project's host loads the built bundle as a DAW does,
// shows the plug-in's own view in a window of its own on the X display, lets its timers and its
// OpenGL drawing run, clicks where a user would and photographs the screen.

#include "tests/module/ModuleFixture.h"

#include <juce_gui_basics/juce_gui_basics.h>

using namespace juce;

namespace
{
struct HostRun
{
    int exitCode = -1;
    String output;
};

HostRun runHost (const StringArray& options, int timeoutMs = 120000)
{
    StringArray command { LUMORA_HOST_PATH, bundlePath().getFullPathName() };
    command.addArray (options);

    ChildProcess host;
    HostRun run;

    if (! host.start (command, ChildProcess::wantStdOut | ChildProcess::wantStdErr))
        return run;

    run.output = host.readAllProcessOutput();

    if (host.waitForProcessToFinish (timeoutMs))
        run.exitCode = (int) host.getExitCode();

    return run;
}

float brightness (const Image& image, Rectangle<int> area)
{
    float sum = 0.0f;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getBrightness();

    return sum / (float) (area.getWidth() * area.getHeight());
}

// Where the pictures are kept for people to look at.
File pictureFile (const char* name) { return File (LUMORA_BUILD_DIR).getChildFile (name); }

bool onPath (const String& program)
{
    for (const auto& folder : StringArray::fromTokens (SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
        if (folder.isNotEmpty() && File (folder).getChildFile (program).existsAsFile())
            return true;

    return false;
}

File preferencesFile()
{
    return File::getSpecialLocation (File::userMusicDirectory)
        .getChildFile ("Audio Music Apps/Plug-In Settings/Tirvel/Preferences/lumora318_prefs.xml");
}
} // namespace

TEST (EditorThroughTheModule, ShowsBothSkinsAndTheSettingsPanelAtTheNativeRatio)
{
    struct Case
    {
        const char* picture;
        StringArray options;
        bool silver, settingsShown;
    };

    // The gear sits at (1185, 4, 23, 25) in the preset bar.
    const Case cases[] = {
        { "editor-silver.png", {}, true, false },
        { "editor-black.png", { "--set", "uiSkin=1" }, false, false },
        { "editor-settings.png", { "--click", "1196,16" }, true, true },
    };

    // The card of the settings panel, left of its quality group, and the panel under it.
    const Rectangle<int> card (826, 60, 12, 150);
    // Plain panel between the logo and the faders, clear of every control in both skins.
    const Rectangle<int> panel (705, 195, 30, 20);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.picture);
        auto options = c.options;
        options.addArray ({ "--editor", "2", "--screenshot", pictureFile (c.picture).getFullPathName() });

        const auto run = runHost (options);
        ASSERT_EQ (run.exitCode, 0) << run.output;

        // The framework's VST3 hosting asks the view to fit its constraints, so the remembered
        // 1241 x 322 opens at the fixed ratio.
        EXPECT_TRUE (run.output.contains ("Editor:      1241 x 253, opened 1 time(s)")) << run.output;

        const auto image = ImageFileFormat::loadFrom (pictureFile (c.picture));
        ASSERT_TRUE (image.isValid());
        ASSERT_EQ (image.getBounds(), Rectangle<int> (0, 0, 1241, 253));

        // The preset bar, then the skin.
        EXPECT_EQ (image.getPixelAt (620, 16), Colour (0xff141414u));

        if (c.silver)
            EXPECT_GT (brightness (image, panel), 0.5f);
        else
            EXPECT_LT (brightness (image, panel), 0.3f);

        const bool cardShown = image.getPixelAt (card.getCentreX(), card.getCentreY()) == Colour (0xff141414u)
                               && brightness (image, card) < 0.1f;
        EXPECT_EQ (cardShown, c.settingsShown);
    }
}

TEST (EditorThroughTheModule, OpensAndClosesWhileAudioRunsAndStoresNoSizeOfItsOwn)
{
    // A first run writes the preferences; then a remembered size of the user's.
    ASSERT_EQ (runHost ({ "--info" }).exitCode, 0);
    const auto prefs = preferencesFile();
    ASSERT_TRUE (prefs.existsAsFile());

    const auto original = prefs.loadFileAsString();
    ASSERT_TRUE (original.contains ("uiWidth=\"1241\" uiHeight=\"322\""));
    const auto remembered = original.replace ("uiWidth=\"1241\" uiHeight=\"322\"", "uiWidth=\"1260\" uiHeight=\"257\"");
    ASSERT_TRUE (prefs.replaceWithText (remembered, false, false, nullptr));
    const auto before = prefs.loadFileAsString();

    const auto run = runHost ({ "--editor", "0.4", "--openings", "15", "--audio" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    EXPECT_TRUE (run.output.contains ("Editor:      1260 x 257, opened 15 time(s)")) << run.output;
    EXPECT_TRUE (run.output.fromFirstOccurrenceOf ("Audio:", false, false).getIntValue() > 0) << run.output;
    // A debug build of the plug-in reports leaks of the framework's classes when it unloads, and
    // its assertions, here. One assertion is the framework's own: on this platform a plug-in
    // whose view has closed is shut down from the host's thread while the framework's image
    // cache still runs its purge timer.
    EXPECT_FALSE (run.output.contains ("Leaked objects")) << run.output;

    for (const auto& line : StringArray::fromLines (run.output))
    {
        if (line.startsWith ("JUCE Assertion failure"))
        {
            EXPECT_EQ (line, "JUCE Assertion failure in juce_Timer.cpp:325") << run.output;
        }
    }

    // The processor rewrote the file when it went, with nothing changed.
    EXPECT_EQ (prefs.loadFileAsString(), before);
}

TEST (EditorThroughTheModule, APresetSavedFromOneInstanceLoadsInAnotherWithItsParametersAndName)
{
    // Without a desktop's dialog tool the framework shows its own file dialog, which this test
    // knows how to fill in.
    if (onPath ("zenity") || onPath ("kdialog"))
        GTEST_SKIP() << "a desktop dialog tool would ask for the file instead of the framework's dialog";

    const auto screen = Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;

    // The dialog opens 600 x 500 at the centre of the screen; its file name box lies 187 pixels
    // below the centre. The preset name sorts before every factory folder, so the next-preset
    // arrow of a fresh editor comes to it first.
    const auto fileNameBox = String (screen.getCentreX() + 50) + "," + String (screen.getCentreY() + 187);

    const auto saving = runHost ({ "--set",    "threshold=0.3",
                                   "--set",    "ratio=0.7",
                                   "--set",    "gEQgain3=0.8",
                                   "--set",    "compressorEnabled=0",
                                   "--editor", "10",
                                   "--click",  "160,16",
                                   "--wait",   "1",
                                   "--click",  "90,35",
                                   "--wait",   "1",
                                   "--click",  fileNameBox,
                                   "--type",   "AAA Kick",
                                   "--key",    "Return" });
    ASSERT_EQ (saving.exitCode, 0) << saving.output;

    const auto saved =
        preferencesFile().getParentDirectory().getParentDirectory().getChildFile ("Lumora MX-318/AAA Kick.xml");
    ASSERT_TRUE (saved.existsAsFile()) << saving.output;

    const auto loading = runHost ({ "--editor", "4", "--wait", "1", "--click", "303,16" });
    ASSERT_EQ (loading.exitCode, 0) << loading.output;

    const auto after = [] (const String& output)
    { return output.fromFirstOccurrenceOf ("After the editor:", true, false); };
    EXPECT_TRUE (after (saving.output).contains ("Preset name: \"AAA Kick\"")) << saving.output;
    EXPECT_TRUE (after (saving.output).contains ("threshold             -8.0")) << saving.output;
    EXPECT_EQ (after (loading.output), after (saving.output));
}
