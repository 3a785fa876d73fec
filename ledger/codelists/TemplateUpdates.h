#pragma once

#include <QString>
#include <QStringList>

class TdmL;
class TTable;

// Brings a company's ledger lists up to date from the program's new-company templates: accounts the
// official charts of later years introduced, the VAT types of the current return, a whole list replaced
// by its template. The rows are written past the lists' rules (the template data are trusted), each
// update as one unit of work. A data folder left empty means the open company's ledger data.

// The accounts each update looks for in its template, and the accounts of the chart valid for 2001.
QStringList UctyOsnovy2001();
QStringList UctyOsnovy(int rok);
// The template folder of the ledger tables the accounts of the year come from: the year's template of
// double-entry books where the installation has one, else the current one.
QString UctyOsnovyTemplateFolder(int rok);

// True when the chart holds any account of the chart valid for 2001.
bool HasUctyOsnovy2001(TdmL &dm, const QString &dataFolder = {});
// Adds the year's accounts the chart lacks (2002 to 2005); true when any was added. Needs the right to add
// accounts to the chart.
bool DoplnitUcty(TdmL &dm, int rok, const QString &dataFolder = {});
// Adds the listed accounts of the template chart in TemplateFolder that the chart lacks. A synthetic
// account added over analytic accounts already there gets their count and sums, as the chart keeps them.
bool DoplnitUctyZeSablony(TdmL &dm, const QStringList &ucty, const QString &templateFolder,
                          const QString &dataFolder = {});
// Replaces all rows of the table in the data folder by those of the same table in the template: that of
// the kind of books TypOrganizace, or the common one when it is empty. One unit of work (joining one open).
void CopyTableFromNova(TTable &table, const QString &typOrganizace, const QString &dataFolder = {});
// Adds the template's VAT types the company lacks and resets the return lines, names, groups and
// counter-accounts of those it has; its own VAT accounts and other settings stay. The template is that of
// the company's kind of books. True when the template held a type. Needs the right to edit every VAT
// type.
// The record groups of the current return follow (OpravitSkupinyZazPv). Needs the right to edit every VAT
// type and every record group.
bool DoplnitTypyDPH(TdmL &dm);
bool DoplnitTypyDPHZeSablony(TdmL &dm, const QString &templateFolder);
// Earlier installations gave the VAT types the line numbers of a later return form (1 to 50) and their record
// groups of the current return conditions over those numbers. Each group whose condition is still such an
// installed one takes the lines and the condition of the template's group of its code; a group the company
// changed stays. The number of groups set.
int OpravitSkupinyZazPv(TdmL &dm, const QString &templateFolder);
