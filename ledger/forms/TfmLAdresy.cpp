/*
 * Shows the address book as a main grid with a detail panel and three further grids placed above
 * the same tab row, of which the selected tab shows one. The constructor lays out the columns,
 * links, grids and menu functions; m_grids keeps the grids in tab order, and both showTab and
 * GetActiveDataSource work from that list. The functions read the partner through partner(), so
 * they act on the current row of taAdresy whichever tab is shown. Receivables and payables are
 * read from the connected accounting module.
 */
#include "ledger/forms/TfmLAdresy.h"

#include "ledger/AddressBook.h"
#include "ledger/AddressBookDic.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/PartnerPZ.h"
#include "ledger/forms/AccountingModule.h"
#include "ledger/forms/GridDetailColumns.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmCPZ.h"

#include "app/dialogs/TfmRecordList.h"
#include "app/help/MailtoAddress.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "lib/util/WebPage.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TTabSet.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The "#" target leads nowhere: it only makes the label emit linkActivated, and the slot the
// caller connects does the work. The text is escaped because the label renders it as HTML.
QLabel *linkLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return label;
}

} // namespace

TfmLAdresy::TfmLAdresy(TdmL &dm, QWidget *parent)
    : TfmAbsDb(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmLAdresy"));
    SetCaption(QStringLiteral("Adresář"));
    AddDataSource(dm.dsAdresy());
    SetGridDetailColumns(*this, dm.dsAdresy(),
                         {{"Firma", "Firma", 70},
                          {"Nazev", "Název", 180},
                          {"Oddeleni", "Oddělení", 100},
                          {"Titul", "Titul", 40},
                          {"KrestniJmeno", "Jméno", 70},
                          {"Prijmeni", "Příjmení", 90},
                          {"ZaPrijmenim", "Za příjmením", 40},
                          {"Ulice", "Ulice", 120},
                          {"POBox", "P.O.Box", 60},
                          {"PSC", "PSČ", 50},
                          {"Misto", "Místo", 100},
                          {"Stat", "Stát", 35},
                          {"Telefon", "Telefon", 90},
                          {"Fax", "Fax", 90},
                          {"Mobil", "Mobil", 90},
                          {"Email", "E-mail", 120},
                          {"WWW", "WWW", 120},
                          {"ICO", "IČO", 70},
                          {"DIC", "DIČ", 90},
                          {"PravniForma", "Právní forma", 40},
                          {"Kod", "Kód", 60},
                          {"BaUcet", "B.účet", 100},
                          {"KodBanky", "Kód banky", 45},
                          {"SpecSym", "Spec.sym.", 70},
                          {"Poznamka", "Poznámka", 120},
                          {"PlatDPH", "Plátce DPH", 40, true},
                          {"TypCeny", "Typ sle&vy", 45},
                          {"OznamPovin", "Ozn.povinnost", 40, true},
                          {"Dodavatel", "Dodavatel", 40, true},
                          {"Odberatel", "Odběratel", 40, true},
                          {"Splatnost", "Splatnost", 45},
                          {"UrokZProdleni", "Penále %", 45}},
                         [this](TField &field) {
                             // Writes the field only when the proposed default differs from what
                             // it holds.
                             const QVariant value = GetAdresyDefaultValue(m_dm, field);
                             if (value != field.Value())
                                 field.SetValue(value);
                         });
    laEmail = linkLabel(QStringLiteral("E-mail"), DetailPanel());
    laEmail->setObjectName(QStringLiteral("laEmail"));
    laWWW = linkLabel(QStringLiteral("WWW"), DetailPanel());
    laWWW->setObjectName(QStringLiteral("laWWW"));
    auto *links = new QHBoxLayout;
    links->addWidget(laEmail);
    links->addWidget(laWWW);
    links->addStretch();
    // The panel must already have a layout here, and it must be a QVBoxLayout because the cast is
    // unchecked. Index 1 puts the links right after the layout's first item.
    static_cast<QVBoxLayout *>(DetailPanel()->layout())->insertLayout(1, links);
    // The link passes false and so takes the partner's own address on each tab, while the menu
    // function below passes true and may take the contact person's.
    connect(laEmail, &QLabel::linkActivated, this, [this] { NapsatEmail(false); });
    connect(laWWW, &QLabel::linkActivated, this, [this] { JitNaWWW(); });

    // The order of m_grids must match the order of the tabs added below, since showTab uses the
    // tab index as the grid index: 0 is the main grid, 1 the persons, 2 the bank accounts, 3 the
    // further addresses. NapsatEmail also relies on the persons being tab 1.
    m_grids << FDBGrid1;
    FDBGridOsoby = addGrid("FDBGridOsoby", dm.DataSourceOf(dm.taAdrOs));
    FDBGridUcty = addGrid("FDBGridUcty", dm.DataSourceOf(dm.taAdrUct));
    grAdr = addGrid("grAdr", dm.DataSourceOf(dm.taAdrAdr));
    for (const char *tab : {"&Seznam", "&Osoby", "Další bankovní &účty", "Da&lší adresy"})
        TabSet1->addTab(QString::fromUtf8(tab));
    TabSet1->show();
    // Connected after the tabs are added, so that the change of the current index caused by adding
    // them does not reach showTab.
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int index) {
        if (!IsLoadingOrDestroying())
            showTab(index);
    });

    miPohledavky = AddFunction(QStringLiteral("&Pohledávky"), [this] { ShowPohledavky(QStringLiteral("P")); });
    miPohledavky->setObjectName(QStringLiteral("miPohledavky"));
    miZavazky = AddFunction(QStringLiteral("&Závazky"), [this] { ShowPohledavky(QStringLiteral("V")); });
    miZavazky->setObjectName(QStringLiteral("miZavazky"));
    miNapsatEmail = AddFunction(QStringLiteral("&Napsat e-mail"), [this] { NapsatEmail(true); });
    miNapsatEmail->setObjectName(QStringLiteral("miNapsatEmail"));
    miUpravDIC =
        AddFunction(QStringLiteral("Upravit DIČ všech tuzemských firem na evropský formát"), [this] { UpravDIC(); });
    miUpravDIC->setObjectName(QStringLiteral("miUpravDIC"));
}

