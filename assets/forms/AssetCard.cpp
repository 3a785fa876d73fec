#include "assets/forms/AssetCard.h"

#include "assets/forms/AssetRegisterForm.h"

#include "ledger/forms/EditorRows.h"

#include "lib/controls/FDBEdit.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TField.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

void MakeReadOnlyEdit(QWidget *edit)
{
    if (auto *field = qobject_cast<TFDBEdit *>(edit)) {
        field->SetReadOnly(true);
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
    }
}

TAssetPage::TAssetPage(QWidget *page, TDataSource *source)
    : m_page(page)
    , m_source(source)
    , m_layout(new QVBoxLayout(page))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    auto *rows = new QWidget(page);
    m_rows = std::make_unique<TEditorRows>(rows, source);
    m_layout->addWidget(rows);
}

TAssetPage::~TAssetPage()
{
    if (m_layout)
        m_layout->addStretch(1);
}

TAssetPage::TAssetPage(TAssetPage &&other) noexcept
    : m_page(other.m_page)
    , m_source(other.m_source)
    , m_layout(std::exchange(other.m_layout, nullptr))
    , m_rows(std::move(other.m_rows))
{}

QList<QWidget *> TAssetPage::Row(const QString &caption, std::initializer_list<TAssetEdit> edits, bool readOnly)
{
    const QList<QWidget *> controls = m_rows->Row(caption, edits);
    if (readOnly)
        for (QWidget *control : controls)
            MakeReadOnlyEdit(control);
    return controls;
}

QWidget *TAssetPage::Accounts(const char *panelName, TAssetEdit druh, TAssetEdit md, TAssetEdit dal)
{
    QGroupBox *group = EditorGroup(m_page, QStringLiteral(" Účtování "), panelName);
    TEditorRows rows(group, m_source);
    rows.Row(QStringLiteral("Druh"), {druh});
    rows.Row(QStringLiteral("Má dáti"), {md});
    rows.Row(QStringLiteral("Dal"), {dal});
    m_layout->addWidget(group);
    return group;
}

QPushButton *TAssetPage::Button(const char *name, const QString &caption, std::function<void()> click)
{
    auto *button = new QPushButton(caption, m_page);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QPushButton::clicked, button, [click = std::move(click)] { click(); });
    auto *line = new QHBoxLayout;
    line->addStretch(1);
    line->addWidget(button);
    m_layout->addLayout(line);
    return button;
}

TAssetCard::TAssetCard(TfmJRegisterForm &form, TDataSource *source)
    : m_form(form)
    , m_source(source)
{
    QWidget *panel = form.DetailPanel();
    auto *columns = new QHBoxLayout(panel);
    columns->setContentsMargins(2, 2, 2, 2);
    columns->setSpacing(4);
    m_left = new QVBoxLayout;
    columns->addLayout(m_left, 1);

    auto *identity = new QWidget(panel);
    identity->setObjectName(QStringLiteral("paHlavicka"));
    TEditorRows rows(identity, source);
    rows.Row(QStringLiteral("&Inv. číslo"), {{"feInvCislo", "InvCislo"}, {"feVyrobniCislo", "VyrobniCislo"}});
    rows.Row(QStringLiteral("&Název"), {{"feNazev", "Nazev"}});
    rows.Row(QStringLiteral("&Klasifikace"), {{"feKlasifikace", "Klasifikace"}, {"feCaKlasifikaceNazev", "caKlasifikaceNazev"}});
    rows.Row(QStringLiteral("&Typ, záruka"), {{"feTyp", "Typ"}, {"feCaTypNazev", "caTypNazev"}, {"feZaruka", "Zaruka"}});
    rows.Row(QStringLiteral("Poznámka"), {{"fePoznamka", "Poznamka"}});
    m_left->addWidget(identity);

    auto *right = new QVBoxLayout;
    columns->addLayout(right, 1);
    auto *title = new QLabel(panel);
    title->setObjectName(QStringLiteral("laPravyPanel"));
    right->addWidget(title);
    form.CreatePages(panel);
    right->addWidget(form.PageStack(), 1);
    right->addWidget(form.PageTabs());
}

TAssetCard::~TAssetCard() = default;

void TAssetCard::Acquisition(const std::vector<TAssetRow> &rows)
{
    QGroupBox *group = EditorGroup(m_form.DetailPanel(), QStringLiteral(" Pořízení "), "gbPorizeni");
    TEditorRows editor(group, m_source);
    for (const TAssetRow &row : rows) {
        QList<QWidget *> controls;
        // the row's edits are the fields the table has, in their order
        switch (row.Edits.size()) {
        case 1:
            controls = editor.Row(row.Caption, {row.Edits[0]});
            break;
        case 2:
            controls = editor.Row(row.Caption, {row.Edits[0], row.Edits[1]});
            break;
        default:
            controls = editor.Row(row.Caption, {row.Edits[0], row.Edits[1], row.Edits[2]});
            break;
        }
        if (row.ReadOnly)
            for (QWidget *control : controls)
                MakeReadOnlyEdit(control);
    }
    m_left->addWidget(group);
}

TAssetPage TAssetCard::Page(const QString &tabCaption, const QString &title, const char *panelName)
{
    return TAssetPage(m_form.AddPage(tabCaption, title, panelName), m_source);
}

void TAssetCard::Finish()
{
    m_left->addStretch(1);
    for (TFDBEdit *edit : m_form.DetailPanel()->findChildren<TFDBEdit *>())
        if (edit->Field() && edit->Field()->Calculated())
            MakeReadOnlyEdit(edit);
}
