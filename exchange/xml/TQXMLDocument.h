#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct _xmlDoc;
struct _xmlNode;
struct TPackElement;

// One item read back from a pack's Row; a missing element leaves an empty text or 0.
struct TDocumentRow
{
    QString WareHouse, ItemID, BarCode, SuplierID, LineText, UnitOfMeasure;
    double Quantity = 0, UnitPrice = 0, UnitRecyklationPrice = 0, Discount = 0, UnitPriceAfterDiscount = 0,
           LineNet = 0, LineVATRate = 0, LineVAT = 0;
};

// A document of a loaded pack as the pick list shows it ("Faktura : " and its number), with its element
// for the readers; the element lives as long as the pack.
struct TPackDocument
{
    QString Text;
    const _xmlNode *Document = nullptr;
};

// The document pack: issued invoices or orders for a partner, one UTF-8 XML file. A new pack (Create) takes
// documents, each built from the value operations a writer overrides, and is saved; a loaded pack
// (CreateFromFile) is refused unless it is plain XML of the pack's own schema (no document type
// declaration, so no entities; a size cap), and is listed and read. Values pass as texts in their written
// forms (XmlPackValues.h); an empty optional value leaves its element out, an empty mandatory one writes
// it empty.
class TQXMLDocument
{
public:
    TQXMLDocument();
    virtual ~TQXMLDocument();
    TQXMLDocument(const TQXMLDocument &) = delete;
    TQXMLDocument &operator=(const TQXMLDocument &) = delete;

    // Starts a new pack: the producer block from GetSourceValues and no documents.
    void Create();
    // Loads and checks a pack; throws with a Czech message naming the file when it is refused.
    void CreateFromFile(const QString &fileName);
    // Appends one document for the writer's current record.
    void AddDocument();
    // Writes the pack to a new file put in the name's place only when complete.
    void SaveToFile(const QString &fileName) const;

    // On a loaded pack: the producer; all empty without one.
    void ReadSource(QString &vendor, QString &product, QString &version) const;
    QList<TPackDocument> ListDocuments() const;
    QList<TDocumentRow> ReadRows(const _xmlNode *document) const;

    // The text of the element at Path ("Payment/DueDate", each step the first child of that name) below
    // Element, XML white space stripped; empty when missing.
    static QString ValueAt(const _xmlNode *element, const char *path);
    // The element at Path below Element; null when missing.
    static const _xmlNode *ElementAt(const _xmlNode *element, const char *path);
    // The child elements of Element named Name, in document order.
    static QList<const _xmlNode *> ChildElements(const _xmlNode *element, const char *name);

    // A pack larger than this is refused unread.
    static constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

protected:
    // Appends Rows to the current document; a writer then adds one Row per item with WriteRow.
    virtual void WriteRows();
    void WriteRow();

    // The value operations: each gives the texts of its section in the order of its elements.
    virtual void GetSourceValues(QString &vendor, QString &product, QString &version);
    virtual QStringList GetRowValues();            // 14
    virtual QStringList GetDocumentHeaderValues(); // 5
    virtual void GetTexts(QString &textAbove, QString &textBelow);
    virtual QStringList GetTotalsValues();  // 11
    virtual QStringList GetPaymentValues(); // 15
    virtual void GetIssueValues(QString &issuePerson, QString &issueDate);
    virtual QStringList GetVatInfoValues();    // 18: the date, voucher and source, then five per VAT row
    virtual QStringList GetSuplierValues();    // 25: person, address, company
    virtual QStringList GetBuyerValues();      // 25
    virtual QStringList GetDeliveryToValues(); // 17: person, address

private:
    _xmlNode *addElement(_xmlNode *parent, const char *name) const;
    void addSection(_xmlNode *parent, const char *name, const QStringList &values, int first,
                    const TPackElement *elements, int count) const;
    void addParty(const char *name, const QStringList &values, bool withCompany) const;
    const _xmlNode *root() const;

    _xmlDoc *m_doc = nullptr;
    bool m_loaded = false;
    _xmlNode *m_documents = nullptr;
    _xmlNode *m_document = nullptr;
    _xmlNode *m_rows = nullptr;
};
