/*
 * Opens the agenda windows on real data and measures whether what they show fits, then checks
 * which panels, captions and bindings appear for each kind of company. The fixture stores one
 * voucher and one receivable directly in the tables, and the tests open a window by class name and
 * switch the company under it. Two shared checks do the measuring: one compares captions, grid
 * titles and dates with the widths they got, the other looks at the detail panel and its scroll
 * bars. Both need a shown window whose pending events have been run, which the opening and
 * switching helpers see to.
 */
#include "FormsFixture.h"
#include "tests/ledger/AccountingFixture.h"

#include "ledger/DataModC.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/forms/TfmCPokladna.h"

#include "app/dataforms/QFAbsDb.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "platform/db/TDatabase.h"
#include "platform/ui/TDataSetModel.h"
#include "platform/ui/TTabSet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <string_view>

namespace {

// The agenda windows of an open company with a voucher and a receivable of 1 210 Kč in them.
class WindowLayout : public FormsFixture
{
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // No field counts as read-only, so the edits are laid out and focused as for a user who
        // may write.
        context.IsFieldReadOnly = [](const TField &) { return false; };
        dmC = ConnectAccounting(context, *dm, dir.path());
        g->SetCompanyModule(TCompanyModule::C, dmC.get());
        dmC->SetSepThousand(true); // the user's default
        // The next number is 0002 because 0001 of both series is taken by the rows stored just
        // below.
        addRada(QStringLiteral("PO"), QStringLiteral("P"), QStringLiteral("0002"));
        addRada(QStringLiteral("PZ"), QStringLiteral("PZ"), QStringLiteral("0002"));
        // The row goes in with the table's events detached, so the joined number PO0001 is spelled
        // out beside its two parts.
        store(*dmC->taPokladna, {{"DoklRada", QStringLiteral("PO")},
                                 {"DoklCislo", QStringLiteral("0001")},
                                 {"Doklad", QStringLiteral("PO0001")},
                                 {"KdyVystaveno", QDate(2026, 12, 14)},
                                 {"SmerPlatby", QStringLiteral("P")},
                                 {"Text", QStringLiteral("Tržba")},
                                 {"CastkaVlastni", 1210.0}});
        // Total and own-currency total are both 1210; the layout test looks for CelkemVlastni in
        // the grid.
        store(*dmC->taPZ, {{"DokladS", QStringLiteral("PZ0001")},
                           {"DoklSRada", QStringLiteral("PZ")},
                           {"DoklSCislo", QStringLiteral("0001")},
                           {"KdyVystaveno", QDate(2026, 12, 14)},
                           {"SmerPlatby", QStringLiteral("P")},
                           {"Celkem", 1210.0},
                           {"CelkemVlastni", 1210.0}});
    }
    void TearDown() override
    {
        // Tests that already deleted their window are covered too, because the lookup then gives
        // null.
        for (const char *name : {"TfmCPokladna", "TfmCPZ", "TfmLAdresy", "TfmLDruhy"})
            delete FindLForm(QString::fromLatin1(name));
        if (g)
            g->SetCompanyModule(TCompanyModule::C, nullptr);
        dmC.reset();
        FormsFixture::TearDown();
    }

    static void store(TFTable &t, std::initializer_list<std::pair<const char *, QVariant>> values)
    {
        // The events are off from Append to Post so that the row is stored with just the values
        // given, and they are attached again before the table is used by a window.
        TStoreEvents events(t);
        events.DetachAll();
        t.Append();
        for (const auto &[name, value] : values)
            t.FieldByName(name)->SetValue(value);
        t.Post();
        events.AttachAll();
    }

    // Returns null when the window did not open or is not a TfmAbsDb, so callers assert on the
    // result before they use it. Pending events are run so that the layout is settled when a test
    // starts to measure.
    TfmAbsDb *open(const char *className)
    {
        OpenLForm(QString::fromLatin1(className));
        auto *form = qobject_cast<TfmAbsDb *>(FindLForm(QString::fromLatin1(className)));
        if (form) {
            form->show();
            QCoreApplication::processEvents();
        }
        return form;
    }

