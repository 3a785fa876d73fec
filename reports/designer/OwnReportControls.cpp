/*
 * Makes new barcode and rounded rectangle controls for the designer's tools and supplies the
 * dialogs that edit them. A dialog takes a copy of the control, and its Result() returns that copy
 * with the form's values put in, so properties the form does not show come back untouched. Nothing
 * here writes to the design: storing the result is up to the caller. Barcode sizes and pen widths
 * are counted in pixels on this side and turned into millimetres with DesignPixelMm.
 */
#include "reports/designer/OwnReportControls.h"

#include "platform/ui/MessageService.h"
#include "reports/designer/ExpressionBuilder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Rounds to a tenth of a millimetre, the precision the property panel shows: a product of 29.87 is
// scaled to 298.7, rounded to 299 and returned as 29.9.
double pixelsToMm(int pixels)
{
    return std::round(pixels * DesignPixelMm * 10) / 10;
}

// The dialog owns the buttons, but the caller still has to put them into a layout. The captions
// are parameters because the forms differ: one says "Storno", the others "Cancel".
QDialogButtonBox *okCancel(QDialog *dialog, const QString &ok, const QString &cancel)
{
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *okButton = buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    okButton->setDefault(true);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// "Zaoblený obdélník": fill, outline and which part is rounded.
class TRoundRectExPropertyForm : public TOwnControlDialog
{
public:
    // An invalid brush colour means a transparent control. The form then keeps white in its place,
    // so that switching the style to solid yields a valid colour even if the user picks none.
    TRoundRectExPropertyForm(const TReportControl &control, QWidget *parent)
        : TOwnControlDialog(parent)
        , m_control(control)
        , m_brushColor(control.Brush.isValid() ? control.Brush : QColor(Qt::white))
        , m_penColor(control.Pen.Color)
    {
        setWindowTitle(QStringLiteral("Zaoblený obdélník"));
        auto *layout = new QVBoxLayout(this);
        auto *brushBox = new QGroupBox(QStringLiteral("Štětec"), this);
        auto *brushLayout = new QFormLayout(brushBox);
        m_brushStyle = new QComboBox(brushBox);
        m_brushStyle->addItems({QStringLiteral("Plný"), QStringLiteral("Průhledný")});
        // Index 0 is solid and 1 transparent; Result() relies on this order.
        m_brushStyle->setCurrentIndex(control.Brush.isValid() ? 0 : 1);
        brushLayout->addRow(QStringLiteral("Styl"), m_brushStyle);
        auto *brushColor = new QPushButton(QStringLiteral("&Barva ..."), brushBox);
        brushLayout->addRow(brushColor);
        layout->addWidget(brushBox);

        auto *penBox = new QGroupBox(QStringLiteral("Pero"), this);
        auto *penLayout = new QFormLayout(penBox);
        m_penStyle = new QComboBox(penBox);
        for (const auto &[style, text] : penStyles())
            m_penStyle->addItem(text, int(style));
        // A pen style that is not in the list gives -1 and falls back to the first entry, the
        // solid line, which Result() then stores.
        m_penStyle->setCurrentIndex(std::max(0, m_penStyle->findData(int(control.Pen.Style))));
        penLayout->addRow(QStringLiteral("Styl"), m_penStyle);
        m_penWidth = new QSpinBox(penBox);
        m_penWidth->setRange(1, 99);
        // The control keeps its pen width in millimetres, while this box counts pixels. The width
        // is rounded to whole pixels and is at least 1, so a width of 0 shows as 1 and is returned
        // as one pixel's worth of millimetres.
        m_penWidth->setValue(std::max(1, int(std::lround(control.Pen.Width / DesignPixelMm))));
        penLayout->addRow(QStringLiteral("Šířka"), m_penWidth);
        auto *penColor = new QPushButton(QStringLiteral("B&arva ..."), penBox);
        penLayout->addRow(penColor);
        layout->addWidget(penBox);

        auto *shapeBox = new QGroupBox(QStringLiteral("Tvar"), this);
        auto *shapeLayout = new QVBoxLayout(shapeBox);
        m_shape = new QButtonGroup(this);
        const std::pair<TStyleRect, QString> shapes[] = {{TStyleRect::srBothLine, QStringLiteral("&Celý obrys")},
                                                         {TStyleRect::srBottomLine, QStringLiteral("&Spodní část")},
                                                         {TStyleRect::srTopLine, QStringLiteral("&Horní část")}};
        for (const auto &[style, text] : shapes) {
            auto *b = new QRadioButton(text, shapeBox);
            // The button's id is the enum value itself, which lets Result() cast checkedId() back
            // without a table.
            m_shape->addButton(b, int(style));
            shapeLayout->addWidget(b);
        }
        // The shape starts at the whole outline whatever the control has, as the program always did.
        m_shape->button(int(TStyleRect::srBothLine))->setChecked(true);
        layout->addWidget(shapeBox);
        layout->addWidget(okCancel(this, QStringLiteral("OK"), QStringLiteral("Storno")));

        connect(brushColor, &QPushButton::clicked, this, [this] { pick(m_brushColor); });
        connect(penColor, &QPushButton::clicked, this, [this] { pick(m_penColor); });
    }

    // A transparent brush is stored as an invalid colour, the same mark the constructor reads, so
    // the colour picked before is not kept.
    TReportControl Result() const override
    {
        TReportControl c = m_control;
        c.Brush = m_brushStyle->currentIndex() == 0 ? m_brushColor : QColor();
        c.Pen.Color = m_penColor;
        c.Pen.Width = m_penWidth->value() * DesignPixelMm;
        c.Pen.Style = Qt::PenStyle(m_penStyle->currentData().toInt());
        c.Style = TStyleRect(m_shape->checkedId());
        return c;
    }

    QButtonGroup *Shape() const { return m_shape; }

private:
    static std::vector<std::pair<Qt::PenStyle, QString>> penStyles()
    {
        return {{Qt::SolidLine, QStringLiteral("Plná čára")},
                {Qt::DashLine, QStringLiteral("Čárkovaná")},
                {Qt::DotLine, QStringLiteral("Tečkovaná")},
                {Qt::DashDotLine, QStringLiteral("Čerchovaná")},
                {Qt::NoPen, QStringLiteral("Bez čáry")}};
    }
    // Works on either colour member through the reference. A cancelled colour dialog returns an
    // invalid colour, and the old one then stays.
    void pick(QColor &color)
    {
        const QColor chosen = QColorDialog::getColor(color, this);
        if (chosen.isValid())
            color = chosen;
    }

    TReportControl m_control;
    QColor m_brushColor, m_penColor;
    QComboBox *m_brushStyle = nullptr;
    QComboBox *m_penStyle = nullptr;
    QSpinBox *m_penWidth = nullptr;
    QButtonGroup *m_shape = nullptr;
};

// "Barcode ": the code text, which the expression builder may write.
class TBarcodePropertyForm : public TOwnControlDialog
{
public:
    // BlockChange disables the code text and its builder button; the aspect ratio can still be
    // changed.
    TBarcodePropertyForm(const TReportControl &control, const TDesignDataSets &dataSets, QWidget *parent)
        : TOwnControlDialog(parent)
        , m_control(control)
    {
        setWindowTitle(QStringLiteral("Barcode "));
        auto *layout = new QVBoxLayout(this);
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Barcode data"), this));
        m_text = new QLineEdit(control.Text, this);
        // The class is local to this source, so the object name is what lets other code find this
        // edit, through findChild().
        m_text->setObjectName(QStringLiteral("Text"));
        m_text->setEnabled(!control.BlockChange);
        row->addWidget(m_text);
        auto *wizard = new QPushButton(QStringLiteral("..."), this);
        wizard->setEnabled(!control.BlockChange);
        row->addWidget(wizard);
        layout->addLayout(row);
        m_keepAspect = new QCheckBox(QStringLiteral("KeepAspectRatio"), this);
        m_keepAspect->setChecked(control.KeepAspectRatio);
        layout->addWidget(m_keepAspect);
        layout->addWidget(okCancel(this, QStringLiteral("OK"), QStringLiteral("Cancel")));
        // The data sets are captured by value: the parameter is a reference, and the click comes
        // long after the constructor has returned.
        connect(wizard, &QPushButton::clicked, this, [this, dataSets] {
            TfmExpressionBuilder builder(m_text->text(), dataSets, this);
            if (builder.exec() == QDialog::Accepted)
                m_text->setText(builder.Expression());
        });
    }

    // The text is returned as typed, without a check that it makes a valid code.
    TReportControl Result() const override
    {
        TReportControl c = m_control;
        c.Text = m_text->text();
        c.KeepAspectRatio = m_keepAspect->isChecked();
        return c;
    }

private:
    TReportControl m_control;
    QLineEdit *m_text = nullptr;
    QCheckBox *m_keepAspect = nullptr;
};

// "Barcode datafield": the data set and field the code is read from.
class TDBBarcodePropertyForm : public TOwnControlDialog
{
public:
    // Offers the choice of a data set only when there are at least two. With a single one the box
    // is hidden, and a control that names no set takes that one; a name it already has is kept.
    TDBBarcodePropertyForm(const TReportControl &control, const TDesignDataSets &dataSets, QWidget *parent)
        : TOwnControlDialog(parent)
        , m_control(control)
        , m_dataSets(dataSets)
    {
        auto *layout = new QVBoxLayout(this);
        m_dataSet = new QComboBox(this);
        m_dataSet->setObjectName(QStringLiteral("DataSet"));
        for (const auto &d : dataSets)
            m_dataSet->addItem(d.Name);
        if (dataSets.size() < 2) {
            m_dataSet->hide();
            if (m_control.DataSet.isEmpty() && dataSets.size() == 1)
                m_control.DataSet = dataSets.front().Name;
        }
        // The list of fields does not exist yet at this point. The handler that refills it is
        // connected further down, so selecting the set here does not reach it.
        m_dataSet->setCurrentIndex(m_dataSet->findText(m_control.DataSet));
        setWindowTitle(m_control.DataSet.isEmpty() ? QStringLiteral("Datafield")
                                                   : QStringLiteral("Datafield ") + m_control.DataSet);
        layout->addWidget(m_dataSet);
        m_fields = new QListWidget(this);
        m_fields->setObjectName(QStringLiteral("Fields"));
        m_fields->setSortingEnabled(true);
        layout->addWidget(m_fields);
        m_keepAspect = new QCheckBox(QStringLiteral("KeepAspectRatio"), this);
        m_keepAspect->setChecked(control.KeepAspectRatio);
        layout->addWidget(m_keepAspect);
        layout->addWidget(okCancel(this, QStringLiteral("OK"), QStringLiteral("Cancel")));
        // Run after the data set is settled, since a control may just have been given its set
        // above. From here on, the handler below refills the list.
        fillFields(m_control.DataSet, m_control.DataField);
        m_dataSet->setEnabled(!control.BlockChange);
        m_fields->setEnabled(!control.BlockChange);
        connect(m_dataSet, &QComboBox::currentTextChanged, this, [this](const QString &name) {
            // Taken before the list is cleared, so that a field with the same label or name is
            // selected again in the new set; if there is none, the first one is.
            const QString before = m_fields->currentItem() ? m_fields->currentItem()->text() : QString();
            fillFields(name, before);
        });
    }

    TReportControl Result() const override
    {
        TReportControl c = m_control;
        // isVisible() would be false for every child once the dialog has closed. isVisibleTo()
        // asks only whether the box itself was hidden, which is the case with fewer than two data
        // sets; the set held in m_control then stands.
        if (m_dataSet->isVisibleTo(const_cast<TDBBarcodePropertyForm *>(this)))
            c.DataSet = m_dataSet->currentText();
        c.KeepAspectRatio = m_keepAspect->isChecked();
        // With no field selected, as when the set is unknown or has no visible fields, the control
        // keeps the field it had.
        if (const QListWidgetItem *item = m_fields->currentItem())
            c.DataField = item->data(Qt::UserRole).toString();
        return c;
    }

private:
    // The visible fields of the data set by their labels; the one named or labelled `select` (without
    // regard to case) is selected, else the first.
    void fillFields(const QString &dataSet, const QString &select)
    {
        m_fields->clear();
        for (const auto &d : m_dataSets)
            if (d.Name == dataSet)
                for (const auto &f : d.Fields) {
                    // Giving the list as parent adds the item to it, and the list sorts itself by
                    // label. The field name has to be kept as data, since neither position nor
                    // label leads back to it.
                    auto *item = new QListWidgetItem(f.Label, m_fields);
                    item->setData(Qt::UserRole, f.Name);
                }
        for (int i = 0; i < m_fields->count(); ++i) {
            QListWidgetItem *item = m_fields->item(i);
            // Both are compared because the callers pass different things: the constructor gives
            // the stored field name, the data set handler the label of the last selected item.
            if (item->text().compare(select, Qt::CaseInsensitive) == 0 ||
                item->data(Qt::UserRole).toString().compare(select, Qt::CaseInsensitive) == 0) {
                m_fields->setCurrentItem(item);
                return;
            }
        }
        // An empty or unmatched `select` ends here, so a control without a field starts with the
        // first one in label order.
        if (m_fields->count() > 0)
            m_fields->setCurrentRow(0);
    }

    TReportControl m_control;
    TDesignDataSets m_dataSets;
    QComboBox *m_dataSet = nullptr;
    QListWidget *m_fields = nullptr;
    QCheckBox *m_keepAspect = nullptr;
};
} // namespace

