/*
 * Runs a three-page wizard that either posts assets or transfers leasing instalments to
 * receivables and payables, depending on m_prenos. Both modes share the pages and the date fields;
 * StartPruv shows the panels of the chosen mode and returns to the first page. Leaving the period
 * page requires CheckParametry to pass, and entering the last page starts the run at once. The run
 * leaves its protocol, total and success in members, from which the result page is set. While it
 * works, m_canClose is false, which blocks closing, paging and a restart after a change of
 * company. OpenJZauctPruv keeps to one open wizard.
 */
#include "assets/forms/TfmJZauctPruv.h"

#include "assets/DataModJ.h"
#include "assets/forms/AssetsModule.h"
#include "assets/posting/AssetMarkedDocument.h"
#include "assets/posting/AssetPosting.h"
#include "assets/posting/LeasingTransfer.h"

#include "ledger/DataModL.h"
#include "ledger/DoklRady.h"
#include "ledger/forms/AccountingForms.h"
#include "ledger/settings/TfmFirmaNastaveni.h"

#include "reports/framework/TfmSestavy.h"

#include "app/QFMain.h"
#include "app/dialogs/TfmShowRTF.h"
#include "data/CompanyContext.h"
#include "lib/controls/FEdit.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"

#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// The values serve as indexes into Notebook1 and are stepped through with ++ and --, so they must
// stay consecutive from 0 and match the order in which buildPages adds the pages.
enum
{
    kJzpStranaUvod,
    kJzpStranaObdobi,
    kJzpStranaVysledek
};

const QString kJzpCaptionZauctovani = QStringLiteral("Průvodce zaúčtováním majetku");
const QString kJzpCaptionPrenos = QStringLiteral("Průvodce přenosem do pohledávek a závazků");

// A QPointer turns null by itself when the widget is destroyed, so a closed wizard cannot leave a
// dangling pointer. The reference lets the callers both read and replace the one stored value.
QPointer<TfmJZauctPruv> &jzpInstance()
{
    static QPointer<TfmJZauctPruv> wizard;
    return wizard;
}

QLabel *jzpText(const QString &text, QWidget *parent, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// The panel comes with a QVBoxLayout, so callers can add to panel->layout() straight away; the
// result panel's cast relies on that layout type.
QWidget *jzpPanel(const char *name, QWidget *parent, QBoxLayout *into)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    into->addWidget(panel);
    return panel;
}

QPushButton *jzpButton(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

TFEdit *jzpDateEdit(const char *name, QWidget *parent)
{
    auto *edit = new TFEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->SetEditValueType(evtDate);
    edit->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    edit->setMaximumWidth(110);
    return edit;
}

// A menu command ends in the event loop: a failure is shown there, not thrown through it.
void jzpGuarded(const QString &caption, const std::function<void()> &action)
{
    // EAbort ends the command silently, while any other Exception is shown with its message. Types
    // outside these two are not caught here.
    try {
        action();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowErrorMsg(caption, e.Message());
    }
}

// A run under the hourglass, the window repainted after each event; its protocol is kept also when the
// run stops with an error.
template <class TRun>
bool jzpRun(TRun &run, QStringList &protocol, int &total, const std::function<bool()> &body)
{
    // Without user input, the events processed at each step repaint the window but deliver no
    // clicks or keys into the middle of the run. Qt does not discard that input: it arrives once
    // events are processed normally again.
    run.Step = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    bool ok = false;
    {
        // The block limits the hourglass to the run itself, so it ends, also by an exception,
        // before the caller shows any box.
        HourglassScope hourglass;
        try {
            ok = body();
        } catch (...) {
            // The protocol is copied out before rethrowing because the run object belongs to the
            // caller and is gone by the time the error is handled. The total is not taken over, so
            // m_total keeps the 0 set by run().
            protocol = run.Protocol;
            throw;
        }
    }
    protocol = run.Protocol;
    total = run.Total;
    return ok;
}

} // namespace

