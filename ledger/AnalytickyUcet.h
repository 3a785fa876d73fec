#pragma once

#include <QString>

// An account of the chart is analytic when anything but blanks follows its three-character synthetic part.
bool IsAnalytickyUcet(const QString &ucet);
