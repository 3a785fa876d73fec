/*
 * Supplies the fixed pack that the tests of this directory read, edit and compare. SampleWriter
 * overrides the value methods of TQXMLDocument, which ask it for the content of each part, and
 * answers from the public numbers document and row. Whoever drives it sets document before
 * AddDocument, while row is advanced by WriteRows itself. The values are lists by position, so
 * their length and order matter, and a place left empty stands for a value not given.
 */
#pragma once

#include "exchange/xml/TQXMLDocument.h"

#include <QString>

// Decodes UTF-8, which the Czech literals of the tests need; decoding them as Latin-1 would garble
// the accented letters.
inline QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// A pack of fixed values: the first document has two items and every optional value, the second none.
class SampleWriter : public TQXMLDocument
{
public:
    // Selects the document to write: 1 is the invoice, and the methods below treat any other
    // number as the order.
    int document = 0;
    // The item being written, counted from 1; GetRowValues reads it.
    int row = 0;
    using TQXMLDocument::WriteRow;

protected:
    void WriteRows() override
    {
        TQXMLDocument::WriteRows();
        if (document == 1)
            for (row = 1; row <= 2; ++row)
                WriteRow();
    }
    void GetSourceValues(QString &vendor, QString &product, QString &version) override
    {
        vendor = u8("Tovrel");
        product = u8("Tovrel účetnictví");
        version = u8("1.0");
    }
    // Fourteen values in both cases. The first item adds up: a price of 10.00 plus 0.50 makes
    // 10.50, two of them 21.00, and 21 % of that is the 4.41. The second is 100.00 at a rate of 0.
    QStringList GetRowValues() override
    {
        if (row == 1)
            return {u8("HL"),   u8("ZBOZI-1"), u8("8590001"), QString(),     u8("Šroub <M6> & matice"),
                    u8("2.00"), u8("ks"),      u8("10.00"),   u8("0.50"),    u8("0.00"),
                    u8("10.50"), u8("21.00"),  u8("21.00"),   u8("4.41")};
        return {QString(), QString(), QString(), QString(), u8("Doprava"), u8("1.00"), QString(), u8("100.00"),
                QString(), QString(), QString(), u8("100.00"), u8("0.00"), u8("0.00")};
    }
    QStringList GetDocumentHeaderValues() override
    {
        if (document == 1)
            return {u8("2026001"), u8("Invoice"), u8("FAKTURA - daňový doklad"), u8("OBJ7"), u8("Order")};
        return {u8("2026002"), u8("Order"), u8("Objednávka"), QString(), QString()};
    }
    void GetTexts(QString &textAbove, QString &textBelow) override
    {
        textAbove = document == 1 ? u8("Fakturujeme Vám:\nza zboží") : QString();
        textBelow.clear();
    }
    // Used for both documents. 121.00 + 4.41 make 125.41, and the rounding of -0.41 leads to
    // 125.00.
    QStringList GetTotalsValues() override
    {
        return {u8("2"),      u8("2"),      QString(),    QString(),    u8("121.00"), u8("4.41"),
                u8("125.41"), u8("0.00"),   u8("125.41"), u8("-0.41"),  u8("125.00")};
    }
    QStringList GetPaymentValues() override
    {
        return {u8("BankTransfer"), QString(),  u8("2026-12-28"), u8("CZK"),  u8("19-2000145399"),
                u8("0800"),         QString(),  QString(),        QString(),  u8("2026001"),
                u8("0308"),         u8("Česká spořitelna"), QString(), u8("CZ"), QString()};
    }
    void GetIssueValues(QString &issuePerson, QString &issueDate) override
    {
        issuePerson = u8("Jana Nováková");
        issueDate = u8("2026-12-14T10:00:00.00");
    }
    // Three leading values, then three groups of five: rate, name, base, VAT and total. The
    // groups' totals, 25.41 + 0.00 + 100.00, give the 125.41 of GetTotalsValues.
    QStringList GetVatInfoValues() override
    {
        return {u8("2026-12-14"), u8("true"),  u8("TaxableValue"), u8("21.00"), u8("základní"),
                u8("21.00"),      u8("4.41"),  u8("25.41"),        u8("12.00"), QString(),
                u8("0.00"),       u8("0.00"),  u8("0.00"),         u8("0.00"),  QString(),
                u8("100.00"),     u8("0.00"),  u8("100.00")};
    }
    // Twenty-five places, empty unless set here; the buyer below uses the same positions. The
    // reader's tests find place 1 as the last name and 17 as the company.
    QStringList GetSuplierValues() override
    {
        QStringList values(25);
        values[1] = u8("Novák");
        values[11] = u8("Dlouhá");
        values[12] = u8("12");
        values[13] = u8("Praha");
        values[14] = u8("11000");
        values[17] = u8("Alfa s.r.o.");
        values[18] = u8("12345678");
        values[19] = u8("CZ12345678");
        values[20] = u8("true");
        return values;
    }
    QStringList GetBuyerValues() override
    {
        QStringList values(25);
        values[1] = u8("Beta a.s.");
        values[13] = u8("Brno");
        values[17] = u8("Beta a.s.");
        values[18] = u8("87654321");
        return values; // the partner's VAT payer is written empty
    }
    // Seventeen places with only the name line filled, so reading the order gives an empty first
    // name for the delivery.
    QStringList GetDeliveryToValues() override
    {
        QStringList values(17);
        values[9] = u8("Sklad Beta");
        return values;
    }
};

// The sample pack of both documents, saved as FileName.
void WriteSamplePack(const QString &fileName);
