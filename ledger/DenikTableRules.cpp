/*
 * Hooks the journal table taDenik to checks and to the posting engine, so that saving or deleting
 * a line also moves the totals, the posted mark on the source document and the balance of split
 * lines. An edit starts with a snapshot of the stored line, and the save hands both old and new
 * values to the engine inside one unit of work. The Before handlers decide and write, and
 * m_changed tells the After handlers whether other tables need a refresh. DenikGuardsActive
 * separates changes made by the user from rows added by program code, which skip the questions and
 * refusals. The display fields are computed from the same engine settings, but never change stored
 * data.
 */
#include "ledger/DenikTableRules.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DoklRady.h"
#include "ledger/FieldValues.h"
#include "ledger/LedgerLookups.h"
#include "ledger/RecordChecks.h"
#include "ledger/RelatedUpdates.h"
#include "ledger/codelists/CalcFields.h"
#include "ledger/posting/JournalAmounts.h"
#include "ledger/posting/JournalRules.h"
#include "ledger/posting/PostingEngine.h"
#include "ledger/PostingService.h"

#include "data/Cascade.h"
#include "data/Nesrovnalosti.h"
#include "data/company/TBoFirma.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/NumberText.h"
#include "lib/util/StringRoutines.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"

namespace {

// The same entity number is used for the append, edit and full-rights checks, which run only while
// the journal form is open.
constexpr int kDenikEntity = 1070;

const QString kHouseholdRefusal =
    QStringLiteral("Změny do peněžního deníku nejsou povoleny, Záznam můžete změňit v prvotní evidenci (hotovost, "
                   "banka), kterou otevřete funkcí F7 Prvotní doklad nebo poklepáním na záznam v tabulce.");

// A journal line from named values (a record, or a record's values when its edit began).
TDenikLine lineFrom(const std::function<QVariant(const char *)> &value)
{
    // Reading through a callback lets the stored record and the dataset passed to a calculation
    // event share one conversion, so a field added to the line has to be filled only here.
    TDenikLine l;
    const auto s = [&](const char *name) { return TextOf(value(name)); };
    l.DoklRada = s("DoklRada");
    l.DoklCislo = s("DoklCislo");
    l.Klic = value("Klic").toInt();
    l.Poradi = value("Poradi").toInt();
    l.Doklad = s("Doklad");
    l.DoklSRada = s("DoklSRada");
    l.DoklSCislo = s("DoklSCislo");
    // An empty date is kept as a null QDate.
    const QVariant datum = value("KdyUcPripad");
    l.KdyUcPripad = datum.isNull() ? QDate() : datum.toDate();
    l.Agenda = s("Agenda");
    l.DokladS = s("DokladS");
    l.TypDokladuS = s("TypDokladuS");
    l.VarSym = s("VarSym");
    l.ParZnak = s("ParZnak");
    l.Text = s("Text");
    l.Druh = s("Druh");
    l.Sloupec = s("Sloupec");
    l.UcetMD = s("UcetMD");
    l.UcetD = s("UcetD");
    l.SmerPlatby = s("SmerPlatby");
    l.Firma = s("Firma");
    l.Celkem = value("Celkem").toDouble();
    // DPH stays unset when the field is null, so a line without a VAT amount can be told from one
    // whose VAT is 0. Celkem makes no such difference and reads null as 0.
    const QVariant dph = value("DPH");
    if (!dph.isNull())
        l.DPH = dph.toDouble();
    l.Stredisko = s("Stredisko");
    l.Vykon = s("Vykon");
    l.Zakazka = s("Zakazka");
    l.Poznamka = s("Poznamka");
    l.PoznKlic = value("PoznKlic");
    l.Uhrada = value("Uhrada").toBool();
    l.UID = value("UID").toInt();
    return l;
}

} // namespace

