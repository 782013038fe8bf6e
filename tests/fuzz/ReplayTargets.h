#pragma once
// The fuzz targets linked into the replay program, each under its own name.
#include <cstddef>
#include <cstdint>

struct ReplayTarget {
    const char* name;
    int (*run)(const std::uint8_t* data, std::size_t size);
};

extern const ReplayTarget replayTargets[];
extern const std::size_t replayTargetCount;
