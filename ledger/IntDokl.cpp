/*
 * Runs the entry, saving and posting rules of internal documents, with the document in taIntDokl
 * and its items in taIntDoklSD. The constructor describes the document to the shared
 * TDocumentRules and binds the field handlers; a field change then lands in one of the Change
 * methods, which leave payment arithmetic to shared routines through line(). On save UpdateRelated
 * swaps the old payment for the new one in the paid record, and saved items come back through
 * SaveHeaderFromItems. m_rules holds what these steps share: the stored designation, the old
 * values and the take-over answer.
 */
#include "ledger/IntDokl.h"

#include "ledger/CompanyQueries.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/DoklRady.h"
#include "ledger/FieldValues.h"
#include "ledger/IntDoklChecks.h"
#include "ledger/ItemPayment.h"
#include "ledger/PZPicker.h"
#include "ledger/PZVatTakeOver.h"
#include "ledger/Pokladna.h"
#include "ledger/PostingService.h"
#include "ledger/RecordChecks.h"
#include "ledger/SummaryDocument.h"
#include "ledger/codelists/MenyRules.h"
#include "ledger/posting/JournalTotals.h"
#include "ledger/posting/PostingSettings.h"

#include "data/FirmaDph.h"
#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/Rounding.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

namespace {

// A null field gives the invalid date.
QDate dateOf(const TField *field)
{
    return field->IsNull() ? QDate() : field->AsDateTime().date();
}

// The named columns of the first row of a query, or an empty map.
QVariantMap selectMap(TDatabase &db, const QString &sql, const QVariantList &params)
{
    TSqlStatement st(db, sql);
    st.bindAll(params);
    QVariantMap row;
    // Only the first row is read. A name absent from the map later reads as a null value, so
    // callers can treat a missing row like one with empty columns.
    if (st.step())
        for (int i = 0; i < st.columnCount(); ++i)
            row.insert(st.columnName(i), st.column(i));
    return row;
}

// The paid record's data a payment reads.
QVariantMap readPZ(TDatabase &db, const QString &dokladS)
{
    // COALESCE turns missing amounts into zero; otherwise one null part would make the whole sum
    // null. Vyrovnano joins all that is already settled: paid 300, advances 200 and nothing
    // earlier give 500, which leaves 500 of a Celkem of 1000.
    return selectMap(db,
                     QStringLiteral("SELECT DokladS, DoklSRada, DoklSCislo, TypDokladu, Stornovano, Druh, ParZnak, "
                                    "Text, Firma, Mena, Stredisko, Vykon, Zakazka, "
                                    "COALESCE(Celkem, 0) AS Celkem, COALESCE(CelkemVlastni, 0) AS CelkemVlastni, "
                                    "COALESCE(Uhrazeno, 0) + COALESCE(Zalohy, 0) + COALESCE(UhrazenoDrive, 0) "
                                    "AS Vyrovnano, COALESCE(UhrazVlastni, 0) + COALESCE(ZalohyVlastni, 0) + "
                                    "COALESCE(UhrazenoDriveVlastni, 0) AS VyrovnanoVlastni FROM CPZ WHERE DokladS = ?"),
                     {dokladS});
}

} // namespace

// --- the agenda

TIntDoklRules::TIntDoklRules(TdmC &dm, std::function<TForm *()> form)
    : m_dm(dm)
{
    // The shared summary-document agenda is the base; the lines below add or replace what is
    // particular to internal documents.
    TDocumentAgenda agenda = SummaryDocumentAgenda(*this, *dm.taIntDokl, form);
    agenda.Entity = 1040;
    agenda.Caption = [] { return Caption(); };
    agenda.ErrorCheck = [this, form](TCheckList &list, TField *f, bool full) {
        return CheckIntDoklErrors(m_dm, list, f, full, form && form());
    };
    agenda.WarningCheck = [this](TCheckList &list, TField *f, bool full) {
        return CheckIntDoklWarnings(m_dm, list, f, full);
    };
    agenda.CheckedFields = {QStringLiteral("Doklad"),   QStringLiteral("VarSym"),         QStringLiteral("Druh"),
                            QStringLiteral("TypDPH"),   QStringLiteral("ZaklDPHz"),       QStringLiteral("DPHz"),
                            QStringLiteral("ZaklDPHs"), QStringLiteral("DPHs"),           QStringLiteral("BezDane"),
                            QStringLiteral("Sloupec"),  QStringLiteral("ZpusobUctovani"), QStringLiteral("UcetMD"),
                            QStringLiteral("UcetD")};
    agenda.DphFields = {QStringLiteral("DatumDPH"), QStringLiteral("ZpracovatDPH")};
    // Refuses the delete because of an item in a closed VAT period before the unit begins, so
    // nothing has to be taken back.
    agenda.BeforeDeleteUnit = [this] {
        RefuseClosedVatItems(m_dm, QStringLiteral("CINTDOKLSD"), str("DoklRada"), str("DoklCislo"), Caption());
    };
    // The agenda is moved and must not be used afterwards. The rules object has to exist before
    // bind(), because the bound handlers reach through m_rules.
    m_rules = std::make_unique<TDocumentRules>(AccountingDocuments(dm), *dm.taIntDokl, std::move(agenda));
    bind();
}

