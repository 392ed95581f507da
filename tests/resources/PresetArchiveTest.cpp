/*
 * Checks the preset archive embedded as binary data. It checks the archive's raw ZIP directory,
 * the folder layout, and each preset's XML: tag, attribute order, values, text layout, and whether
 * the settings fit the preset's name. The fixture unpacks the archive once per suite into a static
 * vector of PresetFile records, which every TEST_F then reads. readCentralDirectory parses the
 * archive bytes directly, so the entry order and compression method are seen as stored. Attribute
 * names are compared against registeredParameterIds from the shared test header.
 */
#include "tests/common/RegisteredParameters.h"

#include <BinaryData.h>
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
// Attributes whose stored text must be exactly "0.0" or "1.0". The per-file attribute test checks
// each value against this set by name.
const std::set<juce::String> switchAttributes { "pluginEnabled",      "gainPlus10Enabled",   "tspEnabled",
                                                "eqIsPreComp",        "sidechainEnabled",    "sidechainListen",
                                                "compressorEnabled",  "gEQEnabled",          "uiSkin",
                                                "masterPresetLoaded", "masterPresetModified" };

// A central-directory record as stored: the name and the compression method.
struct StoredEntry
{
    // The entry name, decoded as UTF-8. It ends in '/' for a folder.
    juce::String name;
    // The ZIP compression method code: 8 is deflate, 0 is stored.
    int method;
};

// Reads the archive's central directory straight from its bytes, so that the test sees the
// order and the compression of the entries as written.
std::vector<StoredEntry> readCentralDirectory (const juce::MemoryBlock& zip)
{
    const auto* bytes = static_cast<const juce::uint8*> (zip.getData());
    const auto size = zip.getSize();
    // ZIP fields are little-endian. These read a 16- or 32-bit field at a byte offset from the
    // start of the archive.
    auto u16 = [bytes] (size_t at) { return (int) juce::ByteOrder::littleEndianShort (bytes + at); };
    auto u32 = [bytes] (size_t at) { return (size_t) juce::ByteOrder::littleEndianInt (bytes + at); };

    // The end-of-central-directory record is at least 22 bytes long. The scan starts at the last
    // offset where it could begin and moves backwards past any archive comment.
    size_t end = size - 22;

    // 0x06054b50 is the end-of-central-directory signature. If it is never matched, the scan stops
    // at offset 0.
    while (end > 0 && u32 (end) != 0x06054b50)
        --end;

    std::vector<StoredEntry> entries;
    // Offset 10 of that record holds the total entry count. Offset 16 holds where the first
    // central-directory header starts.
    const int count = u16 (end + 10);
    size_t at = u32 (end + 16);

    // Each central-directory header has a 46-byte fixed part. Reading stops at the recorded count,
    // or when the next fixed part would run past the end of the data.
    for (int i = 0; i < count && at + 46 <= size; ++i)
    {
        // 0x02014b50 is the central-file-header signature. The first record without it ends the
        // list, giving a shorter vector.
        if (u32 (at) != 0x02014b50)
            break;

        // Offsets 28, 30 and 32 give the lengths of the name, extra field and comment, which
        // follow the fixed part in that order.
        const auto nameLength = (size_t) u16 (at + 28);
        const auto extraLength = (size_t) u16 (at + 30);
        const auto commentLength = (size_t) u16 (at + 32);
        // The name starts right after the 46 fixed bytes. Offset 10 holds the compression method.
        entries.push_back ({ juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + at + 46), (int) nameLength),
                             u16 (at + 10) });
        // Skips the fixed part and all three variable fields to reach the next header.
        at += 46 + nameLength + extraLength + commentLength;
    }

    return entries;
}

// One unpacked preset: its full path inside the archive, its raw text, and the parse result. The
// parse result is null when the text is not XML, and tests assert it before use.
struct PresetFile
{
    juce::String path, text;
    std::unique_ptr<juce::XmlElement> xml;
};

