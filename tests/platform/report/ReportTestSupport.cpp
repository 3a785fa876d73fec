#include "ReportTestSupport.h"

namespace ReportTest
{
TReportBand Band(TBandKind kind, double height, const QString &name)
{
    TReportBand b;
    b.Kind = kind;
    b.Height = height;
    b.Name = name;
    return b;
}

TReportControl Label(const QString &text, double left, double top, double width, double height)
{
    TReportControl c;
    c.Kind = TControlKind::Label;
    c.Text = text;
    c.Left = left;
    c.Top = top;
    c.Width = width;
    c.Height = height;
    return c;
}

TReportControl Field(const QString &dataField, double left, double width)
{
    TReportControl c;
    c.Kind = TControlKind::DataField;
    c.Name = dataField;
    c.DataField = dataField;
    c.Left = left;
    c.Width = width;
    c.Height = 4;
    return c;
}

TReportControl Expression(const QString &expression, const QString &name, double left, double width)
{
    TReportControl c;
    c.Kind = TControlKind::Expression;
    c.Name = name;
    c.Expression = expression;
    c.Left = left;
    c.Width = width;
    c.Height = 4;
    return c;
}

TReport Report(const QString &title)
{
    TReport r;
    r.Name = QStringLiteral("zkouska.qr2");
    r.Title = title;
    r.DataSet = QStringLiteral("dsAux");
    r.Font.Family = QStringLiteral("Arial");
    r.Font.Size = 9;
    return r;
}

std::unique_ptr<TMemTable> Items(int rows, int perGroup)
{
    auto t = std::make_unique<TMemTable>();
    t->FieldDefs().AddCode("Cislo", "I");
    t->FieldDefs().AddCode("Skupina", "A10");
    t->FieldDefs().AddCode("Nazev", "A60");
    t->FieldDefs().AddCode("Castka", "N");
    t->FieldDefs().AddCode("Datum", "D");
    t->IndexDefs().Add("", "Cislo", ixPrimary);
    t->CreateAndOpen();
    for (int i = 1; i <= rows; ++i) {
        t->Append();
        t->FieldByName("Cislo")->SetAsInteger(i);
        t->FieldByName("Skupina")->SetAsString(QStringLiteral("G%1").arg((i - 1) / perGroup + 1, 2, 10, QLatin1Char('0')));
        t->FieldByName("Nazev")->SetAsString(QStringLiteral("Položka %1").arg(i));
        t->FieldByName("Castka")->SetAsFloat(i);
        t->FieldByName("Datum")->SetValue(QDate(2024, 1, 1).addDays(i - 1));
        t->Post();
    }
    t->First();
    return t;
}

QStringList Texts(const TPreparedReport &report, int page)
{
    QStringList texts;
    for (const TPageText &t : report.Page(page).Texts)
        texts << t.Text;
    return texts;
}

QStringList ControlTexts(const TPreparedReport &report, const QString &control)
{
    QStringList texts;
    for (int p = 0; p < report.PageCount(); ++p)
        for (const TPageText &t : report.Page(p).Texts)
            if (t.Control == control)
                texts << QStringLiteral("%1:%2").arg(p + 1).arg(t.Text);
    return texts;
}
}
