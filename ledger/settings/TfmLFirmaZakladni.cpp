#include "ledger/settings/TfmLFirmaZakladni.h"

#include "ledger/AddressBook.h"
#include "ledger/DataModL.h"

#include "app/QFMain.h"
#include "data/LegalLookups.h"
#include "data/SubjectNouns.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FCheckBox.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FEdit.h"
#include "lib/controls/FLabel.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/WebPage.h"
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

TFEdit *NewEdit(QWidget *parent, const QString &name, int maxLength = 0)
{
    auto *edit = new TFEdit(parent);
    edit->setObjectName(name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QLabel *NewLabel(QWidget *parent, const char *caption, QWidget *buddy)
{
    auto *label = new TFLabel(parent);
    label->SetCaption(QString::fromUtf8(caption));
    label->setBuddy(buddy);
    return label;
}

// A label that opens something when clicked: hand cursor and a hint.
void MakeClickable(QLabel *label, const QString &hint)
{
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(hint);
}

const QString LookupHint = QStringLiteral("Klepnutí otevře seznam");

bool StartsWithDigit(const QString &psc)
{
    return !psc.isEmpty() && psc.front().isDigit();
}

// The state of a postcode by the address book's rule; a postcode that begins with no digit says none.
QString StatOfPsc(const QString &psc)
{
    if (!StartsWithDigit(psc))
        return {};
    return IsSlovakPsc(psc) ? QStringLiteral("SK") : QStringLiteral("ČR");
}

QString EmailOfPsc(const QString &psc)
{
    if (!StartsWithDigit(psc))
        return QStringLiteral("@");
    return psc.startsWith(u'9') ? QStringLiteral("@.sk") : QStringLiteral("@.cz");
}

} // namespace

TfmLFirmaZakladni::TfmLFirmaZakladni(QWidget *parent)
    : TfmFirmaAbsPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaZakladni"));
    QWidget *content = PageContent();
    auto *layout = new QVBoxLayout(content);

    paDU.Box = BuildPanel(paDU, true);
    paJUPU.Box = BuildPanel(paJUPU, false);
    paDU.Box->setObjectName(QStringLiteral("paDU"));
    paJUPU.Box->setObjectName(QStringLiteral("paJUPU"));
    layout->addWidget(paDU.Box);
    layout->addWidget(paJUPU.Box);

    auto *system = new QGroupBox(QStringLiteral(" Systémové údaje "), content);
    system->setObjectName(QStringLiteral("Panel1"));
    auto *grid = new QGridLayout(system);
    feOznaceni = NewEdit(system, QStringLiteral("feOznaceni"), 50);
    feOznaceni->setToolTip(QStringLiteral("Zkratka, označení ve Správci"));
    feOznaceni->installEventFilter(this);
    grid->addWidget(NewLabel(system, "Zkratka", feOznaceni), 0, 0);
    grid->addWidget(feOznaceni, 0, 1);
    laUcetnictvi = new QLabel(system);
    laUcetnictvi->setObjectName(QStringLiteral("laUcetnictvi"));
    laUmisteni = new QLabel(system);
    laUmisteni->setObjectName(QStringLiteral("laUmisteni"));
    laUmisteni->setTextInteractionFlags(Qt::TextSelectableByMouse);
    laPosledniZaloha = new QLabel(system);
    laPosledniZaloha->setObjectName(QStringLiteral("laPosledniZaloha"));
    grid->addWidget(new QLabel(QStringLiteral("Účetnictví"), system), 1, 0);
    grid->addWidget(laUcetnictvi, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Umístění"), system), 2, 0);
    grid->addWidget(laUmisteni, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Poslední záloha"), system), 3, 0);
    grid->addWidget(laPosledniZaloha, 3, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(system);

    fdbckNeniUcetniJednotkou = new TFDBCheckBox(content);
    fdbckNeniUcetniJednotkou->setObjectName(QStringLiteral("fdbckNeniUcetniJednotkou"));
    fdbckNeniUcetniJednotkou->setText(QStringLiteral("Není účetní jednotkou"));
    fdbckNeniUcetniJednotkou->SetDataField(QStringLiteral("NeniUcetniJednotkou"));
    fdbckNeniUcetniJednotkou->hide();
    layout->addStretch(1);

    if (TdmL *dm = Ledger()) {
        TDataSource *source = dm->DataSourceOf(dm->taFirma);
        for (TFieldControl *control :
             std::initializer_list<TFieldControl *>{fdbckRejstrikZapsana, fdbckNeniUcetniJednotkou, fdbeRejstrikSoud,
                                                    fdbeRejstrikDatum, fdbeRejstrikZnacka})
            control->SetDataSource(source);
    }
    for (TFEdit *edit : content->findChildren<TFEdit *>())
        connect(edit, &QLineEdit::textChanged, this, &TfmLFirmaZakladni::OnInputControlChange);
    connect(fckPravnickaOsoba, &QCheckBox::clicked, this, &TfmLFirmaZakladni::OnInputControlChange);
    OnFirmaChanged();
}

QWidget *TfmLFirmaZakladni::BuildPanel(Panel &p, bool household)
{
    auto *box = new QWidget(PageContent());
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *intro = new QLabel(household ? QStringLiteral("Následující údaje slouží k uložení informací o zpracovávané "
                                                        "domácnosti. Vyplnění údajů není povinné. ")
                                       : QStringLiteral("Následující údaje slouží k uložení základních informací o "
                                                        "zpracovávané firmě."),
                             box);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *fields = new QWidget(box);
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fields);
    int row = 0;
    const auto pair = [&](QLabel *label, QWidget *first, QWidget *second) {
        grid->addWidget(label, row, 0);
        if (second) {
            grid->addWidget(first, row, 1);
            grid->addWidget(second, row, 2);
        } else {
            grid->addWidget(first, row, 1, 1, 2);
        }
        ++row;
    };
    const char *suffix = household ? "H" : "";
    const auto name = [suffix](const char *base) -> QString {
        return QString::fromLatin1(base) + QString::fromLatin1(suffix);
    };

    p.feNazev = NewEdit(fields, name("feNazev"), household ? 0 : 255);
    pair(NewLabel(fields, "&Název", p.feNazev), p.feNazev, nullptr);
    if (!household) {
        p.feOddeleni = NewEdit(fields, QStringLiteral("feOddeleni"));
        pair(NewLabel(fields, "&Oddělení", p.feOddeleni), p.feOddeleni, nullptr);
    }
    p.feUlice = NewEdit(fields, name("feUlice"));
    p.feCisloPopisne = NewEdit(fields, name("feCisloPopisne"));
    pair(NewLabel(fields, "&Ulice/Číslo", p.feUlice), p.feUlice, p.feCisloPopisne);
    p.fePoBox = NewEdit(fields, name("fePoBox"));
    pair(NewLabel(fields, "P.O.Box", p.fePoBox), p.fePoBox, nullptr);
    p.fePSC = NewEdit(fields, name("fePSC"));
    p.feMisto = NewEdit(fields, name("feMisto"));
    auto *laPSC = static_cast<TFLabel *>(NewLabel(fields, "&PSČ/Místo", p.fePSC));
    if (!household) {
        p.laPSC = laPSC;
        laPSC->LkpMode = true;
        MakeClickable(laPSC, LookupHint);
        laPSC->installEventFilter(this);
    }
    pair(laPSC, p.fePSC, p.feMisto);
    p.feOkres = NewEdit(fields, name("feOkres"));
    p.feStat = NewEdit(fields, name("feStat"));
    pair(NewLabel(fields, "Okres/&Stát", p.feOkres), p.feOkres, p.feStat);
    if (!household) {
        p.feICO = NewEdit(fields, QStringLiteral("feICO"));
        p.feDIC = NewEdit(fields, QStringLiteral("feDIC"));
        pair(NewLabel(fields, "&IČO/DIČ", p.feICO), p.feICO, p.feDIC);
    }
    p.feTelefon = NewEdit(fields, name("feTelefon"));
    pair(NewLabel(fields, "&Telefon", p.feTelefon), p.feTelefon, nullptr);
    p.feFax = NewEdit(fields, name("feFax"));
    pair(NewLabel(fields, "&Fax", p.feFax), p.feFax, nullptr);
    p.feMobil = NewEdit(fields, name("feMobil"));
    pair(NewLabel(fields, "&Mobil", p.feMobil), p.feMobil, nullptr);
    p.feEmail = NewEdit(fields, name("feEmail"));
    p.laEmail = NewLabel(fields, "&E-mail", p.feEmail);
    p.laEmail->installEventFilter(this);
    MakeClickable(p.laEmail, QString());
    pair(p.laEmail, p.feEmail, nullptr);
    p.feWWW = NewEdit(fields, name("feWWW"));
    p.laWWW = NewLabel(fields, "&WWW", p.feWWW);
    p.laWWW->installEventFilter(this);
    MakeClickable(p.laWWW, QString());
    pair(p.laWWW, p.feWWW, nullptr);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);

    // Each panel proposes its own town, district, state and e-mail from its postcode.
    Panel *panel = &p;
    connect(p.fePSC, &QLineEdit::textEdited, this, [this, panel] { PscChanged(*panel); });
    p.feMisto->OnDefaultValue = [this, panel](QObject *) { DefaultMisto(*panel); };
    p.feOkres->OnDefaultValue = [this, panel](QObject *) { DefaultOkres(*panel); };
    p.feStat->OnDefaultValue = [this, panel](QObject *) { DefaultStat(*panel); };
    p.feEmail->OnDefaultValue = [this, panel](QObject *) { DefaultEmail(*panel); };

    if (!household) {
        p.feDIC->OnDefaultValue = [this](QObject *) { DefaultDIC(); };
        fckPravnickaOsoba = new TFCheckBox(box);
        fckPravnickaOsoba->setObjectName(QStringLiteral("fckPravnickaOsoba"));
        fckPravnickaOsoba->setText(QStringLiteral("Právnická osoba"));
        layout->addWidget(fckPravnickaOsoba);

        paZapsanaDoOR = new QGroupBox(box);
        paZapsanaDoOR->setObjectName(QStringLiteral("paZapsanaDoOR"));
        auto *register_ = new QGridLayout(paZapsanaDoOR);
        fdbckRejstrikZapsana = new TFDBCheckBox(paZapsanaDoOR);
        fdbckRejstrikZapsana->setObjectName(QStringLiteral("fdbckRejstrikZapsana"));
        fdbckRejstrikZapsana->setText(QStringLiteral("Zapsána v obchodním rejstříku nebo jiné evidenci "));
        fdbckRejstrikZapsana->SetDataField(QStringLiteral("RejstrikZapsana"));
        register_->addWidget(fdbckRejstrikZapsana, 0, 0, 1, 4);
        fdbeRejstrikSoud = new TFDBEdit(paZapsanaDoOR);
        fdbeRejstrikSoud->setObjectName(QStringLiteral("fdbeRejstrikSoud"));
        fdbeRejstrikSoud->SetDataField(QStringLiteral("RejstrikSoud"));
        register_->addWidget(NewLabel(paZapsanaDoOR, "&Zapsána u", fdbeRejstrikSoud), 1, 0);
        register_->addWidget(fdbeRejstrikSoud, 1, 1, 1, 3);
        fdbeRejstrikDatum = new TFDBEdit(paZapsanaDoOR);
        fdbeRejstrikDatum->setObjectName(QStringLiteral("fdbeRejstrikDatum"));
        fdbeRejstrikDatum->SetDataField(QStringLiteral("RejstrikDatum"));
        register_->addWidget(NewLabel(paZapsanaDoOR, "&Dne", fdbeRejstrikDatum), 2, 0);
        register_->addWidget(fdbeRejstrikDatum, 2, 1);
        fdbeRejstrikZnacka = new TFDBEdit(paZapsanaDoOR);
        fdbeRejstrikZnacka->setObjectName(QStringLiteral("fdbeRejstrikZnacka"));
        fdbeRejstrikZnacka->SetDataField(QStringLiteral("RejstrikZnacka"));
        register_->addWidget(NewLabel(paZapsanaDoOR, "Spis.zn.", fdbeRejstrikZnacka), 2, 2);
        register_->addWidget(fdbeRejstrikZnacka, 2, 3);
        layout->addWidget(paZapsanaDoOR);
    }
    return box;
}

void TfmLFirmaZakladni::OnFirmaChanged()
{
    const bool household = WorkingCopy() && WorkingCopy()->IsDomacnost();
    paDU.Box->setVisible(household);
    paJUPU.Box->setVisible(!household);
}

TfmLFirmaZakladni::Panel &TfmLFirmaZakladni::ActivePanel()
{
    return WorkingCopy() && WorkingCopy()->IsDomacnost() ? paDU : paJUPU;
}

void TfmLFirmaZakladni::LoadSystemLabels()
{
    const TBoFirma *firma = WorkingCopy();
    if (!firma)
        return;
    laUcetnictvi->setText(firma->GetTypOrganizaceName());
    laUmisteni->setText(firma->GetDataDir());
    laPosledniZaloha->setText(firma->KdyZaloha.isValid() ? firma->KdyZaloha.toString(QStringLiteral("d.M.yyyy H:mm:ss"))
                                                         : QStringLiteral("nezálohováno"));
}

void TfmLFirmaZakladni::LoadControls()
{
    const TBoFirma *f = WorkingCopy();
    if (!f)
        return;
    LoadSystemLabels();
    Panel &p = ActivePanel();
    p.feNazev->setText(f->Nazev);
    p.feUlice->setText(f->Ulice);
    p.feCisloPopisne->setText(f->CisloPopisne);
    p.fePoBox->setText(f->POBox);
    p.fePSC->setText(f->PSC);
    p.feMisto->setText(f->Misto);
    p.feOkres->setText(f->Okres);
    p.feStat->setText(f->Stat);
    p.feTelefon->setText(f->Telefon);
    p.feFax->setText(f->Fax);
    p.feMobil->setText(f->Mobil);
    p.feEmail->setText(f->Email);
    p.feWWW->setText(f->WWW);
    if (!f->IsDomacnost()) {
        paJUPU.feOddeleni->setText(f->Oddeleni);
        paJUPU.feICO->setText(f->ICO);
        paJUPU.feDIC->setText(f->DIC);
        fckPravnickaOsoba->setChecked(f->PravnickaOsoba);
    }
    feOznaceni->setText(f->Oznaceni);
}

void TfmLFirmaZakladni::StoreControls()
{
    TBoFirma *f = WorkingCopy();
    if (!f)
        return;
    const Panel &p = ActivePanel();
    f->Nazev = p.feNazev->text();
    f->Ulice = p.feUlice->text();
    f->CisloPopisne = p.feCisloPopisne->text();
    f->POBox = p.fePoBox->text();
    f->PSC = p.fePSC->text();
    f->Misto = p.feMisto->text();
    f->Okres = p.feOkres->text();
    f->Stat = p.feStat->text();
    f->Telefon = p.feTelefon->text();
    f->Fax = p.feFax->text();
    f->Mobil = p.feMobil->text();
    f->Email = p.feEmail->text();
    f->WWW = p.feWWW->text();
    // A household keeps the firm's numbers as the hidden firm controls hold them.
    f->Oddeleni = paJUPU.feOddeleni->text();
    f->ICO = paJUPU.feICO->text();
    f->DIC = paJUPU.feDIC->text();
    f->PravnickaOsoba = fckPravnickaOsoba->isChecked();
    f->Oznaceni = feOznaceni->text();
    if (TfmMain *main = MainForm())
        main->NotifyFirmaSettingsChanged();
}

void TfmLFirmaZakladni::PscChanged(Panel &panel)
{
    const QString psc = panel.fePSC->text();
    panel.feMisto->setText(GetObecByPsc(psc));
    panel.feOkres->setText(GetOkresByPsc(psc));
    panel.feStat->setText(StatOfPsc(psc));
    OnInputControlChange();
}

void TfmLFirmaZakladni::DefaultMisto(Panel &panel)
{
    panel.feMisto->setText(GetObecByPsc(panel.fePSC->text()));
}

void TfmLFirmaZakladni::DefaultOkres(Panel &panel)
{
    panel.feOkres->setText(GetOkresByPsc(panel.fePSC->text()));
}

void TfmLFirmaZakladni::DefaultStat(Panel &panel)
{
    panel.feStat->setText(StatOfPsc(panel.fePSC->text()));
}

void TfmLFirmaZakladni::DefaultEmail(Panel &panel)
{
    panel.feEmail->setText(EmailOfPsc(panel.fePSC->text()));
    panel.feEmail->setCursorPosition(0);
}

void TfmLFirmaZakladni::DefaultDIC()
{
    if (!paJUPU.feStat->text().isEmpty())
        return;
    const TFTable *record = CompanyRecord();
    const TField *slovak = record && record->Active() ? record->FindField(QStringLiteral("DPHSlovensko")) : nullptr;
    const bool sk = slovak && slovak->AsBoolean();
    paJUPU.feDIC->setText((sk ? QStringLiteral("SK") : QStringLiteral("CZ")) + paJUPU.feICO->text());
}

void TfmLFirmaZakladni::EmailClick(const Panel &panel)
{
    const QString address = panel.feEmail->text().trimmed();
    if (!address.isEmpty()) {
        QString error;
        if (!SendMapiMail(address, QString(), QString(), {}, true, error))
            ShowErrorMsg(Caption(), error);
    }
    if (TfmMain *main = MainForm())
        main->BringAppToFront();
}

void TfmLFirmaZakladni::WwwClick(const Panel &panel)
{
    const QString address = panel.feWWW->text().trimmed();
    if (address.isEmpty() &&
        ShowQuestionMsg(Caption(), QStringLiteral("Adresa WWW není zadána. Chcete přesto otevřít prohlížeč?"),
                        MB_YESNO) != IDYES)
        return;
    OpenWebPage(address.toLower().startsWith(QLatin1String("http://")) ? address : QStringLiteral("http://") + address);
}

bool TfmLFirmaZakladni::CheckOznaceni()
{
    if (!feOznaceni->text().trimmed().isEmpty())
        return true;
    m_checkingOznaceni = true;
    ShowErrorMsg(Caption(), QStringLiteral("Zadejte Zkratku %1 v panelu Systémové údaje.").arg(GetSubjectNoun(2)));
    feOznaceni->setFocus();
    m_checkingOznaceni = false;
    return false;
}

// An identification number that fails its check is told of as in the address book; the user may keep it.
bool TfmLFirmaZakladni::CheckIco()
{
    const TBoFirma *firma = CurrentFirma();
    if (!firma || firma->IsDomacnost())
        return true;
    const QString warning = IcoWarning(paJUPU.feICO->text().trimmed());
    if (warning.isEmpty() ||
        ShowWarningMsg(Caption(), warning + QStringLiteral("\n\nUložit přesto?"), MB_YESNO | MB_DEFBUTTON2) == IDYES)
        return true;
    paJUPU.feICO->setFocus();
    return false;
}

bool TfmLFirmaZakladni::ValidatePage()
{
    return CheckOznaceni() && CheckIco();
}

bool TfmLFirmaZakladni::SavePage()
{
    if (!ValidatePage())
        return false;
    if (!SaveWorkingCopy())
        return false;
    // The companies manager shows the designation and name just saved.
    if (TfmMain *main = MainForm())
        if (auto *manager = qobject_cast<TfmAbs *>(main->FindForm("TfmFirmy")))
            manager->RefreshData();
    return !IsPageModified();
}

bool TfmLFirmaZakladni::CancelPage()
{
    return CancelTables({{CompanyRecord(), false}});
}

bool TfmLFirmaZakladni::IsPageModified() const
{
    return IsWorkingCopyModified();
}

bool TfmLFirmaZakladni::BeginLookup(QString &formName, QString &keyField, QVariant &value)
{
    TfmFirmaAbsPage::BeginLookup(formName, keyField, value);
    QWidget *active = QApplication::focusWidget();
    if (active != paJUPU.fePSC && active != paDU.fePSC)
        return false;
    formName = QStringLiteral("TfmGObce");
    keyField = QStringLiteral("PSC");
    value = static_cast<TFEdit *>(active)->text();
    return true;
}

bool TfmLFirmaZakladni::ApplyLookup(TDataSet &chosen)
{
    const TField *psc = chosen.FindField(QStringLiteral("PSC"));
    const TField *obec = chosen.FindField(QStringLiteral("Obec"));
    const TField *okres = chosen.FindField(QStringLiteral("Okres"));
    if (!psc || !obec || !okres)
        return false;
    Panel &p = ActivePanel();
    p.fePSC->setText(psc->AsString());
    p.feMisto->setText(obec->AsString());
    p.feOkres->setText(okres->AsString());
    p.feStat->setText(StatOfPsc(psc->AsString()));
    QWidget *next = &p == &paDU ? static_cast<QWidget *>(paDU.feTelefon) : paJUPU.feICO;
    if (next->isEnabled() && next->isVisible())
        next->setFocus();
    return true;
}

bool TfmLFirmaZakladni::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == feOznaceni && event->type() == QEvent::FocusOut && !m_checkingOznaceni && !IsLoading() &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        CheckOznaceni();
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (const Panel *p : {&paDU, &paJUPU}) {
            if (watched == p->laEmail)
                EmailClick(*p);
            else if (watched == p->laWWW)
                WwwClick(*p);
        }
        if (watched == paJUPU.laPSC && paJUPU.fePSC->isEnabled()) {
            paJUPU.fePSC->setFocus();
            Q_EMIT lookupRequested();
        }
    }
    return TfmFirmaAbsPage::eventFilter(watched, event);
}