// Gives the whole calendar month before today. For 15 January 2024 the first day is 1 January less
// a month, 1 December 2023; a month later less one day is 31 December 2023. Starting from day 1
// matters: for 31 March 2024 it gives 1 to 29 February, while stepping back from the 31st itself
// would land on 29 February.
std::pair<QDate, QDate> AssetWizardDefaultPeriod(const QDate &today)
{
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    return {first, first.addMonths(1).addDays(-1)};
}

// Only builds the pages, with the panels of both modes side by side. The wizard is not ready for
// use until the mode is set and StartPruv is called, as OpenJZauctPruv does.
TfmJZauctPruv::TfmJZauctPruv(QWidget *parent)
    : TfmAbsMdiPruv(parent)
{
    setObjectName(QStringLiteral("fmJZauctPruv"));
    SetCaption(kJzpCaptionZauctovani);
    buildPages();
    resize(600, 400);
}

TfmJZauctPruv::~TfmJZauctPruv() = default;

// Null when no wizard is open.
TfmJZauctPruv *TfmJZauctPruv::Instance()
{
    return jzpInstance().data();
}

void TfmJZauctPruv::buildPages()
{
    Notebook1 = new QStackedWidget(Layout.paMain);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Layout.paMain->layout()->addWidget(Notebook1);

    // page 1: what the run does
    auto *strana1 = new QWidget(Notebook1);
    strana1->setObjectName(QStringLiteral("Strana1"));
    auto *layout1 = new QVBoxLayout(strana1);
    // two texts, the check reports, where the series are set, and the company settings
    const auto uvod = [&](const char *name, const QString &kontrola, const QString &popis, const QString &rady,
                          QPushButton *&sestavy, const char *sestavyName, QPushButton *&par, const char *parName) {
        // The two buttons are returned through the reference parameters, so the members are filled
        // here and can be connected at the end of buildPages.
        QWidget *panel = jzpPanel(name, strana1, layout1);
        sestavy = jzpButton(sestavyName, QStringLiteral("Sestavy &kontrol"), panel);
        par = jzpButton(parName, QStringLiteral("Nastavení firmy"), panel);
        // The list type is spelled out because labels and buttons have different pointer types.
        // Its elements are created and added from left to right, which gives the order on the
        // page.
        for (QWidget *widget : std::initializer_list<QWidget *>{jzpText(kontrola, panel), jzpText(popis, panel), sestavy,
                                                                jzpText(rady, panel), par})
            panel->layout()->addWidget(widget);
        return panel;
    };
    paZauctStr1 = uvod("paZauctStr1",
                       QStringLiteral("Než spustíte zaúčtování, zkontrolujte si správné zadání údajů pomocí kontrolních "
                                      "sestav ve složkách Kontroly pro dlouhodobý majetek, drobný majetek, leasingový "
                                      "majetek."),
                       QStringLiteral("Průvodce zaúčtováním majetku umožní zaúčtovat zařazení, technické zhodnocení, "
                                      "odpisy a vyřazení dlouhodobého a drobného majetku za požadované období. Současně "
                                      "se provede zaúčtování splátek a daňových nákladů leasingového majetku."),
                       QStringLiteral("V případě potřeby můžete zkontrolovat nebo upravit dokladové řady pro zaúčtování "
                                      "v parametrech pro zpracování majetku v Nastavení firmy, část Majetek."),
                       btSestavyKontrol, "btSestavyKontrol", btPar, "btPar");
    paPZStr1 = uvod("paPZStr1",
                    QStringLiteral("Než spustíte přenos do pohledávek a závazků, zkontrolujte si správné zadání údajů "
                                   "v leasingovém majetku pomocí kontrolní sestavy ve složce Kontroly."),
                    QStringLiteral("Průvodce přenosem majetku do pohledávek a závazků umožní vytvořit v pohledávkách "
                                   "a závazcích záznamy splátek leasingu za požadované období."),
                    QStringLiteral("V případě potřeby můžete zkontrolovat nebo upravit dokladovou řadu pro přenos do "
                                   "pohledávek a závazků v parametrech pro zpracování majetku v Nastavení firmy, část "
                                   "Majetek."),
                    btSestavyKontrolLeas, "btSestavyKontrolLeas", Button2, "Button2");
    // A fixed size keeps the buttons from stretching across the whole panel.
    for (QPushButton *button : {btSestavyKontrol, btPar, btSestavyKontrolLeas, Button2})
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout1->addStretch(1);
    Notebook1->addWidget(strana1);

    // page 2: the period
    auto *strana2 = new QWidget(Notebook1);
    strana2->setObjectName(QStringLiteral("Strana2"));
    auto *layout2 = new QVBoxLayout(strana2);
    auto *obdobiRow = new QHBoxLayout;
    // Each mode has its own label in front of the same pair of date fields, and StartPruv shows
    // one of the two.
    paZauctStr2Obdobi = new QWidget(strana2);
    paZauctStr2Obdobi->setObjectName(QStringLiteral("paZauctStr2Obdobi"));
    auto *laZauctOd = new QLabel(QStringLiteral("&Zaúčtovat období od"), paZauctStr2Obdobi);
    (new QHBoxLayout(paZauctStr2Obdobi))->addWidget(laZauctOd);
    paZauctStr2Obdobi->layout()->setContentsMargins(0, 0, 0, 0);
    paPZStr2Obdobi = new QWidget(strana2);
    paPZStr2Obdobi->setObjectName(QStringLiteral("paPZStr2Obdobi"));
    auto *laPrenosOd = new QLabel(QStringLiteral("&Přenést splátky v období od"), paPZStr2Obdobi);
    (new QHBoxLayout(paPZStr2Obdobi))->addWidget(laPrenosOd);
    paPZStr2Obdobi->layout()->setContentsMargins(0, 0, 0, 0);
    fedDatumOd = jzpDateEdit("fedDatumOd", strana2);
    fedDatumDo = jzpDateEdit("fedDatumDo", strana2);
    // Both labels lead to fedDatumOd, so the shortcut of whichever label is shown puts the cursor
    // into the start of the period.
    laZauctOd->setBuddy(fedDatumOd);
    laPrenosOd->setBuddy(fedDatumOd);
    obdobiRow->addWidget(paZauctStr2Obdobi);
    obdobiRow->addWidget(paPZStr2Obdobi);
    obdobiRow->addWidget(fedDatumOd);
    obdobiRow->addWidget(new QLabel(QStringLiteral("do"), strana2));
    obdobiRow->addWidget(fedDatumDo);
    obdobiRow->addStretch(1);
    layout2->addLayout(obdobiRow);
    paPredstihPZ = new QWidget(strana2);
    paPredstihPZ->setObjectName(QStringLiteral("paPredstihPZ"));
    auto *predstihRow = new QHBoxLayout(paPredstihPZ);
    predstihRow->setContentsMargins(0, 0, 0, 0);
    auto *laPredstih = new QLabel(QStringLiteral("&Datum splatnosti snížit o"), paPredstihPZ);
    // A plain text field: CheckParametry tests that it holds a whole number before the run reads
    // it.
    fePredstihPZ = new TFEdit(paPredstihPZ);
    fePredstihPZ->setObjectName(QStringLiteral("fePredstihPZ"));
    fePredstihPZ->setMaximumWidth(50);
    laPredstih->setBuddy(fePredstihPZ);
    predstihRow->addWidget(laPredstih);
    predstihRow->addWidget(fePredstihPZ);
    predstihRow->addWidget(new QLabel(QStringLiteral("dnů oproti splátkovému kalendáři"), paPredstihPZ));
    predstihRow->addStretch(1);
    layout2->addWidget(paPredstihPZ);
    paZauctStr2Popis = jzpPanel("paZauctStr2Popis", strana2, layout2);
    paZauctStr2Popis->layout()->addWidget(
        jzpText(QStringLiteral("Zaúčtování bude provedeno u majetku, který má datum zařazení, účetního odpisu nebo "
                               "vyřazení v zadaném rozsahu. U leasingového majetku se provede zaúčtování splátek "
                               "a daňových nákladů s datem v zadaném rozsahu."),
                paZauctStr2Popis));
    paPZStr2Popis = jzpPanel("paPZStr2Popis", strana2, layout2);
    paPZStr2Popis->layout()->addWidget(jzpText(QStringLiteral("Přenos do pohledávek a závazků bude proveden "
                                                              "u leasingových splátek, které mají datum splátky "
                                                              "v zadaném rozsahu."),
                                               paPZStr2Popis));
    layout2->addStretch(1);
    Notebook1->addWidget(strana2);

    // page 3: the run
    auto *strana3 = new QWidget(Notebook1);
    strana3->setObjectName(QStringLiteral("Strana3"));
    auto *layout3 = new QVBoxLayout(strana3);
    const auto resultPanel = [&](const char *name, const QString &title, const QString &prubeh, const QString &hotovo,
                                 const QString &chyby, QLabel *&laPrubehOut, QLabel *&laHotovoOut, QLabel *&laChybyOut,
                                 QPushButton *&protokol, const char *protokolName, QPushButton *&agenda,
                                 const char *agendaName, const QString &agendaText) {
        QWidget *panel = jzpPanel(name, strana3, layout3);
        panel->layout()->addWidget(jzpText(title, panel, true));
        laPrubehOut = jzpText(prubeh, panel);
        laHotovoOut = jzpText(hotovo, panel);
        laChybyOut = jzpText(chyby, panel, true);
        // The palette is changed as a copy and set back, so only this label turns red; WindowText
        // is the colour a QLabel draws its text in.
        QPalette red = laChybyOut->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        laChybyOut->setPalette(red);
        for (QLabel *label : {laPrubehOut, laHotovoOut, laChybyOut})
            panel->layout()->addWidget(label);
        auto *buttons = new QHBoxLayout;
        protokol = jzpButton(protokolName, QStringLiteral("&Zobrazit protokol"), panel);
        agenda = jzpButton(agendaName, agendaText, panel);
        buttons->addWidget(protokol);
        buttons->addWidget(agenda);
        buttons->addStretch(1);
        // The base QLayout cannot take a nested layout, hence the cast; it is valid because
        // jzpPanel gives each panel a QVBoxLayout.
        static_cast<QVBoxLayout *>(panel->layout())->addLayout(buttons);
        return panel;
    };
    paZauctStr3 = resultPanel("paZauctStr3", QStringLiteral("Zaúčtování majetku"),
                              QStringLiteral("Probíhá zaúčtování majetku ..."),
                              QStringLiteral("Zaúčtování bylo provedeno. Můžete si zobrazit protokol o zaúčtování, "
                                             "případně zkontrolovat vytvořené záznamy v agendě Interní doklady."),
                              QStringLiteral("Při zaúčtování se vyskytly chyby!"), laPrubeh, laDokonceno,
                              laDokoncenoErr, btProtokol, "btProtokol", btOpenID, "btOpenID",
                              QStringLiteral("&Otevřít interní doklady"));
    paPZStr3 = resultPanel("paPZStr3", QStringLiteral("Přenos majetku do pohledávek a závazků"),
                           QStringLiteral("Probíhá přenos do pohledávek a závazků ..."),
                           QStringLiteral("Přenos do pohledávek a závazků byl proveden. Můžete si zobrazit protokol "
                                          "o přenosu, případně zkontrolovat vytvořené záznamy v agendě Pohledávky "
                                          "a závazky."),
                           QStringLiteral("Při přenosu do pohledávek a závazků se vyskytly chyby!"), laPrubehPZ,
                           laDokoncenoPZ, laDokoncenoPZErr, btProtokolPZ, "btProtokolPZ", btOpenPZ, "btOpenPZ",
                           QStringLiteral("&Otevřít pohledávky a závazky"));
    layout3->addStretch(1);
    Notebook1->addWidget(strana3);

    // The group names passed to SelectGroup are the ones the asset forms return from
    // GetReportGroupName; a change there has to be repeated here. All button handlers of the
    // wizard go through jzpGuarded, so that no Exception escapes into the event loop.
    connect(btSestavyKontrol, &QPushButton::clicked, this, [this] {
        jzpGuarded(Caption(), [] { OpenSestavy()->SelectGroup(QStringLiteral("Dlouhodoby")); });
    });
    connect(btSestavyKontrolLeas, &QPushButton::clicked, this, [this] {
        jzpGuarded(Caption(), [] { OpenSestavy()->SelectGroup(QStringLiteral("Leasingovy")); });
    });
    for (QPushButton *button : {btPar, Button2})
        connect(button, &QPushButton::clicked, this, [this] { jzpGuarded(Caption(), [] { OpenFirmaNastaveni(); }); });
    for (QPushButton *button : {btProtokol, btProtokolPZ})
        connect(button, &QPushButton::clicked, this, [this] { jzpGuarded(Caption(), [this] { showProtocol(); }); });
    connect(btOpenID, &QPushButton::clicked, this, [this] { jzpGuarded(Caption(), [] { OpenCIntDokl(); }); });
    connect(btOpenPZ, &QPushButton::clicked, this, [this] { jzpGuarded(Caption(), [] { OpenCPZ(); }); });
    for (TFEdit *edit : {fedDatumOd, fedDatumDo}) {
        // Each field offers its own end of the default period, the same values setDefaultDates
        // fills in.
        edit->OnDefaultValue = [this, edit](QObject *) {
            const auto [od, po] = AssetWizardDefaultPeriod(QDate::currentDate());
            edit->SetAsDate(edit == fedDatumOd ? od : po);
        };
        // Typing affects the Next button only on the period page. The guard matters because the
        // fields exist during the other pages too.
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (m_page == kJzpStranaObdobi)
                UpdateButtons();
        });
    }
}

