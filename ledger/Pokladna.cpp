#include "ledger/Pokladna.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/DoklRady.h"
#include "ledger/FieldValues.h"
#include "ledger/ItemPayment.h"
#include "ledger/PaymentRules.h"
#include "ledger/PokladnaChecks.h"
#include "ledger/PostingService.h"
#include "ledger/RecordChecks.h"
#include "ledger/SummaryDocument.h"
#include "ledger/posting/ItemPosting.h"
#include "ledger/posting/JournalTotals.h"
#include "ledger/posting/JournalAmounts.h"
#include "ledger/posting/PostingSettings.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

namespace {

const QDate kPokladnaZalohyOd(2004, 5, 1);

// The first row of a query, or none.
std::optional<QVariantList> selectRow(TDatabase &db, const QString &sql, const QVariantList &params)
{
    TSqlStatement st(db, sql);
    st.bindAll(params);
    if (!st.step())
        return std::nullopt;
    QVariantList row;
    for (int i = 0; i < st.columnCount(); ++i)
        row << st.column(i);
    return row;
}

// The values of a voucher that its related totals read, as they stand or as they stood.
struct TVoucher
{
    QString Rada, Cislo, Smer, Druh, PZRada, PZCislo;
    double Castka = 0, Vlastni = 0;
    QDate KdyUcPripad;
};

const QString kPokladnaSDCaption = QStringLiteral("Položky souhrnného pokladního dokladu");

} // namespace

TPokladnaObraty PokladnaObraty(const QString &druh, const QString &druhPS, const QString &smerPlatby, double castka)
{
    TPokladnaObraty o;
    const bool ps = !druhPS.isEmpty() && druh == druhPS;
    if (!ps) {
        if (smerPlatby == u"P") {
            o.Prijem = castka;
            o.Vydej = 0.0;
        } else if (smerPlatby == u"V") {
            o.Prijem = 0.0;
            o.Vydej = castka;
        } else {
            o.Vydej = 0.0;
        }
    } else if (smerPlatby == u"P") {
        o.PS = castka;
    } else if (smerPlatby == u"V") {
        o.PS = -castka;
    } else {
        o.Vydej = 0.0;
    }
    return o;
}

void ApplyObratyRady(TDatabase &db, const QString &rada, const TPokladnaObraty &o, int sign)
{
    if (!o.Prijem && !o.Vydej && !o.PS)
        return;
    const auto delta = [sign](const std::optional<double> &v) { return v ? QVariant(sign * *v) : QVariant(); };
    const int changed =
        db.ExecSQL(QStringLiteral("UPDATE LDOKLADY SET "
                                  "Prijem = CASE WHEN ? IS NULL THEN Prijem ELSE COALESCE(Prijem, 0) + ? END, "
                                  "Vydej = CASE WHEN ? IS NULL THEN Vydej ELSE COALESCE(Vydej, 0) + ? END, "
                                  "PS = CASE WHEN ? IS NULL THEN PS ELSE COALESCE(PS, 0) + ? END WHERE Rada = ?"),
                   {delta(o.Prijem), delta(o.Prijem), delta(o.Vydej), delta(o.Vydej), delta(o.PS), delta(o.PS),
                    rada});
    if (changed == 0)
        throw Exception(QStringLiteral("Neexistuje nadřízený záznam - %1").arg(QStringLiteral("Dokladové řady")));
}

TPokladnaUhradaZnamenko PokladnaUhradaZnamenko(TDatabase &db, const QString &doklSRada, const QString &doklSCislo,
                                               const QString &smerPlatby, const QString &mena,
                                               const QString &vlastniMena)
{
    if (doklSRada.isEmpty() && doklSCislo.isEmpty())
        return {};
    const auto row = selectRow(db, PZDirectionSql(), PZDirectionParams(doklSRada, doklSCislo));
    if (!row)
        return {};
    const auto own = [&](const QString &m) { return m.isEmpty() ? vlastniMena : m; };
    const int b = row->at(0).toString() == smerPlatby ? 1 : -1;
    return {own(row->at(1).toString()) == own(mena) ? b : 0, b};
}

