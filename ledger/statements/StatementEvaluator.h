#pragma once

#include "ledger/statements/StatementParser.h"
#include "ledger/statements/StatementSymbols.h"
#include "ledger/statements/StatementValue.h"

bool IsUcetSymbol(const QString &text);
bool IsRadekSymbol(const QString &text);

struct TRowReference
{
    QString StatementId;
    QString Row;
    bool Last = false;
    QString FullText; // "RP5.R10", "RP5.R10.LAST" for messages
};

// Whether the tree names a row: N, N.LAST, S.N or S.N.LAST, N being a row symbol.
bool AnalyzeRowReference(const TStatementScope &scope, const TEvalNode &tree, TRowReference &reference);

// Checks the tree against the scope before anything is computed; raises with the reason. Dependencies
// receives the rows of this statement to compute first; references to rows set RefersToRows; notes
// that do not stop the computation are appended to Warnings.
void CheckExpression(const TStatementScope &scope, const TEvalNode &tree, QStringList &dependencies, bool &refersToRows,
                     QStringList &warnings);

// As CheckExpression, with the error put as the user is shown it: false and Error set.
bool CheckRowExpression(const TStatementScope &scope, const TEvalNode &tree, QStringList &dependencies,
                        bool &refersToRows, QStringList &warnings, const QString &rowTitle, QString &error);

// Computes the tree; errors (a division by zero, a bad conversion) propagate. With PerAccountThousands
// every account figure and range sum is taken in thousands.
TStatementValue EvaluateExpression(const TStatementScope &scope, const TEvalNode &tree, bool perAccountThousands);

// As EvaluateExpression; an error becomes an empty result with its text in Error.
TStatementValue EvaluateRowExpression(const TStatementScope &scope, const TEvalNode &tree, bool perAccountThousands,
                                      QString &error);
