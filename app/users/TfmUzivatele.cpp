#include "app/users/TfmUzivatele.h"

#include "app/users/THistUsers.h"
#include "app/users/TfmLogon.h"
#include "app/users/TfmUzivVlast.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "data/users/TBoUsers.h"
#include "data/users/TDbUser.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TStatusBar.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int UsersManager = 7020;
const QString adminName = QStringLiteral("Správce");

TfmUzivatele *g_instance = nullptr;

QPushButton *Button(QWidget *parent, const QString &name, const QString &caption, const QString &hint)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

// A refused command ends silently here, after its message.
template <class F> void RunCommand(F &&command)
{
    try {
        command();
    } catch (const EAbort &) {
    }
}
} // namespace

TfmUzivatele::TfmUzivatele(QWidget *parent) : TForm(parent)
{
    g_instance = this;
}

TfmUzivatele::~TfmUzivatele()
{
    if (g_instance == this)
        g_instance = nullptr;
}

TfmUzivatele *TfmUzivatele::Instance()
{
    return g_instance;
}

void TfmUzivatele::OnCreate()
{
    CreateControls();
    btNovyAdmin->hide();
    Reload();
    UpdateButtons();
    const int current = CurrentUser().Id();
    for (int i = 0; i < lbSeznam->count(); ++i) {
        if (lbSeznam->item(i)->data(Qt::UserRole).toInt() == current)
            lbSeznam->setCurrentRow(i);
    }
    if (lbSeznam->currentRow() >= 0)
        lbSeznam->setFocus();
}

void TfmUzivatele::CreateControls()
{
    SetCaption(QStringLiteral("Uživatelé"));
    setToolTip(QStringLiteral("Správce uživatelů"));
    auto *row = new QHBoxLayout(ClientArea());
    lbSeznam = new QListWidget(ClientArea());
    lbSeznam->setObjectName(QStringLiteral("lbSeznam"));
    row->addWidget(lbSeznam, 1);

    auto *column = new QVBoxLayout;
    btNovy = Button(ClientArea(), QStringLiteral("btNovy"), QStringLiteral("&Nový ..."),
                    QStringLiteral("Založit nového uživatele"));
    btZkopirovat = Button(ClientArea(), QStringLiteral("btZkopirovat"), QStringLiteral("K&opie ..."),
                          QStringLiteral("Založit nového uživatele jako kopii"));
    btSmazat = Button(ClientArea(), QStringLiteral("btSmazat"), QStringLiteral("Sm&azat"),
                      QStringLiteral("Smazat označeného uživatele"));
    btVlastnosti = Button(ClientArea(), QStringLiteral("btVlastnosti"), QStringLiteral("&Vlastnosti ..."),
                          QStringLiteral("Změnit vlastnosti označeného uživatele"));
    btPouzit = Button(ClientArea(), QStringLiteral("btPouzit"), QStringLiteral("&Přihlásit  ..."),
                      QStringLiteral("Přihlásit se do programu jako označený uživatel"));
    btKonec = Button(ClientArea(), QStringLiteral("btKonec"), QStringLiteral("&Zavřít"),
                     QStringLiteral("Zavřít správce uživatelů"));
    btNovyAdmin = Button(ClientArea(), QStringLiteral("btNovyAdmin"), QStringLiteral("btNovyAdmin"), QString());
    for (QPushButton *button : {btNovy, btZkopirovat, btSmazat, btVlastnosti, btPouzit, btKonec, btNovyAdmin})
        column->addWidget(button);
    column->addStretch();
    row->addLayout(column);

    StatusBar1 = new TStatusBar(this);
    StatusBar1->AddPanel(0);
    setStatusBar(StatusBar1);

    connect(btNovy, &QPushButton::clicked, this, [this] { RunCommand([this] { New(); }); });
    connect(btZkopirovat, &QPushButton::clicked, this, [this] { RunCommand([this] { Copy(); }); });
    connect(btSmazat, &QPushButton::clicked, this, [this] { RunCommand([this] { Delete(); }); });
    connect(btVlastnosti, &QPushButton::clicked, this, [this] { RunCommand([this] { Properties(); }); });
    connect(btPouzit, &QPushButton::clicked, this, [this] { RunCommand([this] { Use(); }); });
    connect(btKonec, &QPushButton::clicked, this, [this] { Close(); });
    connect(lbSeznam, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });

    // The manager's keys, each only while its button is enabled.
    const auto key = [this](QKeySequence sequence, QPushButton *button) {
        auto *shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isVisible() && button->isEnabled())
                button->click();
        });
    };
    key(QKeySequence(Qt::Key_Return), btVlastnosti);
    key(QKeySequence(Qt::Key_Insert), btNovy);
    key(QKeySequence(Qt::Key_Delete), btSmazat);
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, [this] { Refresh(); });
}