// Takes over the table's events for the lifetime of this object. Each handler captures this, which
// is why the destructor has to detach them. The table may already be open at this point, and then
// AfterOpen will not come, so the fields are bound at the end of the constructor.
TDenikTableRules::TDenikTableRules(TdmC &dm)
    : m_dm(dm)
{
    TFTable &t = *m_dm.taDenik;
    t.AfterOpen = [this](TDataSet &) { bindFields(); };
    t.OnCalcFields = [this](TDataSet &ds) { calcFields(ds); };
    t.BeforeInsert = [this](TDataSet &) { beforeInsert(); };
    t.OnNewRecord = [this](TDataSet &) { newRecord(); };
    t.BeforeEdit = [this](TDataSet &) { beforeEdit(); };
    t.BeforePost = [this](TDataSet &) { beforePost(); };
    t.AfterPost = [this](TDataSet &) { afterPost(); };
    t.BeforeDelete = [this](TDataSet &) { beforeDelete(); };
    t.AfterDelete = [this](TDataSet &) {
        // m_changed is true only when beforeDelete got through its related updates, so deleting a
        // line outside the processed period refreshes nothing.
        if (m_changed)
            refreshLists();
        m_changed = false;
    };
    // Handles only a key violation; for other errors the action stays as it came in. On "yes" the
    // series is joined with the increased number and written to Doklad, whose change handler then
    // sets the series and number fields. The save is aborted after either answer, so the user has
    // to post again.
    t.OnPostError = [this](TDataSet &, EDatabaseError &e, TDataAction &action) {
        const auto *engineError = dynamic_cast<EDBEngineError *>(&e);
        if (!engineError || !engineError->HasCode(DbErrorCode::KeyViolation))
            return;
        if (ShowErrorMsg(caption(),
                         QStringLiteral("Záznam nelze uložit, číslo dokladu je již použité. Zvýšit číslo dokladu?"),
                         MB_YESNO) == IDYES)
            m_dm.taDenik->FieldByName(QStringLiteral("Doklad"))
                ->SetAsString(str("DoklRada") + IncNumberText(str("DoklCislo")));
        action = daAbort;
    };
    // The accounting date of the line, not its document number, decides whether the table counts
    // the record as inside the processed period.
    t.OnIsInDTInterval = [this](TFTable &table, bool &isIn) {
        isIn = m_dm.dmL().IsFieldInZpracObdobi(*table.FieldByName(QStringLiteral("KdyUcPripad")));
    };
    if (t.Active())
        bindFields();
}

// Must run while the data module and its table still exist, because it clears the handlers that
// point back to this object. A handler added in the constructor or in bindFields needs its
// counterpart here. The OnSetText handlers can stay, since they are static functions of TdmL and
// hold no pointer to these rules.
TDenikTableRules::~TDenikTableRules()
{
    TFTable &t = *m_dm.taDenik;
    t.AfterOpen = nullptr;
    t.OnCalcFields = nullptr;
    t.BeforeInsert = nullptr;
    t.OnNewRecord = nullptr;
    t.BeforeEdit = nullptr;
    t.BeforePost = nullptr;
    t.AfterPost = nullptr;
    t.BeforeDelete = nullptr;
    t.AfterDelete = nullptr;
    t.OnPostError = nullptr;
    t.OnIsInDTInterval = nullptr;
    if (t.Active())
        for (const char *name :
             {"Doklad", "DokladS", "Druh", "VarSym", "UcetMD", "UcetD", "SmerPlatby", "Agenda", "Sloupec"})
            if (TField *f = t.FindField(name)) {
                f->OnChange = nullptr;
                f->OnValidate = nullptr;
            }
    // The calculated fields stay with the closed table: none may call these rules after them.
    for (int i = 0; i < t.FieldCount(); ++i)
        t.Fields(i)->OnCalcValue = nullptr;
}

// The names must match those used in bindNameFields and calcFields, which look the fields up by
// name. Fields in the first group are computed one by one when read, while the amounts and the
// last three text fields are filled together by calcFields.
void TDenikTableRules::AddDisplayFields(TTable &table)
{
    AddCalcFields(table, {{"CaFirmaNazev", ftString, 120},
                          {"CaNazevDruhu", ftString, 60},
                          {"CaNazevAgendy", ftString, 60},
                          {"CaRozuctovani", ftString, 15},
                          {"CaSmerPlatbyNazev", ftString, 10},
                          {"CaNazevSloupce", ftString, 60},
                          {"CaStrediskoNazev", ftString, 60},
                          {"CaVykonNazev", ftString, 60},
                          {"CaZakazkaNazev", ftString, 60},
                          {"CaCastkaPS", ftFloat},
                          {"CaCastkaObrat", ftFloat},
                          {"CaCastkaZn", ftFloat},
                          {"CaCastkaVlastniZn", ftFloat},
                          {"CaCastka", ftFloat},
                          {"CaCastkaMinusDPH", ftFloat},
                          {"CaCastkaDPH", ftFloat},
                          {"CaSloupecDPH", ftString, 2},
                          {"CaSUMD", ftString, 6},
                          {"CaSUD", ftString, 6}});
}

// Runs after each opening of the table and relies on the display fields being there already.
// OnChange derives other fields from the typed value, OnValidate can refuse it, and OnSetText
// converts the typed text first.
void TDenikTableRules::bindFields()
{
    TFTable &t = *m_dm.taDenik;
    const auto field = [&t](const char *name) { return t.FieldByName(name); };
    bindNameFields();
    field("Doklad")->OnChange = [this](TField &) { dokladChange(); };
    field("DokladS")->OnChange = [this](TField &) { dokladSChange(); };
    field("Druh")->OnChange = [this](TField &) { druhChange(); };
    for (const char *name : {"Doklad", "VarSym", "Druh", "UcetMD", "UcetD", "SmerPlatby"})
        field(name)->OnValidate = [this](TField &f) { validate(f); };
    for (const char *name : {"Agenda", "Druh", "Sloupec"})
        field(name)->OnSetText = TdmL::UpCaseText;
    field("KdyUcPripad")->OnSetText = TdmL::DatumSetText;
    for (const char *name : {"Celkem", "DPH"})
        field(name)->OnSetText = TdmL::FloatSetText;
}

