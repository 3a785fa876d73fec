/*
 * Feeds ParseTableDefs with texts of table definitions and checks either the resulting TTableDef
 * values or the reported fault. A good text covers the clauses, and a second one covers the field
 * codes. A list of spoilt texts then pairs each fault with the line that the ETableDefError must
 * name. The texts have a strict layout: the language driver stands first, a table heading starts
 * at the margin, its clauses are indented by two blanks and continuation lines by six.
 */
#include "data/schema/TableDefParser.h"

#include <gtest/gtest.h>

namespace {

// The first driver line holds for the whole text, and First.DB overrides it with its own.
// Second.DB has neither a driver nor a block size, so the test can see what it inherits and what
// stays at zero. Field and index lists run over two lines to cover continuation.
const char *const kGoodText = R"(
Language driver "anczechw".

# Listed out of order on purpose: the answer follows the steps.
`Second.DB` (step 2 of 2) — table without key.
  Fields (2): 1 `Text` A20 · 2 `Memo` M40.
  No primary key and no index.

`First.DB` (step 1 of 2) — catalogue item.
  Language driver "DBWINUS0".
  Index block size 16384.
  Fields (6): 1 `EStore` A4 · 2 `ItemID` I · 3 `Name` A65 · 4 `Price` $ ·
      5 `Added` TS · 6 `CatalogueNumber` A25.
  Primary key: `EStore` + `ItemID`.
  Secondary indexes: `Pracovni docasny index` on `Name` + `Added` (DM; id 257); `ixCat` on `CatalogueNumber` (UMC; id 256);
      `Name` on `Name` (M; id 3).
  Validity check on `CatalogueNumber`: required; default value "0".
  Binary order: `EStore` + `CatalogueNumber`.
)";

TEST(ParseTableDefs, ReadsEveryClauseAndAnswersInStepOrder)
{
    const std::vector<TTableDef> tables = ParseTableDefs(QString::fromUtf8(kGoodText));
    ASSERT_EQ(tables.size(), 2u);

    // First.DB is written second in the text but is step 1 of 2, so it must come first in the
    // answer.
    const TTableDef &first = tables[0];
    EXPECT_EQ(first.name, QStringLiteral("First.DB"));
    EXPECT_EQ(first.description, QStringLiteral("catalogue item"));
    EXPECT_EQ(first.step, 1);
    EXPECT_EQ(first.languageDriver, QStringLiteral("DBWINUS0"));
    EXPECT_EQ(first.indexBlockSize, 16384);
    ASSERT_EQ(first.fields.size(), 6u);
    EXPECT_EQ(first.fields[3].name, QStringLiteral("Price"));
    EXPECT_EQ(first.fields[3].type, TFieldCode::Money);
    EXPECT_EQ(first.fields[4].type, TFieldCode::Timestamp);
    // code() puts the type letter and the size together again, so A25 comes back as it was
    // written.
    EXPECT_EQ(first.fields[5].code(), QStringLiteral("A25"));
    EXPECT_EQ(first.primaryKey, QStringList({QStringLiteral("EStore"), QStringLiteral("ItemID")}));

    ASSERT_EQ(first.indexes.size(), 3u);
    // A name between backquotes may contain blanks. The options DM mean descending and maintained,
    // and a letter that is not given must leave its flag false.
    const TTableIndexDef &blanks = first.indexes[0];
    EXPECT_EQ(blanks.name, QStringLiteral("Pracovni docasny index"));
    EXPECT_EQ(blanks.fields, QStringList({QStringLiteral("Name"), QStringLiteral("Added")}));
    EXPECT_TRUE(blanks.descending && blanks.maintained);
    EXPECT_FALSE(blanks.unique || blanks.caseInsensitive);
    EXPECT_EQ(blanks.id, 257);
    // UMC sets unique, maintained and case-insensitive together.
    const TTableIndexDef &unique = first.indexes[1];
    EXPECT_TRUE(unique.unique && unique.maintained && unique.caseInsensitive);
    EXPECT_FALSE(unique.descending);
    // The id is taken from the text as it stands. Here 3 is also the number of the field Name that
    // the index is on.
    EXPECT_EQ(first.indexes[2].id, 3);

    ASSERT_TRUE(first.check.has_value());
    EXPECT_EQ(first.check->field, QStringLiteral("CatalogueNumber"));
    EXPECT_EQ(first.check->defaultValue, QStringLiteral("0"));
    EXPECT_EQ(first.binaryOrder, (QStringList{QStringLiteral("EStore"), QStringLiteral("CatalogueNumber")}));
    // A limit that the clause does not mention stays unset, which differs from an empty value.
    EXPECT_FALSE(first.check->minimum.has_value());
    // The word "required" in the check clause sets the flag on the field itself. The lookup by a
    // lower-case name also shows that field() ignores case.
    EXPECT_TRUE(first.field(QStringLiteral("cataloguenumber"))->required);
    EXPECT_FALSE(first.field(QStringLiteral("Name"))->required);

    const TTableDef &second = tables[1];
    // With no driver line of its own the table takes the one from the top of the text.
    EXPECT_EQ(second.languageDriver, QStringLiteral("anczechw"));
    EXPECT_TRUE(second.primaryKey.isEmpty());
    EXPECT_TRUE(second.indexes.empty());
    // Zero stands for a table without a key, which has no index blocks.
    EXPECT_EQ(second.indexBlockSize, 0);
    EXPECT_EQ(second.fields[1].type, TFieldCode::Memo);
    EXPECT_EQ(second.fields[1].size, 40);
}

