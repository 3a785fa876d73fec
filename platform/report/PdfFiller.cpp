// The library's own shared pointers only.
#define POINTERHOLDER_TRANSITION 4

#include "platform/report/PdfFiller.h"

#include "platform/report/PdfBackground.h"

#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>
#include <QHash>
#include <QList>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

// Glyph names of the code page 1250 letters that the Windows Western encoding places otherwise.
struct TGlyphOfCode
{
    int code;
    const char *glyph;
};

// Codes missing here keep their WinAnsiEncoding glyph, so only the differences are listed. The
// table must agree with the bytes ToCp1250 produces, or a wrong letter is printed.
const TGlyphOfCode kCp1250Glyphs[] = {
    {0x8C, "Sacute"},        {0x8D, "Tcaron"},      {0x8F, "Zacute"},        {0x9C, "sacute"},
    {0x9D, "tcaron"},        {0x9F, "zacute"},      {0xA1, "caron"},         {0xA2, "breve"},
    {0xA3, "Lslash"},        {0xA5, "Aogonek"},     {0xAA, "Scedilla"},      {0xAF, "Zdotaccent"},
    {0xB2, "ogonek"},        {0xB3, "lslash"},      {0xB9, "aogonek"},       {0xBA, "scedilla"},
    {0xBC, "Lcaron"},        {0xBD, "hungarumlaut"}, {0xBE, "lcaron"},       {0xBF, "zdotaccent"},
    {0xC0, "Racute"},        {0xC3, "Abreve"},      {0xC5, "Lacute"},        {0xC6, "Cacute"},
    {0xC8, "Ccaron"},        {0xCA, "Eogonek"},     {0xCC, "Ecaron"},        {0xCF, "Dcaron"},
    {0xD0, "Dcroat"},        {0xD1, "Nacute"},      {0xD2, "Ncaron"},        {0xD5, "Ohungarumlaut"},
    {0xD8, "Rcaron"},        {0xD9, "Uring"},       {0xDB, "Uhungarumlaut"}, {0xDE, "Tcommaaccent"},
    {0xE0, "racute"},        {0xE3, "abreve"},      {0xE5, "lacute"},        {0xE6, "cacute"},
    {0xE8, "ccaron"},        {0xEA, "eogonek"},     {0xEC, "ecaron"},        {0xEF, "dcaron"},
    {0xF0, "dcroat"},        {0xF1, "nacute"},      {0xF2, "ncaron"},        {0xF5, "ohungarumlaut"},
    {0xF8, "rcaron"},        {0xF9, "uring"},       {0xFB, "uhungarumlaut"}, {0xFE, "tcommaaccent"},
    {0xFF, "dotaccent"},
};

// Helvetica's widths of the printable ASCII characters, from the space on, in thousandths of the size.
const int kHelveticaWidths[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};
// Helvetica-Bold where it differs from Helvetica is not needed for one footer line: the same table
// serves both, close enough to end a short text at its mark.

int helveticaWidth(QChar c)
{
    // An accented letter is measured as its base letter: "č" decomposes into "c" and a caron and
    // counts 500. Characters outside printable ASCII that do not decompose, such as "ł", count
    // 556.
    QChar base = c;
    if (c.unicode() >= 128) {
        const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
        base = decomposed.isEmpty() ? c : decomposed.at(0);
    }
    const ushort u = base.unicode();
    if (u >= 32 && u < 127)
        return kHelveticaWidths[u - 32];
    return 556;
}

// A prefix test, so that StandardFontTextWidth also treats names such as "Courier-Bold" as
// fixed-width, although SetFont does not accept them.
bool isCourier(const QString &font)
{
    return font.startsWith(QLatin1String("Courier"), Qt::CaseInsensitive);
}

