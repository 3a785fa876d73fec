#include "ledger/DoklRadyGuards.h"

#include "ledger/DataModL.h"
#include "ledger/WhereUsed.h"

#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"

#include <memory>

namespace {

// The series row as its edit began.
struct TEditedRada
{
    QString Rada, Agenda, TypDokladu;
};

// A change of Field away from its remembered value is put back when the remembered series is used.
void guardChange(TdmL &dm, TField &field, const std::shared_ptr<TEditedRada> &edited, QString TEditedRada::*remembered)
{
    field.OnChange = [&dm, edited, remembered](TField &changed) {
        const QString &before = (*edited).*remembered;
        if (changed.DataSet()->State() != dsEdit || changed.AsString() == before)
            return;
        if (IsRadaUsed(dm, edited->Rada))
            changed.SetAsString(before);
    };
}

} // namespace

void BindDoklRadyGuards(TdmL &dm)
{
    TFTable &rady = *dm.taDoklRady;
    auto edited = std::make_shared<TEditedRada>();
    rady.BeforeEdit = [edited](TDataSet &ds) {
        edited->Rada = ds.FieldByName(QStringLiteral("Rada"))->AsString();
        edited->Agenda = ds.FieldByName(QStringLiteral("Agenda"))->AsString();
        edited->TypDokladu = ds.FieldByName(QStringLiteral("TypDokladu"))->AsString();
    };
    rady.BeforeDelete = [&dm](TDataSet &ds) {
        if (IsRadaUsed(dm, ds.FieldByName(QStringLiteral("Rada"))->AsString()))
            Abort();
    };
    guardChange(dm, *rady.FieldByName(QStringLiteral("Rada")), edited, &TEditedRada::Rada);
    guardChange(dm, *rady.FieldByName(QStringLiteral("Agenda")), edited, &TEditedRada::Agenda);
    guardChange(dm, *rady.FieldByName(QStringLiteral("TypDokladu")), edited, &TEditedRada::TypDokladu);
}
