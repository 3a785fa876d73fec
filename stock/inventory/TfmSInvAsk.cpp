/*
 * Asks for the series, day and warehouses of an inventory and runs VytvorInventuru with them. The
 * constructor builds the controls by hand and connects them; followChoice keeps the warehouse
 * controls in step with the radio buttons, and pick fills the focused field from a list. The OK
 * button leads to confirm, which collects the faults of the input and either returns to the dialog
 * or starts the run. During the run the callbacks move the bars and ask about negative stock, all
 * on the same thread. The register functions at the end connect the dialog to the stock forms'
 * service, so that its callers need not know this class.
 */
#include "stock/inventory/TfmSInvAsk.h"

#include "stock/forms/StockModule.h"
#include "stock/inventory/Inventory.h"

#include "stock/DataModS.h"
#include "stock/StockReaders.h"
#include "stock/forms/StockForms.h"
#include "stock/operations/StockLookups.h"

#include "ledger/DataModL.h"

#include "app/dialogs/TfmMsgList.h"
#include "app/dialogs/TfmRecordList.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/NamedControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kInvCaption = QStringLiteral("Inventura skladu");

void invInfo(const QString &text)
{
    Messages().Show({MessageKind::Info, kInvCaption, text, MB_OK | MB_ICONINFORMATION});
}

// A maxLength of 0 leaves the field's own limit alone, as the date field needs.
TFEdit *invEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new TFEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// The range matches the percentages that VytvorInventuru reports, so they can be set unchanged.
QProgressBar *invBar(QWidget *parent, const char *name)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

} // namespace

TfmSInvAsk::TfmSInvAsk(TdmS &dm, QWidget *parent)
    : TfmAbsDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmSInvAsk"));
    SetCaption(QStringLiteral("Vytvoření inventury"));
    QWidget *area = ClientArea();
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(12, 10, 12, 10);

    auto *grid = new QGridLayout;
    feDoklRada = invEdit(area, "feDoklRada", 5);
    feDatumInv = invEdit(area, "feDatumInv", 0);
    feDatumInv->SetEditValueType(evtDate);
    feDatumInv->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    auto *laRada = new QLabel(QStringLiteral("Dokladová řada"), area);
    laRada->setBuddy(feDoklRada);
    auto *laDatum = new QLabel(QStringLiteral("Datum inventrury"), area);
    laDatum->setBuddy(feDatumInv);
    grid->addWidget(laRada, 0, 0);
    grid->addWidget(feDoklRada, 0, 1);
    grid->addWidget(laDatum, 1, 0);
    grid->addWidget(feDatumInv, 1, 1);
    rbSelSklad = new QRadioButton(QStringLiteral("Vybraný sklad"), area);
    rbSelSklad->setObjectName(QStringLiteral("rbSelSklad"));
    rbAllSklad = new QRadioButton(QStringLiteral("Všechny sklady"), area);
    rbAllSklad->setObjectName(QStringLiteral("rbAllSklad"));
    grid->addWidget(rbSelSklad, 2, 0);
    grid->addWidget(rbAllSklad, 2, 1);
    laSklad = new QLabel(QStringLiteral("Sklad"), area);
    laSklad->setObjectName(QStringLiteral("laSklad"));
    feSklad = invEdit(area, "feSklad", 5);
    laSklad->setBuddy(feSklad);
    grid->addWidget(laSklad, 3, 0);
    grid->addWidget(feSklad, 3, 1);
    chkDivSkl = new QCheckBox(QStringLiteral("Rozdělit po skladech"), area);
    chkDivSkl->setObjectName(QStringLiteral("chkDivSkl"));
    grid->addWidget(chkDivSkl, 4, 0, 1, 2);
    column->addLayout(grid);
    pbSklady = invBar(area, "pbSklady");
    pbPolozky = invBar(area, "pbPolozky");
    column->addWidget(pbSklady);
    column->addWidget(pbPolozky);

    auto *buttons = new QHBoxLayout;
    Button2 = NamedButton(area, "Button2", QStringLiteral("&OK"));
    Button1 = NamedButton(area, "Button1", QStringLiteral("&Storno"));
    DefaultButton = Button2;
    CancelButton = Button1;
    Button2->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    column->addSpacing(6);
    column->addLayout(buttons);

    // The two radio buttons share a parent and exclude each other, so choosing either one toggles
    // this one; a single connection is enough.
    connect(rbSelSklad, &QRadioButton::toggled, this, [this] { followChoice(); });
    connect(Button1, &QPushButton::clicked, this, [this] { cancel(); });
    connect(Button2, &QPushButton::clicked, this, [this] { confirm(); });

    feDatumInv->SetAsDate(QDate::currentDate());
    rbSelSklad->setChecked(true);
    // Sets the dependent controls directly too, so the first display does not rely on the signal
    // alone.
    followChoice();
    resize(340, 260);
}