// Expects SetPrenos to have been called and leaves the mode as it is, so it also serves to restart
// the wizard in the same mode. Setting m_previousPage to -1 makes the next entry to the period
// page fill in the default dates again. Without an assets module nothing changes.
void TfmJZauctPruv::StartPruv()
{
    if (!AssetsModule())
        return;
    m_page = kJzpStranaUvod;
    m_lastPage = kJzpStranaVysledek;
    m_previousPage = -1;
    m_counter = 0;
    SetCaption(m_prenos ? kJzpCaptionPrenos : kJzpCaptionZauctovani);
    // The two lists are exact counterparts: a panel that belongs to one mode must appear in one of
    // them, or it would be seen in both modes.
    for (QWidget *panel : {paZauctStr1, paZauctStr2Obdobi, paZauctStr2Popis, paZauctStr3})
        panel->setVisible(!m_prenos);
    for (QWidget *panel : {paPZStr1, paPZStr2Obdobi, paPZStr2Popis, paPredstihPZ, paPZStr3})
        panel->setVisible(m_prenos);
    // The number of days goes back to 5 at each start of the transfer; an earlier entry is not
    // kept.
    if (m_prenos)
        fePredstihPZ->setText(QStringLiteral("5"));
    showPage();
}

void TfmJZauctPruv::setDefaultDates()
{
    const auto [od, po] = AssetWizardDefaultPeriod(QDate::currentDate());
    fedDatumOd->SetAsDate(od);
    fedDatumDo->SetAsDate(po);
}