TFDBGrid *TfmLAdresy::addGrid(const char *name, TDataSource *source)
{
    auto *grid = new TFDBGrid(paGrid);
    grid->setObjectName(QString::fromLatin1(name));
    grid->SetDataSource(source);
    // Stays hidden until showTab selects it; the main grid is the one seen first.
    grid->hide();
    // Inserting at the tab row's own index puts the grid just above it and pushes the tabs down.
    if (auto *layout = qobject_cast<QVBoxLayout *>(paGrid->layout()))
        layout->insertWidget(layout->indexOf(TabSet1), grid);
    AddDataSource(source);
    m_grids << grid;
    return grid;
}

void TfmLAdresy::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(6020));
}

void TfmLAdresy::showTab(int index)
{
    // At most one grid is left visible. Index 2 shows FDBGridUcty and hides the other three; an
    // index of -1, which QTabBar reports when it has no current tab, hides them all.
    for (int i = 0; i < m_grids.size(); ++i)
        m_grids[i]->setVisible(i == index);
    if (index >= 0 && index < m_grids.size())
        m_grids[index]->setFocus();
    // Must follow the loop above, because GetActiveDataSource finds the source by the visible
    // grid. Only a dataset in browse state is refreshed, so that switching tabs does not disturb a
    // row being edited or inserted.
    if (TDataSource *source = GetActiveDataSource();
        source && source->DataSet() && source->DataSet()->State() == dsBrowse)
        source->DataSet()->Refresh();
}

