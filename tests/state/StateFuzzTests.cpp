// Seeded mutation runs over everything the unit reads from outside: host chunks, state documents
// and preferences files. Bounded in iterations so CI runs them on every build; the seed and the
// counts can be raised for a longer hunt (LUMORA_FUZZ_SEED, LUMORA_FUZZ_SCALE).

#include "tests/state/StateTestSupport.h"

using namespace juce;

namespace
{
// Parses the seed variable as a 64-bit integer and falls back to 318 when it is unset. Each test
// adds its own offset (0, 1 or 2), so one seed drives three distinct random streams.
int64 fuzzSeed() { return SystemStats::getEnvironmentVariable ("LUMORA_FUZZ_SEED", "318").getLargeIntValue(); }

// The factor is clamped to at least 1, so an unset, zero, negative or unparseable value leaves the
// count as given. For example, a scale of 5 turns the 20000 chunk iterations into 100000.
int scaled (int iterations)
{
    return iterations * jmax (1, SystemStats::getEnvironmentVariable ("LUMORA_FUZZ_SCALE", "1").getIntValue());
}

// Fragments that reach the parser's and the number reader's corners.
const char* const tokens[] = {
    "nan",
    "NaN",
    "inf",
    "-inf",
    "1e999",
    "-1e999",
    "1e-400",
    "4.9e-324",
    "0x10",
    "+0.5",
    "-0",
    ".5",
    "5.",
    "99999999999999999999999",
    "e99999999999",
    "e-0000000000099999999999",
    "-2147483648",
    "2147483648",
    "&amp;",
    "&quot;",
    "&#0;",
    "&#x110000;",
    "&#65;",
    "&bogus;",
    "&",
    "<![CDATA[x]]>",
    "<!-- c -->",
    "<?pi x?>",
    "<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]>",
    "\xf0",
    "\xc3\xa9",
    "\xef\xbf\xbf",
    "\xed\xa0\x80",
    "\"",
    "'",
    "<",
    ">",
    "/>",
    "</",
    "=",
    " ",
    "\t",
    "\r\n",
    "LUMORA318SETTINGS",
    "lumora318settings",
    "Lumora318Prefs",
    "presetName",
    "masterPresetLoaded",
    "inputGain",
    "pluginEnabled",
    "isPresetB",
    "uiWidth",
    "uiHeight",
    "showTooltips",
    "oversamplingOnline",
    "<a>",
    "</a>",
    "<LUMORA318SETTINGS/>",
    "xmlns:x=\"y\"",
    "base64:AAAA",
};

// Clamping the position lets a caller pass any index up to and past the end. Anything at or beyond
// the size appends instead of failing.
void insertBytes (MemoryBlock& block, size_t position, const void* data, size_t size)
{
    block.insert (data, size, jmin (position, block.getSize()));
}

// Applies 1 to 4 random edits to a copy, each at a fresh position in the block as it stands after
// the previous edit. Only chunks get the eighth edit kind, which overwrites bytes 4 to 7.
// Documents and preferences text have no such field.
MemoryBlock mutate (const MemoryBlock& original, Random& random, bool isChunk)
{
    MemoryBlock block (original);
    const int rounds = 1 + random.nextInt (4);

    for (int i = 0; i < rounds; ++i)
    {
        const auto size = block.getSize();
        // An empty block keeps position 0, so insertions still work and the size guards in the
        // other cases skip the rest.
        const auto position = size == 0 ? (size_t) 0 : (size_t) random.nextInt ((int) size);
        auto* bytes = static_cast<uint8*> (block.getData());

        // Cases 2 and 3 share one body, so inserting a token is twice as likely as any other edit:
        // 2 in 8 for chunks, 2 in 7 otherwise.
        switch (random.nextInt (isChunk ? 8 : 7))
        {
            case 0:
                // Flips a single bit of the chosen byte.
                if (size > 0)
                    bytes[position] ^= (uint8) (1 << random.nextInt (8));
                break;

            case 1:
                // Replaces the chosen byte with any value from 0 to 255.
                if (size > 0)
                    bytes[position] = (uint8) random.nextInt (256);
                break;

            case 2:
            case 3:
            {
                // Inserts one whole token, without its terminating zero, at the chosen position.
                const char* token = tokens[random.nextInt ((int) std::size (tokens))];
                insertBytes (block, position, token, strlen (token));
                break;
            }

            case 4:
                // Removes between 0 and min(64, bytes from position to end) bytes. For example,
                // size 10 and position 7 calls nextInt(4), so 0 to 3 bytes go.
                if (size > 0)
                    block.removeSection (position,
                                         (size_t) random.nextInt ((int) jmin<size_t> (64, size - position) + 1));
                break;

            case 5:
                if (size > 0)
                {
                    // Copies a run of 0 to 128 bytes before inserting it. The insert can move the
                    // block's storage, and bytes would then point at freed memory.
                    const auto length = (size_t) random.nextInt ((int) jmin<size_t> (128, size - position) + 1);
                    MemoryBlock copy (bytes + position, length);
                    // The target is drawn from 0 to size inclusive, so the duplicate can also land
                    // at the very end.
                    insertBytes (block, (size_t) random.nextInt ((int) size + 1), copy.getData(), copy.getSize());
                }
                break;

            case 6:
                // The new size is drawn from 0 to the current size, so this case only truncates or
                // keeps the block.
                block.setSize ((size_t) random.nextInt ((int) size + 1));
                break;

            // size - 9 is the text length when the chunk is an 8-byte header, text and a trailing
            // zero byte, as makeChunk builds it. 0x80000000 and 0xffffffff become negative once
            // read back as int. 0x7fffffff is the largest positive int.
            case 7:
            {
                // The length field: the boundaries that matter and a random value.
                const uint32 lengths[] = { 0u,
                                           1u,
                                           (uint32) jmax<int> (0, (int) size - 9),
                                           (uint32) size,
                                           10000u,
                                           0x7fffffffu,
                                           0x80000000u,
                                           0xffffffffu,
                                           (uint32) random.nextInt() };
                // Needs the whole 4-byte field at offset 4. The value is stored little-endian to
                // match how acceptedDocument reads it back.
                if (size >= 8)
                {
                    const auto value = ByteOrder::swapIfBigEndian (lengths[random.nextInt ((int) std::size (lengths))]);
                    memcpy (bytes + 4, &value, 4);
                }
                break;
            }

            default:
                break;
        }
    }

    return block;
}

// The UTF-8 bytes of the text, without a terminating zero, so mutations see exactly the
// characters.
MemoryBlock bytesOf (const String& text) { return MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()); }

