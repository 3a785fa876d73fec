/*
 * Shows the clients as a mirror of the company list and lets the user open, create and delete
 * them. Creating and deleting go through the company wizard and TBoFirmy, not through the client
 * table; Synchronize then brings the table into line and refreshes the buttons. A client's Id is
 * also its company's id, and comparing it with the open company decides which row is bold and
 * whether opening or deleting needs special treatment. A second tab swaps the list for the payment
 * calendar.
 */
#include "ledger/forms/TfmGPoplatnici.h"

#include "ledger/PoplatniciSync.h"

#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "app/company/TfmFirmaPruvA.h"
#include "app/company/TfmFirmy.h"
#include "app/help/MailtoAddress.h"
#include "data/DataModG.h"
#include "data/PostingRoutines.h"
#include "data/PrgParam.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDataSource.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TDataSetModel.h"
#include "platform/ui/TGridColumns.h"
#include "platform/ui/TTabSet.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

namespace {

// HasRight takes these as entity and right: 110 with 100 shows btNovy, 110 with 103 shows
// btSmazat.
constexpr int ManagerEntity = 110;
constexpr int RightCreate = 100;
constexpr int RightDelete = 103;

const QString kPoplatniciIdField = QStringLiteral("Id");

int openFirmaId()
{
    // 0 means that no company is open; CurrentId uses the same value for no client, so code
    // comparing the two has to rule out 0 first.
    return IsFirmaOpen() ? CurrentFirma()->Id() : 0;
}

QString aktivniText()
{
    switch (PrgParam().GetSubjectKind()) {
    case SubjectKind::Household:
        return QStringLiteral("Tato domácnost je nyní aktivní.");
    case SubjectKind::Taxpayer:
        return QStringLiteral("Tento poplatník je nyní aktivní.");
    default:
        return QStringLiteral("Tato firma je nyní aktivní.");
    }
}

void refreshManager()
{
    // The manager is refreshed only if an instance exists; it is not created for this.
    if (TfmFirmy *manager = TfmFirmy::Instance())
        manager->RefreshList();
}

} // namespace