    // Changes the open company's kind and tells the window.
    void changeFirma(TfmAbsDb &form, const char *typOrganizace)
    {
        // Opening the company changes the data only; the window rearranges itself in
        // OnFirmaChanged. The events are run last, so that widths read afterwards belong to the
        // new arrangement.
        openFirma(QString::fromLatin1(typOrganizace), true);
        form.OnFirmaChanged();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TdmC> dmC;
};

// The text a caption shows, without its accelerator mark.
QString shownText(const QString &caption)
{
    // A doubled mark stands for a real ampersand, so it is parked as a control character while the
    // single marks are removed and then put back. "Dok&lad" becomes "Doklad" and "A && B" becomes
    // "A & B"; removing the single marks first would lose both characters of the pair.
    QString text = caption;
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(
        QLatin1Char('\x01'), QLatin1Char('&'));
}

// Every caption the window shows fits its width in the window's font; each word of a grid's title fits
// its column, and a date in a grid or an edit is shown whole.
void expectNothingCut(QWidget &form)
{
    // Labels with markup are left out because the width of their source says nothing about the
    // width shown, and wrapping labels because they may continue on the next line. The test for a
    // leading "<" catches markup in labels whose format is not set to rich text outright.
    for (QLabel *label : form.findChildren<QLabel *>()) {
        if (!label->isVisibleTo(&form) || label->textFormat() == Qt::RichText || label->wordWrap() ||
            label->text().startsWith(QLatin1Char('<')))
            continue;
        // The label's own margins take space from the text, so they count towards the width it
        // needs.
        const int needed = label->fontMetrics().horizontalAdvance(shownText(label->text())) +
                           label->contentsMargins().left() + label->contentsMargins().right();
        // A non-fatal check lets one run report every cut caption of the window instead of the
        // first alone.
        EXPECT_GE(label->width(), needed) << label->objectName().toStdString() << " \""
                                          << label->text().toStdString() << "\"";
    }
    for (QAbstractButton *button : form.findChildren<QAbstractButton *>()) {
        // A button without text has no caption to cut.
        if (!button->isVisibleTo(&form) || button->text().isEmpty())
            continue;
        // Frame and padding are not counted, so this is the least width a button needs, not a
        // comfortable one.
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(shownText(button->text())))
            << button->objectName().toStdString() << " \"" << button->text().toStdString() << "\"";
    }
    for (TFDBGrid *grid : form.findChildren<TFDBGrid *>()) {
        // A grid with no data model has no columns to measure.
        if (!grid->isVisibleTo(&form) || !grid->DataModel())
            continue;
        QHeaderView *header = grid->horizontalHeader();
        for (int i = 0; i < grid->DataModel()->columnCount(); ++i) {
            const QString title = grid->DataModel()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            // Single words are measured and not the whole title, so a title may be wider than its
            // column as long as it can break at a space. "Datum splatnosti" needs a column wider
            // than "splatnosti", not wider than both words.
            for (const QString &word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                EXPECT_GT(header->sectionSize(i), header->fontMetrics().horizontalAdvance(word))
                    << grid->objectName().toStdString() << " \"" << title.toStdString() << "\"";
            // Cells are drawn in the grid's font, so the date is measured with that one and not
            // with the header's. The sample has ten characters, two digits each for day and month,
            // which is the longest form of such a date.
            if (const TField *field = grid->DataModel()->ColumnField(i); field && field->DataType() == ftDate)
                EXPECT_GT(header->sectionSize(i), grid->fontMetrics().horizontalAdvance(QStringLiteral("14.12.2026")))
                    << grid->objectName().toStdString() << " \"" << title.toStdString() << "\"";
        }
    }
    for (TFDBEdit *edit : form.findChildren<TFDBEdit *>()) {
        // An edit not bound to a field has no data type to test.
        if (!edit->isVisibleTo(&form) || !edit->Field())
            continue;
        if (edit->Field()->DataType() == ftDate)
            EXPECT_GT(edit->width(), edit->fontMetrics().horizontalAdvance(QStringLiteral("14.12.2026")))
                << edit->objectName().toStdString();
    }
}

// Checks the detail panel in two stages: the first two expectations compare planned sizes and hold
// on a screen of any width, while the scroll bars are looked at only if the window really got its
// design width.
void expectDetailWhole(TfmAbsDb &form)
{
    QCoreApplication::processEvents();
    EXPECT_GE(form.DetailHeight(), form.DefaultDetailHeight());
    // The default width has to cover the width the form works out for its own content, even where
    // the screen then makes the window narrower.
    EXPECT_GE(form.DesignWidth(), form.FittedFormWidth(0));
    // A screen narrower than the window's default width (the test platform's is 800 px) leaves it narrower.
    if (form.FormRect().width() < form.DesignWidth())
        return;
    // The message puts the height the detail has beside the height it asks for, so that a failure
    // shows how many pixels are lacking.
    EXPECT_FALSE(form.ScrollBox1->verticalScrollBar()->isVisible())
        << "detail " << form.DetailHeight() << " px, needs " << form.DetailPanel()->minimumSizeHint().height();
    EXPECT_FALSE(form.ScrollBox1->horizontalScrollBar()->isVisible())
        << "window " << form.width() << " px, the detail needs " << form.DetailPanel()->minimumSizeHint().width();
}

// One window of the parameterized test. A null amountField means that no amount is looked up in
// its grid.
struct WindowRow
{
    const char *className;
    const char *amountField; // of its grid, stored 1210
};

// The class name also becomes part of the test's name, so each may stand here once. The last two
// windows get no record from this fixture and have no amount to compare.
const WindowRow kWindows[] = {
    {"TfmCPokladna", "CastkaVlastni"},
    {"TfmCPZ", "CelkemVlastni"},
    {"TfmLAdresy", nullptr},
    {"TfmLDruhy", nullptr},
};

class AgendaWindowLayout : public WindowLayout, public testing::WithParamInterface<WindowRow>
{
};

} // namespace

