/*
 * Lets the user enter the serial numbers for the pieces of one document item and has them stored.
 * ZadaniVyrobnichCiselPolozky gets the stored numbers and hands them to EnterVyrCislaDlg, which
 * runs the modal grid and reads the rows back through Zadana; the result then decides whether the
 * list is saved. In the grid, m_klice runs parallel to the rows and ties each text to the stored
 * piece it came from, 0 meaning a new one. Typing and picking both lead to Recount, which keeps
 * the counter current.
 */
#include "stock/forms/SerialNumbersDialog.h"

#include "app/QFMain.h"
#include "app/dialogs/TfmRecordList.h"
#include "data/ProgramFolders.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "stock/DataModS.h"
#include "platform/ui/MessageService.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

TfmVyrCisla::TfmVyrCisla(const QString &caption, int rows, const QList<TZadaneVyrCislo> &stored)
{
    setObjectName(QStringLiteral("fmVyrCisla"));
    SetCaption(caption);
    QWidget *area = ClientArea();
    auto *layout = new QVBoxLayout(area);
    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Výrobní číslo"), area));
    header->addStretch();
    laPocet = new QLabel(QStringLiteral("Počet:"), area);
    laPocet->setObjectName(QStringLiteral("laPocet"));
    header->addWidget(laPocet);
    layout->addLayout(header);
    // the stored pieces all show, even when the item now holds fewer
    const int count = std::max(rows, static_cast<int>(stored.size()));
    grVyrCisla = new QTableWidget(count, 1, area);
    grVyrCisla->setObjectName(QStringLiteral("grVyrCisla"));
    grVyrCisla->horizontalHeader()->hide();
    grVyrCisla->horizontalHeader()->setStretchLastSection(true);
    // With rows 5 and two stored numbers, rows 0 and 1 get a text and its Klic, and rows 2 to 4
    // get an empty item with key 0. m_klice gains one entry for each row here and nothing in this
    // class adds or removes rows later, so a row number is a valid index into both.
    for (int row = 0; row < count; ++row) {
        const bool known = row < stored.size();
        grVyrCisla->setItem(row, 0, new QTableWidgetItem(known ? stored.at(row).VyrCislo : QString()));
        m_klice << (known ? stored.at(row).Klic : 0);
    }
    layout->addWidget(grVyrCisla);

    // OK alone, in the middle: Esc leaves the numbers unconfirmed
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btOK = new QPushButton(QStringLiteral("&OK"), area);
    btOK->setAutoDefault(false);
    buttons->addWidget(btOK);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Enter moves on in the grid; the numbers are confirmed by the button
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    // Connected after the rows are filled, so that filling them does not recount item by item; the
    // direct call below sets the first count.
    connect(grVyrCisla, &QTableWidget::itemChanged, this, [this] { Recount(); });
    Recount();
    resize(320, 360);
    grVyrCisla->setFocus();
    grVyrCisla->setCurrentCell(0, 0);
}

// How many rows are written in of all: red while some are missing.
void TfmVyrCisla::Recount()
{
    // A row of blanks counts as missing, by the same trimmed test as in Zadana, so the counter
    // agrees with the list that will be returned. Two of five rows give "(2/5)" in red; a full
    // grid takes the dialog's own text colour again.
    int filled = 0;
    for (int row = 0; row < grVyrCisla->rowCount(); ++row)
        if (const QTableWidgetItem *item = grVyrCisla->item(row, 0); item && !item->text().trimmed().isEmpty())
            ++filled;
    laPocet->setText(QStringLiteral("Počet: (%1/%2)").arg(filled).arg(grVyrCisla->rowCount()));
    QPalette palette = laPocet->palette();
    palette.setColor(QPalette::WindowText,
                     filled == grVyrCisla->rowCount() ? this->palette().color(QPalette::WindowText) : QColor(Qt::red));
    laPocet->setPalette(palette);
}

void TfmVyrCisla::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Escape && shift == Qt::NoModifier) {
        key = 0;
        SetModalResult(mrCancel);
        return;
    }
    // The picker keys are used up here only when a Picker was given; otherwise they go on to the
    // base class, as does Esc with a modifier.
    const bool picker = (key == Qt::Key_F12 && shift == Qt::NoModifier) ||
                        (key == Qt::Key_Up && shift == Qt::ControlModifier);
    if (picker && Picker) {
        key = 0;
        takePicked(Picker());
        return;
    }
    TfmAbsDialog::OnKeyDown(key, shift);
}

