#include "ledger/PZRules.h"

#include "ledger/posting/RowPostingFields.h"

#include "ledger/CompanyQueries.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DocumentRules.h"
#include "ledger/DoklRady.h"
#include "ledger/PZStavUhrad.h"
#include "ledger/PostingService.h"
#include "ledger/RecordChecks.h"
#include "ledger/codelists/MenyRules.h"
#include "ledger/InvoiceServices.h"

#include "data/FirmaDph.h"
#include "data/LegalLookups.h"
#include "data/RecordErrors.h"
#include "data/SharedCalc.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/BankAccounts.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/NumberText.h"
#include "lib/util/Rounding.h"
#include "lib/util/StringRoutines.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/ui/MessageService.h"

namespace {

constexpr int kPZEntity = 1050;
constexpr int kRightAutoPost = 260;

bool isInvoice(const QString &agenda)
{
    return agenda == QLatin1String("PF") || agenda == QLatin1String("VF");
}

// The table a record check names: the whole record, or the one field the check is asked about.
struct TApplies
{
    TField *field;
    bool full;
    bool whole() const { return !field; }
    bool on(const TField *f) const { return full && (!field || field == f); }
};

} // namespace

TPZRules::TPZRules(TdmC &dm)
    : m_dm(dm)
{
    TDocumentAgenda agenda;
    agenda.Entity = kPZEntity;
    agenda.Caption = [this] { return m_dm.dmL().TextPZ; };
    agenda.PeriodFields = {QStringLiteral("KdyVystaveno"), QStringLiteral("KdyUcPripad")};
    agenda.Form = [this] { return Form ? Form() : nullptr; };
    agenda.ErrorCheck = [this](TCheckList &list, TField *field, bool full) { return CheckPZErrors(list, field, full); };
    agenda.WarningCheck = [this](TCheckList &list, TField *field, bool full) {
        return CheckPZWarnings(list, field, full);
    };
    agenda.UpdateRelated = [this](bool deleting, QString &context) {
        context = m_dm.dmL().TextPZ;
        updateRelated(deleting);
    };
    agenda.PostLines = [this] { return postLines(); };
    agenda.DokladField = QStringLiteral("DokladS");
    agenda.RadaField = QStringLiteral("DoklSRada");
    agenda.CisloField = QStringLiteral("DoklSCislo");
    agenda.CheckedFields = {QStringLiteral("DokladS"), QStringLiteral("VarSym"),     QStringLiteral("KonSym"),
                            QStringLiteral("Druh"),    QStringLiteral("SmerPlatby"), QStringLiteral("UcetMD"),
                            QStringLiteral("UcetD"),   QStringLiteral("TypDPH"),     QStringLiteral("ZpusobUctovani"),
                            QStringLiteral("BaUcet"),  QStringLiteral("KodBanky"),   QStringLiteral("SpecSym")};
    agenda.DphFields = {QStringLiteral("DatumDPH"), QStringLiteral("ZpracovatDPH"), QStringLiteral("ZaklDPHz"),
                        QStringLiteral("DPHz"),     QStringLiteral("ZaklDPHs"),     QStringLiteral("DPHs"),
                        QStringLiteral("BezDane"),  QStringLiteral("Stornovano")};
    m_rules = std::make_unique<TDocumentRules>(AccountingDocuments(dm), *dm.taPZ, std::move(agenda));
    bind();
}

TPZRules::~TPZRules() = default;

QString TPZRules::str(const char *name) const
{
    return m_dm.taPZ->FieldByName(name)->AsString();
}

double TPZRules::num(const char *name) const
{
    return m_dm.taPZ->FieldByName(name)->AsFloat();
}

QVariant TPZRules::lookup(const char *table, const char *field, const char *keyField, const QString &key) const
{
    if (key.isEmpty())
        return {};
    return m_dm.dbS()->SelectValue(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(QString::fromLatin1(field), QString::fromLatin1(table), QString::fromLatin1(keyField)),
        {key});
}

// --- events

