// The state document, the host chunk and the A/B slot each of them refreshes.

#include "tests/state/StateTestSupport.h"

using namespace juce;

namespace
{
const char* const defaultElement =
    "<LUMORA318SETTINGS pluginVersion=\"1.0.1\" presetName=\"\" inputGain=\"0.7142857313156128\" "
    "threshold=\"0.5\" outGain=\"0.7692307829856873\" attack=\"0.09090909361839294\" "
    "release=\"0.1111111119389534\" ratio=\"0.2368421107530594\" makeupGain=\"0.0\" "
    "sidechainLFHz=\"0.1489361673593521\" sidechainHFHz=\"0.1489361673593521\" sidechainLFdB=\"0.5\" "
    "sidechainHFdB=\"0.5\" gEQgain1=\"0.5\" gEQgain2=\"0.5\" gEQgain3=\"0.5\" gEQgain4=\"0.5\" gEQgain5=\"0.5\" "
    "gEQgain6=\"0.5\" pluginEnabled=\"1.0\" gainPlus10Enabled=\"0.0\" tspEnabled=\"1.0\" eqIsPreComp=\"0.0\" "
    "sidechainEnabled=\"0.0\" sidechainListen=\"0.0\" compressorEnabled=\"1.0\" gEQEnabled=\"1.0\" uiSkin=\"0.0\" "
    "masterPresetLoaded=\"0.0\" masterPresetModified=\"0.0\"/>";

const char* const defaultPresetFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "\r\n"
    "<LUMORA318SETTINGS pluginVersion=\"1.0.1\" presetName=\"\" inputGain=\"0.7142857313156128\"\r\n"
    "                   threshold=\"0.5\" outGain=\"0.7692307829856873\" attack=\"0.09090909361839294\"\r\n"
    "                   release=\"0.1111111119389534\" ratio=\"0.2368421107530594\" makeupGain=\"0.0\"\r\n"
    "                   sidechainLFHz=\"0.1489361673593521\" sidechainHFHz=\"0.1489361673593521\"\r\n"
    "                   sidechainLFdB=\"0.5\" sidechainHFdB=\"0.5\" gEQgain1=\"0.5\" gEQgain2=\"0.5\"\r\n"
    "                   gEQgain3=\"0.5\" gEQgain4=\"0.5\" gEQgain5=\"0.5\" gEQgain6=\"0.5\" pluginEnabled=\"1.0\"\r\n"
    "                   gainPlus10Enabled=\"0.0\" tspEnabled=\"1.0\" eqIsPreComp=\"0.0\" sidechainEnabled=\"0.0\"\r\n"
    "                   sidechainListen=\"0.0\" compressorEnabled=\"1.0\" gEQEnabled=\"1.0\"\r\n"
    "                   uiSkin=\"0.0\" masterPresetLoaded=\"0.0\" masterPresetModified=\"0.0\"/>\r\n";

class StateDocument : public ::testing::Test
{
protected:
    std::unique_ptr<XmlElement> parse (const String& text) { return parseXML (text); }

    void apply (const String& text)
    {
        auto xml = parse (text);
        ASSERT_NE (xml, nullptr) << text;
        processor.loadStateFromXml (xml.get(), false);
    }

    TemporaryHome home;
    Lumora318AudioProcessor processor;
};

// This compares bit patterns instead of using ==, so 0.0 and -0.0 count as different, and
// identical NaNs count as equal.
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }
} // namespace

