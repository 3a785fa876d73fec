/*
 * Builds a form of editors for the selected control or band and writes the user's edits back to
 * the design. Show() keeps the two refs, empties the form and fills it again from the current
 * values. The editors' handlers do not hold on to the object shown: they look it up again through
 * m_control or m_band when they fire. Most edits go through changeControl() or changeBand(), which
 * alter a copy and submit it, while places, sizes and band heights have their own calls on the
 * design. Changed is emitted only when the design reports that it took the change.
 */
#include "reports/designer/DesignerProperties.h"

#include "reports/designer/ExpressionBuilder.h"
#include "reports/designer/ReportCanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// A kind without a case gives an empty caption, so a new kind needs its line here to have a
// heading in the panel.
QString controlCaption(TControlKind kind)
{
    switch (kind) {
    case TControlKind::Label:
        return QStringLiteral("Popisek");
    case TControlKind::DataField:
        return QStringLiteral("Datové pole");
    case TControlKind::Expression:
        return QStringLiteral("Výraz");
    case TControlKind::SystemData:
        return QStringLiteral("Systémová data");
    case TControlKind::Memo:
        return QStringLiteral("Víceřádkový text");
    case TControlKind::Image:
        return QStringLiteral("Obrázek");
    case TControlKind::Line:
        return QStringLiteral("Čára");
    case TControlKind::Shape:
        return QStringLiteral("Tvar");
    case TControlKind::RoundRect:
        return QStringLiteral("Zaoblený obdélník");
    case TControlKind::Barcode:
        return QStringLiteral("Čárový kód EAN");
    case TControlKind::DBBarcode:
        return QStringLiteral("Čárový kód EAN z pole");
    }
    return {};
}

QDoubleSpinBox *mmBox(double value, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(0, 2000);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    box->setValue(value);
    // Without this, typing 125 would report 1, 12 and 125 and make three changes of the design;
    // now the value is reported once, when the typing is finished.
    box->setKeyboardTracking(false);
    return box;
}
} // namespace

// The design is held by reference and must outlive the panel. The data sets are copied, so later
// changes to the caller's list do not reach the combo boxes here.
TDesignerProperties::TDesignerProperties(TReportDesign &design, const TDesignDataSets &dataSets, QWidget *parent)
    : QWidget(parent)
    , m_design(design)
    , m_dataSets(dataSets)
{
    m_form = new QFormLayout(this);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    setMinimumWidth(300);
}

// Empties the form row by row. takeRow() only detaches a row, so its items and widgets have to be
// disposed of here. Widgets are hidden at once, so that they don't linger over the new rows, and
// deleted once control is back in the event loop.
void TDesignerProperties::clear()
{
    while (m_form->rowCount() > 0) {
        const QFormLayout::TakeRowResult row = m_form->takeRow(0);
        for (QLayoutItem *item : {row.labelItem, row.fieldItem}) {
            // A row added as a single widget, such as a heading or a check box, has no label item.
            if (!item)
                continue;
            if (QWidget *w = item->widget()) {
                w->hide();
                w->deleteLater(); // the row may be the sender of the change that rebuilds the panel
            } else if (QLayout *l = item->layout()) {
                // An edit with its "..." button sits in a nested layout. Both widgets belong to
                // the panel and not to the layout, so deleting the layout alone would leave them
                // behind.
                while (QLayoutItem *inner = l->takeAt(0)) {
                    if (QWidget *w = inner->widget()) {
                        w->hide();
                        w->deleteLater();
                    }
                    delete inner;
                }
                // The layout is itself the row's item, so the delete below must be skipped or the
                // same object would be freed twice.
                delete l;
                continue;
            }
            delete item;
        }
    }
}

// A control that resolves wins over the band. When neither ref resolves, the panel stays empty.
void TDesignerProperties::Show(TControlRef control, TBandRef band)
{
    clear();
    // The refs change only after clear(), so a handler that fires while the old editors are being
    // hidden still writes to the old selection and not to the new one.
    m_control = control;
    m_band = band;
    if (m_design.Control(control))
        showControl(control);
    else if (m_design.Band(band))
        showBand(band);
}

// Applies `edit` to a copy of the current control and hands the whole copy to the design, so the
// live object is never altered directly. If the control is gone by the time the handler fires,
// nothing happens. Changed may lead to a rebuild of the panel, so callers should read what they
// need from their editors before or inside `edit`.
void TDesignerProperties::changeControl(const std::function<void(TReportControl &)> &edit)
{
    const TReportControl *c = m_design.Control(m_control);
    if (!c)
        return;
    TReportControl changed = *c;
    edit(changed);
    if (m_design.ChangeControl(m_control, changed))
        Q_EMIT Changed();
}