// At its default size a window shows its detail whole, cuts no caption, and its grid shows amounts by
// their display format; the same when it is opened again.
TEST_P(AgendaWindowLayout, OpensWholeWithAmountsInTheirFormat)
{
    const WindowRow &row = GetParam();
    // The second round opens the window after a first one was shown and closed, so that anything
    // the first left behind would show in its sizes or formats.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        TfmAbsDb *form = open(row.className);
        ASSERT_TRUE(form);
        // Only the combined view has grid and detail together; in another mode there is no detail
        // height to compare.
        if (form->GetViewMode() == TfmAbsDb::vmCombined)
            expectDetailWhole(*form);
        expectNothingCut(*form);
        if (row.amountField) {
            TFDBGrid &grid = *form->FDBGrid1;
            TDataSet &data = *grid.DataSet();
            // The field speaks for the current record and the model for row 0, so the dataset is
            // moved to its first record to make both the same one.
            data.First();
            const TField *field = data.FieldByName(row.amountField);
            // The stored 1210.0 shows as 1 210,00: a no-break space between thousands, as switched
            // on in SetUp, a decimal comma and two places.
            EXPECT_EQ(field->DisplayText(), QStringLiteral("1\u00a0210,00"));
            // The column is found by the field it shows and not by its title. It stays -1 if the
            // grid has no such column, and the assertion stops the test before that is used as an
            // index.
            int column = -1;
            for (int i = 0; i < grid.DataModel()->columnCount(); ++i)
                if (grid.DataModel()->ColumnField(i) == field)
                    column = i;
            ASSERT_GE(column, 0);
            EXPECT_EQ(grid.DataModel()->data(grid.DataModel()->index(0, column)).toString(),
                      QStringLiteral("1\u00a0210,00"));
        }
        form->close();
        // The window is looked up again instead of deleting form, because closing may already have
        // removed it.
        delete FindLForm(QString::fromLatin1(row.className));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, AgendaWindowLayout, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<WindowRow> &info) {
                             // googletest accepts only letters, digits and underscores in such a
                             // name, which the class names satisfy.
                             return std::string(info.param.className);
                         });

