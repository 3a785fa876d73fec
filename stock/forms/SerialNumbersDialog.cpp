#include "stock/forms/SerialNumbersDialog.h"

#include "app/QFMain.h"
#include "platform/ui/MessageService.h"

#include <QHBoxLayout>
#include <QHeaderView>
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
    // the stored pieces all show, even when the item now holds fewer
    const int count = std::max(rows, static_cast<int>(stored.size()));
    grVyrCisla = new QTableWidget(count, 1, area);
    grVyrCisla->setObjectName(QStringLiteral("grVyrCisla"));
    grVyrCisla->setHorizontalHeaderLabels({QStringLiteral("Výrobní číslo")});
    grVyrCisla->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < count; ++row) {
        const bool known = row < stored.size();
        grVyrCisla->setItem(row, 0, new QTableWidgetItem(known ? stored.at(row).VyrCislo : QString()));
        m_klice << (known ? stored.at(row).Klic : 0);
    }
    layout->addWidget(grVyrCisla);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btOK = new QPushButton(QStringLiteral("OK"), area);
    auto *btStorno = new QPushButton(QStringLiteral("Storno"), area);
    btOK->setAutoDefault(false);
    btStorno->setAutoDefault(false);
    buttons->addWidget(btOK);
    buttons->addWidget(btStorno);
    layout->addLayout(buttons);
    // Enter moves on in the grid; the numbers are confirmed by the button
    CancelButton = btStorno;
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btStorno, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    resize(320, 360);
    grVyrCisla->setFocus();
    grVyrCisla->setCurrentCell(0, 0);
}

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

int EnterVyrCislaDlg(const QString &caption, int rows, const QList<TZadaneVyrCislo> &stored,
                     QList<TZadaneVyrCislo> &cisla)
{
    FormPtr<TfmVyrCisla> form = TForm::Create<TfmVyrCisla>(caption, rows, stored);
    if (const QWidget *main = MainForm())
        form->move(main->frameGeometry().center() - QPoint(form->width() / 2, form->height() / 2));
    const int result = form->ShowModal() == mrOk ? mrOk : mrCancel;
    cisla = form->Zadana();
    return result;
}

void ZadaniVyrobnichCiselPolozky(TdmS &dm, const TVyrCislaPolozky &polozka, int pocet)
{
    const QString caption = QStringLiteral("Seznam výrobních čísel");
    QList<TZadaneVyrCislo> cisla;
    const int result =
        EnterVyrCislaDlg(QStringLiteral("Zadejte výrobní čísla"), pocet, UlozenaVyrobniCisla(dm, polozka), cisla);
    if (result != mrOk) {
        const bool noveCislo = std::any_of(cisla.cbegin(), cisla.cend(), [](const auto &c) { return c.Klic == 0; });
        if (!noveCislo ||
            Messages().Show({MessageKind::Question, caption,
                             QStringLiteral("Zadaný počet výrobních čísel neodpovídá počtu položek.\r\nChcete je "
                                            "přesto uložit do seznamu výrobních čísel"),
                             MB_YESNO | MB_ICONQUESTION}) != IDYES)
            return;
    }
    QString error;
    if (!UlozVyrobniCisla(dm, polozka, cisla, error))
        Messages().Show({MessageKind::Error, caption, QStringLiteral("Výrobní čísla se nepodařilo uložit.\n") + error,
                         MB_OK | MB_ICONERROR});
}
