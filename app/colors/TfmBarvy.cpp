#include "app/colors/TfmBarvy.h"

#include "app/ColorValues.h"
#include "app/QFMain.h"
#include "app/colors/TUserDefBarvy.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor Navy(0, 0, 128);
const QColor Blue(0, 0, 255);
const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);
const QColor Black(0, 0, 0);

bool SameColor(const QColor &a, const QColor &b)
{
    return ColorToInt(a) == ColorToInt(b);
}

QColor DesignGridColor()
{
    return QPalette().color(QPalette::Base);
}

} // namespace

TfmBarvy::TfmBarvy(QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmBarvy"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetBaseCaption(QStringLiteral("Barva formuláře"));
    auto *layout = new QVBoxLayout(ClientArea());
    m_grid = new QGridLayout;
    layout->addLayout(m_grid);
    ckPuvodniNastaveni = new QCheckBox(QStringLiteral("&Základní nastavení"), ClientArea());
    ckPuvodniNastaveni->setObjectName(QStringLiteral("ckPuvodniNastaveni"));
    ckSpolecne = new QCheckBox(QStringLiteral("Po&užívat společné nastavení"), ClientArea());
    ckSpolecne->setObjectName(QStringLiteral("ckSpolecne"));
    layout->addWidget(ckPuvodniNastaveni);
    layout->addWidget(ckSpolecne);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btOK = new QPushButton(QStringLiteral("&OK"), ClientArea());
    btStorno = new QPushButton(QStringLiteral("&Storno"), ClientArea());
    buttons->addWidget(btOK);
    buttons->addWidget(btStorno);
    layout->addLayout(buttons);
    resize(320, 160);
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    // The opener puts the opening colours back for any end but OK.
    connect(btStorno, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(ckPuvodniNastaveni, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing)
            ApplyBasicSettings(on);
    });
    connect(ckSpolecne, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing)
            ApplyCommonSettings(on);
    });
}

void TfmBarvy::AddRow(const QString &name, const QString &caption, std::function<QColor()> get,
                      std::function<void(const QColor &)> set, const QColor &basic, bool message)
{
    Row row{name, std::move(get), std::move(set), basic, message};
    const int index = int(m_rows.size());
    row.Shape = new QFrame(ClientArea());
    row.Shape->setObjectName(QStringLiteral("sh") + name);
    row.Shape->setFixedSize(48, 18);
    row.Button = new QPushButton(QStringLiteral("Změnit ..."), ClientArea());
    row.Button->setObjectName(QStringLiteral("bt") + name);
    auto *label = new QLabel(caption, ClientArea());
    label->setBuddy(row.Button);
    m_grid->addWidget(label, index, 0);
    m_grid->addWidget(row.Shape, index, 1);
    m_grid->addWidget(row.Button, index, 2);
    connect(row.Button, &QPushButton::clicked, this, [this, index] { ChangeColor(index); });
    m_rows.append(row);
}

void TfmBarvy::BuildRows()
{
    TfmAbs *form = m_target;
    AddRow(
        QStringLiteral("ColorForm"), QStringLiteral("&Pozadí "), [form] { return form->GetColorForm(); },
        [form](const QColor &c) { form->SetColorForm(c); }, form->GetDefaultColorForm());
}

void TfmBarvy::InitFromForm(TfmAbs *form)
{
    m_target = form;
    SetCaption(BaseCaption() + QStringLiteral(" - ") +
               (form->Caption().isEmpty() ? form->BaseCaption() : form->Caption()));
    BuildRows();
    resize(width(), sizeHint().height());
    m_opening = CurrentColors();
    m_openingRoot = form->UsesRootColors();
    m_beforeCommon = m_opening;
    m_beforeBasic = m_opening;
    ckSpolecne->setEnabled(MainForm() != nullptr && MainForm() != form);
    RefreshColors();
}

QVector<QColor> TfmBarvy::CurrentColors() const
{
    QVector<QColor> colors;
    for (const Row &row : m_rows)
        colors << row.Get();
    return colors;
}

void TfmBarvy::ApplyColors(const QVector<QColor> &colors, bool formRowsOnly)
{
    for (int i = 0; i < m_rows.size() && i < colors.size(); ++i)
        if (!formRowsOnly || !m_rows[i].Message)
            m_rows[i].Set(colors[i]);
}

void TfmBarvy::RefreshColors()
{
    ++m_refreshing;
    const bool root = m_target->UsesRootColors();
    if (!root) {
        bool basic = true;
        for (const Row &row : m_rows)
            basic = basic && SameColor(row.Get(), row.Basic);
        ckPuvodniNastaveni->setChecked(basic);
    }
    for (const Row &row : m_rows) {
        row.Shape->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black").arg(row.Get().name()));
        row.Button->setEnabled(row.Message || !root);
    }
    ckSpolecne->setChecked(root);
    ckPuvodniNastaveni->setEnabled(!root);
    --m_refreshing;
}

