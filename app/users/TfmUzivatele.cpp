#include "app/users/TfmUzivatele.h"

#include "app/users/THistUsers.h"
#include "app/users/TfmLogon.h"
#include "app/users/TfmUzivVlast.h"
#include "app/users/UsersManagerEntity.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TBoUsers.h"
#include "data/users/TDbUser.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TStatusBar.h"

#include <QCollator>
#include <QLayout>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {
const QString adminName = QStringLiteral("Správce");

TfmUzivatele *g_uzivateleInstance = nullptr;

} // namespace

TfmUzivatele::TfmUzivatele(QWidget *parent)
    : TfmAbsSpravce(parent)
{
    g_uzivateleInstance = this;
    setObjectName(QStringLiteral("fmUzivatele"));
    SetCaption(QStringLiteral("Uživatelé"));
    setToolTip(QStringLiteral("Správce uživatelů"));
    const auto setButton = [](QPushButton *button, const QString &caption, const QString &hint) {
        button->setText(caption);
        button->setToolTip(hint);
    };
    setButton(btNovy, QStringLiteral("&Nový ..."), QStringLiteral("Založit nového uživatele"));
    setButton(btZkopirovat, btZkopirovat->text(), QStringLiteral("Založit nového uživatele jako kopii"));
    setButton(btSmazat, btSmazat->text(), QStringLiteral("Smazat označeného uživatele"));
    setButton(btVlastnosti, btVlastnosti->text(), QStringLiteral("Změnit vlastnosti označeného uživatele"));
    setButton(btPouzit, QStringLiteral("&Přihlásit  ..."),
              QStringLiteral("Přihlásit se do programu jako označený uživatel"));
    setButton(btKonec, QStringLiteral("&Zavřít"), QStringLiteral("Zavřít správce uživatelů"));
    btNovyAdmin = new QPushButton(QStringLiteral("btNovyAdmin"), ButtonPanel());
    btNovyAdmin->setObjectName(QStringLiteral("btNovyAdmin"));
    ButtonPanel()->layout()->addWidget(btNovyAdmin);
    StatusBar1->AddPanel(0);
    lbSeznam->setIconSize(QSize(16, 16));
}

TfmUzivatele::~TfmUzivatele()
{
    if (g_uzivateleInstance == this)
        g_uzivateleInstance = nullptr;
}

TfmUzivatele *TfmUzivatele::Instance()
{
    return g_uzivateleInstance;
}

void TfmUzivatele::InitList()
{
    btNovyAdmin->hide();
    RefreshList();
    UpdateButtons();
    int row = m_storedIndex;
    if (row < 0 || row >= lbSeznam->count())
        row = IndexOfId(CurrentUser().Id());
    lbSeznam->setCurrentRow(row);
    if (lbSeznam->currentRow() >= 0)
        lbSeznam->setFocus();
}

void TfmUzivatele::LoadFromIni(TExIniFile &ini)
{
    TfmAbsSpravce::LoadFromIni(ini);
    m_storedIndex = ini.ReadInteger(GetIniSection(), QStringLiteral("lbSeznam"), -1);
}

void TfmUzivatele::SaveToIni(TExIniFile &ini)
{
    TfmAbsSpravce::SaveToIni(ini);
    ini.WriteInteger(GetIniSection(), QStringLiteral("lbSeznam"), lbSeznam->currentRow());
}

void TfmUzivatele::OnDestroy()
{
    TfmAbsSpravce::OnDestroy();
    if (g_uzivateleInstance == this)
        g_uzivateleInstance = nullptr;
}

void TfmUzivatele::FillList()
{
    HourglassScope hourglass;
    RememberSelection();
    TBoUsers users(&DbUsers(), &DbUser());
    users.Reload();
    QList<std::pair<QString, int>> names = users.GetNames();
    QCollator collator{QLocale(QLocale::Czech)};
    std::sort(names.begin(), names.end(),
              [&](const auto &a, const auto &b) { return collator.compare(a.first, b.first) < 0; });
    const auto admin = std::find_if(names.begin(), names.end(), [](const auto &n) { return n.first == adminName; });
    if (admin != names.end())
        std::rotate(names.begin(), admin, admin + 1);

    lbSeznam->setUpdatesEnabled(false);
    lbSeznam->blockSignals(true);
    lbSeznam->clear();
    // Every line keeps the picture's place, so that the names stand one under another.
    const QIcon currentMark = style()->standardIcon(QStyle::SP_DialogApplyButton);
    QPixmap blank(lbSeznam->iconSize());
    blank.fill(Qt::transparent);
    for (const auto &[name, id] : names)
        AddItem(name, id)->setIcon(id == CurrentUser().Id() ? currentMark : QIcon(blank));
    RestoreSelection();
    lbSeznam->blockSignals(false);
    lbSeznam->setUpdatesEnabled(true);
}

void TfmUzivatele::RefreshList()
{
    FillList();
    CurrentUser().LoadUser();
}

void TfmUzivatele::RefreshData()
{
    FillList();
    UpdateButtons();
}

