/*
 * Joins every allocation line to its journal record through the ordering time and sequence and
 * writes it to CDENIK, while the same key gathers the sums for the check afterwards.
 * OldRozuctovaniConverter clears the shared balance and stores the kind of books in it, and its
 * record function then adds to it line by line. Unbalanced reads what is left there, so it belongs
 * after the last line and needs the work table to see records without lines. The company and the
 * work table are only pointed to and must outlive the converter.
 */
#include "import/vuvo/OldRozuctovani.h"

#include "import/ImportRoutines.h"
#include "import/vuvo/DosDocumentRules.h"
#include "import/vuvo/DosJournalWorkTable.h"
#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/VuvoData.h"

#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

QString allocationAmount(double value)
{
    // Czech form with a decimal comma and always two decimals, so 0.5 is shown as 0,50.
    return QLocale(QLocale::Czech).toString(value, 'f', 2);
}

// Whether the company's books keep the journal line of a document of the agenda.
bool keepsJournalLine(const TOldRozuctovaniSetup &books, const QString &agenda)
{
    // Double entry is tested first and wins when both flags are set. With neither flag set no line
    // is kept at all.
    if (books.PU)
        return true;
    return books.JU && agenda != u"PZ";
}

} // namespace

QStringList TOldRozuctovaniBalance::Unbalanced(const TDosJournalWorkTable *work) const
{
    // The records without lines are added to a copy, so the collected balance stays as it was and
    // the method can be called again.
    QHash<QString, TDocument> documents = Documents;
    // a record that had its lines split off and got none misses its whole amount
    if (work)
        for (auto it = work->Rows().constBegin(); it != work->Rows().constEnd(); ++it)
            if (it->Rozuctovano && !it->Doklad.isEmpty() && keepsJournalLine({PU, JU}, it->Agenda) &&
                !documents.contains(it.key()))
                documents.insert(it.key(), {it->Doklad, it->Celkem, 0});
    // Holds pointers into the copy, which must not be changed until the lines below are built.
    std::vector<const TDocument *> off;
    // Sums of doubles carry tiny errors: 0.1 + 0.2 against 0.3 would differ if compared directly,
    // but both round to 30 here. Lines of 600 and 300 against an amount of 1000 give 90000 and
    // 100000 and are reported.
    for (const TDocument &d : documents)
        // haléř by haléř: the lines and the document's amount are both given to two decimals
        if (std::llround(d.Lines * 100) != std::llround(d.Celkem * 100))
            off.push_back(&d);
    // A hash has no order of its own, so sorting keeps the protocol the same from run to run. The
    // order is that of text: FV10 comes before FV9.
    std::sort(off.begin(), off.end(), [](const TDocument *a, const TDocument *b) { return a->Doklad < b->Doklad; });
    QStringList lines;
    for (const TDocument *d : off)
        lines << QStringLiteral("Doklad %1: řádky deníku dávají %2, částka dokladu je %3.")
                     .arg(d->Doklad, allocationAmount(d->Lines), allocationAmount(d->Celkem));
    return lines;
}

