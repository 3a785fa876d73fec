/*
 * Opens the accounting agendas and jumps between a document, its journal lines and its receivable
 * or payable. A jump opens the form by class name, selects the root of its series tree so that no
 * single series narrows the rows, and then locates the record in the table of the connected
 * accounting module. The form and the search thus work on the same table, and finding the row
 * moves the form to it. A record that is not found leads to a message, except in ShowDokladDeniku,
 * which returns false.
 */
#include "ledger/forms/AccountingForms.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/forms/AccountingModule.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmCDoklad.h"
#include "ledger/posting/DenikLine.h"

#include "app/dataforms/QFAbsDbNvg.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TObjectTree.h"

#include <QVariantList>

namespace {

bool open(const char *className)
{
    return OpenLForm(QString::fromLatin1(className));
}

// The open navigator form of the class with its root node ("every series") selected; null when the
// form did not open.
TfmAbsDbNvg *showAllSeries(const char *className)
{
    // The cast gives null both for a form that is not open and for one that is not a navigator
    // form.
    auto *form = dynamic_cast<TfmAbsDbNvg *>(FindLForm(QString::fromLatin1(className)));
    if (!form)
        return nullptr;
    // An empty tree has no root; the form is still returned.
    if (QTreeWidgetItem *root = form->twNavig->FirstNode())
        form->twNavig->setCurrentItem(root);
    return form;
}

// A filter text alone hides nothing; it has to be switched on as well.
bool filterActive(const TDataSet &ds)
{
    return !ds.Filter().isEmpty() && ds.Filtered();
}

} // namespace

bool OpenCPokladna()
{
    return open("TfmCPokladna");
}
bool OpenCIntDokl()
{
    return open("TfmCIntDokl");
}
bool OpenCBanka()
{
    return open("TfmCBanka");
}
bool OpenCPrevPrik()
{
    return open("TfmCPrevPrik");
}
bool OpenCPZ()
{
    return open("TfmCPZ");
}
bool OpenCPZAllSeries()
{
    // The result is ignored because false means only that the form was newly created. Whether the
    // window is there is decided by looking it up.
    OpenCPZ();
    return showAllSeries("TfmCPZ") != nullptr;
}
bool OpenCDenik()
{
    return open("TfmCDenik");
}
bool OpenCUzavOp()
{
    return open("TfmCUzavOp");
}
bool OpenCPSSaldo()
{
    return open("TfmCPSSaldo");
}

void ShowDokladVDeniku(const QString &caption, const QString &rada, const QString &cislo, int klic)
{
    OpenCDenik();
    if (!showAllSeries("TfmCDenik"))
        return;
    TFTable &denik = *ConnectedAccountingModule().taDenik;
    // Klic picks out one line, as a document can have several under the same series and number.
    if (denik.Locate(QStringLiteral("DoklRada;DoklCislo;Klic"), QVariantList{rada, cislo, klic}))
        return;
    // With an active filter the line may exist but be hidden, so the message then speaks of the
    // filter and not of a missing record.
    ShowWarningMsg(caption,
                   filterActive(denik)
                       ? QStringLiteral("V deníku při aktuálním nastavení filtru není viditelný odpovídající záznam "
                                        "zaúčtování dokladu %1%2")
                             .arg(rada, cislo)
                       : QStringLiteral("V deníku není odpovídající záznam zaúčtování dokladu %1%2, nebo je v deníku "
                                        "rozpracovaný a neuložený záznam.")
                             .arg(rada, cislo));
}

bool ShowDokladDeniku(const QString &doklad)
{
    OpenCDenik();
    TFTable &denik = *ConnectedAccountingModule().taDenik;
    // The current selection is tried first, so the user's chosen series stays selected when it
    // already holds the document.
    if (denik.Locate(QStringLiteral("Doklad"), doklad))
        return true;
    // The second search runs only if the form is open and every series could be selected.
    return showAllSeries("TfmCDenik") && denik.Locate(QStringLiteral("Doklad"), doklad);
}

