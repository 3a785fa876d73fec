/*
 * Builds, saves, loads and reads document packs as a libxml2 tree. Writing runs from Create
 * through one AddDocument per record to SaveToFile; each section pairs a table of element names
 * with a list of texts by position. Loading parses the file, checks it against the schema and only
 * then replaces the current tree, after which the readers walk it by element name. Both modes
 * share m_doc, and m_loaded tells them apart: documents can be added only to a created pack, and
 * root() gives the readers a tree only for a loaded one.
 */
#include "exchange/xml/TQXMLDocument.h"
#include "exchange/xml/XmlErrorText.h"

#include "exchange/xml/XmlDocumentSchema.h"
#include "exchange/xml/XmlPackValues.h"

#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

#include <memory>

// An element of a section and whether the writer always emits it.
struct TPackElement
{
    const char *Name;
    bool Always;
};

namespace {

// In this and the following tables the order is a contract: value i of a writer's list goes into
// element i. The expected counts and the empty defaults are computed from the tables, so adding an
// entry obliges each writer of that section to supply one more value.
constexpr TPackElement kDocumentHeader[] = {{"DocumentID", true},
                                            {"TypeOfDocument", true},
                                            {"DocumentCaption", true},
                                            {"RelatedDocumentID", false},
                                            {"RelatedDocumentType", false}};
// Person, address and company form one flat list for a party: 9 + 8 + 8 = 25 values, or 17 without
// the company.
constexpr TPackElement kPerson[] = {{"FirstName", false}, {"LastName", true}, {"Title", false},
                                    {"Suffix", false},    {"Position", false}, {"Phone", false},
                                    {"Fax", false},       {"Mobile", false},   {"Email", false}};
constexpr TPackElement kAddress[] = {{"AddressLine", false}, {"Department", false}, {"Street", true},
                                     {"StreetNo", false},    {"City", true},        {"PostalCode", false},
                                     {"State", false},       {"Country", false}};
constexpr TPackElement kCompany[] = {{"Company", true},
                                     {"CompanyRegistrationNo", true},
                                     {"CompanyTaxRegistrationNo", false},
                                     {"VATPayer", true},
                                     {"Url", false},
                                     {"JuridicalCourt", false},
                                     {"JuridicalMark", false},
                                     {"JuridicalRegistrationDate", false}};
constexpr TPackElement kIssue[] = {{"IssuePerson", true}, {"IssueDate", true}};
constexpr TPackElement kPayment[] = {{"PaymentType", true},    {"GoodsTraffic", false},   {"DueDate", false},
                                     {"CurrencyCode", true},   {"BankAccount", true},     {"BankCode", true},
                                     {"IBAN", false},          {"Swift", false},          {"SpecSymbol", false},
                                     {"VariableSymbol", true}, {"ConstantSymbol", false}, {"BankName", false},
                                     {"BankCity", false},      {"BankCountry", false},    {"PaymentComment", false}};
constexpr TPackElement kVatInfo[] = {{"VatDate", true}, {"TaxVoucher", true}, {"VatSource", true}};
// Used three times per document, so VatInfo takes 3 + 3 * 5 = 18 values.
constexpr TPackElement kVatRow[] = {{"VATRate", true},
                                    {"VATRateCaption", false},
                                    {"TotalTaxableAtRate", true},
                                    {"VATAtRate", true},
                                    {"TotalWithVAT", true}};
constexpr TPackElement kTotals[] = {{"NumberOfLines", true},
                                    {"NumberOfVATRates", true},
                                    {"Discount", false},
                                    {"RecyklationTotal", false},
                                    {"TaxableTotal", true},
                                    {"VatTotal", true},
                                    {"NetTotal", true},
                                    {"AdvancePaymentTotal", true},
                                    {"NetPaymentTotal", true},
                                    {"NetPaymentTotalRounding", true},
                                    {"NetPaymentTotalRounded", true}};
// ReadRows looks these elements up by name, so a renamed entry must be renamed there too, or the
// value reads back as missing.
constexpr TPackElement kRow[] = {{"WareHouse", false},
                                 {"ItemID", false},
                                 {"BarCode", false},
                                 {"SuplierID", false},
                                 {"LineText", true},
                                 {"Quantity", true},
                                 {"UnitOfMeasure", false},
                                 {"UnitPrice", true},
                                 {"UnitRecyklationPrice", false},
                                 {"Discount", false},
                                 {"UnitPriceAfterDiscount", false},
                                 {"LineNet", true},
                                 {"LineVATRate", true},
                                 {"LineVAT", true}};

// Takes the array by reference so that its length is known at compile time; a plain pointer does
// not match.
template <std::size_t N>
constexpr int countOf(const TPackElement (&)[N])
{
    return int(N);
}

const xmlChar *xml(const char *text)
{
    return reinterpret_cast<const xmlChar *>(text);
}

bool isElement(const xmlNode *node, const char *name)
{
    // Compares the local name only; a namespace on the node plays no part. A null node is simply
    // no match.
    return node && node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, xml(name)) == 0;
}

