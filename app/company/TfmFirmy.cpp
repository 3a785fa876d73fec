#include "app/company/TfmFirmy.h"

#include "app/AgendaRegistry.h"
#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "app/Utf8Text.h"
#include "app/company/TfmFirmaPruvA.h"
#include "data/PrgParam.h"
#include "data/ProgramFolders.h"
#include "data/SubjectNouns.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/NamedControls.h"
#include "platform/ui/TStatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCollator>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int CompanyManager = 110;

TfmFirmy *g_firmyInstance = nullptr;

struct ManagerTexts
{
    const char *Caption;
    const char *Hint;
    const char *ListHint;
    const char *Novy;
    const char *NovyHint;
    const char *SmazatHint;
    const char *VlastnostiHint;
    const char *PouzitHint;
    const char *KonecHint;
    const char *Aktivni;
};

const ManagerTexts &managerTexts()
{
    static const ManagerTexts texts[] = {
        {"&Firmy", "Správce firem", "Seznam evidovaných firem. Aktuální firma je označena zatržením.", "&Nová",
         "Vytvořit novou firmu", "Smazat označenou firmu", "Zobrazit dialog pro změnu umístění dat firmy",
         "Nastavit jako aktuální označenou firmu", "Zavřít správce firem", "Tato firma je nyní aktivní."},
        {"&Domácnosti", "Správce domácností",
         "Seznam evidovaných domácností. Aktuální domácnost je označena zatržením.", "&Nová",
         "Vytvořit novou domácnost", "Smazat označenou domácnost", "Zobrazit dialog pro změnu umístění dat domácnosti",
         "Nastavit jako aktuální označenou domácnost", "Zavřít správce domácností", "Tato domácnost je nyní aktivní."},
        {"&Poplatníci", "Správce poplatníků", "Seznam evidovaných poplatníků. Aktuální poplatník je označen zatržením.",
         "&Nový", "Vytvořit nového poplatníka", "Smazat označeného poplatníka",
         "Zobrazit dialog pro změnu umístění dat poplatníka", "Nastavit jako aktuálního označeného poplatníka",
         "Zavřít správce poplatníků", "Tento poplatník je nyní aktivní."},
    };
    return texts[static_cast<int>(PrgParam().GetSubjectKind())];
}

int openFirmaId()
{
    return IsFirmaOpen() ? CurrentFirma()->Id() : -1;
}

QString withoutFinalSeparator(QString folder)
{
    folder = QDir::toNativeSeparators(folder);
    while (folder.size() > 1 && folder.endsWith(QDir::separator()))
        folder.chop(1);
    return folder;
}

} // namespace

TfmFirmy::TfmFirmy(QWidget *parent)
    : TfmAbsSpravce(parent)
{
    g_firmyInstance = this;
    setObjectName(QStringLiteral("fmFirmy"));
    btZkopirovat->hide();
    btVlastnosti->hide();
    btKonec->setText(QStringLiteral("&Zavřít"));
    btSmazat->setText(QStringLiteral("S&mazat"));

    auto *search = new QWidget(ButtonPanel());
    auto *searchColumn = new QVBoxLayout(search);
    searchColumn->setContentsMargins(0, 8, 0, 0);
    auto *searchLabel = new QLabel(QStringLiteral("&Vyhledat"), search);
    edVyhledat = new QLineEdit(search);
    edVyhledat->setObjectName(QStringLiteral("edVyhledat"));
    searchLabel->setBuddy(edVyhledat);
    searchColumn->addWidget(searchLabel);
    searchColumn->addWidget(edVyhledat);
    btTabulka = NamedButton(search, "btTabulka", QStringLiteral("Správa >"),
                            QStringLiteral("Otevře formulář pro správu klientů"));
    cbAutOtevritSpravuPopl = new QCheckBox(QStringLiteral("Aut. otevřít"), search);
    cbAutOtevritSpravuPopl->setObjectName(QStringLiteral("cbAutOtevritSpravuPopl"));
    searchColumn->addWidget(btTabulka);
    searchColumn->addWidget(cbAutOtevritSpravuPopl);
    ButtonPanel()->layout()->addWidget(search);

    StatusBar1->AddPanel(0);
    lbSeznam->setIconSize(QSize(16, 16));
    lbSeznam->setUniformItemSizes(true);
    SetSubjectTexts();

    connect(edVyhledat, &QLineEdit::textChanged, this, [this] { Search(false); });
    connect(btTabulka, &QPushButton::clicked, this, [this] { OpenClientsForm(); });
    edVyhledat->installEventFilter(this);
}

TfmFirmy::~TfmFirmy()
{
    if (g_firmyInstance == this)
        g_firmyInstance = nullptr;
}

