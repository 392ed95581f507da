// The preset bar's menu, loading, saving and stepping through preset files, and the "* " marker.

#include "tests/editor/PresetFixture.h"

#include <fcntl.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

using namespace juce;

namespace
{
// The menu as lines: items by name, a sub-menu as "name >" with its items indented below it,
// separators as "---".
StringArray describe (const PopupMenu& menu, const String& indent = {})
{
    // Each nesting level adds two spaces of indent, so the expected menus in the tests can be
    // written as plain indented lines.
    StringArray lines;

    for (PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSeparator)
        {
            lines.add (indent + "---");
        }
        else if (item.subMenu != nullptr)
        {
            lines.add (indent + item.text + " >");
            lines.addArray (describe (*item.subMenu, indent + "  "));
        }
        else
        {
            // Every plain item must be enabled and unticked. The check runs inside describe, so
            // every menu a test describes is held to it.
            EXPECT_TRUE (item.isEnabled) << item.text;
            EXPECT_FALSE (item.isTicked) << item.text;
            lines.add (indent + item.text);
        }
    }

    return lines;
}

// The action of the item with this text, at any depth.
std::function<void()> actionOf (const PopupMenu& menu, const String& text)
{
    // The `true` makes the iterator walk into sub-menus. The first item in menu order with a
    // matching text wins, and an empty function means none matched.
    for (PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == text)
            return it.getItem().action;

    return {};
}

// Paths are relative to the folder, so a sub-folder stays in the name, as in "A-Folder/one.xml".
StringArray namesRelativeTo (const Array<File>& files, const File& folder)
{
    StringArray names;

    for (const auto& f : files)
        names.add (f.getRelativePathFrom (folder));

    return names;
}

String lines (const StringArray& s) { return s.joinIntoString ("\n"); }

// The text with the straight quotes around one attribute's value replaced by these.
String requoted (const String& text, const String& name, const String& open, const String& close)
{
    // `start` is where `name="` begins. `valueStart` skips the name and the two characters `="`,
    // and `valueEnd` is the next straight quote. For `threshold="0.5"` the result is threshold=,
    // then `open`, 0.5 and `close`. Empty `open` and `close` leave the value unquoted.
    const auto start = text.indexOf (name + "=\"");
    const auto valueStart = start + name.length() + 2;
    const auto valueEnd = text.indexOfChar (valueStart, '"');
    // A missing attribute fails the calling test here; otherwise the substrings below would be cut
    // from index -1.
    EXPECT_TRUE (start >= 0 && valueEnd > valueStart) << name;

    return text.substring (0, start) + name + "=" + open + text.substring (valueStart, valueEnd) + close
           + text.substring (valueEnd + 1);
}

// As a word processor writes it: the value between typographic quotes.
String typographicallyQuoted (const String& text, const String& name)
{
    return requoted (text, name, String::fromUTF8 ("\xe2\x80\x9c"), String::fromUTF8 ("\xe2\x80\x9d"));
}

void prependByteOrderMark (const File& f)
{
    // `bytes` starts with the three marker bytes; the file's own contents are appended after them,
    // and the file is rewritten with the result.
    MemoryBlock bytes ("\xef\xbb\xbf", 3), text;
    EXPECT_TRUE (f.loadFileAsData (text));
    bytes.append (text.getData(), text.getSize());
    EXPECT_TRUE (f.replaceWithData (bytes.getData(), bytes.getSize()));
}

void makePipe (const File& f)
{
    f.deleteFile();
    // mkfifo returns 0 on success. The file is deleted first because mkfifo fails when the path
    // already exists.
    EXPECT_EQ (mkfifo (f.getFullPathName().toRawUTF8(), 0644), 0);
}

// Lets through at once, and counts, whatever opens this named pipe for reading while it is
// watched: a reader that would block for ever reads an empty file and the test goes on.
class PipeWatch
{
public:
    // Members are built in declaration order, so `thread` starts watching only after `path`,
    // `stop` and `opened` exist.
    explicit PipeWatch (const File& pipe) : path (pipe.getFullPathName().toStdString()) {}

    ~PipeWatch()
    {
        // The loop checks `stop` every 2 ms, so join returns soon after the flag is set.
        stop = true;
        thread.join();
    }

    PipeWatch (const PipeWatch&) = delete;
    PipeWatch& operator= (const PipeWatch&) = delete;

