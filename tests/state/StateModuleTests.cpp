// State through the real module boundary: the built bundle, loaded as a DAW loads it, saves its
// state into the host's chunk and a fresh instance restores it.

#include "tests/module/ModuleFixture.h"

using namespace juce;
using namespace lumora::host;

namespace
{
// A bitwise comparison, stricter than ==: matching NaNs compare equal, while -0 and +0 differ.
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

} // namespace

TEST_F (LoadedModule, StateRestoredIntoAFreshInstanceIsIdentical)
{
    // Away from the defaults, so a restore that did nothing would show.
    const std::pair<const char*, float> changes[] = {
        { "inputGain", 0.25f }, { "threshold", 0.8f },     { "ratio", 0.6f },  { "sidechainHFHz", 0.5f },
        { "gEQgain3", 0.125f }, { "pluginEnabled", 0.0f }, { "uiSkin", 1.0f }, { "masterPresetLoaded", 1.0f },
    };

    // Each change must be accepted by name before the state is saved.
    for (const auto& [name, value] : changes)
        ASSERT_TRUE (setParameter (instance(), name, value)) << name;

    // One block is processed before saving, so the saved state comes from an instance that has
    // run.
    render (instance(), makeSine (2, 512, 48000.0, 1000.0, -20.0f), {});

    MemoryBlock saved;
    instance().getStateInformation (saved);

    auto unitState = unitStateInside (saved);
    ASSERT_NE (unitState, nullptr);
    EXPECT_EQ (unitState->getTagName(), "LUMORA318SETTINGS");
    // The exact strings pin down how values are written. Note that uiSkin appears as "1.0", not
    // "1".
    EXPECT_EQ (unitState->getStringAttribute ("inputGain"), "0.25");
    EXPECT_EQ (unitState->getStringAttribute ("sidechainHFHz"), "0.5");
    EXPECT_EQ (unitState->getStringAttribute ("uiSkin"), "1.0");

    String error;
    // A second instance loaded from the same bundle, as a host would load it, with no state of its
    // own yet.
    auto fresh = loadPlugin (bundlePath(), 48000.0, 512, error);
    ASSERT_NE (fresh.instance, nullptr) << error;
    fresh.instance->setStateInformation (saved.getData(), (int) saved.getSize());

    const auto& before = instance().getParameters();
    const auto& after = fresh.instance->getParameters();
    ASSERT_EQ (before.size(), after.size());

    // Parameters are matched by index: same names in the same order, and bit-identical values.
    for (int i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ (after[i]->getName (128), before[i]->getName (128));
        EXPECT_TRUE (sameBits (after[i]->getValue(), before[i]->getValue()))
            << before[i]->getName (128) << ": " << after[i]->getValue() << " vs " << before[i]->getValue();
    }

    MemoryBlock restored;
    fresh.instance->getStateInformation (restored);
    // Saving the restored instance must reproduce the original chunk byte for byte.
    EXPECT_TRUE (restored == saved);

    auto restoredState = unitStateInside (restored);
    ASSERT_NE (restoredState, nullptr);
    EXPECT_TRUE (restoredState->isEquivalentTo (unitState.get(), false));
}

TEST_F (LoadedModule, DamagedHostStateLeavesTheInstanceAsItWas)
{
    ASSERT_TRUE (setParameter (instance(), "threshold", 0.8f));

    MemoryBlock saved;
    instance().getStateInformation (saved);

    // The unit's block replaced by one with the wrong magic inside otherwise valid framing.
    auto head = AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (head, nullptr);
    auto* component = head->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);

    MemoryBlock bytes;
    ASSERT_TRUE (bytes.fromBase64Encoding (component->getAllSubText()));
    auto* raw = static_cast<char*> (bytes.getData());

    // Checks every offset where four bytes fit and breaks each match by changing its first byte.
    // The rest of the block and the framing stay valid.
    for (size_t i = 0; i + 4 <= bytes.getSize(); ++i)
        if (memcmp (raw + i, "VC2!", 4) == 0)
            raw[i] = 'X';

    component->deleteAllTextElements();
    component->addTextElement (bytes.toBase64Encoding());
    MemoryBlock damaged;
    // Repacks the wrapper, so only the inner magic is wrong.
    AudioProcessor::copyXmlToBinary (*head, damaged);

    String error;
    auto fresh = loadPlugin (bundlePath(), 48000.0, 512, error);
    ASSERT_NE (fresh.instance, nullptr) << error;

    MemoryBlock freshState;
    fresh.instance->getStateInformation (freshState);

    fresh.instance->setStateInformation (damaged.getData(), (int) damaged.getSize());

    MemoryBlock afterDamage;
    fresh.instance->getStateInformation (afterDamage);
    // The damaged restore must leave the fresh instance's state exactly as it saved before the
    // restore.
    EXPECT_TRUE (afterDamage == freshState);
}