// --- the agenda

TPokladnaRules::TPokladnaRules(TdmC &dm, std::function<TForm *()> form)
    : m_dm(dm)
    , m_form(form)
{
    TDocumentAgenda agenda = SummaryDocumentAgenda(*this, *dm.taPokladna, form);
    agenda.Entity = 1010;
    agenda.Caption = [this] { return Caption(); };
    agenda.ErrorCheck = [this, form](TCheckList &list, TField *field, bool full) {
        return CheckPokladnaErrors(m_dm, list, field, full, form && form());
    };
    agenda.WarningCheck = [this](TCheckList &list, TField *field, bool full) {
        return CheckPokladnaWarnings(m_dm, list, field, full);
    };
    agenda.CheckedFields = {QStringLiteral("Doklad"),         QStringLiteral("VarSym"),  QStringLiteral("Druh"),
                            QStringLiteral("ZpusobUctovani"), QStringLiteral("Sloupec"), QStringLiteral("UcetMD"),
                            QStringLiteral("UcetD")};
    agenda.DphFields = {QStringLiteral("DatumDPH"), QStringLiteral("TypDPH"), QStringLiteral("ZpracovatDPH"),
                        QStringLiteral("ZaklDPHz"), QStringLiteral("DPHz"),   QStringLiteral("ZaklDPHs"),
                        QStringLiteral("DPHs"),     QStringLiteral("BezDane")};
    agenda.BeforeDeleteUnit = [this] {
        RefuseClosedVatItems(m_dm, QStringLiteral("CPOKLSD"), str("DoklRada"), str("DoklCislo"), kPokladnaSDCaption);
    };
    m_rules = std::make_unique<TDocumentRules>(AccountingDocuments(dm), *dm.taPokladna, std::move(agenda));
    bind();
}

// The shared rules go with this agenda: the table keeps none of their handlers.
TPokladnaRules::~TPokladnaRules()
{
    UnbindRowRules(*m_dm.taPokladna);
}

void TPokladnaRules::bind()
{
    BindSummaryDocumentFields(*m_dm.taPokladna, *this);
    BindFieldChanges(*m_dm.taPokladna, {{"TypDPH", [this] { TypDphChange(); }},
                                        {"Firma", [this] { FirmaChange(); }},
                                        {"FirmaPSC", [this] { FirmaPscChange(); }}});
}

QString TPokladnaRules::Caption() const
{
    return m_dm.dmL().TextPokladna.isEmpty() ? QStringLiteral("Pokladna") : m_dm.dmL().TextPokladna;
}

TField *TPokladnaRules::field(const char *name) const
{
    return m_dm.taPokladna->FieldByName(name);
}

QString TPokladnaRules::str(const char *name) const
{
    return field(name)->AsString();
}

double TPokladnaRules::num(const char *name) const
{
    return field(name)->AsFloat();
}

QString TPokladnaRules::Mena() const
{
    return m_dm.dbS()
        ->SelectValue(QStringLiteral("SELECT Mena FROM LDOKLADY WHERE Rada = ?"), {str("DoklRada")})
        .toString();
}

// --- related totals

void TPokladnaRules::applyObraty(const QString &rada, const TPokladnaObraty &o, int sign)
{
    ApplyObratyRady(*m_dm.dbS(), rada, o, sign);
}