const xmlNode *firstChild(const xmlNode *parent, const char *name)
{
    // A null parent gives null, so lookups can be chained without a check after each step.
    for (const xmlNode *child = parent ? parent->children : nullptr; child; child = child->next)
        if (isElement(child, name))
            return child;
    return nullptr;
}

QString textOf(const xmlNode *node)
{
    if (!node)
        return QString();
    // xmlNodeGetContent returns an allocated copy of the text of the node and its descendants. It
    // has to be released with xmlFree, after fromUtf8 has made its own copy.
    xmlChar *content = xmlNodeGetContent(node);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(content));
    xmlFree(content);
    return StripXmlWhiteSpace(text);
}

// A value's line breaks as the pack writes them: CR LF.
QByteArray packText(const QString &value)
{
    // All breaks are first reduced to a single LF and then expanded. Going straight to CR LF would
    // double the CR of a pair that is already there; this way "a CR LF b CR c" ends as "a CR LF b
    // CR LF c".
    QString text = value;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toUtf8();
}

void checkCount(const QStringList &values, int count, const char *section)
{
    // A list of the wrong length would put values under the wrong element names or run past the
    // end in addSection. The message gives the section, the count found and the count expected.
    if (values.size() != count)
        throw Exception(QStringLiteral("Vnitřní chyba balíku dokladů: oddíl %1 má %2 hodnot místo %3.")
                            .arg(QString::fromLatin1(section))
                            .arg(values.size())
                            .arg(count));
}

// These deleters let unique_ptr release the libxml2 objects on each way out of a function,
// including the early returns and the exceptions.
struct TParserFree
{
    void operator()(xmlParserCtxt *ctxt) const { xmlFreeParserCtxt(ctxt); }
};
struct TSchemaParserFree
{
    void operator()(xmlSchemaParserCtxt *ctxt) const { xmlSchemaFreeParserCtxt(ctxt); }
};
struct TSchemaFree
{
    void operator()(xmlSchema *schema) const { xmlSchemaFree(schema); }
};
struct TValidFree
{
    void operator()(xmlSchemaValidCtxt *ctxt) const { xmlSchemaFreeValidCtxt(ctxt); }
};

// Swallows libxml2's structured errors, so a failure shows only in the return values that
// matchesSchema tests.
void ignoreError(void *, const xmlError *) {}

// A document type declaration would bring entities along: the parse stops where it begins.
void refuseDocumentType(void *context, const xmlChar *, const xmlChar *, const xmlChar *)
{
    // The context's _private field carries the address of the caller's flag. Setting it lets
    // CreateFromFile tell this stop from an ordinary syntax error.
    auto *ctxt = static_cast<xmlParserCtxt *>(context);
    *static_cast<bool *>(ctxt->_private) = true;
    xmlStopParser(ctxt);
}

bool matchesSchema(xmlDoc *doc)
{
    // The parser context reads from this buffer, so it must stay alive until xmlSchemaParse is
    // done.
    const QByteArray text = XmlDocumentSchema();
    std::unique_ptr<xmlSchemaParserCtxt, TSchemaParserFree> parser(
        xmlSchemaNewMemParserCtxt(text.constData(), int(text.size())));
    // A schema that cannot be prepared counts as a mismatch, here and in the two checks below, so
    // a document is never accepted without having been validated.
    if (!parser)
        return false;
    xmlSchemaSetParserStructuredErrors(parser.get(), reinterpret_cast<xmlStructuredErrorFunc>(ignoreError), nullptr);
    std::unique_ptr<xmlSchema, TSchemaFree> schema(xmlSchemaParse(parser.get()));
    if (!schema)
        return false;
    std::unique_ptr<xmlSchemaValidCtxt, TValidFree> valid(xmlSchemaNewValidCtxt(schema.get()));
    if (!valid)
        return false;
    xmlSchemaSetValidStructuredErrors(valid.get(), reinterpret_cast<xmlStructuredErrorFunc>(ignoreError), nullptr);
    // Zero means valid; a positive result is a validation error and -1 an internal one, and both
    // refuse the document.
    return xmlSchemaValidateDoc(valid.get(), doc) == 0;
}

} // namespace