// Next needs just some text in both dates; whether they are valid is tested by CheckParametry when
// the button is pressed. This lets the user type a date without the button judging each keystroke.
void TfmJZauctPruv::UpdateButtons()
{
    if (m_page == kJzpStranaVysledek)
        return; // the run sets the buttons of its page
    SetNextCaption(false);
    Layout.bibStorno->setVisible(true);
    Layout.bibZpet->setVisible(m_page > kJzpStranaUvod);
    Layout.bibZpet->setEnabled(m_page > kJzpStranaUvod);
    Layout.bibDalsi->setEnabled(m_page == kJzpStranaUvod ||
                                (!fedDatumOd->text().trimmed().isEmpty() && !fedDatumDo->text().trimmed().isEmpty()));
    Layout.bibDalsi->setDefault(m_page == kJzpStranaUvod);
}

// Brings the window in line with m_page, which the callers set beforehand. Starting the run has to
// remain the last step: run() can lead through showResult back into this method for the period
// page, and anything done after it would then act on the wrong page.
void TfmJZauctPruv::showPage()
{
    if (!AssetsModule())
        return;
    Notebook1->setCurrentIndex(m_page);
    switch (m_page) {
    case kJzpStranaUvod:
        break;
    case kJzpStranaObdobi:
        // entered from the first page the period starts anew; back from the run's question it stays
        if (m_previousPage < kJzpStranaObdobi)
            setDefaultDates();
        break;
    case kJzpStranaVysledek:
        // UpdateButtons leaves this page alone, so the buttons are set here. Next becomes the
        // closing button and stays disabled until run() enables it.
        SetNextCaption(true);
        Layout.bibDalsi->setEnabled(false);
        Layout.bibDalsi->setDefault(false);
        Layout.bibZpet->setVisible(false);
        Layout.bibStorno->setVisible(false);
        break;
    }
    UpdateButtons();
    // Stored before the run starts. If the run finds nothing and the user returns to the period
    // page, the previous page is then the result, 2, which is not below 1, so the dates entered
    // are kept. Coming from the first page, 0 is below 1 and the defaults are filled in.
    m_previousPage = m_page;
    if (m_page == kJzpStranaVysledek)
        run();
}

