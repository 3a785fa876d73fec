#pragma once

#include <QString>

// The calculator's arithmetic: numbers with a decimal point (or the Czech decimal comma), the four
// operations with the usual precedence, unary signs and parentheses. Errors are Czech texts the
// calculator shows after "Chyba: ".
struct TCalcResult
{
    bool Ok = false;
    double Value = 0;
    QString Error;
};

TCalcResult EvaluateExpression(const QString &text);

// The value as the expression line shows it: general format, Czech decimal comma.
QString FormatCalcValue(double value);
// The line read as a number; 0 when it is not one.
double CalcLineValue(const QString &text);
