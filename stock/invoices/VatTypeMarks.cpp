/*
 * Looks up one VAT type by its code and reduces its row to three flags.
 */
#include "stock/invoices/VatTypeMarks.h"

#include "platform/db/TSqlStatement.h"

TVatTypeMarks ReadVatTypeMarks(TDatabase &db, const QString &typDPH)
{
    TVatTypeMarks marks;
    if (typDPH.isEmpty())
        return marks;
    TSqlStatement st(db, QStringLiteral("SELECT EU, Zahranicni, ERadekDanZx, ERadekDanSx FROM LSDPH WHERE TypDPH = ?"));
    st.bindAll({typDPH});
    if (!st.step())
        return marks;
    marks.EU = st.column(0).toBool();
    marks.Foreign = st.column(1).toBool();
    // Either of the two return-line columns is enough, and one holding only spaces counts as
    // empty.
    for (int i = 2; i <= 3; ++i)
        if (!st.column(i).toString().trimmed().isEmpty())
            marks.TaxLine = true;
    return marks;
}