TEST_F (StateDocument, FreshChunkIsTheFrameworksBinaryBlockOfTheDefaultState)
{
    MemoryBlock chunk;
    processor.getStateInformation (chunk);

    const auto* bytes = static_cast<const uint8*> (chunk.getData());
    // The header is a 4-byte magic and a 4-byte little-endian length, and the text ends in one
    // zero byte. The length field must therefore equal size - 9, e.g. a 500-byte chunk holds 491
    // text bytes.
    ASSERT_GT (chunk.getSize(), 9u);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    EXPECT_EQ (ByteOrder::littleEndianInt (bytes + 4), (uint32) chunk.getSize() - 9);
    EXPECT_EQ (bytes[chunk.getSize() - 1], 0);

    const auto text = chunkText (chunk);
    EXPECT_EQ (text, String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> ") + defaultElement);
}

TEST_F (StateDocument, PresetFileOfTheDefaultStateHasTheWrappedLayout)
{
    const auto file = home.folder.getChildFile ("Default.xml");
    ASSERT_TRUE (Lumora318AudioProcessor::writeXmlDocument (processor.getStateAsXml (true), file));

    MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    EXPECT_EQ (written.toString(), String (defaultPresetFile));
}

TEST_F (StateDocument, RoundTripIsBitIdenticalForEveryRegisteredParameter)
{
    // Defaults first, then every parameter away from its default, including values that are
    // not on the step grid's round numbers.
    Random random (318);

    for (int pass = 0; pass < 2; ++pass)
    {
        // Booleans get exactly 0 or 1. Other parameters get any float in [0, 1). The fixed seed
        // makes the run repeatable.
        if (pass == 1)
            for (auto* p : processor.getParameters())
                p->setValue (p->isBoolean() ? (float) random.nextBool() : random.nextFloat());

        std::vector<float> before;
        for (auto* p : processor.getParameters())
            before.push_back (p->getValue());

        MemoryBlock chunk;
        processor.getStateInformation (chunk);

        TemporaryHome otherHome;
        Lumora318AudioProcessor restored;
        restored.setStateInformation (chunk.getData(), (int) chunk.getSize());

        const auto& params = restored.getParameters();
        // Values are compared by index, so the restored processor must register its parameters in
        // the same order.
        ASSERT_EQ (params.size(), (int) before.size());

        for (int i = 0; i < params.size(); ++i)
            EXPECT_TRUE (sameBits (params[i]->getValue(), before[(size_t) i]))
                << params[i]->getName (100) << ": " << params[i]->getValue() << " vs " << before[(size_t) i];

        MemoryBlock again;
        restored.getStateInformation (again);
        // Saving the restored state must give back the identical bytes, not just equal values.
        EXPECT_EQ (again, chunk) << "pass " << pass;
    }
}

TEST_F (StateDocument, RootTagIsMatchedIgnoringCase)
{
    apply ("<lumora318settings inputGain=\"0.25\"/>");
    EXPECT_FLOAT_EQ (valueOf (processor.inputGain), 0.25f);

    const StateSnapshot before (processor);
    apply ("<OTHERSETTINGS inputGain=\"0.75\"/>");
    EXPECT_TRUE (StateSnapshot (processor) == before);
}

TEST_F (StateDocument, AttributeTextsReadAsTheirNumericPrefix)
{
    // From the expectations, the leading number is read and then clamped to 0..1. Trailing junk, a
    // bare or incomplete exponent, and leading spaces are ignored. "-3" and "-inf" clamp to 0 and
    // "7" to 1. Texts with no number, and "nan", give 0. Exponents that overflow give 1 and ones
    // that underflow give 0.
    const struct
    {
        const char* text;
        float expected;
    } cases[] = {
        { "0.25", 0.25f },
        { "0.25abc", 0.25f },
        { "  0.75", 0.75f },
        { "abc", 0.0f },
        { "", 0.0f },
        { "1e-1", 0.1f },
        { "-3", 0.0f },
        { "7", 1.0f },
        { "nan", 0.0f },
        { "inf", 1.0f },
        { "-inf", 0.0f },
        { "1e999", 1.0f },
        { "1e99999999999", 1.0f },
        { "5e-99999999999", 0.0f },
        { "0.5e-0000000000000000001", 0.05f },
        { "0.25e", 0.25f },
        { "0.25e+x", 0.25f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Neither parameter is set to any expected value, so a case that left them untouched would
        // show up as 0.6.
        setTo (processor.threshold, 0.6f);
        setTo (processor.tspEnabled, 0.6f);

        apply (String ("<LUMORA318SETTINGS threshold=\"") + c.text + "\" tspEnabled=\"" + c.text + "\"/>");
        // Threshold is compared after a trip through its own range conversion. The boolean
        // tspEnabled must keep the raw clamped value, as SwitchesKeepInBetweenValues also shows.
        EXPECT_FLOAT_EQ (valueOf (processor.threshold),
                         processor.threshold->convertTo0to1 (processor.threshold->convertFrom0to1 (c.expected)));
        EXPECT_FLOAT_EQ (valueOf (processor.tspEnabled), c.expected);
    }
}

TEST_F (StateDocument, SwitchesKeepInBetweenValues)
{
    // A switch stores 0.49 as is, while get() reads it as false. At exactly 0.5, get() reads true,
    // so the dividing point counts as on.
    apply ("<LUMORA318SETTINGS pluginEnabled=\"0.49\" uiSkin=\"0.5\"/>");
    EXPECT_FLOAT_EQ (valueOf (processor.pluginEnabled), 0.49f);
    EXPECT_FALSE (processor.pluginEnabled->get());
    EXPECT_TRUE (processor.uiSkin->get());
}

TEST_F (StateDocument, MissingAndUnknownAttributesChangeNothingElse)
{
    setTo (processor.inputGain, 0.3f);
    const auto inputGainBefore = valueOf (processor.inputGain);

    // InputGain differs from the parameter's name only in case and is ignored. pluginVersion and
    // bogus are not parameters. Only threshold may change here.
    apply ("<LUMORA318SETTINGS threshold=\"0.25\" InputGain=\"0.9\" mix=\"0.0\" isPresetB=\"1.0\" "
           "showTooltips=\"0.0\" pluginVersion=\"9\" bogus=\"1\"/>");

    EXPECT_TRUE (sameBits (valueOf (processor.inputGain), inputGainBefore)); // names match with case
    EXPECT_FLOAT_EQ (valueOf (processor.threshold), 0.25f);

    // Private parameters never come from a document.
    EXPECT_FLOAT_EQ (valueOf (processor.mix), 1.0f);
    EXPECT_FLOAT_EQ (valueOf (processor.isPresetB), 0.0f);
    EXPECT_FLOAT_EQ (valueOf (processor.showTooltips), 1.0f);
}

TEST_F (StateDocument, PresetNameFollowsMasterPresetLoaded)
{
    const struct
    {
        const char* attributes;
        const char* expected;
    } cases[] = {
        { "masterPresetLoaded=\"0.0\" presetName=\"Vocal\"", "" },
        { "masterPresetLoaded=\"1.0\" presetName=\"Vocal\"", "Vocal" },
        { "masterPresetLoaded=\"1.0\"", "" },
        { "masterPresetLoaded=\"0.5\" presetName=\"Half &amp; Half\"", "Half & Half" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        // The name is reset before each case so that every expected value, including the empty
        // ones, must be written by the load.
        processor.presetName = "previous";
        apply (String ("<LUMORA318SETTINGS ") + c.attributes + "/>");
        EXPECT_EQ (processor.presetName, c.expected);
    }

    // A document without the switch uses its current value, just set by the previous case.
    setTo (processor.masterPresetLoaded, 1.0f);
    apply ("<LUMORA318SETTINGS presetName=\"Kept\"/>");
    EXPECT_EQ (processor.presetName, "Kept");
}

TEST_F (StateDocument, OnlyTheCurrentSlotIsReplaced)
{
    // Both slots start equal. Their properties hold the default document's texts as strings, not
    // as numbers.
    const auto defaultA = processor.presetTreeA.toXmlString();
    const auto defaultB = processor.presetTreeB.toXmlString();
    ASSERT_EQ (defaultA, defaultB);
    EXPECT_EQ (processor.presetTreeA.getType().toString(), "LUMORA318SETTINGS");
    EXPECT_EQ (processor.presetTreeA.getProperty ("inputGain").toString(), "0.7142857313156128");
    EXPECT_TRUE (processor.presetTreeA.getProperty ("inputGain").isString());

    setTo (processor.isPresetB, 1.0f);
    // With isPresetB on, a load replaces slot B with exactly the document's attributes, so the
    // unknown "extra" is kept and the tree has 2 properties.
    apply ("<LUMORA318SETTINGS threshold=\"0.25\" extra=\"x\"/>");

    EXPECT_EQ (processor.presetTreeA.toXmlString(), defaultA);
    EXPECT_EQ (processor.presetTreeB.getNumProperties(), 2);
    EXPECT_EQ (processor.presetTreeB.getProperty ("threshold").toString(), "0.25");

    // The host's save refreshes B with the whole document and still leaves A alone.
    MemoryBlock chunk;
    processor.getStateInformation (chunk);
    EXPECT_EQ (processor.presetTreeA.toXmlString(), defaultA);
    // The save replaces B with the whole document, so it holds all 30 attributes listed in
    // defaultElement, and "extra" is dropped rather than merged.
    EXPECT_EQ (processor.presetTreeB.getNumProperties(), 30);
    EXPECT_EQ (processor.presetTreeB.getProperty ("threshold").toString(), "0.25");
    EXPECT_FALSE (processor.presetTreeB.hasProperty ("extra"));

    // Switching back to A sends the next load to A, and B keeps its 0.25.
    setTo (processor.isPresetB, 0.0f);
    apply ("<LUMORA318SETTINGS threshold=\"0.75\"/>");
    EXPECT_EQ (processor.presetTreeA.getProperty ("threshold").toString(), "0.75");
    EXPECT_EQ (processor.presetTreeB.getProperty ("threshold").toString(), "0.25");
}

TEST_F (StateDocument, RefusedChunksChangeNothing)
{
    setTo (processor.threshold, 0.3f);
    processor.presetName = "mine";

    MemoryBlock valid;
    processor.getStateInformation (valid);

    const String element ("<LUMORA318SETTINGS threshold=\"0.9\" masterPresetLoaded=\"1.0\" presetName=\"x\"/>");
    auto chunkOf = [] (const String& text) { return makeChunk (text, (uint32) text.getNumBytesAsUTF8()); };

    // The chunks are, in order: a header with no text, a different magic, a zero length, a length
    // with its top bit set, text that is not XML, a root of another name, and an element cut off
    // after 20 characters.
    auto eightBytes = makeChunk (String(), 0, false);
    auto wrongMagic = makeChunk (element, (uint32) element.getNumBytesAsUTF8(), true, 0x21324357);
    auto zeroLength = makeChunk (element, 0);
    auto negativeLength = makeChunk (element, 0x80000000u);
    auto notXml = chunkOf ("this is not xml");
    auto wrongRoot = chunkOf ("<Lumora318Prefs uiWidth=\"3\"/>");
    auto cutShort = chunkOf (element.substring (0, 20));

    const StateSnapshot before (processor);

    for (auto* chunk : { &eightBytes, &wrongMagic, &zeroLength, &negativeLength, &notXml, &wrongRoot, &cutShort })
    {
        processor.setStateInformation (chunk->getData(), (int) chunk->getSize());
        EXPECT_TRUE (StateSnapshot (processor) == before) << chunk->toBase64Encoding();
    }

    // A null pointer, a zero size and a negative size must also be refused without touching state.
    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (valid.getData(), 0);
    processor.setStateInformation (valid.getData(), -5);
    EXPECT_TRUE (StateSnapshot (processor) == before);
}

TEST_F (StateDocument, LengthFieldBeyondTheDataIsBoundedByTheData)
{
    // 2 000 bytes of text behind a length field of 10 000, no terminating zero byte.
    String text ("<LUMORA318SETTINGS threshold=\"0.25\"");
    // Spaces pad the text so that, with the closing "/>", it comes to exactly 2000 bytes.
    text += String::repeatedString (" ", 2000 - text.length() - 2) + "/>";
    ASSERT_EQ (text.getNumBytesAsUTF8(), 2000u);

    const auto chunk = makeChunk (text, 10000, false);
    // That is 8 header bytes plus 2000 text bytes, with no terminator. The length field claims 10
    // 000 bytes, but the element must still be read from the bytes that are present.
    ASSERT_EQ (chunk.getSize(), 2008u);

    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_FLOAT_EQ (valueOf (processor.threshold), 0.25f);
}

TEST_F (StateDocument, BrokenUtf8IsRefusedAndNeverReadPastTheChunk)
{
    // Texts and names in any script pass; a broken character anywhere refuses the chunk. The
    // host's buffer holds exactly the chunk's bytes, so the sanitizers see any read past it.
    const struct
    {
        const char* text;
        bool accepted;
    } cases[] = {
        { "<LUMORA318SETTINGS threshold=\"0.25\" presetName=\"\xc3\xa9t\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x8e\xb8\"/>",
          true },
        { "<LUMORA318SETTINGS threshold=\"0.25\"/>\xf0", false },
        { "<LUMORA318SETTINGS threshold=\"0.25\" presetName=\"\xc3\"/>", false },
        { "<LUMORA318SETTINGS threshold=\"0.25\" presetName=\"\xff\xfe\"/>", false },
        { "<LUMORA318SETTINGS threshold=\"0.25\" presetName=\"\x80\"/>", false },
    };

    for (const auto& c : cases)
    {
        // The case index is taken from the pointer difference into the array.
        SCOPED_TRACE (&c - cases);
        setTo (processor.threshold, 0.5f);
        processor.masterPresetLoaded->setValueNotifyingHost (1.0f);

        const auto length = strlen (c.text);
        const auto chunk = makeChunk (c.text, length, (uint32) length + 50, false);
        // The chunk is copied into a heap block of exactly its size, so any read past the end
        // touches memory outside the allocation.
        HeapBlock<char> exact (chunk.getSize());
        memcpy (exact, chunk.getData(), chunk.getSize());

        processor.setStateInformation (exact, (int) chunk.getSize());
        EXPECT_FLOAT_EQ (valueOf (processor.threshold), c.accepted ? 0.25f : 0.5f);
    }

    EXPECT_EQ (processor.presetName, String::fromUTF8 ("\xc3\xa9t\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x8e\xb8"));
}

TEST_F (StateDocument, DiagnosticLinesAreWrittenAsQuoted)
{
    testing::internal::CaptureStderr();
    processor.getStateAsXml (true);
    setTo (processor.isPresetB, 1.0f);
    processor.getStateAsXml (false);
    processor.loadStateFromXml (nullptr, true);
    MemoryBlock chunk;
    processor.setStateInformation (chunk.getData(), 0);
    const auto text = testing::internal::GetCapturedStderr();

    // The lines must match exactly, including the getStateAsXml label on the loading lines.
    EXPECT_EQ (text, "Calling Processor: getStateAsXml - isSavingToPresetFile? true\n"
                     "Saving Preset A ValueTree\n"
                     "Calling Processor: getStateAsXml - isSavingToPresetFile? false\n"
                     "Saving Preset B ValueTree\n"
                     "Calling Processor: getStateAsXml - isLoadingFromPresetFile? true\n"
                     "Calling Processor: getStateAsXml - isLoadingFromPresetFile? false\n");
}

TEST_F (StateDocument, TextsThatCannotBeOurDocumentsAreRefused)
{
    const String withChildren (
        "<LUMORA318SETTINGS threshold=\"0.25\"><a/><b>text</b><!-- note --></LUMORA318SETTINGS>");
    const struct
    {
        String text;
        bool accepted;
    } cases[] = {
        { withChildren, true },
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <LUMORA318SETTINGS threshold=\"0.25\"/>", true },
        { "<!DOCTYPE LUMORA318SETTINGS><LUMORA318SETTINGS threshold=\"0.25\"/>", false },
        { "<LUMORA318SETTINGS threshold=\"0.25\"><?pi x?>text</LUMORA318SETTINGS>", false },
        { "<?xml version=\"1.0\"?><?other?><LUMORA318SETTINGS threshold=\"0.25\"/>", false },
        { "<LUMORA318SETTINGS threshold=\"0.25\">" + String::repeatedString ("<a/>", 62) + "</LUMORA318SETTINGS>",
          true },
        { "<LUMORA318SETTINGS threshold=\"0.25\">" + String::repeatedString ("<a/>", 63) + "</LUMORA318SETTINGS>",
          false },
        // Cut short: the element never closes, though the framework's parser would return it.
        { "<LUMORA318SETTINGS threshold=\"0.25\" ratio=\"0.5\"", false },
        { "<LUMORA318SETTINGS threshold=\"0.25\" ratio=\"0.", false },
        { "<LUMORA318SETTINGS threshold=\"0.25\"/>\r\n \t", true },
        // A byte-order mark in front, once.
        { String::fromUTF8 ("\xef\xbb\xbf<?xml version=\"1.0\"?>\r\n<LUMORA318SETTINGS threshold=\"0.25\"/>"), true },
        { String::fromUTF8 ("\xef\xbb\xbf<LUMORA318SETTINGS threshold=\"0.25\"/>"), true },
        // Valid however it is spelled: quotes of either kind, any order, white space and line
        // breaks around the names and '=', and '=', '>', entities and the other quote in values.
        { "<LUMORA318SETTINGS ratio='0.5' threshold='0.25'/>", true },
        { "<LUMORA318SETTINGS\r\n\tpresetName = 'a=\"b\" > c &amp; &lt;d&gt; &#x41;'\n  threshold\n=\n\"0.25\" />",
          true },
        { "<LUMORA318SETTINGS threshold=\"0.25\" ratio=\"0.5\"></LUMORA318SETTINGS><!-- by hand -->", true },
        // Read only in part: the framework's parser stops at a value out of straight quotes and
        // would apply what came before it.
        { "<LUMORA318SETTINGS threshold=\"0.25\" ratio=0.5/>", false },
        { String::fromUTF8 ("<LUMORA318SETTINGS threshold=\"0.25\" ratio=\xe2\x80\x9c"
                            "0.5\xe2\x80\x9d/>"),
          false },
        { "<LUMORA318SETTINGS threshold=\"0.25\" ratio= />", false },
        { "<LUMORA318SETTINGS threshold=\"0.25\" ratio=0.5><a/></LUMORA318SETTINGS>", false },
        { "<LUMORA318SETTINGS threshold=\"0.25\"/> and more>", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text.substring (0, 100).toStdString());
        const auto xml = Lumora318AudioProcessor::parseXmlDocument (c.text);
        ASSERT_EQ (xml != nullptr, c.accepted);

        // What is accepted is exactly what the framework's parser makes of it.
        if (xml != nullptr)
        {
            // The byte-order mark is removed before the plain parse, so that texts accepted with a
            // mark can still be compared.
            const auto plain = parseXML (c.text.replace (String::charToString ((juce_wchar) 0xfeff), {}));
            ASSERT_NE (plain, nullptr);
            // With false as the second argument, the attributes must also appear in the same
            // order.
            EXPECT_TRUE (xml->isEquivalentTo (plain.get(), false)) << xml->toString().toStdString();
        }

        // Threshold is reset to 0.5 before each case, so a refused chunk shows as 0.5 and an
        // accepted one as 0.25.
        setTo (processor.threshold, 0.5f);
        const auto chunk = makeChunk (c.text, (uint32) c.text.getNumBytesAsUTF8());
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_FLOAT_EQ (valueOf (processor.threshold), c.accepted ? 0.25f : 0.5f);
    }
}