void TfmBarvy::ApplyBasicSettings(bool on)
{
    if (on) {
        m_beforeBasic = CurrentColors();
        QVector<QColor> basic;
        for (const Row &row : m_rows)
            basic << row.Basic;
        ApplyColors(basic);
        m_target->SetUseRootColors(false);
    } else {
        ApplyColors(m_beforeBasic);
    }
    RefreshColors();
}

void TfmBarvy::ApplyCommonSettings(bool on)
{
    TfmMain *main = MainForm();
    if (!main)
        return;
    if (on) {
        m_beforeCommon = CurrentColors();
        const TMainSettings &s = main->Settings();
        m_target->SetColorForm(main->GetColorForm());
        m_target->SetGridColor(s.clRGrid);
        m_target->SetCalcColor(s.clRCalc);
        m_target->SetLkpColor(s.clRLkp);
        m_target->SetSelColor(s.clRSel);
        m_target->SetUseRootColors(true);
    } else {
        ApplyColors(m_beforeCommon, true);
        m_target->SetUseRootColors(false);
    }
    RefreshColors();
}

void TfmBarvy::ChangeColor(int row)
{
    const Row &r = m_rows[row];
    r.Set(PickColor(r.Get()));
    RefreshColors();
}

void TfmBarvy::RestoreOpening()
{
    ApplyColors(m_opening);
    m_target->SetUseRootColors(m_openingRoot);
    RefreshColors();
}

TfmBarvyDb::TfmBarvyDb(QWidget *parent)
    : TfmBarvy(parent)
{
    setObjectName(QStringLiteral("fmBarvyDb"));
    SetBaseCaption(QStringLiteral("Barvy formuláře"));
}

void TfmBarvyDb::BuildRows()
{
    TfmBarvy::BuildRows();
    TfmAbs *form = Target();
    AddRow(
        QStringLiteral("Grid"), QStringLiteral("&Tabulka"), [form] { return form->GridColor(); },
        [form](const QColor &c) { form->SetGridColor(c); }, DesignGridColor());
    AddRow(
        QStringLiteral("Sel"), QStringLiteral("Vý&běr záznamu"), [form] { return form->SelColor(); },
        [form](const QColor &c) { form->SetSelColor(c); }, Yellow);
    AddRow(
        QStringLiteral("Lkp"), QStringLiteral("Spojení do &číselníku"), [form] { return form->LkpColor(); },
        [form](const QColor &c) { form->SetLkpColor(c); }, Blue);
    AddRow(
        QStringLiteral("Calc"), QStringLiteral("&Vypočtené údaje"), [form] { return form->CalcColor(); },
        [form](const QColor &c) { form->SetCalcColor(c); }, Navy);
}

TfmBarvyMsg::TfmBarvyMsg(TMessageColors &colors, QWidget *parent)
    : TfmBarvyDb(parent)
    , m_colors(colors)
{
    setObjectName(QStringLiteral("fmBarvyMsg"));
    SetBaseCaption(QStringLiteral("Změnit barvy"));
}

void TfmBarvyMsg::BuildRows()
{
    TfmAbs *form = Target();
    AddRow(
        QStringLiteral("Grid"), QStringLiteral("&Tabulka"), [form] { return form->GridColor(); },
        [form](const QColor &c) { form->SetGridColor(c); }, DesignGridColor());
    AddRow(
        QStringLiteral("Sel"), QStringLiteral("Vý&běr záznamu"), [form] { return form->SelColor(); },
        [form](const QColor &c) { form->SetSelColor(c); }, Yellow);
    TMessageColors *m = &m_colors;
    AddRow(
        QStringLiteral("Error"), QStringLiteral("&Chybová hlášení"), [m] { return m->ErrorColor(); },
        [m](const QColor &c) { m->SetErrorColor(c); }, Red, true);
    AddRow(
        QStringLiteral("Warning"), QStringLiteral("Va&rování"), [m] { return m->WarningColor(); },
        [m](const QColor &c) { m->SetWarningColor(c); }, Blue, true);
    AddRow(
        QStringLiteral("Tip"), QStringLiteral("&Tipy"), [m] { return m->TipColor(); },
        [m](const QColor &c) { m->SetTipColor(c); }, Green, true);
    AddRow(
        QStringLiteral("Invalid"), QStringLiteral("&Neplatná hlášení"), [m] { return m->InvalidColor(); },
        [m](const QColor &c) { m->SetInvalidColor(c); }, Black, true);
}

namespace {

template <class Dialog, class... Args>
void RunColorDialog(TfmAbs &form, Args &&...args)
{
    auto dialog = TForm::Create<Dialog>(std::forward<Args>(args)...);
    dialog->InitFromForm(&form);
    if (dialog->ShowModal() != mrOk)
        dialog->RestoreOpening();
}

} // namespace

void ChooseFormColors(TfmAbs &form)
{
    RunColorDialog<TfmBarvy>(form);
}

void ChooseDataFormColors(TfmAbs &form)
{
    RunColorDialog<TfmBarvyDb>(form);
}

void ChooseMessageColors(TfmAbs &form, TMessageColors &colors)
{
    RunColorDialog<TfmBarvyMsg>(form, colors);
}