    int readers() const { return opened; }

private:
    void watch()
    {
        // Opening for writing without waiting succeeds only while something has it open for reading.
        while (! stop)
        {
            // A non-blocking open for writing fails while no reader holds the pipe. When it
            // succeeds, a reader is waiting: the quick open and close lets that reader see end of
            // file and counts it.
            if (const auto fd = ::open (path.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
            {
                ++opened;
                ::close (fd);
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    const std::string path;
    std::atomic<bool> stop { false };
    std::atomic<int> opened { 0 };
    std::thread thread { [this] { watch(); } };
};
} // namespace

//==============================================================================
TEST_F (PresetTest, MenuAndListFollowTheFolderTree)
{
    struct Case
    {
        const char* name;
        // Each test case lists the presets and other files to create, the menu lines expected
        // below the fixed header, and the preset list in order.
        std::vector<const char*> presets; // relative paths written as presets
        std::vector<const char*> otherFiles; // anything else
        std::vector<const char*> menu; // below "Save..." and the separator
        std::vector<const char*> list; // every preset in list order
    };

    // Worked orders from these cases: the menu sorts folders and files together, ignoring case
    // ("A-Folder", "A", "b"); "Vol.2" is shown as "Vol"; the menu goes three folders deep while
    // the list goes deeper. In the list '-' comes before '/', so "Tracks-2/b.xml" precedes
    // "Tracks/a.xml". Names that differ only in case put the capital first.
    const Case cases[] = {
        { "folders and files interleaved, case ignored",
          { "b.xml", "A.xml", "A-Folder/one.xml" },
          {},
          { "A-Folder >", "  one", "A", "b" },
          { "A-Folder/one.xml", "A.xml", "b.xml" } },
        { "a folder loses what follows its last dot", { "Vol.2/x.xml" }, {}, { "Vol >", "  x" }, { "Vol.2/x.xml" } },
        { "folders without presets are left out",
          { "Kept/k.XML" },
          { "Docs/readme.txt", "Empty/Inner/.keep", "Kept/notes.txt" },
          { "Kept >", "  k" },
          { "Kept/k.XML" } },
        { "three folders deep in the menu, four only in the list",
          { "L1/L2/L3/three.xml", "L1/L2/L3/L4/four.xml" },
          {},
          { "L1 >", "  L2 >", "    L3 >", "      three" },
          { "L1/L2/L3/L4/four.xml", "L1/L2/L3/three.xml" } },
        { "a hyphen sorts before the separator in the list, after the end in the menu",
          { "Tracks/a.xml", "Tracks-2/b.xml" },
          {},
          { "Tracks >", "  a", "Tracks-2 >", "  b" },
          { "Tracks-2/b.xml", "Tracks/a.xml" } },
        { "names that differ only in case by their exact spelling, however the folder lists them",
          { "b.xml", "B.xml", "d.xml", "D.xml", "m.xml", "M.xml", "q.xml", "Q.xml", "z.xml", "Z.xml" },
          {},
          { "B", "b", "D", "d", "M", "m", "Q", "q", "Z", "z" },
          { "B.xml", "b.xml", "D.xml", "d.xml", "M.xml", "m.xml", "Q.xml", "q.xml", "Z.xml", "z.xml" } },
        { "an empty folder", {}, {}, {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto root = folder ("tree");

        for (const auto* path : c.presets)
            writePreset (root.getChildFile (path), {});

        for (const auto* path : c.otherFiles)
        {
            // Non-preset files need their parent folder created by hand before they are written.
            ASSERT_TRUE (root.getChildFile (path).getParentDirectory().createDirectory().wasOk());
            ASSERT_TRUE (root.getChildFile (path).replaceWithText ("not a preset"));
        }

        openEditor();
        // Every expected menu starts with "Save..." and a separator, even for an empty folder.
        StringArray menu { "Save...", "---" };

        for (const auto* line : c.menu)
            menu.add (line);

        EXPECT_EQ (lines (describe (editor->createMenuFromDirectory (root.getFullPathName(), 1))), lines (menu));

        StringArray list;

        for (const auto* path : c.list)
            list.add (path);

        // findPresetFiles is static, so the list can be checked without the editor's own copy.
        EXPECT_EQ (lines (namesRelativeTo (Lumora318AudioProcessorEditor::findPresetFiles (root), root)), lines (list));
        closeEditor();
    }
}

TEST_F (PresetTest, LinkedFoldersShowInTheMenuButAreNotEnteredForTheList)
{
    const auto root = folder ("tree");
    const auto elsewhere = folder ("elsewhere");
    writePreset (elsewhere.getChildFile ("far.xml"), {});
    writePreset (root.getChildFile ("near.xml"), {});
    // "Linked" inside the tree is a symbolic link to a folder outside it.
    ASSERT_TRUE (elsewhere.createSymbolicLink (root.getChildFile ("Linked"), true));

    openEditor();
    // The menu follows the link and lists "far", while the next line shows the list keeps only
    // "near".
    EXPECT_EQ (lines (describe (editor->createMenuFromDirectory (root.getFullPathName(), 1))),
               "Save...\n---\nLinked >\n  far\nnear");
    EXPECT_EQ (lines (namesRelativeTo (Lumora318AudioProcessorEditor::findPresetFiles (root), root)), "near.xml");
}

TEST_F (PresetTest, TheFactoryTreeMenuListsSaveThenFoldersAndInitInOneOrder)
{
    openEditor();
    const auto menu = editor->createMenuFromDirectory (processor->pluginFolder.getFullPathName(), 1);

    StringArray top;

    // Only top-level items are collected, so the folders' contents do not appear in this
    // expectation.
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
        top.add (it.getItem().isSeparator ? "---" : it.getItem().text + (it.getItem().subMenu != nullptr ? " >" : ""));

    // "Init" is a file among the folders and is sorted with them, ignoring whether an entry is a
    // folder.
    EXPECT_EQ (lines (top), "Save...\n---\nAmberline Loft >\nBasalt Room Seven >\nCinder Quay Mixing >\n"
                            "Fenwhistle Audio >\nGravelpine Sound >\nHarrow Lane Attic >\nInit\nKettleburn Tracks >\n"
                            "Lowmoor Signal >\nLumora >\nMarrowfield Mix >\nQuillspur Recording >\n"
                            "Saltmarsh Patchbay >\nTallowick Room >\nTirvel >\nWrenhollow Mastering >");

    // The flat list holds every preset of the factory tree at all depths: 135 files.
    EXPECT_EQ (editor->presetFileList.size(), 135);
}

TEST_F (PresetTest, MenuActionsLoadAPresetAndAskWhereToSave)
{
    const auto root = processor->pluginFolder;
    writePreset (root.getChildFile ("Mine.xml"), { { "threshold", 0.25f } });

    openEditor();
    const auto menu = editor->createMenuFromDirectory (root.getFullPathName(), 1);

    // The menu item's action is called directly rather than through a shown popup.
    const auto load = actionOf (menu, "Mine");
    ASSERT_TRUE (load != nullptr);
    load();
    EXPECT_EQ (shownName(), "Mine");
    EXPECT_FLOAT_EQ (normalised ("threshold"), 0.25f);

    File askedFrom;
    // The file chooser is replaced by a lambda that records the suggested start and answers with
    // an empty File, as a cancel does.
    editor->askForPresetFile = [&askedFrom] (const File& start, std::function<void (const File&)> chosen)
    {
        askedFrom = start;
        chosen (File());
    };

    const auto save = actionOf (menu, "Save...");
    ASSERT_TRUE (save != nullptr);
    save();

    // A loaded preset suggests its own file; a cancel changes nothing.
    EXPECT_EQ (askedFrom, root.getChildFile ("Mine.xml"));
    EXPECT_EQ (shownName(), "Mine");
}

TEST_F (PresetTest, ArrowsStepThroughTheListWithoutWrappingAround)
{
    const auto root = folder ("steps");
    processor->pluginFolder = root;
    writePreset (root.getChildFile ("a.xml"), { { "threshold", 0.1f } });
    writePreset (root.getChildFile ("b.xml"), { { "threshold", 0.2f } });
    writePreset (root.getChildFile ("c.xml"), { { "threshold", 0.3f } });

    struct Case
    {
        const char* from; // the current slot's file; "" for none, "/..." outside the folder
        bool next;
        const char* loaded; // nullptr: nothing happens
    };

    // Without a current file, or with one outside the folder, next goes to the first preset and
    // previous does nothing. There is no wrap-around at either end. "C.XML" finds c.xml, so
    // matching ignores case, and previous from it gives b.
    const Case cases[] = {
        { "", true, "a" },
        { "", false, nullptr },
        { "/tmp/elsewhere/x.xml", true, "a" },
        { "/tmp/elsewhere/x.xml", false, nullptr },
        { "a.xml", true, "b" },
        { "a.xml", false, nullptr },
        { "C.XML", false, "b" },
        { "c.xml", true, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.from) + (c.next ? " next" : " previous"));
        const String from (c.from);
        // An empty string gives no file, a leading "/" is used as an absolute path, and anything
        // else is taken under the test folder.
        const auto start = from.isEmpty() ? File() : from.startsWith ("/") ? File (from) : root.getChildFile (from);

        // Index 0 is slot A's file. It is set before opening because the editor starts stepping
        // from it.
        processor->presetFilePath[0] = start;
        openEditor();
        // The editor builds its list of the three files when it opens.
        ASSERT_EQ (editor->presetFileList.size(), 3);
        const auto thresholdBefore = normalised ("threshold");
        const auto nameBefore = shownName();

        click (c.next ? *bar().presetNext : *bar().presetPrevious);

        if (c.loaded == nullptr)
        {
            EXPECT_EQ (shownName(), nameBefore);
            EXPECT_EQ (currentSlotFile(), start);
            EXPECT_EQ (normalised ("threshold"), thresholdBefore);
        }
        else
        {
            EXPECT_EQ (shownName(), c.loaded);
            EXPECT_EQ (currentSlotFile(), root.getChildFile (String (c.loaded) + ".xml"));
            // A load by the arrows leaves the modified flag clear.
            EXPECT_FALSE (processor->masterPresetModified->get()) << "stepping marks nothing";
        }

        closeEditor();
    }
}

TEST_F (PresetTest, FilesThatDifferOnlyInCaseAreSteppedThroughOnce)
{
    const auto root = folder ("cases");
    processor->pluginFolder = root;
    writePreset (root.getChildFile ("a.xml"), { { "threshold", 0.1f } });
    // On a case-sensitive file system a.xml and A.xml are two separate files.
    writePreset (root.getChildFile ("A.xml"), { { "threshold", 0.2f } });
    writePreset (root.getChildFile ("b.xml"), { { "threshold", 0.3f } });

    openEditor();
    // The capital letter comes first, as in the case-only test of the menu.
    ASSERT_EQ (lines (namesRelativeTo (editor->presetFileList, root)), "A.xml\na.xml\nb.xml");

    StringArray visited;

    // Four steps over three files: the last step, already at the end, stays on b.xml. So A.xml and
    // a.xml are each visited once, with none skipped or repeated.
    for (int i = 0; i < 4; ++i)
    {
        click (*bar().presetNext);
        visited.add (currentSlotFile().getFileName());
    }

    EXPECT_EQ (lines (visited), "A.xml\na.xml\nb.xml\nb.xml");
}

TEST_F (PresetTest, WithoutAPluginFolderTheMenuOnlySavesAndTheArrowsDoNothing)
{
    for (const bool exists : { false, true })
    {
        const auto root = home.folder.getChildFile ("nothing");
        // The folder is deleted again on each iteration so the first case really has none, and the
        // second gets a fresh empty one.
        root.deleteRecursively();

        if (exists)
        {
            ASSERT_TRUE (root.createDirectory().wasOk());
        }

        processor->pluginFolder = root;
        openEditor();
        // Whether the folder is missing or empty, the menu holds only "Save..." and its separator.
        EXPECT_EQ (lines (describe (editor->createMenuFromDirectory (root.getFullPathName(), 1))), "Save...\n---");
        EXPECT_TRUE (editor->presetFileList.isEmpty());

        // Both arrows do nothing: the name stays "Init" and the slot keeps no file.
        click (*bar().presetNext);
        click (*bar().presetPrevious);
        EXPECT_EQ (shownName(), "Init");
        EXPECT_EQ (currentSlotFile(), File());
        closeEditor();
    }
}

TEST_F (PresetTest, SavingTakesTheXmlExtensionShowsTheNameAndStoresTheFlags)
{
    openEditor();
    settle();
    ASSERT_EQ (shownName(), "Init");
    // The threshold is changed so the saved document holds a value that differs from Init's.
    processor->threshold->setValueNotifyingHost (0.8f);

    const auto root = processor->pluginFolder;
    File askedFrom;
    editor->askForPresetFile = [&] (const File& start, std::function<void (const File&)> chosen)
    {
        askedFrom = start;
        // The chooser answers "Lead-1.2". The text after the last dot is taken as the extension
        // and replaced, giving Lead-1.xml, as the checks below expect.
        chosen (root.getChildFile ("Lead-1.2"));
    };

    editor->savePresetMenuAction();
    // With nothing loaded, the suggested start is the plug-in folder itself.
    EXPECT_EQ (askedFrom, root) << "nothing loaded: the folder itself";

    const auto saved = root.getChildFile ("Lead-1.xml");
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_EQ (shownName(), "Lead-1");
    EXPECT_EQ (processor->presetName, "Lead-1");
    EXPECT_EQ (currentSlotFile(), saved);
    // The new file joins the editor's list, so the arrows can reach it.
    EXPECT_TRUE (editor->presetFileList.contains (saved));

    editor->askForPresetFile = [&] (const File&, std::function<void (const File&)> chosen)
    { chosen (root.getChildFile ("MyKick")); };
    editor->savePresetMenuAction();

    const auto kick = Lumora318AudioProcessor::readXmlDocument (root.getChildFile ("MyKick.xml"));
    ASSERT_NE (kick, nullptr);
    EXPECT_EQ (kick->getStringAttribute ("presetName"), "MyKick");
    // Flags are stored as the text "1.0" or "0.0", and a fresh save writes loaded as set and
    // modified as clear.
    EXPECT_EQ (kick->getStringAttribute ("masterPresetLoaded"), "1.0");
    EXPECT_EQ (kick->getStringAttribute ("masterPresetModified"), "0.0");
    EXPECT_EQ (kick->getDoubleAttribute ("threshold"), (double) 0.8f);
    EXPECT_EQ (shownName(), "MyKick");
    EXPECT_TRUE (processor->masterPresetLoaded->get());
    EXPECT_FALSE (processor->masterPresetModified->get());

    // The saved document is the current slot now.
    EXPECT_EQ (processor->presetTreeA["presetName"].toString(), "MyKick");
    EXPECT_EQ (processor->presetTreeA["masterPresetLoaded"].toString(), "1.0");
}

TEST_F (PresetTest, ANameThatTurnsIntoAnotherExistingFileAsksBeforeReplacingIt)
{
    const auto root = processor->pluginFolder;
    const auto existing = writePreset (root.getChildFile ("Vocal v1.xml"), { { "threshold", 0.25f } });
    const auto before = existing.loadFileAsString();

    openEditor();
    processor->threshold->setValueNotifyingHost (0.75f);
    editor->askForPresetFile = [&] (const File&, std::function<void (const File&)> chosen)
    { chosen (root.getChildFile ("Vocal v1.2")); };

    // Escape comes first, then Return. Each round calls save again because nothing was written
    // while the box was open.
    for (const auto* key : { "Escape", "Return" })
    {
        SCOPED_TRACE (key);
        editor->savePresetMenuAction();

        ASSERT_NE (editor->messageBox, nullptr);
        EXPECT_TRUE (editor->messageBox->getDescription().contains ("\"Vocal v1\" already exists"));
        EXPECT_EQ (existing.loadFileAsString(), before) << "nothing written while it asks";

        // The key goes through the box's native peer, as the window system delivers it.
        editor->messageBox->getPeer()->handleKeyPress (String (key) == "Return" ? KeyPress (KeyPress::returnKey)
                                                                                : KeyPress (KeyPress::escapeKey));
        ASSERT_TRUE (pumpUntil ([this] { return editor->messageBox == nullptr; }));
    }

    // Cancelled once, then replaced.
    const auto saved = Lumora318AudioProcessor::readXmlDocument (existing);
    ASSERT_NE (saved, nullptr);
    // After Return the old file holds the new threshold of 0.75.
    EXPECT_EQ (saved->getDoubleAttribute ("threshold"), (double) 0.75f);
    EXPECT_EQ (shownName(), "Vocal v1");
}

TEST_F (PresetTest, AFailedSaveKeepsTheNameFlagsAndOldFileAndSaysWhy)
{
    const auto root = processor->pluginFolder;
    const auto mine = writePreset (root.getChildFile ("Mine.xml"), { { "threshold", 0.25f } });
    const auto before = mine.loadFileAsString();

    openEditor();
    // tick(10) moves past the settling time after the load, so the knob change marks the preset as
    // changed.
    editor->loadPreset (mine);
    tick (10);
    front().ratioKnob->setValue (12.0, sendNotificationSync);
    ASSERT_EQ (shownName(), "* Mine");
    const auto slotBefore = processor->presetTreeA.toXmlString();

    // The chooser answers the loaded file itself, so the save replaces it in place.
    editor->askForPresetFile = [&] (const File&, std::function<void (const File&)> chosen) { chosen (mine); };
    const auto filesBefore = root.findChildFiles (File::findFiles, false).size();

    ASSERT_TRUE (home.folder.setExecutePermission (true));
    // The home folder is set to 0755, so only the preset folder's own permissions decide whether
    // the save can write.
    chmod (home.folder.getFullPathName().toRawUTF8(), 0755);

    {
        // The save runs while the preset folder is held read-only. The scope ends before any
        // check, so the checks read the folder normally.
        ScopedReadOnlyFolder readOnly (root);
        editor->savePresetMenuAction();
    }

    EXPECT_EQ (mine.loadFileAsString(), before) << "the old file stays whole";
    // The file count is unchanged, so the failed save left nothing behind in the folder.
    EXPECT_EQ (root.findChildFiles (File::findFiles, false).size(), filesBefore) << "no temporary file is left";
    EXPECT_EQ (shownName(), "* Mine");
    EXPECT_TRUE (processor->masterPresetModified->get());
    EXPECT_EQ (processor->presetTreeA.toXmlString(), slotBefore);
    EXPECT_EQ (currentSlotFile(), mine);

    // Told, without stopping anything: which file, and why.
    ASSERT_NE (editor->messageBox, nullptr);
    EXPECT_TRUE (editor->messageBox->isCurrentlyModal());
    EXPECT_TRUE (editor->messageBox->getName().contains ("Not Saved"));
    EXPECT_TRUE (editor->messageBox->getDescription().contains (mine.getFullPathName()));
    // The text includes the system's reason for the failure, not only the file's path.
    EXPECT_TRUE (editor->messageBox->getDescription().contains ("Permission denied"))
        << editor->messageBox->getDescription();

    // The box is closed so the test ends with no modal component left.
    EXPECT_TRUE (dismissMessageBox());
}

TEST_F (PresetTest, TheMarkerComesOnceHalfASecondAfterALoadAndGoesWithTheNext)
{
    const auto root = processor->pluginFolder;
    const auto first = writePreset (root.getChildFile ("First.xml"), {});
    const auto second = writePreset (root.getChildFile ("Second.xml"), {});

    openEditor();
    tick (10);

    // A fresh editor: the first change after half a second marks "Init".
    front().ratioKnob->setValue (6.0, sendNotificationSync);
    // In a fresh editor the first change after half a second marks "Init" itself.
    EXPECT_EQ (shownName(), "* Init");

    editor->loadPreset (first);
    EXPECT_EQ (shownName(), "First");

    // Six ticks are 300 ms after the load, as the assertion message says. The change is applied,
    // but no marker appears yet.
    tick (6);
    front().ratioKnob->setValue (7.0, sendNotificationSync);
    EXPECT_EQ (shownName(), "First") << "300 ms after the load";
    EXPECT_NEAR (processor->ratio->get(), 7.0f, 1e-4f) << "the change itself takes effect";

    // Four more ticks make 500 ms. Now the change adds the marker and also sets the flag in slot
    // A's tree.
    tick (4);
    front().ratioKnob->setValue (8.0, sendNotificationSync);
    EXPECT_EQ (shownName(), "* First");
    EXPECT_TRUE (Lumora318AudioProcessor::isFlagSet (processor->presetTreeA["masterPresetModified"]));

    // A second change adds no second "* ".
    front().ratioKnob->setValue (9.0, sendNotificationSync);
    EXPECT_EQ (shownName(), "* First") << "once";

    // The next load clears both the marker and the flag.
    editor->loadPreset (second);
    EXPECT_EQ (shownName(), "Second");
    EXPECT_FALSE (processor->masterPresetModified->get());
}

TEST_F (PresetTest, WhatALoadChangesReachesTheHost)
{
    const auto file = writePreset (processor->pluginFolder.getChildFile ("Heard.xml"), { { "threshold", 0.25f } });
    openEditor();

    HostEars ears;
    processor->addListener (&ears);
    // The listener is attached only around the load, so only the load's notifications are
    // recorded.
    editor->loadPreset (file);
    processor->removeListener (&ears);

    // The host is told of the changed values, so it neither shows nor automates from old ones;
    // the values the preset leaves as they were are not sent.
    std::map<int, float> heard;

    // Only the last value heard for each index is kept.
    for (const auto& change : ears.changes)
        heard[change.index] = change.value;

    EXPECT_EQ (heard.count (processor->threshold->getParameterIndex()), 1u);
    EXPECT_FLOAT_EQ (heard[processor->threshold->getParameterIndex()], 0.25f);
    // The ratio is not sent because the preset leaves it as it was.
    EXPECT_EQ (heard.count (processor->ratio->getParameterIndex()), 0u);
    // A load sends values without begin or end gestures.
    EXPECT_TRUE (ears.gestures.empty());
}

TEST_F (PresetTest, ALoadedFileShowsItsFileNameWhateverItsOwnNameSays)
{
    const auto mastering = processor->pluginFolder.getChildFile ("Lumora/Mastering.xml");
    ASSERT_TRUE (mastering.existsAsFile());
    const auto document = Lumora318AudioProcessor::readXmlDocument (mastering);
    ASSERT_NE (document, nullptr);
    // The file's own presetName must differ from its file name, or the test could not tell which
    // one is shown.
    ASSERT_NE (document->getStringAttribute ("presetName"), "Mastering");

    openEditor();
    editor->loadPreset (mastering);

    EXPECT_EQ (shownName(), "Mastering");
    EXPECT_EQ (processor->presetName, "Mastering");
    EXPECT_EQ (currentSlotFile(), mastering);
    // The shown name comes from the file name, but the slot keeps the document's own presetName
    // text unchanged.
    EXPECT_EQ (processor->presetTreeA["presetName"].toString(), document->getStringAttribute ("presetName"))
        << "the slot holds the file's own text";
}

TEST_F (PresetTest, AFileThatCannotBeLoadedChangesNothingAndSaysWhy)
{
    const auto root = folder ("refused");
    const auto valid = writePreset (root.getChildFile ("valid.xml"), { { "threshold", 0.9f } });
    const auto validText = valid.loadFileAsString();
    const auto mine = writePreset (root.getChildFile ("Mine.xml"), { { "threshold", 0.25f } });

    struct Case
    {
        const char* name;
        const char* why; // in the warning
        // Each function damages the file after it has been listed and put in the menu, the state a
        // user meets when a file changes afterwards.
        std::function<void (const File&)> write;
        bool pipe = false;
    };

    const Case cases[] = {
        { "gone", "no longer exists", [] (const File& f) { f.deleteFile(); } },
        { "cut short", "ends early",
          [&] (const File& f) { f.replaceWithText (validText.substring (0, validText.length() / 2)); } },
        { "another root", "not a preset of this plug-in",
          [] (const File& f) { f.replaceWithText ("<?xml version=\"1.0\"?>\n<OTHER threshold=\"0.1\"/>"); } },
        { "broken UTF-8", "not UTF-8 text",
          [&] (const File& f)
          {
              MemoryBlock bytes (validText.toRawUTF8(), validText.getNumBytesAsUTF8());
              bytes.append ("\xf0\x9f", 2);
              // Two bytes are appended after the whole valid text; the expected reason for this
              // case is "not UTF-8 text".
              f.replaceWithData (bytes.getData(), bytes.getSize());
          } },
        { "two megabytes", "too large",
          [&] (const File& f)
          {
              // 2 << 20 is 2,097,152 characters in the name, which puts the file over two
              // megabytes.
              f.replaceWithText (validText.replace ("presetName=\"valid\"",
                                                    "presetName=\"" + String::repeatedString ("x", 2 << 20) + "\""));
          } },
        { "a DTD", "document type",
          [&] (const File& f) { f.replaceWithText ("<!DOCTYPE a [<!ENTITY b \"c\">]>" + validText); } },
        { "a processing instruction", "processing instruction",
          [&] (const File& f)
          { f.replaceWithText (validText.replace ("<LUMORA318SETTINGS", "<?x y?><LUMORA318SETTINGS")); } },
        { "unclosed", "not well-formed XML",
          [] (const File& f) { f.replaceWithText ("<LUMORA318SETTINGS threshold=\"0.1\">"); } },
        { "empty", "empty", [] (const File& f) { f.replaceWithText ({}); } },
        // The framework's parser would stop at these values and return what it had read.
        { "unquoted", "not well-formed XML",
          [&] (const File& f) { f.replaceWithText (requoted (validText, "inputGain", {}, {})); } },
        { "typographic quotes", "not well-formed XML",
          [&] (const File& f) { f.replaceWithText (typographicallyQuoted (validText, "threshold")); } },
        { "a named pipe", "not a file", makePipe, true },
        { "a folder", "not a file",
          [] (const File& f)
          {
              // The file is replaced by a folder with the same name.
              f.deleteFile();
              f.createDirectory();
          } },
    };

    // What the display and the flags show before, and so after, each refusal.
    struct Start
    {
        const char* name;
        std::function<void()> reach;
        const char* shown;
        const char* presetName;
        bool loaded, modified;
    };

    // "fresh" starts with nothing loaded. "changed" loads Mine, lets the settling time pass and
    // changes the ratio, which gives "* Mine" with both flags set.
    const Start starts[] = {
        { "fresh", [] {}, "Init", "", false, false },
        { "changed",
          [&]
          {
              editor->loadPreset (mine);
              tick (10);
              front().ratioKnob->setValue (12.0, sendNotificationSync);
          },
          "* Mine", "Mine", true, true },
    };

    // A single editor serves every combination, so each refusal is also checked against the state
    // the previous refusal left.
    openEditor();

    for (const auto& start : starts)
    {
        SCOPED_TRACE (start.name);
        start.reach();
        ASSERT_EQ (shownName(), String (start.shown));

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // The file name joins the start and case names with spaces turned into hyphens, for
            // example "changed-cut-short.xml", so each file and menu item is distinct.
            const auto file = writePreset (
                root.getChildFile (String (start.name) + "-" + String (c.name).replaceCharacter (' ', '-') + ".xml"),
                {});
            // The menu is built before the damage, so the item exists even when the case deletes
            // the file or turns it into a folder.
            const auto menu = editor->createMenuFromDirectory (root.getFullPathName(), 1);
            c.write (file);

            const auto slotA = processor->presetTreeA.toXmlString();
            const auto slotB = processor->presetTreeB.toXmlString();
            const auto values = parameterValues (*processor);
            // The time since the last load is kept too: a refused load must not restart the
            // marker's timing.
            const auto sinceLoad = editor->msSincePresetLoad;
            HostEars ears;
            processor->addListener (&ears);

            const auto load = actionOf (menu, file.getFileNameWithoutExtension());
            ASSERT_TRUE (load != nullptr);

            {
                // Only the pipe case creates a watcher. It is destroyed at the end of this block,
                // stopping its thread before the checks.
                std::optional<PipeWatch> watch;

                if (c.pipe)
                    watch.emplace (file);

                load();

                if (watch)
                {
                    // Zero readers means the load never opened the pipe for reading.
                    EXPECT_EQ (watch->readers(), 0) << "opened for reading";
                }
            }

            processor->removeListener (&ears);

            EXPECT_EQ (shownName(), String (start.shown));
            EXPECT_EQ (processor->presetName, String (start.presetName));
            EXPECT_EQ (processor->masterPresetLoaded->get(), start.loaded);
            EXPECT_EQ (processor->masterPresetModified->get(), start.modified);
            EXPECT_EQ (parameterValues (*processor), values);
            EXPECT_EQ (processor->presetTreeA.toXmlString(), slotA);
            EXPECT_EQ (processor->presetTreeB.toXmlString(), slotB);
            EXPECT_EQ (editor->msSincePresetLoad, sinceLoad);
            EXPECT_TRUE (ears.changes.empty());
            // The slot's file still becomes the refused file, so the next arrow click steps on
            // from it.
            EXPECT_EQ (currentSlotFile(), file) << "the arrows step on from it";

            // Told which file and why, in a box that Return closes.
            ASSERT_NE (editor->messageBox, nullptr);
            EXPECT_TRUE (editor->messageBox->isCurrentlyModal());
            EXPECT_TRUE (editor->messageBox->getName().startsWith ("Lumora MX-318 - "));
            EXPECT_EQ (editor->messageBox->getNumButtons(), 1);
            EXPECT_TRUE (editor->messageBox->getDescription().contains (file.getFullPathName()));
            EXPECT_TRUE (editor->messageBox->getDescription().contains (c.why)) << editor->messageBox->getDescription();
            EXPECT_TRUE (dismissMessageBox());
        }
    }

    // A box that a later one replaced goes without taking the later one with it.
    editor->loadPreset (root.getChildFile ("first gone.xml"));
    // The second refusal replaces the first box while the first is still open.
    editor->loadPreset (root.getChildFile ("second gone.xml"));
    // The replaced box's callback is queued; once a message queued after it has run, so has it.
    bool flushed = false;
    MessageManager::callAsync ([&flushed] { flushed = true; });
    ASSERT_TRUE (pumpUntil ([&flushed] { return flushed; }));
    // The box that remains is the second one, and it is still modal.
    ASSERT_NE (editor->messageBox, nullptr);
    EXPECT_TRUE (editor->messageBox->isCurrentlyModal());
    EXPECT_TRUE (editor->messageBox->getDescription().contains ("second gone.xml"));
    EXPECT_TRUE (dismissMessageBox());
}

TEST_F (PresetTest, TheArrowsStepPastAFileThatCannotBeLoadedBothWays)
{
    const auto root = folder ("stepping");
    processor->pluginFolder = root;
    writePreset (root.getChildFile ("1 good.xml"), { { "threshold", 0.1f } });
    // A file that begins with a byte order mark still loads, as step 2 shows.
    prependByteOrderMark (writePreset (root.getChildFile ("2 marked.xml"), { { "threshold", 0.2f } }));
    const auto linked = writePreset (folder ("elsewhere").getChildFile ("linked.xml"), { { "threshold", 0.3f } });
    // A symbolic link to a preset outside the folder loads as well, as step 3 shows.
    ASSERT_TRUE (linked.createSymbolicLink (root.getChildFile ("3 linked.xml"), false));
    const auto curly = writePreset (root.getChildFile ("4 curly.xml"), { { "threshold", 0.4f } });
    curly.replaceWithText (typographicallyQuoted (curly.loadFileAsString(), "threshold"));
    makePipe (root.getChildFile ("5 pipe.xml"));
    const auto unquoted = writePreset (root.getChildFile ("6 unquoted.xml"), { { "threshold", 0.6f } });
    unquoted.replaceWithText (requoted (unquoted.loadFileAsString(), "inputGain", {}, {}));
    // This file is listed, then deleted after the menu is built, giving the "no longer exists"
    // case.
    const auto removed = writePreset (root.getChildFile ("7 removed.xml"), { { "threshold", 0.7f } });
    writePreset (root.getChildFile ("8 good.xml"), { { "threshold", 0.8f } });

    openEditor();
    EXPECT_EQ (lines (describe (editor->createMenuFromDirectory (root.getFullPathName(), 1))),
               "Save...\n---\n1 good\n2 marked\n3 linked\n4 curly\n5 pipe\n6 unquoted\n7 removed\n8 good")
        << "listed as any other";

    // Gone after the list was made.
    removed.deleteFile();

    struct Step
    {
        bool next;
        const char* shown;
        float threshold;
        const char* why; // in the warning, if there is one
    };

    // Going forward from "3 linked", the files 4 to 7 are each refused with a warning and "3
    // linked" stays shown. Each click still moves on, because the slot's file becomes the refused
    // one. The walk back goes 7, 6, 5, 4 and then reaches "3 linked".
    const Step steps[] = {
        { true, "1 good", 0.1f, nullptr },
        { true, "2 marked", 0.2f, nullptr },
        { true, "3 linked", 0.3f, nullptr },
        { true, "3 linked", 0.3f, "not well-formed XML" },
        { true, "3 linked", 0.3f, "not a file" },
        { true, "3 linked", 0.3f, "not well-formed XML" },
        { true, "3 linked", 0.3f, "no longer exists" },
        { true, "8 good", 0.8f, nullptr },
        { false, "8 good", 0.8f, "no longer exists" },
        { false, "8 good", 0.8f, "not well-formed XML" },
        { false, "8 good", 0.8f, "not a file" },
        { false, "8 good", 0.8f, "not well-formed XML" },
        { false, "3 linked", 0.3f, nullptr },
    };

    // The watch covers the whole walk, in which the pipe is reached twice, once in each direction.
    const PipeWatch watch (root.getChildFile ("5 pipe.xml"));

    for (const auto& step : steps)
    {
        SCOPED_TRACE (String (step.next ? "next to " : "previous to ") + step.shown + " " + (step.why ? step.why : ""));
        click (step.next ? *bar().presetNext : *bar().presetPrevious);

        EXPECT_EQ (shownName(), String (step.shown));
        EXPECT_FLOAT_EQ (normalised ("threshold"), step.threshold);
        // A box is present exactly when the step expects a reason.
        EXPECT_EQ (editor->messageBox != nullptr, step.why != nullptr);

        if (step.why != nullptr && editor->messageBox != nullptr)
        {
            EXPECT_TRUE (editor->messageBox->getDescription().contains (step.why))
                << editor->messageBox->getDescription();
            EXPECT_TRUE (dismissMessageBox());
        }
    }

    // No reader was seen, so neither pass opened the pipe for reading.
    EXPECT_EQ (watch.readers(), 0) << "the pipe was opened for reading";
}

TEST_F (PresetTest, SlotTextsAreReadTheGuardedWay)
{
    const auto root = folder ("texts");
    const auto file = root.getChildFile ("odd.xml");
    writePreset (file, { { "threshold", 0.5f } });
    auto text = file.loadFileAsString();
    // The flag becomes the smallest int, which is non-zero, and the name becomes text that looks
    // like an encoded value.
    text = text.replace ("masterPresetModified=\"0.0\"", "masterPresetModified=\"-2147483648\"")
               .replace ("presetName=\"odd\"", "presetName=\"base64:AAAA\"");
    ASSERT_TRUE (file.replaceWithText (text));

    openEditor();
    tick (10);
    editor->loadPreset (file);

    // Text stays text, and the flag reads as the non-zero number it starts with.
    EXPECT_TRUE (processor->presetTreeA["presetName"].isString());
    EXPECT_EQ (processor->presetTreeA["presetName"].toString(), "base64:AAAA");
    // The flag counts as set because its text starts with a non-zero number.
    EXPECT_TRUE (Lumora318AudioProcessor::isFlagSet (processor->presetTreeA["masterPresetModified"]));

    // Away to B and back: the slot's own texts decide the name and the marker.
    click (*bar().presetB);
    click (*bar().presetA);
    // The name is shown as the literal text, and the marker comes from the stored flag.
    EXPECT_EQ (shownName(), "* base64:AAAA");
}
