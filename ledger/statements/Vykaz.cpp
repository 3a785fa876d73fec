/*
 * Computes one statement: its rows are loaded from the database, their formulas parsed and
 * checked, the rows put in dependency order, evaluated and written back. The object passes itself
 * to the checker and evaluator as the source of row values, so the Check and Get methods for rows
 * are called back while Calculate runs. Checking comes first because it collects the dependencies
 * the ordering needs and reads in the rows of other statements that evaluation later takes from
 * memory. The current row's letter is kept as shared state and completes references that name no
 * column.
 */
#include "ledger/statements/Vykaz.h"

#include "ledger/statements/StatementEvaluator.h"
#include "ledger/statements/UcRozvrh.h"

#include "lib/util/Rounding.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

namespace {

// A database null stays an empty value, so a row without a figure can be told from one holding 0.
TStatementValue storedValue(const TField *field)
{
    return field->IsNull() ? TStatementValue() : TStatementValue::Real(field->AsFloat());
}

double valueOrZero(const TStatementValue &v)
{
    return v.IsEmpty() ? 0 : v.ToReal();
}

[[noreturn]] void missingRow(const QString &symbol)
{
    throw Exception(QStringLiteral("Odkaz na neexistující řádek %1.").arg(symbol));
}

} // namespace

// Row 12 with the letter A is "RA12", without a letter "R12". These texts identify rows in
// look-ups, dependencies and messages.
QString FormatRadekSymbol(int radek, const QString &letter)
{
    return QStringLiteral("R") + letter + QString::number(radek);
}

// The reverse of FormatRadekSymbol: "RA12" gives A and 12. The first character is dropped
// unchecked, at most one letter is taken, and the remainder must be a whole number or it throws.
void ParseRadekSymbol(const QString &symbol, int &radek, QString &letter)
{
    QString rest = symbol.mid(1);
    letter.clear();
    if (!rest.isEmpty() && rest.at(0).isLetter()) {
        letter = rest.left(1);
        rest.remove(0, 1);
    }
    bool ok = false;
    radek = rest.toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' není platné celé číslo.").arg(rest));
}

QString TRadekVykazu::Symbol() const
{
    return FormatRadekSymbol(Radek, Letter);
}

// The scope keeps the address of balances and of this object, so balances must outlive it. The
// rows are read at once, which needs m_id to be set already.
TVykaz::TVykaz(TDatabase &db, const TUcRozvrh &balances, const QString &statementId, bool thousands)
    : m_db(db)
    , m_scope{&balances, this}
    , m_id(statementId)
    , m_thousands(thousands)
{
    loadRows();
}

TVykaz::~TVykaz() = default;

void TVykaz::loadRows()
{
    TQuery q(&m_db);
    // The order by number and letter matters beyond display: CheckRadekRange compares row
    // positions to tell whether a range is empty.
    q.SetSQL(QStringLiteral("SELECT Radek, Spec, Oznaceni, Text, Vzorec, Hodnota, MinulaHodnota FROM LALGORIT "
                            "WHERE VykazId = :id ORDER BY Radek, Spec"));
    q.ParamByName(QStringLiteral("id")) = m_id;
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        auto row = std::make_unique<TRadekVykazu>();
        row->Radek = q.FieldByName(QStringLiteral("Radek"))->AsInteger();
        row->Letter = q.FieldByName(QStringLiteral("Spec"))->AsString();
        row->Oznaceni = q.FieldByName(QStringLiteral("Oznaceni"))->AsString();
        row->Text = q.FieldByName(QStringLiteral("Text"))->AsString();
        row->Vzorec = q.FieldByName(QStringLiteral("Vzorec"))->AsString();
        row->Value = storedValue(q.FieldByName(QStringLiteral("Hodnota")));
        row->PreviousValue = storedValue(q.FieldByName(QStringLiteral("MinulaHodnota")));
        m_rows.push_back(std::move(row));
    }
}

