#include "office/print/TfmPrintTskpDlg.h"

#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/NamedControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const char kNoPrinterText[] = "Není definována žádná tiskárna.\r\nFunkce tisku a náhledu nebudou v programu dostupné.\r\n"
                              "\r\nDoporučení: v nastavení systému vytvořte libovolnou\r\ntiskárnu (např. s tiskem do "
                              "souboru). Restartujte program.\r\nFunkce tisku a náhledu budou poté již dostupné.";

} // namespace

TfmPrintTskpDlg::TfmPrintTskpDlg(const TTskp &tskp, QWidget *parent)
    : TfmAbs(parent)
    , m_tskpCode(tskp.Tskp)
{
    setObjectName(QStringLiteral("fmPrintTskpDlg"));
    SetCaption(QStringLiteral("Tisk"));
    auto *column = new QVBoxLayout(ClientArea());

    auto *printerBox = new QGroupBox(QStringLiteral(" Tiskárna "), ClientArea());
    auto *printerRow = new QHBoxLayout(printerBox);
    auto *printerLabel = new QLabel(QStringLiteral("Výchozí &tiskárna programu"), printerBox);
    cbTiskarny = new QComboBox(printerBox);
    cbTiskarny->setObjectName(QStringLiteral("cbTiskarny"));
    // a long printer name or the explanation without a printer does not widen the dialog
    cbTiskarny->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbTiskarny->setMinimumContentsLength(24);
    printerLabel->setBuddy(cbTiskarny);
    btVlastnostiTiskarny = NamedButton(printerBox, "btVlastnostiTiskarny", QStringLiteral("Vl&astnosti"));
    printerRow->addWidget(printerLabel);
    printerRow->addWidget(cbTiskarny, 1);
    printerRow->addWidget(btVlastnostiTiskarny);
    column->addWidget(printerBox);

    auto *rangeBox = new QGroupBox(QStringLiteral(" Rozsah tisku "), ClientArea());
    auto *rangeGrid = new QGridLayout(rangeBox);
    rbVse = new QRadioButton(QStringLiteral("&Všechny strany"), rangeBox);
    rbVse->setObjectName(QStringLiteral("rbVse"));
    rbLiche = new QRadioButton(QStringLiteral("Jen &liché"), rangeBox);
    rbLiche->setObjectName(QStringLiteral("rbLiche"));
    rbSude = new QRadioButton(QStringLiteral("Jen s&udé"), rangeBox);
    rbSude->setObjectName(QStringLiteral("rbSude"));
    rbVybrane = new QRadioButton(QStringLiteral("V&ybrané"), rangeBox);
    rbVybrane->setObjectName(QStringLiteral("rbVybrane"));
    edVybrane = new QLineEdit(rangeBox);
    edVybrane->setObjectName(QStringLiteral("edVybrane"));
    edVybrane->setToolTip(QStringLiteral("Zadejte čísla nebo rozsah stran\r\noddělené čárkou. Např. 1,3,5-12."));
    rangeGrid->addWidget(rbVse, 0, 0, 1, 2);
    rangeGrid->addWidget(rbLiche, 1, 0);
    rangeGrid->addWidget(rbSude, 1, 1);
    rangeGrid->addWidget(rbVybrane, 2, 0);
    rangeGrid->addWidget(edVybrane, 2, 1);
    rbVse->setChecked(true);
    column->addWidget(rangeBox);

    auto *copiesBox = new QGroupBox(QStringLiteral(" Kopie, parametry"), ClientArea());
    auto *copiesGrid = new QGridLayout(copiesBox);
    auto *copiesLabel = new QLabel(QStringLiteral("Počet &kopií"), copiesBox);
    fseKopii = new QSpinBox(copiesBox);
    fseKopii->setObjectName(QStringLiteral("fseKopii"));
    fseKopii->setRange(1, 99);
    fseKopii->setValue(1);
    copiesLabel->setBuddy(fseKopii);
    fckPrintEmptyTskp = new QCheckBox(QStringLiteral("&Zobrazit jako prázdný tiskopis"), copiesBox);
    fckPrintEmptyTskp->setObjectName(QStringLiteral("fckPrintEmptyTskp"));
    fckPrintEmptyTskp->setToolTip(QStringLiteral("Zobrazí, vytiskne prázdný tiskopis bez vyplněných údajů."));
    fckColorPrint = new QCheckBox(QStringLiteral("&Barevný tisk"), copiesBox);
    fckColorPrint->setObjectName(QStringLiteral("fckColorPrint"));
    copiesGrid->addWidget(copiesLabel, 0, 0);
    copiesGrid->addWidget(fseKopii, 0, 1);
    copiesGrid->addWidget(fckPrintEmptyTskp, 1, 0, 1, 2);
    copiesGrid->addWidget(fckColorPrint, 2, 0, 1, 2);
    column->addWidget(copiesBox);

    auto *buttons = new QHBoxLayout;
    btNahled = NamedButton(ClientArea(), "btNahled", QStringLiteral("&Náhled"), QStringLiteral("Zobrazí náhled všech stran (F6)."));
    btTisk = NamedButton(ClientArea(), "btTisk", QStringLiteral("&Tisk"), QStringLiteral("Vytiskne vybrané strany."));
    btTisk->setDefault(true);
    btStorno = NamedButton(ClientArea(), "btStorno", QStringLiteral("&Storno"));
    buttons->addStretch();
    buttons->addWidget(btNahled);
    buttons->addWidget(btTisk);
    buttons->addWidget(btStorno);
    column->addLayout(buttons);

    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (printers.isEmpty()) {
        cbTiskarny->addItem(QString::fromUtf8(kNoPrinterText).split(QStringLiteral("\r\n")).join(QLatin1Char(' ')));
        cbTiskarny->setToolTip(QString::fromUtf8(kNoPrinterText));
        btVlastnostiTiskarny->setEnabled(false);
    } else {
        cbTiskarny->addItems(printers);
        const int current = printers.indexOf(QPrinterInfo::defaultPrinterName());
        cbTiskarny->setCurrentIndex(current < 0 ? 0 : current);
    }

    connect(btVlastnostiTiskarny, &QPushButton::clicked, this, [this] {
        QPrinter printer;
        printer.setPrinterName(PrinterName());
        Dialogs().PrinterSetup(printer);
    });
    for (QRadioButton *button : {rbVse, rbLiche, rbSude, rbVybrane})
        connect(button, &QRadioButton::clicked, this, [this] {
            if (rbVybrane->isChecked() && edVybrane->isEnabled())
                edVybrane->setFocus();
        });
    connect(edVybrane, &QLineEdit::textEdited, this, [this] { rbVybrane->setChecked(true); });
    connect(btTisk, &QPushButton::clicked, this, [this] { tiskClick(); });
    connect(btNahled, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btStorno, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    resize(380, 330);
}

void TfmPrintTskpDlg::FormCreate()
{
    TfmAbs::FormCreate();
    if (rbVybrane->isChecked())
        edVybrane->setFocus();
}

QString TfmPrintTskpDlg::GetIniSection() const
{
    return GetDefaultIniSection() + QString::number(m_tskpCode);
}

void TfmPrintTskpDlg::LoadFromIni(TExIniFile &ini)
{
    TfmAbs::LoadFromIni(ini);
    const QString section = GetIniSection();
    rbVse->setChecked(ini.ReadBool(section, QStringLiteral("rbVse"), true));
    rbSude->setChecked(ini.ReadBool(section, QStringLiteral("rbSude"), false));
    rbLiche->setChecked(ini.ReadBool(section, QStringLiteral("rbLiche"), false));
    rbVybrane->setChecked(ini.ReadBool(section, QStringLiteral("rbVybrane"), false));
    edVybrane->setText(ini.ReadString(section, QStringLiteral("edVybrane"), QString()));
}

void TfmPrintTskpDlg::SaveToIni(TExIniFile &ini)
{
    TfmAbs::SaveToIni(ini);
    const QString section = GetIniSection();
    ini.WriteBool(section, QStringLiteral("rbVse"), rbVse->isChecked());
    ini.WriteBool(section, QStringLiteral("rbSude"), rbSude->isChecked());
    ini.WriteBool(section, QStringLiteral("rbLiche"), rbLiche->isChecked());
    ini.WriteBool(section, QStringLiteral("rbVybrane"), rbVybrane->isChecked());
    ini.WriteString(section, QStringLiteral("edVybrane"), edVybrane->text());
}

void TfmPrintTskpDlg::Setup(int pages, bool previewAllowed, int copies, bool colorOffered, bool colorChecked,
                            bool emptyOffered, bool emptyChecked)
{
    m_pages = pages;
    rbVse->setText(pages > 0 ? QStringLiteral("&Všechny strany 1-%1").arg(pages) : QStringLiteral("&Všechny strany"));
    btNahled->setEnabled(previewAllowed);
    fckColorPrint->setVisible(colorOffered);
    fckColorPrint->setChecked(colorChecked);
    fckPrintEmptyTskp->setVisible(emptyOffered);
    fckPrintEmptyTskp->setChecked(emptyChecked);
    fseKopii->setValue(copies);
}

TPageRange TfmPrintTskpDlg::Range() const
{
    if (rbLiche->isChecked())
        return TPageRange::Odd;
    if (rbSude->isChecked())
        return TPageRange::Even;
    if (rbVybrane->isChecked())
        return TPageRange::Chosen;
    return TPageRange::All;
}

std::optional<QList<int>> TfmPrintTskpDlg::GetPageList() const
{
    return PagesToPrint(Range(), edVybrane->text(), m_pages);
}

QString TfmPrintTskpDlg::PrinterName() const
{
    return QPrinterInfo::availablePrinterNames().isEmpty() ? QString() : cbTiskarny->currentText();
}

void TfmPrintTskpDlg::tiskClick()
{
    if (rbVybrane->isChecked() && !ParsePageList(edVybrane->text(), m_pages, nullptr)) {
        ShowErrorMsg(Caption(), QStringLiteral("Chyba v seznamu stran."));
        return;
    }
    SetModalResult(mrYes);
}

void TfmPrintTskpDlg::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_F6) {
        key = 0;
        SetModalResult(mrOk);
        return;
    }
    TfmAbs::OnKeyDown(key, shift);
}