// The counterpart of changeControl() for bands, with the same silent return when the band no
// longer exists.
void TDesignerProperties::changeBand(const std::function<void(TReportBand &)> &edit)
{
    const TReportBand *b = m_design.Band(m_band);
    if (!b)
        return;
    // The copy is made property by property. One that is not listed here goes to ChangeBand() with
    // its default value, so every property that showBand() lets the user edit through this method
    // needs its line.
    TReportBand changed;
    changed.Kind = b->Kind;
    changed.Name = b->Name;
    changed.Height = b->Height;
    changed.Enabled = b->Enabled;
    changed.PrintIf = b->PrintIf;
    changed.KeepTogether = b->KeepTogether;
    changed.ForceNewPage = b->ForceNewPage;
    changed.GroupExpression = b->GroupExpression;
    changed.Footer = b->Footer;
    changed.DataSet = b->DataSet;
    changed.Header = b->Header;
    edit(changed);
    if (m_design.ChangeBand(m_band, changed))
        Q_EMIT Changed();
}

// Needs a ref that resolves, which Show() has checked. The rows depend on the control's kind, and
// the locks decide which of them are enabled.
void TDesignerProperties::showControl(TControlRef ref)
{
    // A copy, since it only supplies the starting values; handlers that need the present state ask
    // the design again.
    const TReportControl c = *m_design.Control(ref);
    // BlockEdit disables the name, content and look, BlockChange the content alone. With
    // BlockChange set and BlockEdit clear, the text is disabled but the name can still be changed.
    // Place and size follow neither of them, only BlockMove and BlockResize.
    const bool editable = !c.BlockEdit;
    const bool content = editable && !c.BlockChange;
    auto *kind = new QLabel(controlCaption(c.Kind), this);
    QFont bold = kind->font();
    bold.setBold(true);
    kind->setFont(bold);
    m_form->addRow(kind);

    // Adds a captioned line edit whose text `set` stores in the control. The helper captures by
    // reference because it is used only during this call, but the handlers inside it outlive the
    // call and therefore take `edit` and `set` by value.
    auto text = [&](const QString &caption, const QString &value, bool enabled,
                    std::function<void(TReportControl &, const QString &)> set, bool builder = false) {
        auto *edit = new QLineEdit(value, this);
        edit->setEnabled(enabled);
        // Fires on Enter or on leaving the field, so a typed word is one change and not one per
        // letter.
        connect(edit, &QLineEdit::editingFinished, this,
                [this, edit, set] { changeControl([&](TReportControl &x) { set(x, edit->text()); }); });
        if (!builder) {
            m_form->addRow(caption, edit);
            return;
        }
        auto *row = new QHBoxLayout;
        row->addWidget(edit);
        auto *wizard = new QPushButton(QStringLiteral("..."), this);
        wizard->setToolTip(QStringLiteral("Tvorba výrazu"));
        wizard->setEnabled(enabled);
        wizard->setMaximumWidth(32);
        row->addWidget(wizard);
        m_form->addRow(caption, row);
        connect(wizard, &QPushButton::clicked, this, [this, edit, set] {
            // The builder starts from what the edit holds now, and cancelling it leaves the
            // control as it was. The accepted expression takes the same `set` as typed text, so
            // both ways store to the same property.
            TfmExpressionBuilder builder(edit->text(), m_dataSets, this);
            if (builder.exec() == QDialog::Accepted) {
                const QString built = builder.Expression();
                changeControl([&](TReportControl &x) { set(x, built); });
            }
        });
    };
    // Adds a check box that writes at once when toggled. The starting state is set before the
    // handler is connected, so showing a control does not count as changing it.
    auto check = [&](const QString &caption, bool value, bool enabled,
                     std::function<void(TReportControl &, bool)> set) {
        auto *box = new QCheckBox(caption, this);
        box->setChecked(value);
        box->setEnabled(enabled);
        connect(box, &QCheckBox::toggled, this,
                [this, set](bool on) { changeControl([&](TReportControl &x) { set(x, on); }); });
        m_form->addRow(box);
    };

    text(QStringLiteral("Název"), c.Name, editable, [](TReportControl &x, const QString &v) { x.Name = v; });
    // Picks the editors for what the control prints. Lines, shapes and rounded rectangles have no
    // such content and go to the default.
    switch (c.Kind) {
    case TControlKind::Label:
    case TControlKind::Memo:
    case TControlKind::Barcode:
        text(QStringLiteral("Text"), c.Text, content, [](TReportControl &x, const QString &v) { x.Text = v; });
        break;
    case TControlKind::Expression:
        text(
            QStringLiteral("Výraz"), c.Expression, content,
            [](TReportControl &x, const QString &v) { x.Expression = v; }, true);
        break;
    case TControlKind::DataField:
    case TControlKind::DBBarcode:
    case TControlKind::Image: {
        auto *dataSet = new QComboBox(this);
        auto *field = new QComboBox(this);
        // Both boxes accept typed text, so a template can name a data set or field that the
        // present data does not have.
        dataSet->setEditable(true);
        field->setEditable(true);
        for (const auto &d : m_dataSets)
            dataSet->addItem(d.Name);
        dataSet->setCurrentText(c.DataSet);
        // Lists the fields of the named set, with the bare field name as each item's data. A field
        // PRICE labelled Cena reads "PRICE – Cena" but carries PRICE; when label and name are
        // equal, the name stands alone. An unknown set leaves the list empty.
        auto fillFields = [this, field](const QString &name) {
            field->clear();
            for (const auto &d : m_dataSets)
                if (d.Name == name)
                    for (const auto &f : d.Fields)
                        field->addItem(f.Label == f.Name ? f.Name : f.Name + QStringLiteral(" – ") + f.Label, f.Name);
        };
        fillFields(c.DataSet);
        // The stored name is looked up in the data and not in the visible text, which may include
        // the label. A name not found, such as that of a field now hidden, is still shown as plain
        // text.
        const int at = field->findData(c.DataField);
        if (at >= 0)
            field->setCurrentIndex(at);
        else
            field->setCurrentText(c.DataField);
        dataSet->setEnabled(content);
        field->setEnabled(content);
        m_form->addRow(QStringLiteral("Datová sada"), dataSet);
        m_form->addRow(QStringLiteral("Pole"), field);
        // The activated signal comes from the user's choice and not from setting the index in
        // code, so filling these boxes cannot change the control.
        connect(dataSet, &QComboBox::activated, this,
                [this, dataSet] { changeControl([&](TReportControl &x) { x.DataSet = dataSet->currentText(); }); });
        connect(field, &QComboBox::activated, this, [this, field] {
            // A choice from the list stores the name it carries, so "PRICE – Cena" gives PRICE. An
            // entry the user typed has no data, and its text is taken as the name.
            const QString name =
                field->currentData().isValid() ? field->currentData().toString() : field->currentText();
            changeControl([&](TReportControl &x) { x.DataField = name; });
        });
        if (c.Kind == TControlKind::Image)
            text(QStringLiteral("Soubor obrázku"), c.ImageFile, content,
                 [](TReportControl &x, const QString &v) { x.ImageFile = v; });
        break;
    }
    case TControlKind::SystemData: {
        auto *what = new QComboBox(this);
        const std::pair<TSystemData, const char *> items[] = {{TSystemData::PageNumber, "Číslo stránky"},
                                                              {TSystemData::PageCount, "Počet stránek"},
                                                              {TSystemData::Date, "Datum"},
                                                              {TSystemData::Time, "Čas"},
                                                              {TSystemData::DateTime, "Datum a čas"},
                                                              {TSystemData::ReportTitle, "Název sestavy"},
                                                              {TSystemData::DetailNumber, "Číslo řádku"}};
        for (const auto &[value, caption] : items)
            what->addItem(QString::fromUtf8(caption), int(value));
        // The enum value travels as the item's data, so the order of the items is free. A value
        // missing from the list gives index -1 and leaves nothing selected.
        what->setCurrentIndex(what->findData(int(c.System)));
        what->setEnabled(content);
        m_form->addRow(QStringLiteral("Údaj"), what);
        connect(what, &QComboBox::activated, this, [this, what] {
            changeControl([&](TReportControl &x) { x.System = TSystemData(what->currentData().toInt()); });
        });
        break;
    }
    default:
        break;
    }
    // The mask follows `editable` and not `content`: it alters how the value looks, so BlockChange
    // does not disable it.
    if (c.Kind == TControlKind::DataField || c.Kind == TControlKind::Expression || c.Kind == TControlKind::SystemData)
        text(QStringLiteral("Maska"), c.Mask, editable, [](TReportControl &x, const QString &v) { x.Mask = v; });

    // Adds one box for a place or a size. `position` chooses between moving and resizing, `first`
    // between the horizontal and the vertical value: true, false is the top edge, so entering 12.5
    // there calls MoveControl() with the present Left and 12.5.
    auto place = [&](const QString &caption, double value, bool enabled, bool position, bool first) {
        QDoubleSpinBox *box = mmBox(value, this);
        box->setEnabled(enabled);
        m_form->addRow(caption, box);
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, box, position, first] {
            // The other value of the pair must come from the control as it is now. The copy `c`
            // dates from when the panel was built and could undo a move made since.
            const TReportControl *now = m_design.Control(m_control);
            if (!now)
                return;
            const double v = box->value();
            const bool done = position
                                  ? m_design.MoveControl(m_control, first ? v : now->Left, first ? now->Top : v)
                                  : m_design.ResizeControl(m_control, first ? v : now->Width, first ? now->Height : v);
            if (done)
                Q_EMIT Changed();
        });
    };
    place(QStringLiteral("Zleva"), c.Left, !c.BlockMove, true, true);
    place(QStringLiteral("Shora"), c.Top, !c.BlockMove, true, false);
    place(QStringLiteral("Šířka"), c.Width, !c.BlockResize, false, true);
    place(QStringLiteral("Výška"), c.Height, !c.BlockResize, false, false);

    const bool textual = c.Kind == TControlKind::Label || c.Kind == TControlKind::Memo ||
                         c.Kind == TControlKind::DataField || c.Kind == TControlKind::Expression ||
                         c.Kind == TControlKind::SystemData;
    if (textual) {
        auto *alignment = new QComboBox(this);
        alignment->addItem(QStringLiteral("Vlevo"), int(Qt::AlignLeft));
        alignment->addItem(QStringLiteral("Na střed"), int(Qt::AlignHCenter));
        alignment->addItem(QStringLiteral("Vpravo"), int(Qt::AlignRight));
        // The indexes follow the order in which the items were added above. Right is tested first,
        // then centre; any other alignment shows as left.
        alignment->setCurrentIndex(c.Alignment & Qt::AlignRight ? 2 : c.Alignment & Qt::AlignHCenter ? 1 : 0);
        alignment->setEnabled(editable);
        m_form->addRow(QStringLiteral("Zarovnání"), alignment);
        connect(alignment, &QComboBox::activated, this, [this, alignment] {
            changeControl([&](TReportControl &x) { x.Alignment = Qt::Alignment(alignment->currentData().toInt()); });
        });
        auto *font = new QPushButton(QStringLiteral("Písmo ..."), this);
        font->setEnabled(editable);
        m_form->addRow(QStringLiteral("Písmo"), font);
        connect(font, &QPushButton::clicked, this, [this] {
            const TReportControl *now = m_design.Control(m_control);
            if (!now)
                return;
            // A control without its own font starts from the report's font.
            const TReportFont base = now->Font ? *now->Font : m_design.Report().Font;
            bool ok = false;
            const QFont chosen = QFontDialog::getFont(&ok, base.toQFont(), this, QStringLiteral("Písmo"));
            if (!ok)
                return;
            // Starting from `base` keeps whatever the font dialog does not return. Once accepted,
            // the control has a font of its own, even if nothing was altered in the dialog, and no
            // longer takes the report's.
            TReportFont f = base;
            f.Family = chosen.family();
            f.Size = chosen.pointSizeF();
            f.Bold = chosen.bold();
            f.Italic = chosen.italic();
            f.Underline = chosen.underline();
            changeControl([&](TReportControl &x) { x.Font = f; });
        });
        check(QStringLiteral("Zalamovat řádky"), c.WordWrap, editable,
              [](TReportControl &x, bool on) { x.WordWrap = on; });
        check(QStringLiteral("Zvětšovat pás podle textu"), c.AutoStretch, editable,
              [](TReportControl &x, bool on) { x.AutoStretch = on; });
        check(QStringLiteral("Rámeček"), c.Frame, editable, [](TReportControl &x, bool on) { x.Frame = on; });
    }
    if (c.Kind == TControlKind::Expression)
        check(QStringLiteral("Nulovat po tisku"), c.ResetAfterPrint, editable,
              [](TReportControl &x, bool on) { x.ResetAfterPrint = on; });
    if (c.Kind == TControlKind::Barcode || c.Kind == TControlKind::DBBarcode)
        check(QStringLiteral("Číslice pod čárami"), c.ShowText, editable,
              [](TReportControl &x, bool on) { x.ShowText = on; });
    text(
        QStringLiteral("Podmínka tisku"), c.PrintIf, editable,
        [](TReportControl &x, const QString &v) { x.PrintIf = v; }, true);
    check(QStringLiteral("Tisknout"), c.Enabled, editable, [](TReportControl &x, bool on) { x.Enabled = on; });
    // These are the three kinds for which OwnPropertyDialog() has a form; a new one has to be
    // added in both places.
    if (c.Kind == TControlKind::RoundRect || c.Kind == TControlKind::Barcode || c.Kind == TControlKind::DBBarcode) {
        auto *own = new QPushButton(QStringLiteral("Vlastnosti ..."), this);
        own->setEnabled(editable);
        m_form->addRow(own);
        connect(own, &QPushButton::clicked, this, [this] {
            // Calling an empty std::function throws, so the button does nothing until the owner
            // has set the callback.
            if (OpenOwnDialog)
                OpenOwnDialog(m_control);
        });
    }
}

