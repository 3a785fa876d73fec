/*
 * Lets the user put an expression together in one line edit from report fields, system data and
 * registered functions. Fields and system names are inserted as they stand, while a function first
 * asks for its arguments and is then written as a call. All of these paths end in Insert(), which
 * puts the text at the cursor. The function list is rebuilt from the global library whenever the
 * category changes. The caller reads Expression() after the dialog is accepted; nothing here
 * checks that the expression is valid.
 */
#include "reports/designer/ExpressionBuilder.h"

#include "platform/report/TReportFunctionLibrary.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {
QString kindText(QChar letter)
{
    switch (letter.unicode()) {
    case 'S':
        return QStringLiteral("text");
    case 'N':
        return QStringLiteral("číslo");
    case 'B':
        return QStringLiteral("logická hodnota");
    case 'V':
        return QStringLiteral("hodnota");
    default: // a date is given as text or number: no kind is named
        return {};
    }
}

// The position in this array is the category digit that opens a function's argument-type code,
// with 0 standing for all of them. fillFunctions() compares the two directly, so the order must
// not change.
const char *const categoryNames[] = {"Všechny",  "Datum & čas", "Mat & trig", "Statistické",
                                     "Databáze", "Logické",     "Informační", "Jiné"};

// Names of the system data the engine knows, with what they give.
const std::pair<const char *, const char *> systemData[] = {
    {"PAGENUMBER", "Číslo stránky"}, {"PAGECOUNT", "Počet stránek"}, {"DATE", "Datum tisku"}, {"TIME", "Čas tisku"}};
} // namespace

// Pairs the type letters with the names found in angle brackets before the first "|" of the
// description. With the code "7SN" and the pattern "F(<Text>, <Count>)", the prompts are "Text
// (text)" and "Count (číslo)". An empty code, or one with the digit alone, gives no prompts.
QStringList FunctionArgumentPrompts(const TReportFunctionEntry &entry)
{
    const QString pattern = entry.Description.section(u'|', 0, 0);
    QStringList names;
    static const QRegularExpression argument(QStringLiteral("<([^>]*)>"));
    for (auto it = argument.globalMatch(pattern); it.hasNext();)
        names.append(it.next().captured(1));
    QStringList prompts;
    for (int i = 1; i < entry.ArgumentTypes.size(); ++i) {
        // Index 0 of the code is the category digit, so letter i belongs to name i - 1. When the
        // pattern has fewer names than the code has letters, the rest are numbered: "Argument 2".
        const QString name = i - 1 < names.size() ? names[i - 1] : QStringLiteral("Argument %1").arg(i);
        const QString kind = kindText(entry.ArgumentTypes[i]);
        // Both values are filled in by a single arg() call, so a "%2" inside a name would not be
        // replaced by the kind.
        prompts.append(kind.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, kind));
    }
    return prompts;
}

// A code shorter than two characters names no argument, and the function is written without
// parentheses. Otherwise the arguments are joined as given: F with "A" and "3" becomes "F(A, 3)",
// and an empty one leaves its place blank.
QString FunctionCallText(const TReportFunctionEntry &entry, const QStringList &arguments)
{
    if (entry.ArgumentTypes.size() < 2)
        return entry.Name;
    return entry.Name + u'(' + arguments.join(QStringLiteral(", ")) + u')';
}

