#include "tests/support/StockProgram.h"

#include "stock/DataModS.h"
#include "stock/forms/SerialNumbersDialog.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/TfmSklOper.h"
#include "ledger/DataModL.h"

#include "ledger/DataModL.h"

#include "data/AgendaForms.h"
#include "ledger/DataModL.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

using SklOperSerialNumbers = StockProgram;

void snoExec(TdmS &dm, const QString &sql)
{
    dm.dbS()->ExecSQL(sql);
}

// A receipt QP0001 of 31 January 2005 and an issue QV0001 of 15 March 2005, each of three television sets
// of the warehouse HL, whose card gives one month of warranty on receipt and twenty-four on sale.
void snoStock(TdmS &dm)
{
    snoExec(dm, QStringLiteral("DELETE FROM LDOKLADY WHERE Agenda = 'SO'"));
    snoExec(dm, QStringLiteral("INSERT INTO LDOKLADY (Rada, Nazev, Agenda, TypDokladu, PristiCislo) VALUES "
                               "('QP', 'Příjemky', 'SO', 'N', '0002'), ('QV', 'Výdejky', 'SO', 'R', '0002')"));
    snoExec(dm, QStringLiteral("DELETE FROM SSKLADY"));
    snoExec(dm, QStringLiteral("INSERT INTO SSKLADY (Sklad, Nazev) VALUES ('HL', 'Hlavní')"));
    snoExec(dm, QStringLiteral("INSERT INTO SCENIK (Sklad, PolozkaSkladu, Nazev, ObvyklaZaruka, ZarukaProdej) "
                               "VALUES ('HL', 'TV', 'Televize', '1', '24')"));
    const struct
    {
        const char *Rada, *Typ;
        QDate Datum;
        int Klic;
    } docs[] = {{"QP", "N", QDate(2005, 1, 31), 11}, {"QV", "R", QDate(2005, 3, 15), 12}};
    for (const auto &d : docs) {
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SKLOPERH (DoklSRada, DoklSCislo, DokladS, Agenda, TypDokladu, "
                                         "Sklad, Prijem, KdyUskutUP, PocetPolozek) VALUES (?, '0001', ?, 'SO', ?, "
                                         "'HL', ?, ?, 1)"),
                          {QString::fromLatin1(d.Rada), QString(QString::fromLatin1(d.Rada) + QStringLiteral("0001")),
                           QString::fromLatin1(d.Typ), *d.Typ == 'N', d.Datum});
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO SKLOPERP (DoklSRada, DoklSCislo, Klic, Sklad, PolozkaSkladu, "
                                         "Text, Mnozstvi, ZaklJednVJedn) VALUES (?, '0001', ?, 'HL', 'TV', "
                                         "'Televize', 3, 1)"),
                          {QString::fromLatin1(d.Rada), d.Klic});
    }
    for (TFTable *table : {dm.taCenik, dm.taSklady, dm.taSklOperH, dm.taSklOperP})
        table->Refresh();
    dm.dmL().taDoklRady->Refresh();
}

// Writes the numbers into the first rows of the serial-number dialog once it shows, then confirms it or
// closes it; Rows receives how many rows it offered and Shown the numbers it showed.
struct SnoAnswer
{
    QStringList Write;
    bool Ok = true;
    int Rows = -1;
    QStringList Shown;
    QString Count; // the count label once the numbers are written
    bool CountRed = false;
};

void snoWhenDialog(SnoAnswer &answer)
{
    QTimer::singleShot(0, [&answer] {
        auto *dialog = qobject_cast<TfmVyrCisla *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Caption(), QStringLiteral("Zadejte výrobní čísla"));
        QTableWidget &grid = *dialog->grVyrCisla;
        answer.Rows = grid.rowCount();
        for (int row = 0; row < grid.rowCount(); ++row)
            if (!grid.item(row, 0)->text().isEmpty())
                answer.Shown << grid.item(row, 0)->text();
        for (int row = 0; row < answer.Write.size(); ++row)
            grid.item(row, 0)->setText(answer.Write.at(row));
        answer.Count = dialog->laPocet->text();
        answer.CountRed = dialog->laPocet->palette().color(QPalette::WindowText) == QColor(Qt::red);
        if (answer.Ok)
            dialog->btOK->click();
        else // the dialog has OK alone: Esc leaves it unconfirmed
            dialog->SetModalResult(mrCancel);
    });
}

