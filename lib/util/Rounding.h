#pragma once

// Rounding of amounts. Computations run in long double (80-bit extended on x86), so that the
// representation error of a decimal fraction such as 2.675 is absorbed by a tolerance of about
// 15 significant digits and the value rounds as a bookkeeper wrote it.
//
// Order is the power of ten of the step: 0 whole numbers, -2 hundredths, 2 hundreds.

// The whole part of X, moved one unit away from zero when the fraction lies so close to the next
// whole number that the difference can only be representation error.
long double TruncTolerant(long double x);

// A whole number, halves away from zero.
long double RoundHalfAway(long double x);

// X rounded half away from zero to a multiple of 10^Order; Order -5 rounds to halves (0.5).
// An Order outside -20 ... 20 throws ERangeError.
long double RoundEx(int order, long double x);

// X rounded away from zero to a multiple of 10^Order; a remainder within the tolerance counts as
// none. Order must lie within -20 ... 20 (not checked; -5 is an ordinary power here).
long double RoundUpEx(int order, long double x);

// X cut toward zero to a multiple of 10^Order, with the same tolerance. Order as for RoundUpEx.
long double RoundDownEx(int order, long double x);
