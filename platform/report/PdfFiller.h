#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

// Writes texts over the pages of PDF templates: the first template is the document, the pages of
// further ones are appended; texts go onto the selected page in one of the standard PDF fonts, whose
// letters are those of code page 1250. Every failure throws Exception with a Czech message.
class TPdfFiller
{
public:
    enum class Align
    {
        Left,
        Right, // the text ends at x
    };

    TPdfFiller();
    ~TPdfFiller();
    TPdfFiller(const TPdfFiller &) = delete;
    TPdfFiller &operator=(const TPdfFiller &) = delete;

    void Load(const QString &path);
    // An encrypted file is refused.
    void Append(const QString &path);
    int PageCount() const;
    // From 1; a page the document does not have is an error.
    void SelectPage(int page);
    // "Courier", "Helvetica" or "Helvetica-Bold".
    void SetFont(const QString &name);
    void SetFontSize(double size);
    void SetColor(const QColor &color);
    void SetAlign(Align align);
    // Every character in a cell of this width (0: the font's own widths); the font must be of fixed pitch.
    void SetCellWidth(double width);
    // The width of the selected page's box.
    double PageWidth() const;
    // The text with its base line y points above the bottom and starting (or, aligned right, ending) x
    // points from the left of the selected page's box.
    void WriteText(double y, double x, const QString &text);
    // The light tints under the drawing of the template pages are left unpainted when the document is
    // written: the form prints on white.
    void RemoveBackgroundColor();
    // The document is written with these pages in this order (a page may come more than once).
    void KeepPages(const QList<int> &pages);
    // The document information: "Title", "Author", "Creator", "Producer", the dates as given.
    void SetInfo(const QString &key, const QString &value);
    void SetInfoDate(const QString &key, const QDateTime &when);
    // Writes the texts onto their pages and the document into the file.
    void Save(const QString &path);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The width of a text in a standard font at size 1 (points per point of size).
double StandardFontTextWidth(const QString &font, const QString &text);
