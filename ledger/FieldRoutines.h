#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class TdmL;

// Small routines the ledger's forms and data modules share: float text, rate texts, names of codes,
// the standard texts offered while typing, and the list of health insurers.

// Null for a blank text, else the number rounded to hundredths; a text that is no number throws.
QVariant SetFloatTextRounded(const QString &text);
QString GetKurzMnText(int mnozstvi);
QString GetKurzText();
QString GetZpusobUctovaniNazev(const QString &code);
// The posted state of a document (Item: of an item of a summary document) as its editor shows it.
QString GetUctovanoNazev(const QString &uctovano, const QString &zpusobUctovani, bool item);
// False, and the name untouched, for an unknown type.
bool GetNazevTypuSloupce(const QString &code, QString &name);
QString FormatNazevInformativni(const QString &nazev, const QString &prijmeni, const QString &misto);
bool IsLastCharOdd(const QString &text);

// The first standard text that begins with Text, ignoring case.
bool LookupTexty(TdmL &dm, QString &text);
// What completing the typed text gives: the text shown and the selected tail after the typed part.
struct TCompletion
{
    QString Text;
    int SelStart = 0;
    int SelLength = 0;
};
// Completes only when the text grew by exactly one character since the last change.
bool CompleteTypedText(TdmL &dm, const QString &typed, int lastLength, TCompletion &completion);

// The health insurers, "code name" a line, in the order they are offered.
QStringList ZdravotniPojistovny();
// The line preselected for a code: the first that begins with the code and a blank, else the first.
int ZdravotniPojistovnaIndex(const QString &code);
