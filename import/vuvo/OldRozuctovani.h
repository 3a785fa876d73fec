#pragma once

#include "import/vuvo/VuvoConverterFrame.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class TDosJournalWorkTable;

// The allocation file that follows an old journal file: each allocation line becomes a journal line of the
// document its journal record was converted into, found in that journal file's work table by the record's
// ordering time and sequence. The document gives the identity, the line its accounts and amount. An
// allocation line whose record is not in the work table is named in the protocol. After the file the
// journal lines of each record are held against its amount: a document whose lines do not add up to it is
// named.

struct TOldRozuctovaniSetup
{
    bool PU = false; // double-entry books
    bool JU = false; // single-entry books: a receivable's or payable's lines are not kept
};

// What the file found per journal record: the document, its amount and the sum of its journal lines.
struct TOldRozuctovaniBalance
{
    struct TDocument
    {
        QString Doklad;
        double Celkem = 0;
        double Lines = 0;
    };
    QHash<QString, TDocument> Documents; // by the record's ordering time and sequence
    // The protocol's lines of the documents whose journal lines miss their amount, in designation order;
    // a record of the work table marked as allocated whose lines the books keep counts with none.
    QStringList Unbalanced(const TDosJournalWorkTable *work = nullptr) const;
    bool PU = false, JU = false; // the books the lines were written in
};

// The converter over the company and the journal file's work table; Balance collects the documents as the
// lines are written. Throws when there is no work table or it holds one record twice.
TVuvoConverter OldRozuctovaniConverter(TDatabase &company, const TDosJournalWorkTable *work,
                                       const TOldRozuctovaniSetup &setup,
                                       const std::shared_ptr<TOldRozuctovaniBalance> &balance);