// Runs in passes over all rows. A parse or check error in one row stops everything before any
// value is computed, whereas an evaluation error is noted and the next row goes on. The result
// therefore tells whether checking, ordering and writing succeeded; evaluation errors show only in
// the messages.
bool TVykaz::Calculate()
{
    for (const auto &row : m_rows) {
        // Has to be set before the check and again before the evaluation of each row, as
        // withColumn reads it during the callbacks.
        m_column = row->Letter;
        m_lastRow = row->Symbol();
        TParseResult parsed = ParseStatementFormula(row->Vzorec);
        m_errors << parsed.Messages;
        if (parsed.Error)
            return false;
        row->Tree = std::move(parsed.Tree);
        // A row without a formula gets no dependencies, so sortRows can place it in the first
        // pass, and its stored value is kept.
        if (!row->Tree)
            continue;
        row->RefersToRows = false;
        QStringList warnings;
        QString error;
        if (!CheckRowExpression(m_scope, *row->Tree, row->Dependencies, row->RefersToRows, warnings, fullName(*row),
                                error)) {
            m_errors << error;
            return false;
        }
        if (!warnings.isEmpty())
            m_warnings << QStringLiteral("%1: %2").arg(fullName(*row), warnings.join(QStringLiteral("\r\n")));
    }
    // Ordering must wait until all rows are checked, because the range checks use the positions
    // the rows were loaded in.
    if (!sortRows())
        return false;
    for (const auto &row : m_rows) {
        m_column = row->Letter;
        m_lastRow = row->Symbol();
        if (!row->Tree)
            continue;
        QString error;
        // Rows that refer to other rows meet values already in thousands, so their result is not
        // divided again and the flag goes to the evaluation instead. Other rows are computed in
        // full units and scaled once below: 600 + 600 gives 1200 and then 1.
        TStatementValue result = EvaluateRowExpression(m_scope, *row->Tree, m_thousands && row->RefersToRows, error);
        if (!error.isEmpty())
            m_errors << error;
        if (result.IsEmpty())
            continue; // a row typed by hand or one that failed keeps its stored value
        if (m_thousands && !row->RefersToRows) {
            // A text result that is no number makes ToReal throw; the row then keeps its stored
            // value and the remaining rows still run.
            try {
                result = TStatementValue::Real(double(RoundHalfAway((long double)result.ToReal() / 1000)));
            } catch (const Exception &e) {
                m_errors << e.Message();
                continue;
            }
        }
        row->Value = result;
    }
    return writeValues();
}

// Repeated passes move over each row whose dependencies are already placed. With R1 needing R2 and
// R2 needing R3, the first pass places R3, the second R2 and the third R1. A pass that moves
// nothing means the remaining rows are in a cycle or depend on one; a row that needs itself is
// caught the same way.
bool TVykaz::sortRows()
{
    std::vector<std::unique_ptr<TRadekVykazu>> ordered;
    QSet<QString> done;
    bool moved = true;
    while (moved && !m_rows.empty()) {
        moved = false;
        for (auto it = m_rows.begin(); it != m_rows.end();) {
            bool ready = true;
            for (const QString &dep : (*it)->Dependencies)
                ready = ready && done.contains(dep);
            if (ready) {
                done.insert((*it)->Symbol());
                ordered.push_back(std::move(*it));
                it = m_rows.erase(it);
                moved = true;
            } else {
                ++it;
            }
        }
    }
    if (!m_rows.empty()) {
        // The reference is to the row object, not to its slot in the vector. The row named in the
        // message is the first one left, which may merely depend on the cycle.
        const TRadekVykazu &first = *m_rows.front();
        m_lastRow = first.Symbol();
        m_errors << QStringLiteral("Výpočet nelze provést protože obsahuje nekonečnou smyčku\nna řádku: %1.")
                        .arg(QStringLiteral("%1 = %2").arg(first.Symbol(), first.Vzorec));
        // the rows keep their places, the ordered ones first as they were found
        for (auto &row : m_rows)
            ordered.push_back(std::move(row));
        m_rows = std::move(ordered);
        return false;
    }
    m_rows = std::move(ordered);
    return true;
}

// Writes every row, including those whose value did not change, in one unit of work. Commit is
// reached only when all updates have found their row; each failure returns before it.
bool TVykaz::writeValues()
{
    TUnitOfWork unit(m_db);
    for (const auto &row : m_rows) {
        m_lastRow = row->Symbol();
        // Stays null for an empty value, so the column is set to null rather than 0.
        QVariant value;
        try {
            if (!row->Value.IsEmpty())
                value = row->Value.ToReal();
        } catch (const Exception &) {
            m_errors << QStringLiteral("Chyba při zápisu řádku %1 výkazu %2.").arg(row->Symbol(), m_id);
            return false;
        }
        // COALESCE on both sides lets a missing letter match whether it is null or an empty text;
        // a plain equality would never match null.
        const int changed = m_db.ExecSQL(QStringLiteral("UPDATE LALGORIT SET Hodnota = ? WHERE VykazId = ? AND "
                                                        "Radek = ? AND COALESCE(Spec, '') = COALESCE(?, '')"),
                                         {value, m_id, row->Radek, row->Letter});
        if (changed == 0) {
            m_errors << QStringLiteral("Řádek %1 výkazu %2 nenalezen.").arg(row->Symbol(), m_id);
            return false;
        }
    }
    unit.Commit();
    return true;
}

