/*
 * Builds the partner block of an invoice header as pages stacked in one group box, with editors
 * bound to the given data source, and switches between the customer's page and the recipient's. A
 * received invoice gets a single page; an issued one gets a tab bar, two partner pages of which
 * one is hidden, and an account page that stays in view. The builder gives the pages object names
 * and the switching code finds them again by those names, so a renamed page must be renamed in
 * both places.
 */
#include "stock/invoices/forms/InvoicePartnerGroup.h"

#include "ledger/forms/EditorRows.h"

#include "lib/controls/FDBEdit.h"
#include "lib/controls/FLabel.h"
#include "platform/ui/TTabSet.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// The page joins the group's layout at once, so the layout must exist before the first call, and
// the order of the calls is the order of the pages from top to bottom.
QWidget *partnerPage(QGroupBox *group, const char *name)
{
    auto *page = new QWidget(group);
    page->setObjectName(QString::fromLatin1(name));
    group->layout()->addWidget(page);
    return page;
}

} // namespace

TInvoicePartnerGroup BuildInvoicePartnerGroup(QWidget *parent, TDataSource *source, bool received)
{
    TInvoicePartnerGroup result;
    result.Group = EditorGroup(parent, received ? QStringLiteral(" Dodavatel ") : QStringLiteral(" Odběratel "),
                               "gbFirma");
    auto *layout = new QVBoxLayout(result.Group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The order of the tabs matters: index 0 is the customer and index 1 the recipient, which the
    // switching below relies on. For a received invoice Tabs stays null.
    if (!received) {
        result.Tabs = new TTabSet(result.Group);
        result.Tabs->setObjectName(QStringLiteral("TabSetPartner"));
        result.Tabs->setDrawBase(false);
        result.Tabs->addTab(QStringLiteral("&Odběratel"));
        result.Tabs->addTab(QStringLiteral("P&říjemce"));
        layout->addWidget(result.Tabs);
    }

    TEditorRows partner(partnerPage(result.Group, received ? "paDodavatel" : "paOdberatel"), source);
    partner.Row(QStringLiteral("&Firma"), {{"fedFirma", "Firma"}});
    partner.Row(QStringLiteral("Název"), {{"fedFirmaNazev", "FirmaNazev"}});
    partner.Row(QStringLiteral("Oddělení"), {{"fedFirmaOddeleni", "FirmaOddeleni"}});
    partner.Row(QStringLiteral("Jméno"), {{"fedFirmaJmeno", "FirmaJmeno"}});
    partner.Row(QStringLiteral("Ulice"), {{"fedFirmaUlice", "FirmaUlice"}});
    partner.Row(QStringLiteral("PSČ, místo, stát"),
                {{"fedFirmaPSC", "FirmaPSC"}, {"fedFirmaMisto", "FirmaMisto"}, {"fedFirmaStat", "FirmaStat"}});
    partner.Row(QStringLiteral("IČO,DIČ"), {{"fedFirmaICO", "FirmaICO"}, {"fedFirmaDIC", "FirmaDIC"}});
    if (received) {
        partner.Row(QStringLiteral("Účet"), {{"fedBaUcet", "BaUcet"}, {"fedKodBanky", "KodBanky"}});
        // Row hands back the editors it made, and the parent of the first one is the widget of the
        // whole row, so the currency label lands behind the amount on the same line. With no
        // editors returned there is no row to put it in, and RoundingCurrency stays null.
        const QList<QWidget *> rounding =
            partner.Row(QStringLiteral("Zaokrouhlení"), {{"fedZaokrouhleni", "Zaokrouhleni"}});
        if (!rounding.isEmpty()) {
            QWidget *row = rounding.first()->parentWidget();
            result.RoundingCurrency = new TFLabel(row);
            result.RoundingCurrency->setObjectName(QStringLiteral("laZaokrouhleniMena"));
            row->layout()->addWidget(result.RoundingCurrency);
        }
        layout->addStretch();
        return result;
    }
    partner.Row(QStringLiteral("Sleva"), {{"fedTypCeny", "TypCeny"}});
    partner.Row(QStringLiteral("&Doprava"), {{"fedZpusobDopravy", "ZpusobDopravy"}});

    QWidget *recipientPage = partnerPage(result.Group, "paPrijemce");
    TEditorRows recipient(recipientPage, source);
    recipient.Row(QStringLiteral("Příjemce"), {{"fedPrijemce", "Prijemce"}});
    recipient.Row(QStringLiteral("Název"), {{"fedPrijemceNazev", "PrijemceNazev"}});
    recipient.Row(QStringLiteral("Oddělení"), {{"fedPrijemceOddele", "PrijemceOddele"}});
    recipient.Row(QStringLiteral("Jméno"), {{"fedPrijemceJmeno", "PrijemceJmeno"}});
    recipient.Row(QStringLiteral("Ulice"), {{"fedPrijemceUlice", "PrijemceUlice"}});
    recipient.Row(QStringLiteral("PSČ, místo, stát"), {{"fedPrijemcePSC", "PrijemcePSC"},
                                                 {"fedPrijemceMisto", "PrijemceMisto"},
                                                 {"fedPrijemceStat", "PrijemceStat"}});
    recipient.Row(QStringLiteral("Penále"), {{"fedProcPenale", "ProcPenale"}});
    // QTabBar makes the first tab added the current one, and its change signal is connected only
    // at the end of this method, so the starting state, customer shown and recipient hidden, has
    // to be set here by hand.
    recipientPage->hide();

    // the account the customer pays to is the invoice's, whichever partner is shown
    TEditorRows account(partnerPage(result.Group, "paUcet"), source);
    account.Row(QStringLiteral("Účet"), {{"fedBaUcet", "BaUcet"}, {"fedKodBanky", "KodBanky"}});
    layout->addStretch();

    // The handler outlives this call, so it keeps its own copy of the struct, which is just three
    // pointers. With the group as the context object, the connection ends when the group is
    // destroyed.
    const TInvoicePartnerGroup shown = result;
    QObject::connect(result.Tabs, &QTabBar::currentChanged, result.Group,
                     [shown](int tab) { ShowInvoicePartnerPage(shown, tab == 1); });
    return result;
}

// Does nothing for a received invoice, which has neither of the two pages looked up here.
void ShowInvoicePartnerPage(const TInvoicePartnerGroup &group, bool recipient)
{
    auto *customerPage = group.Group->findChild<QWidget *>(QStringLiteral("paOdberatel"));
    auto *recipientPage = group.Group->findChild<QWidget *>(QStringLiteral("paPrijemce"));
    if (!customerPage || !recipientPage)
        return;
    // The tab bar and the pages must agree. Asked for the recipient while tab 0 is current, this
    // sets tab 1; the change signal calls the method again with recipient true, the index now
    // matches, and that inner call switches the pages. The outer call then has nothing left to do.
    if (group.Tabs && group.Tabs->currentIndex() != (recipient ? 1 : 0)) {
        group.Tabs->setCurrentIndex(recipient ? 1 : 0); // comes back here through the tab's change
        return;
    }
    customerPage->setVisible(!recipient);
    recipientPage->setVisible(recipient);
    group.Group->setTitle(recipient ? QStringLiteral(" Příjemce ") : QStringLiteral(" Odběratel "));
    // The cursor is moved only while the group is on screen, so switching pages in a window not
    // yet shown leaves the focus where it is.
    if (auto *code = group.Group->findChild<TFDBEdit *>(recipient ? QStringLiteral("fedPrijemce")
                                                                  : QStringLiteral("fedFirma")))
        if (group.Group->isVisible())
            code->setFocus();
}