TEST(ParseTableDefs, ReadsEveryFieldCode)
{
    const std::vector<TTableDef> tables =
        ParseTableDefs(QStringLiteral("`T.DB` (step 1 of 1) — all codes.\n"
                                      "  Language driver \"anczech\".\n"
                                      "  Fields (10): 1 `a` A255 · 2 `b` N · 3 `c` $ · 4 `d` S · 5 `e` I · 6 `f` D · 7 "
                                      "`g` T · 8 `h` TS · 9 `i` L · 10 `j` M1.\n"
                                      "  No primary key and no index.\n"));
    // The types are in the order of the fields in the text, because the loop below compares them
    // by position.
    const std::vector<TFieldCode> expected = {
        TFieldCode::Alpha, TFieldCode::Number, TFieldCode::Money,     TFieldCode::Short,   TFieldCode::Long,
        TFieldCode::Date,  TFieldCode::Time,   TFieldCode::Timestamp, TFieldCode::Logical, TFieldCode::Memo};
    // at() throws if no table came back, and the size is asserted before the loop indexes both
    // vectors.
    ASSERT_EQ(tables.at(0).fields.size(), expected.size());
    QStringList codes;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(tables[0].fields[i].type, expected[i]) << i;
        codes << tables[0].fields[i].code();
    }
    // Only Alpha and Memo carry a size. The other codes must come back as bare letters, without a
    // zero after them.
    EXPECT_EQ(codes.join(QLatin1Char(' ')), QStringLiteral("A255 N $ S I D T TS L M1"));
}

// One faulty text, with what is wrong in it and where the parser has to report it.
struct TBadText
{
    const char *what;
    const char *text;
    // Counted from 1. A fault within a clause is reported on the line of that clause, while one
    // that shows only when the whole table is known is reported on the table's heading.
    int line;
};

