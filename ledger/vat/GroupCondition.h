#pragma once

#include "lib/util/SqlText.h"
#include "platform/sys/Exception.h"

#include <QString>

// A condition the group cannot use: it lies outside what a group may say.
class EGroupCondition : public Exception
{
public:
    using Exception::Exception;
};

// A record group's stored condition over the columns of the VAT records work table, parsed into SQL whose
// values are all bound: the stored text never reaches the statement, only the column names and operators
// it was read as. The conditions a group may say:
//   condition := term { OR term }        term := factor { AND factor }
//   factor    := NOT factor | "(" condition ")" | predicate
//   predicate := operand compare operand | operand [NOT] IN "(" literal { "," literal } ")"
//              | operand IS [NOT] NULL | operand [NOT] LIKE text | operand [NOT] BETWEEN literal AND literal
//              | Boolean column
//   operand   := column | COALESCE "(" column "," literal ")" | literal
//   literal   := 'text' | "text" | number | TRUE | FALSE
// A blank text column reads as '' (as the tables keep blank text); a date column compares with a date given
// as text (2026-03-31, 31.3.2026 or 03/31/2026). Anything else throws EGroupCondition saying what.
TSqlText ParseGroupCondition(const QString &condition);
