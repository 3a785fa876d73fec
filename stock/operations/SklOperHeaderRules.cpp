#include "stock/operations/SklOperHeaderRules.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/SklParPickers.h"
#include "stock/operations/SklOperChecks.h"
#include "stock/operations/SklOperInStock.h"
#include "stock/operations/SklOperPostingMarks.h"
#include "stock/operations/StockLookups.h"
#include "stock/serials/SerialNumbers.h"
#include "stock/rules/StockLists.h"

#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/DoklRady.h"
#include "ledger/LedgerLists.h"

#include "data/Cascade.h"
#include "data/CheckLists.h"
#include "data/CompanyContext.h"
#include "data/LegalLookups.h"
#include "data/Nesrovnalosti.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/NumberText.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

namespace {

const char *const kFirmaPohybu[] = {"Firma",      "FirmaNazev", "FirmaOddeleni", "FirmaJmeno", "FirmaUlice",
                                    "FirmaPSC",   "FirmaMisto", "FirmaStat",     "FirmaICO",   "FirmaDIC"};

} // namespace

QString SklOperCaption()
{
    return QStringLiteral("Skladové operace");
}

void ConfirmPostedSklOperChange(TdmS &dm, bool checksOn, bool posted)
{
    if (checksOn && posted && IsSklOperMethodA(dm) &&
        ShowInfoMsg(SklOperCaption(),
                    QStringLiteral("Položka je již zaúčtována.\r\nProvedené změny nebudou přeneseny do účetnictví\r\n"
                                   "Chcete pokračovat v započaté operaci."),
                    MB_YESNO) != IDYES)
        Abort();
}

TSklOperHeaderRules::TSklOperHeaderRules(TdmS &dm)
    : m_dm(dm)
    , m_header(*dm.taSklOperH)
{
    bind();
}

TSklOperHeaderRules::~TSklOperHeaderRules()
{
    UnbindRowRules(m_header);
    m_header.BeforeInsert = m_rightsInsert;
    m_header.BeforeEdit = m_rightsEdit;
    m_header.BeforeDelete = m_rightsDelete;
    m_header.BeforeCommit = nullptr;
}

QString TSklOperHeaderRules::str(const char *name) const
{
    return m_header.FieldByName(QLatin1String(name))->AsString();
}

void TSklOperHeaderRules::bind()
{
    // the rights the module checks stay first
    m_header.OnNewRecord = [this](TDataSet &) { NewRecord(); };
    m_header.BeforeEdit = [this, rights = m_rightsEdit = m_header.BeforeEdit](TDataSet &ds) {
        if (rights)
            rights(ds);
        BeforeEdit();
    };
    m_header.BeforeInsert = [this, rights = m_rightsInsert = m_header.BeforeInsert](TDataSet &ds) {
        if (rights)
            rights(ds);
        if (CheckUnsavedLists(m_dm.dmL()) || CheckUnsavedLists(m_dm))
            Abort();
    };
    m_header.BeforePost = [this](TDataSet &) { BeforePost(); };
    m_header.BeforeDelete = [this, rights = m_rightsDelete = m_header.BeforeDelete](TDataSet &ds) {
        if (rights)
            rights(ds);
        BeforeDelete();
    };
    m_header.BeforeCommit = [this] { followersInUnit(); };
    m_header.AfterPost = [this](TDataSet &) {
        // a header an item's save wrote hears it after the item's commit
        if (!m_dm.dbS()->InTransaction())
            TellNumberAfterSave();
    };
    m_header.OnPostError = [this](TDataSet &, EDatabaseError &e, TDataAction &action) { postError(e, action); };
    BindFieldChanges(m_header, {{"DokladS", [this] { designationChanged(); }},
                                {"TypDokladu",
                                 [this] {
                                     const QString typ = str("TypDokladu");
                                     if (typ == u"N" || typ == u"R")
                                         m_header.FieldByName(QStringLiteral("Prijem"))->SetAsBoolean(typ == u"N");
                                 }},
                                {"Firma", [this] { partnerChanged(); }},
                                {"KdyUskutUP", [this] { dateChanged(); }}});
}

