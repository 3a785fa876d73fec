#include "assets/data/AssetRuleSupport.h"

#include "assets/DataModJ.h"
#include "assets/data/AssetFormulas.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"
#include "payroll/PayrollLookups.h"

#include "ledger/DataModL.h"
#include "ledger/LedgerLookups.h"
#include "ledger/NamedFields.h"
#include "ledger/RecordChecks.h"
#include "ledger/RunningFigures.h"
#include "ledger/codelists/CodeListChecks.h"

#include "data/Cascade.h"
#include "data/CompanyContext.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/DatabaseInUse.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

const char *const kAssetAccounts[6] = {"UcetMDZarazeni", "UcetDalZarazeni", "UcetMDOdpisu",
                                       "UcetDalOdpisu",  "UcetMDVyrazeni",  "UcetDalVyrazeni"};

void CheckAssetBeforeStore(const QString &caption, const TAssetCheck &errors, const TAssetCheck &warnings)
{
    TCheckLists lists;
    errors(lists.Errors, nullptr);
    warnings(lists.Warnings, nullptr);
    if (IsCascadeIdle() && ShowNesrovnalosti(caption, lists.Errors, lists.Warnings))
        Abort();
}

bool RequireAssetField(TField &field, TCheckList &list, bool warning)
{
    int count = 0;
    CheckRequiredField(field, list, count, warning);
    return count > 0;
}

bool CheckMajetekUcet(TdmJ &dm, TField &field, TCheckList &list)
{
    const QString ucet = field.AsString();
    TdmL *ledger = dm.Ledger();
    if (ucet.isEmpty() || !ledger)
        return true;
    const QVariant pocetAU = CodeValue(*ledger->taRozvrh, QStringLiteral("Ucet"), ucet, QStringLiteral("PocetAU"));
    if (!CodeExists(*ledger->taRozvrh, QStringLiteral("Ucet"), ucet)) {
        list << TCheckEntry{QStringLiteral("Účet %1 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového "
                                           "rozvrhu.")
                                .arg(ucet),
                            &field};
        return false;
    }
    if (pocetAU.toInt() != 0) {
        list << TCheckEntry{QStringLiteral("Použitý syntetický účet %1 bez analytiky. U účtů, které mají v účtovém "
                                           "rozvrhu analytické účty, použijte analytický účet.")
                                .arg(ucet),
                            &field};
        return false;
    }
    return true;
}

