/*
 * Turns a document and its item rows into the arguments of the posting calls, the sums a summary
 * document carries, and the steps that undo its items. The document's own lines and those of its
 * items share one designation and differ in the third part of the key. A document's sums are read
 * with SummaryItemSums and then written with ApplySummaryItemSums. Saving an item asks about
 * hand-made lines first and posts afterwards, both from the same prepared call. A delete checks
 * the VAT periods before it removes anything.
 */
#include "ledger/SummaryDocument.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/ItemPayment.h"
#include "ledger/NamedFields.h"
#include "ledger/PostingService.h"
#include "ledger/RecordChecks.h"
#include "ledger/posting/PostingEngine.h"
#include "ledger/posting/RowPostingFields.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <vector>

namespace {

// Fills what both kinds of books need. The old and the new key are equal, because lines of a
// changed designation have been moved before this runs. The assignments after CopyRowPostingFields
// have the last word on their members.
void fillLine(const TDataSet &document, const QString &agenda, TPostingLineData &p)
{
    p.OldKey = OwnPostingKey(document);
    p.Key = p.OldKey;
    CopyRowPostingFields(document, p);
    p.Agenda = agenda;
    p.Doklad = FieldText(document, "Doklad");
    p.DokladS = FieldText(document, "DokladS");
    p.TypDokladuS = FieldText(document, "TypDokladuS");
    p.InTransaction = true;
    p.Uhrada = false;
}

} // namespace

TPostingKey OwnPostingKey(const TDataSet &document)
{
    // The zero stands for the document itself; an item's lines carry the item's Klic in that
    // place.
    return TPostingKey{FieldText(document, "DoklRada"), FieldText(document, "DoklCislo"), 0};
}

TPostToPenezniDenikArgs SummaryDocumentPenezniDenik(TdmL &dm, const TDataSet &document, const QString &agenda)
{
    TPostToPenezniDenikArgs p;
    fillLine(document, agenda, p);
    p.Sloupec = FieldText(document, "Sloupec");
    p.Celkem = FieldNumber(document, "CastkaVlastni");
    // The VAT of both rates goes in as one amount: DPHz 210 and DPHs 120 are handed over as 330.
    p.DPH = GetDPHKZauctovani(dm, FieldText(document, "TypDPH"),
                              FieldNumber(document, "DPHz") + FieldNumber(document, "DPHs"));
    return p;
}

TPostToDenikArgs SummaryDocumentDenik(const TDataSet &document, const QString &agenda)
{
    TPostToDenikArgs p;
    fillLine(document, agenda, p);
    p.Castka = FieldNumber(document, "CastkaVlastni");
    // ApplySummaryItemSums switches the document's own flag off, so a summary document is
    // recognised by its VAT amounts: with SlozenyDokl on and DPHz 210 the result is true, with
    // both amounts 0 it is false.
    p.ZpracovatDPH = document.FieldByName(QStringLiteral("ZpracovatDPH"))->AsBoolean() ||
                     (document.FieldByName(QStringLiteral("SlozenyDokl"))->AsBoolean() &&
                      (FieldNumber(document, "DPHz") != 0 || FieldNumber(document, "DPHs") != 0));
    p.UcetMD = FieldText(document, "UcetMD");
    p.UcetD = FieldText(document, "UcetD");
    p.TypDPH = FieldText(document, "TypDPH");
    p.DPHz = FieldNumber(document, "DPHz");
    p.DPHs = FieldNumber(document, "DPHs");
    return p;
}

TSummaryItemSums SummaryItemSums(TDatabase &db, const QString &itemsTable, const QString &rada, const QString &cislo)
{
    TSummaryItemSums s;
    // Null amounts count as 0. The order by Klic decides which item is the last one and so gives
    // the VAT date and type.
    TSqlStatement st(db, QStringLiteral("SELECT COALESCE(Castka, 0), ZpracovatDPH, DatumDPH, TypDPH, "
                                        "COALESCE(ZaklDPHz, 0), COALESCE(ZaklDPHs, 0), COALESCE(DPHz, 0), "
                                        "COALESCE(DPHs, 0), COALESCE(BezDane, 0) FROM %1 "
                                        "WHERE DoklRada = ? AND DoklCislo = ? ORDER BY Klic")
                             .arg(itemsTable));
    st.bindAll({rada, cislo});
    while (st.step()) {
        ++s.Count;
        s.Castka += st.column(0).toDouble();
        // An item without VAT processing or without a VAT date still counts in Count and Castka.
        // Items of 100 without VAT and 121 with base 100 and VAT 21 give Count 2, Castka 221,
        // ZaklDPHz 100 and DPHz 21.
        if (st.column(1).toInt() == 0 || st.column(2).isNull())
            continue;
        s.ZaklDPHz += st.column(4).toDouble();
        s.ZaklDPHs += st.column(5).toDouble();
        s.DPHz += st.column(6).toDouble();
        s.DPHs += st.column(7).toDouble();
        s.BezDane += st.column(8).toDouble();
        s.DatumDPH = st.column(2);
        s.TypDPH = st.column(3);
    }
    return s;
}

