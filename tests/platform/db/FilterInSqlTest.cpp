#include "DbTestSupport.h"

#include "platform/db/TFilterExpression.h"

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
    const char *name;
    const char *filter;
    TFilterOptions options;
    bool inSql; // whether the filter has an exact SQL form; else both runs test record by record
};

// Whether the filter goes to SQL, with the table's columns as the cursor names them.
bool hasSqlForm(const QString &filter, TFilterOptions options)
{
    const TFilterExpression expression =
        TFilterExpression::parse(filter, options.testFlag(foCaseInsensitive), options.testFlag(foNoPartialCompare));
    const auto columnOf = [](const QString &name) -> std::optional<TFilterExpression::SqlColumn> {
        using Kind = TFilterExpression::SqlColumn::Kind;
        const Kind kind = name == "Jmeno" || name == "Mesto"  ? Kind::Text
                          : name == "Kod" || name == "Castka" ? Kind::Number
                                                              : Kind::Other;
        return TFilterExpression::SqlColumn{name, kind};
    };
    QString sql;
    QVariantList params;
    return expression.toSql(columnOf, 1, sql, params);
}
} // namespace

TEST_F(FilterInSql, SelectsWhatTheRecordByRecordTestSelects)
{
    const FilterCase cases[] = {
        {"number equal to a sum that is not exact in binary", "Castka = 0.3", {}, true},
        {"number unequal", "Castka <> 0.3", {}, true},
        {"number above, near a value beyond 15 digits", "Castka > 500", {}, true},
        {"number interval", "Castka >= 500 and Castka < 1000", {}, true},
        {"number against a quoted literal", "Castka <= '499.99'", {}, true},
        {"or of two number tests", "Castka < 0 or Castka > 999999999", {}, true},
        {"not of a number test", "not (Castka = 500)", {}, true},
        {"text blank", "Mesto = ''", {}, true},
        {"text not blank", "Mesto <> ''", {}, true},
        {"text IS NULL", "Mesto IS NULL", {}, true},
        {"text IS NOT NULL and not equal", "Mesto IS NOT NULL and not (Mesto = 'Brno')", {}, true},
        {"name blank", "Jmeno = ''", {}, true},
        {"name above blank", "Jmeno > ''", foCaseInsensitive, true},
        {"text equal with case", "Jmeno = 'cap'", {}, true},
        {"text prefix", "Jmeno = 'c*'", {}, true},
        {"text not a prefix", "Jmeno <> 'C*'", {}, true},
        {"star taken as itself", "Jmeno = 'h*'", foNoPartialCompare, true},
        {"text equal without case", "Jmeno = 'cap'", foCaseInsensitive, false},
        {"Czech order: after cap", "Jmeno > 'cap'", foCaseInsensitive, true},
        {"Czech order: up to Čáp", "Jmeno <= 'Čáp'", foCaseInsensitive, true},
        {"Czech order: ch after h", "Jmeno > 'h'", foCaseInsensitive, true},
        {"Czech order: before d leaves ch out", "Jmeno < 'd'", foCaseInsensitive, true},
        {"ordering with case", "Jmeno < 'ch'", {}, false},
        {"LIKE prefix", "Jmeno LIKE 'C%'", {}, true},
        {"LIKE with one character and a percent sign", "Jmeno LIKE '50_ %'", {}, true},
        {"NOT LIKE", "Jmeno NOT LIKE '%a%'", {}, true},
        {"LIKE without case", "Jmeno LIKE 'c%'", foCaseInsensitive, false},
        {"and of or", "Kod > 3 and (Mesto = 'Brno' or Castka = 500)", {}, true},
        {"two fields", "Castka > Kod", {}, false},
    };
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString filter = QString::fromUtf8(c.filter);
        EXPECT_EQ(hasSqlForm(filter, c.options), c.inSql);
        EXPECT_EQ(selected(filter, c.options, false), selected(filter, c.options, true));
    }
}