// Takes the stored contribution out and puts the current one in: the series turnovers, then the paid
// amounts of the paid receivable or payable with its payment state. Inside the save's unit of work.
void TPokladnaRules::UpdateRelated(bool deleting, QString &context)
{
    TDatabase &db = *m_dm.dbS();
    TFTable &t = *m_dm.taPokladna;
    const QString rada = str("DoklRada"), cislo = str("DoklCislo");
    if (deleting)
        removeItems();
    else if (t.State() == dsEdit && (rada != m_rules->EditRada() || cislo != m_rules->EditCislo()))
        MoveDependents(m_rules->EditRada(), m_rules->EditCislo(), rada, cislo);

    const TPostingSettings settings = LoadPostingSettings(m_dm.Company(), db);
    const auto &old = m_rules->OldValues();
    const auto oldStr = [this](const char *name) { return m_rules->OldValue(QString::fromLatin1(name)).toString(); };
    const auto oldNum = [this](const char *name) { return m_rules->OldValue(QString::fromLatin1(name)).toDouble(); };

    context = QStringLiteral("Dokladové řady");
    if (old)
        applyObraty(oldStr("DoklRada"),
                    PokladnaObraty(oldStr("Druh"), settings.DruhPS, oldStr("SmerPlatby"), oldNum("Castka")), -1);
    if (!deleting)
        applyObraty(rada, PokladnaObraty(str("Druh"), settings.DruhPS, str("SmerPlatby"), num("Castka")), 1);

    context = m_dm.dmL().TextPZ.isEmpty() ? settings.NazevPZ : m_dm.dmL().TextPZ;
    const QString mena = Mena();
    std::optional<TItemUhrada> before;
    if (old)
        before = PaymentLineUhrada(db, oldStr("DoklSRada"), oldStr("DoklSCislo"), oldStr("SmerPlatby"), mena,
                                   oldNum("Castka"), oldNum("CastkaVlastni"), QDate());
    const TField *datum = field("KdyUcPripad");
    UpdatePZFromItem(m_dm, Caption(), before,
                     PaymentLineUhrada(db, str("DoklSRada"), str("DoklSCislo"), str("SmerPlatby"), mena, num("Castka"),
                                       num("CastkaVlastni"), datum->IsNull() ? QDate() : datum->AsDateTime().date()),
                     deleting);
}

// The items of a deleted voucher go with it in the same unit: their journal lines, their payments
// and the rows themselves (an item of a closed VAT period refused the delete before the unit).
void TPokladnaRules::removeItems()
{
    RemoveSummaryItems(m_dm, str("DoklRada"), str("DoklCislo"),
                       {QStringLiteral("CPOKLSD"), kPokladnaSDCaption, Mena()});
    m_dm.taPokladnaSD->Refresh();
}

// --- designation

void TPokladnaRules::MoveDependents(const QString &fromRada, const QString &fromCislo, const QString &toRada,
                                    const QString &toCislo)
{
    MoveDocumentDependents(m_dm, *m_dm.taPokladnaSD, fromRada, fromCislo, toRada, toCislo);
}

void TPokladnaRules::DokladChange()
{
    if (m_inRule)
        return;
    if (m_rules->SplitDokladOrOffer())
        return;
    TFTable &t = *m_dm.taPokladna;
    TField &doklad = *field("Doklad");
    TField &rada = *field("DoklRada");
    TField &cislo = *field("DoklCislo");
    const bool editing = t.State() == dsEdit;
    const QString editRada = editing ? m_rules->EditRada() : QString();
    const QString editCislo = editing ? m_rules->EditCislo() : QString();
    if (editing && (rada.AsString() != editRada || cislo.AsString() != editCislo) &&
        ShowWarningMsg(Caption(),
                       QStringLiteral("Změnil(a) jste označení dokladu, což není obvyklý úkon. Uložit změněné "
                                      "označení dokladu?"),
                       MB_YESNO) != IDYES) {
        doklad.SetAsString(editRada + editCislo);
        return;
    }
    const auto kurz = selectRow(*m_dm.dbS(), QStringLiteral("SELECT Kurz, Mnozstvi FROM LMENY WHERE Mena = ?"),
                                {Mena()});
    field("Kurz")->SetAsFloat(kurz && !kurz->at(0).isNull() ? kurz->at(0).toDouble() : 1.0);
    field("KurzMn")->SetAsInteger(kurz && !kurz->at(1).isNull() ? kurz->at(1).toInt() : 1);
    // The items and journal lines follow the new designation when the voucher is saved (inside the
    // save's unit of work), so that a cancel has nothing to move back.
}

// --- entry rules

TPaymentLine TPokladnaRules::Line() const
{
    return TPaymentLine{m_dm, *m_dm.taPokladna, Caption(), Caption(), Mena()};
}