// What a refused input must leave alone and an accepted one may change.
void expectSaneParameters (Lumora318AudioProcessor& processor)
{
    // Every parameter must stay a finite normalised value in [0, 1], whatever the input held.
    for (const auto& [id, parameter] : allParameters (processor))
    {
        const auto v = valueOf (parameter);
        ASSERT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << id << " = " << v;
    }
}

// Eight values taken through the base-class accessor. An accepted document must not change any of
// them, unlike the registered parameters it may set.
struct PrivateValues
{
    explicit PrivateValues (Lumora318AudioProcessor& p)
        : values { valueOf (p.mix),
                   valueOf (p.v1bias),
                   valueOf (p.v2bias),
                   valueOf (p.v3bias),
                   valueOf (p.showTooltips),
                   valueOf (p.oversamplingOnline),
                   valueOf (p.oversamplingOffline),
                   valueOf (p.isPresetB) }
    {
    }

    // Compares bit patterns, so an identical NaN counts as equal, while -0 and +0 differ.
    bool operator== (const PrivateValues& other) const { return memcmp (values, other.values, sizeof (values)) == 0; }

    float values[8];
};

// The rule for host chunks: magic, a positive length, the text bounded by the data, then the
// unit's guarded parser and a root tag that matches ignoring case.
std::unique_ptr<XmlElement> acceptedDocument (const MemoryBlock& chunk)
{
    // A chunk is refused unless it has more than the 8 header bytes and its first little-endian
    // word is the magic value.
    const auto* bytes = static_cast<const char*> (chunk.getData());

    if (chunk.getSize() <= 8 || ByteOrder::littleEndianInt (bytes) != 0x21324356)
        return {};

    // The field is read as signed, so the three largest test values from mutate's length table
    // come out as a positive maximum or as negatives. The negatives are refused below.
    const auto length = (int) ByteOrder::littleEndianInt (bytes + 4);

    if (length <= 0)
        return {};

    // The parser gets the smaller of the stated length and the bytes actually present. For
    // example, a 100-byte chunk claiming 10000 passes 92 bytes; one claiming 5 passes 5.
    auto xml = Lumora318AudioProcessor::parseXmlDocument (bytes + 8, (size_t) jmin ((int) chunk.getSize() - 8, length));

    // The tag matches ignoring case, so the lowercase chunk in the corpus counts as accepted.
    if (xml != nullptr && xml->getTagName().equalsIgnoreCase ("LUMORA318SETTINGS"))
        return xml;

    return {};
}

