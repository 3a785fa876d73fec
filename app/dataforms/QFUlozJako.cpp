/*
 * Asks for the name under which something is to be saved and writes nothing itself: the caller
 * gets the name and does the saving. The AskSave functions go through askSaveAs, which fills the
 * dialog with Init, shows it modally and copies the edit's text back. Changes of that text run
 * UpdateButton, which holds the rules for an acceptable name in the enabled state of the save
 * button. save relies on that state and only adds the question about overwriting.
 */
#include "app/dataforms/QFUlozJako.h"

#include "data/SubjectNouns.h"
#include "lib/util/FileNames.h"
#include "platform/ui/MessageService.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfmUlozJako::TfmUlozJako(QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmUlozJako"));
    resize(340, 300);
    auto *layout = new QVBoxLayout(ClientArea());
    auto *nameLabel = new QLabel(QStringLiteral("&Název"));
    edNazev = new QLineEdit;
    edNazev->setObjectName(QStringLiteral("edNazev"));
    // The limit also cuts a longer name that Init sets.
    edNazev->setMaxLength(255);
    nameLabel->setBuddy(edNazev);
    laExistujici = new QLabel;
    ListBox = new QListWidget;
    ListBox->setObjectName(QStringLiteral("ListBox"));
    laExistujici->setBuddy(ListBox);
    layout->addWidget(nameLabel);
    layout->addWidget(edNazev);
    layout->addWidget(laExistujici);
    layout->addWidget(ListBox, 1);
    auto *buttons = new QHBoxLayout;
    btUlozit = new QPushButton(QStringLiteral("&Uložit"));
    btUlozit->setObjectName(QStringLiteral("btUlozit"));
    btUlozit->setDefault(true);
    btStorno = new QPushButton(QStringLiteral("&Storno"));
    btStorno->setObjectName(QStringLiteral("btStorno"));
    buttons->addStretch();
    buttons->addWidget(btUlozit);
    buttons->addWidget(btStorno);
    layout->addLayout(buttons);
    connect(edNazev, &QLineEdit::textChanged, this, &TfmUlozJako::UpdateButton);
    // Setting the text fires textChanged, so a name picked from the list passes the same check as
    // a typed one.
    connect(ListBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { edNazev->setText(item->text()); });
    connect(btUlozit, &QPushButton::clicked, this, &TfmUlozJako::save);
    connect(edNazev, &QLineEdit::returnPressed, btUlozit, &QPushButton::click);
    connect(btStorno, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    edNazev->setFocus();
}

void TfmUlozJako::Init(const QString &name, const QString &singular, const QStringList &names, const QString &plural,
                       const QStringList &protectedNames)
{
    // The protected names must be in place before the edit's text is set, because that already
    // runs UpdateButton.
    m_singular = singular;
    m_protected = protectedNames;
    SetCaption(QStringLiteral("Uložit %1 jako").arg(singular.toLower()));
    laExistujici->setText(QStringLiteral("&Existující %1").arg(plural.toLower()));
    ListBox->clear();
    ListBox->addItems(names);
    edNazev->setText(name);
    // Selecting the row does not count as a click, so the proposed name stays in the edit as
    // given.
    if (const int index = indexOfName(name); index >= 0)
        ListBox->setCurrentRow(index);
    // Needed when the text did not change, as with an empty name in a new dialog: textChanged is
    // not emitted then.
    UpdateButton();
}

QString TfmUlozJako::Name() const
{
    return edNazev->text();
}

bool TfmUlozJako::IsValidName(const QString &name)
{
    return IsSingleFileName(name);
}

// Ignores case and gives the first matching row, or -1.
int TfmUlozJako::indexOfName(const QString &name) const
{
    for (int i = 0; i < ListBox->count(); ++i)
        if (ListBox->item(i)->text().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TfmUlozJako::UpdateButton()
{
    // Trimmed as in save and askSaveAs, so with "Alfa" protected, " alfa " is refused as well.
    const QString name = edNazev->text().trimmed();
    const bool isProtected = std::any_of(m_protected.begin(), m_protected.end(),
                                         [&](const QString &p) { return p.compare(name, Qt::CaseInsensitive) == 0; });
    btUlozit->setEnabled(IsValidName(name) && !isProtected);
}

void TfmUlozJako::save()
{
    if (!btUlozit->isEnabled())
        return;
    const QString name = edNazev->text().trimmed();
    // Protected names do not get this far, since they disable the button. Any answer but Yes
    // leaves the dialog open for another name.
    if (indexOfName(name) >= 0) {
        const int answer =
            Messages().Show({MessageKind::Question, Caption(),
                             QStringLiteral("%1 s názvem %2 již existuje\nChcete je přepsat?").arg(m_singular, name),
                             MB_YESNO | MB_ICONQUESTION});
        if (answer != IDYES)
            return;
    }
    SetModalResult(mrOk);
}

namespace {

bool askSaveAs(QString &name, const QStringList &names, const QString &singular, const QString &plural,
               const QStringList &protectedNames = {})
{
    FormPtr<TfmUlozJako> dialog = TForm::Create<TfmUlozJako>();
    dialog->Init(name, singular, names, plural, protectedNames);
    const bool ok = dialog->ShowModal() == mrOk;
    name = dialog->Name().trimmed();
    return ok;
}

} // namespace

bool AskSaveVzorAs(QString &name, const QStringList &names)
{
    // Cleans the proposal before it is shown; the caller's variable keeps the cleaned form even
    // when the dialog is cancelled.
    name = RemoveInvalidFileChars(name);
    return askSaveAs(name, names, QStringLiteral("Vzor"), QStringLiteral("Vzory"));
}

bool AskSaveFiltrAs(QString &name, const QStringList &names)
{
    return askSaveAs(name, names, QStringLiteral("Filtr"), QStringLiteral("Filtry"));
}

bool AskSaveFirmaAs(QString &name, const QStringList &names)
{
    // The whole list is passed as protected too, so a listed name disables saving and the
    // overwrite question does not come up.
    return askSaveAs(name, names, GetSubjectNoun(4), GetSubjectNounPlural(1), names);
}