TIntDoklRules::~TIntDoklRules()
{
    // The handlers lead to this object; left on the table, they would be called after its
    // destruction.
    UnbindRowRules(*m_dm.taIntDokl);
}

void TIntDoklRules::bind()
{
    BindSummaryDocumentFields(*m_dm.taIntDokl, *this);
    // The currency is bound here on its own, beside the fields bound by the shared
    // summary-document routine.
    BindFieldChanges(*m_dm.taIntDokl, {{"Mena", [this] { MenaChange(); }}});
}

QString TIntDoklRules::Caption()
{
    return QStringLiteral("Interní doklady");
}

TField *TIntDoklRules::field(const char *name) const
{
    return m_dm.taIntDokl->FieldByName(name);
}

QString TIntDoklRules::str(const char *name) const
{
    return field(name)->AsString();
}

double TIntDoklRules::num(const char *name) const
{
    return field(name)->AsFloat();
}

// The settings are loaded on each call, so a change of the company's currency shows at once.
QString TIntDoklRules::ownMena() const
{
    return LoadPostingSettings(m_dm.Company(), *m_dm.dbS()).Mena;
}

// A blank currency counts as the company's own, so such a document is not foreign.
bool TIntDoklRules::IsForeign() const
{
    const QString mena = str("Mena");
    return !mena.isEmpty() && mena != ownMena();
}

// --- related totals

// Takes the stored payment out of the paid record and puts the current one in, inside the save's unit.
void TIntDoklRules::UpdateRelated(bool deleting, QString &context)
{
    TDatabase &db = *m_dm.dbS();
    TFTable &t = *m_dm.taIntDokl;
    const QString rada = str("DoklRada"), cislo = str("DoklCislo");
    // The context tells the caller which part of the work is under way: first the document itself,
    // later the paid record.
    context = Caption();
    // Items go with a deleted document. In an edit they only move, and only when the series or
    // number differs from the stored one; a new document has no earlier designation to move from.
    if (deleting)
        removeItems();
    else if (t.State() == dsEdit && (rada != m_rules->EditRada() || cislo != m_rules->EditCislo()))
        MoveDependents(m_rules->EditRada(), m_rules->EditCislo(), rada, cislo);

    const TPostingSettings settings = LoadPostingSettings(m_dm.Company(), db);
    // A text set in the module goes before the name from the settings.
    context = m_dm.dmL().TextPZ.isEmpty() ? settings.NazevPZ : m_dm.dmL().TextPZ;
    std::optional<TItemUhrada> before;
    // A new record has no old values, so there is no earlier payment to take out and the optional
    // stays empty.
    if (m_rules->OldValues()) {
        const auto old = [this](const char *name) { return m_rules->OldValue(QString::fromLatin1(name)); };
        // This is the payment as it was stored, read from the old values and not from the fields,
        // which may already hold another paid document, currency or amount. It carries no date.
        before = PaymentLineUhrada(db, old("DoklSRada").toString(), old("DoklSCislo").toString(),
                                   old("SmerPlatby").toString(), old("Mena").toString(), old("Castka").toDouble(),
                                   old("CastkaVlastni").toDouble(), QDate());
    }
    // Both payments go in one call: when an amount changes from 300 to 500, the 300 is taken out
    // and the 500 put in, also when each belongs to another paid record.
    UpdatePZFromItem(m_dm, Caption(), before,
                     PaymentLineUhrada(db, str("DoklSRada"), str("DoklSCislo"), str("SmerPlatby"), str("Mena"),
                                       num("Castka"), num("CastkaVlastni"), dateOf(field("KdyUcPripad"))),
                     deleting);
}