// The names used by the Tf operators in WriteText and by the font entries Save adds must match, so
// both come from here. Save overwrites an entry of the same name, hence names apart from the usual
// ones of a template. Any font but the two Helveticas gets the Courier name.
QString resourceNameOf(const QString &font)
{
    if (font == QLatin1String("Helvetica"))
        return QStringLiteral("/TvHelv");
    if (font == QLatin1String("Helvetica-Bold"))
        return QStringLiteral("/TvHelvB");
    return QStringLiteral("/TvCour");
}

QByteArray pdfNumber(double value)
{
    // Fixed notation with a decimal point, whatever the locale: PDF syntax has no exponents. 12
    // becomes "12.000".
    return QByteArray::number(value, 'f', 3);
}

// Refers to a standard PDF font by name without embedding it. The name goes into the parsed text
// unescaped, so it has to be a plain PDF name. The object is made indirect so that pages can share
// it.
QPDFObjectHandle fontObject(QPDF &pdf, const QString &baseFont)
{
    QByteArray differences = "[";
    for (const TGlyphOfCode &g : kCp1250Glyphs)
        differences += ' ' + QByteArray::number(g.code) + " /" + g.glyph;
    differences += " ]";
    std::string text = "<< /Type /Font /Subtype /Type1 /BaseFont /";
    text += baseFont.toStdString();
    text += " /Encoding << /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences ";
    text += differences.toStdString();
    text += " >> >>";
    return pdf.makeIndirectObject(QPDFObjectHandle::parse(text));
}

// A template's failure, read by the user: the file and what is wrong with it.
[[noreturn]] void failPdf(const QString &what, const std::exception &e)
{
    throw Exception(QStringLiteral("%1\n%2").arg(what, QString::fromLocal8Bit(e.what())));
}

// The colour spaces a resources dictionary names, with their component counts where a colour of theirs
// can be judged.
TPdfColorSpaces colorSpacesOf(QPDFObjectHandle resources)
{
    TPdfColorSpaces spaces;
    if (!resources.isDictionary())
        return spaces;
    QPDFObjectHandle named = resources.getKey("/ColorSpace");
    if (!named.isDictionary())
        return spaces;
    for (const std::string &key : named.getKeys()) {
        // A space is either a bare name or an array whose first item names its kind; an ICC
        // profile states its component count in /N of its stream.
        QPDFObjectHandle space = named.getKey(key);
        int components = 0;
        QString kind;
        if (space.isName())
            kind = QString::fromStdString(space.getName());
        else if (space.isArray() && space.getArrayNItems() > 0 && space.getArrayItem(0).isName())
            kind = QString::fromStdString(space.getArrayItem(0).getName());
        if (kind == QLatin1String("/DeviceGray") || kind == QLatin1String("/CalGray"))
            components = 1;
        else if (kind == QLatin1String("/DeviceRGB") || kind == QLatin1String("/CalRGB"))
            components = 3;
        else if (kind == QLatin1String("/DeviceCMYK"))
            components = 4;
        else if (kind == QLatin1String("/ICCBased") && space.getArrayNItems() > 1 && space.getArrayItem(1).isStream()) {
            QPDFObjectHandle n = space.getArrayItem(1).getDict().getKey("/N");
            components = n.isInteger() ? int(n.getIntValue()) : 0;
        }
        // A kind not recognised above, or a profile with another count, is left out, so its
        // colours are not judged and their fills stay.
        if (components == 1 || components == 3 || components == 4)
            spaces.insert(QByteArray::fromStdString(key), components);
    }
    return spaces;
}

QByteArray streamText(QPDFObjectHandle stream)
{
    // The data comes with its stream filters undone, and is copied because the buffer is released
    // on return.
    std::shared_ptr<Buffer> data = stream.getStreamData();
    return QByteArray(reinterpret_cast<const char *>(data->getBuffer()), qsizetype(data->getSize()));
}

