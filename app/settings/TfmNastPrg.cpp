#include "app/settings/TfmNastPrg.h"

#include "app/ColorValues.h"
#include "app/QFMain.h"
#include "app/settings/FolderRelation.h"
#include "app/settings/SettingsHistories.h"
#include "app/settings/TfmNastPrgSdileni.h"
#include "data/LegalLookups.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FEdit.h"
#include "lib/controls/FocusMovement.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Hourglass.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int SettingsEntity = 7030;
constexpr int ChangeRight = 102;
constexpr size_t ObecField = 6;
constexpr size_t PscField = 9;

const char *const ColorCaptions[] = {"&Pozadí", "&Tabulka", "Vý&běr záznamu", "Spojení do &číselníku",
                                     "V&ypočtené údaje"};

const struct
{
    const char *Caption;
    QString TMainSettings::*Field;
} TaxAdviserFields[] = {
    {"&Evid. číslo", &TMainSettings::DKEvCislo},
    {" / Příj&mení", &TMainSettings::DKPrijmeni},
    {"&Jméno", &TMainSettings::DKJmeno},
    {"Tit&ul", &TMainSettings::DKTitul},
    {"&RČ", &TMainSettings::DKRC},
    {"&DIČ", &TMainSettings::DKDIC},
    {"/ O&bec", &TMainSettings::DKObec},
    {"&Ulice", &TMainSettings::DKUlice},
    {" / &Číslo pop.", &TMainSettings::DKCisloPop},
    {"&PSČ", &TMainSettings::DKPSC},
    {"&Telefon", &TMainSettings::DKTelefon},
    {"&Fax", &TMainSettings::DKFax},
};

const struct
{
    const char *Caption;
    bool TMainSettings::*Field;
} PrintOptions[] = {
    {"Úd&aje zadávat na dvě desetinná místa", &TMainSettings::U2DD},
    {"Tisknout do &předtištěných pozic", &TMainSettings::TdoPozic},
    {"&Zobrazit reklamní text na tiskopisu", &TMainSettings::SL},
    {"&Odstranit barvu pozadí tiskopisu v PDF", &TMainSettings::OB},
    {"Tisknout na &každé straně identifikační údaj poplatníka", &TMainSettings::TI},
    {"N&evyplněné údaje při tisku proškrtnout", &TMainSettings::NP},
    {"V&ypočtené údaje s nulovou hodnotou při tisku proškrtnout", &TMainSettings::O0P},
    {"&Hodnoty výkazů vypočítat v tisících Kč", &TMainSettings::V1000},
};

QString WithoutAmpersand(QString caption)
{
    return caption.remove(QLatin1Char('&')).trimmed();
}

QCheckBox *Check(const char *caption, QWidget *parent, QLayout *layout)
{
    auto *box = new QCheckBox(QString::fromUtf8(caption), parent);
    layout->addWidget(box);
    return box;
}

void ShowColor(QFrame *shape, const QColor &color)
{
    shape->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black").arg(color.name()));
}

} // namespace