void TPZRules::bind()
{
    TFTable &pz = *m_dm.taPZ;
    pz.OnNewRecord = [this](TDataSet &) { newRecord(); };
    pz.BeforeEdit = [this](TDataSet &) {
        m_dm.Company().RequireEdit(kPZEntity, *m_dm.taPZ);
        refuseInvoice("změnit. Změňte");
        m_rules->BeforeEdit();
    };
    pz.BeforeDelete = [this](TDataSet &) {
        m_dm.Company().RequireFull(kPZEntity);
        refuseInvoice("smazat. Smažte");
        m_rules->BeforeDelete();
        // Outside the processed period the rules open no unit; the work row goes all the same.
        if (!m_dm.taPZ->InUnit())
            DeletePZZ(str("DoklSRada"), str("DoklSCislo"));
    };
    pz.BeforePost = [this](TDataSet &) { beforePost(); };
    const auto onChange = [&pz](const char *name, std::function<void()> rule) {
        pz.FieldByName(name)->OnChange = [rule = std::move(rule)](TField &) { rule(); };
    };
    onChange("DokladS", [this] { dokladChanged(); });
    onChange("KdyVystaveno", [this] {
        m_dm.taPZ->FieldByName(QStringLiteral("KdyUcPripad"))
            ->SetValue(m_dm.taPZ->FieldByName(QStringLiteral("KdyVystaveno"))->Value());
    });
    onChange("Druh", [this] {
        if (m_dm.Company().IsFirmaOpen() && !str("Druh").isEmpty())
            m_dm.taPZ->FieldByName(QStringLiteral("SmerPlatby"))
                ->SetAsString(lookup("LDRUHY", "SmerPlatby", "Druh", str("Druh")).toString());
    });
    for (const char *name : {"Celkem", "Kurz", "KurzMn"})
        onChange(name, [this] { convertCelkem(); });
    onChange("CelkemVlastni", [this] {
        if (str("Mena") == m_dm.dmL().taFirma->FieldByName(QStringLiteral("Mena"))->AsString())
            m_dm.taPZ->FieldByName(QStringLiteral("Celkem"))->SetAsFloat(num("CelkemVlastni"));
    });
    onChange("Zalohy", [this] {
        m_dm.taPZ->FieldByName(QStringLiteral("ZalohyVlastni"))
            ->SetAsFloat(ConvertAmount(num("Zalohy"), num("Kurz"), int(num("KurzMn"))));
    });
    onChange("Uhrazeno", [this] {
        m_dm.taPZ->FieldByName(QStringLiteral("UhrazVlastni"))
            ->SetAsFloat(ConvertAmount(num("Uhrazeno"), num("Kurz"), int(num("KurzMn"))));
    });
    onChange("DatumDPH", [this] { datumDphChanged(); });
    onChange("ZaklDPHz", [this] { dphFromZaklad("ZaklDPHz", "DPHz", "ESazbaDPHz"); });
    onChange("ZaklDPHs", [this] { dphFromZaklad("ZaklDPHs", "DPHs", "ESazbaDPHs"); });
    onChange("Firma", [this] { firmaChanged(); });
    onChange("Mena", [this] {
        const QVariant kurz = lookup("LMENY", "Kurz", "Mena", str("Mena"));
        const QVariant mn = lookup("LMENY", "Mnozstvi", "Mena", str("Mena"));
        m_dm.taPZ->FieldByName(QStringLiteral("Kurz"))->SetAsFloat(kurz.isNull() ? 1 : kurz.toDouble());
        m_dm.taPZ->FieldByName(QStringLiteral("KurzMn"))->SetAsInteger(mn.isNull() ? 1 : mn.toInt());
        m_dm.taPZ->FieldByName(QStringLiteral("Uhrazeno"))->SetAsFloat(0);
    });
}

// The invoices keep their own records here; they are changed and deleted in their own agendas.
void TPZRules::refuseInvoice(const char *action)
{
    const QString agenda = str("Agenda");
    if (!isInvoice(agenda))
        return;
    const QString invoices = agenda == QLatin1String("PF") ? QStringLiteral("přijatých") : QStringLiteral("vydaných");
    const QString opened = agenda == QLatin1String("PF") ? QStringLiteral("přijaté") : QStringLiteral("vydané");
    if (ShowInfoMsg(m_dm.dmL().TextPZ,
                    QStringLiteral("Záznam dokladové řady %1 nelze v pohledávkách a závazcích %2 jej v agendě %3 "
                                   "faktur. Otevřít %4 faktury?")
                        .arg(str("DoklSRada"), QString::fromUtf8(action), invoices, opened),
                    MB_YESNO) == IDYES)
        TInvoiceServices::OpenFaktura(agenda, str("DokladS"));
    Abort();
}

void TPZRules::newRecord()
{
    m_rules->NewRecord();
    TFTable &pz = *m_dm.taPZ;
    for (const char *name : {"Stornovano", "DovozVyvoz", "UhrazenoVse"})
        pz.FieldByName(name)->SetAsBoolean(false);
    for (const char *name : {"Zalohy", "Uhrazeno", "ZalohyVlastni", "UhrazVlastni"})
        pz.FieldByName(name)->SetAsFloat(0);
    const QString agenda = str("Agenda");
    if (isInvoice(agenda)) {
        ShowInfoMsg(m_dm.dmL().TextPZ,
                    QStringLiteral("Nový záznam dokladové řady %1 nelze vytvořit v pohledávkách a závazcích. Vytvořte "
                                   "jej v agendě %2 faktur.")
                        .arg(str("DoklSRada"),
                             agenda == QLatin1String("PF") ? QStringLiteral("přijatých") : QStringLiteral("vydaných")));
        Abort();
    }
}