// Every test gets its own home folder and its own processor. Anything the parser prints to stderr
// is captured in SetUp and dropped in TearDown.
class StateFuzz : public ::testing::Test
{
protected:
    void SetUp() override { testing::internal::CaptureStderr(); }
    void TearDown() override { testing::internal::GetCapturedStderr(); }

    // Sets every registered parameter and the slot flag, and gives the name a changed value. A
    // refused input that reset any of them would then show in the snapshot.
    void randomiseParameters (Random& random)
    {
        for (auto* p : processor.getParameters())
            p->setValue (random.nextFloat());

        setTo (processor.isPresetB, random.nextBool() ? 1.0f : 0.0f);
        processor.presetName = "before " + String (random.nextInt (100));
    }

    // Checks one input against the rules: refused leaves everything, accepted changes only the
    // registered parameters, the name and the current slot.
    template <typename Apply>
    void check (const std::unique_ptr<XmlElement>& expected, Apply&& apply)
    {
        // Taken before apply runs, so the slot choice below reflects the state the input met, not
        // the state it left.
        const StateSnapshot before (processor);
        const PrivateValues privateBefore (processor);
        const bool slotB = valueOf (processor.isPresetB) >= 0.5f;

        apply();

        // Refused means the whole snapshot, bit for bit, is unchanged: parameters, name and both
        // slots.
        if (expected == nullptr)
        {
            ASSERT_TRUE (StateSnapshot (processor) == before);
            return;
        }

        // Accepted may change registered parameters, but never the eight private values.
        ASSERT_TRUE (PrivateValues (processor) == privateBefore);
        expectSaneParameters (processor);

        const auto& current = slotB ? processor.presetTreeB : processor.presetTreeA;
        const auto& other = slotB ? processor.presetTreeA : processor.presetTreeB;
        // The current slot holds the document's attributes as text, whatever they say, and
        // nothing else; a name given twice with the value that was applied, the first.
        StringArray names;

        // For example, a="1" a="2" gives one name, and getStringAttribute returns "1".
        for (int i = 0; i < expected->getNumAttributes(); ++i)
            names.addIfNotAlreadyThere (expected->getAttributeName (i));

        // The slot keeps the tag as written, so a lowercase root stays lowercase. Children and
        // text in the document never reach the slot.
        ASSERT_EQ (current.getType().toString(), expected->getTagName());
        ASSERT_EQ (current.getNumProperties(), names.size());
        ASSERT_EQ (current.getNumChildren(), 0);

        for (const auto& name : names)
        {
            const auto& value = current[Identifier (name)];
            ASSERT_TRUE (value.isString()) << name;
            ASSERT_EQ (value.toString(), expected->getStringAttribute (name));
        }

        // The other slot's XML text must match its snapshot text exactly.
        ASSERT_EQ (other.toXmlString(), slotB ? before.slotA : before.slotB);
    }

    // Declared before the processor, so HOME is redirected before the processor is built and
    // restored only after it is destroyed.
    TemporaryHome home;
    Lumora318AudioProcessor processor;
};
} // namespace

TEST_F (StateFuzz, MutatedHostChunks)
{
    Random random (fuzzSeed());

    // Three seeds: the default state, a randomised state whose name needs XML escaping, and a
    // hand-built lowercase chunk whose length field is a fixed 80 rather than computed from the
    // text.
    std::vector<MemoryBlock> corpus (3);
    processor.getStateInformation (corpus[0]);
    randomiseParameters (random);
    processor.presetName = "A name with <markup> & \"quotes\"";
    setTo (processor.masterPresetLoaded, 1.0f);
    processor.getStateInformation (corpus[1]);
    corpus[2] = makeChunk ("<lumora318settings inputGain=\"0.25\" presetName=\"x\" masterPresetLoaded=\"1\"/>", 80);

    for (int i = 0, n = scaled (20000); i < n; ++i)
    {
        // Also fires at i == 0, so every 500-iteration stretch starts from freshly randomised
        // parameters.
        if (i % 500 == 0)
            randomiseParameters (random);

        const auto chunk = mutate (corpus[(size_t) random.nextInt ((int) corpus.size())], random, true);
        // The trace carries the chunk as base64, so a failing input can be rebuilt exactly.
        SCOPED_TRACE ("iteration " + String (i) + ": " + chunk.toBase64Encoding());

        // The host's exact bytes, so that the sanitizers see any read past them.
        HeapBlock<char> exact (jmax<size_t> (1, chunk.getSize()));

        // The buffer holds at least one byte, so an empty chunk still passes a valid pointer with
        // size 0.
        if (chunk.getSize() > 0)
            memcpy (exact, chunk.getData(), chunk.getSize());

        // The expected outcome comes from the mutated bytes alone, by the same rule the unit is
        // meant to follow, before the unit sees them.
        check (acceptedDocument (chunk), [&] { processor.setStateInformation (exact, (int) chunk.getSize()); });

        // An ASSERT inside check only leaves check, so the loop stops here on the first fatal
        // failure.
        if (HasFatalFailure())
            return;
    }
}