void TSklOperHeaderRules::NewRecord()
{
    const auto set = [this](const char *name, const QVariant &value) {
        m_header.FieldByName(QLatin1String(name))->SetValue(value);
    };
    set("PocetPolozek", 0);
    set("Agenda", QStringLiteral("SO"));
    set("Stornovano", false);
    set("Rozpracovano", false);
    // In the window the header follows the series chosen in its navigator: a new operation takes that
    // series' next designation, which the designation's rule splits into series and number.
    TDataSource *navigator = m_header.MasterSource();
    if (navigator && navigator->DataSet() && !m_header.MasterFields().isEmpty()) {
        const QString rada =
            navigator->DataSet()->FieldByName(m_header.MasterFields().section(QLatin1Char(';'), 0, 0))->AsString();
        set("DokladS", GetNextDoklad(m_dm.dmL(), rada));
        m_proposal.Offer(str("DokladS"));
    } else {
        m_proposal.Offer({});
    }
    const QString typ = TypDokladuRady(m_dm, str("DoklSRada"));
    if (!typ.isEmpty())
        set("TypDokladu", typ);
    set("Prevod", typ == u"S");
    set("Prijem", typ == u"N");
    set("Uctovano", QStringLiteral("N"));
    m_old = GetRecordAsVariant(m_header);
    m_itemsRada.clear();
    m_itemsCislo.clear();
}

void TSklOperHeaderRules::BeforeEdit()
{
    if (CheckUnsavedLists(m_dm.dmL()) || CheckUnsavedLists(m_dm))
        Abort();
    m_old = GetRecordAsVariant(m_header);
    m_itemsRada = str("DoklSRada");
    m_itemsCislo = str("DoklSCislo");
}

// The designation split into series and number; the kind and agenda follow the series. The items and
// movements follow in the save's unit.
void TSklOperHeaderRules::designationChanged()
{
    TField &doklad = *m_header.FieldByName(QStringLiteral("DokladS"));
    TField &rada = *m_header.FieldByName(QStringLiteral("DoklSRada"));
    TField &cislo = *m_header.FieldByName(QStringLiteral("DoklSCislo"));
    SetRadaCisloFromDoklad(m_dm.dmL(), doklad, SklOperCaption(), rada, cislo);
    const bool editing = m_header.State() == dsEdit;
    const QString editRada = editing ? m_itemsRada : QString(), editCislo = editing ? m_itemsCislo : QString();
    // a used designation: the next free number is offered; declined, the designation goes back
    const auto offered = [&](const QString &newCislo) {
        if (!newCislo.isEmpty()) {
            cislo.SetAsString(newCislo);
            doklad.SetAsString(rada.AsString() + newCislo);
        } else {
            doklad.SetAsString(editRada + editCislo);
        }
    };
    QString newCislo;
    if (OfferNextFreeDoklIfChanged(rada, cislo, editRada, editCislo, SklOperCaption(), newCislo)) {
        offered(newCislo);
        return;
    }
    if (editing && (rada.AsString() != editRada || cislo.AsString() != editCislo)) {
        if (ShowWarningMsg(SklOperCaption(),
                           QStringLiteral("Změnil(a) jste označení dokladu, což není obvyklý úkon. Uložit změněné "
                                          "označení dokladu?"),
                           MB_YESNO) != IDYES) {
            doklad.SetAsString(editRada + editCislo);
            return;
        }
        if (OfferNextFreeDokl(rada, cislo, SklOperCaption(), newCislo)) {
            offered(newCislo);
            return;
        }
    }
    const QString typ = TypDokladuRady(m_dm, rada.AsString());
    m_header.FieldByName(QStringLiteral("TypDokladu"))->SetAsString(typ);
    // a header typed in before its series was known takes the series' kind while it is new
    if (m_header.State() == dsInsert) {
        m_header.FieldByName(QStringLiteral("Prevod"))->SetAsBoolean(typ == u"S");
        m_header.FieldByName(QStringLiteral("Prijem"))->SetAsBoolean(typ == u"N");
    }
    m_header.FieldByName(QStringLiteral("Agenda"))
        ->SetAsString(m_dm.dbS()
                          ->SelectValue(QStringLiteral("SELECT Agenda FROM %1 WHERE Rada = ?")
                                            .arg(GetSqlTableName(*m_dm.dmL().taDoklRady)),
                                        {rada.AsString()})
                          .toString());
}

void TSklOperHeaderRules::partnerChanged()
{
    const QString firma = str("Firma");
    if (firma.isEmpty())
        return;
    const TAdresaFirmy a = GetAdresaFirmy(m_dm, firma);
    for (const auto &[name, value] :
         {std::pair{"FirmaNazev", a.Nazev}, {"FirmaOddeleni", a.Oddeleni}, {"FirmaJmeno", a.CeleJmeno},
          {"FirmaUlice", a.Ulice}, {"FirmaPSC", a.PSC}, {"FirmaMisto", a.Misto}, {"FirmaStat", a.Stat},
          {"FirmaICO", a.ICO}, {"FirmaDIC", a.DIC}, {"TypCeny", a.TypCeny}})
        m_header.FieldByName(QLatin1String(name))->SetAsString(value);
}