TfmGPoplatnici::TfmGPoplatnici(const TCodeListDescription &description, TdmG &dm)
    : TfmCodeList(description, nullptr, std::make_unique<TDataSource>(dm.taPoplatnici))
    , m_dm(dm)
{
    TDataSource *source = MainDataSource();
    auto *boxes = qobject_cast<QBoxLayout *>(DetailPanel()->layout());
    TFDBEdit *kod = Edit(QStringLiteral("Kod"));
    // The check box joins the group that holds the Kod field; without that field it goes to the
    // detail panel itself.
    QWidget *klient = kod ? kod->parentWidget() : DetailPanel();
    fcbAktivni = new TFDBCheckBox(klient);
    fcbAktivni->setObjectName(QStringLiteral("fcbAktivni"));
    fcbAktivni->setText(QStringLiteral("&Aktivní"));
    fcbAktivni->SetDataSource(source);
    fcbAktivni->SetDataField(QStringLiteral("Aktivni"));
    if (auto *form = qobject_cast<QFormLayout *>(klient->layout()))
        form->addRow(QString(), fcbAktivni);

    auto *forms = new QGroupBox(QStringLiteral(" Zpracovávané tiskopisy "), DetailPanel());
    auto *formsGrid = new QGridLayout(forms);
    auto *states = new QGroupBox(QStringLiteral(" Stav "), DetailPanel());
    auto *statesGrid = new QGridLayout(states);
    // One suffix names both fields of a form: "DPH" binds the check box to ZpracDPH and the edit
    // to StavDPH. A new entry therefore needs both fields in the client table.
    static const struct
    {
        const char *Caption;
        const char *Suffix;
    } kinds[] = {{"DPFO A", "DPFOA"},    {"DPFO B", "DPFOB"}, {"DPFO závislá činnost", "DPFOZC"},
                 {"DPPO", "DPPO"},       {"DPH", "DPH"},      {"daň silniční", "DS"},
                 {"spotřební daň", "SD"}};
    // Both grids use the same row number, which keeps each state level with its form's check box.
    int row = 0;
    for (const auto &kind : kinds) {
        auto *check = new TFDBCheckBox(forms);
        const QString suffix = QString::fromLatin1(kind.Suffix);
        check->setObjectName(QStringLiteral("fcbZprac") + suffix);
        check->setText(QString::fromUtf8(kind.Caption));
        check->SetDataSource(source);
        check->SetDataField(QStringLiteral("Zprac") + suffix);
        formsGrid->addWidget(check, row, 0);
        fcbZprac.append(check);
        auto *stav = new TFDBEdit(states);
        stav->setObjectName(QStringLiteral("feStav") + suffix);
        stav->SetDataSource(source);
        stav->SetDataField(QStringLiteral("Stav") + suffix);
        stav->setMaximumWidth(40);
        statesGrid->addWidget(stav, row, 0);
        ++row;
    }
    auto *buttons = new QWidget(DetailPanel());
    auto *buttonsLayout = new QVBoxLayout(buttons);
    btNovy = new QPushButton(QStringLiteral("&Nový"), buttons);
    btNovy->setObjectName(QStringLiteral("btNovy"));
    btSmazat = new QPushButton(QStringLiteral("S&mazat"), buttons);
    btSmazat->setObjectName(QStringLiteral("btSmazat"));
    btPouzit = new QPushButton(QStringLiteral("&Použít"), buttons);
    btPouzit->setObjectName(QStringLiteral("btPouzit"));
    for (QPushButton *button : {btNovy, btSmazat, btPouzit})
        buttonsLayout->addWidget(button);
    buttonsLayout->addStretch(1);
    if (boxes) {
        // With 4 items in the layout the stretch has index 3: the forms go to 3, the states to 4
        // and the buttons to 5, which pushes the stretch to 6.
        const int stretch = boxes->count() - 1; // the stretch after the groups stays last
        boxes->insertWidget(stretch, forms);
        boxes->insertWidget(stretch + 1, states);
        boxes->insertWidget(stretch + 2, buttons);
    }
    // The mirrored fields come from the company list; what is typed over them does not last.
    for (const char *name : {"Oznaceni", "Nazev", "ICO", "DIC", "Telefon", "Mobil", "Email"})
        if (TFDBEdit *edit = Edit(QString::fromLatin1(name))) {
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, palette.color(QPalette::Button));
            edit->setPalette(palette);
        }
    connect(btNovy, &QPushButton::clicked, this, &TfmGPoplatnici::NewClient);
    connect(btSmazat, &QPushButton::clicked, this, &TfmGPoplatnici::DeleteClient);
    connect(btPouzit, &QPushButton::clicked, this, &TfmGPoplatnici::UseClient);
    AddFunction(QStringLiteral("&Napsat e-mail"), [this] { WriteEmail(); });

    m_dkSource = std::make_unique<TDataSource>(dm.taPoplatniciDK);
    FDBGridDK = new TFDBGrid(paGrid);
    FDBGridDK->setObjectName(QStringLiteral("FDBGridDK"));
    FDBGridDK->SetDataSource(m_dkSource.get());
    FDBGridDK->Columns().BeginUpdate();
    FDBGridDK->Columns().Add(QStringLiteral("Datum"), QStringLiteral("Datum"), 80);
    FDBGridDK->Columns().Add(QStringLiteral("Zkratka"), QStringLiteral("Zkratka"), 90);
    FDBGridDK->Columns().Add(QStringLiteral("Text"), QStringLiteral("Text"), 260);
    FDBGridDK->Columns().Add(QStringLiteral("Castka"), QStringLiteral("Částka"), 90);
    FDBGridDK->Columns().Add(QStringLiteral("Uhrazeno"), QStringLiteral("Uhrazeno"), 60);
    FDBGridDK->Columns().EndUpdate();
    FDBGridDK->hide();
    static_cast<QBoxLayout *>(paGrid->layout())->insertWidget(1, FDBGridDK);
    TabSet1->addTab(QStringLiteral("&Seznam"));
    TabSet1->addTab(QStringLiteral("Platební &kalendář"));
    TabSet1->show();
    // Connected after the tabs are added, because QTabBar can signal a current tab as soon as the
    // first one appears, and ShowTab is meant for later changes.
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int tab) { ShowTab(tab); });
    // A double click does not pass through btPouzit, so UseClient checks for itself whether the
    // button is on offer.
    connect(FDBGrid1, &QAbstractItemView::doubleClicked, this, [this] { UseClient(); });

    // The tables belong to the data module and may already be open. Both must be open before
    // Synchronize, which also needs the finished buttons.
    if (!dm.taPoplatnici->Active())
        dm.OpenTable(*dm.taPoplatnici);
    if (!dm.taPoplatniciDK->Active())
        dm.OpenTable(*dm.taPoplatniciDK);
    Synchronize();
}

