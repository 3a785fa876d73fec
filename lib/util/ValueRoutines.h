#pragma once

#include <QString>
#include <algorithm>
#include <cmath>

// Typed minimum, maximum and if-then-else; both branches of the Iif routines are evaluated.

inline int IntMin(int a, int b)
{
    return std::min(a, b);
}
inline int IntMax(int a, int b)
{
    return std::max(a, b);
}
inline double DoubleMin(double a, double b)
{
    return std::min(a, b);
}
inline double DoubleMax(double a, double b)
{
    return std::max(a, b);
}
inline long double ExtendedMin(long double a, long double b)
{
    return std::min(a, b);
}
inline long double ExtendedMax(long double a, long double b)
{
    return std::max(a, b);
}

// A when A is greater than B by case-sensitive ordinal comparison, else B.
inline QString StrMax(const QString &a, const QString &b)
{
    return QString::compare(a, b) > 0 ? a : b;
}

inline int IifInt(bool cond, int a, int b)
{
    return cond ? a : b;
}
inline double IifFloat(bool cond, double a, double b)
{
    return cond ? a : b;
}
inline QString IifStr(bool cond, const QString &a, const QString &b)
{
    return cond ? a : b;
}

inline bool Implies(bool a, bool b)
{
    return !a || b;
}
inline bool SameBool(bool a, bool b)
{
    return a == b;
}

template <class T>
bool IsAssigned(const T *p)
{
    return p != nullptr;
}

// The whole part of X, toward zero.
inline double FloatIntPart(double x)
{
    return std::trunc(x);
}
