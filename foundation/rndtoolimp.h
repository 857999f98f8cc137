#pragma once

#include "foundation/rndgenerator.h"
#include "foundation/rndtool.h"

#include <cstdint>

// Ways of drawing a Gaussian deviate; the valid ones lie strictly between the least and the largest.
constexpr std::int32_t LEAST_GAUSSEAN_METHOD = 0;
constexpr std::int32_t BOX_MULLER_METHOD = 1;
constexpr std::int32_t POLAR_METHOD = 2;
constexpr std::int32_t LARGEST_GAUSSEAN_METHOD = 3;

// The random tool over one generator of its own.
class RNDToolImp : public RNDTool
{
public:
    // Draws from a clone of the generator; the caller keeps its own.
    RNDToolImp(const RNDGenerator& generator, std::int32_t gausseanMethod);
    RNDToolImp(const RNDToolImp& other);
    RNDToolImp& operator=(const RNDToolImp&) = delete;
    ~RNDToolImp() noexcept(false) override;

    double gaussian(double mean, double deviation) override;
    void popState() override;
    bool chance(double p) override;
    void pushState() override;
    void setSeed(double seed) override;
    double uniformReal(double low, double high) override;
    std::int32_t uniformInteger(std::int32_t low, std::int32_t high) override;
    RNDTool* clone() const override;

private:
    bool invariant() const;
    double standardBoxMuller();
    double standardPolar();

    RNDGenerator* mGenerator; // owned
    std::int32_t mGausseanMethod;
};