TEST_F (StateFuzz, MutatedStateDocuments)
{
    Random random (fuzzSeed() + 1);

    // Three seeds: the XML the processor builds, the text inside a real chunk without header or
    // trailing byte, and a document with unknown and malformed attributes, a child element and
    // text.
    const String corpus[] = {
        processor.getStateAsXml (false).toString(),
        chunkText (
            [this]
            {
                MemoryBlock b;
                processor.getStateInformation (b);
                return b;
            }()),
        "<LUMORA318SETTINGS presetName=\"P\" masterPresetLoaded=\"1.0\" threshold=\"0.25abc\" uiSkin=\"1\"><child a=\"1\"/>text</LUMORA318SETTINGS>",
    };

    for (int i = 0, n = scaled (10000); i < n; ++i)
    {
        if (i % 500 == 0)
            randomiseParameters (random);

        // The text may hold any bytes; only the unit's parser looks into it.
        const auto bytes = mutate (bytesOf (corpus[random.nextInt ((int) std::size (corpus))]), random, false);
        // The trace carries the document as base64, so a failing input can be rebuilt exactly.
        SCOPED_TRACE ("iteration " + String (i) + ": " + bytes.toBase64Encoding());
        // Documents reach loadStateFromXml through the unit's guarded parser only.
        auto xml = Lumora318AudioProcessor::parseXmlDocument (bytes.getData(), bytes.getSize());
        std::unique_ptr<XmlElement> expected;

        // A copy, so the expectation does not depend on what loadStateFromXml does with the
        // element it is handed.
        if (xml != nullptr && xml->getTagName().equalsIgnoreCase ("LUMORA318SETTINGS"))
            expected = std::make_unique<XmlElement> (*xml);

        // The second argument is drawn at random, so both of its values must meet the same rule.
        check (expected, [&] { processor.loadStateFromXml (xml.get(), random.nextBool()); });

        if (HasFatalFailure())
            return;
    }
}

