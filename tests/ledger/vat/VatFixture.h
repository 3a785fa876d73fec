#pragma once

#include "tests/support/StockProgram.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class TDatabase;
class TFTable;

// A new company whose VAT types are a small known set, with a month of documents in every agenda that
// carries VAT (March 2026): cash, bank, internal documents, receivables, invoices in both rates and an EU
// acquisition; the records outside the period or not for the return lie beside them.
class VatFixture : public StockProgram
{
protected:
    static TDatabase &db();
    static void insert(const QString &table, const QVariantMap &values);
    static void addVatTypes();
    static void addDocuments();
    // The rows of a work table in their order, each "Agenda Doklad TypDPH Sazba base-line/tax-line base tax
    // rate VAT-number".
    static QStringList workRows(TFTable &work);

    static QDate day(int d) { return QDate(2026, 3, d); }
    QString workFolder() const { return root.filePath(QStringLiteral("work")); }
};