// State is static and suite-wide, so the archive is unpacked once and shared by every test below.
class PresetArchive : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The block must outlive the stream below, which reads its bytes in place rather than
        // copying them.
        archiveData =
            std::make_unique<juce::MemoryBlock> (BinaryData::presets_zip, (size_t) BinaryData::presets_zipSize);
        auto stream = std::make_unique<juce::MemoryInputStream> (*archiveData, false);
        // Passing true gives the ZipFile ownership of the stream, hence the release().
        juce::ZipFile zip (stream.release(), true);
        presets = std::make_unique<std::vector<PresetFile>>();

        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const auto* entry = zip.getEntry (i);

            // Folder entries are skipped, so presets holds files only.
            if (entry->filename.endsWithChar ('/'))
                continue;

            std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
            // A failed assertion here returns from SetUpTestSuite, leaving only the presets read
            // so far.
            ASSERT_NE (in, nullptr) << entry->filename;
            PresetFile file;
            file.path = entry->filename;
            file.text = in->readEntireStreamAsString();
            // A parse failure leaves xml null but keeps the record, so later tests can name the
            // file that failed.
            file.xml = juce::parseXML (file.text);
            presets->push_back (std::move (file));
        }
    }

    // Frees the parsed presets and the archive bytes after the suite's last test.
    static void TearDownTestSuite()
    {
        presets.reset();
        archiveData.reset();
    }

    // Linear search comparing the full path exactly, with case counted. Returns nullptr when no
    // preset has that path.
    static const PresetFile* find (const juce::String& path)
    {
        for (auto& p : *presets)
            if (p.path == path)
                return &p;

        return nullptr;
    }

    static inline std::unique_ptr<juce::MemoryBlock> archiveData;
    static inline std::unique_ptr<std::vector<PresetFile>> presets;
};
} // namespace

// Reads the raw directory rather than the ZipFile listing, so the count, order and methods are
// those written in the archive.
TEST_F (PresetArchive, Holds18FoldersAnd135DeflatedFilesWithInitLast)
{
    const auto entries = readCentralDirectory (*archiveData);
    // 153 is 18 folder entries plus 135 files. The assertion also protects entries.back() below
    // from an empty vector.
    ASSERT_EQ (entries.size(), 153u);

    int folders = 0, files = 0;

    for (auto& e : entries)
    {
        if (e.name.endsWithChar ('/'))
        {
            ++folders;
        }
        else
        {
            ++files;
            // Only file entries must be deflated. Folder entries may use any method.
            EXPECT_EQ (e.method, 8) << e.name << " is not deflated";
        }
    }

    EXPECT_EQ (folders, 18);
    EXPECT_EQ (files, 135);
    // Init.xml has to be the very last record in the directory.
    EXPECT_EQ (entries.back().name, "Init.xml");
}