QString TDenikTableRules::str(const char *name) const
{
    return m_dm.taDenik->FieldByName(name)->AsString();
}

// Returns one field of the row whose key matches, or an invalid value for an empty key, without
// asking the database. Table and field names are put into the SQL text, so they must be literals
// from the code; only the key is passed as a parameter.
QVariant TDenikTableRules::lookup(const char *table, const char *field, const char *keyField, const QString &key) const
{
    if (key.isEmpty())
        return {};
    return m_dm.dbS()->SelectValue(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(QString::fromLatin1(field), QString::fromLatin1(table), QString::fromLatin1(keyField)),
        {key});
}

QString TDenikTableRules::caption() const
{
    return m_dm.dmL().TextDenik;
}

// Form is an optional callback, so both the callback and the form it returns are tested. Code that
// later calls Form() relies on this test having passed.
bool TDenikTableRules::journalFormOpen() const
{
    return Form && Form();
}

TDenikLine TDenikTableRules::CurrentLine() const
{
    const TFTable &t = *m_dm.taDenik;
    return lineFrom([&t](const char *name) { return t.FieldByName(name)->Value(); });
}

// Fetched from the posting service on each call instead of being kept, so no reference to the
// engine has to be looked after here.
TPostingEngine &TDenikTableRules::engine()
{
    return m_dm.Posting().Engine();
}

// --- display fields

// The names shown beside the codes, each computed alone when read (a grid or a report reads one or two).
void TDenikTableRules::bindNameFields()
{
    TFTable &t = *m_dm.taDenik;
    const auto text = [](TDataSet &ds, const char *name) { return ds.FieldByName(name)->AsString(); };
    const auto bind = [&t](const char *name, TField::TFieldCalcEvent calc) {
        t.FieldByName(name)->OnCalcValue = std::move(calc);
    };
    // The stored functions outlive this call, so they capture the field name, the text helper and
    // the name function by value. Only bind, which is used up before the method returns, may hold
    // a reference to the local table variable.
    const auto named = [this, &bind, text](const char *name, const char *codeField,
                                           QString (*nameOf)(TdmL &, const QString &)) {
        bind(name, [this, text, codeField, nameOf](TDataSet &ds) {
            return QVariant(nameOf(m_dm.dmL(), text(ds, codeField)));
        });
    };
    named("CaFirmaNazev", "Firma", GetAdresyNazevInformativni);
    named("CaNazevDruhu", "Druh", GetDruhNazev);
    bind("CaNazevAgendy", [this, text](TDataSet &ds) {
        return QVariant(QString(QLatin1Char(' ') + GetAgendaNazev(m_dm.dmL(), text(ds, "Agenda")) + QLatin1Char(' ')));
    });
    // Poradi 0 marks the base line of a document; a line with another number is part of its split
    // and gets the label.
    bind("CaRozuctovani", [](TDataSet &ds) {
        return ds.FieldByName(QStringLiteral("Poradi"))->AsInteger() != 0 ? QVariant(QStringLiteral(" Rozúčtování "))
                                                                          : QVariant();
    });
    bind("CaSmerPlatbyNazev", [text](TDataSet &ds) {
        const QString smer = text(ds, "SmerPlatby");
        return QVariant(smer == u"P"   ? QStringLiteral("příjem")
                        : smer == u"V" ? QStringLiteral("výdej")
                                       : QString());
    });
    named("CaNazevSloupce", "Sloupec", GetSloupecNazev);
    named("CaStrediskoNazev", "Stredisko", GetStredNazev);
    named("CaVykonNazev", "Vykon", GetVykonNazev);
    named("CaZakazkaNazev", "Zakazka", GetZakazkaNazev);
}

// The amounts come from one computation over the whole line.
void TDenikTableRules::calcFields(TDataSet &ds)
{
    const auto set = [&ds](const char *name, const QVariant &value) {
        ds.FieldByName(name)->SetValue(value);
    };
    // Reads from the dataset given to the event, not from taDenik directly, so the amounts belong
    // to the record being calculated.
    const TDenikLine line =
        lineFrom([&ds](const char *name) { return ds.FieldByName(name)->Value(); });
    TPostingEngine &e = engine();
    // Uses the engine's own settings and its SkipUhrady flag, the same flag that goes into the
    // snapshots for the totals. An absent Castka becomes a null field, which differs from a shown
    // 0.
    const TDenikAmounts a = CalcDenikAmounts(
        line, e.Settings(),
        [&e](const QString &rada, const QString &cislo) { return e.Totals().PZDirection(rada, cislo); }, e.SkipUhrady);
    set("CaCastkaPS", a.CastkaPS);
    set("CaCastkaObrat", a.CastkaObrat);
    set("CaCastkaZn", a.CastkaZn);
    set("CaCastkaVlastniZn", a.CastkaVlastniZn);
    set("CaCastka", a.Castka ? QVariant(*a.Castka) : QVariant());
    set("CaCastkaMinusDPH", a.CastkaMinusDPH);
    set("CaCastkaDPH", a.CastkaDPH);
    set("CaSloupecDPH", a.SloupecDPH);
    set("CaSUMD", a.SUMD);
    set("CaSUD", a.SUD);
}