// A valid one-table folder is "`T.DB` (step 1 of 1)\n" + the clauses below; each case spoils one thing.
#define HEAD "Language driver \"anczechw\".\n`T.DB` (step 1 of 1) — t.\n  Index block size 4096.\n"
const TBadText kBadTexts[] = {
    {"empty text", "\n# nothing\n", 1},
    {"unknown field code", HEAD "  Fields (2): 1 `a` A5 · 2 `b` X.\n  Primary key: `a`.\n", 4},
    {"alpha too wide", HEAD "  Fields (1): 1 `a` A256.\n  Primary key: `a`.\n", 4},
    {"alpha without size", HEAD "  Fields (1): 1 `a` A.\n  Primary key: `a`.\n", 4},
    {"memo too big", HEAD "  Fields (2): 1 `a` A5 · 2 `m` M241.\n  Primary key: `a`.\n", 4},
    {"field count differs", HEAD "  Fields (3): 1 `a` A5 · 2 `b` I.\n  Primary key: `a`.\n", 4},
    {"field numbers skip", HEAD "  Fields (2): 1 `a` A5 · 3 `b` I.\n  Primary key: `a`.\n", 4},
    {"duplicate field", HEAD "  Fields (2): 1 `a` A5 · 2 `A` I.\n  Primary key: `a`.\n", 4},
    {"missing final period", HEAD "  Fields (1): 1 `a` A5\n  Primary key: `a`.\n", 4},
    {"key field unknown", HEAD "  Fields (1): 1 `a` A5.\n  Primary key: `b`.\n", 2},
    {"memo in key",
     HEAD "  Fields (2): 1 `a` A5 · 2 `m` M4.\n  Primary key: `a`.\n  Secondary indexes: `x` on `m` (M; id 2).\n", 2},
    {"index field unknown",
     HEAD "  Fields (1): 1 `a` A5.\n  Primary key: `a`.\n  Secondary indexes: `x` on `zz` (MC; id 256).\n", 2},
    {"unknown index option",
     HEAD "  Fields (2): 1 `a` A5 · 2 `b` I.\n  Primary key: `a`.\n  Secondary indexes: `x` on `b` (MX; id 256).\n", 6},
    {"index without options",
     HEAD "  Fields (2): 1 `a` A5 · 2 `b` I.\n  Primary key: `a`.\n  Secondary indexes: `x` on `b` (; id 256).\n", 6},
    {"duplicate index name",
     HEAD "  Fields (2): 1 `a` A5 · 2 `b` I.\n  Primary key: `a`.\n  Secondary indexes: `x` on `b` (MC; id 257); `X` "
          "on `a` (MC; id 256).\n",
     2},
    {"no key clause", HEAD "  Fields (1): 1 `a` A5.\n", 2},
    {"no fields", HEAD "  Primary key: `a`.\n", 2},
    {"key without block size",
     "Language driver \"anczechw\".\n`T.DB` (step 1 of 1) — t.\n  Fields (1): 1 `a` A5.\n  Primary key: `a`.\n", 2},
    {"no key but block size", HEAD "  Fields (1): 1 `a` A5.\n  No primary key and no index.\n", 2},
    {"odd block size", "Language driver \"anczechw\".\n`T.DB` (step 1 of 1) — t.\n  Index block size 1000.\n", 3},
    {"unknown driver", "Language driver \"ascii\".\n", 1},
    {"no driver at all", "`T.DB` (step 1 of 1) — t.\n  Fields (1): 1 `a` A5.\n  No primary key and no index.\n", 1},
    {"clause twice", HEAD "  Fields (1): 1 `a` A5.\n  Fields (1): 1 `a` A5.\n", 5},
    {"unknown clause", HEAD "  Opened as `taX`.\n", 4},
    {"clause outside a table", "Language driver \"anczechw\".\n  Fields (1): 1 `a` A5.\n", 2},
    {"odd indent", HEAD "   Fields (1): 1 `a` A5.\n", 4},
    {"continuation without clause", "Language driver \"anczechw\".\n      1 `a` A5.\n", 2},
    {"check on unknown field",
     HEAD "  Fields (1): 1 `a` A5.\n  Primary key: `a`.\n  Validity check on `b`: required.\n", 2},
    {"default longer than field",
     HEAD "  Fields (1): 1 `a` A1.\n  Primary key: `a`.\n  Validity check on `a`: default value \"10\".\n", 2},
    {"binary order of unknown field", HEAD "  Fields (1): 1 `a` A5.\n  Primary key: `a`.\n  Binary order: `b`.\n", 2},
    {"unknown check", HEAD "  Fields (1): 1 `a` A5.\n  Primary key: `a`.\n  Validity check on `a`: lookup \"X\".\n", 6},
    {"step beyond total", "Language driver \"anczechw\".\n`T.DB` (step 2 of 1) — t.\n", 2},
    {"totals disagree",
     "Language driver \"anczechw\".\n`T.DB` (step 1 of 2)\n  Fields (1): 1 `a` A5.\n  No primary key and no "
     "index.\n`U.DB` (step 2 of 3)\n",
     5},
    {"step missing",
     "Language driver \"anczechw\".\n`T.DB` (step 1 of 2)\n  Fields (1): 1 `a` A5.\n  No primary key and no index.\n",
     4},
    {"step twice",
     "Language driver \"anczechw\".\n`T.DB` (step 1 of 2)\n  Fields (1): 1 `a` A5.\n  No primary key and no index.\n"
     "`U.DB` (step 1 of 2)\n  Fields (1): 1 `a` A5.\n  No primary key and no index.\n",
     5},
    {"table twice",
     "Language driver \"anczechw\".\n`T.DB` (step 1 of 2)\n  Fields (1): 1 `a` A5.\n  No primary key and no index.\n"
     "`t.db` (step 2 of 2)\n  Fields (1): 1 `a` A5.\n  No primary key and no index.\n",
     5},
    {"description without period", "Language driver \"anczechw\".\n`T.DB` (step 1 of 1) — t\n", 2},
    {"unterminated name", "Language driver \"anczechw\".\n`T.DB (step 1 of 1)\n", 2},
};
#undef HEAD

TEST(ParseTableDefs, RefusesFaultyTextNamingTheLine)
{
    for (const TBadText &bad : kBadTexts) {
        // The trace gives the name of the case, since all of them fail at the same place in this
        // loop.
        SCOPED_TRACE(bad.what);
        try {
            ParseTableDefs(QString::fromUtf8(bad.text));
            ADD_FAILURE() << "accepted";
        } catch (const ETableDefError &e) {
            // The line is checked twice, as a number on the exception and as part of the message,
            // because the two could come to differ.
            EXPECT_EQ(e.line(), bad.line) << e.what();
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Definice tabulek, řádek %1: ").arg(bad.line)))
                << e.what();
        }
    }
}

} // namespace