void TPZRules::dokladChanged()
{
    TFTable &pz = *m_dm.taPZ;
    const QString caption = m_dm.dmL().TextPZ;
    TField &radaField = *pz.FieldByName(QStringLiteral("DoklSRada"));
    TField &cisloField = *pz.FieldByName(QStringLiteral("DoklSCislo"));
    SetRadaCisloFromDoklad(m_dm.dmL(), *pz.FieldByName(QStringLiteral("DokladS")), caption, radaField, cisloField);
    const bool editing = pz.State() == dsEdit;
    const QString oldRada = editing ? m_rules->EditRada() : QString();
    const QString oldCislo = editing ? m_rules->EditCislo() : QString();
    QString offered;
    // The series' proposal to a new record is not offered another number: its save takes a free one.
    if (!m_rules->HasProposedDoklad() &&
        OfferNextFreeDoklIfChanged(radaField, cisloField, oldRada, oldCislo, caption, offered)) {
        // The new designation runs this rule again; a declined offer goes back to the remembered one.
        if (!offered.isEmpty())
            pz.FieldByName(QStringLiteral("DokladS"))->SetAsString(radaField.AsString() + offered);
        else if (editing)
            pz.FieldByName(QStringLiteral("DokladS"))->SetAsString(oldRada + oldCislo);
        return;
    }
    // Payments are tied to the designation.
    pz.FieldByName(QStringLiteral("Uhrazeno"))->SetAsFloat(0);
    pz.FieldByName(QStringLiteral("UhrazVlastni"))->SetAsFloat(0);
    const QString rada = radaField.AsString();
    if (editing && (rada != oldRada || cisloField.AsString() != oldCislo) &&
        ShowWarningMsg(caption,
                       QStringLiteral("Změnil(a) jste označení dokladu, což není obvyklý úkon. Uložit změněné "
                                      "označení dokladu?"),
                       MB_YESNO) != IDYES) {
        pz.FieldByName(QStringLiteral("DokladS"))->SetAsString(oldRada + oldCislo);
        return;
    }
    if (pz.State() == dsInsert) {
        const QString agenda = lookup("LDOKLADY", "Agenda", "Rada", rada).toString();
        pz.FieldByName(QStringLiteral("Agenda"))->SetAsString(agenda.isEmpty() ? QStringLiteral("PZ") : agenda);
    }
    pz.FieldByName(QStringLiteral("SmerPlatby"))
        ->SetAsString(IsPohledavka() ? QStringLiteral("P") : QStringLiteral("V"));
    if (pz.State() == dsInsert)
        pz.FieldByName(QStringLiteral("Mena"))->SetAsString(lookup("LDOKLADY", "Mena", "Rada", rada).toString());
}

void TPZRules::convertCelkem()
{
    const QString mena = str("Mena");
    if (mena.isEmpty() || mena == m_dm.dmL().taFirma->FieldByName(QStringLiteral("Mena"))->AsString()) {
        // In the own currency the two totals are one amount, whichever of them was typed.
        TField *celkem = m_dm.taPZ->FieldByName(QStringLiteral("Celkem"));
        TField *vlastni = m_dm.taPZ->FieldByName(QStringLiteral("CelkemVlastni"));
        if (vlastni->Value() != celkem->Value())
            vlastni->SetValue(celkem->Value());
        return;
    }
    double vlastni = 0;
    QString msg;
    if (ConvertToVlastniMena(m_dm.dmL(), mena, int(num("KurzMn")), num("Kurz"), num("Celkem"), vlastni, msg))
        m_dm.taPZ->FieldByName(QStringLiteral("CelkemVlastni"))->SetAsFloat(double(RoundEx(-2, vlastni)));
    else
        ShowWarningMsg(m_dm.dmL().TextPZ, msg);
}

// A VAT date brings the rates in force and VAT processing; without one the record carries no VAT.
void TPZRules::datumDphChanged()
{
    TFTable &pz = *m_dm.taPZ;
    const TField *datum = pz.FieldByName(QStringLiteral("DatumDPH"));
    const QStringList amounts{QStringLiteral("ZaklDPHz"), QStringLiteral("DPHz"), QStringLiteral("ZaklDPHs"),
                              QStringLiteral("DPHs"), QStringLiteral("BezDane")};
    if (datum->IsNull()) {
        pz.FieldByName(QStringLiteral("TypDPH"))->Clear();
        for (const QString &name : amounts + QStringList{QStringLiteral("ESazbaDPHz"), QStringLiteral("ESazbaDPHs")})
            pz.FieldByName(name)->Clear();
        pz.FieldByName(QStringLiteral("ZpracovatDPH"))->SetAsBoolean(false);
        return;
    }
    for (const QString &name : amounts)
        if (pz.FieldByName(name)->IsNull())
            pz.FieldByName(name)->SetAsFloat(0);
    pz.FieldByName(QStringLiteral("ZpracovatDPH"))->SetAsBoolean(true);
    double sazbaZ = 0, sazbaS = 0;
    if (GetSazbyDphKDatu(datum->AsDateTime().date(), sazbaZ, sazbaS)) {
        pz.FieldByName(QStringLiteral("ESazbaDPHz"))->SetAsFloat(sazbaZ);
        pz.FieldByName(QStringLiteral("ESazbaDPHs"))->SetAsFloat(sazbaS);
    }
}

