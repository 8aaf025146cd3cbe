#pragma once

// The form of the game's sounds, as the build makes them and the game plays
// them: 16-bit signed little-endian samples, one channel.
namespace SoundFormat {
constexpr int Rate = 48000;   // samples a second
constexpr int Channels = 1;
constexpr int BytesPerSample = 2;
} // namespace SoundFormat