// In column A, "R5" becomes "RA5", while "RB5" already names its column and is left alone.
QString TVykaz::withColumn(const QString &row) const
{
    if (row.size() > 1 && row.at(1).isLetter())
        return row;
    return QStringLiteral("R") + m_column + row.mid(1);
}

// Gives the position in the current order, or -1. sortRows changes positions, so an index must not
// be kept across it.
int TVykaz::indexOf(const QString &symbol) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i]->Symbol() == symbol)
            return int(i);
    return -1;
}

// Stored figures of another statement's row are read once and kept under "statement.row". A row
// that is not found is not remembered, so asking again runs the query again.
bool TVykaz::readExternal(const QString &statementId, const QString &row)
{
    const QString key = statementId + QLatin1Char('.') + row;
    if (m_external.contains(key))
        return true;
    int radek = 0;
    QString letter;
    ParseRadekSymbol(row, radek, letter);
    TQuery q(&m_db);
    q.SetSQL(QStringLiteral("SELECT Hodnota, MinulaHodnota FROM LALGORIT WHERE VykazId = :id AND Radek = :radek "
                            "AND COALESCE(Spec, '') = COALESCE(:letter, '')"));
    q.ParamByName(QStringLiteral("id")) = statementId;
    q.ParamByName(QStringLiteral("radek")) = radek;
    q.ParamByName(QStringLiteral("letter")) = letter;
    q.Open();
    if (q.IsEmpty())
        return false;
    m_external.insert(key, {q.FieldByName(QStringLiteral("Hodnota"))->AsFloat(),
                            q.FieldByName(QStringLiteral("MinulaHodnota"))->AsFloat()});
    return true;
}

// A reference to another statement is used as written: without a letter it means the row with no
// letter, not the current column. Such rows never become dependencies, as their stored values are
// taken.
void TVykaz::CheckRadekRef(const QString &statementId, const QString &row, bool last, QStringList &deps)
{
    if (statementId != m_id) {
        if (!readExternal(statementId, row))
            missingRow(statementId + QLatin1Char('.') + row);
        return;
    }
    const QString symbol = withColumn(row);
    if (indexOf(symbol) < 0)
        missingRow(symbol);
    // A previous-period value is loaded and never computed here, so it imposes no order; a row may
    // even refer to its own previous value.
    if (!last && !deps.contains(symbol))
        deps << symbol;
}

