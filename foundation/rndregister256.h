#pragma once

#include "foundation/rndgenerator.h"

#include <array>
#include <cstdint>
#include <vector>

// A 256-word exclusive-or shift register, filled bit by bit from an initializer generator.
class RNDRegister256 : public RNDGenerator
{
public:
    // Fills the register from a clone of the initializer; the caller's generator is not touched.
    explicit RNDRegister256(const RNDGenerator& initializer);
    RNDRegister256(const RNDRegister256& other);
    RNDRegister256& operator=(const RNDRegister256&) = delete;
    ~RNDRegister256() noexcept(false) override;

    double next() override;
    void popState() override;
    void pushState() override;
    void setSeed(std::int32_t seed) override;
    RNDGenerator* clone() const override;

private:
    static constexpr int WORD_COUNT = 256;
    using Words = std::array<std::uint32_t, WORD_COUNT>;
    struct State
    {
        std::int32_t index;
        Words words;
    };

    bool invariant() const;
    void fill();

    RNDGenerator* mInitializer; // owned
    std::int32_t mIndex;
    Words mWords;
    std::vector<State> mStateStack;
};