// The items of a deleted document go with it in the same unit: their journal lines, their payments
// and the rows themselves (an item of a closed VAT period refused the delete before the unit).
void TIntDoklRules::removeItems()
{
    RemoveSummaryItems(m_dm, str("DoklRada"), str("DoklCislo"),
                       {QStringLiteral("CINTDOKLSD"), Caption(), std::nullopt});
    // A table in the middle of an edit or insert is left alone, as is a closed one.
    if (m_dm.taIntDoklSD->Active() && m_dm.taIntDoklSD->State() == dsBrowse)
        m_dm.taIntDoklSD->Refresh();
}

// --- designation

void TIntDoklRules::MoveDependents(const QString &fromRada, const QString &fromCislo, const QString &toRada,
                                   const QString &toCislo)
{
    // Nothing moves when the designation stays the same.
    if (fromRada == toRada && fromCislo == toCislo)
        return;
    MoveDocumentDependents(m_dm, *m_dm.taIntDoklSD, fromRada, fromCislo, toRada, toCislo);
    // The rules remember where the items and journal lines now are, since that may already differ
    // from the designation stored in the document.
    m_rules->DependentsRada = toRada;
    m_rules->DependentsCislo = toCislo;
}

// A new number goes through one of two ways: a still proposed one is just split into series and
// number, any other is checked and, if refused, ends the method. Only a new record then takes its
// series' currency, which in turn sets the rate through MenaChange; an edited document keeps its
// own.
void TIntDoklRules::DokladChange()
{
    if (m_inRule)
        return;
    TFTable &t = *m_dm.taIntDokl;
    // The series' proposal to a new record is not offered another number: its save takes a free one.
    if (m_rules->HasProposedDoklad())
        SetRadaCisloFromDoklad(m_dm.dmL(), *field("Doklad"), Caption(), *field("DoklRada"), *field("DoklCislo"));
    else if (!RowDokladChanged(m_dm.dmL(), t, m_rules->EditRada(), m_rules->EditCislo(), Caption(),
                          QStringLiteral("Změnil(a) jste označení dokladu, což není obvyklý úkon. Uložit změněné "
                                         "označení dokladu?"),
                          true))
        return;
    // The items and journal lines follow the new designation when the document is saved, inside the
    // save's unit of work, so that a cancel has nothing to move back.
    if (t.State() == dsInsert)
        field("Mena")->SetAsString(m_dm.dbS()
                                       ->SelectValue(QStringLiteral("SELECT Mena FROM LDOKLADY WHERE Rada = ?"),
                                                     {str("DoklRada")})
                                       .toString());
}

// --- entry rules

void TIntDoklRules::KdyVystavenoChange()
{
    // The accounting date follows every change of the issue date, also over a date entered by
    // hand.
    field("KdyUcPripad")->SetValue(field("KdyVystaveno")->Value());
}