TfmFirmy *TfmFirmy::Instance()
{
    return g_firmyInstance;
}

void TfmFirmy::OnDestroy()
{
    TfmAbsSpravce::OnDestroy();
    if (g_firmyInstance == this)
        g_firmyInstance = nullptr;
}

void TfmFirmy::SetSubjectTexts()
{
    const ManagerTexts &t = managerTexts();
    SetCaption(Utf8Text(t.Caption).remove(u'&'));
    setToolTip(Utf8Text(t.Hint));
    lbSeznam->setToolTip(Utf8Text(t.ListHint));
    btNovy->setText(Utf8Text(t.Novy));
    btNovy->setToolTip(Utf8Text(t.NovyHint));
    btSmazat->setToolTip(Utf8Text(t.SmazatHint));
    btVlastnosti->setToolTip(Utf8Text(t.VlastnostiHint));
    btPouzit->setToolTip(Utf8Text(t.PouzitHint));
    btKonec->setToolTip(Utf8Text(t.KonecHint));
}

void TfmFirmy::LoadFromIni(TExIniFile &ini)
{
    TfmAbsSpravce::LoadFromIni(ini);
    cbAutOtevritSpravuPopl->setChecked(ini.ReadBool(GetIniSection(), QStringLiteral("cbAutOtevritSpravuPopl"), false));
}

void TfmFirmy::SaveToIni(TExIniFile &ini)
{
    TfmAbsSpravce::SaveToIni(ini);
    ini.WriteBool(GetIniSection(), QStringLiteral("cbAutOtevritSpravuPopl"), cbAutOtevritSpravuPopl->isChecked());
}

// --- the list

void TfmFirmy::InitList()
{
    RefreshList();
    SelectOpenFirma();
    UpdateButtons();
    if (cbAutOtevritSpravuPopl->isChecked())
        OpenClientsForm();
}

void TfmFirmy::FillList()
{
    lbSeznam->clear();
    if (QApplication::closingDown())
        return;
    HourglassScope hourglass;
    RememberSelection();
    QList<TFirmaListEntry> entries = DbFirmy().GetFirmaList(true, true, false, PrgParam().GetIdStanice());
    QCollator collator{QLocale(QLocale::Czech)};
    std::sort(entries.begin(), entries.end(), [&](const TFirmaListEntry &a, const TFirmaListEntry &b) {
        return collator.compare(a.Oznaceni, b.Oznaceni) < 0;
    });
    const QIcon mark = style()->standardIcon(QStyle::SP_DialogApplyButton);
    QPixmap blank(lbSeznam->iconSize());
    blank.fill(Qt::transparent);
    const int open = openFirmaId();
    {
        const QSignalBlocker blocker(lbSeznam);
        for (const TFirmaListEntry &entry : entries)
            AddItem(entry.Oznaceni, entry.Id)->setIcon(entry.Id == open ? mark : QIcon(blank));
        RestoreSelection();
    }
    StatusBar1->SetPanelText(0,
                             QStringLiteral("Umístění dat programu: %1").arg(withoutFinalSeparator(GetNetFileDir())));
}

void TfmFirmy::RefreshList()
{
    FillList();
}

void TfmFirmy::SelectOpenFirma()
{
    if (!IsFirmaOpen())
        return;
    const int index = IndexOfId(openFirmaId());
    lbSeznam->setCurrentRow(index >= 0 ? index : (lbSeznam->count() > 0 ? 0 : -1));
    if (lbSeznam->currentRow() >= 0)
        lbSeznam->setFocus();
}

void TfmFirmy::RefreshData()
{
    FillList();
    UpdateButtons();
    // A company that left this station's list (deleted or disconnected elsewhere) is closed.
    if (IsFirmaOpen() && !HasId(openFirmaId()))
        CloseFirma();
}

void TfmFirmy::OnFirmaChanged()
{
    RefreshData();
}

void TfmFirmy::UpdateButtons()
{
    const TBoUser &user = CurrentUser();
    const bool selected = lbSeznam->currentRow() >= 0;
    const bool mayCreate = user.HasRight(CompanyManager, frCreate);
    btNovy->setVisible(mayCreate);
    btNovy->setEnabled(mayCreate);
    const bool mayDelete = user.HasRight(CompanyManager, frDelete);
    btSmazat->setVisible(mayDelete);
    btSmazat->setEnabled(mayDelete && selected);
    btVlastnosti->setEnabled(selected);
    const bool mayUse = !selected || user.HasAllFirmyRight() || user.HasFirma(GetSelectedId());
    btPouzit->setVisible(mayUse);
    btPouzit->setEnabled(mayUse && selected);
    btTabulka->setEnabled(IsAgendaRegistered(QStringLiteral("TfmGPoplatnici")));
    if (lbSeznam->count() == 0 && isVisible() && btNovy->isEnabled())
        btNovy->setFocus();
}