bool TSklOperHeaderRules::NumberFromSeries() const
{
    return m_proposal.Kept(m_header);
}

void TSklOperHeaderRules::TakeNumber()
{
    if (NumberFromSeries())
        m_proposal.Take(m_dm.dmL(), m_header);
}

void TSklOperHeaderRules::TellNumberAfterSave()
{
    m_proposal.TellAfterSave(SklOperCaption());
}

// A new header under a series and number the user typed that are stored already: the user may take the
// next number and save again. A number proposed from the series is taken by the save itself.
void TSklOperHeaderRules::RefuseUsedNumber()
{
    if (m_header.State() != dsInsert || NumberFromSeries())
        return;
    if (!RowExists(m_header, {QStringLiteral("DoklSRada"), QStringLiteral("DoklSCislo")},
                   {str("DoklSRada"), str("DoklSCislo")}))
        return;
    askRaiseNumber(SklOperCaption());
    Abort();
}

// The write found the series and number taken (another station stored them after the check before the
// save, or an edit moved the record onto them): the question of the check before the save, under the
// application's title, and the failed save ends quietly.
void TSklOperHeaderRules::postError(EDatabaseError &e, TDataAction &action)
{
    if (!IsKeyViolation(e))
        return;
    askRaiseNumber(QString());
    action = daAbort;
}

void TSklOperHeaderRules::askRaiseNumber(const QString &caption)
{
    if (!AskRaiseUsedNumber(caption))
        return;
    const QString cislo = IncNumberText(str("DoklSCislo"));
    m_header.FieldByName(QStringLiteral("DoklSCislo"))->SetAsString(cislo);
    m_header.FieldByName(QStringLiteral("DokladS"))->SetAsString(str("DoklSRada") + cislo);
}

bool TSklOperHeaderRules::runChecks()
{
    if (Recalculating || !m_dm.StockChecks.SklOperHeaders || !m_dm.dmL().IsFieldInZpracObdobi(*m_header.FieldByName(QStringLiteral("KdyUskutUP"))))
        return false;
    TCheckLists &lists = SharedCheckLists();
    lists.Clear();
    if (!CheckSklOperHErrors(m_dm, lists.Errors, nullptr))
        CheckSklOperHWarnings(m_dm, lists.Warnings, nullptr);
    // inside a cascade the checks stay silent and do not stop the save, as every agenda's do
    if (!IsCascadeIdle())
        return false;
    return ShowNesrovnalosti(SklOperCaption(), lists.Errors, lists.Warnings);
}

// The save, top-down: 1. lists and the number, 2. empty flags, 3. checks, 4. the unit of work; then
// TFTable's post: 5. the header's write, 6. its items and movements and the series (before the commit),
// 7. the commit.
void TSklOperHeaderRules::BeforePost()
{
    if (CheckUnsavedLists(m_dm.dmL()))
        Abort();
    for (const char *name : {"Prijem", "Stornovano", "PocStav"})
        if (m_header.FieldByName(QLatin1String(name))->IsNull())
            m_header.FieldByName(QLatin1String(name))->SetAsBoolean(false);
    if (m_header.FieldByName(QStringLiteral("Rozpracovano"))->IsNull())
        m_header.FieldByName(QStringLiteral("Rozpracovano"))->SetAsBoolean(true);
    RefuseUsedNumber();
    if (runChecks())
        Abort();
    m_header.BeginUnit();
    // an item's save took the number in its unit before it wrote the item under it
    if (!m_dm.taSklOperP->InUnit())
        TakeNumber();
}