void TPZRules::dphFromZaklad(const char *zaklad, const char *dph, const char *sazba)
{
    TFTable &pz = *m_dm.taPZ;
    TField *dphField = pz.FieldByName(dph);
    if (pz.FieldByName(zaklad)->IsNull()) {
        dphField->Clear();
        return;
    }
    const TFirmaDph firma = m_dm.dmL().FirmaDph();
    dphField->SetAsFloat(CalcDphFirma(firma, firma.DPHZaokMist, num(sazba), num(zaklad)));
}

// The partner's name and address as the address book has them; an unknown code empties them.
void TPZRules::firmaChanged()
{
    TFTable &pz = *m_dm.taPZ;
    const QString firma = str("Firma");
    const auto partner = [&](const char *field) { return lookup("LADRESY", field, "Firma", firma).toString(); };
    pz.FieldByName(QStringLiteral("FirmaNazev"))->SetAsString(partner("Nazev"));
    pz.FieldByName(QStringLiteral("FirmaJmeno"))
        ->SetAsString(
            JoinWithSpaces(partner("Titul"), partner("KrestniJmeno"), partner("Prijmeni"), partner("ZaPrijmenim")));
    for (const char *field : {"Ulice", "Misto", "PSC", "Stat", "ICO", "DIC"})
        pz.FieldByName(QStringLiteral("Firma") + QString::fromLatin1(field))->SetAsString(partner(field));
    const QString smer = str("SmerPlatby");
    const QString typ = str("TypDokladu");
    if (smer == QLatin1String("P") && typ != QLatin1String("D"))
        pz.FieldByName(QStringLiteral("ProcPenale"))->SetValue(lookup("LADRESY", "UrokZProdleni", "Firma", firma));
    // Money goes to the partner: a payable, or a credit note of a receivable.
    const bool toPartner = (smer == QLatin1String("P")) == (typ == QLatin1String("D"));
    if (toPartner)
        for (const char *field : {"BaUcet", "KodBanky", "SpecSym"})
            pz.FieldByName(field)->SetAsString(partner(field));
}

bool TPZRules::IsPohledavka() const
{
    const QString agenda = str("Agenda");
    if (agenda == QLatin1String("PF"))
        return false;
    if (agenda == QLatin1String("VF"))
        return true;
    return lookup("LDRUHY", "SmerPlatby", "Druh", str("Druh")).toString() != QLatin1String("V");
}

// --- save

void TPZRules::beforePost()
{
    m_rules->Save();
    UpdatePZStavUhrad();
    // Outside the processed period no unit is open: the work row follows the record alone.
    if (!m_dm.taPZ->InUnit())
        updateRelated(false);
}

// The work row of the record's designation, inside the save's unit when one is open; a changed
// designation leaves no row behind under the old one.
void TPZRules::updateRelated(bool deleting)
{
    const QString rada = str("DoklSRada");
    const QString cislo = str("DoklSCislo");
    if (deleting) {
        DeletePZZ(rada, cislo);
        return;
    }
    TDocumentRules &rules = *m_rules;
    if (m_dm.taPZ->State() == dsEdit && (rules.EditRada() != rada || rules.EditCislo() != cislo)) {
        try {
            DeletePZZ(rules.EditRada(), rules.EditCislo());
        } catch (const EDBEngineError &e) {
            refusePZZ(LockConflictMessage(e));
        }
    }
    if (!UpdatePZZ(rada, cislo, str("SmerPlatby"), str("Mena")))
        Abort();
}

void TPZRules::refusePZZ(const QString &reason)
{
    showPZZFailure(reason);
    Abort();
}

void TPZRules::showPZZFailure(const QString &reason)
{
    ShowErrorMsg(m_dm.dmL().TextPZ,
                 QStringLiteral("Nepodařilo se aktualizovat údaje v pracovní tabulce %1. %2\rZopakujte operaci.")
                     .arg(m_dm.dmL().TextPZ, reason));
}

TPostResult TPZRules::postLines()
{
    TFTable &pz = *m_dm.taPZ;
    TPostToDenikArgs p;
    p.OldKey = m_rules->OldKey();
    p.Key = {str("DoklSRada"), str("DoklSCislo"), 0};
    CopyRowPostingFields(pz, p);
    p.Agenda = QStringLiteral("PZ");
    p.Doklad = str("DokladS");
    p.Castka = num("CelkemVlastni");
    p.ZpracovatDPH = pz.FieldByName(QStringLiteral("ZpracovatDPH"))->AsBoolean();
    p.UcetMD = str("UcetMD");
    p.UcetD = str("UcetD");
    p.TypDPH = str("TypDPH");
    p.DPHz = num("DPHz");
    p.DPHs = num("DPHs");
    p.InTransaction = true;
    return m_dm.Posting().PostToDenik(p);
}

void TPZRules::UpdatePZStavUhrad()
{
    if (IsEditing(*m_dm.taPZ))
        m_dm.taPZ->FieldByName(QStringLiteral("StavUhrad"))->SetAsString(GetStavUhrad(PZUhradyOf(*m_dm.taPZ)));
}

