#pragma once

#include "platform/db/TMemTable.h"
#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportModel.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

// Small builders for report tests: bands and controls in millimetres, and data sets in memory.
namespace ReportTest {
TReportBand Band(TBandKind kind, double height, const QString &name = {});
TReportControl Label(const QString &text, double left = 0, double top = 0, double width = 60, double height = 4);
TReportControl Field(const QString &dataField, double left = 0, double width = 40);
TReportControl Expression(const QString &expression, const QString &name = {}, double left = 0, double width = 60);
TReportControl SystemData(TSystemData what, const QString &prefix = {}, const QString &name = {}, double width = 100);

// A report on A4 with margins of 10 mm and the master data set "dsAux".
TReport Report(const QString &title = QStringLiteral("Zkouška"));

// Items: Skupina A10, Nazev A60, Castka N, Datum D; `rows` records, the group changing every
// `perGroup` records ("G01", "G02", …), Castka = the record number.
std::unique_ptr<TMemTable> Items(int rows, int perGroup = 1000000);

// A small report of three items: a page header, the detail band (name, amount) and a total.
TReport SmallReport();

// The texts printed on a page (from 0), in the order they were drawn.
QStringList Texts(const TPreparedReport &report, int page);
// The texts of one control over all pages, each with its page number from 1: "2:text".
QStringList ControlTexts(const TPreparedReport &report, const QString &control);
} // namespace ReportTest