// The upper bound is only a number and takes its letter from the lower one: "RA5" with "9" runs
// from RA5 to RA9. Both bounds must exist, whichever statement they belong to.
void TVykaz::CheckRadekRange(const QString &statementId, const QString &row, bool last, QStringList &deps,
                             const QString &toText)
{
    if (statementId != m_id) {
        if (!readExternal(statementId, row))
            missingRow(statementId + QLatin1Char('.') + row);
        int from = 0;
        QString letter;
        ParseRadekSymbol(row, from, letter);
        const QString upper = QStringLiteral("R") + letter + toText;
        if (!readExternal(statementId, upper))
            missingRow(statementId + QLatin1Char('.') + upper);
        TQuery q(&m_db);
        q.SetSQL(QStringLiteral("SELECT Radek, Hodnota, MinulaHodnota FROM LALGORIT WHERE VykazId = :id AND "
                                "COALESCE(Spec, '') = COALESCE(:letter, '') AND Radek >= :od AND Radek <= :do"));
        q.ParamByName(QStringLiteral("id")) = statementId;
        q.ParamByName(QStringLiteral("letter")) = letter;
        q.ParamByName(QStringLiteral("od")) = from;
        q.ParamByName(QStringLiteral("do")) = toText.toInt();
        q.Open();
        // Both bounds were found above, so an empty result means they are in the wrong order, as
        // in 9..5.
        if (q.IsEmpty())
            throw Exception(QStringLiteral("Rozsah %1..%2 neobsahuje žádný řádek.")
                                .arg(statementId + QLatin1Char('.') + row, toText));
        // All rows in between are stored too, because GetRadekRangeSum adds up only what is in
        // memory.
        for (q.First(); !q.Eof(); q.Next())
            m_external.insert(statementId + QLatin1Char('.') +
                                  FormatRadekSymbol(q.FieldByName(QStringLiteral("Radek"))->AsInteger(), letter),
                              {q.FieldByName(QStringLiteral("Hodnota"))->AsFloat(),
                               q.FieldByName(QStringLiteral("MinulaHodnota"))->AsFloat()});
        return;
    }
    const QString lower = withColumn(row);
    int from = 0;
    QString letter;
    ParseRadekSymbol(lower, from, letter);
    const QString upper = QStringLiteral("R") + letter + toText;
    const int a = indexOf(lower);
    if (a < 0)
        missingRow(lower);
    const int b = indexOf(upper);
    if (b < 0)
        missingRow(upper);
    // Positions stand for row numbers here, which holds only while the rows are still in their
    // loaded order.
    if (b < a)
        throw Exception(QStringLiteral("Rozsah %1..%2 neobsahuje žádný řádek.").arg(lower, toText));
    if (last)
        return;
    // Rows of other columns lie between the bounds, as in RA5, RB5, RA6, so the letter is tested
    // for each.
    for (int i = a; i <= b; ++i)
        if (m_rows[i]->Letter == letter && !deps.contains(m_rows[i]->Symbol()))
            deps << m_rows[i]->Symbol();
}

// Rows of other statements come only from what the checks have read in; no query is run here. For
// a row of this statement the current value is already computed, because sortRows placed it before
// the rows that use it.
double TVykaz::GetRadekValue(const QString &statementId, const QString &row, bool last)
{
    if (statementId != m_id) {
        const External e = m_external.value(statementId + QLatin1Char('.') + row);
        return last ? e.Previous : e.Value;
    }
    const int i = indexOf(withColumn(row));
    if (i < 0)
        return 0;
    return valueOrZero(last ? m_rows[i]->PreviousValue : m_rows[i]->Value);
}

double TVykaz::GetRadekRangeSum(const QString &statementId, const QString &row, bool last, const QString &toText)
{
    const int to = toText.toInt();
    double sum = 0;
    if (statementId != m_id) {
        int from = 0;
        QString letter;
        ParseRadekSymbol(row, from, letter);
        for (auto it = m_external.cbegin(); it != m_external.cend(); ++it) {
            // The dot is part of the prefix, so statement "1" does not pick up rows kept for
            // statement "12".
            if (!it.key().startsWith(statementId + QLatin1Char('.')))
                continue;
            int radek = 0;
            QString s;
            ParseRadekSymbol(it.key().mid(statementId.size() + 1), radek, s);
            if (s == letter && radek >= from && radek <= to)
                sum += last ? it->Previous : it->Value;
        }
        return sum;
    }
    int from = 0;
    QString letter;
    ParseRadekSymbol(withColumn(row), from, letter);
    // Rows are chosen by number rather than by position, since sortRows may have moved them out of
    // numeric order by now.
    for (const auto &r : m_rows)
        if (r->Letter == letter && r->Radek >= from && r->Radek <= to)
            sum += valueOrZero(last ? r->PreviousValue : r->Value);
    return sum;
}

// The symbol must carry its letter, as the current column is not filled in. For an unknown row
// both values are reset to empty.
bool TVykaz::GetRadekHodnoty(const QString &symbol, TStatementValue &value, TStatementValue &previous) const
{
    const int i = indexOf(symbol);
    value = i < 0 ? TStatementValue() : m_rows[i]->Value;
    previous = i < 0 ? TStatementValue() : m_rows[i]->PreviousValue;
    return i >= 0;
}

// Unlike GetRadekHodnoty, this leaves the output arguments untouched when the row is unknown.
bool TVykaz::GetRadekTexty(const QString &symbol, QString &oznaceni, QString &text) const
{
    const int i = indexOf(symbol);
    if (i < 0)
        return false;
    oznaceni = m_rows[i]->Oznaceni;
    text = m_rows[i]->Text;
    return true;
}