// Read and written past the table's cursor and events: a payment's save changes the paid record inside
// its own unit, and neither the guards nor the posting of this agenda concern it.
void TPZRules::RecalcStavUhradPZ(const QString &rada, const QString &cislo)
{
    if (rada.isEmpty())
        return;
    TDatabase &db = *m_dm.dbS();
    TSqlStatement select(db, QStringLiteral("SELECT UhrazenoVse, TypDokladu, Celkem, Zalohy, Uhrazeno, UhrazenoDrive "
                                            "FROM CPZ WHERE DoklSRada = ? AND DoklSCislo = ?"));
    select.bindAll({rada, cislo});
    if (!select.step())
        return;
    TPZUhrady u;
    u.UhrazenoVse = select.column(0).toBool();
    u.TypDokladu = select.column(1).toString();
    u.Celkem = select.column(2).toDouble();
    u.Zalohy = select.column(3).toDouble();
    u.Uhrazeno = select.column(4).toDouble();
    u.UhrazenoDrive = select.column(5).toDouble();
    select.reset();
    db.ExecSQL(QStringLiteral("UPDATE CPZ SET StavUhrad = ? WHERE DoklSRada = ? AND DoklSCislo = ?"),
               {GetStavUhrad(u), rada, cislo});
    if (m_dm.taPZ->Active() && m_dm.taPZ->State() == dsBrowse)
        m_dm.taPZ->Refresh();
}

// A row held by another user is reported with that user's name; other errors pass on.
bool TPZRules::UpdatePZZ(const QString &rada, const QString &cislo, const QString &smerPlatby, const QString &mena)
{
    TDatabase &db = *m_dm.dbS();
    try {
        if (db.ExecSQL(
                QStringLiteral("UPDATE CPZZ SET SmerPlatby = ?, Mena = ? WHERE DoklSRada = ? AND DoklSCislo = ?"),
                {smerPlatby, mena, rada, cislo}) == 0)
            db.ExecSQL(QStringLiteral("INSERT INTO CPZZ (DoklSRada, DoklSCislo, SmerPlatby, Mena) VALUES (?, ?, ?, ?)"),
                       {rada, cislo, smerPlatby, mena});
    } catch (const EDBEngineError &e) {
        return lockedPZZ(e);
    }
    return true;
}

bool TPZRules::DeletePZZ(const QString &rada, const QString &cislo)
{
    try {
        return m_dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM CPZZ WHERE DoklSRada = ? AND DoklSCislo = ?"),
                                   {rada, cislo}) > 0;
    } catch (const EDBEngineError &e) {
        return lockedPZZ(e);
    }
}

bool TPZRules::lockedPZZ(const EDBEngineError &e)
{
    const QString lock = LockConflictMessage(e);
    if (lock.isEmpty())
        throw;
    showPZZFailure(lock);
    return false;
}

// --- default values

void TPZRules::GetPZDefaultValue(TField &field, QVariant &value)
{
    value = field.Value();
    if (!m_dm.Company().IsFirmaOpen())
        return;
    TFTable &pz = *m_dm.taPZ;
    TFTable &firma = *m_dm.dmL().taFirma;
    const QString name = field.FieldName();
    const auto is = [&name](const char *candidate) {
        return name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0;
    };
    const auto date = [&pz](const char *fieldName) {
        const TField *f = pz.FieldByName(fieldName);
        return f->IsNull() ? QDate() : f->AsDateTime().date();
    };
    const QString druh = str("Druh");
    if (is("ParZnak")) {
        value = str("DokladS");
    } else if (is("DatumSpl")) {
        if (date("KdyVystaveno").isValid())
            value = date("KdyVystaveno").addDays(firma.FieldByName(QStringLiteral("SplatnostPohl"))->AsInteger());
    } else if (is("Text")) {
        value = lookup("LDRUHY", "Nazev", "Druh", druh);
    } else if (is("VarSym")) {
        if (str("Agenda") != u"PF")
            value = ReplaceLeadingChars(u'0', str("DoklSCislo"), QChar());
    } else if (is("TypDokladu")) {
        value = lookup("LDOKLADY", "TypDokladu", "Rada", str("DoklSRada"));
    } else if (is("DatumDPH")) {
        if (firma.FieldByName(QStringLiteral("PlatDPH"))->AsBoolean() &&
            !lookup("LDRUHY", "TypDPH", "Druh", druh).toString().isEmpty())
            value = pz.FieldByName(QStringLiteral("KdyUcPripad"))->Value();
    } else if (is("TypDPH")) {
        if (date("DatumDPH").isValid())
            value = lookup("LDRUHY", "TypDPH", "Druh", druh);
    } else if (is("Kurz") || is("KurzMn")) {
        const QVariant known = lookup("LMENY", is("Kurz") ? "Kurz" : "Mnozstvi", "Mena", str("Mena"));
        value = known.isNull() ? QVariant(1) : known;
    } else if (is("DPHz") || is("DPHs")) {
        const bool z = is("DPHz");
        const TFirmaDph vat = m_dm.dmL().FirmaDph();
        value = CalcDphFirma(vat, vat.DPHZaokMist, num(z ? "ESazbaDPHz" : "ESazbaDPHs"), num(z ? "ZaklDPHz" : "ZaklDPHs"));
    } else if (is("CelkemVlastni")) {
        value = pz.FieldByName(QStringLiteral("CaCelkemV"))->Value();
    } else if (is("FirmaMisto")) {
        value = GetObecByPsc(str("FirmaPSC"));
    } else if (is("BaUcet") || is("KodBanky") || is("SpecSym")) {
        const bool credit = str("TypDokladu") == u"D";
        const bool toPartner = (str("SmerPlatby") == u"P") == credit;
        if (toPartner) {
            value = lookup("LADRESY", name.toLatin1().constData(), "Firma", str("Firma"));
        } else {
            THlavniUcet hlavni;
            GetHlavniUcetAktualniFirmy(m_dm.dmL(), hlavni);
            value = is("BaUcet") ? hlavni.BaUcet : is("KodBanky") ? hlavni.KodBanky : hlavni.SpecSym;
        }
    }
    if (!m_dm.Company().IsPU())
        return;
    QString ucetMD, ucetD;
    if (!GetUctyForDruhARada(m_dm.dmL(), str("DoklSRada"), druh, ucetMD, ucetD))
        return;
    TStoreEvents validations(pz);
    validations.Detach(seAllFields | seOnValidate);
    pz.FieldByName(QStringLiteral("UcetMD"))->SetAsString(ucetMD);
    pz.FieldByName(QStringLiteral("UcetD"))->SetAsString(ucetD);
    validations.Attach();
}