TfmNastPrg::TfmNastPrg(QWidget *parent)
    : TfmAbs(parent)
    , m_histZalohy(std::make_unique<THistZalohyDir>())
    , m_histBkg(std::make_unique<THistBkgFaceFile>())
{
    setObjectName(QStringLiteral("fmNastPrg"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetBaseCaption(QStringLiteral("Nastavení programu"));
    SetCaption(BaseCaption());
    auto *layout = new QVBoxLayout(ClientArea());
    pcNastPrg = new QTabWidget(ClientArea());
    pcNastPrg->setObjectName(QStringLiteral("pcNastPrg"));
    tsSdileni = new TfmNastPrgSdileni(pcNastPrg);
    pcNastPrg->addTab(tsSdileni, QStringLiteral("S&dílení dat"));
    pcNastPrg->addTab(BuildEnvironmentPage(), QStringLiteral("P&rostředí"));
    pcNastPrg->addTab(BuildAppearancePage(), QStringLiteral("&Vzhled"));
    pcNastPrg->addTab(BuildFormsPage(), QStringLiteral("&Tiskopisy"));
    layout->addWidget(pcNastPrg, 1);
    btClose = new QPushButton(QStringLiteral("&Zavřít"), ClientArea());
    btClose->setObjectName(QStringLiteral("btClose"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btClose);
    layout->addLayout(bottom);
    connect(btClose, &QPushButton::clicked, this, [this] {
        if (ApplyAndClose())
            SetModalResult(mrOk);
    });
    resize(374 + 160, 532 + 40);
}

TfmNastPrg::~TfmNastPrg() = default;

TfmMain &TfmNastPrg::Main() const
{
    TfmMain *main = MainForm();
    if (!main)
        throw Exception(QStringLiteral("Nastavení programu potřebuje hlavní okno."));
    return *main;
}

QWidget *TfmNastPrg::BuildEnvironmentPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsProstredi"));
    auto *grid = new QGridLayout(page);

    auto *f2 = new QGroupBox(QStringLiteral(" Význam klávesy F2 "), page);
    auto *f2Layout = new QVBoxLayout(f2);
    rbF2Porizovani = new QRadioButton(QStringLiteral("režim pořizování nových záznamů"), f2);
    rbF2Vstup = new QRadioButton(QStringLiteral("vstup do údaje"), f2);
    f2Layout->addWidget(rbF2Porizovani);
    f2Layout->addWidget(rbF2Vstup);
    grid->addWidget(f2, 0, 0);

    auto *confirm = new QGroupBox(QStringLiteral(" Potvrzení "), page);
    auto *confirmLayout = new QVBoxLayout(confirm);
    ckAskDupl = Check("před duplikací údaj&e", confirm, confirmLayout);
    ckConfDel = Check("před smazá&ním záznamu", confirm, confirmLayout);
    ckConfPost = Check("před &uložením záznamu", confirm, confirmLayout);
    grid->addWidget(confirm, 0, 1);

    auto *time = new QGroupBox(page);
    auto *timeLayout = new QFormLayout(time);
    ckTiEdEn = new QCheckBox(QStringLiteral("Po&volit časová omezení při změně záznamu "), time);
    timeLayout->addRow(ckTiEdEn);
    edTiToEd = new QLineEdit(time);
    edTiToEd->setObjectName(QStringLiteral("edTiToEd"));
    edTiToEd->setMaxLength(5);
    timeLayout->addRow(QStringLiteral("&Maximální doba pasivního blokování záznamu"), edTiToEd);
    edTiToAb = new QLineEdit(time);
    edTiToAb->setObjectName(QStringLiteral("edTiToAb"));
    edTiToAb->setMaxLength(5);
    timeLayout->addRow(QStringLiteral("Č&asová prodleva před uvolněním záznamu"), edTiToAb);
    grid->addWidget(time, 1, 0, 1, 2);

    auto *env = new QGroupBox(QStringLiteral(" Prostředí "), page);
    auto *envLayout = new QVBoxLayout(env);
    ckSepThousand = Check("oddělovat tisíce v &číslech", env, envLayout);
    ckHints = Check("&bublinková nápověda", env, envLayout);
    ckGenerovatProtokol = Check("&generovat protokol", env, envLayout);
    ckZipEmail = Check("&Komprimovat přílohy elektronické pošty", env, envLayout);
    ckPrintOznFy = Check("Tisk označení firmy na faktuře", env, envLayout);
    ckInsInForm = Check("Nový záznam ve formuláři", env, envLayout);
    for (QCheckBox *hidden : {ckZipEmail, ckPrintOznFy, ckInsInForm})
        hidden->hide();
    grid->addWidget(env, 2, 0);

    auto *other = new QGroupBox(QStringLiteral(" Ostatní "), page);
    auto *otherLayout = new QVBoxLayout(other);
    ckUkladatPohledy = Check("&Ukládat pohled při ukončení", other, otherLayout);
    ckModalPreview = Check("&Použít modální náhled", other, otherLayout);
    ckPrintDate = Check("Tisknout datum na sestavách", other, otherLayout);
    ckSpravaKlientu = Check("&Používat rozšířenou správu klientů", other, otherLayout);
    grid->addWidget(other, 2, 1);

    auto *backup = new QGroupBox(QStringLiteral(" Zálohování dat "), page);
    auto *backupLayout = new QFormLayout(backup);
    cbDirZaloh = new QComboBox(backup);
    cbDirZaloh->setObjectName(QStringLiteral("cbDirZaloh"));
    cbDirZaloh->setEditable(true);
    cbDirZaloh->setInsertPolicy(QComboBox::NoInsert);
    backupLayout->addRow(QStringLiteral("A&dresář pro zálohy"), cbDirZaloh);
    edInterval = new QLineEdit(backup);
    edInterval->setObjectName(QStringLiteral("edInterval"));
    backupLayout->addRow(QStringLiteral("Po kolika dnech vyzvat k zálohování"), edInterval);
    grid->addWidget(backup, 3, 0, 1, 2);

    ckZakladniProstredi = new QCheckBox(QStringLiteral("&Základní nastavení"), page);
    ckZakladniProstredi->setObjectName(QStringLiteral("ckZakladniProstredi"));
    ckZakladniProstredi->setToolTip(QStringLiteral("Základní nastavení parametrů"));
    grid->addWidget(ckZakladniProstredi, 4, 0);
    grid->setRowStretch(5, 1);

    for (QCheckBox *box :
         {ckAskDupl, ckConfDel, ckConfPost, ckTiEdEn, ckSepThousand, ckHints, ckGenerovatProtokol, ckZipEmail,
          ckPrintOznFy, ckInsInForm, ckUkladatPohledy, ckModalPreview, ckPrintDate, ckSpravaKlientu})
        connect(box, &QCheckBox::toggled, this, &TfmNastPrg::RefreshEnvBasic);
    for (QRadioButton *radio : {rbF2Porizovani, rbF2Vstup})
        connect(radio, &QRadioButton::toggled, this, &TfmNastPrg::RefreshEnvBasic);
    for (QLineEdit *edit : {edTiToEd, edTiToAb, edInterval})
        connect(edit, &QLineEdit::textChanged, this, &TfmNastPrg::RefreshEnvBasic);
    connect(cbDirZaloh, &QComboBox::currentTextChanged, this, &TfmNastPrg::RefreshEnvBasic);
    connect(ckTiEdEn, &QCheckBox::toggled, this, [this](bool on) {
        edTiToEd->setEnabled(on);
        edTiToAb->setEnabled(on);
    });
    connect(ckZakladniProstredi, &QCheckBox::toggled, this, [this](bool on) {
        if (m_refreshing)
            return;
        if (on) {
            m_savedEnv = GetEnvValues();
            SetEnvValues(TEnvValues::Basic(GetBackupDir()));
        } else {
            SetEnvValues(m_savedEnv);
        }
    });
    return page;
}

QWidget *TfmNastPrg::BuildAppearancePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsVzhled"));
    auto *layout = new QVBoxLayout(page);
    auto *colors = new QGroupBox(QStringLiteral(" Barvy "), page);
    auto *grid = new QGridLayout(colors);
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(QString::fromUtf8(ColorCaptions[i]), colors);
        shColors[size_t(i)] = new QFrame(colors);
        shColors[size_t(i)]->setFixedSize(40, 18);
        btColors[size_t(i)] = new QPushButton(QStringLiteral("Změnit ..."), colors);
        btColors[size_t(i)]->setToolTip(QStringLiteral("Změna barvy"));
        label->setBuddy(btColors[size_t(i)]);
        grid->addWidget(label, i, 0);
        grid->addWidget(shColors[size_t(i)], i, 1);
        grid->addWidget(btColors[size_t(i)], i, 2);
        connect(btColors[size_t(i)], &QPushButton::clicked, this, [this, i] { ChangeColor(i); });
    }
    ckZakladniBarvy = new QCheckBox(QStringLiteral("&Základní nastavení"), colors);
    ckZakladniBarvy->setObjectName(QStringLiteral("ckZakladniBarvy"));
    ckZakladniBarvy->setToolTip(QStringLiteral("Základní nastavení barev"));
    grid->addWidget(ckZakladniBarvy, 5, 0, 1, 3);
    layout->addWidget(colors);
    connect(ckZakladniBarvy, &QCheckBox::toggled, this, [this](bool on) {
        if (m_refreshing)
            return;
        if (on) {
            m_savedColors = CurrentColors();
            SetColors(BasicColors());
        } else {
            SetColors(m_savedColors);
        }
    });

    auto *bkg = new QGroupBox(page);
    auto *bkgLayout = new QVBoxLayout(bkg);
    ckBkg = new QCheckBox(QStringLiteral("Použít obrázek pro pozadí hlav&ního formuláře"), bkg);
    ckBkg->setObjectName(QStringLiteral("ckBkg"));
    bkgLayout->addWidget(ckBkg);
    auto *fileLine = new QHBoxLayout;
    cbBkgFaceFile = new QComboBox(bkg);
    cbBkgFaceFile->setObjectName(QStringLiteral("cbBkgFaceFile"));
    cbBkgFaceFile->setEditable(true);
    cbBkgFaceFile->setInsertPolicy(QComboBox::NoInsert);
    fileLine->addWidget(cbBkgFaceFile, 1);
    btProchazetBkg = new QPushButton(QStringLiteral("Procházet ..."), bkg);
    fileLine->addWidget(btProchazetBkg);
    bkgLayout->addLayout(fileLine);
    auto *modes = new QHBoxLayout;
    const char *modeCaptions[] = {"v&edle sebe", "&doprostřed", "roztá&hnout"};
    for (int i = 0; i < 3; ++i) {
        rbBkgMode[size_t(i)] = new QRadioButton(QString::fromUtf8(modeCaptions[i]), bkg);
        modes->addWidget(rbBkgMode[size_t(i)]);
    }
    btPouzit = new QPushButton(QStringLiteral("&Použít"), bkg);
    modes->addStretch();
    modes->addWidget(btPouzit);
    bkgLayout->addLayout(modes);
    layout->addWidget(bkg);
    layout->addStretch();
    connect(ckBkg, &QCheckBox::toggled, this, &TfmNastPrg::BkgSwitched);
    connect(btProchazetBkg, &QPushButton::clicked, this, &TfmNastPrg::BrowseBkg);
    connect(btPouzit, &QPushButton::clicked, this, &TfmNastPrg::ApplyBackground);
    return page;
}

