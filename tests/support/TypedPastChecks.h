#pragma once

#include <functional>

class TDataSet;

// Runs Type with the field validations of DataSet parked, so that the values it sets are typed as a
// program writes them, past the fields' own checks; they are back afterwards, also after an exception.
void TypedPastChecks(TDataSet &dataSet, const std::function<void()> &type);
