#pragma once
// The switch of the fast lanes: the shortcuts that recognise the common record
// shapes and give exactly what the general path gives for them. Off, every
// record takes the general path (the same bytes, slower); the differential
// fuzz targets and the second run of the end-to-end cases compare both.
namespace precipconv {

// On unless turned off on this thread.
bool fast_lanes_on();
void set_fast_lanes_on(bool on);

}  // namespace precipconv
