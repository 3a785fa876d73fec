/*
 * Keeps the answers to the report prompts in an INI file and reads them back for the reports. A
 * prompt reads the remembered value as its default, shows the dialog, writes the value back
 * whichever button closed it, and returns whether that was OK. The getters read the same keys
 * later, so a prompt has to run before the report that relies on its answer. Several prompts share
 * the keys Datum and MzOb, so a getter returns what the latest of them stored, whatever that
 * prompt called it.
 */
#include "reports/framework/ReportsIni.h"

#include "app/dialogs/TfmAskValue.h"
#include "data/ProgramFolders.h"
#include "lib/util/ExIniFile.h"
#include "reports/framework/ReportProvider.h"

#include <QDir>

namespace {

const QString kAskDate = QStringLiteral("AskDate");
const QString kAskText = QStringLiteral("AskText");
const QString kDatum = QStringLiteral("Datum");
const QString kMzOb = QStringLiteral("MzOb");
const QString kRok = QStringLiteral("Rok");
const QString kTextPlnaMoc = QStringLiteral("TextPlnaMoc");

// The default is the current moment, so the result carries a time of day when the key is missing;
// the prompts below cut it to a date.
QDateTime readDateTime(const QString &key)
{
    TExIniFile ini(GetReportsIniPath());
    return ini.ReadDateTime(kAskDate, key, QDateTime::currentDateTime());
}

// One date under `key`: the prompt's caption and label; the date typed, when valid, is kept.
bool askDate(const QString &caption, const QString &prompt, const QString &key, QDate *typed = nullptr)
{
    TExIniFile ini(GetReportsIniPath());
    QDate date = ini.ReadDateTime(kAskDate, key, QDateTime::currentDateTime()).date();
    const int result = AskValueFloat(caption, mbOK | mbCancel, mbOK, mbCancel, prompt, date);
    ini.WriteDate(kAskDate, key, date);
    // Filled on Cancel too, so the caller must go by the returned value and not by the date.
    if (typed)
        *typed = date;
    return result == mrOk;
}

// Two dates: the first under Datum, the second under MzOb.
bool askTwoDates(const QString &caption, const QString &first, const QString &second)
{
    TExIniFile ini(GetReportsIniPath());
    QDate datum = ini.ReadDateTime(kAskDate, kDatum, QDateTime::currentDateTime()).date();
    QDate mzOb = ini.ReadDateTime(kAskDate, kMzOb, QDateTime::currentDateTime()).date();
    const int result = AskValueTwoFloats(caption, mbOK | mbCancel, mbOK, mbCancel, first, datum, second, mzOb);
    ini.WriteDate(kAskDate, kDatum, datum);
    ini.WriteDate(kAskDate, kMzOb, mzOb);
    return result == mrOk;
}

} // namespace

QString GetReportsIniPath()
{
    return QDir(GetDataPrgDir()).filePath(QStringLiteral("Reports.Ini"));
}

QDateTime GetReportsIniDatum()
{
    return readDateTime(kDatum);
}

QDateTime GetReportsIniMzOb()
{
    return readDateTime(kMzOb);
}

int GetReportsIniRok()
{
    TExIniFile ini(GetReportsIniPath());
    return ini.ReadInteger(kAskDate, kRok, QDate::currentDate().year());
}

QString GetReportsIniTextPlnaMoc()
{
    TExIniFile ini(GetReportsIniPath());
    return ini.ReadString(kAskText, kTextPlnaMoc, QString());
}

void SaveReportObdobiToIni(const TrppInfo &info)
{
    TExIniFile ini(GetReportsIniPath());
    // These two keys are separate from Datum and MzOb, so saving the period leaves the remembered
    // prompt answers alone.
    ini.WriteDate(kAskDate, QStringLiteral("DatumOd"), info.DatumOd);
    ini.WriteDate(kAskDate, QStringLiteral("DatumDo"), info.DatumDo);
}

bool AskReportDenPlatby()
{
    return askDate(QStringLiteral("Zadejte datum"), QStringLiteral("Den platby"), kDatum);
}

bool AskReportRok(int &year, const QString &prompt)
{
    TExIniFile ini(GetReportsIniPath());
    // The caller's value is overwritten here: `year` only carries the result out and cannot
    // suggest a default.
    year = ini.ReadInteger(kAskDate, kRok, QDate::currentDate().year());
    const int result = AskValueInteger(QStringLiteral("Zadejte rok"), mbOK | mbCancel, mbOK, mbCancel,
                                       prompt.isEmpty() ? QStringLiteral("Rok pro zpracování") : prompt, year);
    ini.WriteInteger(kAskDate, kRok, year);
    return result == mrOk;
}

bool AskReportTextPlnaMoc(int extraWidth)
{
    TExIniFile ini(GetReportsIniPath());
    QString text = ini.ReadString(kAskText, kTextPlnaMoc, QString());
    // `text` is both the offered default and the place the answer comes back in, which is why it
    // is written to the file afterwards.
    const int result = AskValueString(QStringLiteral("Zadejte předmět plné moci"), mbOK | mbCancel, mbOK, mbCancel,
                                      QStringLiteral("Předmět plné moci"), text, -1, -1, extraWidth);
    ini.WriteString(kAskText, kTextPlnaMoc, text);
    return result == mrOk;
}

bool AskReportDatum(const QString &prompt, QDate &date)
{
    return askDate(QStringLiteral("Zadejte datum"), prompt, kDatum, &date);
}

bool AskReportDatumToIni(const QString &prompt)
{
    return askDate(QStringLiteral("Zadejte datum"), prompt, kDatum);
}

bool AskReportOznameniMzOb()
{
    // "Dne" is kept under Datum and the month of the notice under MzOb, so GetReportsIniMzOb gives
    // the month's date after this prompt.
    return askTwoDates(QStringLiteral("Parametry pro Hromadné oznámení zaměstnavatele"), QStringLiteral("Dne"),
                       QStringLiteral("Oznámení za měsíc"));
}

bool AskReportDenOdeslani()
{
    // Here the payment day goes to Datum, the same key AskReportDenPlatby uses, and the day of
    // sending goes to MzOb.
    return askTwoDates(QStringLiteral("Parametry pro tisk"), QStringLiteral("Den platby rozdílu"),
                       QStringLiteral("Den odeslání"));
}

bool AskReportPrihlaskaParams()
{
    return askTwoDates(QStringLiteral("Parametry pro Přihlášku zaměstnance k sociálnímu pojištění"), QStringLiteral("Dne"),
                       QStringLiteral("Datum převedení provádění nemocenského pojištění na OSSZ (PSSZ)"));
}
