#pragma once

#include "office/tskp/FilledForm.h"

#include <QDateTime>

#include <optional>

class TdmK;

// Stores a form filled in the form-filling program into the company's tax-form register, as one unit
// of work: a new row under the register's next key when no key is given, else the row of the key.
// Answers the row's key. Throws Exception when the row cannot be written (nothing is stored then).
int StoreFilledForm(TdmK &dm, const TFilledForm &form, std::optional<int> klic, const QDateTime &now);

// The same, with a failure shown as the error of the form's creation; none then.
std::optional<int> StoreFilledFormOrSay(TdmK &dm, const TFilledForm &form, std::optional<int> klic,
                                        const QDateTime &now);