// Returns true only when the page has really changed. On the result page the same button finishes
// the wizard, and a failed check or a run in progress leaves everything as it is.
bool TfmJZauctPruv::NextPage()
{
    if (!m_canClose)
        return false;
    if (m_page == kJzpStranaVysledek) {
        FinishPruv(true);
        return false;
    }
    if (m_page == kJzpStranaObdobi && !CheckParametry())
        return false;
    ++m_page;
    showPage();
    return true;
}

// The result page has no way back through this button, since the run has already been made; only
// the question in showResult returns to the period.
bool TfmJZauctPruv::PrevPage()
{
    if (!m_canClose || m_page == kJzpStranaUvod || m_page == kJzpStranaVysledek)
        return false;
    --m_page;
    showPage();
    return true;
}

// The check and the run both take the series from here, so what CheckParametry has tested is read
// from the same parameter that the run uses.
QString TfmJZauctPruv::modeSeries(TdmJ &dm) const
{
    return dm.ParamText(m_prenos ? "DoklRadaPZLeasMaj" : "DoklRadaUcMaj").trimmed();
}

// Checks go from the fields to the data: dates, then the number of days in the transfer mode, then
// the series and period against the module. The first failure is shown in a box and ends the
// check, so the later steps can rely on valid values.
bool TfmJZauctPruv::CheckParametry()
{
    TdmJ *dm = AssetsModule();
    if (!dm)
        return false;
    for (TFEdit *edit : {fedDatumOd, fedDatumDo})
        if (!edit->IsDateValid()) {
            // The focus is set before the box, so the cursor waits in the wrong field once the box
            // is closed.
            edit->setFocus();
            ShowErrorMsg(Caption(), QStringLiteral("'%1' není platné datum.").arg(edit->text()));
            return false;
        }
    if (m_prenos) {
        bool whole = false;
        // The value itself is not needed here, only whether it converts: an empty field or "1.5"
        // is refused, "5" with blanks around it passes.
        fePredstihPZ->text().trimmed().toInt(&whole);
        if (!whole) {
            fePredstihPZ->setFocus();
            ShowErrorMsg(Caption(), QStringLiteral("'%1' není platné celé číslo.").arg(fePredstihPZ->text()));
            return false;
        }
    }
    const QString rada = modeSeries(*dm);
    const QDate od = fedDatumOd->GetAsDate();
    const QDate po = fedDatumDo->GetAsDate();
    try {
        // the series of the mode: internal documents for the posting, receivables and payables for the transfer
        const QString refusal = m_prenos ? LeasingTransferRefusal(*dm, rada, od, po) : AssetPostingRefusal(*dm, rada, od, po);
        // A refusal about the document series is recognised by the beginning of its text and shown
        // under a heading that points to the company settings. The wording is therefore part of
        // the contract: if the functions that produce it change the beginning, the message falls
        // through to the plain box below.
        if (refusal.startsWith(QStringLiteral("Chybná dokladová řada"))) {
            ShowErrorListMsg(QStringLiteral("Chyby v nastavení firmy - parametry majetku"), {refusal});
            return false;
        }
        if (!refusal.isEmpty()) {
            ShowErrorMsg(Caption(), refusal);
            return false;
        }
    } catch (const Exception &e) {
        // An error while checking counts as a refusal, so the wizard stays on the period page.
        ShowErrorMsg(Caption(), e.Message());
        return false;
    }
    return true;
}

