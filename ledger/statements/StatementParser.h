#pragma once

#include "ledger/statements/StatementLexer.h"

#include <memory>

// One node of a parsed formula: constants and names are leaves; an operator holds its operands (a sign or
// "^" only the right one); "A.B" is a "." node over A and the tree of B; "F(args)" a "(" node over F and
// the arguments, several of them nested to the right under "," nodes; "name..c" a ".." node.
struct TEvalNode
{
    TToken Token;
    std::unique_ptr<TEvalNode> Left;
    std::unique_ptr<TEvalNode> Right;
};

struct TParseResult
{
    std::unique_ptr<TEvalNode> Tree; // none for an empty formula or after an error
    bool Error = false;
    QStringList Messages; // what the user is to be shown, in order
};

// Parses one formula. A formula of spaces and comments only is empty: no tree and no error.
TParseResult ParseStatementFormula(const QString &text);
