#pragma once
// The source of the colour draw: uniform numbers in [0, 1), reseeded from the
// clock. The window uses StdRandom; tests inject their own sequences.

#include <cstdint>
#include <random>

namespace core {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seed(std::uint32_t seed) = 0;
    // Uniform in [0, 1). The draw tolerates an exact 1.0 all the same.
    virtual float next() = 0;
};

class StdRandom final : public RandomSource {
public:
    explicit StdRandom(std::uint32_t seed = 0) : engine_(seed) {}
    void seed(std::uint32_t seed) override { engine_.seed(seed); }
    float next() override { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_); }

private:
    std::mt19937 engine_;
};

}  // namespace core