// The split option applies only to all warehouses, the warehouse field only to one. A tick left in
// the disabled option does no harm, since VytvorInventuru looks at it only together with
// VsechnySklady.
void TfmSInvAsk::followChoice()
{
    const bool one = rbSelSklad->isChecked();
    chkDivSkl->setEnabled(!one);
    laSklad->setEnabled(one);
    feSklad->setEnabled(one);
    QPalette palette = feSklad->palette();
    // The colour comes from the application's palette, not the field's, so the normal background
    // can be restored after it was greyed.
    palette.setColor(QPalette::Base, QApplication::palette().color(one ? QPalette::Base : QPalette::Button));
    feSklad->setPalette(palette);
}

// F12 and Ctrl+Up open the pick list. Ctrl must be the only modifier; other combinations go to the
// base class.
void TfmSInvAsk::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_F12 || (key == Qt::Key_Up && shift == Qt::ControlModifier)) {
        // The key is passed by reference; zero tells the caller that it has been used up.
        key = 0;
        pick();
        return;
    }
    TfmAbsDialog::OnKeyDown(key, shift);
}

// The focused control decides which list opens; outside the series and warehouse fields nothing
// happens. A field changes only when the selection succeeds and returns a row, and it takes the
// row's first column, so the code must stay first in each SELECT.
void TfmSInvAsk::pick()
{
    QWidget *focused = focusWidget();
    QVariantList row;
    if (focused == feDoklRada) {
        // Offers only series of agenda SO with document type I. The field can also be typed into,
        // which is why confirm tests the series again.
        if (SelectQueryRecord(QStringLiteral("Vyberte dokladovou řadu inventur"), *m_dm.dbS(),
                              QStringLiteral("SELECT Rada, Nazev FROM %1 WHERE Agenda = :agenda AND TypDokladu = :typ")
                                  .arg(GetSqlTableName(*m_dm.dmL().taDoklRady)),
                              {{QStringLiteral("agenda"), QStringLiteral("SO")}, {QStringLiteral("typ"), QStringLiteral("I")}},
                              {m_dm.dmL().taDoklRady}, false, row) &&
            !row.isEmpty())
            feDoklRada->setText(row.front().toString());
    } else if (focused == feSklad) {
        if (SelectQueryRecord(QStringLiteral("Vyberte sklad"), *m_dm.dbS(),
                              QStringLiteral("SELECT Sklad, Nazev FROM %1").arg(GetSqlTableName(*m_dm.taSklady)), {},
                              {m_dm.taSklady}, false, row) &&
            !row.isEmpty())
            feSklad->setText(row.front().toString());
    }
}

// Reached only before a run, because confirm disables this button when it starts one.
void TfmSInvAsk::cancel()
{
    invInfo(QStringLiteral("Inventura byla přerušena uživatelem"));
    SetModalResult(mrCancel);
}

