#pragma once

#include "ledger/DocumentRowRules.h"
#include "ledger/DocumentRules.h"
#include "ledger/posting/ItemPosting.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class TdmC;
class TdmL;
class TDataSet;
class TDatabase;
class TFTable;
class TForm;

// The rules that a cash voucher and an internal document share: a document that posts its own journal
// lines, pays a receivable or payable, and as a summary document carries items under its designation.

// The key of the document's journal lines: its own designation.
TPostingKey OwnPostingKey(const TDataSet &document);

// The part of the agenda that the rules object gives the shared save (its related totals, its journal
// lines and the move of its items): both dates lie in the processed period, and the journal lines stand
// under the designation the save writes, a changed one having moved them inside the save's unit
// before the hand-over.
template <class TAgendaRules>
TDocumentAgenda SummaryDocumentAgenda(TAgendaRules &rules, const TDataSet &document, std::function<TForm *()> form)
{
    TDocumentAgenda agenda;
    agenda.PeriodFields = {QStringLiteral("KdyVystaveno"), QStringLiteral("KdyUcPripad")};
    agenda.Form = std::move(form);
    agenda.UpdateRelated = [&rules](bool deleting, QString &context) { rules.UpdateRelated(deleting, context); };
    agenda.PostLines = [&rules] { return rules.PostLines(); };
    agenda.MoveDependents = [&rules](const QString &fromRada, const QString &fromCislo, const QString &toRada,
                                     const QString &toCislo) {
        rules.MoveDependents(fromRada, fromCislo, toRada, toCislo);
    };
    agenda.PostedKey = [&document] { return OwnPostingKey(document); };
    return agenda;
}

// Binds the field rules that both agendas run on a document: its designation and dates, the paid
// document and its variable symbol, the posting kind, the amounts and rate, and the VAT date and bases.
template <class TAgendaRules>
void BindSummaryDocumentFields(TFTable &document, TAgendaRules &rules)
{
    BindFieldChanges(document, {{"Doklad", [&rules] { rules.DokladChange(); }},
                                {"KdyVystaveno", [&rules] { rules.KdyVystavenoChange(); }},
                                {"DokladS", [&rules] { rules.DokladSChange(); }},
                                {"VarSym", [&rules] { rules.VarSymChange(); }},
                                {"Druh", [&rules] { rules.DruhChange(); }},
                                {"Castka", [&rules] { rules.AmountChange(); }},
                                {"Kurz", [&rules] { rules.AmountChange(); }},
                                {"KurzMn", [&rules] { rules.AmountChange(); }},
                                {"CastkaVlastni", [&rules] { rules.CastkaVlastniChange(); }},
                                {"DatumDPH", [&rules] { rules.DatumDphChange(); }},
                                {"ZaklDPHz", [&rules] { rules.ZaklDphChange(true); }},
                                {"ZaklDPHs", [&rules] { rules.ZaklDphChange(false); }}});
}

// The document's journal line under its own designation, in the save's unit of work, with the agenda
// code: in single-entry books its cash-book column and the VAT its VAT type posts; in double-entry
// books its accounts and VAT (a summary document whose items carry VAT posts it although its own flag
// is off).
TPostToPenezniDenikArgs SummaryDocumentPenezniDenik(TdmL &dm, const TDataSet &document, const QString &agenda);
TPostToDenikArgs SummaryDocumentDenik(const TDataSet &document, const QString &agenda);

// What a summary document takes from its items: their number and amount, and the VAT of the items
// that process VAT, with the VAT date and type of the last of them in the item order.
struct TSummaryItemSums
{
    int Count = 0;
    double Castka = 0;
    double ZaklDPHz = 0, ZaklDPHs = 0, DPHz = 0, DPHs = 0, BezDane = 0;
    QVariant DatumDPH, TypDPH;
};
TSummaryItemSums SummaryItemSums(TDatabase &db, const QString &itemsTable, const QString &rada, const QString &cislo);
// Writes the sums into the document in edit: its amounts and VAT emptied first; the sum into Castka in
// a foreign currency, else into CastkaVlastni, which Castka then follows; the VAT with its date and
// type; the VAT flag off (the posting still posts the items' VAT). The document's field rules run on
// these assignments unless the caller has detached them.
void ApplySummaryItemSums(TFTable &document, const TSummaryItemSums &sums, bool foreign);

// Before a document's delete opens its unit: an item (a row of ItemsTable under the designation) whose
// VAT date lies in a closed VAT period refuses the whole delete with a warning under Caption.
void RefuseClosedVatItems(TdmC &dm, const QString &itemsTable, const QString &rada, const QString &cislo,
                          const QString &caption);

// The items of a deleted summary document go with it inside the save's unit, which shows no box (the
// closed VAT period was refused before it, RefuseClosedVatItems): each item's journal lines are removed
// (a refusal throws EPostingRefused to the save's envelope), its payment leaves the record it paid (the
// update named PaymentCaption), and the rows are deleted. Mena: the items' currency; none, each item's
// own (its Mena column).
struct TSummaryItemsRemoval
{
    QString ItemsTable;
    QString PaymentCaption;
    std::optional<QString> Mena;
};
void RemoveSummaryItems(TdmC &dm, const QString &rada, const QString &cislo, const TSummaryItemsRemoval &removal);

// The journal lines of the current item of a summary document inside the item's unit of work, its
// payment already moved: a deleted item's lines are removed (a refusal: the error box under Caption);
// a saved item is posted under its own key, or its lines removed when its posting mode left "A" (Old:
// the item when its edit began), and its posted flag follows. An item without a posting date of its
// own is posted on the header's HeaderDate; a cash item carries the EU flag of its VAT type.
// KeepHandPosting: the answer of AskKeepSummaryHandPosting, asked before the item's unit opened.
struct TSummaryItemPosting
{
    TItemAgenda Agenda;
    QString Caption;
    QString HeaderDate;
    bool KeepHandPosting = false;
};
void PostSummaryItem(TdmC &dm, TFTable &items, const TDataSet &header, const TSummaryItemPosting &posting,
                     const std::optional<QVariantList> &old, bool deleting);
// The question of a current item posted by hand, asked before its save opens its unit: true when the
// user keeps its hand-made lines.
bool AskKeepSummaryHandPosting(TdmC &dm, TFTable &items, const TDataSet &header, const TSummaryItemPosting &posting,
                               const std::optional<QVariantList> &old);
