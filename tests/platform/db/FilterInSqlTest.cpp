#include "DbTestSupport.h"

namespace {
// The same filter selected by the engine (the text alone) and record by record (a handler that accepts
// every record keeps the text from the engine): both must give the same records.
class FilterInSql : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createPeopleWith({
            {1, "Čáp", "Brno", 0.1 + 0.2},
            {2, "cap", "", 0.3},
            {3, "CAP", "Praha", 500},
            {4, "Chrudoš", "Brno", 500.0000000000001},
            {5, "", "Ostrava", -1},
            {6, "Hana", "Praha", 499.99},
            {7, "50% sleva", "Brno", 1e15},
            {8, "Čeněk", "", 0},
            {9, "h*", "Praha", 20},
        });
    }
    QStringList selected(const QString &filter, TFilterOptions options, bool recordByRecord)
    {
        auto t = makeTable();
        t->SetIndexName("ixJmeno");
        if (recordByRecord)
            t->SetOnFilterRecord([](TDataSet &, bool &accept) { accept = true; });
        t->SetFilterOptions(options);
        t->SetFilter(filter);
        t->SetFiltered(true);
        t->Open();
        QStringList kody = column(*t, "Kod");
        EXPECT_EQ(t->RecordCount(), kody.size());
        return kody;
    }
};

struct FilterCase
{
    const char *filter;
    TFilterOptions options;
};
} // namespace

TEST_F(FilterInSql, SelectsWhatTheRecordByRecordTestSelects)
{
    const FilterCase cases[] = {
        {"Castka = 0.3", {}},
        {"Castka <> 0.3", {}},
        {"Castka > 500", {}},
        {"Castka >= 500 and Castka < 1000", {}},
        {"Castka <= '499.99'", {}},
        {"Castka < 0 or Castka > 999999999", {}},
        {"not (Castka = 500)", {}},
        {"Mesto = ''", {}},
        {"Mesto <> ''", {}},
        {"Mesto IS NULL", {}},
        {"Mesto IS NOT NULL and not (Mesto = 'Brno')", {}},
        {"Jmeno = 'cap'", {}},
        {"Jmeno = 'c*'", {}},
        {"Jmeno <> 'C*'", {}},
        {"Jmeno = 'h*'", foNoPartialCompare},
        {"Jmeno = 'cap'", foCaseInsensitive},
        {"Jmeno > 'cap'", foCaseInsensitive},
        {"Jmeno <= 'Čáp'", foCaseInsensitive},
        {"Jmeno < 'ch'", {}},
        {"Jmeno LIKE 'C%'", {}},
        {"Jmeno LIKE '50_ %'", {}},
        {"Jmeno NOT LIKE '%a%'", {}},
        {"Jmeno LIKE 'c%'", foCaseInsensitive},
        {"Kod > 3 and (Mesto = 'Brno' or Castka = 500)", {}},
        {"Castka > Kod", {}},
    };
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.filter);
        const QString filter = QString::fromUtf8(c.filter);
        EXPECT_EQ(selected(filter, c.options, false), selected(filter, c.options, true));
    }
}
