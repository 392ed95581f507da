// Test entry point shared by every suite that touches the framework: one message manager for the
// whole run, a private home folder so that nothing reaches the real user's music and preference
// folders, and every framework assertion (in a debug build) a failure.

#include "tools/host/X11Display.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <iostream>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
std::atomic<bool> testsRunning { false };

// The framework reports assertions through the current logger. Inside a test one fails that test;
// outside (the leak counters report at static destruction) it fails the whole program.
class AssertionsFail : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        std::cerr << message << std::endl;

        if (! message.startsWith ("JUCE Assertion failure"))
            return;

        if (testsRunning)
            ADD_FAILURE() << message;
        else
            std::_Exit (EXIT_FAILURE);
    }
};
} // namespace

int main (int argc, char** argv)
{
    lumora::x11::prepareForThreadsAndTolerateErrors();

    char pattern[] = "/tmp/lumora-test-home-XXXXXX";

    if (const char* home = mkdtemp (pattern))
        setenv ("HOME", home, 1);

    testing::InitGoogleTest (&argc, argv);

    // Never deleted: the leak counters still report after main has returned.
    juce::Logger::setCurrentLogger (new AssertionsFail());

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        testsRunning = true;
        result = RUN_ALL_TESTS();
        testsRunning = false;

#if defined(__SANITIZE_ADDRESS__)
        // While the X connection and the OpenGL driver are still loaded: once they are gone their
        // own allocations can no longer be told apart from ours.
        __lsan_do_leak_check();
#endif

        juce::DeletedAtShutdown::deleteAll();
    }

    juce::File (pattern).deleteRecursively();
    return result;
}