TEST_F (PresetArchive, HasTheNamedFactoryFoldersAndContributorFolders)
{
    const juce::StringArray named {
        "Lumora/Acoustic Guitar.xml",
        "Lumora/Acoustic Piano.xml",
        "Lumora/De-ess on Vocals.xml",
        "Lumora/Drum Overheads.xml",
        "Lumora/Mastering.xml",
        "Lumora/Stereo Buss and Vocal De-ess.xml",
        "Lumora/Stereo Buss for Mixdown.xml",
        "Lumora/Stereo Keyboards.xml",
        "Tirvel/Buses/Drum Bus Glue.xml",
        "Tirvel/Buses/Guitar Bus Glue.xml",
        "Tirvel/Buses/Synth Pad Bus.xml",
        "Tirvel/Mastering/EDM Master.xml",
        "Tirvel/Mastering/Metal Master.xml",
        "Tirvel/Tracks/808 Kick Enhancer.xml",
        "Tirvel/Tracks/Bass DI Enhancer.xml",
        "Tirvel/Tracks/Vocal - Aggressive.xml",
        "Tirvel/Tracks/Vocal - Alto Lead.xml",
        "Tirvel/Tracks/Vocal - Smooth Lead.xml",
    };

    // Each factory path must be present with this exact spelling and case.
    for (auto& path : named)
        EXPECT_NE (find (path), nullptr) << path;

    std::map<juce::String, int> perContributor;
    int lumora = 0, tirvel = 0, root = 0;

    for (auto& p : *presets)
    {
        // The text before the first slash. For a root-level file this is the whole path, but such
        // files are counted before top is used.
        const auto top = p.path.upToFirstOccurrenceOf ("/", false, false);

        if (! p.path.containsChar ('/'))
            ++root;
        else if (top == "Lumora")
            ++lumora;
        else if (top == "Tirvel")
        {
            ++tirvel;
            // The rest after "Tirvel/" must hold another slash. For example, "Buses/Drum Bus
            // Glue.xml" passes, while a file directly in Tirvel fails.
            EXPECT_TRUE (p.path.fromFirstOccurrenceOf ("/", false, false).containsChar ('/'))
                << p.path << ": Tirvel holds only its three sub-folders";
        }
        else
        {
            // Every other folder is taken as a contributor and must hold its presets directly,
            // exactly one level deep.
            EXPECT_FALSE (p.path.fromFirstOccurrenceOf ("/", false, false).containsChar ('/')) << p.path;
            ++perContributor[top];
        }
    }

    // 1 root file + 8 + 10 + 116 contributed = 135, which matches the file count of the directory
    // test.
    EXPECT_EQ (root, 1);
    EXPECT_EQ (lumora, 8);
    EXPECT_EQ (tirvel, 10);
    EXPECT_EQ (perContributor.size(), 13u);

    int contributed = 0;

    for (auto& [folder, count] : perContributor)
        contributed += count;

    EXPECT_EQ (contributed, 116);
}

TEST_F (PresetArchive, EveryFileIsAStateDocumentWithItsAttributesInOrder)
{
    // One parsed record per file entry, matching the 135 files in the raw directory.
    ASSERT_EQ (presets->size(), 135u);

    for (auto& p : *presets)
    {
        SCOPED_TRACE (p.path.toStdString());
        ASSERT_NE (p.xml, nullptr);
        // The settings element has no children and exactly 30 attributes: pluginVersion,
        // presetName, then the 28 registered parameters.
        EXPECT_TRUE (p.xml->hasTagName ("LUMORA318SETTINGS"));
        EXPECT_EQ (p.xml->getNumChildElements(), 0);
        ASSERT_EQ (p.xml->getNumAttributes(), 30);

        EXPECT_EQ (p.xml->getAttributeName (0), "pluginVersion");
        EXPECT_EQ (p.xml->getAttributeName (1), "presetName");

        // Parameter attributes must follow registeredParameterIds index by index, starting at
        // attribute 2.
        for (int i = 0; i < 28; ++i)
            EXPECT_EQ (p.xml->getAttributeName (i + 2), registeredParameterIds[i]);

        const auto version = p.xml->getStringAttribute ("pluginVersion");
        // Both version spellings occur in the factory set.
        EXPECT_TRUE (version == "1.0" || version == "1.0.0") << version;
        EXPECT_EQ (p.xml->getStringAttribute ("masterPresetLoaded"), "1.0");
        EXPECT_EQ (p.xml->getStringAttribute ("masterPresetModified"), "0.0");

        // The last path component without ".xml". For example, "Tirvel/Tracks/808 Kick
        // Enhancer.xml" gives "808 Kick Enhancer".
        const auto fileName =
            p.path.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".xml", false, false);
        const auto presetName = p.xml->getStringAttribute ("presetName");

        // The one file whose stored name is longer than its file name, but still begins with it.
        if (p.path == "Lumora/Mastering.xml")
        {
            EXPECT_TRUE (presetName.startsWith ("Mastering") && presetName.length() > fileName.length()) << presetName;
        }
        else
        {
            EXPECT_EQ (presetName, fileName);
        }

        // Each value is a normalised float written by the framework's double-to-text rule.
        for (int i = 2; i < 30; ++i)
        {
            const auto name = p.xml->getAttributeName (i);
            const auto text = p.xml->getAttributeValue (i);
            // The text is parsed as a double and narrowed to float before being written back.
            const auto value = (float) text.getDoubleValue();
            EXPECT_GE (value, 0.0f) << name;
            EXPECT_LE (value, 1.0f) << name;

            juce::XmlElement rewritten ("x");
            rewritten.setAttribute ("v", (double) value);
            // Writing the float back as a double must reproduce the stored text exactly. This
            // holds for texts such as "0.5" or Init's "0.7142857313156128". Any text carrying more
            // precision than a float, or formatted another way, fails.
            EXPECT_EQ (rewritten.getStringAttribute ("v"), text) << name;

            if (switchAttributes.count (name) > 0)
            {
                // Switches may not hold in-between values such as "0.5".
                EXPECT_TRUE (text == "0.0" || text == "1.0") << name << " " << text;
            }
        }
    }
}

