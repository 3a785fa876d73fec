/*
 * Builds the form from a TReportPage, keeps the size fields in step with the chosen paper and
 * reads the widgets back into a new page. The constructor fills the widgets and ends with
 * paperChosen(), which runs again whenever the user picks a paper. Page() reads only the widgets,
 * so accept() can use it to check the entries before it lets the dialog close.
 */
#include "reports/designer/PageSetupDialog.h"

#include "platform/ui/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
struct PaperSize
{
    const char *name;
    double width, height;
};
// The sizes are upright, width first, in millimetres. The name is both the text and the data of a
// combo entry, and Page() stores it as the page's Size.
const PaperSize papers[] = {{"A4", 210, 297}, {"A5", 148, 210}, {"A3", 297, 420}, {"Letter", 215.9, 279.4}};
// Data of the last combo entry; its visible text differs, so comparisons must use the data.
const QString customPaper = QStringLiteral("Custom");

// The range must be set before the value: a new QDoubleSpinBox ends at 99.99, so a width of 210
// would be clamped. One decimal is enough for Letter's 215.9 by 279.4.
QDoubleSpinBox *millimetres(double value, double maximum, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(0, maximum);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" mm"));
    box->setValue(value);
    return box;
}
} // namespace

TfmPageSetup::TfmPageSetup(const TReportPage &page, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Vzhled stránky"));
    auto *layout = new QVBoxLayout(this);
    auto *paperBox = new QGroupBox(QStringLiteral("Papír"), this);
    auto *paperForm = new QFormLayout(paperBox);
    m_paper = new QComboBox(paperBox);
    for (const PaperSize &p : papers)
        m_paper->addItem(QString::fromLatin1(p.name), QString::fromLatin1(p.name));
    m_paper->addItem(QStringLiteral("Vlastní"), customPaper);
    // A size missing from the table gives -1 and selects the last entry, the custom one, so the
    // page's own width and height stay in force.
    const int at = m_paper->findData(page.Size);
    m_paper->setCurrentIndex(at >= 0 ? at : m_paper->count() - 1);
    paperForm->addRow(QStringLiteral("&Formát"), m_paper);
    m_width = millimetres(page.Width, 2000, paperBox);
    m_height = millimetres(page.Height, 2000, paperBox);
    paperForm->addRow(QStringLiteral("Šíř&ka"), m_width);
    paperForm->addRow(QStringLiteral("&Výška"), m_height);
    m_portrait = new QRadioButton(QStringLiteral("Na &výšku"), paperBox);
    m_landscape = new QRadioButton(QStringLiteral("Na šíř&ku"), paperBox);
    (page.Orientation == TOrientation::Landscape ? m_landscape : m_portrait)->setChecked(true);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    paperForm->addRow(QStringLiteral("Orientace"), orientation);
    layout->addWidget(paperBox);

    auto *marginBox = new QGroupBox(QStringLiteral("Okraje"), this);
    auto *marginForm = new QFormLayout(marginBox);
    const double values[4] = {page.Margins.left(), page.Margins.top(), page.Margins.right(), page.Margins.bottom()};
    const char *captions[4] = {"V&levo", "Na&hoře", "V&pravo", "&Dole"};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = millimetres(values[i], 500, marginBox);
        marginForm->addRow(QString::fromUtf8(captions[i]), m_margins[i]);
    }
    layout->addWidget(marginBox);

    auto *columnBox = new QGroupBox(QStringLiteral("Sloupce"), this);
    auto *columnForm = new QFormLayout(columnBox);
    m_columns = new QSpinBox(columnBox);
    // At least one column, since the canvas divides the printable width by this number.
    m_columns->setRange(1, 20);
    m_columns->setValue(page.Columns);
    m_columnSpace = millimetres(page.ColumnSpace, 500, columnBox);
    columnForm->addRow(QStringLiteral("Počet &sloupců"), m_columns);
    columnForm->addRow(QStringLiteral("&Mezera mezi sloupci"), m_columnSpace);
    m_columnsAcross = new QCheckBox(QStringLiteral("Plnit po řá&dcích (zleva doprava)"), columnBox);
    m_columnsAcross->setChecked(page.ColumnsAcross);
    columnForm->addRow(QString(), m_columnsAcross);
    layout->addWidget(columnBox);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfmPageSetup::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so the
    // constructor calls paperChosen() itself. For a listed paper that call replaces the page's
    // width and height with the table's.
    connect(m_paper, &QComboBox::activated, this, [this] { paperChosen(); });
    paperChosen();
}

void TfmPageSetup::paperChosen()
{
    const QString name = m_paper->currentData().toString();
    for (const PaperSize &p : papers)
        if (name == QLatin1String(p.name)) {
            m_width->setValue(p.width);
            m_height->setValue(p.height);
        }
    const bool custom = name == customPaper;
    m_width->setEnabled(custom);
    m_height->setEnabled(custom);
}

TReportPage TfmPageSetup::Page() const
{
    // Starts from a default page and sets the fields the dialog edits. An unlisted Size comes back
    // as "Custom" unless the user picks another paper.
    TReportPage page;
    page.Size = m_paper->currentData().toString();
    page.Width = m_width->value();
    page.Height = m_height->value();
    page.Orientation = m_landscape->isChecked() ? TOrientation::Landscape : TOrientation::Portrait;
    page.Margins =
        QMarginsF(m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(), m_margins[3]->value());
    page.Columns = m_columns->value();
    page.ColumnSpace = m_columnSpace->value();
    page.ColumnsAcross = m_columnsAcross->isChecked();
    return page;
}

void TfmPageSetup::accept()
{
    // The same bounds the template file holds a page to: a printable area must remain.
    const TReportPage page = Page();
    // The margins are measured against sizeMm(), not the raw width and height. On a sheet 210 mm
    // wide, left 100 and right 110 are refused, because nothing would remain between them.
    // Returning without QDialog::accept() keeps the dialog open with its entries.
    const QSizeF sheet = page.sizeMm();
    if (page.Width <= 0 || page.Height <= 0 || page.Margins.left() + page.Margins.right() >= sheet.width() ||
        page.Margins.top() + page.Margins.bottom() >= sheet.height()) {
        Messages().Show({MessageKind::Warning, windowTitle(), QStringLiteral("Okraje jsou větší než papír."),
                         MB_OK | MB_ICONWARNING});
        return;
    }
    QDialog::accept();
}