TfmExpressionBuilder::TfmExpressionBuilder(const QString &expression, const TDesignDataSets &dataSets, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tvorba výrazu"));
    auto *layout = new QGridLayout(this);
    m_edit = new QLineEdit(expression, this);
    layout->addWidget(new QLabel(QStringLiteral("&Výraz"), this), 0, 0);
    layout->addWidget(m_edit, 0, 1, 1, 2);
    qobject_cast<QLabel *>(layout->itemAtPosition(0, 0)->widget())->setBuddy(m_edit);

    m_fields = new QTreeWidget(this);
    m_fields->setHeaderLabel(QStringLiteral("Data sestavy"));
    for (const auto &d : dataSets) {
        auto *set = new QTreeWidgetItem(m_fields, {d.Name});
        for (const auto &f : d.Fields) {
            auto *item = new QTreeWidgetItem(set, {f.Label});
            // The user sees the label, but the expression gets "set.field" from the item's data.
            // The set's own node has no such data, and the handlers below use that to insert
            // nothing for a heading.
            item->setData(0, Qt::UserRole, QString(d.Name + u'.' + f.Name));
        }
    }
    auto *system = new QTreeWidgetItem(m_fields, {QStringLiteral("Systémová data")});
    for (const auto &[name, text] : systemData) {
        auto *item = new QTreeWidgetItem(system, {QString::fromUtf8(text)});
        item->setData(0, Qt::UserRole, QString::fromLatin1(name));
    }
    m_fields->expandAll();
    layout->addWidget(m_fields, 1, 0, 2, 1);

    m_categories = new QComboBox(this);
    for (const char *name : categoryNames)
        m_categories->addItem(QString::fromUtf8(name));
    layout->addWidget(m_categories, 1, 1);
    m_functions = new QListWidget(this);
    layout->addWidget(m_functions, 2, 1);
    m_help = new QLabel(this);
    m_help->setWordWrap(true);
    layout->addWidget(m_help, 3, 0, 1, 3);
    auto *insert = new QPushButton(QStringLiteral("&Vložit"), this);
    layout->addWidget(insert, 2, 2, Qt::AlignTop);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons, 4, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Connected after the categories were added, so filling the box does not trigger it. The first
    // list comes from the explicit call at the end of the constructor.
    connect(m_categories, &QComboBox::currentIndexChanged, this, [this] { fillFunctions(); });
    connect(m_functions, &QListWidget::currentTextChanged, this, [this](const QString &name) {
        const TReportFunctionEntry *entry = TReportFunctionLibrary::Global().Find(name);
        // The call pattern goes on the first line and the rest of the description, with any
        // further "|" kept, below it.
        m_help->setText(entry ? entry->Description.section(u'|', 0, 0) + u'\n' + entry->Description.section(u'|', 1)
                              : QString());
    });
    connect(m_functions, &QListWidget::itemDoubleClicked, this, [this] { insertFunction(); });
    connect(insert, &QPushButton::clicked, this, [this] {
        if (m_functions->hasFocus() || !m_fields->currentItem())
            insertFunction();
        else if (QTreeWidgetItem *item = m_fields->currentItem(); item->data(0, Qt::UserRole).isValid())
            Insert(item->data(0, Qt::UserRole).toString());
    });
    connect(m_fields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item->data(0, Qt::UserRole).isValid())
            Insert(item->data(0, Qt::UserRole).toString());
    });
    fillFunctions();
    resize(640, 420);
}

QString TfmExpressionBuilder::Expression() const
{
    return m_edit->text();
}

// Replaces the selected text if there is any, and returns the focus to the edit so that typing can
// go on after the inserted piece.
void TfmExpressionBuilder::Insert(const QString &text)
{
    m_edit->insert(text);
    m_edit->setFocus();
}

void TfmExpressionBuilder::fillFunctions()
{
    const int category = m_categories->currentIndex();
    m_functions->clear();
    for (const TReportFunctionEntry *entry : TReportFunctionLibrary::Global().Entries()) {
        // An entry without a code counts as category 7. A first character that is not a digit
        // gives -1 and, like 8 or 9, keeps the function out of every list, the full one included.
        // A code of "2N" shows under categories 0 and 2.
        const int digit = entry->ArgumentTypes.isEmpty() ? 7 : entry->ArgumentTypes[0].digitValue();
        if (category == 0 ? (digit >= 0 && digit <= 7) : digit == category)
            m_functions->addItem(entry->Name);
    }
    m_functions->sortItems();
}

// Looks the chosen name up in the library again, as the list holds only texts. Nothing is inserted
// when no function is chosen or when the user cancels the prompts.
void TfmExpressionBuilder::insertFunction()
{
    const QListWidgetItem *item = m_functions->currentItem();
    const TReportFunctionEntry *entry = item ? TReportFunctionLibrary::Global().Find(item->text()) : nullptr;
    if (!entry)
        return;
    const QStringList prompts = FunctionArgumentPrompts(*entry);
    QStringList arguments;
    if (!prompts.isEmpty()) {
        QDialog ask(this);
        ask.setWindowTitle(entry->Name);
        auto *form = new QFormLayout(&ask);
        std::vector<QLineEdit *> edits;
        for (const QString &prompt : prompts) {
            edits.push_back(new QLineEdit(&ask));
            form->addRow(prompt, edits.back());
        }
        auto *buttons = new QDialogButtonBox(&ask);
        buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
        buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
        form->addRow(buttons);
        connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
        if (ask.exec() != QDialog::Accepted)
            return;
        // The edits belong to `ask` and vanish with it at the end of this block, so their texts
        // are collected here. Blank answers are kept, so that later arguments do not shift.
        for (QLineEdit *e : edits)
            arguments.append(e->text());
    }
    Insert(FunctionCallText(*entry, arguments));
}
