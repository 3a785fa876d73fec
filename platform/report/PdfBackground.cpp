// The library's own shared pointers only.
#define POINTERHOLDER_TRANSITION 4

#include "platform/report/PdfBackground.h"

#include <qpdf/Pl_QPDFTokenizer.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

// Lighter than this (by the eye's weighting of red, green and blue) is a tint, not a drawing.
constexpr double kTintLuminance = 0.65;

using TRgb = std::array<double, 3>;

// The fill colour in force: its space's component count (0: a space not judged) and the colour, when
// it is one that can be judged.
struct TFillColor
{
    int Components = 1;
    std::optional<TRgb> Rgb = TRgb{0, 0, 0};
};

std::optional<TRgb> rgbOf(const std::vector<double> &values)
{
    switch (values.size()) {
    case 1:
        return TRgb{values[0], values[0], values[0]};
    case 3:
        return TRgb{values[0], values[1], values[2]};
    case 4: {
        const double black = 1 - values[3];
        return TRgb{(1 - values[0]) * black, (1 - values[1]) * black, (1 - values[2]) * black};
    }
    default:
        return std::nullopt;
    }
}

int deviceComponents(const std::string &name)
{
    if (name == "/DeviceGray" || name == "/G")
        return 1;
    if (name == "/DeviceRGB" || name == "/RGB")
        return 3;
    if (name == "/DeviceCMYK" || name == "/CMYK")
        return 4;
    return 0;
}

// Passes every token on; a fill operator whose fill colour is a tint becomes the operator that paints
// nothing (or only strokes).
class TBackgroundFillFilter : public QPDFObjectHandle::TokenFilter
{
public:
    explicit TBackgroundFillFilter(const TPdfColorSpaces &spaces)
        : m_spaces(spaces)
    {
    }

    void handleToken(const QPDFTokenizer::Token &token) override
    {
        switch (token.getType()) {
        case QPDFTokenizer::tt_word:
            write(operatorText(token));
            m_operands.clear();
            return;
        case QPDFTokenizer::tt_space:
        case QPDFTokenizer::tt_comment:
            break;
        default:
            m_operands.push_back(token);
            break;
        }
        writeToken(token);
    }

private:
    std::string operatorText(const QPDFTokenizer::Token &token)
    {
        const std::string &op = token.getRawValue();
        if (op == "q") {
            m_saved.push_back(m_fill);
        } else if (op == "Q") {
            if (!m_saved.empty()) {
                m_fill = m_saved.back();
                m_saved.pop_back();
            }
        } else if (op == "g" || op == "rg" || op == "k") {
            m_fill.Components = op == "g" ? 1 : op == "rg" ? 3 : 4;
            setColor();
        } else if (op == "cs") {
            const std::string name = m_operands.empty() ? std::string() : m_operands.back().getValue();
            int components = deviceComponents(name);
            if (components == 0)
                components = m_spaces.value(QByteArray::fromStdString(name), 0);
            m_fill.Components = components;
            // a colour space starts at its black
            if (components == 0)
                m_fill.Rgb.reset();
            else
                m_fill.Rgb = TRgb{0, 0, 0};
        } else if (op == "sc" || op == "scn") {
            setColor();
        } else if (isTint()) {
            if (op == "f" || op == "F" || op == "f*")
                return "n";
            if (op == "B" || op == "B*")
                return "S";
            if (op == "b" || op == "b*")
                return "s";
        }
        return op;
    }

    // The operands as the colour of the current space; a name among them (a pattern) or a count that
    // does not fit leaves a colour that is not judged.
    void setColor()
    {
        std::vector<double> values;
        for (const QPDFTokenizer::Token &operand : m_operands) {
            if (operand.getType() != QPDFTokenizer::tt_integer && operand.getType() != QPDFTokenizer::tt_real) {
                m_fill.Rgb.reset();
                return;
            }
            values.push_back(QByteArray::fromStdString(operand.getValue()).toDouble());
        }
        m_fill.Rgb = m_fill.Components != 0 && int(values.size()) == m_fill.Components ? rgbOf(values) : std::nullopt;
    }

    bool isTint() const
    {
        return m_fill.Rgb && IsBackgroundTint((*m_fill.Rgb)[0], (*m_fill.Rgb)[1], (*m_fill.Rgb)[2]);
    }

    const TPdfColorSpaces &m_spaces;
    TFillColor m_fill;
    std::vector<TFillColor> m_saved;
    std::vector<QPDFTokenizer::Token> m_operands;
};

} // namespace

bool IsBackgroundTint(double red, double green, double blue)
{
    const bool white = red >= 0.995 && green >= 0.995 && blue >= 0.995;
    return !white && 0.299 * red + 0.587 * green + 0.114 * blue >= kTintLuminance;
}

QByteArray WithoutBackgroundFills(const QByteArray &content, const TPdfColorSpaces &spaces)
{
    std::string out;
    Pl_String sink("background-free content", nullptr, out);
    TBackgroundFillFilter filter(spaces);
    Pl_QPDFTokenizer tokenizer("content", &filter, &sink);
    tokenizer.write(reinterpret_cast<const unsigned char *>(content.constData()), size_t(content.size()));
    tokenizer.finish();
    return QByteArray::fromStdString(out);
}
