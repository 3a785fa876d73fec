/*
 * Turns a typed page selection into page numbers. ParsePageList walks the text once as a small
 * state machine, and PagesToPrint applies it or counts odd or even pages, then drops numbers the
 * form doesn't have. In its result no list stands for all pages and an empty list for none.
 */
#include "office/print/PageList.h"

namespace {

// What was read last: nothing, a number, a separator, a number and "-" (OpenRange), or a "-" with
// no number before it (Range), which counts from page 1.
enum class TPageListState
{
    Beginning,
    AfterNumber,
    AfterSeparator,
    OpenRange,
    Range,
};

bool isPageSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char(';');
}

// Without a list the text is merely checked. A range running backwards adds nothing, so "5-3"
// gives just 5.
void addPages(QList<int> *pages, int from, int to)
{
    if (!pages)
        return;
    for (int page = from; page <= to; ++page)
        pages->append(page);
}

} // namespace

// On nine pages "2-4, 7-" gives 2, 3, 4, 7, 8, 9. Typed order and repeats are kept, and pageCount
// limits open ranges only. Reading goes on after an error, so the list may be partly filled when
// the result is false.
bool ParsePageList(const QString &text, int pageCount, QList<int> *pages)
{
    bool valid = true;
    int start = 1;
    TPageListState state = TPageListState::Beginning;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (isPageSeparator(c)) {
            while (i < text.size() && isPageSeparator(text.at(i)))
                ++i;
            switch (state) {
            case TPageListState::AfterNumber:
                state = TPageListState::AfterSeparator;
                break;
            // A separator closes the open range at the last page: on six pages "3- 5" gives 3, 4,
            // 5, 6 and then 5.
            case TPageListState::OpenRange:
                addPages(pages, start, pageCount);
                state = TPageListState::AfterSeparator;
                break;
            // A separator before anything else or right after a leading "-" is an error, so a text
            // starting with a blank is refused.
            case TPageListState::Beginning:
            case TPageListState::Range:
                valid = false;
                break;
            case TPageListState::AfterSeparator:
                break;
            }
        } else if (c == QLatin1Char('-')) {
            ++i;
            switch (state) {
            case TPageListState::Beginning:
                state = TPageListState::Range;
                break;
            case TPageListState::AfterNumber:
                state = TPageListState::OpenRange;
                break;
            case TPageListState::AfterSeparator:
                // start still points behind the last number and must go back to 1: "5,-2" gives 5,
                // 1, 2.
                start = 1;
                state = TPageListState::Range;
                break;
            case TPageListState::OpenRange:
            case TPageListState::Range:
                valid = false;
                break;
            }
        } else if (c.isDigit() && c.unicode() < 128) {
            const qsizetype from = i;
            while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128)
                ++i;
            bool ok = false;
            const int n = text.mid(from, i - from).toInt(&ok);
            // The number is too large for an int; its digits are already consumed, so the loop
            // still moves on.
            if (!ok) {
                valid = false;
                continue;
            }
            switch (state) {
            case TPageListState::Beginning:
            case TPageListState::AfterSeparator:
                if (pages)
                    pages->append(n);
                // The number itself is already listed, so a range after it begins one page later.
                start = n + 1;
                state = TPageListState::AfterNumber;
                break;
            case TPageListState::OpenRange:
            case TPageListState::Range:
                addPages(pages, start, n);
                start = n + 1;
                state = TPageListState::AfterNumber;
                break;
            case TPageListState::AfterNumber:
                break; // a digit run always ends before another one
            }
        } else {
            valid = false;
            ++i;
        }
    }
    // The text may end with "-", so the open range is closed here.
    if (state == TPageListState::OpenRange)
        addPages(pages, start, pageCount);
    return valid;
}

std::optional<QList<int>> PagesToPrint(TPageRange range, const QString &chosen, int pageCount)
{
    if (range == TPageRange::All || pageCount <= 0)
        return std::nullopt;
    QList<int> pages;
    switch (range) {
    case TPageRange::Odd:
    case TPageRange::Even:
        for (int page = range == TPageRange::Odd ? 1 : 2; page <= pageCount; page += 2)
            pages.append(page);
        break;
    case TPageRange::Chosen: {
        QList<int> written;
        // A faulty text selects no page at all, not the part that could be read.
        if (!ParsePageList(chosen, pageCount, &written))
            return QList<int>();
        // a page the form does not have would make its printing routine fail or print nothing
        for (int page : written)
            if (page >= 1 && page <= pageCount)
                pages.append(page);
        break;
    }
    case TPageRange::All:
        break;
    }
    return pages;
}
