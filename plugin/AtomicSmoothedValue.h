#pragma once

#include <atomic>
#include <cmath>

// A linear smoother with the framework's SmoothedValue semantics whose fields are atomics, so the
// audio thread can set its target once per block while the editor's meter timer advances it and
// reads it on the message thread, with no lock between them.
class AtomicSmoothedValue
{
public:
    void reset (int numSteps) noexcept
    {
        stepsToTarget.store (numSteps);
        setCurrentAndTargetValue (target.load());
    }

    void setCurrentAndTargetValue (float newValue) noexcept
    {
        target.store (newValue);
        currentValue.store (newValue);
        countdown.store (0);
    }

    void setTargetValue (float newValue) noexcept
    {
        if (newValue == target.load())
            return;

        const int steps = stepsToTarget.load();

        if (steps <= 0)
        {
            setCurrentAndTargetValue (newValue);
            return;
        }

        target.store (newValue);
        countdown.store (steps);
        step.store ((newValue - currentValue.load()) / (float) steps);
    }

    float getNextValue() noexcept
    {
        if (countdown.load() <= 0)
            return target.load();

        const int remaining = countdown.load() - 1;
        countdown.store (remaining);

        if (remaining > 0)
            currentValue.store (currentValue.load() + step.load());
        else
            currentValue.store (target.load());

        return currentValue.load();
    }

    float getCurrentValue() const noexcept { return currentValue.load(); }
    float getTargetValue() const noexcept { return target.load(); }
    bool isSmoothing() const noexcept { return countdown.load() > 0; }
    int getRampLengthInSteps() const noexcept { return stepsToTarget.load(); }

private:
    std::atomic<float> currentValue { 0.0f }, target { 0.0f }, step { 0.0f };
    std::atomic<int> countdown { 0 }, stepsToTarget { 0 };
};
