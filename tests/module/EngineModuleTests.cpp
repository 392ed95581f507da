// The audio engine seen from a host: latency, compression of a rendered sine, and both bypasses.

#include "tests/module/ModuleFixture.h"

using namespace juce;
using namespace lumora::host;

namespace
{
// Render settings at 48 kHz with the given block size. The default of 512 matches the size the
// instance is loaded with.
RenderOptions options48k (int block = 512)
{
    RenderOptions o;
    o.sampleRate = 48000.0;
    o.blockSize = block;
    return o;
}
} // namespace

TEST_F (LoadedModule, CompressesALoudSineAndLeavesAQuietOneAlone)
{
    // 96000 samples at 48 kHz is two seconds.
    const auto loud = makeSine (2, 96000, 48000.0, 1000.0, 0.0f);
    const auto loudOut = render (instance(), loud, options48k());
    const int latency = instance().getLatencySamples();
    EXPECT_GT (latency, 0); // the default online quality oversamples twice

    // Steady state: the +8 dB input stage drives the sine well over the 0 dB threshold.
    const auto change = rmsDb (loudOut, 0, 48000) - rmsDb (loud, 0, 48000);
    // The loud sine must drop by more than 3 dB but less than 9 dB.
    EXPECT_LT (change, -3.0f);
    EXPECT_GT (change, -9.0f);
    // Both channels must be compressed alike, to within 0.01 dB.
    EXPECT_NEAR (rmsDb (loudOut, 1, 48000), rmsDb (loudOut, 0, 48000), 0.01f);

    const auto quiet = makeSine (2, 96000, 48000.0, 1000.0, -40.0f);
    const auto quietOut = render (instance(), quiet, options48k());
    // Well below the threshold, the level must stay within 0.1 dB.
    EXPECT_NEAR (rmsDb (quietOut, 0, 48000), rmsDb (quiet, 0, 48000), 0.1f);
}

TEST_F (LoadedModule, InternalBypassIsTheInputDelayedByTheLatency)
{
    // Turns the plug-in's own enable parameter off, as opposed to the host bypass tested next.
    ASSERT_TRUE (setParameter (instance(), "pluginEnabled", 0.0f));

    const auto input = makeSine (2, 48000, 48000.0, 997.0, -3.0f);
    // A 256-sample block, unlike the 512 the instance was loaded with.
    const auto out = render (instance(), input, options48k (256));
    const int latency = instance().getLatencySamples();
    ASSERT_GT (latency, 0);

    // From the latency onward, each output sample must equal the input shifted by exactly the
    // latency. The first latency samples are not checked.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = latency; i < out.getNumSamples(); ++i)
            ASSERT_EQ (out.getSample (ch, i), input.getSample (ch, i - latency)) << ch << ":" << i;
}

TEST_F (LoadedModule, HostBypassPassesTheInputUnchanged)
{
    auto* bypass = instance().getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    bypass->setValueNotifyingHost (1.0f);

    const auto input = makeSine (2, 48000, 48000.0, 997.0, -3.0f);
    const auto out = render (instance(), input, options48k (256));

    // The check starts at sample 0, so the host bypass must add no delay at all.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < out.getNumSamples(); ++i)
            ASSERT_EQ (out.getSample (ch, i), input.getSample (ch, i)) << ch << ":" << i;
}

TEST_F (LoadedModule, MonoRendersThroughOneChannel)
{
    ASSERT_TRUE (setChannelLayout (instance(), 1));
    const auto input = makeSine (1, 48000, 48000.0, 1000.0, 0.0f);
    const auto out = render (instance(), input, options48k());
    // A mono 0 dB sine must still lose more than 3 dB.
    EXPECT_LT (rmsDb (out, 0, 24000), rmsDb (input, 0, 24000) - 3.0f);
}

TEST (ModuleLatency, FollowsTheRememberedOnlineQuality)
{
    // The quality is private to the unit; a host sees it through the latency, and the user sets
    // it once in the preferences, which every new instance reads.
    const auto prefs =
        File::getSpecialLocation (File::userHomeDirectory)
            .getChildFile ("Music/Audio Music Apps/Plug-In Settings/Tirvel/Preferences/lumora318_prefs.xml");
    int latencies[3] = {};

    // oversamplingOnline is written as (quality - 1) * 0.5, which gives 0, 0.5 and 1 for qualities
    // 1 to 3.
    for (int quality = 1; quality <= 3; ++quality)
    {
        ASSERT_TRUE (prefs.getParentDirectory().createDirectory());
        ASSERT_TRUE (
            prefs.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Lumora318Prefs oversamplingOnline=\""
                                   + String ((quality - 1) * 0.5) + "\"/>\n"));
        String error;
        // A new instance per quality, since each new instance reads the preferences.
        auto plugin = loadPlugin (bundlePath(), 48000.0, 512, error);
        ASSERT_NE (plugin.instance, nullptr) << error;

        // A short render runs before the latency is read.
        render (*plugin.instance, makeSine (2, 4096, 48000.0, 1000.0, -6.0f), options48k());
        latencies[quality - 1] = plugin.instance->getLatencySamples();
    }

    // The lowest quality adds no latency, and each higher quality adds more.
    EXPECT_EQ (latencies[0], 0);
    EXPECT_GT (latencies[1], 0);
    EXPECT_GT (latencies[2], latencies[1]);
}