// Defined here, where TDataSource is a complete type, as the destruction of m_dkSource requires.
TfmGPoplatnici::~TfmGPoplatnici() = default;

void TfmGPoplatnici::RowColors(TFDBGrid &grid, int dataRow, bool selected, TCellColors &colors)
{
    // These defaults hold if the row is not read: no client and active, which gives a row with no
    // special colours.
    int id = 0;
    bool aktivni = true;
    ReadGridRow(grid, dataRow, [&](TDataSet &t) {
        id = t.FieldByName(kPoplatniciIdField)->AsInteger();
        aktivni = t.FieldByName(QStringLiteral("Aktivni"))->AsBoolean();
    });
    // Without the test for 0, an unread row would match the 0 of openFirmaId and turn bold while
    // no company is open.
    const bool open = id != 0 && id == openFirmaId();
    colors.Font.setBold(open);
    if (open)
        colors.Text = palette().color(QPalette::WindowText);
    if (!aktivni && !selected)
        colors.Background = QColor(0xC0, 0xC0, 0xC0);
}

int TfmGPoplatnici::CurrentId() const
{
    const TFTable &t = *m_dm.taPoplatnici;
    return t.Active() && !t.IsEmpty() ? t.FieldByName(kPoplatniciIdField)->AsInteger() : 0;
}

QString TfmGPoplatnici::oznaceni() const
{
    // Reads the current record without a check, so the table must be open and not empty;
    // DeleteClient makes sure of it through CurrentId.
    return m_dm.taPoplatnici->FieldByName(QStringLiteral("Oznaceni"))->AsString();
}

void TfmGPoplatnici::Synchronize()
{
    // While the application object is being destroyed, neither the tables nor the buttons are
    // touched.
    if (QCoreApplication::closingDown())
        return;
    // A failed synchronisation ends in a message, and the buttons are still set from whatever the
    // table holds.
    try {
        SyncPoplatnici(m_dm);
    } catch (const Exception &e) {
        ShowErrorMsg(Caption(), e.Message());
    }
    UpdateButtons();
}

void TfmGPoplatnici::UpdateButtons()
{
    const TFTable &t = *m_dm.taPoplatnici;
    const bool rows = t.Active() && !t.IsEmpty();
    const TBoUser &user = CurrentUser();
    btNovy->setVisible(user.HasRight(ManagerEntity, RightCreate));
    // isVisibleTo is used because isVisible is false for every child until the form is shown, and
    // the call from the constructor would then disable the buttons.
    btNovy->setEnabled(btNovy->isVisibleTo(this));
    btSmazat->setVisible(user.HasRight(ManagerEntity, RightDelete));
    btSmazat->setEnabled(btSmazat->isVisibleTo(this) && rows);
    const int id = CurrentId();
    // The right can differ from client to client, so the button may come and go while scrolling;
    // NotifyAfterScroll calls this method for that reason.
    btPouzit->setVisible(user.HasAllFirmyRight() || (id != 0 && user.HasFirma(id)));
    btPouzit->setEnabled(btPouzit->isVisibleTo(this) && rows);
}

void TfmGPoplatnici::NotifyAfterScroll(TDataSet &dataSet)
{
    TfmCodeList::NotifyAfterScroll(dataSet);
    UpdateButtons();
}

