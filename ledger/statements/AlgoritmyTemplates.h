#pragma once

#include <QString>
#include <QStringList>

class TdmL;

// The sample algorithms of the statements of a year, kept in the program's new-company templates, and
// their copy into the company's statement rows.

// The template folder the algorithms of a year come from: the double-entry books' template of the year
// for 2001 and 2002, the year's template of the company's kind for 2003 and 2004, the company kind's
// current template for 2005.
QString AlgoritmyTemplateFolder(int rok, const QString &typOrganizace);
// The ledger tables of the template: those of the year's subfolder where the template has one, else its
// own.
QString AlgoritmySourceFolder(const QString &templateFolder, int rok);

// True when the folder holds the statement rows of sample data.
bool HasVzoroveAlgoritmy(const QString &sourceFolder);
// "Vzorové algoritmy ... nejsou k dispozici.": the refusal when the folder holds none.
QString NoVzoroveAlgoritmyText(const QString &sourceFolder);

// Copies the rows of each statement from the statement rows in the source folder into the company's,
// all statements in one unit of work; a folder without sample statement rows is refused. With `replace` a statement's
// rows in the company are deleted first; a statement that keeps rows in the company is left as it is.
void CopyVykazAlgoritmy(TdmL &dm, const QString &sourceFolder, const QStringList &ids, bool replace);