// Sets the widgets of both modes alike without asking for the mode, because the panel of the other
// mode is hidden as a whole. First it puts the page into its running state, then makes the run,
// and finally leaves through the error branch or showResult.
void TfmJZauctPruv::run()
{
    for (QLabel *label : {laDokonceno, laDokoncenoErr, laDokoncenoPZ, laDokoncenoPZErr})
        label->setVisible(false);
    for (QPushButton *button : {btProtokol, btOpenID, btProtokolPZ, btOpenPZ})
        button->setEnabled(false);
    m_protocol.clear();
    m_total = 0;
    m_ok = true;
    laPrubeh->setVisible(true);
    laPrubehPZ->setVisible(true);
    // Has to be false before events are processed below, because OnCloseQuery, NextPage, PrevPage
    // and OnFirmaChanged look at it to leave a running wizard alone.
    m_canClose = false;
    bool finished = false;
    try {
        TdmJ *dm = AssetsModule();
        if (!dm)
            throw Exception(QStringLiteral("Není otevřena žádná firma."));
        // Gives the result page a chance to paint before the work starts; otherwise the previous
        // page could stay on screen until the first step.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_ok = m_prenos ? runPrenosPZ(*dm) : runZauctovani(*dm);
        finished = true;
    } catch (const Exception &e) {
        // This branch returns early, so it must release the wizard itself: without m_canClose and
        // the enabled button the user could not leave the page. Both are set before the error box.
        // The protocol can be opened if the run had written something before it failed; the
        // buttons to the agendas stay disabled.
        m_ok = false;
        m_canClose = true;
        laPrubeh->setVisible(false);
        laPrubehPZ->setVisible(false);
        laDokoncenoErr->setVisible(true);
        laDokoncenoPZErr->setVisible(true);
        btProtokol->setEnabled(!m_protocol.isEmpty());
        btProtokolPZ->setEnabled(!m_protocol.isEmpty());
        Layout.bibDalsi->setEnabled(true);
        ShowErrorMsg(Caption(), e.Message());
        return;
    }
    // Released before showResult, which may put a question to the user and return to the period
    // page, where paging has to work again.
    m_canClose = true;
    Layout.bibDalsi->setEnabled(true);
    if (finished)
        showResult(m_ok);
}

