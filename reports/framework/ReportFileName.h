#pragma once

#include <QChar>
#include <QString>

// The parts of a report definition's file name: BaseName + KindCode + "@" [+ number + Letters + "@"] + Title
// + ".txt". The number is the basic mark: the company types for which the report is its group's basic report.
struct TReportFileName
{
    QString BaseName; // the sort key inside the group
    QString KindCode; // kind letter (tree picture) and origin letter
    QString Letters;  // company types the report is shown for, and "G" for every one
    quint8 BasicMark = 0;
    QString Title;

    bool operator==(const TReportFileName &) const = default;
};

// The name without folder.
TReportFileName ParseReportFileName(const QString &fileName);
QString ComposeReportFileName(const TReportFileName &name);

// "0" is the bit 1 (no company open); 1 to 127 is twice the number; anything else 0.
quint8 TextToBasicMark(const QString &text);
QString BasicMarkToText(quint8 mark);

// The bit of an organisation type: H 2, J 4, P 8, C 16, N 128; R, V and others have none (0). A null type
// stands for no company open (1).
quint8 BasicMarkBitOf(QChar companyType);
// The bit `SetBasicMark` uses: types without a bit of their own take the bit of P.
quint8 BasicMarkBitToSet(QChar companyType);
// Basic for the open company (null type: none open, then only the mark that is exactly 1).
bool IsBasicFor(quint8 mark, QChar companyType);

// The origin letter: R and X are changed in the designer; K, U and X belong to the user.
bool IsModifiedKind(const QString &kindCode);
bool IsUserKind(const QString &kindCode);