TTakeOverAnswer TPokladnaRules::Answer() const
{
    return TTakeOverAnswer{m_rules->TakeOverAsked, m_rules->TakeOverAccepted};
}

void TPokladnaRules::AmountChange()
{
    PaymentAmountChange(Line());
}

void TPokladnaRules::CastkaVlastniChange()
{
    PaymentCastkaVlastniChange(Line());
}

void TPokladnaRules::ZaklDphChange(bool standard)
{
    PaymentZaklDphChange(Line(), standard);
}

void TPokladnaRules::DatumDphChange()
{
    PaymentDatumDphChange(Line(), str("DokladS").isEmpty());
}

void TPokladnaRules::TypDphChange()
{
    const QVariant eu =
        m_dm.dbS()->SelectValue(QStringLiteral("SELECT EU FROM LSDPH WHERE TypDPH = ?"), {str("TypDPH")});
    field("Filler2")->SetAsBoolean(eu.toInt() != 0);
}

void TPokladnaRules::KdyVystavenoChange()
{
    field("KdyUcPripad")->SetValue(field("KdyVystaveno")->Value());
}

void TPokladnaRules::DruhChange()
{
    PaymentDruhChange(Line());
}

void TPokladnaRules::DokladSChange()
{
    PaymentDokladSChange(Line(), Answer(), false);
}

void TPokladnaRules::VarSymChange()
{
    PaymentVarSymChange(Line(), Answer());
}

void TPokladnaRules::FirmaChange()
{
    PaymentFirmaChange(Line());
}

void TPokladnaRules::FirmaPscChange()
{
    PaymentFirmaPscChange(Line());
}

// --- posting hand-over

TPostResult TPokladnaRules::PostLines()
{
    if (!m_dm.Company().IsFirmaOpen())
        return TPostResult::Refused;
    TDatabase &db = *m_dm.dbS();
    const TPostingSettings settings = LoadPostingSettings(m_dm.Company(), db);
    const QString agenda = QStringLiteral("P");
    if (!settings.IsPU)
        return m_dm.Posting().PostToPenezniDenik(SummaryDocumentPenezniDenik(m_dm.dmL(), *m_dm.taPokladna, agenda));
    const TPostToDenikArgs plain = SummaryDocumentDenik(*m_dm.taPokladna, agenda);

    const TField *datumDph = field("DatumDPH");
    const bool zpracovat = field("ZpracovatDPH")->AsBoolean();
    const bool zaloha = field("ZalohaUct")->AsBoolean() && zpracovat && !datumDph->IsNull() &&
                        datumDph->AsDateTime().date() >= kPokladnaZalohyOd;
    const bool eu = !zaloha && zpracovat && str("SmerPlatby") == u"V" && field("Filler2")->AsBoolean();
    const std::vector<TPostToDenikArgs> calls =
        zaloha || eu ? VatSplitPostings(db, settings, plain, zaloha) : std::vector<TPostToDenikArgs>{plain};
    for (const TPostToDenikArgs &call : calls)
        if (const TPostResult result = m_dm.Posting().PostToDenik(call); result != TPostResult::Posted)
            return result;
    return TPostResult::Posted;
}

// --- summary voucher

void TPokladnaRules::RecalcFromItems()
{
    TFTable &t = *m_dm.taPokladna;
    if (!IsEditing(t))
        t.Edit();
    const QString mena = Mena();
    const bool foreign = !mena.isEmpty() && mena != LoadPostingSettings(m_dm.Company(), *m_dm.dbS()).Mena;
    ApplySummaryItemSums(t, SummaryItemSums(*m_dm.dbS(), QStringLiteral("CPOKLSD"), str("DoklRada"), str("DoklCislo")),
                         foreign);
}

// The voucher's part of its item's save, in the item's unit: its sums, then its own save's updates
// and write.
void TPokladnaRules::SaveHeaderFromItems()
{
    RecalcFromItems();
    m_rules->SaveAfterItems();
}

void TPokladnaRules::AskBeforeItemUnit()
{
    m_rules->AskBeforeItemUnit();
}