// Inside the header's unit: what its items and movements carry of it follows, and the series' next number
// moves past a new header's. A failed statement undoes the unit with the header.
void TSklOperHeaderRules::followersInUnit()
{
    if (m_header.State() != dsEdit && m_header.State() != dsInsert)
        return; // a delete: its items went in BeforeDelete
    const TSklOperHlavicka h = SklOperHlavickaOf(m_header);
    if (m_header.State() == dsEdit && m_old) {
        const auto changed = [this](const char *name) {
            const TField *f = m_header.FieldByName(QLatin1String(name));
            return m_old->value(f->Index()).toString() != f->AsString();
        };
        if (m_itemsRada != h.DoklSRada || m_itemsCislo != h.DoklSCislo)
            RelabelSklOper(m_dm, h.Agenda, m_itemsRada, m_itemsCislo, h.DoklSRada, h.DoklSCislo);
        if (m_old->value(m_header.FieldByName(QStringLiteral("Stornovano"))->Index()).toBool() !=
            m_header.FieldByName(QStringLiteral("Stornovano"))->AsBoolean())
            SetStornoSklOper(m_dm, h.Agenda, h.DoklSRada, h.DoklSCislo,
                             m_header.FieldByName(QStringLiteral("Stornovano"))->AsBoolean());
        if (std::any_of(std::begin(kFirmaPohybu), std::end(kFirmaPohybu), changed))
            SetFirmaPohybu(m_dm, h);
        if (changed("KdyUskutUP"))
            rewriteMovementDates(h);
    }
    if (m_header.State() == dsInsert && !h.DoklSRada.isEmpty() &&
        !IncPristiCislo(m_dm.dmL(), h.DoklSRada, h.DoklSCislo))
        Abort();
    m_itemsRada = h.DoklSRada;
    m_itemsCislo = h.DoklSCislo;
}

// A changed date of a document with items: a later movement of its cards means the stock price walk
// changes, which the user confirms; refused, the date stays as it was.
void TSklOperHeaderRules::dateChanged()
{
    TField &datum = *m_header.FieldByName(QStringLiteral("KdyUskutUP"));
    if (m_restoringDate || m_header.State() != dsEdit || !m_old)
        return;
    const QVariant stary = m_old->value(datum.Index());
    const QDate novy = datum.AsDateTime().date();
    if (m_header.FieldByName(QStringLiteral("PocetPolozek"))->AsInteger() > 0 && stary.toDate() != novy &&
        HasPozdejsiPohyby(m_dm, str("Agenda"), str("DoklSRada"), str("DoklSCislo"), novy) &&
        ShowQuestionMsg(SklOperCaption(),
                        QStringLiteral("Chystáte se změnit datum u dokladu, který má položky.\nTato operace může mít "
                                       "za následek porušení časové posloupnosti pohybů a tím chybně vypočtenou "
                                       "skladovou cenu.\n\nChcete opravdu změnit datum skladové operace ?"),
                        MB_YESNO) != IDYES) {
        m_restoringDate = true;
        datum.SetValue(stary);
        m_restoringDate = false;
    }
    m_header.FieldByName(QStringLiteral("KdyVyhotUD"))->SetValue(datum.Value());
}

// Inside the header's unit: the movements of every moving item take the new date; a refused item undoes
// the unit with the header.
void TSklOperHeaderRules::rewriteMovementDates(const TSklOperHlavicka &h)
{
    TQuery q(m_dm.dbS());
    q.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE DoklSRada = :rada AND DoklSCislo = :cislo ORDER BY Klic")
                 .arg(GetSqlTableName(*m_dm.taSklOperP)));
    q.ParamByName(QStringLiteral("rada")) = h.DoklSRada;
    q.ParamByName(QStringLiteral("cislo")) = h.DoklSCislo;
    q.Open();
    std::vector<TSklOperPolozka> polozky;
    for (; !q.Eof(); q.Next())
        if (q.FieldByName(QStringLiteral("Odepisovat"))->AsBoolean())
            polozky.push_back(SklOperPolozkaOf(q));
    q.Close();
    for (const TSklOperPolozka &p : polozky) {
        QString error, warning;
        if (!GenerateSklPrevod(m_dm, h, p, error, warning))
            throw Exception(error.isEmpty() ? warning : error);
    }
}