void TIntDoklRules::DruhChange()
{
    if (!m_dm.Company().IsFirmaOpen())
        return;
    const QString druh = str("Druh");
    // With an unknown or blank kind the map is empty, and each value read from it below is null.
    const QVariantMap kind =
        selectMap(*m_dm.dbS(),
                  QStringLiteral("SELECT SmerPlatby, Sloupec, TypDPH, UcetMD, UcetD, Nazev FROM LDRUHY WHERE Druh = ?"),
                  {druh});
    // Read from the paid document's type, so TypDokladuS has to be set before the kind;
    // DokladSChange keeps that order.
    const bool dobropis = str("TypDokladuS") == u"D";
    if (!druh.isEmpty()) {
        QString smer = kind.value(QStringLiteral("SmerPlatby")).toString();
        // A credit note pays the other way.
        if (dobropis)
            smer = smer == u"P" ? QStringLiteral("V") : QStringLiteral("P");
        field("SmerPlatby")->SetAsString(smer);
    }
    // In double-entry books both accounts are taken over even from a blank kind, which clears
    // them. In the other books a blank kind leaves the column as it was.
    if (m_dm.Company().IsPU()) {
        QString md = kind.value(QStringLiteral("UcetMD")).toString();
        QString d = kind.value(QStringLiteral("UcetD")).toString();
        // A credit note also swaps the sides: a kind with 311 and 602 gives 602 in UcetMD and 311
        // in UcetD.
        if (dobropis)
            std::swap(md, d);
        // The kind's accounts are taken as they stand: their validation would judge half a pair.
        TField *ucetMD = field("UcetMD");
        TField *ucetD = field("UcetD");
        // Both handlers are taken off before the first account is written and put back after the
        // second.
        const auto validateMD = std::exchange(ucetMD->OnValidate, nullptr);
        const auto validateD = std::exchange(ucetD->OnValidate, nullptr);
        ucetMD->SetAsString(md);
        ucetD->SetAsString(d);
        ucetMD->OnValidate = validateMD;
        ucetD->OnValidate = validateD;
    } else if (!druh.isEmpty()) {
        field("Sloupec")->SetAsString(kind.value(QStringLiteral("Sloupec")).toString());
    }
    const QString typDph = kind.value(QStringLiteral("TypDPH")).toString();
    // Only a document under edit gets its VAT type changed here, and only for a VAT payer that is
    // no household. With AskTypDPH off the kind's type is set without a question, which
    // DokladSChange relies on.
    if (m_dm.taIntDokl->State() == dsEdit && m_dm.Company().PlatDPH() && !m_dm.Company().IsDomacnost() &&
        typDph != str("TypDPH") &&
        (!m_dm.AskTypDPH ||
         ShowQuestionMsg(Caption(), QStringLiteral("Nastavit typ DPH podle druhu účtování?"), MB_YESNO) == IDYES))
        field("TypDPH")->SetAsString(typDph);
    // For the kinds the settings mark this way, the text is replaced by the kind's name, whatever
    // was typed.
    if (LoadPostingSettings(m_dm.Company(), *m_dm.dbS()).IsDruhPS(druh))
        field("Text")->SetAsString(kind.value(QStringLiteral("Nazev")).toString());
}

void TIntDoklRules::AmountChange()
{
    // The arithmetic is shared with other payment rows; line() tells it which row and currency to
    // work on.
    PaymentAmountChange(line());
}

void TIntDoklRules::CastkaVlastniChange()
{
    PaymentCastkaVlastniChange(line());
}

void TIntDoklRules::MenaChange()
{
    // A new currency brings its rate into the row.
    RowSetKurz(*m_dm.dbS(), *m_dm.taIntDokl, str("Mena"));
}

void TIntDoklRules::DatumDphChange()
{
    // The second argument is true while no paid document is entered, the same condition under
    // which DokladSChange lets VAT be processed.
    PaymentDatumDphChange(line(), str("DokladS").isEmpty());
}

void TIntDoklRules::ZaklDphChange(bool standard)
{
    PaymentZaklDphChange(line(), standard);
}

// --- the paid document

TPaymentLine TIntDoklRules::line() const
{
    // Built anew for each call, so it carries the currency the row has at that moment. It refers
    // to the module and the table and does not copy them.
    return TPaymentLine{m_dm, *m_dm.taIntDokl, Caption(), Caption(), str("Mena"), nullptr};
}

void TIntDoklRules::VarSymChange()
{
    // The take-over answer is kept in m_rules, where DokladSChange reads it too, so a question
    // already answered need not be put again.
    PaymentVarSymChange(line(), TTakeOverAnswer{m_rules->TakeOverAsked, m_rules->TakeOverAccepted});
}