void ApplySummaryItemSums(TFTable &document, const TSummaryItemSums &sums, bool foreign)
{
    const auto field = [&document](const char *name) { return document.FieldByName(name); };
    // Emptying comes first so that a document whose last item is gone does not keep old amounts,
    // VAT or the summary mark.
    field("Castka")->SetAsFloat(0);
    field("CastkaVlastni")->SetAsFloat(0);
    for (const char *name : {"ZaklDPHz", "ZaklDPHs", "DPHz", "DPHs", "BezDane", "DatumDPH", "TypDPH"})
        field(name)->Clear();
    field("SlozenyDokl")->SetAsBoolean(false);
    field("PocetPolozek")->SetAsInteger(0);
    if (sums.Count > 0) {
        field("SlozenyDokl")->SetAsBoolean(true);
        field("PocetPolozek")->SetAsInteger(sums.Count);
        field(foreign ? "Castka" : "CastkaVlastni")->SetAsFloat(sums.Castka);
    }
    // A null date means that no item contributed VAT, and the VAT fields then stay empty.
    if (!sums.DatumDPH.isNull()) {
        field("DatumDPH")->SetValue(sums.DatumDPH.toDate());
        field("TypDPH")->SetValue(sums.TypDPH);
        // in this order: a base's own rule computes its VAT, which the sum then replaces
        field("ZaklDPHz")->SetAsFloat(sums.ZaklDPHz);
        field("ZaklDPHs")->SetAsFloat(sums.ZaklDPHs);
        field("DPHz")->SetAsFloat(sums.DPHz);
        field("DPHs")->SetAsFloat(sums.DPHs);
        field("BezDane")->SetAsFloat(sums.BezDane);
    }
    // Set after the VAT fields, so it overrides what their field rules may have put there.
    field("ZpracovatDPH")->SetAsBoolean(false);
    // Read back from the document and not from the sums, so without items Castka becomes the 0 set
    // above.
    if (!foreign)
        field("Castka")->SetAsFloat(field("CastkaVlastni")->AsFloat());
}

void RefuseClosedVatItems(TdmC &dm, const QString &itemsTable, const QString &rada, const QString &cislo,
                          const QString &caption)
{
    // The dates are collected first, so the statement is finished before a warning box waits for
    // the user.
    std::vector<QDate> dates;
    {
        TSqlStatement st(*dm.dbS(), QStringLiteral("SELECT DatumDPH FROM %1 WHERE DoklRada = ? AND DoklCislo = ? "
                                                   "AND DatumDPH IS NOT NULL")
                                        .arg(itemsTable));
        st.bindAll({rada, cislo});
        while (st.step())
            dates.push_back(st.column(0).toDate());
    }
    for (const QDate &datum : dates)
        if (dm.dmL().IsInClosedObdobiDPH(datum, QDate())) {
            ShowWarningMsg(caption, QStringLiteral("Záznam nelze smazat, datum DPH některé z položek je mimo "
                                                   "zpracovávané období DPH. Období lze změnit v nastavení firmy."));
            Abort();
        }
}

// Works item by item in the order of Klic: first the journal lines, then the payment. Any refusal
// leaves by an exception, so the caller's unit has to be open and has to be rolled back.
void RemoveSummaryItems(TdmC &dm, const QString &rada, const QString &cislo, const TSummaryItemsRemoval &removal)
{
    TDatabase &db = *dm.dbS();
    struct TItem
    {
        int Klic;
        QString Smer, Mena, PZRada, PZCislo, Uctovano;
        double Castka, Vlastni;
    };
    std::vector<TItem> items;
    {
        // With a currency given by the caller, NULL takes the place of the Mena column: the column
        // numbers below stay the same and the table needs no such column.
        TSqlStatement st(db,
                         QStringLiteral("SELECT Klic, SmerPlatby, %1, DoklSRada, DoklSCislo, Uctovano, "
                                        "COALESCE(Castka, 0), COALESCE(CastkaVlastni, 0) "
                                        "FROM %2 WHERE DoklRada = ? AND DoklCislo = ? ORDER BY Klic")
                             .arg(removal.Mena ? QStringLiteral("NULL") : QStringLiteral("Mena"), removal.ItemsTable));
        st.bindAll({rada, cislo});
        while (st.step())
            items.push_back({st.column(0).toInt(), st.column(1).toString(),
                             removal.Mena.value_or(st.column(2).toString()), st.column(3).toString(),
                             st.column(4).toString(), st.column(5).toString(), st.column(6).toDouble(),
                             st.column(7).toDouble()});
    }
    for (const TItem &item : items) {
        // Only items marked A or R have lines to remove here; for the others just the payment is
        // taken back.
        if ((item.Uctovano == u"A" || item.Uctovano == u"R") &&
            dm.Posting().UnpostFromDenik({rada, cislo, item.Klic}, true, 0, true) != TPostResult::Posted)
            throw EPostingRefused(PostingFailedText());
        // The stored payment is passed with an empty one beside it, so it is taken back and
        // nothing replaces it.
        UpdatePZFromItem(
            dm, removal.PaymentCaption,
            PaymentLineUhrada(db, item.PZRada, item.PZCislo, item.Smer, item.Mena, item.Castka, item.Vlastni, QDate()),
            {}, true);
    }
    // The rows go last, since the loop above must have succeeded for all of them.
    db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE DoklRada = ? AND DoklCislo = ?").arg(removal.ItemsTable),
               {rada, cislo});
}