QString snoPiece(TdmS &dm, const QString &vyrCislo)
{
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT COALESCE(DokladP, '') || '/' || COALESCE(ZarukaDoP, '') || '/' || "
                                     "COALESCE(DokladV, '') || '/' || COALESCE(ZarukaDoV, '') FROM SVYRCIS "
                                     "WHERE VyrCislo = ?"),
                      {vyrCislo})
        .toString();
}

} // namespace

// The command on a receipt and then on the issue of the same pieces: a row per piece, the stored numbers
// shown again, the warranty end from the card's warranty for the side; a dialog closed with new numbers
// asks before they are stored.
TEST_F(SklOperSerialNumbers, PiecesFollowTheReceiptAndTheIssue)
{
    inCompany("P", [&] {
        TdmS &dm = dmS();
        snoStock(dm);
        EXPECT_FALSE(OpenSklOper());
        auto *form = qobject_cast<TfmSklOper *>(FindSForm(QStringLiteral("TfmSklOper")));
        ASSERT_TRUE(form);
        form->show();
        QCoreApplication::processEvents();
        QAction *command = form->findChild<QAction *>(QStringLiteral("miVyrCis"));
        ASSERT_TRUE(command);
        EXPECT_EQ(command->text(), QStringLiteral("Zadání výrobních čísel"));

        const auto onItem = [&](const char *doklad) {
            ASSERT_TRUE(form->SelectRada(QString::fromLatin1(doklad).left(2)));
            EXPECT_TRUE(dm.taSklOperH->Locate(QStringLiteral("DoklSRada;DoklSCislo"),
                                              QVariantList{QString::fromLatin1(doklad).left(2), "0001"}));
            ASSERT_TRUE(form->TabChange(1));
            form->FDBGrid2->setFocus();
            QCoreApplication::processEvents();
            form->UpdateMenuItems();
        };

        const struct
        {
            const char *Name;
            const char *Doklad;
            QStringList Write;
            bool Ok;
            int Answer; // to the question of a closed dialog, 0 when none is asked
            QStringList Shown;
            const char *Piece1, *Piece3;
        } rows[] = {
            {"a receipt closed with new numbers, not stored", "QP0001", {"S1", "S2"}, false, IDNO, {}, "", ""},
            {"a receipt closed with new numbers, stored after all", "QP0001", {"S1", "S2"}, false, IDYES, {},
             "QP0001/28.02.2005//", ""},
            {"the receipt again shows them and adds the third", "QP0001", {"S1", "S2", "S3"}, true, 0, {"S1", "S2"},
             "QP0001/28.02.2005//", "QP0001/28.02.2005//"},
            {"a receipt closed and not stored after all", "QP0001", {"S1", "S2", "S3"}, false, 0,
             {"S1", "S2", "S3"}, "QP0001/28.02.2005//", "QP0001/28.02.2005//"},
            {"the issue of the received pieces", "QV0001", {"S1", "S2", "S3"}, true, 0, {},
             "QP0001/28.02.2005/QV0001/15.03.2007", "QP0001/28.02.2005/QV0001/15.03.2007"},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.Name);
            onItem(row.Doklad);
            ASSERT_TRUE(command->isEnabled());
            SnoAnswer answer;
            answer.Write = row.Write;
            answer.Ok = row.Ok;
            if (row.Answer)
                messages->Answer(row.Answer);
            snoWhenDialog(answer);
            command->trigger();
            EXPECT_EQ(answer.Rows, 3);
            EXPECT_EQ(answer.Shown, row.Shown);
            // the count of the numbers written of the pieces, red while some are missing
            EXPECT_EQ(answer.Count, QStringLiteral("Počet: (%1/3)").arg(row.Write.size()));
            EXPECT_EQ(answer.CountRed, row.Write.size() != 3);
            EXPECT_EQ(snoPiece(dm, QStringLiteral("S1")), QString::fromLatin1(row.Piece1));
            EXPECT_EQ(snoPiece(dm, QStringLiteral("S3")), QString::fromLatin1(row.Piece3));
            EXPECT_EQ(messages->PendingAnswers(), 0u);
        }
        form->Close();
    });
}