// The page's contents and the forms it draws, without their background tints; a form drawn on several
// pages is changed once.
void removeBackgroundOf(QPDF &pdf, QPDFPageObjectHelper &page, std::set<QPDFObjGen> &formsDone)
{
    std::string content;
    Pl_String sink("page contents", nullptr, content);
    // Joins the page's content streams into one, since the colour state carries over from one
    // stream to the next and an array of them must be filtered as a whole.
    page.pipeContents(&sink);
    const QByteArray filtered =
        WithoutBackgroundFills(QByteArray::fromStdString(content), colorSpacesOf(page.getAttribute("/Resources", false)));
    // The page gets a new stream instead of a changed one, so another page that uses the old
    // stream is not affected.
    page.getObjectHandle().replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, filtered.toStdString()));
    // Visits nested forms as well. Each is filtered with the colour spaces of its own resources,
    // because the same name can mean another space there.
    page.forEachFormXObject(true, [&](QPDFObjectHandle &form, QPDFObjectHandle &, const std::string &) {
        if (!formsDone.insert(form.getObjGen()).second)
            return;
        const QByteArray formFiltered =
            WithoutBackgroundFills(streamText(form), colorSpacesOf(form.getDict().getKey("/Resources")));
        // The new bytes are plain text, so the null filter and parameters take the place of the
        // old ones; a reader would otherwise try to decompress them.
        form.replaceStreamData(formFiltered.toStdString(), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    });
}

} // namespace

// The result is in multiples of the font size: "Čas" in Helvetica gives (722 + 556 + 500) / 1000 =
// 1.778, that is 17.78 points at size 10. Courier advances 0.6 for each character.
double StandardFontTextWidth(const QString &font, const QString &text)
{
    if (isCourier(font))
        return 0.6 * double(text.size());
    int total = 0;
    for (QChar c : text)
        total += helveticaWidth(c);
    return total / 1000.0;
}

struct TPdfFiller::Impl
{
    // A QPDF holds the objects of its pages; appended pages stay tied to the file they came from, so
    // every file stays open until the document is written.
    std::vector<std::unique_ptr<QPDF>> files;
    std::vector<QByteArray> buffers; // the files' bytes, read by their QPDF until the document is written
    // Page numbers from 1, in output order. Unset leaves the pages as they are, while an empty
    // list leaves none.
    std::optional<QList<int>> order;
    bool removeBackground = false;
    // The pages of the first file followed by those appended; its indexes are the keys of
    // `contents`.
    std::vector<QPDFPageObjectHelper> pages;
    std::map<int, QByteArray> contents; // page index → operators written onto it
    // One font object per font name, made in Save on first need and shared by the pages; it
    // belongs to the loaded document, so Load drops it.
    std::map<QString, QPDFObjectHandle> fonts;
    // Uninitialized until the first SetInfo, which tells Save to leave the template's own
    // information alone.
    QPDFObjectHandle info;
    // Counts from 0, while SelectPage takes numbers from 1.
    int page = 0;
    QString font = QStringLiteral("Courier");
    double size = 12;
    QColor color = Qt::black;
    Align align = Align::Left;
    // The width of one character's box in points; 0 keeps the font's own advance.
    double cell = 0;

    // The first file is the one that takes in the appended pages and is written out. Calling this
    // also serves as the check that something was loaded.
    QPDF &document() const
    {
        if (files.empty())
            throw Exception(QStringLiteral("Předloha tiskopisu v PDF nebyla načtena."));
        return *files.front();
    }

    // Read through Qt, so that a template the program carries in itself is read like a file.
    std::unique_ptr<QPDF> open(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Předlohu tiskopisu %1 nelze načíst.\n%2").arg(path, file.errorString()));
        // processMemoryFile reads from these bytes without copying them, so they have to be stored
        // before the QPDF is opened. Later additions to the vector move the QByteArray objects but
        // not the bytes they point to.
        buffers.push_back(file.readAll());
        auto pdf = std::make_unique<QPDF>();
        pdf->setSuppressWarnings(true);
        try {
            // The path serves only as a name in the library's messages; nothing is read from disk
            // here.
            pdf->processMemoryFile(QFile::encodeName(path).constData(), buffers.back().constData(),
                                   size_t(buffers.back().size()));
        } catch (const std::exception &e) {
            failPdf(QStringLiteral("Předlohu tiskopisu %1 nelze načíst.").arg(path), e);
        }
        return pdf;
    }