void ShowDokladVPZ(const QString &caption, const QString &rada, const QString &cislo)
{
    OpenCPZ();
    if (!showAllSeries("TfmCPZ"))
        return;
    TFTable &pz = *ConnectedAccountingModule().taPZ;
    // Receivables and payables are found by DoklSRada and DoklSCislo, while the journal search
    // above uses DoklRada and DoklCislo.
    if (pz.Locate(QStringLiteral("DoklSRada;DoklSCislo"), QVariantList{rada, cislo})) {
        if (!pz.IsEmpty())
            pz.Edit();
    } else {
        ShowWarningMsg(caption,
                       filterActive(pz)
                           ? QStringLiteral("V pohledávkách a závazcích při aktuálním nastavení filtru není viditelný "
                                            "požadovaný záznam %1%2")
                                 .arg(rada, cislo)
                           : QStringLiteral("V pohledávkách a závazcích není odpovídající záznam %1%2, nebo je "
                                            "rozpracovaný a neuložený záznam.")
                                 .arg(rada, cislo));
    }
    ShowInfoMsg(QString(), QStringLiteral("Doplňte případné chybějící údaje, zkontrolujte doklad a uložte jej."));
}

// The line's Agenda code chooses the form, the table and the key: "ID", for instance, opens
// TfmCIntDokl and looks in taIntDokl for the line's DoklRada and DoklCislo. Bank statements take a
// branch of their own because their lines are in a second table.
void ShowPrvotniDoklad(const QString &caption, const TDenikLine &line)
{
    TdmC &dm = ConnectedAccountingModule();
    const QString agenda = line.Agenda;
    // Shared by the agendas whose document is a single row. If the form did not open, it returns
    // without a warning.
    const auto located = [&](const char *className, TFTable &table, const QString &fields, const QVariantList &values,
                             const QString &name) {
        open(className);
        if (!showAllSeries(className))
            return;
        if (!table.Locate(fields, values))
            ShowWarningMsg(caption, QStringLiteral("V agendě %1 není odpovídající záznam").arg(name));
    };
    const QString radaCislo = QStringLiteral("DoklRada;DoklCislo");
    if (agenda == u"P") {
        located("TfmCPokladna", *dm.taPokladna, radaCislo, {line.DoklRada, line.DoklCislo}, dm.dmL().TextPokladna);
    } else if (agenda == u"B") {
        open("TfmCBanka");
        // ShowPolozky belongs to TfmCDoklad, so the navigator form has to be cast; null also
        // covers a form that did not open.
        auto *banka = dynamic_cast<TfmCDoklad *>(showAllSeries("TfmCBanka"));
        if (!banka)
            return;
        // the line is found among the lines of its statement
        banka->ShowPolozky();
        // The statement is located before its line, which is then sought with Klic added to the
        // same series and number. Only the search for the line decides about the warning.
        dm.taBanka->Locate(radaCislo, QVariantList{line.DoklRada, line.DoklCislo});
        if (!dm.taBankaP->Locate(QStringLiteral("DoklRada;DoklCislo;Klic"),
                                 QVariantList{line.DoklRada, line.DoklCislo, line.Klic}))
            ShowWarningMsg(
                caption, QStringLiteral("V agendě %1 není odpovídající záznam").arg(QStringLiteral("Bankovní výpisy")));
    } else if (agenda == u"ID") {
        located("TfmCIntDokl", *dm.taIntDokl, radaCislo, {line.DoklRada, line.DoklCislo},
                QStringLiteral("Interní doklady"));
    } else if (agenda == u"PZ") {
        // The line carries separate DoklSRada and DoklSCislo values for this agenda; its own
        // DoklRada and DoklCislo would not fit this key.
        located("TfmCPZ", *dm.taPZ, QStringLiteral("DoklSRada;DoklSCislo"), {line.DoklSRada, line.DoklSCislo},
                dm.dmL().TextPZ);
    } else if (agenda == u"PF" || agenda == u"VF") {
        // The invoice agendas belong to the stock module, which answers for its forms by name.
        throw Exception(
            QStringLiteral("Formulář %1 není k dispozici.")
                .arg(agenda == u"PF" ? QStringLiteral("Přijaté faktury") : QStringLiteral("Vydané faktury")));
    } else {
        // Reached by any other agenda code, including an empty one.
        ShowWarningMsg(caption, QStringLiteral("Záznam byl pořízen přímo do deníku, nemá odpovídající záznam v "
                                               "prvotní evidenci"));
    }
}