TQXMLDocument::TQXMLDocument()
{
    // Sets up libxml2's global state; repeated calls, one per pack object, do no harm.
    xmlInitParser();
}

TQXMLDocument::~TQXMLDocument()
{
    // Frees the whole tree, including the nodes that m_documents, m_document and m_rows point to
    // and the elements handed out by ListDocuments.
    if (m_doc)
        xmlFreeDoc(m_doc);
}

xmlNode *TQXMLDocument::addElement(xmlNode *parent, const char *name) const
{
    // The new element becomes the parent's last child, so the order of the calls is the order in
    // the file.
    return xmlNewChild(parent, nullptr, xml(name), nullptr);
}

void TQXMLDocument::addSection(xmlNode *parent, const char *name, const QStringList &values, int first,
                               const TPackElement *elements, int count) const
{
    // Without a name the values go straight into the parent, as for the VatInfo values and the two
    // texts of a document.
    xmlNode *section = name ? addElement(parent, name) : parent;
    for (int i = 0; i < count; ++i) {
        // first is the section's offset within a longer list; the caller has to make sure that
        // first + count values exist.
        const QString &value = values.at(first + i);
        if (value.isEmpty() && !elements[i].Always)
            continue;
        xmlNode *element = addElement(section, elements[i].Name);
        const QByteArray text = packText(value);
        // Adds the bytes as raw text, so characters such as & and < need no escaping beforehand;
        // the serialiser escapes them on saving.
        xmlNodeAddContentLen(element, xml(text.constData()), int(text.size()));
    }
}

void TQXMLDocument::addParty(const char *name, const QStringList &values, bool withCompany) const
{
    xmlNode *party = addElement(m_document, name);
    // The party list is cut by offsets: the person starts at 0, the address at 9 and the company
    // at 17.
    addSection(party, "Person", values, 0, kPerson, countOf(kPerson));
    addSection(party, "Address", values, countOf(kPerson), kAddress, countOf(kAddress));
    if (withCompany)
        addSection(party, "Company", values, countOf(kPerson) + countOf(kAddress), kCompany, countOf(kCompany));
}

void TQXMLDocument::Create()
{
    // Any earlier pack, created or loaded, is dropped here, so element pointers taken from it are
    // no longer valid.
    if (m_doc)
        xmlFreeDoc(m_doc);
    m_loaded = false;
    m_document = m_rows = nullptr;
    m_doc = xmlNewDoc(xml("1.0"));
    xmlNode *pack = xmlNewDocNode(m_doc, nullptr, xml("DocumentPack"), nullptr);
    xmlDocSetRootElement(m_doc, pack);
    QString vendor, product, version;
    // A virtual call: the producer's texts come from the derived writer, so Create has to be
    // called on a finished object and not from the base constructor.
    GetSourceValues(vendor, product, version);
    constexpr TPackElement source[] = {{"SoftwareVendor", true}, {"SoftwareProduct", true}, {"SoftwareVersion", true}};
    // Nests HEADER and Source and, having no section name, puts the three elements directly into
    // Source.
    addSection(addElement(addElement(pack, "HEADER"), "Source"), nullptr, {vendor, product, version}, 0, source, 3);
    m_documents = addElement(pack, "DOCUMENTS");
}