    // The page's box: the crop box where there is one, else the media box.
    QPDFObjectHandle::Rectangle box(const QPDFPageObjectHelper &p) const
    {
        // getCropBox is not a const method, hence the cast; with both arguments false it returns
        // the box without copying anything into the page.
        return const_cast<QPDFPageObjectHelper &>(p).getCropBox(false, false).getArrayAsRectangle();
    }
};

TPdfFiller::TPdfFiller()
    : d(std::make_unique<Impl>())
{
}

TPdfFiller::~TPdfFiller() = default;

// Starts a new document and drops pages, texts and page order of the previous one. The font, size,
// colour, alignment and cell width stay as they were set.
void TPdfFiller::Load(const QString &path)
{
    // The QPDF objects go before the buffers they read from.
    d->files.clear();
    d->buffers.clear();
    d->order.reset();
    d->pages.clear();
    d->contents.clear();
    d->fonts.clear();
    d->removeBackground = false;
    d->files.push_back(d->open(path));
    QPDF &pdf = *d->files.back();
    // A file that opens without a password can still be encrypted, so a successful open is not
    // enough.
    if (pdf.isEncrypted())
        throw Exception(QStringLiteral("Předloha tiskopisu %1 je zašifrovaná.").arg(path));
    try {
        QPDFPageDocumentHelper helper(pdf);
        // Save looks up /Resources on the page object itself. Without this step a page that
        // inherits its resources would be given a new, empty dictionary that hides the template's
        // fonts and images.
        helper.pushInheritedAttributesToPage();
        d->pages = helper.getAllPages();
    } catch (const std::exception &e) {
        failPdf(QStringLiteral("Předlohu tiskopisu %1 nelze načíst.").arg(path), e);
    }
    d->page = 0;
}

// Adds the pages behind those already there, so existing page numbers and texts waiting in
// `contents` stay valid: a 3-page file after a 2-page one supplies pages 3 to 5. A page order
// given earlier does not include them.
void TPdfFiller::Append(const QString &path)
{
    QPDF &target = d->document();
    std::unique_ptr<QPDF> source = d->open(path);
    if (source->isEncrypted())
        throw Exception(QStringLiteral("Předloha tiskopisu %1 je zašifrovaná.").arg(path));
    try {
        QPDFPageDocumentHelper sourcePages(*source);
        sourcePages.pushInheritedAttributesToPage();
        QPDFPageDocumentHelper targetPages(target);
        for (QPDFPageObjectHelper &page : sourcePages.getAllPages())
            targetPages.addPage(page, false);
        d->pages = targetPages.getAllPages();
    } catch (const std::exception &e) {
        failPdf(QStringLiteral("Předlohu tiskopisu %1 nelze připojit.").arg(path), e);
    }
    // The copied pages still take their stream data from the source, which therefore has to live
    // until Save has written the file.
    d->files.push_back(std::move(source));
}

int TPdfFiller::PageCount() const
{
    return int(d->pages.size());
}

void TPdfFiller::SelectPage(int page)
{
    if (page < 1 || page > PageCount())
        throw Exception(QStringLiteral("Předloha tiskopisu nemá stranu %1 (má %2).").arg(page).arg(PageCount()));
    d->page = page - 1;
}

void TPdfFiller::SetFont(const QString &name)
{
    if (name != QLatin1String("Courier") && name != QLatin1String("Helvetica") &&
        name != QLatin1String("Helvetica-Bold"))
        throw Exception(QStringLiteral("Písmo %1 není standardním písmem PDF.").arg(name));
    d->font = name;
}

