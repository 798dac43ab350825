#pragma once

#include "GameHost.h"

#include <cstdint>

// A host that draws nothing, shows nothing and has no timer: for playing the engine on
// its own, in tests, benchmarks and tools. Allocates nothing.
class NullHost final : public GameHost {
public:
    void GlassChanged() override {}
    void InvalidateShown() override {}
    void ShowGameOver() override {}
    void EnterIdle() override {}
    void EnableTimer(bool) override {}
    void SetTickInterval(std::uint16_t) override {}
};
