// The per-user plug-in folder, the factory-preset install and the preferences file.

#include "tests/state/StateTestSupport.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace juce;

namespace
{
// fileErrorText must equal one of these lines exactly, trailing CR included. The permission line
// is for an unwritable settings folder, the second line for a plug-in folder that cannot be made,
// and the third for a preferences folder that cannot be made.
const char* const permissionLine = "Disk permissions failure - will not be able to save preferences or presets.\r";
const char* const pluginFolderLine = "Failed to access or create plugin specific subfolder.\r";
const char* const prefsFolderLine = "Failed to access or create plugin preferences path.\r";

// What a first run and a destructor with unchanged values both write. The second line's 16 spaces
// are the length of "<Lumora318Prefs ", aligning it under the first attribute.
const char* const defaultPrefsFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "\r\n"
    "<Lumora318Prefs pluginVersion=\"1.0.1\" oversamplingOnline=\"0.5\" oversamplingOffline=\"0.5\"\r\n"
    "                showTooltips=\"1\" uiWidth=\"1241\" uiHeight=\"322\"/>\r\n";

struct ArchiveEntry
{
    // Entries are written in vector order, so a test controls which entry the installer meets
    // first.
    String path; // a trailing slash makes a folder entry
    String content;
};

// Every built entry gets this one time stamp, so the modification-time check has a known value to
// compare against.
const Time entryTime (2021, 3, 14, 9, 26, 10, 0, false);

MemoryBlock buildArchive (const std::vector<ArchiveEntry>& entries)
{
    ZipFile::Builder builder;

    // Each entry gets a copying stream owned by the builder. Folder entries are stored at level 0,
    // and files are compressed at level 9.
    for (const auto& e : entries)
        builder.addEntry (new MemoryInputStream (e.content.toRawUTF8(), e.content.getNumBytesAsUTF8(), true),
                          e.path.endsWithChar ('/') ? 0 : 9, e.path, entryTime);

    MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

// A small stand-in for the factory set with the same shape: folders, a nested folder, the root
// preset last.
const std::vector<ArchiveEntry> factoryLike = {
    { "Lumora/", {} },
    { "Lumora/Mastering.xml", "<LUMORA318SETTINGS presetName=\"Mastering Chain\"/>" },
    { "Tirvel/", {} },
    { "Tirvel/Tracks/", {} },
    { "Tirvel/Tracks/Bass DI Enhancer.xml", "<LUMORA318SETTINGS presetName=\"Bass DI Enhancer\"/>" },
    { "Init.xml", "<LUMORA318SETTINGS presetName=\"Init\"/>" },
};

// Lists the folder recursively as paths relative to it, with files only by default. Sorting with
// case counted makes comparisons against literal arrays independent of directory order.
StringArray relativeFiles (const File& folder, int what = File::findFiles)
{
    StringArray names;

    for (const auto& entry : RangedDirectoryIterator (folder, true, "*", what))
        names.add (entry.getFile().getRelativePathFrom (folder));

    names.sort (false);
    return names;
}

class Folders : public ::testing::Test
{
protected:
    // Both paths are derived from the fixture's temporary home, which each test gets fresh.
    File pluginFolder() const { return pluginFolderIn (home.folder); }
    File prefsFile() const { return prefsFileIn (home.folder); }

    // Builds an archive from the entries and passes its bytes to the static installer, with the
    // plug-in folder as the target.
    void install (const std::vector<ArchiveEntry>& entries)
    {
        const auto archive = buildArchive (entries);
        Lumora318AudioProcessor::installFactoryPresets (archive.getData(), archive.getSize(), pluginFolder());
    }

    void writePrefs (const String& text)
    {
        // Creates the preferences folder first, since writing the file needs its parent.
        ASSERT_TRUE (prefsFile().getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (prefsFile().replaceWithText (text));
    }

    TemporaryHome home;
};

// Lets the test write at most `bytes` into any file, as a full disk would.
struct ScopedFileSizeLimit
{
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process. Only the soft limit is lowered.
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        getrlimit (RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        // active is false when the limit could not be set. Tests assert it, since without the
        // limit their writes would succeed.
        active = setrlimit (RLIMIT_FSIZE, &limited) == 0;
    }

    ~ScopedFileSizeLimit()
    {
        // The limit is restored before the handler. Restoring the handler first would leave a
        // moment when an oversized write could still raise the signal with its default action.
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
    bool active = false;
};
} // namespace

//==============================================================================
TEST_F (Folders, FirstRunCreatesTheFoldersAndDefaultPreferences)
{
    {
        // Construction alone must compute all three paths, make the plug-in folder and write the
        // default preferences.
        Lumora318AudioProcessor processor;
        EXPECT_EQ (processor.pluginFolder, pluginFolder());
        EXPECT_EQ (processor.prefsFolder, prefsFile().getParentDirectory());
        EXPECT_EQ (processor.prefsFile, prefsFile());
        EXPECT_TRUE (processor.fileErrorText.isEmpty());
        EXPECT_TRUE (pluginFolder().isDirectory());
        // No presets.zip may remain in the plug-in folder after the install.
        EXPECT_FALSE (pluginFolder().getChildFile ("presets.zip").exists());
        EXPECT_EQ (prefsFile().loadFileAsString(), defaultPrefsFile);
    }

    // The destructor writes the same values again.
    EXPECT_EQ (prefsFile().loadFileAsString(), defaultPrefsFile);
}

TEST_F (Folders, FirstRunInstallsTheBuiltInFactorySet)
{
#if LUMORA_HAS_BINARY_DATA
    // Constructed with the real factory set, whose 135 files and 18 folders match the archive's
    // own counts.
    Lumora318AudioProcessor processor;

    EXPECT_EQ (relativeFiles (pluginFolder(), File::findFiles).size(), 135);
    EXPECT_EQ (relativeFiles (pluginFolder(), File::findDirectories).size(), 18);
    EXPECT_TRUE (pluginFolder().getChildFile ("Init.xml").existsAsFile());
    EXPECT_TRUE (pluginFolder().getChildFile ("Tirvel/Tracks/Bass DI Enhancer.xml").existsAsFile());
    EXPECT_FALSE (pluginFolder().getChildFile ("presets.zip").exists());
    EXPECT_EQ (prefsFile().loadFileAsString(), defaultPrefsFile);

    auto init = XmlDocument::parse (pluginFolder().getChildFile ("Init.xml"));
    ASSERT_NE (init, nullptr);
    EXPECT_EQ (init->getStringAttribute ("presetName"), "Init");
#else
    GTEST_SKIP() << "this build has no built-in preset archive";
#endif
}

//==============================================================================
TEST_F (Folders, InstallUnpacksEveryEntryAndRemovesTheArchiveFile)
{
    // The plug-in folder exists before the install, as it does once the processor has made it.
    ASSERT_TRUE (pluginFolder().createDirectory().wasOk());
    install (factoryLike);

    // Nested folders appear both from folder entries and from files inside them, as with
    // "Tirvel/Tracks".
    EXPECT_EQ (relativeFiles (pluginFolder()),
               StringArray ("Init.xml", "Lumora/Mastering.xml", "Tirvel/Tracks/Bass DI Enhancer.xml"));
    EXPECT_EQ (relativeFiles (pluginFolder(), File::findDirectories),
               StringArray ("Lumora", "Tirvel", "Tirvel/Tracks"));
    EXPECT_EQ (pluginFolder().getChildFile ("Lumora/Mastering.xml").loadFileAsString(), factoryLike[1].content);

    // Each file carries its entry's time stamp, as the archive reader reports it.
    const auto archive = buildArchive (factoryLike);
    // The reader owns its stream, which reads the local archive block in place.
    ZipFile reader (new MemoryInputStream (archive, false), true);
    const auto* initEntry = reader.getEntry ("Init.xml");
    ASSERT_NE (initEntry, nullptr);
    // Compared in whole seconds, so differences below a second between the file system and the
    // archive's stored time are dropped.
    EXPECT_EQ (pluginFolder().getChildFile ("Init.xml").getLastModificationTime().toMilliseconds() / 1000,
               initEntry->fileTime.toMilliseconds() / 1000);
}

TEST_F (Folders, APresetAtTheTopOfTheFolderStopsTheInstall)
{
    // A top-level .xml name in any case counts as a user preset, even a bare ".xml". The folder
    // must then hold only that file.
    for (const char* name : { "Mine.xml", "MINE.XML", "Mine.Xml", ".xml" })
    {
        SCOPED_TRACE (name);
        // Each name starts from an empty plug-in folder.
        ASSERT_TRUE (pluginFolder().deleteRecursively());
        ASSERT_TRUE (pluginFolder().createDirectory().wasOk());
        ASSERT_TRUE (pluginFolder().getChildFile (name).replaceWithText ("mine"));

        install (factoryLike);

        EXPECT_EQ (relativeFiles (pluginFolder(), File::findFilesAndDirectories), StringArray (name));
    }
}

TEST_F (Folders, PresetsInSubFoldersDoNotStopTheInstallAndSamePathsAreReplaced)
{
    const auto userCopy = pluginFolder().getChildFile ("Tirvel/Tracks/Bass DI Enhancer.xml");
    const auto userOwn = pluginFolder().getChildFile ("Mine/Bright.xml");
    // create() makes the missing parent folders along with an empty file.
    ASSERT_TRUE (userCopy.create().wasOk() && userCopy.replaceWithText ("user version"));
    ASSERT_TRUE (userOwn.create().wasOk() && userOwn.replaceWithText ("user preset"));
    ASSERT_TRUE (pluginFolder().getChildFile ("notes.txt").replaceWithText ("not a preset"));

    install (factoryLike);

    // A factory path the user already has is overwritten with the archive's content.
    EXPECT_EQ (userCopy.loadFileAsString(), factoryLike[4].content);
    // A user's own presets in sub-folders, and top-level files that are not .xml, are left
    // unchanged and do not block the install.
    EXPECT_EQ (userOwn.loadFileAsString(), "user preset");
    EXPECT_EQ (pluginFolder().getChildFile ("notes.txt").loadFileAsString(), "not a preset");
    EXPECT_TRUE (pluginFolder().getChildFile ("Init.xml").existsAsFile());
}

TEST_F (Folders, AStaleArchiveFileIsReplacedAndRemoved)
{
    ASSERT_TRUE (pluginFolder().createDirectory().wasOk());
    // A leftover presets.zip does not end in .xml, so it does not block the install. It is
    // overwritten and then removed.
    ASSERT_TRUE (pluginFolder().getChildFile ("presets.zip").replaceWithText ("left over from a crash"));

    install (factoryLike);

    EXPECT_TRUE (pluginFolder().getChildFile ("Init.xml").existsAsFile());
    EXPECT_FALSE (pluginFolder().getChildFile ("presets.zip").exists());
}

TEST_F (Folders, EntriesOutsideThePluginFolderAreNeverWritten)
{
    const auto outside = home.folder.getChildFile ("outside");
    ASSERT_TRUE (outside.createDirectory().wasOk());

    // Each path is refused: parent steps, a backslash parent, an absolute path, a tilde, a path
    // naming a folder above, and one that reaches the preferences file.
    const String badPaths[] = {
        "../evil.xml",
        "../../../../../../evil.xml",
        "Lumora/../../evil.xml",
        "..\\evil.xml",
        outside.getChildFile ("absolute.xml").getFullPathName(),
        "~/tilde.xml",
        "Lumora/..",
        "../Preferences/lumora318_prefs.xml",
    };

    for (const auto& bad : badPaths)
    {
        SCOPED_TRACE (bad.toStdString());
        ASSERT_TRUE (pluginFolder().deleteRecursively());
        ASSERT_TRUE (pluginFolder().createDirectory().wasOk());

        // A good entry before the bad one and another after it show where unpacking stops.
        install ({ { "Before.xml", "before" }, { bad, "evil" }, { "After.xml", "after" } });

        // Unpacking stops at the bad entry: what came before stays, nothing after it is written.
        EXPECT_EQ (relativeFiles (pluginFolder()), StringArray ("Before.xml"));

        // The whole temporary home is checked. Every file must lie under the plug-in folder, so
        // the outside folder stays empty.
        for (const auto& f : relativeFiles (home.folder))
            EXPECT_TRUE (f.startsWith ("Music/Audio Music Apps/Plug-In Settings/Tirvel/Lumora MX-318/")) << f;
    }
}

TEST_F (Folders, ArchiveLinksAndLinkedFoldersAreNotFollowed)
{
    const auto outside = home.folder.getChildFile ("outside");
    const auto precious = outside.getChildFile ("Mastering.xml");
    ASSERT_TRUE (outside.createDirectory().wasOk());
    ASSERT_TRUE (precious.replaceWithText ("precious"));

    // A user's folder that is a link to somewhere else: its file is neither deleted nor replaced.
    ASSERT_TRUE (pluginFolder().createDirectory().wasOk());
    // The plug-in folder's "Lumora" is a link to the outside folder, which already holds a
    // Mastering.xml.
    ASSERT_TRUE (outside.createSymbolicLink (pluginFolder().getChildFile ("Lumora"), true));

    install (factoryLike);
    EXPECT_EQ (precious.loadFileAsString(), "precious");
    // "Lumora/" is the archive's first entry, so refusing it stops the install before anything,
    // Init.xml included, is written.
    EXPECT_FALSE (pluginFolder().getChildFile ("Init.xml").exists());

    // An archive entry that is itself a link is refused, and so is everything after it.
    ASSERT_TRUE (pluginFolder().deleteRecursively());
    ASSERT_TRUE (pluginFolder().createDirectory().wasOk());

    const auto link = home.folder.getChildFile ("link.xml");
    // A link file outside the plug-in folder, added to the archive below as "Linked.xml" between
    // two ordinary entries.
    ASSERT_TRUE (outside.createSymbolicLink (link, true));

    ZipFile::Builder builder;
    builder.addEntry (new MemoryInputStream ("x", 1, true), 9, "Before.xml", entryTime);
    builder.addFile (link, 0, "Linked.xml");
    builder.addEntry (new MemoryInputStream ("x", 1, true), 9, "After.xml", entryTime);
    MemoryOutputStream archive;
    builder.writeToStream (archive, nullptr);

    // The raw archive bytes are passed straight to the static installer.
    Lumora318AudioProcessor::installFactoryPresets (archive.getData(), archive.getDataSize(), pluginFolder());
    EXPECT_EQ (relativeFiles (pluginFolder(), File::findFilesAndDirectories), StringArray ("Before.xml"));
}

//==============================================================================
namespace
{
// Runs in a child process: 0 when an unprivileged processor reports the permission failure and
// keeps its preference paths empty, whatever it is asked to save.
int constructWithoutPrivileges (const File& expectedPluginFolder)
{
    // Root first switches to an unprivileged group and user id. The group goes first, because
    // after setuid the process may no longer change it. Exit code 2 marks a failed switch,
    // distinct from 1 for a failed check.
    if (geteuid() == 0 && (setgid (65534) != 0 || setuid (65534) != 0))
        return 2;

    bool ok = false;

    {
        Lumora318AudioProcessor processor;
        // On the permission failure the plug-in folder path is still kept, while both preference
        // paths are left empty.
        ok = processor.fileErrorText == permissionLine && processor.prefsFile == File()
             && processor.prefsFolder == File() && processor.pluginFolder == expectedPluginFolder;

        processor.uiWidth = 1500; // as a resize would
        // With an empty preferences path this save has nowhere to go. The parent test then checks
        // that the settings folder stayed empty.
        processor.savePrefs();
    }

    return ok ? 0 : 1;
}
} // namespace

TEST_F (Folders, PluginFolderThatCannotBeCreatedGivesTheSecondLine)
{
    // "Tirvel" is a file, so the plug-in folder cannot be made below it.
    const auto maker = pluginFolder().getParentDirectory();
    // Creates the folder above the plug-in folder's parent, so the parent itself can be written as
    // a plain file.
    ASSERT_TRUE (maker.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (maker.replaceWithText ("not a folder"));

    Lumora318AudioProcessor processor;
    EXPECT_EQ (processor.fileErrorText, pluginFolderLine);
    EXPECT_EQ (processor.pluginFolder, pluginFolder());
    // A failed plug-in folder leaves both preference paths empty.
    EXPECT_EQ (processor.prefsFolder, File());
    EXPECT_EQ (processor.prefsFile, File());

    processor.savePrefs();
    // After the save, the only thing in the home is the blocking file.
    EXPECT_EQ (relativeFiles (home.folder), StringArray ("Music/Audio Music Apps/Plug-In Settings/Tirvel"));
    // The in-memory preference keeps its default.
    EXPECT_FLOAT_EQ (valueOf (processor.oversamplingOnline), 0.5f);
}

TEST_F (Folders, PreferencesFolderThatCannotBeCreatedGivesTheThirdLine)
{
    const auto prefsFolder = prefsFile().getParentDirectory();
    // create() on this path makes an empty file, not a folder.
    ASSERT_TRUE (prefsFolder.create().wasOk()); // an empty file where the folder belongs

    {
        Lumora318AudioProcessor processor;
        EXPECT_EQ (processor.fileErrorText, prefsFolderLine);
        EXPECT_TRUE (pluginFolder().isDirectory());
        // Here the preferences folder path is kept, but the file path is empty.
        EXPECT_EQ (processor.prefsFolder, prefsFolder);
        EXPECT_EQ (processor.prefsFile, File());
    }

    // Neither the processor nor its destructor deletes, replaces or writes into the blocking file.
    EXPECT_TRUE (prefsFolder.existsAsFile());
    EXPECT_EQ (prefsFolder.getSize(), 0);
}

TEST_F (Folders, ReadOnlyParentGivesThePermissionLineAndNoFileIsEverWritten)
{
    const auto settings = home.folder.getChildFile ("Music/Audio Music Apps/Plug-In Settings");
    ASSERT_TRUE (settings.createDirectory().wasOk());

    // Walks from the settings folder's parent up to the home itself, making each level 0755. The
    // loop stops on reaching the home's parent.
    for (auto f = settings.getParentDirectory(); f != home.folder.getParentDirectory(); f = f.getParentDirectory())
        ASSERT_EQ (chmod (f.getFullPathName().toRawUTF8(), 0755), 0);

    // The settings folder is made read-only, so nothing can be created inside it.
    ASSERT_EQ (chmod (settings.getFullPathName().toRawUTF8(), 0555), 0);

    // The permission test always passes for root, so the check runs in a child process that gives
    // root up first.
    EXPECT_EXIT (std::_Exit (constructWithoutPrivileges (pluginFolder())), ::testing::ExitedWithCode (0), "");

    // Nothing was created below the settings folder, neither by construction nor by the save.
    EXPECT_EQ (relativeFiles (settings, File::findFilesAndDirectories), StringArray());
    // Restores write permission on the settings folder.
    chmod (settings.getFullPathName().toRawUTF8(), 0755);
}

//==============================================================================
TEST_F (Folders, PreferencesAreReadAttributeByAttribute)
{
    // Attributes are read one by one. A missing one keeps its default: 0.5, 0.5, 1, 1241 and 322.
    const struct
    {
        // The preferences file text written for this case.
        const char* document;
        // The expected oversampling and tooltip values, as valueOf reports them.
        float online, offline, tooltips;
        // The expected sizes, which are not clamped. For example, "-40" stays -40, "99999999999"
        // saturates to the int maximum, and " 900px" reads as 900.
        int width, height;
    } cases[] = {
        { "<Lumora318Prefs oversamplingOnline=\"1.0\" oversamplingOffline=\"0.0\" showTooltips=\"0\" uiWidth=\"1800\" uiHeight=\"467\"/>",
          1.0f, 0.0f, 0.0f, 1800, 467 },
        { "<Lumora318Prefs oversamplingOnline=\"1.0\" showTooltips=\"0\"/>", 1.0f, 0.5f, 0.0f, 1241, 322 },
        { "<Lumora318Prefs uiWidth=\"1500\"/>", 0.5f, 0.5f, 1.0f, 1500, 322 },
        { "<lumora318prefs oversamplingOffline=\"0.0\" uiHeight=\"400\"/>", 0.5f, 0.0f, 1.0f, 1241, 400 },
        { "<Lumora318Prefs oversamplingOnline=\"abc\" showTooltips=\"yes\" uiWidth=\"wide\" uiHeight=\" 900px\"/>",
          0.0f, 0.5f, 0.0f, 0, 900 },
        { "<Lumora318Prefs oversamplingOnline=\"7\" oversamplingOffline=\"-2\" uiWidth=\"-40\"/>", 1.0f, 0.0f, 1.0f,
          -40, 322 },
        { "<Lumora318Prefs oversamplingOnline=\"nan\" uiWidth=\"99999999999\" uiHeight=\"-2147483648\"/>", 0.0f, 0.5f,
          1.0f, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() },
        { "<Lumora318Prefs oversamplingOnline=\"0.3\"/>", 0.5f, 0.5f, 1.0f, 1241, 322 },
        { "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Lumora318Prefs uiWidth=\"1500\"/>", 0.5f, 0.5f,
          1.0f, 1500, 322 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.document);
        // Each case rewrites the file and then constructs a new processor to read it.
        writePrefs (String::fromUTF8 (c.document));

        Lumora318AudioProcessor processor;
        // Values are clamped, so 7 reads as 1 and -2 as 0. Unreadable text reads as 0: "abc",
        // "yes", "nan". The lowercase tag is still accepted, and 0.3 comes back as 0.5.
        EXPECT_FLOAT_EQ (valueOf (processor.oversamplingOnline), c.online);
        EXPECT_FLOAT_EQ (valueOf (processor.oversamplingOffline), c.offline);
        EXPECT_FLOAT_EQ (valueOf (processor.showTooltips), c.tooltips);
        EXPECT_EQ (processor.uiWidth, c.width);
        EXPECT_EQ (processor.uiHeight, c.height);
    }
}

TEST_F (Folders, UnreadablePreferencesAreIgnoredUntilTheNextSave)
{
    // The cases are: no opening bracket, an unterminated value, another tag name, an empty file
    // and an unquoted value. Each is ignored as a whole.
    for (const char* text :
         { "Lumora318Prefs uiWidth=\"1500\"", "<Lumora318Prefs uiWidth=\"1500/>", "<OtherPrefs uiWidth=\"1500\"/>", "",
           "<Lumora318Prefs uiWidth=\"1500\" showTooltips=0/>" })
    {
        SCOPED_TRACE (text);
        writePrefs (text);
        {
            Lumora318AudioProcessor processor;
            // The processor keeps every default and reports no error.
            EXPECT_EQ (processor.uiWidth, 1241);
            EXPECT_FLOAT_EQ (valueOf (processor.showTooltips), 1.0f);
            EXPECT_TRUE (processor.fileErrorText.isEmpty());
            // The unreadable file is left as it was while the processor lives.
            EXPECT_EQ (prefsFile().loadFileAsString(), text);
        }

        // The destructor's save replaces it with the defaults.
        EXPECT_EQ (prefsFile().loadFileAsString(), defaultPrefsFile);
    }
}

TEST_F (Folders, DestructorSavesTheFinalPreferences)
{
    {
        Lumora318AudioProcessor processor;
        // Changes each preference through the host-notifying setter before the processor is
        // destroyed.
        processor.oversamplingOnline->setValueNotifyingHost (1.0f);
        processor.oversamplingOffline->setValueNotifyingHost (0.0f);
        processor.showTooltips->setValueNotifyingHost (0.0f);
        processor.uiWidth = 1800;
        processor.uiHeight = 467;
    }

    // Float preferences are written as "1.0" and "0.0". Tooltips and the sizes are written as
    // plain integers.
    EXPECT_EQ (prefsFile().loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               "<Lumora318Prefs pluginVersion=\"1.0.1\" oversamplingOnline=\"1.0\" oversamplingOffline=\"0.0\"\r\n"
               "                showTooltips=\"0\" uiWidth=\"1800\" uiHeight=\"467\"/>\r\n");

    // A new processor reads back exactly what the destructor wrote.
    Lumora318AudioProcessor next;
    EXPECT_EQ (next.uiWidth, 1800);
    EXPECT_EQ (next.uiHeight, 467);
    EXPECT_FLOAT_EQ (valueOf (next.oversamplingOnline), 1.0f);
    EXPECT_FLOAT_EQ (valueOf (next.oversamplingOffline), 0.0f);
    EXPECT_FLOAT_EQ (valueOf (next.showTooltips), 0.0f);
}

TEST_F (Folders, AFailedWriteLeavesTheOldFileWhole)
{
    Lumora318AudioProcessor processor;
    processor.uiWidth = 1500;
    // The first save succeeds and sets the baseline text.
    processor.savePrefs();
    const auto before = prefsFile().loadFileAsString();
    ASSERT_TRUE (before.contains ("uiWidth=\"1500\""));

    const auto preset = pluginFolder().getChildFile ("Mine.xml");
    // Writes a preset with the same writer, to give a second file that must survive the failing
    // write.
    ASSERT_TRUE (Lumora318AudioProcessor::writeXmlDocument (processor.getStateAsXml (true), preset));
    const auto presetBefore = preset.loadFileAsString();

    const auto filesBefore = relativeFiles (home.folder);
    processor.uiWidth = 1600;
    // Changes both documents, so a successful write would show up as a difference.
    setTo (processor.threshold, 0.9f);

    {
        // Room for the first bytes only, as on a nearly full disk.
        ScopedFileSizeLimit limit (40);
        // Without the limit the writes below would succeed and prove nothing.
        ASSERT_TRUE (limit.active);

        // 40 bytes is well below either document's length, so both writes fail partway.
        processor.savePrefs();
        EXPECT_FALSE (Lumora318AudioProcessor::writeXmlDocument (processor.getStateAsXml (true), preset));
    }

    // The old preferences file and preset stay byte for byte as they were.
    EXPECT_EQ (prefsFile().loadFileAsString(), before);
    EXPECT_EQ (preset.loadFileAsString(), presetBefore);

    // No temporary file is left behind either.
    EXPECT_EQ (relativeFiles (home.folder), filesBefore);
}
