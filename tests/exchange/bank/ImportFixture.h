#pragma once

#include "tests/ledger/AgendaFixture.h"

#include <QStringList>

// Bank statements with the program's posting engine behind them, as the statement import finds them:
// series "BU" kept for the own account 19-2000145399 of bank 0800 (its homebanking in the format
// Format), the receivable FV001 of 1000.00 with variable symbol 2026001 settled by kind "UHR"
// (221000/311000), and the kinds PRI and VYD.
class ImportFixture : public AgendaFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    void ownAccount(const QString &format, const QString &kodBanky = QStringLiteral("0800"),
                    const QString &baUcet = QStringLiteral("19-2000145399"));
    // A file of the lines written into the test's folder, in code page 1250; its path.
    QString writeFile(const QString &name, const QStringList &lines);
    // The statement, lines, series, journal and receivables tables, for a before-and-after comparison.
    QStringList state();
    // Every statement's stored totals are those of its stored lines.
    void expectTotalsOfLines();
    QString text(const QString &sql, const QVariantList &params = {});
    double number(const QString &sql, const QVariantList &params = {});

    static const QString Own16; // the own account in sixteen digits
};