void TIntDoklRules::DokladSChange()
{
    if (!m_dm.Company().IsFirmaOpen())
        return;
    const QString dokladS = str("DokladS");
    // VAT is processed on this document only with a VAT date and without a paid document.
    field("ZpracovatDPH")->SetAsBoolean(!field("DatumDPH")->IsNull() && dokladS.isEmpty());
    // Stands before the test for a blank designation, so a cleared DokladS also reaches the series
    // and number fields.
    SetRadaCisloFromDoklad(m_dm.dmL(), *field("DokladS"), Caption(), *field("DoklSRada"), *field("DoklSCislo"));
    if (dokladS.isEmpty())
        return;
    const QVariantMap pz = readPZ(*m_dm.dbS(), dokladS);
    // An unknown designation is kept as typed, but there is nothing to take over from it.
    if (pz.isEmpty())
        return;
    const auto v = [&](const char *name) { return pz.value(QString::fromLatin1(name)); };
    const bool interactive = m_dm.Interactive;
    // The warnings about a cancelled or already paid record only inform; the method goes on after
    // them.
    if (interactive && v("Stornovano").toBool())
        ShowWarningMsg(Caption(),
                       QStringLiteral("Upozornění: uhrazovaný doklad %1 je stornován.").arg(v("DokladS").toString()));
    const double celkemVlastni = v("CelkemVlastni").toDouble();
    const double kUhrade = v("Celkem").toDouble() - v("Vyrovnano").toDouble();
    const bool dobropis = v("TypDokladu").toString() == u"D";
    // With a positive total, an ordinary record is paid once nothing remains, overpayment
    // included: 1000 less 1200 leaves -200 and counts as paid. Without a positive total only a
    // remainder of exactly 0 does.
    const bool paid = celkemVlastni > 0 ? (dobropis ? kUhrade >= 0 : kUhrade <= 0) : kUhrade == 0;
    if (paid && interactive)
        ShowWarningMsg(Caption(),
                       QStringLiteral("Upozornění: uhrazovaný doklad %1 je již uhrazen.").arg(v("DokladS").toString()));

    // Setting the kind below would otherwise raise DruhChange's question about the VAT type. The
    // old value comes back on both ways out, after the last field and before an exception is
    // passed on.
    const bool askTypDph = std::exchange(m_dm.AskTypDPH, false);
    try {
        // Must precede the kind, whose change rule turns the direction and the accounts for a
        // credit note.
        field("TypDokladuS")->SetAsString(v("TypDokladu").toString());
        if (m_dm.Company().IsPU()) {
            const QString agenda =
                m_dm.dbS()
                    ->SelectValue(QStringLiteral("SELECT Agenda FROM LDOKLADY WHERE Rada = ?"), {v("DoklSRada")})
                    .toString();
            // In double-entry books the payment gets a kind of its own, found from the agenda of
            // the paid document's series, its type and its kind. Other books repeat the kind of
            // the paid document.
            field("Druh")->SetAsString(
                GetDruhUhradyDokladu(m_dm.dmL(), agenda, v("TypDokladu").toString(), v("Druh").toString()));
            const QString typ = v("TypDokladu").toString();
            // Types P and Z leave the pairing symbol alone. The others take the paid record's
            // symbol, or its designation when it has none.
            if (typ != u"P" && typ != u"Z") {
                const QString parZnak = v("ParZnak").toString();
                field("ParZnak")->SetAsString(parZnak.isEmpty() ? dokladS : parZnak);
            }
        } else {
            field("Druh")->SetAsString(v("Druh").toString());
        }
        // A run without a user always takes the data over. With a user an earlier answer is used,
        // and only without one does the picker ask.
        bool take = !interactive || (m_rules->TakeOverAsked && m_rules->TakeOverAccepted);
        if (interactive && !m_rules->TakeOverAsked) {
            bool takeData = false;
            QVariantList row;
            // The call fills takeData, so it has to stand left of the &&. Confirming the picker is
            // not enough: the data must be wanted too.
            take = TPZPickerServices::AskTakeOver(m_dm, dokladS, num("Castka") == 0, takeData, row) && takeData;
        }
        if (take)
            takeOver(pz, paid);
    } catch (...) {
        m_dm.AskTypDPH = askTypDph;
        throw;
    }
    m_dm.AskTypDPH = askTypDph;
}

// The paid record's text, partner, remaining amount, VAT data and cost-centre codes.
void TIntDoklRules::takeOver(const QVariantMap &pz, bool paid)
{
    const auto v = [&](const char *name) { return pz.value(QString::fromLatin1(name)); };
    field("Text")->SetAsString(v("Text").toString());
    field("Firma")->SetAsString(v("Firma").toString());
    const QString own = ownMena();
    // A blank currency means the own one, so a blank and the written-out own currency do not count
    // as different.
    const auto currency = [&](const QString &mena) { return mena.isEmpty() ? own : mena; };
    if (currency(str("Mena")) != currency(v("Mena").toString())) {
        // a run for another agenda writes its own amounts and asks nothing
        if (m_dm.Interactive)
            ShowWarningMsg(Caption(),
                           QStringLiteral("Měna pohledávky/závazku je jiná než je měna v dokladu úhrady, doplňte "
                                          "uhrazovanou částku ručně (ve vlastní měně i v měně "
                                          "pohledávky/závazku)."));
    } else if (num("Castka") == 0 && m_dm.Interactive && !paid) {
        // A credit note's remainder changes its sign: a Celkem of -500 with nothing settled gives
        // a payment of 500. This branch runs only for an empty amount, so a typed one is not
        // overwritten.
        const double sign = str("TypDokladuS") == u"D" ? -1.0 : 1.0;
        const double kUhrade = v("Celkem").toDouble() - v("Vyrovnano").toDouble();
        const double kUhradeVlastni = v("CelkemVlastni").toDouble() - v("VyrovnanoVlastni").toDouble();
        field("Castka")->SetAsFloat(sign * kUhrade);
        // Written after Castka, whose change rule has run by then, and taken from the record's
        // own-currency remainder instead of being converted.
        field("CastkaVlastni")->SetAsFloat(sign * kUhradeVlastni);
    }
    // Relies on the series and number that DokladSChange has already split from the designation.
    TakeOverPZVat(m_dm, str("DoklSRada"), str("DoklSCislo"), *m_dm.taIntDokl);
    // The codes are copied even when blank, replacing what the row had.
    for (const char *name : {"Stredisko", "Vykon", "Zakazka"})
        field(name)->SetAsString(v(name).toString());
}