QWidget *TfmNastPrg::BuildFormsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsTiskopisy"));
    auto *layout = new QVBoxLayout(page);
    auto *adviser = new QGroupBox(QStringLiteral(" Daňový poradce "), page);
    auto *grid = new QGridLayout(adviser);
    for (int i = 0; i < 12; ++i) {
        auto *label = new QLabel(QString::fromUtf8(TaxAdviserFields[i].Caption), adviser);
        edDK[size_t(i)] = new TFEdit(adviser);
        label->setBuddy(edDK[size_t(i)]);
        grid->addWidget(label, i / 2, (i % 2) * 2);
        grid->addWidget(edDK[size_t(i)], i / 2, (i % 2) * 2 + 1);
    }
    layout->addWidget(adviser);
    // The town is offered from the postcode's main post office.
    edDK[ObecField]->OnDefaultValue = [this](QObject *) {
        try {
            const QString obec = GetObecByPsc(edDK[PscField]->text());
            if (!obec.isEmpty())
                edDK[ObecField]->setText(obec);
        } catch (const Exception &e) {
            ShowErrorMsg(QString(), e.Message());
        }
    };
    auto *fontLine = new QHBoxLayout;
    ckDKUsrFo = new QCheckBox(QStringLiteral("P&ři tisku použít uživatelem určený font"), page);
    fontLine->addWidget(ckDKUsrFo, 1);
    btFont = new QPushButton(QStringLiteral("&Font ..."), page);
    fontLine->addWidget(btFont);
    layout->addLayout(fontLine);
    for (int i = 0; i < 8; ++i)
        ckTisk[size_t(i)] = Check(PrintOptions[i].Caption, page, layout);
    layout->addStretch();
    connect(btFont, &QPushButton::clicked, this, [this] {
        const std::optional<QFont> font = Dialogs().ChooseFont(m_font);
        if (!font)
            return;
        m_font = *font;
        TMainSettings &s = Main().Settings();
        s.DKfoNm = m_font.family();
        s.DKfoSi = m_font.pointSize();
        s.DKfoBo = m_font.bold();
        s.DKfoIt = m_font.italic();
        s.DKfoUn = m_font.underline();
        s.DKfoSt = m_font.strikeOut();
    });
    return page;
}