// The checks do not stop at the first fault, so the user sees them together. Nothing is written
// until all of them pass.
void TfmSInvAsk::confirm()
{
    QStringList errors;
    // Runs parallel to errors: each fault adds one entry to both lists, in the same order, so an
    // index into one fits the other.
    QList<QWidget *> controls;
    const QString rada = feDoklRada->text().trimmed();
    if (!IsRadaInventura(m_dm, rada)) {
        errors << QStringLiteral("Dokladová řada není rada pro inventuru. Vyberte jinou dokladovou řadu.");
        controls << feDoklRada;
    }
    if (feDatumInv->text().trimmed().isEmpty() || !feDatumInv->IsDateValid()) {
        errors << QStringLiteral("Není vyplněno datum inventury. Zadejte datum inventury.");
        controls << feDatumInv;
    }
    TStockRecord sklad;
    // The warehouse is looked up only when a single one is chosen; the record read serves just to
    // prove that it exists.
    if (rbSelSklad->isChecked() && !GetSklad(m_dm, feSklad->text().trimmed(), sklad)) {
        errors << QStringLiteral("Zadaný sklad neexistuje v seznamu skladů. Vyberte existující sklad.");
        controls << feSklad;
    }
    if (!errors.isEmpty()) {
        int index = -1;
        // With a good series, an empty date and an unknown warehouse, the second message has index
        // 1 and leads to feSklad. The index stays -1 when no message is chosen, and the focus is
        // then left alone.
        if (ShowErrorList(QStringLiteral("Inventura skladu - chyby"), errors, index) == mrOk && index >= 0 &&
            index < controls.size())
            controls[index]->setFocus();
        // No modal result is set, so the dialog stays open with the input kept.
        return;
    }

    // The run cannot be cancelled from outside, so Storno is switched off. It is not switched on
    // again, as the dialog closes afterwards.
    Button1->setEnabled(false);
    TInventuraZadani zadani;
    zadani.Sklad = feSklad->text().trimmed();
    zadani.DoklRada = rada;
    zadani.Datum = feDatumInv->GetAsDate();
    zadani.VsechnySklady = rbAllSklad->isChecked();
    zadani.DokladZaSklad = chkDivSkl->isChecked();
    TInventuraPrubeh prubeh;
    // The run blocks the event loop, so the bar repaints only if events are processed here. User
    // input is held back, otherwise a second click on OK could start confirm again inside the
    // running one.
    prubeh.Doklady = [this](int percent) {
        pbSklady->setValue(percent);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    prubeh.Polozky = [this](int percent) {
        pbPolozky->setValue(percent);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Only Ignore continues; Abort and Retry both end as Prerusena, before any document is
    // written.
    prubeh.PokracovatPresZaporneStavy = [] {
        return Messages().Show({MessageKind::Error, kInvCaption,
                                QStringLiteral("Při kontrole stavu skladu byly nalezeny prodeje do mínusy.\n"
                                               "Spusťte údržbu dat a chyby odstraňte."),
                                MB_ABORTRETRYIGNORE | MB_ICONERROR}) == IDIGNORE;
    };
    QString error;
    switch (VytvorInventuru(m_dm, zadani, prubeh, error)) {
    case TInventuraVysledek::Vytvorena:
        invInfo(QStringLiteral("Inventura byla vytvořena"));
        break;
    case TInventuraVysledek::Prerusena:
        invInfo(QStringLiteral("Inventura byla přerušena uživatelem"));
        break;
    case TInventuraVysledek::Chyba:
        Messages().Show({MessageKind::Error, kInvCaption,
                         QStringLiteral("Inventura nebyla vytvořena, žádný doklad nebyl zapsán.\n%1").arg(error),
                         MB_OK | MB_ICONERROR});
        break;
    }
    // Set after failure and interruption as well: the message has told the outcome, and the dialog
    // closes in each case.
    SetModalResult(mrOk);
}

void ShowSInvAsk(TdmS &dm)
{
    FormPtr<TfmSInvAsk> form = TForm::Create<TfmSInvAsk>(dm);
    form->CenterOverMainForm();
    // The modal result is not read, since the dialog has already reported how it ended.
    form->ShowModal();
}

void RegisterInventoryDialog()
{
    // The stock module is looked up at each call, not at registration, so the dialog can be
    // registered before the module is open. The calling form is not used.
    TStockFormServices::VytvoreniInventury = [](TForm &) {
        TdmS *dm = StockModule();
        if (!dm)
            throw Exception(QStringLiteral("Skladový datový modul není otevřen."));
        ShowSInvAsk(*dm);
    };
}

// Counterpart of RegisterInventoryDialog; takes its handler out of the service again.
void UnregisterInventoryDialog()
{
    TStockFormServices::VytvoreniInventury.Reset();
}