// A household keeps its cash in the simple header with its own captions; a switch to a company with
// books and back changes the editor in the open window.
TEST_F(WindowLayout, AHouseholdsCashDeskShowsItsOwnHeader)
{
    auto *form = qobject_cast<TfmCPokladna *>(open("TfmCPokladna"));
    ASSERT_TRUE(form);
    // Gives false for a hidden widget and for one that does not exist, so a negative expectation
    // does not tell the two apart.
    const auto shown = [form](const char *name) {
        auto *widget = form->findChild<QWidget *>(QString::fromLatin1(name));
        return widget && widget->isVisibleTo(form);
    };
    // The household comes first and last, so the switch is tested in both directions in one
    // window.
    for (const char *kind : {"H", "P", "H"}) {
        SCOPED_TRACE(kind);
        changeFirma(*form, kind);
        // The view compares the characters; a plain == on the two pointers would compare
        // addresses.
        const bool household = std::string_view(kind) == "H";
        EXPECT_EQ(shown("ScrollBoxDU"), household);
        EXPECT_EQ(shown("paStandard"), !household);
        EXPECT_EQ(shown("TabSet1"), !household);
        // The pair sign, caption and all, belongs to double entry only.
        EXPECT_EQ(shown("paParZnak"), std::string_view(kind) == "P");
        EXPECT_EQ(form->Caption(), household ? QStringLiteral("Hotovost") : QStringLiteral("Pokladna"));
        expectDetailWhole(*form);
        expectNothingCut(*form);
    }
    // The loop ended with the household, so its header is the one on screen and filtering by
    // visibility keeps just the captions a user sees.
    QStringList captions;
    for (QLabel *label : form->findChild<QWidget *>(QStringLiteral("ScrollBoxDU"))->findChildren<QLabel *>())
        if (label->isVisibleTo(form) && !label->text().trimmed().isEmpty())
            captions << label->text();
    // The captions are compared as stored, with accelerator marks and outer spaces, so moving a
    // mark to another letter fails the test too.
    for (const char *caption : {"Dok&lad", " Da&tum", "Uhra&z. doklad", "D&ruh", "Te&xt", "&Firma", "Č&ástka",
                                "Místo", "Činnost", "Osoba", "Skupina"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
    QStringList groups;
    // Groups are collected whether visible or not; only their presence in the household's panel
    // counts.
    for (QGroupBox *group : form->findChild<QWidget *>(QStringLiteral("ScrollBoxDU"))->findChildren<QGroupBox *>())
        groups << group->title();
    EXPECT_TRUE(groups.contains(QStringLiteral(" Hotovost "))) << groups.join(u'|').toStdString();
    // No VAT, posting or firm address in it; the foreign currency only where other currencies are kept.
    for (const char *name : {"fedDatumDPH", "fedZpusUctovani", "fedUcetMD", "fedFirmaUlice"})
        EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("ScrollBoxDU"))->findChild<QWidget *>(
            QString::fromLatin1(name)))
            << name;
    EXPECT_FALSE(shown("paMenaH"));
    EXPECT_FALSE(shown("laVlastniMenaH"));
    // The household's edits show the voucher.
    TFDBEdit *doklad = form->findChild<TFDBEdit *>(QStringLiteral("fedDokladH"));
    ASSERT_TRUE(doklad);
    EXPECT_EQ(doklad->DataField(), QStringLiteral("Doklad"));
    // In spite of its name this edit is bound to Sloupec and not to an account field.
    EXPECT_EQ(form->findChild<TFDBEdit *>(QStringLiteral("fedUcetH"))->DataField(), QStringLiteral("Sloupec"));
}