void TfmNastPrg::Prepare()
{
    HourglassScope hourglass;
    TfmMain &main = Main();
    const TMainSettings &s = main.Settings();
    ++m_refreshing;
    tsSdileni->Fill();

    // A user who never chose a backup folder has the default one.
    const QString dirZaloh = s.DirZaloh.isEmpty() ? GetBackupDir() : s.DirZaloh;
    m_histZalohy->Load();
    if (m_histZalohy->History().isEmpty())
        m_histZalohy->AddToHistory(dirZaloh);
    cbDirZaloh->clear();
    cbDirZaloh->addItems(m_histZalohy->History());
    m_savedEnv = TEnvValues::From(s, PrgParam().GetIntervalProZalohy());
    m_savedEnv.DirZaloh = dirZaloh;
    SetEnvValues(m_savedEnv);

    m_histBkg->Load();
    if (m_histBkg->History().isEmpty()) {
        const QStringList pictures = QDir(GetResourceDir()).entryList({QStringLiteral("*.bmp")}, QDir::Files);
        for (const QString &picture : pictures)
            m_histBkg->AddToHistory(JoinPath(GetResourceDir(), picture));
        m_histBkg->AddToHistory(s.BkgFile);
    }
    cbBkgFaceFile->clear();
    cbBkgFaceFile->addItems(m_histBkg->History());
    cbBkgFaceFile->setEditText(s.BkgFile);
    m_rememberedBkgMode = s.Bkg > 0 ? s.Bkg : 1;
    ckBkg->setChecked(s.Bkg > 0);
    BkgSwitched(s.Bkg > 0);
    m_savedColors = CurrentColors();

    for (int i = 0; i < 12; ++i)
        edDK[size_t(i)]->setText(s.*TaxAdviserFields[i].Field);
    ckDKUsrFo->setChecked(s.DKUsrFo);
    for (int i = 0; i < 8; ++i)
        ckTisk[size_t(i)]->setChecked(s.*PrintOptions[i].Field);
    m_font = QFont(s.DKfoNm, s.DKfoSi);
    m_font.setBold(s.DKfoBo);
    m_font.setItalic(s.DKfoIt);
    m_font.setUnderline(s.DKfoUn);
    m_font.setStrikeOut(s.DKfoSt);
    --m_refreshing;

    RefreshEnvBasic();
    RefreshColors();
    pcNastPrg->setCurrentIndex(m_activePage >= 0 && m_activePage < pcNastPrg->count() ? m_activePage : pgProstredi);
    tsSdileni->StartTimer();
    if (!CurrentUser().HasRight(SettingsEntity, ChangeRight))
        for (int i = 0; i < pcNastPrg->count(); ++i)
            SetChildControlsEnabled(pcNastPrg->widget(i), false);
}

