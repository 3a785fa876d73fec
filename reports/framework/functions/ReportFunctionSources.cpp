/*
 * Gives storage to the static slots through which the report functions reach the running program.
 * Each slot is constructed with nothing but a text of its own name, so the program's side is
 * attached by a later assignment. C++ does not fix the order in which static objects of different
 * source files are set up, so neither filling nor calling a slot belongs in another file's static
 * initialiser.
 */
#include "reports/framework/functions/ReportFunctionSources.h"

// The text repeats the member's name by hand and the compiler does not compare them, so a rename
// has to change both.
TSlot<TReportUserSettings()> TReportFunctionSources::UserSettings("TReportFunctionSources::UserSettings");
TSlot<std::optional<TReportCompany>()> TReportFunctionSources::Company("TReportFunctionSources::Company");
TSlot<QString()> TReportFunctionSources::ReportsIni("TReportFunctionSources::ReportsIni");
TSlot<QString(TReportLookup, const QString &)> TReportFunctionSources::Lookup("TReportFunctionSources::Lookup");
TSlot<QString(const QString &, const QString &)> TReportFunctionSources::MistoBanky(
    "TReportFunctionSources::MistoBanky");
// The optional keeps a term of 0 days apart from a partner that was not found.
TSlot<std::optional<int>(const QString &)> TReportFunctionSources::AdresaSplatnost(
    "TReportFunctionSources::AdresaSplatnost");
TSlot<QString(const QString &, const QString &, int)> TReportFunctionSources::DokladDatumSpl(
    "TReportFunctionSources::DokladDatumSpl");
TSlot<QString(const QString &, const QString &, int)> TReportFunctionSources::DokladVarSym(
    "TReportFunctionSources::DokladVarSym");
TSlot<std::optional<TReportVatMarks>(const QDate &)> TReportFunctionSources::VatMarks(
    "TReportFunctionSources::VatMarks");
TSlot<TDataSet *(const QString &, const QString &)> TReportFunctionSources::FindDataSet(
    "TReportFunctionSources::FindDataSet");
TSlot<std::optional<int>(TDataSet &, const QString &)> TReportFunctionSources::CountRows(
    "TReportFunctionSources::CountRows");
TSlot<QString()> TReportFunctionSources::Version("TReportFunctionSources::Version");
TSlot<QString()> TReportFunctionSources::ProductTitle("TReportFunctionSources::ProductTitle");
TSlot<const TFirmaData *()> TReportFunctionSources::Firma("TReportFunctionSources::Firma");
TSlot<QString(TReportMainAccount)> TReportFunctionSources::MainAccount("TReportFunctionSources::MainAccount");
TSlot<QString(const QString &)> TReportFunctionSources::TaxAdviser("TReportFunctionSources::TaxAdviser");