// --- commands

bool TfmFirmy::CheckNoUnsavedRecords(const QString &title) const
{
    TfmMain *main = MainForm();
    return !main || main->CheckNoUnsavedRecords(title.arg(GetSubjectNoun(4)));
}

void TfmFirmy::NewItem()
{
    CurrentUser().RequireRight(CompanyManager, frCreate);
    if (!CheckNoUnsavedRecords(QStringLiteral("Nelze založit %1.")))
        return;
    ShowFirmaPruvA();
    RefreshData();
    SelectOpenFirma();
    UpdateButtons();
    if (lbSeznam->count() == 1)
        if (TfmMain *main = MainForm())
            if (auto *settings = qobject_cast<TfmAbs *>(main->FindForm("TfmFirmaNastaveni")))
                settings->ActivateForm();
}

void TfmFirmy::UseItem()
{
    if (!CheckNoUnsavedRecords(QStringLiteral("Nelze nastavit %1.")))
        return;
    const int id = GetSelectedId();
    if (id < 0 || id == openFirmaId())
        return;
    OpenFirmaById(id, true);
    if (IsFirmaOpen())
        btKonec->setFocus();
    RefreshData();
    SelectOpenFirma();
    if (cbAutOtevritSpravuPopl->isChecked())
        OpenClientsForm();
}

void TfmFirmy::DeleteItem()
{
    CurrentUser().RequireRight(CompanyManager, frDelete);
    const int id = GetSelectedId();
    if (id >= 0) {
        const QString oznaceni = GetSelectedText();
        const bool open = id == openFirmaId();
        if (!open || CheckNoUnsavedRecords(QStringLiteral("Nelze smazat %1.")))
            DeleteFirma(id, oznaceni, open);
    }
    RefreshData();
    if (cbAutOtevritSpravuPopl->isChecked())
        OpenClientsForm();
}

void TfmFirmy::DeleteFirma(int id, const QString &oznaceni, bool open)
{
    const QString question = QStringLiteral("Opravdu chcete smazat %1?").arg(oznaceni);
    const int answer = open ? Messages().Show({MessageKind::Warning, Caption(),
                                               Utf8Text(managerTexts().Aktivni) + QLatin1Char('\n') + question,
                                               MB_YESNO | MB_ICONWARNING})
                            : Messages().Show({MessageKind::Question, Caption(), question, MB_YESNO | MB_ICONQUESTION});
    if (answer != IDYES)
        return;
    if (open)
        CloseFirma();
    TBoFirmy firmy(&DbFirmy(), &DbFirma());
    firmy.DeleteFirmaById(id);
}

void TfmFirmy::OpenClientsForm()
{
    OpenAgenda(QStringLiteral("TfmGPoplatnici"));
}

// --- search and keys

void TfmFirmy::Search(bool next)
{
    const int count = lbSeznam->count();
    if (count == 0)
        return;
    int from = std::max(0, lbSeznam->currentRow());
    if (next)
        from = (from + 1) % count;
    const QString text = edVyhledat->text().toUpper();
    for (int pass = 0; pass < count; ++pass) {
        const int row = (from + pass) % count;
        if (lbSeznam->item(row)->text().toUpper().contains(text)) {
            lbSeznam->setCurrentRow(row);
            return;
        }
    }
}

bool TfmFirmy::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edVyhledat && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // While searching, Enter does not make the company current.
        const bool searching = event->type() == QEvent::FocusIn;
        btPouzit->setDefault(!searching);
        edVyhledat->setFrame(!searching);
    }
    return TfmAbsSpravce::eventFilter(watched, event);
}

void TfmFirmy::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    const bool inSearch = edVyhledat->hasFocus();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (inSearch)
            return;
        key = 0;
        if (btPouzit->isEnabled())
            UseClick();
        return;
    case Qt::Key_Insert:
        key = 0;
        if (btNovy->isEnabled() && lbSeznam->currentRow() >= 0)
            NewClick();
        return;
    case Qt::Key_Delete:
        if (inSearch)
            return;
        key = 0;
        if (btSmazat->isEnabled() && lbSeznam->currentRow() >= 0)
            DeleteClick();
        return;
    case Qt::Key_F3:
        key = 0;
        edVyhledat->setFocus();
        return;
    case Qt::Key_L:
        if (shift & Qt::ControlModifier) {
            key = 0;
            Search(true);
            return;
        }
        break;
    default:
        break;
    }
    TfmAbsSpravce::OnKeyDown(key, shift);
}