void TSklOperHeaderRules::BeforeDelete()
{
    if (CheckUnsavedLists(m_dm.dmL()))
        Abort();
    const QString uctovano = str("Uctovano");
    ConfirmPostedSklOperChange(m_dm, m_dm.StockChecks.SklOperHeaders, uctovano == u"P" || uctovano == u"A");
    if (CheckUnsavedLists(m_dm))
        Abort();
    if (!m_dm.dmL().IsFieldInZpracObdobi(*m_header.FieldByName(QStringLiteral("KdyUskutUP")))) {
        ShowInfoMsg(SklOperCaption(),
                    QStringLiteral("Záznam nelze smazat, protože doklad není ve zpracovávaném období."));
        Abort();
    }
    if (m_header.FieldByName(QStringLiteral("PocetPolozek"))->AsInteger() > 0) {
        const QString souvisejici = str("SouvisejiciDoklad");
        if (!souvisejici.isEmpty() &&
            ShowErrorMsg(SklOperCaption(),
                         QStringLiteral("Doklad, který mažete je svázán s dokladem %1. Chcete pokračovat v mazání "
                                        "dokladu")
                             .arg(souvisejici),
                         MB_YESNO) != IDYES)
            Abort();
        bool oceneni = false;
        GetSklParOceneniSkladu(m_dm, oceneni);
        if (oceneni &&
            ShowErrorMsg(SklOperCaption(),
                         QStringLiteral("Chystáte se smazat doklad, který má položky zapsány v pohybech.\nTato operace "
                                        "může mít za následek porušení časové posloupnosti pohybů a tím chybně "
                                        "vypočtenou skladovou cenu.\n\nChcete opravdu doklad smazat?"),
                         MB_YESNO) != IDYES)
            Abort();
    }
    deleteItemsInUnit();
}

// The items and their movements go with the header in its unit: all of them, or on a failure none, and
// the header stays.
void TSklOperHeaderRules::deleteItemsInUnit()
{
    m_header.BeginUnit();
    const TSklOperHlavicka h = SklOperHlavickaOf(m_header);
    QString error;
    try {
        TQuery q(m_dm.dbS());
        q.SetSQL(QStringLiteral("SELECT Klic, KlicSkladP, Prevod, Odepisovat FROM %1 WHERE DoklSRada = :rada AND "
                                "DoklSCislo = :cislo")
                     .arg(GetSqlTableName(*m_dm.taSklOperP)));
        q.ParamByName(QStringLiteral("rada")) = h.DoklSRada;
        q.ParamByName(QStringLiteral("cislo")) = h.DoklSCislo;
        q.Open();
        std::vector<TSklOperPolozka> moving;
        for (; !q.Eof(); q.Next()) {
            if (!q.FieldByName(QStringLiteral("Odepisovat"))->AsBoolean())
                continue;
            TSklOperPolozka p;
            p.DoklSRada = h.DoklSRada;
            p.DoklSCislo = h.DoklSCislo;
            p.Klic = q.FieldByName(QStringLiteral("Klic"))->AsInteger();
            p.KlicSkladP = q.FieldByName(QStringLiteral("KlicSkladP"))->AsInteger();
            p.Prevod = q.FieldByName(QStringLiteral("Prevod"))->AsBoolean();
            moving.push_back(p);
        }
        q.Close();
        for (const TSklOperPolozka &p : moving)
            if (!DeleteSklOperPohyby(m_dm, h, p, error))
                throw Exception(error);
        m_dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ?")
                                .arg(GetSqlTableName(*m_dm.taSklOperP)),
                            {h.DoklSRada, h.DoklSCislo});
        UnlinkVyrCisDokladu(m_dm, h.DoklSRada, h.DoklSCislo);
    } catch (const Exception &) {
        m_header.RollbackUnit();
        ShowErrorMsg(SklOperCaption(), QStringLiteral("Nepodařilo se smazat záznam v pohybech nebo položkách dokladu.\n"
                                                      "Mazání bude přerušeno. Opakujte operaci pozdeji."));
        Abort();
    }
}

QVariant TSklOperHeaderRules::GetSklOperHDefaultValue(const TField &field) const
{
    if (field.FieldName() == u"KdyUskutUP")
        return QDate::currentDate();
    if (field.FieldName() == u"FirmaMisto")
        return GetObecByPsc(str("FirmaPSC"));
    return field.Value();
}

void TSklOperHeaderRules::Recalc()
{
    if (!IsEditing(m_header))
        m_header.Edit();
    const auto set = [this](const char *name, const QVariant &value) {
        TField *f = m_header.FieldByName(QLatin1String(name));
        if (value.isNull())
            f->Clear();
        else
            f->SetValue(value);
    };
    const QString rada = str("DoklSRada"), cislo = str("DoklSCislo");
    const TSklOperUctovani uctovani =
        IsSklOperMethodA(m_dm) ? SklOperUctovaniZPolozek(m_dm, rada, cislo) : TSklOperUctovani{};
    set("Uctovano", uctovani.Uctovano);
    set("DokladUctA", uctovani.DokladUctA);
    set("DatumUctA", uctovani.DatumUctA);
    double soucet = 0;
    int pocet = 0;
    SumSklOperP(m_dm, rada, cislo, soucet, pocet);
    set("CelkemVlastni", soucet);
    set("PocetPolozek", pocet);
}
