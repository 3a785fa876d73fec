#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class TDataSet;

// A form filled in the form-filling program as the tax-form register keeps it: read from that program's
// result file and form file, written into a register row.
struct TFilledForm
{
    int Tskp = -1;
    int RokZdanovaciObdobi = 0;
    QString Caption;
    QString SysPozn;
    QString UsrPozn;
    bool UsrLock = false;
    QString Period;
    QString Body;
    QString DefID;
    QString DefGroup;
    QString SubGroup;
    double DobaUprav = 0;
    // The characteristics file's text; none leaves the column as it is.
    std::optional<QString> Characteristics;
};

// The result file's lines and the form file's text give the columns; keys that are missing take their
// defaults (a form of the program's own definitions, year 0, empty texts, not locked).
TFilledForm ReadFilledForm(const QStringList &resultLines, const QString &formText,
                           const std::optional<QString> &characteristics);
// The period text without up to three leading comma-separated parts and without double quotes.
QString CleanPeriod(const QString &period);
// "TRUE" or a non-zero number; anything else is not locked.
bool ReadLocked(const std::optional<QString> &locked);
// The editing time of the form file's "ModifiedTime": blanks and thousands separators dropped, either
// decimal separator; 0 when it is no number.
double ReadModifiedTime(const std::optional<QString> &text);

// Sets the columns of the register row in insert or edit state; its key is the caller's. The creation
// time is set on a new row only: storing a form again keeps it.
void WriteFilledForm(TDataSet &taTskp, const TFilledForm &form, const QDateTime &now);