// Builds a control with its default size at the given place, which is taken as it comes. The
// caller must handle an empty result, which means either an unknown tool code or a data barcode
// without any data to read.
std::optional<TReportControl> CreateOwnControl(int toolCode, const TDesignDataSets &dataSets, double x, double y)
{
    TReportControl c;
    c.Left = x;
    c.Top = y;
    switch (toolCode) {
    case ToolDBBarcode:
        if (dataSets.empty()) {
            Messages().Show(
                {MessageKind::Info, QString(), QStringLiteral("No Databases Available"), MB_OK | MB_ICONINFORMATION});
            return std::nullopt;
        }
        c.Kind = TControlKind::DBBarcode;
        // The first data set serves as the default. The field is left for the user to choose in
        // the dialog.
        c.DataSet = dataSets.front().Name;
        c.Width = pixelsToMm(113);
        c.Height = pixelsToMm(79);
        return c;
    case ToolBarcode:
        c.Kind = TControlKind::Barcode;
        c.Width = pixelsToMm(113);
        c.Height = pixelsToMm(79);
        return c;
    case ToolRoundRect:
        c.Kind = TControlKind::RoundRect;
        c.Width = pixelsToMm(100);
        c.Height = pixelsToMm(100);
        return c;
    default:
        return std::nullopt;
    }
}

// Returns null for the kinds that have no dialog of their own, so the caller has to test the
// pointer before running it. The dialog belongs to the caller, who must take Result() before
// letting it go.
std::unique_ptr<TOwnControlDialog> OwnPropertyDialog(const TReportControl &control, const TDesignDataSets &dataSets,
                                                     QWidget *parent)
{
    switch (control.Kind) {
    case TControlKind::DBBarcode:
        return std::make_unique<TDBBarcodePropertyForm>(control, dataSets, parent);
    case TControlKind::Barcode:
        return std::make_unique<TBarcodePropertyForm>(control, dataSets, parent);
    case TControlKind::RoundRect:
        return std::make_unique<TRoundRectExPropertyForm>(control, parent);
    default:
        return nullptr;
    }
}