void TfmUzivatele::OnClose(TCloseAction &action)
{
    action = caFree;
}

void TfmUzivatele::OnDestroy()
{
    if (g_instance == this)
        g_instance = nullptr;
}

QString TfmUzivatele::SelectedText() const
{
    const QListWidgetItem *item = lbSeznam->currentItem();
    return item ? item->text() : QString();
}

void TfmUzivatele::FillList()
{
    HourglassScope hourglass;
    const QListWidgetItem *selected = lbSeznam->currentItem();
    const int selectedId = selected ? selected->data(Qt::UserRole).toInt() : 0;

    TBoUsers users(&DbUsers(), &DbUser());
    users.Reload();
    QList<std::pair<QString, int>> names = users.GetNames();
    QCollator collator(QLocale(QLocale::Czech));
    std::sort(names.begin(), names.end(),
              [&](const auto &a, const auto &b) { return collator.compare(a.first, b.first) < 0; });
    const auto admin = std::find_if(names.begin(), names.end(), [](const auto &n) { return n.first == adminName; });
    if (admin != names.end())
        std::rotate(names.begin(), admin, admin + 1);

    lbSeznam->setUpdatesEnabled(false);
    lbSeznam->blockSignals(true);
    lbSeznam->clear();
    const QIcon currentMark = style()->standardIcon(QStyle::SP_DialogApplyButton);
    int row = 0;
    for (int i = 0; i < names.size(); ++i) {
        auto *item = new QListWidgetItem(names[i].first, lbSeznam);
        item->setData(Qt::UserRole, names[i].second);
        if (names[i].second == CurrentUser().Id())
            item->setIcon(currentMark);
        if (names[i].second == selectedId)
            row = i;
    }
    lbSeznam->setCurrentRow(names.isEmpty() ? -1 : row);
    lbSeznam->blockSignals(false);
    lbSeznam->setUpdatesEnabled(true);
}

void TfmUzivatele::Reload()
{
    FillList();
    CurrentUser().LoadUser();
}

void TfmUzivatele::Refresh()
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
    btSmazat->setEnabled(mayDelete && selected && SelectedText() != CurrentUser().UserName()
                         && SelectedText() != adminName);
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
    Reload();
    SelectByName(name);
    UpdateButtons();
}

void TfmUzivatele::New()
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

void TfmUzivatele::Copy()
{
    CurrentUser().RequireRight(UsersManager, frCreate);
    if (lbSeznam->currentRow() < 0)
        return;
    TBoUsers users(&DbUsers(), &DbUser());
    const std::unique_ptr<TBoUser> source = users.CreateByName(SelectedText());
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

void TfmUzivatele::Properties()
{
    if (lbSeznam->currentRow() < 0)
        return;
    TBoUsers users(&DbUsers(), &DbUser());
    const std::unique_ptr<TBoUser> user = users.CreateByName(SelectedText());
    if (user->Id() == 0) {
        Refresh();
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

void TfmUzivatele::Delete()
{
    CurrentUser().RequireRight(UsersManager, frDelete);
    if (!btSmazat->isEnabled())
        return;
    TBoUsers users(&DbUsers(), &DbUser());
    const std::unique_ptr<TBoUser> user = users.CreateByName(SelectedText());
    if (user->Id() == 0) {
        Refresh();
        return;
    }
    const QString question = QStringLiteral(
        "Doporučujeme uživatele nemazat.\nZáznamy pořízené uživatelem zůstanou zachovány\n"
        "ale s již neplatnou značkou uživatele.\n\nChcete smazat uživatele %1?").arg(user->UserName());
    if (ShowQuestionMsg(QString(), question, MB_YESNO) != IDYES) {
        Refresh();
        return;
    }
    THistUsers history;
    history.Load();
    history.RemoveFromHistory(user->UserName());
    history.Save();
    const int row = lbSeznam->currentRow();
    DbUser().Delete(user->Id());
    Reload();
    lbSeznam->setCurrentRow(std::min(row, lbSeznam->count() - 1));
    UpdateButtons();
    lbSeznam->setFocus();
}

void TfmUzivatele::Use()
{
    if (lbSeznam->currentRow() < 0)
        return;
    if (!CurrentUser().IsLogonRequired()) {
        ShowInfoMsg(QString(), QStringLiteral("Přihlašování je vypnuto") + QLatin1Char('.') + QLatin1Char('\n')
                                   + QStringLiteral("Přihlašování zapnete nastavením hesla systémovému uživateli %1.")
                                         .arg(adminName));
        return;
    }
    if (LogonUser(false, SelectedText())) {
        Reload();
        SelectByName(CurrentUser().UserName());
        lbSeznam->setFocus();
        UpdateButtons();
    } else
        Refresh();
}