void TfmUzivatele::UpdateButtons()
{
    const bool mayCreate = CurrentUser().HasRight(UsersManager, frCreate);
    btNovy->setVisible(mayCreate);
    btNovy->setEnabled(mayCreate);
    btZkopirovat->setVisible(mayCreate);
    btZkopirovat->setEnabled(mayCreate);
    const bool mayDelete = CurrentUser().HasRight(UsersManager, frDelete);
    const bool selected = lbSeznam->currentRow() >= 0;
    btSmazat->setVisible(mayDelete);
    btSmazat->setEnabled(mayDelete && selected && GetSelectedText() != CurrentUser().UserName() &&
                         GetSelectedText() != adminName);
    btVlastnosti->setEnabled(selected);
    btPouzit->setEnabled(selected);
    if (CurrentUser().IsLogonRequired()) {
        StatusBar1->SetPanelText(0, QStringLiteral("Přihlašování je zapnuto"));
        StatusBar1->setToolTip(
            QStringLiteral("Přihlašování vypnete nastavením prázdného hesla systémovému uživateli %1.").arg(adminName));
    } else {
        StatusBar1->SetPanelText(0, QStringLiteral("Přihlašování je vypnuto"));
        StatusBar1->setToolTip(
            QStringLiteral("Přihlašování zapnete nastavením hesla systémovému uživateli %1.").arg(adminName));
    }
}

void TfmUzivatele::SelectByName(const QString &name)
{
    const QList<QListWidgetItem *> found = lbSeznam->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty())
        lbSeznam->setCurrentItem(found.first());
}

bool TfmUzivatele::EditUser(TBoUser &user)
{
    FormPtr<TfmUzivVlast> form = TForm::Create<TfmUzivVlast>();
    form->Setup(user, nullptr);
    form->move(lbSeznam->mapToGlobal(QPoint(0, 0)));
    return form->ShowModal() == mrOk;
}

void TfmUzivatele::FinishEdit(const QString &name)
{
    RefreshList();
    SelectByName(name);
    UpdateButtons();
}

void TfmUzivatele::NewItem()
{
    CurrentUser().RequireRight(UsersManager, frCreate);
    TBoUser user(&DbUser());
    user.SetUserName(QStringLiteral("Nový uživatel"));
    user.SetDisplayName(QStringLiteral("Jméno Příjmení"));
    user.AddFirmaWithUserDefaults(1);
    if (EditUser(user))
        FinishEdit(user.UserName());
    lbSeznam->setFocus();
}

void TfmUzivatele::CopyItem()
{
    CurrentUser().RequireRight(UsersManager, frCreate);
    if (lbSeznam->currentRow() < 0)
        return;
    TBoUsers users(&DbUsers(), &DbUser());
    const std::unique_ptr<TBoUser> source = users.CreateByName(GetSelectedText());
    if (source->Id() == 0)
        return;
    TBoUser user(&DbUser());
    user.SetUserName(QStringLiteral("Kopie") + QLatin1Char(' ') + source->UserName());
    user.SetDisplayName(QStringLiteral("Kopie") + QLatin1Char(' ') + source->DisplayName());
    user.CloneRights(*source);
    if (EditUser(user))
        FinishEdit(user.UserName());
    lbSeznam->setFocus();
}

void TfmUzivatele::ItemProperties()
{
    if (lbSeznam->currentRow() < 0)
        return;
    TBoUsers users(&DbUsers(), &DbUser());
    const std::unique_ptr<TBoUser> user = users.CreateByName(GetSelectedText());
    if (user->Id() == 0) {
        RefreshData();
        return;
    }
    const bool himself = user->Id() == CurrentUser().Id();
    user->SetLoggedOn(himself);
    if (!EditUser(*user))
        return;
    if (himself) {
        CurrentUser().SetUserName(user->UserName());
        CurrentUser().LoadByName();
        CurrentUser().NotifyChange();
    }
    FinishEdit(user->UserName());
}

void TfmUzivatele::DeleteItem()
{
    CurrentUser().RequireRight(UsersManager, frDelete);
    if (!btSmazat->isEnabled())
        return;
    TBoUsers users(&DbUsers(), &DbUser());
    const std::unique_ptr<TBoUser> user = users.CreateByName(GetSelectedText());
    if (user->Id() == 0) {
        RefreshData();
        return;
    }
    const QString question =
        QStringLiteral("Doporučujeme uživatele nemazat.\nZáznamy pořízené uživatelem zůstanou zachovány\n"
                       "ale s již neplatnou značkou uživatele.\n\nChcete smazat uživatele %1?")
            .arg(user->UserName());
    if (ShowQuestionMsg(QString(), question, MB_YESNO) != IDYES) {
        RefreshData();
        return;
    }
    THistUsers history;
    history.Load();
    history.RemoveFromHistory(user->UserName());
    history.Save();
    const int row = lbSeznam->currentRow();
    DbUser().Delete(user->Id());
    RefreshList();
    lbSeznam->setCurrentRow(std::min(row, lbSeznam->count() - 1));
    UpdateButtons();
    lbSeznam->setFocus();
}

void TfmUzivatele::UseItem()
{
    if (lbSeznam->currentRow() < 0)
        return;
    if (!CurrentUser().IsLogonRequired()) {
        ShowInfoMsg(
            QString(),
            QStringLiteral("Přihlašování je vypnuto") + QLatin1Char('.') + QLatin1Char('\n') +
                QStringLiteral("Přihlašování zapnete nastavením hesla systémovému uživateli %1.").arg(adminName));
        return;
    }
    if (LogonUser(false, GetSelectedText())) {
        RefreshList();
        SelectByName(CurrentUser().UserName());
        lbSeznam->setFocus();
        UpdateButtons();
    } else
        RefreshData();
}