void TPdfFiller::SetFontSize(double size)
{
    d->size = size;
}

void TPdfFiller::SetColor(const QColor &color)
{
    d->color = color;
}

void TPdfFiller::SetAlign(Align align)
{
    d->align = align;
}

void TPdfFiller::SetCellWidth(double width)
{
    // Looks at the font in force at the time of the call, so Courier must already be selected.
    // Zero or less returns to the font's own spacing and is accepted with any font.
    if (width > 0 && !isCourier(d->font))
        throw Exception(QStringLiteral("Písmo %1 nemá znaky stejné šířky.").arg(d->font));
    d->cell = width;
}

double TPdfFiller::PageWidth() const
{
    if (d->pages.empty())
        return 0;
    const QPDFObjectHandle::Rectangle r = d->box(d->pages.at(d->page));
    return r.urx - r.llx;
}

// Places the baseline `y` above the bottom edge of the page's box and `x` from its left edge; `x`
// is the right end of the text when aligned right. The operators are only collected here and reach
// the page in Save, later texts painting over earlier ones.
void TPdfFiller::WriteText(double y, double x, const QString &text)
{
    if (d->pages.empty())
        throw Exception(QStringLiteral("Předloha tiskopisu v PDF nebyla načtena."));
    if (text.isEmpty())
        return;
    const QPDFObjectHandle::Rectangle r = d->box(d->pages.at(d->page));
    const QByteArray bytes = ToCp1250(text);
    double width = d->cell > 0 ? d->cell * double(text.size()) : StandardFontTextWidth(d->font, text) * d->size;
    // Tc adds to the advance of each character, so it gets the difference between the box and
    // Courier's 0.6 of the size: a 14.2 point box at size 10 gives 8.2. A narrower box gives a
    // negative value.
    const double spacing = d->cell > 0 ? d->cell - 0.6 * d->size : 0;
    // Three characters in 14.2 point boxes are 42.6 wide, so aligned right at x = 200 they start
    // at 157.4. The box's own corner is added because it need not lie at 0, 0.
    const double left = r.llx + (d->align == Align::Right ? x - width : x);
    QByteArray &ops = d->contents[d->page];
    ops += "BT " + resourceNameOf(d->font).toLatin1() + ' ' + pdfNumber(d->size) + " Tf ";
    ops += pdfNumber(d->color.redF()) + ' ' + pdfNumber(d->color.greenF()) + ' ' + pdfNumber(d->color.blueF()) + " rg ";
    // These settings outlast the ET operator, so each text sets them anew and does not take the
    // spacing of the one before.
    ops += pdfNumber(spacing) + " Tc 0 Tw 0 Tr ";
    // Written as a hexadecimal string, so brackets and backslashes in the text need no escaping.
    ops += pdfNumber(left) + ' ' + pdfNumber(r.lly + y) + " Td <" + bytes.toHex() + "> Tj ET\n";
}

void TPdfFiller::RemoveBackgroundColor()
{
    // Called only for its exception when nothing is loaded; the filtering itself waits for Save
    // and so covers pages appended later.
    d->document();
    d->removeBackground = true;
}

void TPdfFiller::KeepPages(const QList<int> &pages)
{
    // The whole list is checked before it is stored, so a wrong number leaves the earlier order in
    // force. A number may repeat.
    for (int page : pages)
        if (page < 1 || page > PageCount())
            throw Exception(QStringLiteral("Předloha tiskopisu nemá stranu %1 (má %2).").arg(page).arg(PageCount()));
    d->order = pages;
}

// Takes the key without its slash: "Title" is stored as "/Title". Save puts this dictionary in
// place of the template's, so entries not set here are not carried over.
void TPdfFiller::SetInfo(const QString &key, const QString &value)
{
    d->document();
    if (!d->info.isInitialized())
        d->info = QPDFObjectHandle::newDictionary();
    std::string name = "/";
    name += key.toStdString();
    d->info.replaceKey(name, QPDFObjectHandle::newUnicodeString(value.toStdString()));
}