void TQXMLDocument::AddDocument()
{
    // Covers both a missing and a loaded pack; in either case there is no DOCUMENTS element to
    // append to.
    if (!m_doc || m_loaded)
        throw Exception(QStringLiteral("Do načteného balíku dokladů nelze přidávat doklady."));
    // From here on m_document is the target of addParty and WriteRows, so it must be set before
    // them. The sections below are appended in the order they have in the file.
    m_document = addElement(m_documents, "Document");
    const QStringList header = GetDocumentHeaderValues();
    checkCount(header, countOf(kDocumentHeader), "DocumentHeader");
    addSection(m_document, "DocumentHeader", header, 0, kDocumentHeader, countOf(kDocumentHeader));
    const int party = countOf(kPerson) + countOf(kAddress) + countOf(kCompany);
    const QStringList suplier = GetSuplierValues();
    checkCount(suplier, party, "Suplier");
    addParty("Suplier", suplier, true);
    const QStringList buyer = GetBuyerValues();
    checkCount(buyer, party, "Buyer");
    addParty("Buyer", buyer, true);
    const QStringList delivery = GetDeliveryToValues();
    // The delivery place has no company block, so 17 values are expected instead of 25.
    checkCount(delivery, countOf(kPerson) + countOf(kAddress), "DeliveryTo");
    addParty("DeliveryTo", delivery, false);
    QString issuePerson, issueDate;
    GetIssueValues(issuePerson, issueDate);
    addSection(m_document, "Issue", {issuePerson, issueDate}, 0, kIssue, countOf(kIssue));
    const QStringList payment = GetPaymentValues();
    checkCount(payment, countOf(kPayment), "Payment");
    addSection(m_document, "Payment", payment, 0, kPayment, countOf(kPayment));
    const QStringList vat = GetVatInfoValues();
    checkCount(vat, countOf(kVatInfo) + 3 * countOf(kVatRow), "VatInfo");
    xmlNode *vatInfo = addElement(m_document, "VatInfo");
    addSection(vatInfo, nullptr, vat, 0, kVatInfo, countOf(kVatInfo));
    // The rows start at offsets 3, 8 and 13 of the list. All three VATTableRow elements are
    // written, even when their values are empty.
    for (int row = 0; row < 3; ++row)
        addSection(vatInfo, "VATTableRow", vat, countOf(kVatInfo) + row * countOf(kVatRow), kVatRow,
                   countOf(kVatRow));
    const QStringList totals = GetTotalsValues();
    checkCount(totals, countOf(kTotals), "DocumentTotals");
    addSection(m_document, "DocumentTotals", totals, 0, kTotals, countOf(kTotals));
    QString above, below;
    GetTexts(above, below);
    constexpr TPackElement texts[] = {{"TextAbove", false}, {"TextBelow", false}};
    addSection(m_document, nullptr, {above, below}, 0, texts, 2);
    // Runs last because Rows closes the document; a writer's override goes through its items from
    // here.
    WriteRows();
}

void TQXMLDocument::WriteRows()
{
    // Moves m_rows to the current document, so later WriteRow calls no longer reach the previous
    // one.
    m_rows = addElement(m_document, "Rows");
}

void TQXMLDocument::WriteRow()
{
    // The values describe whatever item the writer's dataset stands on now, so the caller advances
    // the dataset between calls. WriteRows must have run for this document first.
    const QStringList values = GetRowValues();
    checkCount(values, countOf(kRow), "Row");
    addSection(m_rows, "Row", values, 0, kRow, countOf(kRow));
}