TVuvoConverter OldRozuctovaniConverter(TDatabase &company, const TDosJournalWorkTable *work,
                                       const TOldRozuctovaniSetup &setup,
                                       const std::shared_ptr<TOldRozuctovaniBalance> &balance)
{
    // Both checks come before the balance is touched, so a refused call leaves the earlier results
    // in place.
    if (!work)
        throw EVuvoDataError(QStringLiteral("Rozúčtování nelze převést: chybí pracovní tabulka peněžního deníku."));
    if (!work->RepeatedKey().isEmpty())
        throw EVuvoDataError(QStringLiteral("Rozúčtování nelze převést: v peněžním deníku má více záznamů pořadí %1.")
                                 .arg(work->RepeatedKey()));
    balance->Documents.clear();
    balance->PU = setup.PU;
    balance->JU = setup.JU;
    // Copies of the record function go on counting with this one counter.
    auto poradi = std::make_shared<int>(0);
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import rozúčtování");
    for (const char *name : {"Středisko", "Výkon", "Zakázka", "Pozn", "ÚčetMD", "ÚčetD", "Částka", "Kdy_poř", "Pořadí"})
        c.Required << QString::fromUtf8(name);
    c.Record = [&company, work, setup, balance, poradi](TVuvoData &reader, QString &key, QString &name) {
        const double kdyPor = VuvoSourceField(reader, QStringLiteral("Kdy_poř")).AsFloat();
        const double poradiS = VuvoSourceField(reader, QStringLiteral("Pořadí")).AsFloat();
        const double castka = VuvoSourceField(reader, QStringLiteral("Částka")).AsFloat();
        name = DosOldText(reader, "Pozn");
        const TDosJournalWorkRow *row = work->Find(kdyPor, poradiS);
        if (!row) {
            // The key is set before the throw, so the refused line can still be named. Seventeen
            // significant digits keep any two different ordering times apart.
            key = QStringLiteral("Rozúčtování %1/%2").arg(kdyPor, 0, 'g', 17).arg(poradiS, 0, 'g', 17);
            throw Exception(QStringLiteral("Záznam peněžního deníku tohoto řádku rozúčtování nebyl převeden."));
        }
        key = row->Doklad;
        if (keepsJournalLine(setup, row->Agenda)) {
            InsertImportRow(company, QStringLiteral("CDENIK"),
                            {{QStringLiteral("DoklRada"), row->DoklRada},
                             {QStringLiteral("DoklCislo"), row->DoklCislo},
                             {QStringLiteral("Doklad"), row->Doklad},
                             {QStringLiteral("Klic"), row->Klic},
                             {QStringLiteral("Poradi"), *poradi},
                             {QStringLiteral("DoklSRada"), row->DoklSRada},
                             {QStringLiteral("DoklSCislo"), row->DoklSCislo},
                             {QStringLiteral("DokladS"), row->DokladS.trimmed()},
                             {QStringLiteral("KdyUcPripad"), row->KdyUcPripad},
                             {QStringLiteral("Agenda"), row->Agenda},
                             {QStringLiteral("TypDokladuS"), row->TypDokladuS},
                             {QStringLiteral("VarSym"), QString(row->VarSym).remove(u'/')},
                             {QStringLiteral("ParZnak"), row->ParZnak},
                             {QStringLiteral("Text"), row->Text},
                             {QStringLiteral("Druh"), row->Druh},
                             {QStringLiteral("Sloupec"), row->Sloupec},
                             {QStringLiteral("UcetMD"), DosOldText(reader, "ÚčetMD")},
                             {QStringLiteral("UcetD"), DosOldText(reader, "ÚčetD")},
                             {QStringLiteral("SmerPlatby"), row->SmerPlatby},
                             {QStringLiteral("Firma"), row->Firma},
                             {QStringLiteral("Celkem"), castka},
                             {QStringLiteral("DPH"), 0.0},
                             {QStringLiteral("Stredisko"), DosOldText(reader, "Středisko")},
                             {QStringLiteral("Vykon"), DosOldText(reader, "Výkon")},
                             {QStringLiteral("Zakazka"), DosOldText(reader, "Zakázka")},
                             {QStringLiteral("Poznamka"), name},
                             {QStringLiteral("Zmeneno"), row->Zmeneno},
                             {QStringLiteral("Vyber"), row->Vyber},
                             {QStringLiteral("Uhrada"), false}});
            // Counted only after the insert, so a line whose insert throws is missing from the sum
            // too. The key is the record, not the designation, so two records with the same
            // designation are checked separately.
            TOldRozuctovaniBalance::TDocument &d =
                balance->Documents[TDosJournalWorkTable::Key(kdyPor, poradiS)];
            d.Doklad = row->Doklad;
            d.Celkem = row->Celkem;
            d.Lines += castka;
        }
        // A line the books do not keep still uses up its Poradi, while one without a journal
        // record threw above and does not.
        ++*poradi;
        return TVuvoRecordOutcome{};
    };
    return c;
}
