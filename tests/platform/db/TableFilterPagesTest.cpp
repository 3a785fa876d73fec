#include "DbTestSupport.h"

namespace {
// A filter tested record by record on a table of many pages: the rows are read a page at a time and
// tested in memory, and those that pass come in the order of the index.
class TableFilterPages : public DbFixture
{
protected:
    // Rows whose amount is below their code where code % reject == 0; Czech names with blanks and
    // runs of equal keys.
    void fill(int rows, int reject)
    {
        createPeople(m_table);
        const QStringList names = {"Čáp", "cap", "Chrudoš", "", "Šimon", "žena", "CAP", "Hana"};
        storePeople(m_table, rows, [&](int i) {
            const int kod = (i * 7919) % rows;
            return PersonRow{kod, names[(i / 3) % names.size()], QString(), double(kod % reject == 0 ? kod - 1 : kod + 1)};
        });
    }
    static QStringList kody(TTable &t)
    {
        QStringList rows;
        for (t.First(); !t.Eof(); t.Next())
            rows << t.FieldByName("Kod")->AsString();
        return rows;
    }
    // The rows of the unfiltered order that pass.
    QStringList expected(int reject)
    {
        auto t = makeTable(m_table);
        t->SetIndexName("ixJmeno");
        t->Open();
        QStringList rows;
        for (const QString &kod : kody(*t))
            if (kod.toInt() % reject != 0)
                rows << kod;
        return rows;
    }
    std::unique_ptr<TTable> filtered(const QString &filter)
    {
        auto t = makeTable(m_table);
        t->SetIndexName("ixJmeno");
        t->SetFilter(filter);
        t->SetFiltered(true);
        t->Open();
        return t;
    }
    QString m_table = QStringLiteral("Osoby.DB");
};

struct PagesCase
{
    const char *name;
    int rows;
    int reject; // every reject-th code fails the filter
};
} // namespace

// Few rows passing are put in order in memory, many by the order's row ids: both meet the index's order,
// from the start and from the end.
TEST_F(TableFilterPages, PassingRowsKeepTheIndexOrder)
{
    const PagesCase cases[] = {
        {"no row passes", 3000, 1},
        {"few rows pass", 3000, 2},
        {"more rows pass than are sorted in memory", 10600, 50},
    };
    int n = 0;
    for (const PagesCase &c : cases) {
        SCOPED_TRACE(c.name);
        m_table = QStringLiteral("Stranky%1.DB").arg(++n);
        fill(c.rows, c.reject);
        const QStringList want = expected(c.reject);
        auto t = filtered(QStringLiteral("Castka > Kod"));
        EXPECT_EQ(t->RecordCount(), int(want.size()));
        EXPECT_EQ(kody(*t), want);
        t->Last();
        EXPECT_EQ(t->RecNo(), want.isEmpty() ? -1 : int(want.size()));
        if (!want.isEmpty()) {
            EXPECT_EQ(t->FieldByName("Kod")->AsString(), want.last());
            t->MoveBy(-(int(want.size()) / 2));
            EXPECT_EQ(t->FieldByName("Kod")->AsString(), want[want.size() - 1 - want.size() / 2]);
        }
    }
}

// The first row of a filter that SQL cannot take costs a statement per page of the table, not one per row.
TEST_F(TableFilterPages, TheFirstRowReadsPagesNotRows)
{
    constexpr int rows = 3000;
    fill(rows, 2);
    StatementCount statements(*db);
    auto t = filtered(QStringLiteral("Castka > Kod"));
    EXPECT_FALSE(t->Eof());
    // About one a page (rows / 512, each maybe prepared first on a server); one a row would be rows.
    EXPECT_LT(statements(), quint64(rows / 100));
}