void TQXMLDocument::SaveToFile(const QString &fileName) const
{
    if (fileName.isEmpty())
        throw Exception(QStringLiteral("Soubor pro uložní není specifikován"));
    if (!m_doc)
        throw Exception(QStringLiteral("Balík dokladů není vytvořen."));
    xmlBuffer *buffer = xmlBufferCreate();
    // XML_SAVE_NO_EMPTY writes an empty element as a start and an end tag instead of the short
    // form.
    xmlSaveCtxt *save = xmlSaveToBuffer(buffer, "utf-8", XML_SAVE_NO_EMPTY);
    const long written = save ? xmlSaveDoc(save, m_doc) : -1;
    // Closing flushes the remaining output into the buffer, so it has to happen before the bytes
    // are copied out below.
    if (save)
        xmlSaveClose(save);
    QByteArray bytes(reinterpret_cast<const char *>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    if (written < 0)
        throw Exception(QStringLiteral("Balík dokladů se nepodařilo sestavit."));
    // The serialiser writes a CR inside a text as a character reference; the pack writes it as it is.
    bytes.replace("&#13;", "\r");
    // QSaveFile writes to a temporary file and commit puts it in place. If opening, writing or
    // committing fails, an existing file of that name keeps its content.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Soubor %1 nelze zapsat (%2)").arg(fileName, file.errorString()));
}

void TQXMLDocument::CreateFromFile(const QString &fileName)
{
    if (fileName.isEmpty())
        throw Exception(QStringLiteral("Soubor pro načtení není specifikován"));
    const QFileInfo info(fileName);
    if (!info.isFile())
        throw Exception(QStringLiteral("Soubor %1 neexistuje").arg(fileName));
    // Turns an oversized file away by its reported size, before it is opened.
    if (info.size() > kMaxFileSize)
        throw Exception(QStringLiteral("Soubor %1 je pro balík dokladů příliš velký").arg(fileName));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Soubor %1 nelze otevřít (%2)").arg(fileName, file.errorString()));
    // Asks for one byte more than the limit, 67108865 in all, so a file that has grown since the
    // size check is still noticed without being read to its end.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize)
        throw Exception(QStringLiteral("Soubor %1 je pro balík dokladů příliš velký").arg(fileName));

    std::unique_ptr<xmlParserCtxt, TParserFree> parser(xmlNewParserCtxt());
    if (!parser)
        throw Exception(QStringLiteral("Soubor %1 nelze načíst").arg(fileName));
    bool documentType = false;
    // The flag is a local variable; it has to outlive the parse, during which the handler may
    // write to it.
    parser->_private = &documentType;
    parser->sax->internalSubset = refuseDocumentType;
    // No network, no entity substitution, no DTD loading; the parser's own limits stay on.
    xmlDoc *doc = xmlCtxtReadMemory(parser.get(), bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // Tested before well-formedness, because the stopped parse would otherwise be reported as a
    // plain XML error. The parser context does not own the returned tree, so each refusal frees it
    // here.
    if (documentType) {
        if (doc)
            xmlFreeDoc(doc);
        throw Exception(
            QStringLiteral("Soubor %1 obsahuje definici typu dokumentu (DTD), balík dokladů ji obsahovat nesmí")
                .arg(fileName));
    }
    if (!doc || !parser->wellFormed) {
        if (doc)
            xmlFreeDoc(doc);
        // The error belongs to the parser context and must be turned into text while that context
        // still exists.
        const xmlError *error = xmlCtxtGetLastError(parser.get());
        const QString reason = XmlErrorText(error);
        throw Exception(QStringLiteral("Soubor %1 není platný soubor XML (%2)").arg(fileName, reason));
    }
    if (!matchesSchema(doc)) {
        xmlFreeDoc(doc);
        throw Exception(QStringLiteral("Soubor %1 neodpovídá schématu").arg(fileName));
    }
    // The old pack is released only after all checks have passed, so a refused file leaves the
    // current pack as it was.
    if (m_doc)
        xmlFreeDoc(m_doc);
    m_doc = doc;
    m_loaded = true;
    // These point into the freed tree or are unset; a loaded pack needs none of them, since
    // AddDocument refuses it.
    m_documents = m_document = m_rows = nullptr;
}

const xmlNode *TQXMLDocument::root() const
{
    // Null for a created pack too. The lookups accept null, so ReadSource then gives empty texts
    // and ListDocuments an empty list.
    return m_doc && m_loaded ? xmlDocGetRootElement(m_doc) : nullptr;
}

void TQXMLDocument::ReadSource(QString &vendor, QString &product, QString &version) const
{
    const xmlNode *header = firstChild(root(), "HEADER");
    vendor = ValueAt(header, "Source/SoftwareVendor");
    product = ValueAt(header, "Source/SoftwareProduct");
    version = ValueAt(header, "Source/SoftwareVersion");
}

QList<TPackDocument> TQXMLDocument::ListDocuments() const
{
    QList<TPackDocument> list;
    for (const xmlNode *document : ChildElements(firstChild(root(), "DOCUMENTS"), "Document")) {
        for (const xmlNode *header : ChildElements(document, "DocumentHeader")) {
            for (const xmlNode *id : ChildElements(header, "DocumentID")) {
                QString prefix;
                // The type is searched only among the siblings after DocumentID, where
                // kDocumentHeader places it. "Invoice" gives the invoice prefix, any other text
                // the order prefix, and a missing element none.
                for (const xmlNode *sibling = id->next; sibling; sibling = sibling->next) {
                    if (isElement(sibling, "TypeOfDocument")) {
                        prefix = textOf(sibling) == QStringLiteral("Invoice") ? QStringLiteral("Faktura : ")
                                                                              : QStringLiteral("Objednávka : ");
                        break;
                    }
                }
                list << TPackDocument{prefix + textOf(id), document};
            }
        }
    }
    return list;
}

QList<TDocumentRow> TQXMLDocument::ReadRows(const xmlNode *document) const
{
    QList<TDocumentRow> rows;
    // The document must be an element of the currently loaded pack, as ListDocuments returns it;
    // without a loaded pack the list is empty.
    if (!root() || !document)
        return rows;
    for (const xmlNode *list : ChildElements(document, "Rows")) {
        for (const xmlNode *element : ChildElements(list, "Row")) {
            const auto text = [element](const char *name) { return ValueAt(element, name); };
            const auto amount = [element](const char *name) {
                return ParseXmlAmount(ValueAt(element, name), QString::fromLatin1(name));
            };
            TDocumentRow row;
            row.WareHouse = text("WareHouse");
            row.ItemID = text("ItemID");
            row.BarCode = text("BarCode");
            row.SuplierID = text("SuplierID");
            row.LineText = text("LineText");
            row.UnitOfMeasure = text("UnitOfMeasure");
            row.Quantity = amount("Quantity");
            row.UnitPrice = amount("UnitPrice");
            row.UnitRecyklationPrice = amount("UnitRecyklationPrice");
            row.Discount = amount("Discount");
            row.UnitPriceAfterDiscount = amount("UnitPriceAfterDiscount");
            row.LineNet = amount("LineNet");
            row.LineVATRate = amount("LineVATRate");
            row.LineVAT = amount("LineVAT");
            rows << row;
        }
    }
    return rows;
}

const xmlNode *TQXMLDocument::ElementAt(const xmlNode *element, const char *path)
{
    const xmlNode *node = element;
    // Walks one level per step: "Source/SoftwareVendor" takes the first Source child, then the
    // first SoftwareVendor within it. There is no return to a second Source if the first one lacks
    // the element.
    for (const QByteArray &step : QByteArray(path).split('/')) {
        node = firstChild(node, step.constData());
        if (!node)
            return nullptr;
    }
    return node;
}

QString TQXMLDocument::ValueAt(const xmlNode *element, const char *path)
{
    return textOf(ElementAt(element, path));
}

QList<const xmlNode *> TQXMLDocument::ChildElements(const xmlNode *element, const char *name)
{
    QList<const xmlNode *> found;
    for (const xmlNode *child = element ? element->children : nullptr; child; child = child->next)
        if (isElement(child, name))
            found << child;
    return found;
}

void TQXMLDocument::GetSourceValues(QString &vendor, QString &product, QString &version)
{
    vendor.clear();
    product.clear();
    version.clear();
}

QStringList TQXMLDocument::GetRowValues()
{
    // The defaults return as many empty texts as their table has elements. A section that a writer
    // does not override therefore passes the count check and comes out with just its mandatory
    // elements, empty.
    return QStringList(countOf(kRow));
}

QStringList TQXMLDocument::GetDocumentHeaderValues()
{
    return QStringList(countOf(kDocumentHeader));
}

void TQXMLDocument::GetTexts(QString &textAbove, QString &textBelow)
{
    textAbove.clear();
    textBelow.clear();
}

QStringList TQXMLDocument::GetTotalsValues()
{
    return QStringList(countOf(kTotals));
}

QStringList TQXMLDocument::GetPaymentValues()
{
    return QStringList(countOf(kPayment));
}

void TQXMLDocument::GetIssueValues(QString &issuePerson, QString &issueDate)
{
    issuePerson.clear();
    issueDate.clear();
}

QStringList TQXMLDocument::GetVatInfoValues()
{
    // The length repeats the sum that AddDocument checks, 3 + 3 * 5; the two must change together.
    return QStringList(countOf(kVatInfo) + 3 * countOf(kVatRow));
}

QStringList TQXMLDocument::GetSuplierValues()
{
    return QStringList(countOf(kPerson) + countOf(kAddress) + countOf(kCompany));
}

QStringList TQXMLDocument::GetBuyerValues()
{
    return QStringList(countOf(kPerson) + countOf(kAddress) + countOf(kCompany));
}

QStringList TQXMLDocument::GetDeliveryToValues()
{
    return QStringList(countOf(kPerson) + countOf(kAddress));
}