// --- proposed values

// The row is the document or its current item; each proposal reads the row's own fields.
QVariant TIntDoklRules::DefaultValue(const TField &f) const
{
    // Returning the field's present value means having no proposal; the same is done below
    // wherever a rule does not apply.
    if (!m_dm.Company().IsFirmaOpen())
        return f.Value();
    TFTable &row = *static_cast<TFTable *>(f.DataSet());
    // The table's address tells an item from the document. Below, rowStr and its fellows read the
    // row asked about, while field, str and num read the document.
    const bool isItem = &row == m_dm.taIntDoklSD;
    const QString name = f.FieldName();
    const auto rowStr = [&](const char *n) { return row.FieldByName(n)->AsString(); };
    const auto rowNum = [&](const char *n) { return row.FieldByName(n)->AsFloat(); };
    const auto rowValue = [&](const char *n) { return row.FieldByName(n)->Value(); };
    TDatabase &db = *m_dm.dbS();

    // An item first takes what the document knows. Names not handled here go on to the rules
    // common to both, which use the item's own kind.
    if (isItem) {
        if (name == u"UcetMD" || name == u"UcetD" || name == u"Firma" || name == u"Stredisko" || name == u"Vykon" ||
            name == u"Zakazka")
            return m_dm.taIntDokl->FieldByName(name)->Value();
        // A document rate of 0 counts as not filled in, and the item keeps its own.
        if (name == u"Kurz")
            return num("Kurz") != 0 ? field("Kurz")->Value() : f.Value();
        // With no date in the document either, today is offered.
        if (name == u"KdyUcPripad")
            return field("KdyUcPripad")->IsNull() ? QVariant(QDate::currentDate()) : field("KdyUcPripad")->Value();
        if (name == u"FirmaMisto")
            return GetObecByPsc(rowStr("FirmaPSC"));
    } else {
        if (name == u"Kurz" || name == u"KurzMn") {
            const QVariantMap rate = selectMap(db, QStringLiteral("SELECT Kurz, Mnozstvi FROM LMENY WHERE Mena = ?"),
                                               {str("Mena")});
            const QVariant value = rate.value(name == u"Kurz" ? QStringLiteral("Kurz") : QStringLiteral("Mnozstvi"));
            // A currency not listed, or listed without the value, gets 1, so rate and amount stay
            // usable as factors.
            return value.isNull() ? QVariant(1) : value;
        }
        if (name == u"KdyUcPripad")
            return field("KdyVystaveno")->Value();
    }

    const QVariantMap kind =
        selectMap(db, QStringLiteral("SELECT Nazev, SmerPlatby, Sloupec, TypDPH FROM LDRUHY WHERE Druh = ?"),
                  {rowStr("Druh")});
    const auto k = [&](const char *n) { return kind.value(QString::fromLatin1(n)); };
    if (name == u"ParZnak") {
        const TPostingSettings settings = LoadPostingSettings(m_dm.Company(), db);
        const auto advance = [&](const QString &ucet) {
            // An account counts as an advance account when its first three characters agree with a
            // configured one, so 324100 matches 324000. An unset account is passed over, otherwise
            // a blank one would match a blank prefix.
            for (const QString &zaloha : {settings.UcetZalohPrijate, settings.UcetZalohPoskytnute})
                if (!zaloha.isEmpty() && ucet.left(3) == zaloha.left(3))
                    return true;
            return false;
        };
        // An advance account on either side keeps the present symbol; otherwise the paid
        // document's designation is offered.
        return advance(rowStr("UcetMD")) || advance(rowStr("UcetD")) ? f.Value() : QVariant(rowStr("DokladS"));
    }
    if (name == u"Text")
        return k("Nazev");
    // A VAT date is offered only to a VAT payer, for a kind with a VAT type and without a paid
    // document.
    if (name == u"DatumDPH")
        return m_dm.Company().PlatDPH() && !k("TypDPH").toString().isEmpty() && rowStr("DokladS").isEmpty()
                   ? rowValue("KdyUcPripad")
                   : f.Value();
    // Without a VAT date the type is offered as null, so the date has to be proposed first.
    if (name == u"TypDPH")
        return row.FieldByName(QStringLiteral("DatumDPH"))->IsNull() ? QVariant() : k("TypDPH");
    const TFirmaDph firma = m_dm.dmL().FirmaDph();
    // A base of 0 falls through to the end and leaves the tax as it is.
    if (name == u"DPHz" && rowNum("ZaklDPHz") != 0)
        return CalcDphFirma(firma, firma.DPHZaokMist, rowNum("ESazbaDPHz"), rowNum("ZaklDPHz"));
    if (name == u"DPHs" && rowNum("ZaklDPHs") != 0)
        return CalcDphFirma(firma, firma.DPHZaokMist, rowNum("ESazbaDPHs"), rowNum("ZaklDPHs"));
    if (name == u"CastkaVlastni") {
        bool any = false;
        double celkem = 0;
        for (const char *n : kRowVatAmounts) {
            // Tells a row with no amounts, which gets null, from one whose amounts add up to 0.
            // With 100, 21 and the rest null the proposal is 121.
            any = any || !row.FieldByName(n)->IsNull();
            celkem += rowNum(n);
        }
        return any ? QVariant(celkem) : QVariant();
    }
    if (name == u"SmerPlatby")
        return k("SmerPlatby");
    if (name == u"Sloupec")
        return k("Sloupec");
    return f.Value();
}