// The run object carries the period in and the protocol and total out; jzpRun copies the results
// into the members. The single series from the settings is passed for all three arguments.
bool TfmJZauctPruv::runZauctovani(TdmJ &dm)
{
    TAssetPostingRun run;
    run.From = fedDatumOd->GetAsDate();
    run.To = fedDatumDo->GetAsDate();
    const QString rada = modeSeries(dm);
    return jzpRun(run, m_protocol, m_total, [&] { return RunZauctovaniMajetku(dm, rada, rada, rada, run); });
}

bool TfmJZauctPruv::runPrenosPZ(TdmJ &dm)
{
    TLeasingTransfer run;
    run.From = fedDatumOd->GetAsDate();
    run.To = fedDatumDo->GetAsDate();
    // The conversion cannot fail here, because CheckParametry has let only a whole number through
    // to this page.
    run.Dny = fePredstihPZ->text().trimmed().toInt();
    const QString rada = modeSeries(dm);
    return jzpRun(run, m_protocol, m_total, [&] { return PrenestSplatkyDoPZ(dm, rada, run); });
}

// A run without errors that made nothing ends in a question instead of a result. With errors the
// result is shown even for a total of 0, so that the protocol can be read; the error text then
// appears together with the text about completion.
void TfmJZauctPruv::showResult(bool ok)
{
    if (ok && m_total == 0) {
        const QString question =
            m_prenos ? QStringLiteral("V zadaném období nejsou žádné záznamy k přenosu. Chcete změnit období pro přenos?")
                     : QStringLiteral("V zadaném období nejsou žádné záznamy k zaúčtování. Chcete změnit období pro "
                                      "zaúčtování?");
        if (ShowQuestionMsg(Caption(), question, MB_YESNO) == IDYES) {
            // The page is set directly, not through PrevPage, which refuses to leave the result
            // page. The dates stay, as m_previousPage still holds the result page.
            m_page = kJzpStranaObdobi;
            Layout.bibStorno->setVisible(true);
            showPage();
            return;
        }
        // After the answer No the page keeps just its title and the closing button; the protocol
        // and agenda buttons stay disabled, as run() left them.
        laPrubeh->setVisible(false);
        laPrubehPZ->setVisible(false);
        return;
    }
    laPrubeh->setVisible(false);
    laPrubehPZ->setVisible(false);
    laDokonceno->setVisible(true);
    laDokoncenoPZ->setVisible(true);
    laDokoncenoErr->setVisible(!ok);
    laDokoncenoPZErr->setVisible(!ok);
    for (QPushButton *button : {btProtokol, btOpenID, btProtokolPZ, btOpenPZ})
        button->setEnabled(true);
}

