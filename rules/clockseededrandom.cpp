/*
 * Seeds a fresh Mersenne Twister from the clock's tick count on each call and returns one uniform
 * integer from 0 to n - 1.
 */
#include "clockseededrandom.h"

#include <chrono>
#include <random>
#include <stdexcept>

int ClockSeededRandom::draw(int n)
{
    if (n < 1)
        throw std::invalid_argument("a random draw needs at least one outcome");
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::mt19937 generator(static_cast<std::mt19937::result_type>(ticks));
    return std::uniform_int_distribution<int>(0, n - 1)(generator);
}
