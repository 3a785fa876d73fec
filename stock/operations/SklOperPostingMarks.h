#pragma once

#include <QDate>
#include <QString>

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
