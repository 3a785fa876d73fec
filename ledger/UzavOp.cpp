/*
 * Attaches the shared document rules to the closing-operations table and adds what is special to
 * it. The constructor describes the agenda, hands it to TDocumentRules and then sets the field
 * handlers, which call back into this object. Changing the type or the code sets the journal
 * column, and a save or delete stamps the journal as changed. The handlers refer to this object,
 * so the destructor takes them off the table, which belongs to the module and outlives it.
 */
#include "ledger/UzavOp.h"

#include "ledger/CompanyQueries.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/UzavOpChecks.h"
#include "ledger/codelists/CalcFields.h"

#include "lib/datasets/FDBTable.h"

QString GetTypUzavOpNazev(const QString &typ)
{
    if (typ == u"P")
        return QStringLiteral("Příjmy");
    if (typ == u"H")
        return QStringLiteral("Odpisy HIM");
    if (typ == u"N")
        return QStringLiteral("Odpisy NIM");
    if (typ == u"V")
        return QStringLiteral("Jiné výdaje");
    if (typ == u"Z")
        return QStringLiteral("Položky upravující základ daně");
    return {};
}

TUzavOpRules::TUzavOpRules(TdmC &dm, std::function<TForm *()> form)
    : m_dm(dm)
{
    TDocumentAgenda agenda;
    agenda.Entity = 1160;
    agenda.Caption = [] { return Caption(); };
    agenda.PeriodFields = {QStringLiteral("KdyUcPripad")};
    agenda.ZeroEmptyDph = false;
    agenda.Form = form;
    // The series is checked only while the window is open; without a form function, or when it
    // returns null, the check treats the window as closed.
    agenda.ErrorCheck = [this, form](TCheckList &list, TField *f, bool) {
        return CheckUzavOp(m_dm, list, f, form && form());
    };
    agenda.CheckedFields = {QStringLiteral("Doklad")};
    agenda.UpdateRelated = [this](bool deleting, QString &context) { UpdateRelated(deleting, context); };
    // The rules must exist before bind, because DokladChange reads the edited designation from
    // them.
    m_rules = std::make_unique<TDocumentRules>(AccountingDocuments(dm), *dm.taUzavOp, std::move(agenda));
    bind();
}

TUzavOpRules::~TUzavOpRules()
{
    UnbindRowRules(*m_dm.taUzavOp);
    // FindField is used because a field may already be gone when the object ends; such a field is
    // skipped.
    for (const char *name : {"TypUzavOp", "KodProPriznani", "KdyUcPripad", "Castka"})
        if (TField *f = m_dm.taUzavOp->FindField(QString::fromLatin1(name)))
            f->OnSetText = nullptr;
}

void TUzavOpRules::bind()
{
    field("Doklad")->OnChange = [this](TField &) { DokladChange(); };
    for (const char *name : {"TypUzavOp", "KodProPriznani"}) {
        // A changed code runs the same rule, although the column is worked out from the type
        // alone.
        field(name)->OnChange = [this](TField &) { TypChange(); };
        field(name)->OnSetText = TdmL::UpCaseText;
    }
    field("KdyUcPripad")->OnSetText = TdmL::DatumSetText;
    field("Castka")->OnSetText = TdmL::FloatSetText;
}

QString TUzavOpRules::Caption()
{
    return QStringLiteral("Uzávěrkové operace");
}

TField *TUzavOpRules::field(const char *name) const
{
    return m_dm.taUzavOp->FieldByName(QString::fromLatin1(name));
}

void TUzavOpRules::DokladChange()
{
    RowDokladChanged(m_dm.dmL(), *m_dm.taUzavOp, m_rules->EditRada(), m_rules->EditCislo(), Caption(),
                     QStringLiteral("Změnil(a) jste označení dokladu, což není obvyklý úkon. Uložit změněné "
                                    "označení dokladu?"),
                     true);
}

void TUzavOpRules::TypChange()
{
    // The comparison is exact: "P" gives 11, while "H" and also an empty type give 16.
    field("Sloupec")->SetAsString(field("TypUzavOp")->AsString() == u"P" ? QStringLiteral("11")
                                                                         : QStringLiteral("16"));
}

// A closing operation is part of the journal's content: whoever caches the journal sees it changed.
void TUzavOpRules::UpdateRelated(bool, QString &context)
{
    // The context is set before the stamp, so the caller already has it if the stamp fails.
    context = m_dm.dmL().TextDenik;
    SetFirmaDatumCasZmenyDeniku(m_dm.dmL());
}

void HookUzavOpCalcFields(TdmC &dm)
{
    // The calculated fields are added before opening, since the set of fields has to be complete
    // when the table opens.
    dm.taUzavOp->BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds), {{"CaNazevTypu", ftString, 30}, {"CaNazevKodu", ftString, 30}});
    };
    dm.taUzavOp->OnCalcFields = [](TDataSet &ds) {
        ds.FieldByName(QStringLiteral("CaNazevTypu"))
            ->SetAsString(GetTypUzavOpNazev(ds.FieldByName(QStringLiteral("TypUzavOp"))->AsString()));
    };
}