void TPdfFiller::SetInfoDate(const QString &key, const QDateTime &when)
{
    // No offset from UTC is written; the time is the one `when` shows in its own time zone.
    SetInfo(key, QStringLiteral("D:") + when.toString(QStringLiteral("yyyyMMddHHmmss")));
}

// Works on the loaded document itself in a fixed order: background, texts, page order,
// information. Texts and the page order refer to indexes in `pages`, so the texts go in before the
// pages are rearranged.
void TPdfFiller::Save(const QString &path)
{
    QPDF &pdf = d->document();
    try {
        if (d->removeBackground) {
            std::set<QPDFObjGen> formsDone;
            for (QPDFPageObjectHelper &page : d->pages)
                removeBackgroundOf(pdf, page, formsDone);
            // Cleared, like the texts and the page order below, so that another Save does not
            // apply the same change twice.
            d->removeBackground = false;
        }
        for (const auto &[index, ops] : d->contents) {
            QPDFPageObjectHelper &page = d->pages.at(size_t(index));
            QPDFObjectHandle resources = page.getObjectHandle().getKey("/Resources");
            // Only pages that received text get here; one without resources is given a dictionary
            // to hold the fonts.
            if (!resources.isDictionary()) {
                resources = QPDFObjectHandle::newDictionary();
                page.getObjectHandle().replaceKey("/Resources", resources);
            }
            QPDFObjectHandle fonts = resources.getKey("/Font");
            if (!fonts.isDictionary()) {
                fonts = QPDFObjectHandle::newDictionary();
                resources.replaceKey("/Font", fonts);
            }
            for (const QString &font : {QStringLiteral("Courier"), QStringLiteral("Helvetica"),
                                        QStringLiteral("Helvetica-Bold")}) {
                if (!d->fonts.count(font))
                    d->fonts[font] = fontObject(pdf, font);
                // Pages may share one resources dictionary; writing the same three entries into it
                // again changes nothing.
                fonts.replaceKey(resourceNameOf(font).toStdString(), d->fonts[font]);
            }
            // The template's own drawing keeps its state to itself, so the texts start from the page's.
            page.addPageContents(QPDFObjectHandle::newStream(&pdf, "q\n"), true);
            // The Q closes the q put in front of the template's drawing, which restores the
            // initial coordinates and colours. The two streams must be added together, or the
            // page's saved states would not balance.
            page.addPageContents(QPDFObjectHandle::newStream(&pdf, "Q\n" + ops.toStdString()), false);
        }
        d->contents.clear();
        if (d->order) {
            QPDFPageDocumentHelper helper(pdf);
            // Takes the pages out of the page tree only; their handles in `pages` remain usable
            // and are put back below in the wanted order.
            for (QPDFPageObjectHelper &page : d->pages)
                helper.removePage(page);
            std::vector<bool> used(d->pages.size(), false);
            for (int number : *d->order) {
                // For the order 2, 1, 2 this adds page 2, page 1 and then a copy of page 2.
                QPDFPageObjectHelper &page = d->pages.at(size_t(number - 1));
                // a page printed twice is a second page object over the same contents
                helper.addPage(used[size_t(number - 1)] ? page.shallowCopyPage() : page, false);
                used[size_t(number - 1)] = true;
            }
            d->order.reset();
        }
        if (d->info.isInitialized())
            pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(d->info));
        QPDFWriter writer(pdf, QFile::encodeName(path).constData());
        writer.setStaticID(false);
        // Stream data of the template and the appended files is read at this point, so `files` and
        // `buffers` must still be intact.
        writer.write();
    } catch (const Exception &) {
        // Such an exception already carries a message meant for the user, so it passes on without
        // being wrapped again.
        throw;
    } catch (const std::exception &e) {
        failPdf(QStringLiteral("Soubor PDF %1 nelze zapsat.").arg(path), e);
    }
}