// The receivables window shows a company's record in its designed detail and a household's plan in its
// own simple one; the VAT and currency tabs come with other currencies, and the focus leaves the panel
// that goes.
TEST_F(WindowLayout, TheReceivablesDetailFollowsTheKindOfBooksAndTheCurrencies)
{
    // The base class is enough here, because everything specific to the window is reached by
    // object name.
    auto *form = qobject_cast<TfmAbsDb *>(open("TfmCPZ"));
    ASSERT_TRUE(form);
    const auto shown = [form](const char *name) {
        auto *widget = form->findChild<QWidget *>(QString::fromLatin1(name));
        return widget && widget->isVisibleTo(form);
    };
    // A missing edit gives "(none)", so a comparison fails with a readable text instead of
    // following a null pointer.
    const auto fieldOf = [form](const char *name) {
        auto *edit = form->findChild<TFDBEdit *>(QString::fromLatin1(name));
        return edit ? edit->DataField() : QStringLiteral("(none)");
    };
    // The three kinds give three pictures: H shows the simple panel alone, P the designed detail
    // with paPU and the pair sign, and J the designed detail without those two. VAT is shown for P
    // and J.
    for (const char *kind : {"H", "P", "J"}) {
        SCOPED_TRACE(kind);
        changeFirma(*form, kind);
        const bool household = std::string_view(kind) == "H";
        EXPECT_EQ(shown("ScrollBoxDU"), household);
        EXPECT_EQ(shown("paStandard"), !household);
        EXPECT_EQ(shown("paPU"), std::string_view(kind) == "P");
        EXPECT_EQ(shown("paParZnak"), std::string_view(kind) == "P");
        // no currency tabs or panels without other currencies
        EXPECT_FALSE(shown("TabSetDPHCizi"));
        EXPECT_FALSE(shown("paMena2"));
        EXPECT_FALSE(shown("paCiziMeny"));
        EXPECT_EQ(shown("paDPH"), !household);
        expectDetailWhole(*form);
        expectNothingCut(*form);
    }
    QStringList captions;
    // Visibility is not asked here, because the loop ended with J and the household's panel is
    // hidden by now.
    for (QLabel *label : form->findChild<QWidget *>(QStringLiteral("ScrollBoxDU"))->findChildren<QLabel *>())
        if (!label->text().trimmed().isEmpty())
            captions << label->text();
    for (const char *caption : {"Dok&lad", "Var.sym.", "Da&tum zápisu", "Datum splatnosti", "D&ruh", "Te&xt",
                                "&Firma", "Místo", "Činnost", "Osoba", "Č&ástka ", "Uhrazeno"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
    EXPECT_EQ(fieldOf("fedDokladH"), QStringLiteral("DokladS"));
    EXPECT_EQ(fieldOf("fedStrediskoH"), QStringLiteral("Stredisko"));
    EXPECT_EQ(fieldOf("fedUhrazVlastniH"), QStringLiteral("UhrazVlastni"));
    EXPECT_EQ(fieldOf("fedCastkaVlastni"), QStringLiteral("CelkemVlastni"));
    EXPECT_EQ(fieldOf("fedSouvisejiciDoklad"), QStringLiteral("SouvisejiciDoklad"));

    // The setting is written past the dataset, so taFirma must be refreshed before the window is
    // told; in the other order the window would still read the old value.
    dmC->dbS()->ExecSQL(QStringLiteral("UPDATE LFIRMA SET PouzitCiziMeny = 1"));
    dm->taFirma->Refresh();
    form->OnFirmaChanged();
    QCoreApplication::processEvents();
    // Fatal, because the steps below work with these tabs.
    ASSERT_TRUE(shown("TabSetDPHCizi"));
    EXPECT_TRUE(shown("paDPH"));
    EXPECT_FALSE(shown("paCiziMeny"));
    auto *tabs = form->findChild<TTabSet *>(QStringLiteral("TabSetDPHCizi"));
    ASSERT_TRUE(tabs);
    // QApplication reports a focus widget only for the active window, so the window is activated
    // before the focus is checked.
    form->activateWindow();
    // The focus is put into the panel that the next tab hides, which makes its move to the other
    // panel observable.
    form->findChild<QWidget *>(QStringLiteral("fedDPHz"))->setFocus();
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(shown("paCiziMeny"));
    EXPECT_FALSE(shown("paDPH"));
    EXPECT_EQ(QApplication::focusWidget(), form->findChild<QWidget *>(QStringLiteral("fedKurz")));
    EXPECT_EQ(fieldOf("fedCastka"), QStringLiteral("Celkem"));
    tabs->setCurrentIndex(0);
    // Going back puts the focus on fedDatumDPH and not on fedDPHz, where it was when the panel was
    // left.
    EXPECT_EQ(QApplication::focusWidget(), form->findChild<QWidget *>(QStringLiteral("fedDatumDPH")));
    expectNothingCut(*form);
    // The same panel was hidden for the household in the loop above; with other currencies
    // switched on it has to appear.
    changeFirma(*form, "H");
    EXPECT_TRUE(shown("paMena2"));
}

// Enter moves through the household's header as the household enters a voucher.
TEST_F(WindowLayout, EnterInTheHouseholdHeaderGoesOnWithTheVoucher)
{
    auto *form = qobject_cast<TfmCPokladna *>(open("TfmCPokladna"));
    ASSERT_TRUE(form);
    changeFirma(*form, "H");
    TFTable &t = *dmC->taPokladna;
    // Two more vouchers of kind NAK: 0002 has an empty firm, 0003 a firm code that is not in the
    // address book. The fixture's 0001 has no kind at all, which gives the third case.
    for (const auto &[cislo, firma] : {std::pair{"0002", ""}, std::pair{"0003", "NEZNAMA"}})
        store(t, {{"DoklRada", QVariant(QStringLiteral("PO"))},
                  {"DoklCislo", QVariant(QString::fromLatin1(cislo))},
                  {"Doklad", QVariant(QStringLiteral("PO") + QString::fromLatin1(cislo))},
                  {"Druh", QVariant(QStringLiteral("NAK"))},
                  {"Firma", QVariant(QString::fromLatin1(firma))}});
    // Calls the edit's Enter handler directly on the located voucher and returns the name of the
    // widget it chose. An empty result means that the handler chose none; a missing edit or
    // handler gives the same, so the non-empty expectations are the ones that prove a handler is
    // there.
    const auto next = [&](const char *doklad, const char *from) -> QString {
        EXPECT_TRUE(t.Locate(QStringLiteral("Doklad"), QString::fromLatin1(doklad)));
        auto *edit = form->findChild<TFDBEdit *>(QString::fromLatin1(from));
        QWidget *target = nullptr;
        if (edit && edit->OnKeyEnterPress)
            edit->OnKeyEnterPress(edit, target);
        return target ? target->objectName() : QString();
    };
    // A kind and no firm or a known one: on to the text, the amount and the breakdown.
    EXPECT_EQ(next("PO0002", "fedDruhH"), QStringLiteral("fedTextH"));
    EXPECT_EQ(next("PO0002", "fedFirmaH"), QStringLiteral("fedCastkaVlastniH"));
    EXPECT_EQ(next("PO0002", "fedCastkaVlastniH"), QStringLiteral("fedStrediskoH"));
    // A firm the address book does not know stays for its name; without a kind the order is the form's.
    EXPECT_EQ(next("PO0003", "fedFirmaH"), QString());
    EXPECT_EQ(next("PO0001", "fedDruhH"), QString());
    EXPECT_EQ(next("PO0001", "fedCastkaVlastniH"), QString());
}