TEST_F (StateFuzz, MutatedPreferencesFiles)
{
    Random random (fuzzSeed() + 2);
    // The processor has written this file into the fresh home by now. The test stops if it has
    // not.
    const auto prefsFile = prefsFileIn (home.folder);
    ASSERT_TRUE (prefsFile.existsAsFile());

    const String corpus[] = {
        prefsFile.loadFileAsString(),
        "<lumora318prefs oversamplingOnline=\"1.0\" showTooltips=\"0\" uiWidth=\"1500\"/>",
    };

    for (int i = 0, n = scaled (3000); i < n; ++i)
    {
        const auto bytes = mutate (bytesOf (corpus[random.nextInt ((int) std::size (corpus))]), random, false);
        SCOPED_TRACE ("iteration " + String (i) + ": " + bytes.toBase64Encoding());

        // The file is rebuilt from nothing each round, so it holds exactly the mutated bytes.
        ASSERT_TRUE (prefsFile.deleteFile());
        ASSERT_TRUE (prefsFile.create().wasOk());
        ASSERT_TRUE (prefsFile.appendData (bytes.getData(), bytes.getSize()));

        // Values no preferences file writes, to see whether the reading took place.
        processor.oversamplingOnline->setValueNotifyingHost (0.0f);
        processor.oversamplingOffline->setValueNotifyingHost (1.0f);
        processor.showTooltips->setValueNotifyingHost (0.25f);
        // Negative sizes, like the three values set just before, mark whether the read that
        // follows touched them.
        processor.uiWidth = -7;
        processor.uiHeight = -9;

        // Taken after the marker values are set, so the comparison below sees only what the read
        // itself changed.
        const StateSnapshot registered (processor);
        // The assertions that follow expect the preferences file to be read during this call.
        processor.createPluginPrefsFolder();

        // No input, however damaged, may leave error text behind.
        EXPECT_TRUE (processor.fileErrorText.isEmpty());
        expectSaneParameters (processor);

        auto xml = Lumora318AudioProcessor::readXmlDocument (prefsFile);
        // Mirrors the acceptance rule: the unit's own reader and a root tag that matches ignoring
        // case.
        const bool refused = xml == nullptr || ! xml->getTagName().equalsIgnoreCase ("Lumora318Prefs");

        if (refused)
        {
            // A refused file must leave all five marked values as they were.
            ASSERT_FLOAT_EQ (valueOf (processor.oversamplingOnline), 0.0f);
            ASSERT_FLOAT_EQ (valueOf (processor.oversamplingOffline), 1.0f);
            ASSERT_FLOAT_EQ (valueOf (processor.showTooltips), 0.25f);
            ASSERT_EQ (processor.uiWidth, -7);
            ASSERT_EQ (processor.uiHeight, -9);

            MemoryBlock after;
            ASSERT_TRUE (prefsFile.loadFileAsData (after));
            // A refused file is left byte for byte as it was.
            ASSERT_EQ (after.toBase64Encoding(), bytes.toBase64Encoding());
        }

        // The preferences never reach the registered parameters, the name or the slots.
        for (const auto& [id, value] : registered.values)
        {
            // These three are the parameters the preferences may set, so only they are exempt.
            if (id != "oversamplingOnline" && id != "oversamplingOffline" && id != "showTooltips")
            {
                ASSERT_EQ (value, valueOf (allParameters (processor).at (id))) << id;
            }
        }

        // Both slots' XML text must match the snapshot taken before the read.
        ASSERT_EQ (processor.presetTreeA.toXmlString(), registered.slotA);
        ASSERT_EQ (processor.presetTreeB.toXmlString(), registered.slotB);
    }
}

TEST_F (StateFuzz, PathologicalChunksOnASmallThreadStack)
{
    // Hosts may restore state on a worker thread; 512 kB is a common stack size for those.
    const String texts[] = {
        String::repeatedString ("<a>", 20000) + String::repeatedString ("</a>", 20000),
        "<LUMORA318SETTINGS>" + String::repeatedString ("<a>", 20000) + String::repeatedString ("</a>", 20000)
            + "</LUMORA318SETTINGS>",
        "<!DOCTYPE a [<!ENTITY e \"&e;\">]><LUMORA318SETTINGS presetName=\"&e;\"/>",
        "<!DOCTYPE a [<!ENTITY a \"xxxxxxxxxx\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
        "<LUMORA318SETTINGS presetName=\"&d;\"/>",
        "<LUMORA318SETTINGS threshold=\"0.25\" " + String::repeatedString ("a=\"1\" ", 20000) + "/>",
        "<LUMORA318SETTINGS threshold=\"0.75\" presetName=\"" + String::repeatedString ("\xc3\xa9", 100000) + "\"/>",
    };

    // Restores the chunk on its own thread with a 512 kB stack, so deep recursion in parsing or
    // applying would overflow there.
    struct Restorer : public Thread
    {
        Restorer (Lumora318AudioProcessor& p, const String& t)
            : Thread ("state restore", 512 * 1024), processor (p), text (t)
        {
        }

        void run() override
        {
            // The length field equals the text's UTF-8 byte count, so the whole text is in bounds.
            const auto chunk = makeChunk (text, (uint32) text.getNumBytesAsUTF8());
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        }

        Lumora318AudioProcessor& processor;
        String text;
    };

    for (const auto& text : texts)
    {
        // The expected outcome is decided on the test thread, from the same chunk the restorer
        // builds.
        const auto accepted = acceptedDocument (makeChunk (text, (uint32) text.getNumBytesAsUTF8()));
        const StateSnapshot before (processor);

        Restorer restorer (processor, text);
        ASSERT_TRUE (restorer.startThread());
        // The test waits up to 60 s. A restore that has not finished by then fails the test.
        ASSERT_TRUE (restorer.waitForThreadToExit (60000));

        // Refused texts must leave everything; accepted ones only need sane parameters.
        if (accepted == nullptr)
            EXPECT_TRUE (StateSnapshot (processor) == before) << text.substring (0, 80);
        else
            expectSaneParameters (processor);
    }

    // The texts run in order, so the final threshold must come from the last one.
    EXPECT_FLOAT_EQ (valueOf (processor.threshold), 0.75f); // the last two were applied
}