void TfmNastPrg::ActivatePage(int page)
{
    if (page < pgSdileni || page > pgTiskopisy)
        return;
    pcNastPrg->setCurrentIndex(page);
    QWidget *focus[] = {tsSdileni->cbSdilene, cbDirZaloh, cbBkgFaceFile, edDK[2]};
    focus[page]->setFocus();
}

TEnvValues TfmNastPrg::GetEnvValues() const
{
    TEnvValues v;
    v.IM = rbF2Vstup->isChecked() ? 1 : 0;
    v.AskDupl = ckAskDupl->isChecked();
    v.ConfDel = ckConfDel->isChecked();
    v.ConfPost = ckConfPost->isChecked();
    v.TiEdEn = ckTiEdEn->isChecked();
    v.TiToEd = edTiToEd->text();
    v.TiToAb = edTiToAb->text();
    v.SepThousand = ckSepThousand->isChecked();
    v.Hints = ckHints->isChecked();
    v.GenerovatProtokol = ckGenerovatProtokol->isChecked();
    v.ZipEmail = ckZipEmail->isChecked();
    v.PrintOznFy = ckPrintOznFy->isChecked();
    v.InsInForm = ckInsInForm->isChecked();
    v.UkladatPohledy = ckUkladatPohledy->isChecked();
    v.ModalPreview = ckModalPreview->isChecked();
    v.PrintDate = ckPrintDate->isChecked();
    v.SpravaKlientu = ckSpravaKlientu->isChecked();
    v.DirZaloh = cbDirZaloh->currentText();
    v.Interval = edInterval->text();
    return v;
}

void TfmNastPrg::SetEnvValues(const TEnvValues &v)
{
    ++m_refreshing;
    (v.IM == 1 ? rbF2Vstup : rbF2Porizovani)->setChecked(true);
    ckAskDupl->setChecked(v.AskDupl);
    ckConfDel->setChecked(v.ConfDel);
    ckConfPost->setChecked(v.ConfPost);
    ckTiEdEn->setChecked(v.TiEdEn);
    edTiToEd->setEnabled(v.TiEdEn);
    edTiToAb->setEnabled(v.TiEdEn);
    edTiToEd->setText(v.TiToEd);
    edTiToAb->setText(v.TiToAb);
    ckSepThousand->setChecked(v.SepThousand);
    ckHints->setChecked(v.Hints);
    ckGenerovatProtokol->setChecked(v.GenerovatProtokol);
    ckZipEmail->setChecked(v.ZipEmail);
    ckPrintOznFy->setChecked(v.PrintOznFy);
    ckInsInForm->setChecked(v.InsInForm);
    ckUkladatPohledy->setChecked(v.UkladatPohledy);
    ckModalPreview->setChecked(v.ModalPreview);
    ckPrintDate->setChecked(v.PrintDate);
    ckSpravaKlientu->setChecked(v.SpravaKlientu);
    cbDirZaloh->setEditText(v.DirZaloh);
    edInterval->setText(v.Interval);
    --m_refreshing;
    RefreshEnvBasic();
}