namespace {

// The posting call of the current summary item, its stored values as they were before the edit (old).
TItemPostingCall summaryItemCall(TdmC &dm, TFTable &items, const TDataSet &header, const TSummaryItemPosting &posting,
                                 const std::optional<QVariantList> &old)
{
    const bool cash = posting.Agenda == TItemAgenda::Pokladna;
    // One reader serves both the current and the old values, so the two are built alike and can be
    // compared. For a cash item the EU flag is looked up by that version's own VAT type; a type
    // not found gives false.
    const auto item = [&](const std::function<QVariant(const char *)> &value) {
        TPostingItem i = PostingItemOf(value);
        if (cash)
            i.EU =
                dm.dbS()->SelectValue(QStringLiteral("SELECT EU FROM LSDPH WHERE TypDPH = ?"), {i.TypDPH}).toInt() != 0;
        return i;
    };
    TItemPostingCall call;
    call.Agenda = posting.Agenda;
    call.Item = item([&](const char *name) { return items.FieldByName(name)->Value(); });
    // The old values are addressed by field index, so the list must hold the row's values in the
    // order of the table's fields.
    if (old)
        call.Old =
            item([&](const char *name) { return old->value(items.FieldByName(name)->Index()); });
    call.Header.Doklad = FieldText(header, "Doklad");
    const QVariant date = header.FieldByName(posting.HeaderDate)->Value();
    call.Header.KdyVystaveno = date.isNull() ? QDate() : date.toDate();
    // Taken from the state of the table, so the call must be built while the item is still being
    // inserted or edited.
    call.Inserting = items.State() == dsInsert;
    call.Editing = true;
    return call;
}

} // namespace

bool AskKeepSummaryHandPosting(TdmC &dm, TFTable &items, const TDataSet &header, const TSummaryItemPosting &posting,
                               const std::optional<QVariantList> &old)
{
    // Uses the same call as PostSummaryItem, so the question concerns exactly the item that will
    // be posted. The caller keeps the answer in KeepHandPosting.
    return AskKeepHandPosting(dm.Posting().Engine(), summaryItemCall(dm, items, header, posting, old));
}

void PostSummaryItem(TdmC &dm, TFTable &items, const TDataSet &header, const TSummaryItemPosting &posting,
                     const std::optional<QVariantList> &old, bool deleting)
{
    // A deleted item needs only its key and its posted mark from the current row; the old values
    // and the header are not used.
    if (deleting) {
        const QString posted = FieldText(items, "Uctovano");
        if ((posted == u"A" || posted == u"R") &&
            dm.Posting().UnpostFromDenik(TPostingKey{FieldText(items, "DoklRada"), FieldText(items, "DoklCislo"),
                                                     items.FieldByName(QStringLiteral("Klic"))->AsInteger()},
                                         true, 0, true) != TPostResult::Posted)
            throw EPostingRefused(PostingFailedText());
        return;
    }

    TItemPostingCall call = summaryItemCall(dm, items, header, posting, old);
    call.KeepHandPosting = posting.KeepHandPosting;
    call.VatToPost = [&dm](const QString &typDph, double dph) { return GetDPHKZauctovani(dm.dmL(), typDph, dph); };
    // A refused posting stops the save here, before the posted mark is touched.
    if (!PostItem(dm.Posting().Engine(), call))
        Abort();
    // The mark is taken from the call after posting, not from the row, and the item must still be
    // editable to receive it.
    items.FieldByName(QStringLiteral("Uctovano"))->SetAsString(call.Item.Uctovano);
}