// --- record checks

bool TPZRules::CheckPZErrors(TCheckList &list, TField *field, bool full)
{
    TFTable &pz = *m_dm.taPZ;
    if (!m_dm.Company().IsFirmaOpen() || isInvoice(str("Agenda")))
        return false;
    const int before = int(list.size());
    int count = 0;
    const TApplies a{field, full};
    const auto f = [&pz](const char *name) { return pz.FieldByName(name); };
    const auto add = [&list](const QString &text, TField *at) { list << TCheckEntry{text, at}; };
    const bool pu = m_dm.Company().IsPU();
    if (full && a.whole()) {
        for (const char *name : {"DokladS", "KdyVystaveno", "KdyUcPripad", "DatumSpl", "Druh"})
            CheckRequiredField(*f(name), list, count, false);
        CheckDokladMatchesKey(*f("DokladS"), *f("DoklSRada"), *f("DoklSCislo"), list, count);
        if (IsChanging(pz) && !m_dm.Company().HasRight(kPZEntity, kRightAutoPost) &&
            str("ZpusobUctovani") == QLatin1String("A"))
            add(QStringLiteral("Nemáte právo automaticky zaúčtovat do deníku. Změňte způsob účtování nebo upravte "
                               "uživatelská práva."),
                f("ZpusobUctovani"));
    }
    // The series chosen in the form's tree, or the agenda's series when no series is chosen.
    if (a.on(f("DokladS")) && Form && Form())
        CheckDokladRada(m_dm.dmL(), list, *f("DokladS"), Navigator ? Navigator() : nullptr, !pz.MasterSource(),
                        QStringLiteral("PZ"));
    for (const char *name : {"VarSym", "SpecSym", "KonSym"})
        if (a.on(f(name)) && !IsDigitsOnly(str(name)))
            add(QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9)."), f(name));
    const QString typ = str("TypDokladu");
    if (a.on(f("TypDokladu")) && !typ.isEmpty() && !QStringLiteral("DFJPZ").contains(typ.at(0)))
        add(QStringLiteral("Chybný typ dokladu %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(typ),
            f("TypDokladu"));
    const QString druh = str("Druh");
    const QVariant druhSmer = lookup("LDRUHY", "SmerPlatby", "Druh", druh);
    const bool druhKnown = !druh.isEmpty() && lookup("LDRUHY", "Druh", "Druh", druh).isValid() &&
                           !lookup("LDRUHY", "Druh", "Druh", druh).isNull();
    if (a.on(f("Druh")) && !druh.isEmpty() && !druhKnown)
        add(QStringLiteral("Chybný druh účtování %1. Opravte druh nebo jej doplňte do seznamu druhů.").arg(druh),
            f("Druh"));
    const QString smer = str("SmerPlatby");
    if (a.on(f("SmerPlatby"))) {
        if (smer != QLatin1String("P") && smer != QLatin1String("V"))
            add(QStringLiteral("Chybný směr platby %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(smer),
                f("SmerPlatby"));
        const QString kindSmer = druhSmer.toString();
        if (!druh.isEmpty() && kindSmer != smer && (!pu || !kindSmer.isEmpty()))
            add(QStringLiteral("Směr platby neodpovídá zadanému druhu. Opravte směr platby nebo zkontrolujte směr "
                               "platby v seznamu druhů."),
                f("SmerPlatby"));
    }
    if (pu) {
        const QString mode = str("ZpusobUctovani");
        if (a.on(f("ZpusobUctovani")) && !QStringList{"A", "N", "P", "?"}.contains(mode))
            add(QStringLiteral("Chybný způsob účtování %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(mode),
                f("ZpusobUctovani"));
        if (full && a.whole() && mode == QLatin1String("A")) {
            CheckRequiredField(*f("UcetMD"), list, count, false);
            CheckRequiredField(*f("UcetD"), list, count, false);
        }
        for (const char *name : {"UcetMD", "UcetD"}) {
            const QString ucet = str(name);
            if (!a.on(f(name)) || ucet.isEmpty())
                continue;
            const QVariant pocetAU = lookup("LROZVRH", "PocetAU", "Ucet", ucet);
            if (!pocetAU.isValid() || pocetAU.isNull())
                add(QStringLiteral("Účet %1 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového rozvrhu.")
                        .arg(ucet),
                    f(name));
            else if (pocetAU.toInt() != 0)
                add(QStringLiteral("Použitý syntetický účet %1 bez analytiky. U účtů, které mají v účtovém rozvrhu "
                                   "analytické účty, použijte analytický účet.")
                        .arg(ucet),
                    f(name));
        }
    }
    if (a.whole()) {
        const bool hasDate = !f("DatumDPH")->IsNull();
        const QString typDph = str("TypDPH");
        if (typ == QLatin1String("Z") && hasDate)
            add(QStringLiteral(
                    "Zálohová faktura s DPH. U typu dokladu Z (zálohová faktura) nezadávejte informace o DPH."),
                f("DatumDPH"));
        const QVariant plneni = lookup("LSDPH", "Plneni", "TypDPH", typDph);
        const bool typKnown = plneni.isValid() && !lookup("LSDPH", "TypDPH", "TypDPH", typDph).isNull();
        if (hasDate && !typDph.isEmpty() && !typKnown)
            add(QStringLiteral(
                    "Typ DPH %1 není v seznamu typů DPH. Opravte typ DPH nebo jej doplňte do seznamu typů DPH.")
                    .arg(typDph),
                f("TypDPH"));
        if (hasDate && typDph.isEmpty())
            add(QStringLiteral(
                    "Zadané datum DPH a nevyplněný typ DPH. Zadejte typ DPH (seznam možných hodnot zobrazíte "
                    "klávesou F12)."),
                f("TypDPH"));
        bool anyAmount = false;
        for (const char *name : {"ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"})
            anyAmount = anyAmount || num(name) != 0;
        if (!hasDate && anyAmount)
            add(QStringLiteral(
                    "Nezadané datum DPH a vyplněné informace o DPH. U zdanitelného plnění doplňte datum DPH, "
                    "u nezdanitelného plnění smažte informace o DPH."),
                f("DatumDPH"));
        if (hasDate && !anyAmount)
            add(QStringLiteral(
                    "Zadané datum DPH a nevyplněné informace o DPH. U zdanitelného plnění doplňte informace o "
                    "DPH, u nezdanitelného plnění smažte datum DPH."),
                f("DatumDPH"));
        const QString kind = plneni.toString();
        if (hasDate && !typDph.isEmpty() &&
            ((smer == QLatin1String("P") && kind != QLatin1String("U")) ||
             (smer == QLatin1String("V") && !kind.startsWith(u'P') && !kind.startsWith(u'V'))))
            add(QStringLiteral("Typ DPH neodpovídá zadanému druhu (resp. typ plnění neodpovídá směru platby). Uveďte "
                               "typ DPH do souladu s druhem (resp. směrem platby)- u příjmu má být uskutečněné "
                               "plnění, u výdeje přijaté plnění nebo vrácení daně cizincům."),
                f("TypDPH"));
    }
    return int(list.size()) > before;
}

bool TPZRules::CheckPZWarnings(TCheckList &list, TField *field, bool full)
{
    TFTable &pz = *m_dm.taPZ;
    if (!m_dm.Company().IsFirmaOpen() || isInvoice(str("Agenda")))
        return false;
    const int before = int(list.size());
    const TApplies a{field, full};
    const auto f = [&pz](const char *name) { return pz.FieldByName(name); };
    const auto add = [&list](const QString &text, TField *at) { list << TCheckEntry{text, at}; };
    const TField *datum = f("DatumDPH");
    const bool hasDate = !datum->IsNull();
    const QDate datumDph = hasDate ? datum->AsDateTime().date() : QDate();
    if (a.whole()) {
        double sazbaZ = 0, sazbaS = 0;
        if (hasDate && GetSazbyDphKDatu(datumDph, sazbaZ, sazbaS)) {
            if (num("ESazbaDPHz") != sazbaZ)
                add(QStringLiteral("Základní sazba DPH je rozdílná od sazby zadané v legislativních parametrech."),
                    f("ESazbaDPHz"));
            if (num("ESazbaDPHs") != sazbaS)
                add(QStringLiteral("Snížená sazba DPH je rozdílná od sazby zadané v legislativních parametrech."),
                    f("ESazbaDPHs"));
        }
        QString message;
        if (CheckDruhDPH(m_dm.dmL(), str("Druh"), f("ZpracovatDPH")->AsBoolean(), message, datumDph))
            add(message, f("DatumDPH"));
        const TFirmaDph firma = m_dm.dmL().FirmaDph();
        const bool platba = str("SmerPlatby") == QLatin1String("V");
        if (IsDPHMismatch(firma, true, platba, datumDph, num("ZaklDPHz"), num("DPHz"), num("ESazbaDPHz"),
                          num("ESazbaDPHs")))
            add(DphMismatchText(FormatPercent(num("ESazbaDPHz"))), f("DPHz"));
        if (IsDPHMismatch(firma, false, platba, datumDph, num("ZaklDPHs"), num("DPHs"), num("ESazbaDPHz"),
                          num("ESazbaDPHs")))
            add(DphMismatchText(FormatPercent(num("ESazbaDPHs"))), f("DPHs"));
        if (hasDate && std::abs(num("CelkemVlastni")) < std::abs(num("DPHs")) + std::abs(num("DPHz")))
            add(QStringLiteral("Celková částka je menší než DPH. Zkontrolujte."), f("CelkemVlastni"));
        QString names;
        const TDphAmounts amounts{f("ZaklDPHz")->Value(), f("DPHz")->Value(), f("ZaklDPHs")->Value(),
                                  f("DPHs")->Value(), f("BezDane")->Value()};
        if (hasDate && CheckDPHFieldsByTypDPH(m_dm.dmL(), str("TypDPH"), amounts, datumDph, names))
            add(QStringLiteral("Vyplnění údajů DPH neodpovídá zadanému typu DPH. U typu %1 se nezadává %2. Vyplňte jen "
                               "údaje, které mají uveden řádek přiznání v seznamu typů DPH.")
                    .arg(str("TypDPH"), names),
                f("TypDPH"));
        if (str("TypDokladu") == QLatin1String("D") && num("CelkemVlastni") > 0)
            add(QStringLiteral(
                    "Kladná částka u dobropisu. U typu dokladu D (dobropis) zadejte částku i údaje DPH záporně."),
                f("CelkemVlastni"));
    }
    if (a.on(f("CelkemVlastni")) && hasDate && !lookup("LSDPH", "Zahranicni", "TypDPH", str("TypDPH")).toBool()) {
        const double parts = num("ZaklDPHz") + num("ZaklDPHs") + num("DPHz") + num("DPHs") + num("BezDane");
        if (IsCelkemMismatch(parts, num("CelkemVlastni")))
            add(QStringLiteral(
                    "Celková částka neodpovídá součtu základů daně, DPH a nezdanitelného plnění. Zkontrolujte "
                    "zda chcete záznam takto ponechat."),
                f("CelkemVlastni"));
    }
    const QString ucet = str("BaUcet");
    if (a.on(f("BaUcet"))) {
        if (!ucet.isEmpty() && !IsValidBankAccount(ucet))
            add(QStringLiteral("Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet."),
                f("BaUcet"));
        if (ucet.contains(u'/'))
            add(QStringLiteral("Nepovolený znak (/) v čísle účtu. Odtraňte lomítko z čísla účtu, kód banky zadejte do "
                               "samostatného údaje."),
                f("BaUcet"));
        const bool household = m_dm.Company().IsDomacnost();
        if (!household && str("SmerPlatby") == QLatin1String("V") && !str("Firma").isEmpty() && ucet.isEmpty() &&
            IsEditing(pz))
            add(QStringLiteral(
                    "Není vypněn bankovní účet. Pokud budete chtít vystavit převodní příkaz, doplňte bankovní "
                    "účet příjemce."),
                f("BaUcet"));
    }
    const QString kod = str("KodBanky");
    TFTable *banky = m_dm.Company().Banky();
    if (a.on(f("KodBanky")) && !kod.isEmpty() && banky && !BankaExists(*banky, kod))
        add(QStringLiteral("Neznámý kód banky %1. Opravte kód banky, nebo jej doplňte do seznamu bank.").arg(kod),
            f("KodBanky"));
    const TField *spl = f("DatumSpl");
    const TField *vyst = f("KdyVystaveno");
    if (full && !spl->IsNull() && !vyst->IsNull() && vyst->AsDateTime().date() > spl->AsDateTime().date())
        add(QStringLiteral(
                "Datum splatnosti je starší než datum (okamžik) vystavení. Nastavte správně datum vystavení a "
                "splatnosti."),
            f("DatumSpl"));
    if (full && a.whole() && IsChanging(pz) && num("Celkem") == 0)
        add(QStringLiteral("Nulová častka."), f("CelkemVlastni"));
    return int(list.size()) > before;
}