void TfmNastPrg::RefreshEnvBasic()
{
    if (m_refreshing)
        return;
    ++m_refreshing;
    ckZakladniProstredi->setChecked(GetEnvValues().IsBasic(GetBackupDir()));
    --m_refreshing;
}

TfmNastPrg::Colors TfmNastPrg::CurrentColors() const
{
    const TMainSettings &s = MainForm()->Settings();
    return {MainForm()->GetColorForm(), s.clRGrid, s.clRSel, s.clRLkp, s.clRCalc};
}

TfmNastPrg::Colors TfmNastPrg::BasicColors() const
{
    return {Main().GetDefaultColorForm(), Main().palette().color(QPalette::Base), QColor(255, 255, 0),
            QColor(0, 0, 255), QColor(0, 0, 128)};
}

bool TfmNastPrg::SameColors(const Colors &a, const Colors &b)
{
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](const QColor &x, const QColor &y) { return ColorToInt(x) == ColorToInt(y); });
}

void TfmNastPrg::SetColors(const Colors &colors)
{
    TfmMain &main = Main();
    main.SetColorForm(colors[0]);
    main.SetRootGridColor(colors[1]);
    main.SetRootSelColor(colors[2]);
    main.SetRootLkpColor(colors[3]);
    main.SetRootCalcColor(colors[4]);
    RefreshColors();
}

void TfmNastPrg::RefreshColors()
{
    const Colors colors = CurrentColors();
    for (size_t i = 0; i < colors.size(); ++i)
        ShowColor(shColors[i], colors[i]);
    ++m_refreshing;
    ckZakladniBarvy->setChecked(SameColors(colors, BasicColors()));
    --m_refreshing;
}

void TfmNastPrg::ChangeColor(int index)
{
    Colors colors = CurrentColors();
    const std::optional<QColor> chosen = Dialogs().ChooseColor(colors[size_t(index)]);
    if (!chosen)
        return;
    colors[size_t(index)] = *chosen;
    SetColors(colors);
}

void TfmNastPrg::BkgSwitched(bool on)
{
    if (on) {
        rbBkgMode[size_t(std::clamp(m_rememberedBkgMode, 1, 3) - 1)]->setChecked(true);
    } else {
        for (int i = 0; i < 3; ++i)
            if (rbBkgMode[size_t(i)]->isChecked())
                m_rememberedBkgMode = i + 1;
    }
    cbBkgFaceFile->setEnabled(on);
    btProchazetBkg->setEnabled(on);
    for (QRadioButton *radio : rbBkgMode)
        radio->setEnabled(on);
}

void TfmNastPrg::BrowseBkg()
{
    QString folder = QFileInfo(FromStoredPath(cbBkgFaceFile->currentText())).absolutePath();
    if (cbBkgFaceFile->currentText().isEmpty() || !QDir(folder).exists())
        folder = QFileInfo(Main().GetDefaultBackgroundFile()).absolutePath();
    const QString file = Dialogs().OpenFileName({QString(), folder, QString(),
                                                 QStringLiteral("Obrázky (*.bmp *.ico *.png *.jpg);;Bitmapy (*.bmp);;"
                                                                "Ikony (*.ico)")});
    if (file.isEmpty())
        return;
    const QString root = PrgParam().GetProgramRootDir();
    QString stored = file;
    if (IsSubFolderOf(file, root))
        stored = QDir(root).relativeFilePath(file);
    m_histBkg->AddToHistory(stored);
    m_histBkg->Save();
    cbBkgFaceFile->clear();
    cbBkgFaceFile->addItems(m_histBkg->History());
    cbBkgFaceFile->setEditText(stored);
}