TEST_F (PresetArchive, FilesHaveTheFrameworkPresetFileLayout)
{
    // The same format settings the writer below uses: a UTF-8 declaration, with attributes wrapped
    // at 60 characters.
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;

    for (auto& p : *presets)
    {
        SCOPED_TRACE (p.path.toStdString());
        ASSERT_NE (p.xml, nullptr);

        // Declaration, an empty line, the element wrapped at 60 characters, CR LF throughout.
        EXPECT_TRUE (
            p.text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<LUMORA318SETTINGS pluginVersion="));
        // The document ends right after the self-closing tag and one CR LF.
        EXPECT_TRUE (p.text.endsWith ("/>\r\n"));
        // With every CR LF pair removed, no lone CR or LF may remain, so each line break is a CR
        // LF pair.
        EXPECT_FALSE (p.text.replace ("\r\n", "").containsAnyOf ("\r\n"));

        juce::StringArray lines;
        lines.addTokens (p.text.upToLastOccurrenceOf ("\r\n", false, false), "\n", {});
        ASSERT_GT (lines.size(), 3);

        for (int i = 3; i < lines.size(); ++i)
        {
            // 19 spaces is the length of "<LUMORA318SETTINGS ", so continued attributes line up
            // under the first one. Exactly 19 are required, not more.
            EXPECT_TRUE (lines[i].startsWith (juce::String::repeatedString (" ", 19))) << i;
            EXPECT_NE (lines[i][19], ' ') << i;
        }

        // Written again by the framework's writer, the document comes out byte for byte the same.
        EXPECT_EQ (p.xml->toString (format), p.text);
    }
}

TEST_F (PresetArchive, InitHoldsEveryDefault)
{
    const auto* init = find ("Init.xml");
    ASSERT_NE (init, nullptr);
    ASSERT_NE (init->xml, nullptr);

    // The exact stored text of every attribute in Init. For example, ratio "0.2368421107530594" is
    // 1 + 19 × 0.2368 = 5.5 on the 1 to 20 scale.
    const std::map<juce::String, juce::String> defaults {
        { "pluginVersion", "1.0" },
        { "presetName", "Init" },
        { "inputGain", "0.7142857313156128" },
        { "threshold", "0.5" },
        { "outGain", "0.7692307829856873" },
        { "attack", "0.09090909361839294" },
        { "release", "0.1111111119389534" },
        { "ratio", "0.2368421107530594" },
        { "makeupGain", "0.0" },
        { "sidechainLFHz", "0.1489361673593521" },
        { "sidechainHFHz", "0.1489361673593521" },
        { "sidechainLFdB", "0.5" },
        { "sidechainHFdB", "0.5" },
        { "gEQgain1", "0.5" },
        { "gEQgain2", "0.5" },
        { "gEQgain3", "0.5" },
        { "gEQgain4", "0.5" },
        { "gEQgain5", "0.5" },
        { "gEQgain6", "0.5" },
        { "pluginEnabled", "1.0" },
        { "gainPlus10Enabled", "0.0" },
        { "tspEnabled", "1.0" },
        { "eqIsPreComp", "0.0" },
        { "sidechainEnabled", "0.0" },
        { "sidechainListen", "0.0" },
        { "compressorEnabled", "1.0" },
        { "gEQEnabled", "1.0" },
        { "uiSkin", "0.0" },
        { "masterPresetLoaded", "1.0" },
        { "masterPresetModified", "0.0" },
    };

    // The map has 30 entries, so with 30 attributes present every one of them is checked.
    ASSERT_EQ (init->xml->getNumAttributes(), 30);

    for (auto& [name, value] : defaults)
        EXPECT_EQ (init->xml->getStringAttribute (name), value) << name;
}

TEST_F (PresetArchive, SettingsSuitTheirNames)
{
    // Normalised positions: ratio 1..20, attack 2..200 ms.
    auto ratioOf = [] (const juce::XmlElement& x) { return 1.0 + 19.0 * x.getDoubleAttribute ("ratio"); };
    // For example, Init's attack of 0.0909 gives 2 + 198 × 0.0909 = 20 ms.
    auto attackMsOf = [] (const juce::XmlElement& x) { return 2.0 + 198.0 * x.getDoubleAttribute ("attack"); };

    int deEssers = 0, glue = 0, mastering = 0;

    for (auto& p : *presets)
    {
        SCOPED_TRACE (p.path.toStdString());
        const auto& x = *p.xml;

        // A de-esser lifts the high band in the detector (a negative side-chain HF setting).
        if (p.path.containsIgnoreCase ("De-ess"))
        {
            // Any path containing "De-ess", in any case, counts, whether in a folder or a file
            // name.
            ++deEssers;
            EXPECT_EQ (x.getStringAttribute ("sidechainEnabled"), "1.0");
            EXPECT_LT (x.getDoubleAttribute ("sidechainHFdB"), 0.5);
            // Read as a linear 600 Hz to 10 kHz range, this is a detector high band at 4 kHz or
            // above. Init's 0.1489 gives 600 + 9400 × 0.1489 = 2 kHz.
            EXPECT_GE (x.getDoubleAttribute ("sidechainHFHz"), (4000.0 - 600.0) / 9400.0);
        }

        if (p.path.containsIgnoreCase ("Glue"))
        {
            ++glue;
            // The 1.0e-4 tolerance absorbs float rounding in the stored normalised values.
            EXPECT_LE (ratioOf (x), 2.5 + 1.0e-4);
            EXPECT_GE (attackMsOf (x), 10.0 - 1.0e-4);
        }

        // Matches "Master" anywhere in the path, so every file in a Mastering folder also counts,
        // as does "Lumora/Mastering.xml".
        if (p.path.containsIgnoreCase ("Master"))
        {
            ++mastering;
            EXPECT_LE (ratioOf (x), 3.0 + 1.0e-4);
            EXPECT_EQ (x.getStringAttribute ("gainPlus10Enabled"), "0.0");

            // Gentle: cuts where needed, no boost beyond 3 dB.
            const double bandRanges[] = { 24.0, 8.0, 4.0, 4.0, 10.0, 20.0 };

            for (int band = 1; band <= 6; ++band)
            {
                // Each band's gain is centred at 0.5, with a half-range of 24, 8, 4, 4, 10 or 20
                // dB. For example, band 1 at 0.5625 gives 0.0625 × 2 × 24 = 3 dB, the largest
                // boost allowed.
                const double db =
                    (x.getDoubleAttribute ("gEQgain" + juce::String (band)) - 0.5) * 2.0 * bandRanges[band - 1];
                EXPECT_LE (db, 3.0 + 1.0e-4) << "band " << band;
            }
        }

        // No factory preset leaves the unit bypassed, listening to the side-chain or in the black skin.
        EXPECT_EQ (x.getStringAttribute ("pluginEnabled"), "1.0");
        EXPECT_EQ (x.getStringAttribute ("sidechainListen"), "0.0");
        EXPECT_EQ (x.getStringAttribute ("uiSkin"), "0.0");
    }

    // The minimum counts keep the name checks from passing because nothing matched.
    EXPECT_GE (deEssers, 3);
    EXPECT_GE (glue, 3);
    EXPECT_GE (mastering, 10);
}
