#pragma once

#include <QDate>
#include <QString>

struct TReport;
struct TrppInfo;

// The reports of receivables and payables (report types 2700 to 2712) over the table of receivables and
// payables; for a household the same table holds the planned income and expenditure.

// Which open items a list of type 2700 shows, chosen by its title: "Neuhrazené", "Po splatnosti" or
// "Splatné brzy" within it (letter case aside), else every document.
enum class TOpenItems
{
    All,
    Unpaid,
    Overdue,
    DueSoon
};
TOpenItems OpenItemsOfTitle(const QString &title);

// The lists of documents: by title (2700), overpaid (2712), the overdue receivables with the partner's
// address (2701), with their series by date (2702), by series (2705) or in the window's order (2706).
bool PrepareReceivablesList(TrppInfo &info, int reportType, const QDate &today);
// The open documents by how soon they fall due (2710): GrSplat 0 overdue, 1 due today, 7 within a
// week, 30 within a month, 90 within a quarter, 365 within a year.
bool PrepareReceivablesByDueDate(TrppInfo &info, const QDate &today);
// The planned documents not yet settled (2703) and all documents by direction and due date (2704).
bool PrepareReceivablesPlan(TrppInfo &info, bool state);
// The open receivables (2707, direction "P") or payables (2708, "V") issued by a date the user gives.
bool PrepareReceivablesAtDate(TrppInfo &info, const QString &direction);

// The caption "NazevSestavy" of the lists titled exactly "Neuhrazené", "Po splatnosti" or "Splatné
// brzy": "Nezaplacené pohledávky a závazky", "Pohledávky a závazky po splatnosti", "… splatné brzy",
// for a household of the planned income and expenditure.
void SetPZReportTitle(const QString &title, bool household, TReport &report);
// The report's after-load step: that caption, then the logos and labels of every report.
void SetPZReportLoaded(TrppInfo &info);
// The after-load step of the state of the documents: only the caption "Stav pohledávek a závazků", for a
// household "Stav příjmů a výdajů".
void SetStavPZReportLoaded(TrppInfo &info);

void RegisterReceivablesReports();