void TfmGPoplatnici::OnFirmaChanged()
{
    TfmCodeList::OnFirmaChanged();
    Synchronize();
    // The bold row depends on the open company and not on the table's data, so the grid has to be
    // told to repaint.
    FDBGrid1->viewport()->update();
}

void TfmGPoplatnici::UseClient()
{
    const int id = CurrentId();
    // The visibility of btPouzit stands for the user's right to this client; a client that is
    // already open is not opened again.
    if (id == 0 || !btPouzit->isVisibleTo(this) || id == openFirmaId())
        return;
    OpenFirmaById(id, true);
}

void TfmGPoplatnici::NewClient()
{
    ShowFirmaPruvA();
    // A filter could hide the new client from Locate. The synchronisation follows for the same
    // purpose: the record must be in the table before it is looked up.
    m_dm.taPoplatnici->SetFiltered(false);
    Synchronize();
    // The client to show is taken from the company open after the wizard; if none is open, the
    // position is left as it is.
    if (const int id = openFirmaId())
        m_dm.taPoplatnici->Locate(kPoplatniciIdField, id, {});
    refreshManager();
}

void TfmGPoplatnici::DeleteClient()
{
    const int id = CurrentId();
    if (id == 0)
        return;
    const QString question = QStringLiteral("Opravdu chcete smazat %1?").arg(oznaceni());
    // The id, the question and this flag are settled before CloseFirma, after which openFirmaId no
    // longer returns this client.
    const bool open = id == openFirmaId();
    if (open) {
        // For the open client, unsaved records are checked first and the question comes second;
        // either can end the deletion while the company is still open. Only then is it closed,
        // before its data are deleted.
        TfmMain *main = MainForm();
        if (main && !main->CheckNoUnsavedRecords(QStringLiteral("Nelze smazat %1.").arg(oznaceni())))
            return;
        if (ShowWarningMsg(QString(), aktivniText() + QLatin1Char('\n') + question, MB_YESNO) != IDYES)
            return;
        CloseFirma();
    } else if (ShowQuestionMsg(Caption(), question, MB_YESNO) != IDYES) {
        return;
    }
    try {
        // EAbort gives up the deletion without a message, other exceptions are shown. Either way
        // the code below synchronises, so the list shows what the company list really holds.
        TBoFirmy firmy(&DbFirmy(), &DbFirma());
        firmy.DeleteFirmaById(id);
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowErrorMsg(Caption(), e.Message());
    }
    Synchronize();
    refreshManager();
}

void TfmGPoplatnici::WriteEmail()
{
    // Trimming makes an address of blanks count as missing, which leads to the question below.
    const QString email = m_dm.taPoplatnici->Active() && !m_dm.taPoplatnici->IsEmpty()
                              ? m_dm.taPoplatnici->FieldByName(QStringLiteral("Email"))->AsString().trimmed()
                              : QString();
    if (email.isEmpty() &&
        ShowQuestionMsg(Caption(), QStringLiteral("E-mailová adresa není zadána, chcete přesto psát e-mail?"),
                        MB_YESNO) != IDYES)
        return;
    // The user has agreed to write without an address, so a bare mailto: opens a message with no
    // recipient.
    if (email.isEmpty())
        QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:")));
    else
        OpenMailto(email);
}

void TfmGPoplatnici::ShowTab(int tab)
{
    if (tab == 1) {
        // The calendar belongs to the client: a pending edit of the client is stored first.
        TFTable &t = *m_dm.taPoplatnici;
        // If the edit cannot be stored, the tab is set back to 0. That change of tab calls ShowTab
        // again with 0, which shows the list, so this call must return without switching the
        // grids.
        if ((t.State() == dsEdit || t.State() == dsInsert) && !TryPostDataSet(t)) {
            TabSet1->setCurrentIndex(0);
            return;
        }
    }
    FDBGrid1->setVisible(tab == 0);
    FDBGridDK->setVisible(tab == 1);
    (tab == 0 ? FDBGrid1 : FDBGridDK)->setFocus();
}
