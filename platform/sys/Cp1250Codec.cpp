/*
 * Converts between UTF-16 and code page 1250 through ICU. Each call with text opens its own
 * converter, which closes on return or throw, so calls share no converter state; empty input
 * returns before one is opened.
 */
#include "platform/sys/Cp1250Codec.h"

#include "platform/sys/Exception.h"

#include <unicode/ucnv.h>

#include <memory>

namespace {

struct ConverterCloser
{
    void operator()(UConverter *c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter OpenConverter()
{
    UErrorCode status = U_ZERO_ERROR;
    Converter c(ucnv_open("windows-1250", &status));
    if (U_FAILURE(status))
        throw Exception(QStringLiteral("Převodník kódové stránky 1250 není k dispozici (%1).")
                            .arg(QString::fromLatin1(u_errorName(status))));
    // Replaces ICU's default substitute, which would otherwise stand for characters the code page
    // lacks.
    ucnv_setSubstChars(c.get(), "?", 1, &status);
    return c;
}

} // namespace

QString FromCp1250(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    Converter c = OpenConverter();
    // Code page 1250 is single-byte: each byte gives at most one UTF-16 unit.
    QString out(bytes.size(), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    // The buffer has no spare unit for a terminating NUL. A result that fills it therefore ends
    // with U_STRING_NOT_TERMINATED_WARNING, which is no failure: n is still the full length.
    const int32_t n = ucnv_toUChars(c.get(), reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                                    bytes.constData(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        throw Exception(QStringLiteral("Text v kódové stránce 1250 nelze převést."));
    out.truncate(n);
    return out;
}

QByteArray ToCp1250(const QString &text)
{
    if (text.isEmpty())
        return {};
    Converter c = OpenConverter();
    // One byte per UTF-16 unit at most (a surrogate pair becomes a single "?").
    QByteArray out(text.size(), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(c.get(), out.data(), int32_t(out.size()),
                                      reinterpret_cast<const UChar *>(text.constData()), int32_t(text.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        throw Exception(QStringLiteral("Text nelze převést do kódové stránky 1250."));
    // The result can be shorter than the buffer: a letter followed by a surrogate pair is three
    // units but two bytes.
    out.truncate(n);
    return out;
}
