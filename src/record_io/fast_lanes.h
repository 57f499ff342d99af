#pragma once
// The switch of the fast lanes: the shortcuts that recognise the common record
// shapes and give exactly what the general path gives for them. It is the
// setting of the record-layer session bound to the calling thread
// (RecordIoSettings::fast_lanes). Off, every record takes the general path
// (the same bytes, slower); the differential fuzz targets and the second run
// of the end-to-end cases compare both.
namespace precipconv {

bool fast_lanes_on();

}  // namespace precipconv
