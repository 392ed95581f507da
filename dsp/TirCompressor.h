#pragma once

// Placeholder until the gain computer lands.
template <typename SampleType>
class TirCompressor
{
};
