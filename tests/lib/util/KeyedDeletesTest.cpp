#include "lib/util/KeyedDeletes.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TTable.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// Two tables of the same rows, series in both cases of letters, null and blank ones, null numbers: one
// loses rows by the keys gathered, the other by each key's own DELETE. The rows left must be the same.
class KeyedDeletes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<TDatabase>(dir.filePath(QStringLiteral("data")));
        for (const char *name : {"GATHERED", "ONEBYONE"}) {
            TTable t(db.get());
            t.SetTableName(QLatin1String(name));
            t.FieldDefs().AddCode(QStringLiteral("Rada"), QStringLiteral("A10"));
            t.FieldDefs().AddCode(QStringLiteral("Cislo"), QStringLiteral("A10"));
            t.FieldDefs().AddCode(QStringLiteral("Klic"), QStringLiteral("I"));
            t.FieldDefs().AddCode(QStringLiteral("Text"), QStringLiteral("A20"));
            t.IndexDefs().Add(QStringLiteral("ixKlic"), QStringLiteral("Rada;Cislo;Klic"), TIndexOptions());
            t.CreateTable();
        }
        db->StartTransaction();
        int n = 0;
        for (const QVariant &rada : {QVariant(QStringLiteral("FV")), QVariant(QStringLiteral("fv")),
                                     QVariant(QStringLiteral("PO")), QVariant(QString()), QVariant(QStringLiteral(""))})
            for (int cislo = 0; cislo < (rada == QVariant(QStringLiteral("FV")) ? 700 : 120); ++cislo)
                for (int klic : {0, 1}) {
                    const QString text = QString::number(++n);
                    const QVariant number =
                        cislo % 50 == 7 ? QVariant() : QVariant(QStringLiteral("%1").arg(cislo, 4, 10, QLatin1Char('0')));
                    for (const char *table : {"GATHERED", "ONEBYONE"})
                        db->ExecSQL(QStringLiteral("INSERT INTO %1 (Rada, Cislo, Klic, Text) VALUES (?, ?, ?, ?)")
                                        .arg(QLatin1String(table)),
                                    {rada, number, klic, text});
                }
        db->Commit();
    }
    QStringList rows(const char *table)
    {
        TSqlStatement st(*db, QStringLiteral("SELECT Text FROM %1 ORDER BY Text").arg(QLatin1String(table)));
        QStringList texts;
        while (st.step())
            texts << st.column(0).toString();
        return texts;
    }

    QTemporaryDir dir;
    std::unique_ptr<TDatabase> db;
};

QVariant number(int cislo)
{
    return QStringLiteral("%1").arg(cislo, 4, 10, QLatin1Char('0'));
}

struct KeysCase
{
    const char *name;
    QStringList columns;
    std::function<std::vector<QVariantList>()> keys;
};

const KeysCase keysCases[] = {
    {"more keys of one series than one statement's list, out of order", {"Rada", "Cislo"},
     [] {
         std::vector<QVariantList> keys;
         for (int cislo = 699; cislo >= 0; cislo -= 1)
             if (cislo % 3 != 0)
                 keys.push_back({QStringLiteral("FV"), number(cislo)});
         return keys;
     }},
    {"series interleaved, a series by its letters' case, absent numbers", {"Rada", "Cislo"},
     [] {
         std::vector<QVariantList> keys;
         for (int cislo = 0; cislo < 90; ++cislo) {
             keys.push_back({QStringLiteral("PO"), number(cislo)});
             keys.push_back({QStringLiteral("fv"), number(cislo * 11)});
             keys.push_back({QStringLiteral("XX"), number(cislo)});
         }
         return keys;
     }},
    {"null and blank values, the same key twice", {"Rada", "Cislo"},
     [] {
         return std::vector<QVariantList>{{QVariant(QString()), number(1)},      {QStringLiteral(""), number(2)},
                                          {QStringLiteral("PO"), QVariant()},     {QStringLiteral("PO"), number(3)},
                                          {QStringLiteral("PO"), number(3)},      {QVariant(QString()), QVariant()},
                                          {QStringLiteral(""), QStringLiteral("")}};
     }},
    {"the lines of one key value, a number last", {"Klic", "Rada", "Cislo"},
     [] {
         std::vector<QVariantList> keys;
         for (int cislo = 0; cislo < 600; cislo += 2)
             keys.push_back({cislo % 4 == 0 ? 0 : 1, QStringLiteral("FV"), number(cislo)});
         return keys;
     }},
    {"whole keys, the number varying", {"Rada", "Cislo", "Klic"},
     [] {
         std::vector<QVariantList> keys;
         for (int cislo = 100; cislo < 130; ++cislo)
             keys.push_back({QStringLiteral("FV"), number(cislo), cislo % 2});
         keys.push_back({QStringLiteral("FV"), number(131), QVariant()});
         return keys;
     }},
};
} // namespace

TEST_F(KeyedDeletes, TheRowsLeftAreThoseEachKeysOwnDeleteLeaves)
{
    for (const KeysCase &kc : keysCases) {
        SCOPED_TRACE(kc.name);
        db->StartTransaction();
        const std::vector<QVariantList> keys = kc.keys();
        TKeyedDeletes gathered(*db, QStringLiteral("GATHERED"), kc.columns);
        for (const QVariantList &key : keys)
            gathered.Add(key);
        EXPECT_FALSE(gathered.Empty());
        const int deleted = gathered.Run();
        EXPECT_TRUE(gathered.Empty());
        QStringList terms;
        for (const QString &column : kc.columns)
            terms << column + QStringLiteral(" = ?");
        int oneByOne = 0;
        for (const QVariantList &key : keys)
            oneByOne += db->ExecSQL(
                QStringLiteral("DELETE FROM ONEBYONE WHERE %1").arg(terms.join(QStringLiteral(" AND "))), key);
        EXPECT_GT(oneByOne, 0);
        EXPECT_EQ(deleted, oneByOne);
        EXPECT_EQ(rows("GATHERED"), rows("ONEBYONE"));
        db->Rollback();
    }
}

TEST_F(KeyedDeletes, AKeyOfAnotherSizeIsRefused)
{
    TKeyedDeletes deletes(*db, QStringLiteral("GATHERED"), {QStringLiteral("Rada"), QStringLiteral("Cislo")});
    EXPECT_ANY_THROW(deletes.Add({QStringLiteral("FV")}));
    EXPECT_TRUE(deletes.Empty());
}
