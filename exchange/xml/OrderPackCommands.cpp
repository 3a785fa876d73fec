#include "exchange/xml/OrderPackCommands.h"

#include "exchange/xml/OrderPackImport.h"
#include "exchange/xml/OrderPackSend.h"
#include "exchange/xml/TQXMLDocument.h"

#include "stock/DataModS.h"
#include "stock/forms/OrderExchangeServices.h"
#include "stock/forms/TfmSObjednavky.h"
#include "stock/orders/OrderHeaderRules.h"

#include "app/dialogs/TfmSelect.h"
#include "data/PostingRoutines.h"
#include "ledger/DataSetStates.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DialogService.h"

namespace {

// The warehouse of the imported items: the only one when there is one.
QString onlySklad(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    if (db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM SSKLADY")).toInt() != 1)
        return {};
    return db.SelectValue(QStringLiteral("SELECT Sklad FROM SSKLADY")).toString();
}

// The chosen documents of a customer's pack become orders of the selected series; the documents that
// could not be imported are listed.
void importOrders(TfmSObjednavky &form)
{
    TFTable &header = form.Header();
    if (IsEditing(header) && !TryPostDataSet(header))
        return;
    const QString rada = form.SelectedRada();
    if (rada.isEmpty())
        return;
    const QString file = Dialogs().OpenFileName(
        {QStringLiteral("Výběr importované objednávky"), QString(), QString(), QStringLiteral("Importní XML soubor (*.xml)")});
    if (file.isEmpty())
        return;
    QStringList failed;
    try {
        TQXMLDocument pack;
        pack.CreateFromFile(file);
        QStringList lines;
        for (const TPackDocument &document : pack.ListDocuments())
            lines << document.Text;
        std::vector<bool> ticked(lines.size(), true);
        if (SelectCheckedItems(QStringLiteral("Vyberte dokument/y pro import"), lines, ticked) != mrOk)
            return;
        QList<int> checked;
        for (int i = 0; i < int(ticked.size()); ++i)
            if (ticked[i])
                checked << i;
        failed = ImportOrderPack(form.dmS(), file, checked, rada, onlySklad(form.dmS()));
    } catch (const Exception &e) {
        ShowErrorMsg(OrderCaption(), e.Message());
        return;
    }
    header.Refresh();
    if (failed.isEmpty())
        ShowInfoMsg(OrderCaption(), QStringLiteral("Import objednávek proběhl bez chyb."));
    else
        ShowTextPrint(QStringLiteral("Chyby v importu objednávek"), failed.join(u'\n'));
}

} // namespace

void RegisterOrderPackCommands()
{
    TOrderExchangeServices::SendPacks = [](TfmSObjednavky &form, const QStringList &doklady) {
        SendOrderPacks(form.dmS(), doklady, OrderCaption());
    };
    TOrderExchangeServices::ImportPack = [](TfmSObjednavky &form) { importOrders(form); };
}