// The protocol is a list of lines, joined here into one text for the viewer.
void TfmJZauctPruv::showProtocol()
{
    ShowRtfText(Caption(), m_protocol.join(QLatin1Char('\n')));
}

// Refuses to close while a run is in progress, whatever asks for it.
void TfmJZauctPruv::OnCloseQuery(bool &canClose)
{
    canClose = m_canClose;
}

// Clears the stored pointer only if it still points to this wizard, so that the end of an old one
// cannot make a newer one unreachable.
void TfmJZauctPruv::OnPruvDestroy()
{
    if (jzpInstance() == this)
        jzpInstance().clear();
}

void TfmJZauctPruv::OnFirmaChanged()
{
    // a period and a result of another company mean nothing here
    if (!m_canClose)
        return;
    // With the module gone the wizard closes; otherwise it starts again on the first page in the
    // same mode, since StartPruv does not alter m_prenos.
    if (!AssetsModule())
        Close();
    else
        StartPruv();
}

// Returns true only when a wizard was already open and has been brought forward. False covers both
// a newly created wizard and the case where none could be opened, so callers must not read it as a
// failure.
bool OpenJZauctPruv(bool prenos)
{
    if (TfmJZauctPruv *open = TfmJZauctPruv::Instance()) {
        // a run in progress goes on; otherwise the wizard starts anew in the mode asked for
        if (!open->Running()) {
            open->SetPrenos(prenos);
            open->StartPruv();
        }
        open->ActivateForm();
        return true;
    }
    TdmJ *dm = AssetsModule();
    TfmMain *main = MainForm();
    // A new wizard needs a connected assets module and the main window that becomes its parent; if
    // one is missing, nothing is opened and no message is shown.
    if (!dm || !dm->IsConnected() || !main)
        return false;
    auto *wizard = main->AddChild(TForm::Create<TfmJZauctPruv>());
    jzpInstance() = wizard;
    // The mode comes before StartPruv, which chooses the caption and panels by it, and the window
    // is shown last, so the panels of both modes are never seen together.
    wizard->SetPrenos(prenos);
    wizard->StartPruv();
    wizard->show();
    return false;
}
