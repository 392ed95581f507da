#pragma once

#include "tools/host/HostCore.h"

#include <gtest/gtest.h>

// The bundle built by this tree; the build passes the folder of its shared object.
inline juce::File bundlePath() { return juce::File (LUMORA_VST3_BINARY_DIR).getParentDirectory().getParentDirectory(); }

// One freshly loaded instance per test, created through the framework's VST3 hosting.
class LoadedModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        plugin = lumora::host::loadPlugin (bundlePath(), 48000.0, 512, error);
        ASSERT_NE (plugin.instance, nullptr) << error;
    }

    juce::AudioPluginInstance& instance() { return *plugin.instance; }

    lumora::host::LoadedPlugin plugin;
};