void TfmNastPrg::ApplyBackground()
{
    TfmMain &main = Main();
    int mode = 0;
    if (ckBkg->isChecked())
        for (int i = 0; i < 3; ++i)
            if (rbBkgMode[size_t(i)]->isChecked())
                mode = i + 1;
    const QString file = cbBkgFaceFile->currentText();
    if (file == main.Settings().BkgFile && mode == main.Settings().Bkg)
        return;
    main.SetBackgroundFile(file);
    main.SetBackgroundMode(mode);
    main.MdiArea()->viewport()->update();
    raise();
    activateWindow();
}

bool TfmNastPrg::CheckNumber(QLineEdit *edit, const QString &caption, int maximum)
{
    const std::optional<int> value = WholeNumber(edit->text());
    if (value && *value >= 0 && *value <= maximum)
        return true;
    ShowErrorMsg(QString(), QStringLiteral("%1 není číslo.").arg(WithoutAmpersand(caption)));
    pcNastPrg->setCurrentIndex(pgProstredi);
    edit->setFocus();
    return false;
}

void TfmNastPrg::ApplyFormsPage()
{
    TMainSettings &s = Main().Settings();
    for (int i = 0; i < 12; ++i)
        s.*TaxAdviserFields[i].Field = edDK[size_t(i)]->text();
    s.DKUsrFo = ckDKUsrFo->isChecked();
    for (int i = 0; i < 8; ++i)
        s.*PrintOptions[i].Field = ckTisk[size_t(i)]->isChecked();
}

bool TfmNastPrg::ApplyAndClose()
{
    // Every number is checked before anything is handed over, so a refused one loses nothing.
    if (!CheckNumber(edInterval, QStringLiteral("Po kolika dnech vyzvat k zálohování"), 36500))
        return false;
    if (ckTiEdEn->isChecked() &&
        (!CheckNumber(edTiToEd, QStringLiteral("&Maximální doba pasivního blokování záznamu"), 65535) ||
         !CheckNumber(edTiToAb, QStringLiteral("Č&asová prodleva před uvolněním záznamu"), 65535)))
        return false;
    TfmMain &main = Main();
    ApplyFormsPage();
    main.SaveSettingsNow();
    PrgParam().SaveCfg();

    const TEnvValues env = GetEnvValues();
    m_histZalohy->AddToHistory(env.DirZaloh);
    if (!env.DirZaloh.isEmpty())
        QDir().mkpath(FromStoredPath(env.DirZaloh));
    PrgParam().SetIntervalProZalohy(*WholeNumber(env.Interval));
    TMainSettings &s = main.Settings();
    env.ApplyTo(s);
    main.SetInterfaceMode(env.IM == 1 ? imNew : imOld);
    try {
        main.ApplyAndSaveSettings();
    } catch (const Exception &) {
        // Before the data are connected there are no data sets to take the confirmations.
        main.SaveSettingsNow();
    }
    PrgParam().SaveCfg();
    m_histZalohy->Save();
    return true;
}

void TfmNastPrg::LoadFromIni(TExIniFile &ini)
{
    TfmAbs::LoadFromIni(ini);
    m_activePage = ini.ReadInteger(GetIniSection(), QStringLiteral("Active"), 0);
}

void TfmNastPrg::SaveToIni(TExIniFile &ini)
{
    TfmAbs::SaveToIni(ini);
    ini.WriteInteger(GetIniSection(), QStringLiteral("Active"), pcNastPrg->currentIndex());
}

void TfmNastPrg::OnDestroy()
{
    tsSdileni->StopTimer();
    try {
        tsSdileni->SaveHistory();
        m_histZalohy->Save();
        m_histBkg->Save();
    } catch (...) {
        // The histories are a convenience; closing never fails on them.
    }
    TfmAbs::OnDestroy();
}

int TfmNastPrg::GetDefaultTop() const
{
    const TfmMain *main = MainForm();
    if (!main)
        return TfmAbs::GetDefaultTop();
    const QRect outer = main->frameGeometry();
    return outer.top() + (outer.height() - height()) / 2;
}

int TfmNastPrg::GetDefaultLeft() const
{
    const TfmMain *main = MainForm();
    if (!main)
        return TfmAbs::GetDefaultLeft();
    const QRect outer = main->frameGeometry();
    return outer.left() + (outer.width() - width()) / 2;
}

void ShowNastPrg(int page)
{
    auto dialog = TForm::Create<TfmNastPrg>();
    dialog->Prepare();
    dialog->ActivatePage(page);
    dialog->ShowModal();
}