// --- posting hand-over

TPostResult TIntDoklRules::PostLines()
{
    if (!m_dm.Company().IsFirmaOpen())
        return TPostResult::Refused;
    const QString agenda = QStringLiteral("ID");
    // The kind of books picks the journal: the cash journal or the double-entry one. Both get the
    // same agenda code.
    if (!LoadPostingSettings(m_dm.Company(), *m_dm.dbS()).IsPU)
        return m_dm.Posting().PostToPenezniDenik(SummaryDocumentPenezniDenik(m_dm.dmL(), *m_dm.taIntDokl, agenda));
    return m_dm.Posting().PostToDenik(SummaryDocumentDenik(*m_dm.taIntDokl, agenda));
}

// --- summary document

void TIntDoklRules::RecalcFromItems()
{
    TFTable &t = *m_dm.taIntDokl;
    // The sums can be written only in an edit or insert state, so a document just being browsed is
    // put into edit first.
    if (t.State() != dsEdit && t.State() != dsInsert)
        t.Edit();
    const bool foreign = IsForeign();
    ApplySummaryItemSums(
        t, SummaryItemSums(*m_dm.dbS(), QStringLiteral("CINTDOKLSD"), str("DoklRada"), str("DoklCislo")), foreign);
    // Called directly, so it also runs while SaveHeaderFromItems has the fields' change rules
    // taken off.
    if (foreign)
        PaymentAmountChange(line());
}

// The document's part of its item's save, in the item's unit: its sums, then its own save's updates
// and write.
void TIntDoklRules::SaveHeaderFromItems()
{
    // The rules of the amount fields would undo the sums just written.
    std::vector<std::pair<TField *, std::function<void(TField &)>>> changes;
    for (const char *name : {"Castka", "CastkaVlastni", "DatumDPH", "ZaklDPHz", "ZaklDPHs"}) {
        TField *f = field(name);
        // Each rule is kept together with its field, so that restore can put exactly these back.
        changes.emplace_back(f, std::exchange(f->OnChange, nullptr));
    }
    const auto restore = [&] {
        for (auto &[f, rule] : changes)
            f->OnChange = rule;
    };
    try {
        RecalcFromItems();
        // The save runs with the rules still off; they return after it, or before its exception is
        // passed on.
        m_rules->SaveAfterItems();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TIntDoklRules::AskBeforeItemUnit()
{
    m_rules->AskBeforeItemUnit();
}
