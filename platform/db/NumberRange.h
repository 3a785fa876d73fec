#pragma once

// The largest number a number field keeps: beyond 2^53 hundredths a double no longer holds an amount to
// the haléř. A number field refuses what lies beyond it, and what is not finite; a reader of a file or a
// pack refuses such a number before it reaches a field, naming where it stood.
inline constexpr double kLargestFieldNumber = 9007199254740991.0 / 100;
