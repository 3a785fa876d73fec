#pragma once

#include "closing/CompanyReopen.h"

#include <QDate>
#include <QString>

#include <functional>

class TdmC;
class TdmS;

// The kind of books a company's books change into: single-entry books (J, C) into double-entry books
// "P", double-entry books (P, N, R, V) into single-entry books "J"; any other kind (a household) stays.
QString JinyTypUcetnictvi(const QString &typOrganizace);

// Turns the data of the open company, whose books are of the kind TypOrganizace, into books of the other
// kind, one unit of work (joining one open): single-entry books get the chart of accounts and the account
// classes, double-entry books the journal columns, of the new-data templates of the kind they become;
// every document becomes neither posted nor to be posted and the journal is emptied. Progress is told the
// name of each table as its turn comes. The kind itself is stored by the caller.
void ChangeTypUcetnictviData(TdmC &accounting, TdmS &stock, const QString &typOrganizace,
                             const std::function<void(const QString &table)> &progress = {});

// The change of the kind of books in the data closing at Datum, on the open company of the new period: its
// data changed and the change marked among the closing's steps in one unit of work, then the new kind
// stored in the company's record and the company opened again with it by Reopen, so that every module,
// window and menu follows it. A closing killed between the two stores the kind when it is run again; a
// change done is never done again (that would turn the books back). False with the reason in Error when
// the kind could not be stored or the company not opened again.
bool RunChangeTypUcetnictvi(TdmC &accounting, TdmS &stock, const QDate &datum, const TCompanyReopen &reopen,
                            QString &error, const std::function<void(const QString &table)> &progress = {});

// Whether the closing at Datum changed the open company's data to the other kind of books and has not
// stored that kind yet.
bool TypUcetnictviNotStored(TdmC &accounting, const QDate &datum);
