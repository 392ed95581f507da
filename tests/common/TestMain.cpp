// Test entry point shared by every suite that touches the framework: one message manager for the
// whole run, and a private home folder so that nothing reaches the real user's music and
// preference folders.

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    char pattern[] = "/tmp/lumora-test-home-XXXXXX";

    if (const char* home = mkdtemp (pattern))
        setenv ("HOME", home, 1);

    testing::InitGoogleTest (&argc, argv);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
        juce::DeletedAtShutdown::deleteAll();
    }

    juce::File (pattern).deleteRecursively();
    return result;
}