// Works as showControl() does, from a copy of a band that Show() has already resolved, but bands
// have no locks here and all their rows are enabled.
void TDesignerProperties::showBand(TBandRef ref)
{
    const TReportBand b = *m_design.Band(ref);
    auto *kind = new QLabel(BandCaption(b.Kind), this);
    QFont bold = kind->font();
    bold.setBold(true);
    kind->setFont(bold);
    m_form->addRow(kind);
    auto text = [&](const QString &caption, const QString &value,
                    std::function<void(TReportBand &, const QString &)> set) {
        auto *edit = new QLineEdit(value, this);
        m_form->addRow(caption, edit);
        connect(edit, &QLineEdit::editingFinished, this,
                [this, edit, set] { changeBand([&](TReportBand &x) { set(x, edit->text()); }); });
    };
    auto check = [&](const QString &caption, bool value, std::function<void(TReportBand &, bool)> set) {
        auto *box = new QCheckBox(caption, this);
        box->setChecked(value);
        m_form->addRow(box);
        connect(box, &QCheckBox::toggled, this,
                [this, set](bool on) { changeBand([&](TReportBand &x) { set(x, on); }); });
    };
    text(QStringLiteral("Název"), b.Name, [](TReportBand &x, const QString &v) { x.Name = v; });
    QDoubleSpinBox *height = mmBox(b.Height, this);
    m_form->addRow(QStringLiteral("Výška"), height);
    // The height goes through SetBandHeight() and not through changeBand(), which carries the
    // present height along unchanged with the other edits.
    connect(height, &QDoubleSpinBox::valueChanged, this, [this, height] {
        if (m_design.SetBandHeight(m_band, height->value()))
            Q_EMIT Changed();
    });
    text(QStringLiteral("Podmínka tisku"), b.PrintIf, [](TReportBand &x, const QString &v) { x.PrintIf = v; });
    check(QStringLiteral("Tisknout"), b.Enabled, [](TReportBand &x, bool on) { x.Enabled = on; });
    check(QStringLiteral("Nedělit na dvě stránky"), b.KeepTogether,
          [](TReportBand &x, bool on) { x.KeepTogether = on; });
    check(QStringLiteral("Začít novou stránkou"), b.ForceNewPage, [](TReportBand &x, bool on) { x.ForceNewPage = on; });
    // The rows below apply to one kind of band each. Their texts are stored as typed; unlike a
    // control's data set, a band's is not offered from the known ones.
    if (b.Kind == TBandKind::GroupHeader) {
        text(QStringLiteral("Výraz skupiny"), b.GroupExpression,
             [](TReportBand &x, const QString &v) { x.GroupExpression = v; });
        text(QStringLiteral("Patička skupiny"), b.Footer, [](TReportBand &x, const QString &v) { x.Footer = v; });
    }
    if (b.Kind == TBandKind::SubDetail) {
        text(QStringLiteral("Datová sada"), b.DataSet, [](TReportBand &x, const QString &v) { x.DataSet = v; });
        text(QStringLiteral("Záhlaví"), b.Header, [](TReportBand &x, const QString &v) { x.Header = v; });
    }
}
