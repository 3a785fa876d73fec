#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

class TdmS;

// The posting marks of stock-operation headers after the stock posting wizard (method A) wrote its
// documents into the items: for each operation dated from From to To, "A" with the document when all its
// posted items name one document, "P" when they name several, "N" when none is posted; DatumUctA is To
// (cleared for "N"). The headers are written by their key without their rules; each one is stored at once,
// so the headers marked before an error keep their marks. Progress (may be empty) hears the position and
// the maximum, at most about a hundred times. False with the reason in Error when an error stopped it.
using TPostingMarksProgress = std::function<void(int position, int maximum)>;
bool RecountSklOperUctovanoA(TdmS &dm, const TPostingMarksProgress &progress, QString &error, const QDate &from,
                             const QDate &to);

// The step by which the progress of Count headers moves: 1, a tenth of the count above 100 headers, a
// hundredth above 1000.
int PostingMarksStep(int count);

// Posting method A is in force: double-entry books and the stock parameters' method "A".
bool IsSklOperMethodA(TdmS &dm);

// The posting mark a header takes from its items under method A: "A" with the document and date when all
// its posted items name one document, "P" (no document) when they name several, "N" when none is posted.
struct TSklOperUctovani
{
    QString Uctovano = QStringLiteral("N");
    QVariant DokladUctA, DatumUctA;
};
TSklOperUctovani SklOperUctovaniZPolozek(TdmS &dm, const QString &rada, const QString &cislo);