TDataSource *TfmLAdresy::GetActiveDataSource() const
{
    // isVisible is also false while the form itself is not shown, and then the main source is
    // returned.
    for (TFDBGrid *grid : m_grids)
        if (grid->isVisible())
            return grid->DataSource();
    return MainDataSource();
}

QString TfmLAdresy::partner(const char *field) const
{
    return m_dm.taAdresy->FieldByName(field)->AsString();
}

QString TfmLAdresy::PohledavkyCaption(const QString &smer) const
{
    TdmC &c = ConnectedAccountingModule();
    // The sums are taken as of today, for the current partner and the given direction, "P" or "V".
    const TPartnerPZSums sums =
        ReadPartnerPZSums(*c.dbS(), GetSqlTableName(*c.taPZ), partner("Firma"), smer, QDate::currentDate());
    return PartnerPZCaption(smer, sums, m_dm.taFirma->FieldByName(QStringLiteral("Mena"))->AsString());
}

void TfmLAdresy::ShowPohledavky(const QString &smer)
{
    TdmC &c = ConnectedAccountingModule();
    QVariantList row;
    if (!SelectQueryRecord(PohledavkyCaption(smer), *c.dbS(), PartnerPZListSql(GetSqlTableName(*c.taPZ)),
                           {{QStringLiteral("Firma"), partner("Firma")}, {QStringLiteral("Smer"), smer}},
                           {static_cast<const TDataSet *>(c.taPZ)}, true, row))
        return;
    // The form is opened first so that the search by name can find it; when it is not found, the
    // cast gives null and nothing more happens. The second column of the chosen row identifies the
    // document to show.
    OpenLForm(QStringLiteral("TfmCPZ"));
    if (auto *form = qobject_cast<TfmCPZ *>(FindLForm(QStringLiteral("TfmCPZ"))))
        form->ShowDoklad(row.value(1).toString());
}

void TfmLAdresy::NapsatEmail(bool person)
{
    // Starts from the partner's address and replaces it only when a person was asked for, the
    // persons tab is current and that person has an e-mail. A person with an empty e-mail
    // therefore leaves the partner's address in use.
    QString address = partner("Email");
    if (person && TabSet1->currentIndex() == 1) {
        const QString person = m_dm.taAdrOs->FieldByName(QStringLiteral("Email"))->AsString();
        if (!person.isEmpty())
            address = person;
    }
    if (address.trimmed().isEmpty()) {
        if (ShowQuestionMsg(Caption(), QStringLiteral("E-mailová adresa není zadána, chcete přesto psát e-mail?"),
                            MB_YESNO) != IDYES)
            return;
        // With no address but the user's consent, a bare mailto starts the mail program with no
        // recipient.
        QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:")));
        return;
    }
    OpenMailto(address);
}

void TfmLAdresy::JitNaWWW()
{
    const QString address = partner("WWW");
    // The question is asked only for a blank address; after a yes the blank address still goes on
    // to OpenWebPage.
    if (address.trimmed().isEmpty() &&
        ShowQuestionMsg(Caption(), QStringLiteral("Adresa není zadána, chcete přesto jít na Internet?"), MB_YESNO) !=
            IDYES)
        return;
    OpenWebPage(address);
}

void TfmLAdresy::UpravDIC()
{
    if (ShowQuestionMsg(
            Caption(),
            QStringLiteral("Chcete provést úpravu DIČ všech českých a slovenských firem na evropský formát?"),
            MB_YESNO) != IDYES)
        return;
    // The conversion gets the database and the table name, not the open dataset, so the refresh
    // afterwards is needed for the form to show the changed numbers.
    UpravDICNaEvropsky(*m_dm.taAdresy->Database(), GetSqlTableName(*m_dm.taAdresy));
    m_dm.taAdresy->Refresh();
    ShowInfoMsg(Caption(), QStringLiteral("Úprava DIČ byla provedena"));
}