// The chosen pieces fill the rows from the current one on, each an empty row, moving down while rows remain.
void TfmVyrCisla::takePicked(const QList<TZadaneVyrCislo> &picked)
{
    // currentRow is -1 when no cell is current, hence the lower bound. With three empty rows and
    // row 1 current, four picked pieces fill rows 1 and 2 and the other two are left out.
    int row = std::max(0, grVyrCisla->currentRow());
    for (const TZadaneVyrCislo &cislo : picked) {
        QTableWidgetItem *item = grVyrCisla->item(row, 0);
        if (item && item->text().trimmed().isEmpty()) {
            // The key is set together with the text, so that the row counts as a stored piece and
            // not as a new number.
            m_klice[row] = cislo.Klic;
            item->setText(cislo.VyrCislo);
        }
        if (row + 1 >= grVyrCisla->rowCount())
            break;
        ++row;
    }
    grVyrCisla->setCurrentCell(row, 0);
    Recount();
}

// Blank rows are left out, so an index in the result need not be a row number. A corrected text
// keeps the key of its row and stays tied to the same stored piece.
QList<TZadaneVyrCislo> TfmVyrCisla::Zadana() const
{
    QList<TZadaneVyrCislo> cisla;
    for (int row = 0; row < grVyrCisla->rowCount(); ++row) {
        const QTableWidgetItem *item = grVyrCisla->item(row, 0);
        const QString text = item ? item->text().trimmed() : QString();
        if (!text.isEmpty())
            cisla << TZadaneVyrCislo{text, m_klice.value(row)};
    }
    return cisla;
}

namespace {

// The pieces the item may take, marked in the list of the card's serial numbers; none on a cancel.
QList<TZadaneVyrCislo> VyberZUlozenych(TdmS &dm, const TVyrCislaPolozky &polozka, const QString &caption)
{
    const TVyberVyrCisel vyber = VyberVyrobnichCisel(dm, polozka, GetRunWorkDir());
    QList<QVariantList> rows;
    int count = 0;
    if (!SelectQueryRecords(caption, *dm.dbS(), vyber.Sql, vyber.Params, kVyberVyrCiselTable, {dm.taVyrCis}, false,
                            rows, count))
        return {};
    // Column 0 of a marked row is taken as the piece's key and column 2 as its number, so this
    // loop depends on the column order of vyber.Sql. Rows with fewer columns or a blank number are
    // skipped.
    QList<TZadaneVyrCislo> picked;
    for (const QVariantList &row : rows)
        if (row.size() > 2 && !row.at(2).toString().trimmed().isEmpty())
            picked << TZadaneVyrCislo{row.at(2).toString().trimmed(), row.at(0).toInt()};
    return picked;
}

} // namespace

int EnterVyrCislaDlg(const QString &caption, int rows, const QList<TZadaneVyrCislo> &stored,
                     QList<TZadaneVyrCislo> &cisla, const std::function<QList<TZadaneVyrCislo>()> &picker)
{
    FormPtr<TfmVyrCisla> form = TForm::Create<TfmVyrCisla>(caption, rows, stored);
    form->Picker = picker;
    if (const QWidget *main = MainForm())
        form->move(main->frameGeometry().center() - QPoint(form->width() / 2, form->height() / 2));
    // Any result other than mrOk is reported as mrCancel. The rows are read while the form still
    // exists, and after a cancel too, because the caller may still offer to save them.
    const int result = form->ShowModal() == mrOk ? mrOk : mrCancel;
    cisla = form->Zadana();
    return result;
}

void ZadaniVyrobnichCiselPolozky(TdmS &dm, const TVyrCislaPolozky &polozka, int pocet)
{
    const QString caption = QStringLiteral("Seznam výrobních čísel");
    QList<TZadaneVyrCislo> cisla;
    // The picker holds references to this function's arguments and caption; they outlive the form,
    // which is gone when the call returns.
    const int result = EnterVyrCislaDlg(QStringLiteral("Zadejte výrobní čísla"), pocet,
                                        UlozenaVyrobniCisla(dm, polozka), cisla, [&dm, &polozka, &caption] {
                                            return VyberZUlozenych(dm, polozka, caption);
                                        });
    if (result != mrOk) {
        // A number with key 0 was typed into a row without a stored piece. Without one, leaving
        // the dialog drops the changes with no question; with one, a Yes saves the whole list,
        // corrections of stored pieces included.
        const bool noveCislo = std::any_of(cisla.cbegin(), cisla.cend(), [](const auto &c) { return c.Klic == 0; });
        if (!noveCislo ||
            Messages().Show({MessageKind::Question, caption,
                             QStringLiteral("Zadaný počet výrobních čísel neodpovídá počtu položek.\r\nChcete je "
                                            "přesto uložit do seznamu výrobních čísel"),
                             MB_YESNO | MB_ICONQUESTION}) != IDYES)
            return;
    }
    QString error;
    // After OK the list is handed over even when it is empty, as when the user has cleared every
    // row.
    if (!UlozVyrobniCisla(dm, polozka, cisla, error))
        Messages().Show({MessageKind::Error, caption, QStringLiteral("Výrobní čísla se nepodařilo uložit.\n") + error,
                         MB_OK | MB_ICONERROR});
}
