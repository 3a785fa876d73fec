#include "data/maintenance/TCheckPasses.h"

#include "data/maintenance/TUdrzbaItem.h"
#include "platform/sys/Exception.h"

#include <exception>

namespace {

// A stop asked inside a pass.
struct TPassStopped
{
};

} // namespace

TCheckPasses::TCheckPasses(TUdrzbaItem &item)
    : m_item(item)
{}

bool TCheckPasses::Pass(const QString &caption, const std::function<void(TCheckPassLists &)> &body)
{
    TCheckPassLists *lists = m_item.BeginCheck(caption);
    if (!lists)
        return false;
    m_caption = caption;
    bool ok = true;
    try {
        body(*lists);
    } catch (const TPassStopped &) {
        ok = false;
    } catch (const Exception &e) {
        lists->Critical << e.Message();
        ok = false;
    } catch (const std::exception &e) {
        lists->Critical << QString::fromUtf8(e.what());
        ok = false;
    }
    m_item.EndCheck();
    return ok && m_item.IsStatusOk();
}

void TCheckPasses::Total(int count, const QString &text)
{
    if (m_item.SetCheckTotal(m_caption, text, count))
        throw TPassStopped{};
}

void TCheckPasses::Step(const QString &text)
{
    if (m_item.StepCheck(m_caption, text))
        throw TPassStopped{};
}
