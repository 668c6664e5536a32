#pragma once
// How far the frame clock of one run may go, for --seconds and a script's times: about 31 years,
// beyond any run, and far inside what the clocks' conversions of seconds can take.
namespace pounce {

inline constexpr double kMaxRunSeconds = 1e9;

}  // namespace pounce
