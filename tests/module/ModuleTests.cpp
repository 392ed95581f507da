// Tests across the real module boundary: the built bundle is scanned and instantiated through the
// framework's VST3 hosting, as a DAW would, and its factory is read through its own export.

#include "tests/common/RegisteredParameters.h"
#include "tests/module/ModuleFixture.h"

using namespace juce;
using namespace lumora::host;

TEST (ModuleFactory, ReportsVendorClassesAndIdentifiers)
{
    FactoryReport report;
    String error;
    // Reads the factory through the bundle's own export instead of the framework's hosting.
    ASSERT_TRUE (readFactory (bundlePath(), report, error)) << error;

    EXPECT_EQ (report.vendor, "Tirvel");
    EXPECT_TRUE (report.url.isNotEmpty());
    EXPECT_TRUE (report.email.contains ("@"));
    EXPECT_EQ (report.flags, 16); // kUnicode

    // One class is the processor and the other the controller, in the order of the two arrays
    // below.
    ASSERT_EQ (report.classes.size(), 2);

    // 'VST' or 'VSE', the four characters of T318, then "lumora mx" in lower case.
    const char* expectedIds[] = { "565354"
                                  "54333138"
                                  "6C756D6F7261206D78",
                                  "565345"
                                  "54333138"
                                  "6C756D6F7261206D78" };
    const char* expectedCategories[] = { "Audio Module Class", "Component Controller Class" };

    for (int i = 0; i < 2; ++i)
    {
        const auto& c = report.classes.getReference (i);
        SCOPED_TRACE (c.category.toStdString());
        // Each class id is compared as a hex string against the array above, in order.
        EXPECT_EQ (c.classId, expectedIds[i]);
        EXPECT_EQ (c.category, expectedCategories[i]);
        EXPECT_EQ (c.name, "Lumora MX-318");
        EXPECT_EQ (c.subCategories, "Fx|Dynamics");
        EXPECT_EQ (c.vendor, "Tirvel");
        EXPECT_EQ (c.version, "1.0.1");
        EXPECT_EQ (c.sdkVersion, "VST 3.7.2");
        // 0x7fffffff is the VST3 value for "many instances".
        EXPECT_EQ (c.cardinality, 0x7fffffff);
        EXPECT_EQ (c.classFlags, 0u);
    }
}

TEST_F (LoadedModule, DescribesItselfToTheHost)
{
    const auto& d = plugin.description;
    EXPECT_EQ (d.name, "Lumora MX-318");
    EXPECT_EQ (d.manufacturerName, "Tirvel");
    EXPECT_EQ (d.category, "Fx|Dynamics");
    EXPECT_EQ (d.version, "1.0.1");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (instance().getName(), "Lumora MX-318");
}

TEST_F (LoadedModule, PublishesTwentyEightParametersAndTheHostBypass)
{
    const auto& params = instance().getParameters();
    // 28 registered parameters plus the host bypass in the last slot.
    ASSERT_EQ (params.size(), 29);

    // The host index must follow registeredParameterIds exactly.
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ (params[i]->getName (128), registeredParameterIds[i]) << "host index " << i;

    ASSERT_NE (instance().getBypassParameter(), nullptr);
    EXPECT_EQ (instance().getBypassParameter(), params[28]);
    EXPECT_EQ (params[0]->getLabel(), "Input Gain");
    // The current value of parameter 3 must format with three decimals.
    EXPECT_EQ (params[3]->getText (params[3]->getValue(), 32), "0.020");
}

TEST_F (LoadedModule, AcceptsMatchingMonoOrStereoOnly)
{
    const auto mono = AudioChannelSet::mono(), stereo = AudioChannelSet::stereo();
    const struct
    {
        AudioChannelSet in, out;
        bool accepted;
    } cases[] = {
        { mono, mono, true },
        { stereo, stereo, true },
        { mono, stereo, false },
        { stereo, mono, false },
        { AudioChannelSet::create5point1(), AudioChannelSet::create5point1(), false },
    };

    for (const auto& c : cases)
    {
        AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        // Only identical mono or stereo input and output layouts are accepted.
        EXPECT_EQ (instance().checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST_F (LoadedModule, HasOneNamelessProgram)
{
    const auto lists = readProgramLists (instance());
    ASSERT_EQ (lists.size(), 1);
    // One program list holding a single empty name.
    EXPECT_EQ (lists[0], StringArray (""));

    // No program-change parameter, so the host lists no programs of its own.
    EXPECT_EQ (instance().getNumPrograms(), 0);
    EXPECT_EQ (instance().getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (instance().acceptsMidi());
}
