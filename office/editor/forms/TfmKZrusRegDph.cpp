/*
 * Describes one tax form type and builds its editor of two pages. ZrusRegDphTskp holds the type's
 * description, including the function that creates the editor and the one that counts the
 * template's pages. The constructor makes the value boxes and ticks on both pages, and CreatePages
 * later enters those pages in the contents tree. Recalculate derives the monthly turnover from the
 * yearly one.
 */
#include "office/editor/forms/TfmKZrusRegDph.h"

#include "platform/report/PdfFiller.h"
#include "office/editor/TskpPdfFolder.h"
#include "office/tskp/KnownTskps.h"

#include "lib/controls/FCheckBox.h"
#include "lib/controls/FEdit.h"
#include "platform/ui/TForm.h"

#include <QFormLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kZrusRegDphCode = 129;
const char kZrusRegDphTemplate[] = "ZrusRegDph5";

// Makes a value box and its labelled row. The object name is the form item's name, so changing it
// would break the tie to stored values and to the lists of item ids. The tag takes one of the
// kinds declared in TfmKAbsTskp, where 0 is an input. Only numbers are right-aligned and get two
// decimals.
TFEdit *itemBox(QWidget *page, QFormLayout *rows, const char *name, const QString &label, int tag = 0,
                TEditValueType type = evtText, int maxLength = 0)
{
    auto *box = new TFEdit(page);
    box->setObjectName(QLatin1String(name));
    box->setProperty("tag", tag);
    box->SetEditValueType(type);
    if (type == evtFloat) {
        box->SetAlignment(Qt::AlignRight);
        box->SetDecimalPlaces(2);
    }
    // Zero means no limit is set here, so the box keeps its own default.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    rows->addRow(label, box);
    return box;
}

TFCheckBox *itemTick(QWidget *page, QFormLayout *rows, const char *name, const QString &label)
{
    auto *tick = new TFCheckBox(page);
    tick->setObjectName(QLatin1String(name));
    tick->setProperty("tag", 0);
    rows->addRow(label, tick);
    return tick;
}

} // namespace

const TTskp &ZrusRegDphTskp()
{
    // Built on the first call and kept until the program ends, so pointers to it, such as those in
    // BuiltInTskps, stay valid.
    static const TTskp tskp = [] {
        TTskp t;
        t.Tskp = kZrusRegDphCode;
        t.Skupina = QStringLiteral("DPH");
        t.Nazev = TskpCodeName(kZrusRegDphCode);
        t.NazevVeStromu = t.Nazev;
        t.RokZdanovaciObdobi = 2004;
        t.RokPodani = 2005;
        t.AuxOrder = 129;
        // The raw pointer passes ownership to the caller, which showEditor takes up at once in a
        // smart pointer.
        t.TridaEditoru = [] { return TForm::Create<TfmKZrusRegDph>().release(); };
        t.TridaEditoruNazev = QStringLiteral("TfmKZrusRegDph");
        // The count comes from the template itself, which is loaded anew on each call; both
        // arguments are ignored.
        t.PocetStran = [](const TTskp &, int) {
            TPdfFiller pdf;
            pdf.Load(TskpTemplatePath(QLatin1String(kZrusRegDphTemplate)));
            return pdf.PageCount();
        };
        return t;
    }();
    return tskp;
}

TfmKZrusRegDph::TfmKZrusRegDph(QWidget *parent)
    : TfmKAbsTskp(parent)
{
    setObjectName(QStringLiteral("fmKZrusRegDph"));
    auto *first = new QFormLayout;
    QWidget *page1 = FirstPageContent();
    // The cast is unchecked and relies on the page content having a QVBoxLayout, as it does for
    // the second page below.
    static_cast<QVBoxLayout *>(page1->layout())->addLayout(first);
    FU = itemBox(page1, first, "FU", QStringLiteral("Finančnímu úřadu v, ve, pro"));
    DIC = itemBox(page1, first, "DIC", QStringLiteral("Daňové identifikační číslo"), 0, evtText, 10);
    Nazev = itemBox(page1, first, "Nazev", QStringLiteral("Název nebo jméno a příjmení plátce"));
    Sidlo = itemBox(page1, first, "Sidlo", QStringLiteral("Sídlo nebo místo pobytu"));
    Telefon = itemBox(page1, first, "Telefon", QStringLiteral("Telefon"));

    // The page is made here and kept in a member, because CreatePages needs both it and its first
    // control.
    m_secondPage = NewPage("FScrollBoxDuvod");
    auto *second = new QFormLayout;
    static_cast<QVBoxLayout *>(m_secondPage->layout())->addLayout(second);
    ckUkonceni = itemTick(m_secondPage, second, "ckUkonceni", QStringLiteral("Ukončení ekonomické činnosti"));
    ckObrat = itemTick(m_secondPage, second, "ckObrat", QStringLiteral("Obrat nepřekročil stanovený limit"));
    Obrat = itemBox(m_secondPage, second, "Obrat", QStringLiteral("Obrat za posledních 12 měsíců (Kč)"), 0, evtFloat);
    ObratMesicne = itemBox(m_secondPage, second, "ObratMesicne", QStringLiteral("Průměrný měsíční obrat (Kč)"),
                           kCalculated, evtFloat);
    Oduvodneni = itemBox(m_secondPage, second, "Oduvodneni", QStringLiteral("Odůvodnění"));
    Misto = itemBox(m_secondPage, second, "Misto", QStringLiteral("V"));
    Datum = itemBox(m_secondPage, second, "Datum", QStringLiteral("Dne"), 0, evtDate);
}

void TfmKZrusRegDph::CreatePages()
{
    auto *payer = new QTreeWidgetItem(twNavig, {QStringLiteral("Údaje o plátci")});
    AddPage(payer, FirstPageContent(), FU, 1);
    auto *reason = new QTreeWidgetItem(twNavig, {QStringLiteral("Důvod zrušení registrace")});
    AddPage(reason, m_secondPage, ckUkonceni, 2);
}

void TfmKZrusRegDph::Recalculate()
{
    // An empty turnover empties the average too, so that it does not show as zero.
    if (Obrat->text().trimmed().isEmpty()) {
        ObratMesicne->clear();
        return;
    }
    // Rounded to hundredths by way of whole hundredths: 100000 / 12 = 8333.333..., times 100
    // rounds to 833333, which gives 8333.33.
    ObratMesicne->SetAsFloat(qRound64(Obrat->GetAsFloat() / 12.0 * 100) / 100.0);
}

QStringList TfmKZrusRegDph::GetNumberItemIds() const
{
    return {QStringLiteral("Obrat"), QStringLiteral("ObratMesicne")};
}

void TfmKZrusRegDph::GetPdfTemplates(QStringList &templates, QString &name) const
{
    templates << QLatin1String(kZrusRegDphTemplate);
    name = QStringLiteral("ZrusRegDph.pdf");
}