void CheckAssetTyp(TFTable &row, TCheckList &list, TField *field, std::initializer_list<const char *> types)
{
    if (!CoversField(field, "Typ"))
        return;
    const QString typ = FieldText(row, "Typ");
    for (const char *allowed : types)
        if (typ == QLatin1String(allowed))
            return;
    list << TCheckEntry{
        QStringLiteral("Chybný nebo nezadaný typ majetku %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(typ),
        &FieldOf(row, "Typ")};
}

void CheckAssetAccounts(TdmJ &dm, TFTable &row, TCheckList &list, TField *field)
{
    if (!dm.Company().IsPU())
        return;
    for (const char *ucet : kAssetAccounts)
        if (!field || field == &FieldOf(row, ucet))
            CheckMajetekUcet(dm, FieldOf(row, ucet), list);
}

void CalcAssetNames(TdmJ &dm, TDataSet &row)
{
    FieldOf(row, "caTypNazev").SetAsString(CalcMajetekTypNazev(FieldText(row, "Typ")));
    FieldOf(row, "caFirmaNazev").SetAsString(AssetFirmaNazev(dm, FieldText(row, "Firma")));
    FieldOf(row, "caKlasifikaceNazev").SetAsString(GetMajKlasifikaceNazev(dm, FieldText(row, "Klasifikace")));
    FieldOf(row, "caPracovisteNazev").SetAsString(AssetPracovisteNazev(dm, FieldText(row, "Pracoviste")));
}

void BindDruhAccounts(TdmJ &dm, TFTable &table, const char *kind, const char *debit, const char *credit)
{
    FieldOf(table, kind).OnChange = [&dm, debit, credit](TField &f) {
        TdmL *ledger = dm.Ledger();
        const QString druh = f.AsString();
        if (!ledger || !dm.Company().IsFirmaOpen() || !dm.Company().IsPU() || druh.isEmpty())
            return;
        QString md, dal;
        if (!GetDruhyUcty(*ledger, druh, md, dal))
            return;
        TDataSet &row = *f.DataSet();
        if (!md.isEmpty())
            FieldOf(row, debit).SetAsString(md);
        if (!dal.isEmpty())
            FieldOf(row, credit).SetAsString(dal);
    };
}

void LockAssetParent(TFTable &parent, TFTable &detail, const QString &caption)
{
    if (parent.State() == dsInsert)
        parent.Post();
    if (parent.State() == dsEdit)
        return;
    // the parent's edit reads it again and its details start from their first: the detail being changed
    // stays the current one
    const TBookmark current = detail.State() == dsBrowse && !detail.IsEmpty() ? detail.GetBookmark() : TBookmark();
    try {
        parent.Edit();
    } catch (const EDBEngineError &e) {
        QString user;
        if (!IsLockConflict(e, user))
            throw;
        ShowErrorMsg(caption, QStringLiteral("Nelze uzamknout nadřízený záznam o majetku. Je blokován uživatelem %1. "
                                             "Záznam můžete editovat až bude nadřízený záznam o majetku uvolněn.")
                                  .arg(user));
        Abort();
    }
    if (!current.isEmpty() && detail.BookmarkValid(current) && detail.GetBookmark() != current)
        detail.GotoBookmark(current);
}

void ReleaseAssetParent(TFTable &parent, TFTable &detail)
{
    const TBookmark current = detail.State() == dsBrowse && !detail.IsEmpty() ? detail.GetBookmark() : TBookmark();
    if (parent.State() == dsEdit) {
        if (parent.Modified())
            PostWithoutConfirm(parent);
        else
            parent.Cancel();
    }
    ShowRunningFigures(parent);
    if (!current.isEmpty() && detail.Active() && detail.BookmarkValid(current) && detail.GetBookmark() != current)
        detail.GotoBookmark(current);
}

QString GetMajKlasifikaceNazev(TdmJ &dm, const QString &klasifikace)
{
    if (klasifikace.isEmpty() || !dm.taKlasifikace->Database())
        return {};
    return CodeValue(*dm.taKlasifikace, QStringLiteral("Klasifikace"), klasifikace, QStringLiteral("Nazev")).toString();
}

QString AssetFirmaNazev(TdmJ &dm, const QString &firma)
{
    TdmL *ledger = dm.Ledger();
    return ledger && !firma.isEmpty() ? GetAdresyNazevInformativni(*ledger, firma) : QString();
}

QString AssetPracovisteNazev(TdmJ &dm, const QString &pracoviste)
{
    TdmM *payroll = dm.Payroll();
    return payroll && !pracoviste.isEmpty() ? LookupPracovNazev(*payroll, pracoviste) : QString();
}

QString AssetPracovnikNazev(TdmJ &dm, const QString &pracovnik)
{
    TdmM *payroll = dm.Payroll();
    return payroll && !pracovnik.isEmpty() ? LookupZamestCeleJmeno(*payroll, pracovnik) : QString();
}

QDate AssetDate(const TDataSet &row, const char *field)
{
    const TField &f = FieldOf(row, field);
    return f.IsNull() ? QDate() : f.AsDateTime().date();
}

void HookAssetDetail(TdmJ &dm, TFTable &detail, const TAssetDetail &rules)
{
    const TCompanyContext &company = dm.Company();
    TFTable &t = detail;
    TFTable &parent = rules.Parent;
    // the detail's unit of work, in which its asset's totals follow it
    const auto keepTotals = [&t, &parent, rules] {
        t.BeginUnit();
        KeepRunningFigures(t, {parent, "InvCislo", rules.Caption, rules.Caption, rules.Rebuild},
                           {FieldText(t, "InvCislo")});
    };
    t.BeforeInsert = [&t, &parent, &company, rules](TDataSet &) {
        company.RequireAppend(rules.Entity);
        LockAssetParent(parent, t, rules.Caption);
    };
    t.BeforeEdit = [&t, &parent, &company, rules](TDataSet &ds) {
        company.RequireEdit(rules.Entity, ds);
        LockAssetParent(parent, t, rules.Caption);
    };
    t.BeforeDelete = [&t, &parent, &company, rules, keepTotals](TDataSet &) {
        company.RequireFull(rules.Entity);
        LockAssetParent(parent, t, rules.Caption);
        keepTotals();
    };
    t.BeforePost = [rules, keepTotals](TDataSet &) {
        CheckAssetBeforeStore(rules.Caption, rules.Errors, [](TCheckList &, TField *) { return false; });
        keepTotals();
    };
    t.AfterPost = [&t, &parent](TDataSet &) { ReleaseAssetParent(parent, t); };
    t.AfterDelete = [&t, &parent](TDataSet &) { ReleaseAssetParent(parent, t); };
    t.AfterCancel = [&t, &parent](TDataSet &) { ReleaseAssetParent(parent, t); };
}

void DeleteAssetDetails(TdmJ &dm, TFTable &parent, const QString &caption, std::initializer_list<TDetailDelete> details)
{
    const QString invCislo = FieldText(parent, "InvCislo");
    parent.BeginUnit();
    for (const TDetailDelete &d : details) {
        try {
            dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM %1 WHERE InvCislo = ?").arg(GetSqlTableName(*d.Table)),
                              {invCislo});
        } catch (const std::exception &) {
            parent.RollbackUnit();
            ShowErrorMsg(caption, QString::fromUtf8(d.Message));
            Abort();
        }
    }
}