// --- checks

bool TDenikTableRules::CheckDenikErrors(TCheckList &list, TField *field)
{
    // Without an open company there is nothing to check against, and the answer is "no errors".
    if (!m_dm.Company().IsFirmaOpen())
        return false;
    TFTable &t = *m_dm.taDenik;
    // The list may already hold entries from the caller, so the result tells only whether this
    // call added some. With 2 entries before and 2 after it is false; with 3 after it is true.
    const int before = int(list.size());
    int count = 0;
    const auto f = [&t](const char *name) { return t.FieldByName(name); };
    const auto add = [&list](const QString &text, TField *at) { list << TCheckEntry{text, at}; };
    // A null field means a check of the whole record, so each test applies; otherwise only the
    // tests of the given field run. This lets validate check one typed value without complaining
    // about fields not filled in yet.
    const auto on = [field, &f](const char *name) { return !field || field == f(name); };
    // An empty key never counts as existing, because lookup returns an invalid value for it.
    // Callers that allow an empty code have to test for that first.
    const auto exists = [this](const char *table, const char *keyField, const QString &key) {
        const QVariant found = lookup(table, keyField, keyField, key);
        return found.isValid() && !found.isNull();
    };
    const bool pu = m_dm.Company().IsPU();
    if (!field) {
        CheckRequiredField(*f("Doklad"), list, count, false);
        CheckRequiredField(*f("KdyUcPripad"), list, count, false);
        // In double-entry bookkeeping the two accounts are required; otherwise the kind of
        // posting, Druh, is.
        if (pu) {
            CheckRequiredField(*f("UcetMD"), list, count, false);
            CheckRequiredField(*f("UcetD"), list, count, false);
        } else {
            CheckRequiredField(*f("Druh"), list, count, false);
        }
        CheckDokladMatchesKey(*f("Doklad"), *f("DoklRada"), *f("DoklCislo"), list, count);
        if (str("Doklad").isEmpty())
            add(QStringLiteral("Nezadané označení dokladu. Zadejte jej, nebo vyberte ze seznamu dokladových řad. Pro "
                               "nové záznamy vyberte dokladovou řadu v obsahu, doklad se bude plnit automaticky."),
                f("Doklad"));
    }
    if (on("VarSym") && !IsDigitsOnly(str("VarSym")))
        add(QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9)."), f("VarSym"));
    const QString druh = str("Druh");
    if (on("Druh") && !druh.isEmpty() && !exists("LDRUHY", "Druh", druh))
        add(QStringLiteral("Chybný druh účtování %1. Opravte druh nebo jej doplňte do seznamu druhů.").arg(druh),
            f("Druh"));
    if (pu) {
        for (const char *name : {"UcetMD", "UcetD"}) {
            const QString ucet = str(name);
            if (!on(name) || ucet.isEmpty())
                continue;
            // The account must be in the chart and must have no analytic accounts below it. For
            // example, account 311 with PocetAU 2 is reported, while with PocetAU 0 it passes.
            if (!exists("LROZVRH", "Ucet", ucet))
                add(QStringLiteral("Účet %1 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového rozvrhu.")
                        .arg(ucet),
                    f(name));
            else if (lookup("LROZVRH", "PocetAU", "Ucet", ucet).toInt() != 0)
                add(QStringLiteral("Použitý syntetický účet %1 bez analytiky. U účtů, které mají v účtovém rozvrhu "
                                   "analytické účty, použijte analytický účet.")
                        .arg(ucet),
                    f(name));
        }
        // Payment direction and journal column are not checked in double-entry bookkeeping, so the
        // checks below need not ask about it again.
        return int(list.size()) > before;
    }
    const QString smer = str("SmerPlatby");
    if (!field) {
        if (smer != u"P" && smer != u"V")
            add(QStringLiteral("Chybný směr platby %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(smer),
                f("SmerPlatby"));
        // The direction must equal the one stored for the kind of posting: a kind with P on a line
        // with V is an error. Lines whose TypDokladuS is D are exempt, and an empty Druh has
        // nothing to compare with.
        if (!druh.isEmpty() && TextOf(lookup("LDRUHY", "SmerPlatby", "Druh", druh)) != smer &&
            str("TypDokladuS") != u"D")
            add(QStringLiteral("Směr platby neodpovídá zadanému druhu. Opravte směr platby nebo zkontrolujte směr "
                               "platby v seznamu druhů."),
                f("SmerPlatby"));
    }
    const QString sloupec = str("Sloupec");
    if (on("Sloupec")) {
        // Compares with the column that druhChange would fill in, so the error appears when the
        // column was changed by hand or the list of kinds changed later.
        if (m_dm.Company().IsJU() && !druh.isEmpty() && TextOf(lookup("LDRUHY", "Sloupec", "Druh", druh)) != sloupec)
            add(QStringLiteral("Sloupec deníku neodpovídá zadanému druhu. Zkontrolujte sloupec v seznamu druhů, "
                               "zadejte znovu druh účtování. Sloupec se nastaví automaticky."),
                f("Sloupec"));
        // Separate from the comparison above, so one wrong column can produce two entries.
        if (sloupec.isEmpty() || !exists("LSLOUPCE", "Sloupec", sloupec))
            add(m_dm.Company().IsDomacnost() ? QStringLiteral("Skupina není v seznamu skupin příjmů a výdajů. Opravte skupinu nebo ji "
                                               "doplňte do seznamu skupin.")
                              : QStringLiteral("Chybný sloupec peněžního deníku deníku %1. Opravte sloupec nebo jej "
                                               "vyberte ze seznamu.")
                                    .arg(sloupec),
                f("Sloupec"));
    }
    return int(list.size()) > before;
}

// Only a line being changed can be told its amount is zero: maintenance and reports pass stored lines.
bool TDenikTableRules::CheckDenikWarnings(TCheckList &list, TField *field)
{
    TFTable &t = *m_dm.taDenik;
    // A check of a single field gives no warning, so typing in one field does not bring up the
    // zero amount.
    if (field || !IsEditing(t) || t.FieldByName(QStringLiteral("Celkem"))->AsFloat() != 0)
        return false;
    list << TCheckEntry{QStringLiteral("Nulová častka."), t.FieldByName(QStringLiteral("Celkem"))};
    return true;
}

bool TDenikTableRules::CheckDenik(TCheckList &errors, TCheckList &, TField *field, TCheckList &)
{
    return CheckDenikErrors(errors, field);
}

// Empties the three lists first, because callers pass the company's shared lists and old entries
// would otherwise be shown again. The result is true when errors were found.
bool TDenikTableRules::RunDenikChecks(TCheckList &errors, TCheckList &warnings, TField *field, TCheckList &list3)
{
    HourglassScope hourglass;
    errors.clear();
    warnings.clear();
    list3.clear();
    return CheckDenik(errors, warnings, field, list3);
}

// --- defaults and appending

void TDenikTableRules::GetDenikDefaultValue(TField &field, QVariant &value)
{
    // Three fields have a default taken from the current kind of posting: the text from its name,
    // the direction and column from LDRUHY. For other fields the value is the one they already
    // hold. Names are compared without regard to case.
    const QString name = field.FieldName();
    if (name.compare(u"Text", Qt::CaseInsensitive) == 0)
        value = m_dm.taDenik->FieldByName(QStringLiteral("CaNazevDruhu"))->Value();
    else if (name.compare(u"SmerPlatby", Qt::CaseInsensitive) == 0)
        value = lookup("LDRUHY", "SmerPlatby", "Druh", str("Druh"));
    else if (name.compare(u"Sloupec", Qt::CaseInsensitive) == 0)
        value = lookup("LDRUHY", "Sloupec", "Druh", str("Druh"));
    else
        value = field.Value();
}

// The way for program code to add a journal line, since beforeInsert aborts any insert made with
// the guards on. The guards are off only while the row is being opened; the later save runs with
// them on.
void TDenikTableRules::AppendDenikRow()
{
    TFTable &t = *m_dm.taDenik;
    DenikGuardsActive = false;
    try {
        // At the end of the table the row is appended, elsewhere it is inserted at the cursor.
        if (t.Eof())
            t.Append();
        else
            t.Insert();
    } catch (...) {
        // The flag must come back on the error path too, because beforeInsert may abort here over
        // unsaved lists, and user edits would then go on without questions. It is set to true, not
        // to its former value.
        DenikGuardsActive = true;
        throw;
    }
    DenikGuardsActive = true;
}

bool TDenikTableRules::HasRozuctovani()
{
    try {
        return TJournalRules(engine()).HasRozuctovani(CurrentLine());
    } catch (const Exception &) {
        return false;
    }
}

// Saving or deleting a journal line also writes to its source document, so that agenda must not
// have a record in progress. Returns false after telling the user which agenda to finish; the
// callers then abort.
bool TDenikTableRules::CheckPrvotniAgendaIdle()
{
    if (!DenikGuardsActive)
        return true;
    const QString agenda = str("Agenda");
    TFTable *table = nullptr;
    QString name;
    if (agenda == u"P") {
        table = m_dm.taPokladna;
        name = m_dm.dmL().TextPokladna;
    } else if (agenda == u"B") {
        table = m_dm.taBankaP;
        name = QStringLiteral("Bankovní výpisy");
    } else if (agenda == u"ID") {
        table = m_dm.taIntDokl;
        name = QStringLiteral("Interní doklady");
    }
    // An agenda code without a table here, a closed table and one in browse state all count as
    // idle.
    if (!table || !table->Active() || table->State() == dsBrowse)
        return true;
    ShowErrorMsg(caption(), QStringLiteral("Nelze aktualizovat záznam v prvotní evidenci. V agendě %1 je rozpracovaný "
                                           "a neuložený záznam. Uložte nejprve rozpracovaný záznam v agendě %1.")
                                .arg(name));
    return false;
}

// --- guards

void TDenikTableRules::refuseInHousehold()
{
    if (!m_dm.Company().IsDomacnost())
        return;
    // Abort raises an exception, so callers need no result to test: nothing after the call runs in
    // a household company.
    ShowWarningMsg(caption(), kHouseholdRefusal);
    Abort();
}

void TDenikTableRules::beforeInsert()
{
    if (journalFormOpen())
        m_dm.Company().RequireAppend(kDenikEntity);
    // Rows from AppendDenikRow pass this point and only have to find no unsaved lists.
    if (!DenikGuardsActive) {
        if (m_dm.CheckUnsavedLists())
            Abort();
        return;
    }
    refuseInHousehold();
    // A direct insert never succeeds. With the form open the user is offered a split line instead,
    // made by the CreateRozuctovani callback if one is set.
    if (journalFormOpen() &&
        ShowWarningMsg(caption(),
                       QStringLiteral("Do deníku nelze pořídit nový záznam přímo. Nový záznam pořiďte v prvotní "
                                      "evidenci (Pokladna, Banka, Interní doklady, Přijaté faktury, Vystavené "
                                      "faktury). Můžete však rozúčtovat aktuální doklad. \r\rVytvořit nový záznam "
                                      "rozúčtování?"),
                       MB_YESNO) == IDYES &&
        CreateRozuctovani)
        CreateRozuctovani();
    // Reached also after a split line was created, since the insert that raised this event must
    // still be stopped.
    Abort();
}

void TDenikTableRules::newRecord()
{
    TFTable &t = *m_dm.taDenik;
    // The next number is offered only when the form is open, the table follows a master and a
    // series can be asked for. Setting Doklad runs dokladChange, which does not refuse it, as the
    // state is insert and not edit.
    if (journalFormOpen() && t.MasterSource() && SelectedRada)
        t.FieldByName(QStringLiteral("Doklad"))->SetAsString(GetNextDoklad(m_dm.dmL(), SelectedRada()));
    // Drops values from an earlier edit, so they cannot be taken for the old state of this new
    // line.
    m_snapshot.reset();
    t.FieldByName(QStringLiteral("Poradi"))->SetAsInteger(0);
    t.FieldByName(QStringLiteral("Klic"))->SetAsInteger(0);
}

// Asks its questions first and records the old values last, when nothing in this handler can
// refuse the edit any more. The order matters: beforePost takes the old line from this snapshot,
// and reading it after a change would lose the amounts already counted in the totals.
void TDenikTableRules::beforeEdit()
{
    TFTable &t = *m_dm.taDenik;
    if (journalFormOpen())
        m_dm.Company().RequireEdit(kDenikEntity, t);
    if (DenikGuardsActive) {
        refuseInHousehold();
        if (t.FieldByName(QStringLiteral("Poradi"))->AsInteger() == 0 &&
            ShowWarningMsg(caption(),
                           QStringLiteral("Pokoušíte se změnit záznam, který vznikl zaúčtováním prvotního dokladu "
                                          "(Pokladna, Banka, Interní doklady, Přijaté faktury, Vystavené faktury). "
                                          "\rPokud ze změna týká prvotního dokladu, proveďte ji prvotní evidenci "
                                          "(Ctrl+F7).\r\rChcete změnit pouze zaúčtování?"),
                           MB_YESNO) != IDYES)
            Abort();
    }
    if (!CheckPrvotniAgendaIdle() || m_dm.CheckUnsavedLists())
        Abort();
    m_snapshot = CurrentLine();
    // Kept apart from the snapshot for dokladChange, which compares and restores the document
    // number.
    m_oldRada = str("DoklRada");
    m_oldCislo = str("DoklCislo");
}

void TDenikTableRules::dokladChange()
{
    TFTable &t = *m_dm.taDenik;
    TField &doklad = *t.FieldByName(QStringLiteral("Doklad"));
    TField &rada = *t.FieldByName(QStringLiteral("DoklRada"));
    TField &cislo = *t.FieldByName(QStringLiteral("DoklCislo"));
    SetRadaCisloFromDoklad(m_dm.dmL(), doklad, caption(), rada, cislo);
    // A new line may take any number, an existing one must keep its own. If the old number was A
    // and 12 and the user typed A13, Doklad is set back to A12.
    if (t.State() != dsEdit || (rada.AsString() == m_oldRada && cislo.AsString() == m_oldCislo))
        return;
    ShowWarningMsg(caption(), QStringLiteral("V deníku nelze změnit označení dokladu. Změnu můžete provést v prvotní "
                                             "evidenci (Pokladna, Banka, Interní doklady, Přijaté faktury, Vystavené "
                                             "faktury)."));
    // This assignment runs dokladChange again. The second call finds the old series and number and
    // returns above, which ends the recursion.
    doklad.SetAsString(m_oldRada + m_oldCislo);
    if (FocusDoklad)
        FocusDoklad();
}

void TDenikTableRules::dokladSChange()
{
    TFTable &t = *m_dm.taDenik;
    SetRadaCisloFromDoklad(m_dm.dmL(), *t.FieldByName(QStringLiteral("DokladS")), caption(),
                           *t.FieldByName(QStringLiteral("DoklSRada")), *t.FieldByName(QStringLiteral("DoklSCislo")));
}

// The kind of posting decides direction and column, so both are overwritten on each change,
// including values entered by hand. An empty or unknown kind clears them.
void TDenikTableRules::druhChange()
{
    TFTable &t = *m_dm.taDenik;
    const QString druh = str("Druh");
    t.FieldByName(QStringLiteral("SmerPlatby"))->SetAsString(TextOf(lookup("LDRUHY", "SmerPlatby", "Druh", druh)));
    t.FieldByName(QStringLiteral("Sloupec"))->SetAsString(TextOf(lookup("LDRUHY", "Sloupec", "Druh", druh)));
}

// A typed value the error check refuses is not taken.
void TDenikTableRules::validate(TField &field)
{
    // Values set by program code with the guards off, or outside edit and insert, are not checked
    // here.
    if (!IsEditing(*m_dm.taDenik) || !DenikGuardsActive)
        return;
    TCheckLists &lists = m_dm.Company().CheckLists();
    RunDenikChecks(lists.Errors, lists.Warnings, &field, lists.Tips);
    if (lists.Errors.isEmpty())
        return;
    ShowNesrovnalostiList(caption(), lists.Errors);
    Abort();
}

// --- save and delete

void TDenikTableRules::changeInUnit(const std::function<void(TPostingEngine &, QString &)> &work)
{
    // Runs the given work and the journal stamp as one unit with the write that follows, so the
    // totals cannot move without the line. Used by both save and delete.
    TFTable &table = *m_dm.taDenik;
    TPostingEngine &e = engine();
    table.BeginUnit();
    // "Yes" to the question saves the line alone: the unit is gone, the write stores it by itself.
    RunRelatedUpdates(
        caption(), TUpdateFailure::AskSaveAlone,
        [&](QString &context) {
            context = caption();
            work(e, context);
            // Stamp and flag come after the work, so m_changed stays false when the work throws
            // and the After handler does not refresh.
            e.StampJournalChange();
            m_changed = true;
        },
        [&] {
            // The rollback comes before the refresh, otherwise the lists would load values that
            // are about to be undone.
            table.RollbackUnit();
            refreshLists();
        });
}

// Runs before the line is written, so what it changes in the record is saved with it. It fills the
// derived fields, checks, and then updates the related records. An Abort on the way leaves the
// record unsaved.
void TDenikTableRules::beforePost()
{
    TFTable &t = *m_dm.taDenik;
    if (m_dm.CheckUnsavedLists())
        Abort();
    // Month and year are derived from the accounting date: 15 March gives Mesic 3. They are set
    // before the period test, so lines outside the period have them as well. With a null date they
    // keep their values.
    const TField *datum = t.FieldByName(QStringLiteral("KdyUcPripad"));
    if (!datum->IsNull()) {
        const QDate d = datum->AsDateTime().date();
        t.FieldByName(QStringLiteral("Mesic"))->SetAsInteger(d.month());
        t.FieldByName(QStringLiteral("Rok"))->SetAsInteger(d.year());
    }
    // Cleared before the early return, so a line outside the processed period is stored without
    // touching totals and without a refresh afterwards.
    m_changed = false;
    if (!m_dm.dmL().IsFieldInZpracObdobi(*datum))
        return;
    TCheckLists &lists = m_dm.Company().CheckLists();
    RunDenikChecks(lists.Errors, lists.Warnings, nullptr, lists.Tips);
    // The error list is shown, and can stop the save, only for a change made by the user in the
    // open form and not inside a cascade. Other saves go on with the entries left in the lists.
    if (IsCascadeIdle() && DenikGuardsActive && journalFormOpen() &&
        ShowNesrovnalostiForm(*Form(), caption(), lists.Errors, lists.Warnings))
        Abort();
    // An inserted line has no old state, so its old snapshot is passed as null and only the new
    // values are given. For an edit from 100 to 150, the old snapshot is made from 100 and the new
    // one from 150.
    const std::optional<TDenikLine> before = t.State() == dsEdit ? m_snapshot : std::nullopt;
    const TDenikLine after = CurrentLine();
    changeInUnit([&](TPostingEngine &e, QString &context) {
        TJournalTotals &totals = e.Totals();
        std::optional<TDenikSnapshot> old;
        if (before)
            old = totals.Snapshot(*before, e.SkipUhrady);
        const TDenikSnapshot now = totals.Snapshot(after, e.SkipUhrady);
        totals.Update(old ? &*old : nullptr, &now, context);
        TJournalRules rules(e);
        // After a save the source document is marked R, since at least this line exists for it.
        rules.SetPrvotniDokladUctovano(after, QStringLiteral("R"));
        // Update received this text by reference and may have changed it, so it is set back to the
        // journal's caption for the balancing step.
        context = caption();
        rules.BalanceRozuctovani(after, before, false);
    });
}

void TDenikTableRules::afterPost()
{
    // The checks run once more on the stored record, so the shared lists match what was saved.
    if (DenikGuardsActive) {
        TCheckLists &lists = m_dm.Company().CheckLists();
        RunDenikChecks(lists.Errors, lists.Warnings, nullptr, lists.Tips);
    }
    if (!m_changed)
        return;
    m_changed = false;
    refreshLists();
}

// Counterpart of beforePost: refuses or asks first, then takes the line out of the totals before
// the table removes it. The questions depend on the guards, but the tests for unsaved lists and
// for the processed period apply to program code too.
void TDenikTableRules::beforeDelete()
{
    TFTable &t = *m_dm.taDenik;
    if (journalFormOpen())
        m_dm.Company().RequireFull(kDenikEntity);
    const bool baseLine = t.FieldByName(QStringLiteral("Poradi"))->AsInteger() == 0;
    if (DenikGuardsActive) {
        refuseInHousehold();
        if (baseLine && ShowWarningMsg(caption(),
                                       QStringLiteral("Pokoušíte se smazat záznam, který vznikl zaúčtováním "
                                                      "prvotního dokladu (Pokladna, Banka, Interní doklady, Př., "
                                                      "vyst. faktury). \rPokud se změna týká prvotního dokladu, "
                                                      "proveďte smazání záznamu v prvotní evidenci (Ctrl+F7).\r\r"
                                                      "Chcete smazat pouze zaúčtování?"),
                                       MB_YESNO) != IDYES)
            Abort();
    }
    if (m_dm.CheckUnsavedLists())
        Abort();
    // The base line carries the document's split lines, so it can go only after them. This is
    // tested before the unit begins, when nothing has been written yet.
    if (DenikGuardsActive && baseLine && HasRozuctovani()) {
        ShowWarningMsg(caption(), QStringLiteral("Rozúčtovaný záznam nelze smazat. Smažte nejprve rozúčtování."));
        Abort();
    }
    if (!CheckPrvotniAgendaIdle())
        Abort();
    m_changed = false;
    if (!m_dm.dmL().IsFieldInZpracObdobi(*t.FieldByName(QStringLiteral("KdyUcPripad"))))
        return;
    // If the record is being edited, the totals still hold the values from before the edit, so the
    // snapshot is used and not what the user has typed since.
    const TDenikLine line = t.State() == dsBrowse || !m_snapshot ? CurrentLine() : *m_snapshot;
    changeInUnit([&](TPostingEngine &e, QString &context) {
        const TDenikSnapshot old = e.Totals().Snapshot(line, e.SkipUhrady);
        // Old values without new ones: the opposite of the insert in beforePost.
        e.Totals().Update(&old, nullptr, context);
        const int lines = m_dm.dbS()
                              ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE DoklRada = ? AND "
                                                           "DoklCislo = ? AND Klic = ?"),
                                            {line.DoklRada, line.DoklCislo, line.Klic})
                              .toInt();
        TJournalRules rules(e);
        // The line being deleted is still in the table and is counted. A count of 1 therefore
        // means that none will remain, and the document gets N; with 3 lines two remain and it
        // keeps R.
        rules.SetPrvotniDokladUctovano(line, lines <= 1 ? QStringLiteral("N") : QStringLiteral("R"));
        context = caption();
        // The line stands for both the new and the old state, and true tells the balancing that it
        // is being deleted.
        rules.BalanceRozuctovani(line, line, true);
    });
}

// The totals, the balanced base line and the source documents were written past the tables' cursors.
void TDenikTableRules::refreshLists()
{
    // Only open tables in browse state are refreshed, so a record someone is editing in another
    // list is left alone. This also covers the journal itself when a failed save calls here while
    // its record is still being edited.
    TdmL &l = m_dm.dmL();
    for (TFTable *table : std::initializer_list<TFTable *>{l.taRozvrh, l.taDruhy, l.taSloupce, m_dm.taPZ,
                                                           m_dm.taPokladna, m_dm.taPokladnaSD, m_dm.taBankaP,
                                                           m_dm.taIntDokl, m_dm.taIntDoklSD, m_dm.taDenik})
        if (table && table->Active() && table->State() == dsBrowse)
            table->Refresh();
}
