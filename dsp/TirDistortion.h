#pragma once

// Placeholder until the tube stage lands.
template <typename SampleType>
class TirDistortion
{
};
