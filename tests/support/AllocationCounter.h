#pragma once

// Counts the heap allocations and deallocations made between its construction and Stop().
// The global operator new and delete, in all their forms, are replaced by versions that
// count while a region is open and otherwise behave as usual (malloc and free
// underneath); the replacement comes with AllocationCounter.cpp and affects the whole
// binary, so a test that links it is an executable of its own. GoogleTest allocates too:
// only the region counts, and nothing inside a region should use its assertions.
//
// Under AddressSanitizer the replacement still applies: a definition in the executable
// takes precedence over the sanitizer runtime's operator new, and malloc and free
// underneath are still the sanitizer's, so leaks and bad accesses are still caught.
class MeasuredRegion {
public:
    MeasuredRegion();
    ~MeasuredRegion();
    MeasuredRegion(const MeasuredRegion&) = delete;
    MeasuredRegion& operator=(const MeasuredRegion&) = delete;

    void Stop();
    static long Allocations();
    static long Deallocations();
};
