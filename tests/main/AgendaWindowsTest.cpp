#include "main/Registrations.h"

#include "app/AgendaRegistry.h"
#include "app/FirmaSwitch.h"
#include "app/QFMain.h"
#include "app/StartUp.h"
#include "app/dataforms/QFAbsDbNvg.h"
#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TObjectTree.h"
#include "tests/support/TestProgramRoot.h"

#include <QCoreApplication>
#include <QDate>
#include <QMdiSubWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The agendas that run as modal dialogs: they are no window of the main window to open and close.
const QSet<QString> DialogAgendas = {
    QStringLiteral("TfmAbout"),        QStringLiteral("TfmKalkulacka"),        QStringLiteral("TfmNastPrg"),
    QStringLiteral("TfmZalArchivace"), QStringLiteral("TfmZalObnova"),         QStringLiteral("TfmUdrzba"),
    QStringLiteral("TfmCSledovaneObdobi"),
};

// Answers every box as its default button would be taken by a user who just goes on, and keeps the texts.
class AnsweringMessages : public MessageService
{
public:
    AnsweringMessages()
        : m_installation(*this)
    {}
    int Show(const MessageRequest &request) override
    {
        Texts << request.Text;
        switch (request.Flags & MB_TYPEMASK) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDNO;
        case MB_OKCANCEL:
        case MB_RETRYCANCEL:
            return IDCANCEL;
        default:
            return IDOK;
        }
    }
    QStringList Texts;

private:
    InstalledService<MessageService> m_installation;
};

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QStringList openWindows(TfmMain &main)
{
    QStringList names;
    for (QMdiSubWindow *sub : main.MdiArea()->subWindowList())
        if (sub->widget())
            names << QString::fromLatin1(sub->widget()->metaObject()->className());
    return names;
}

// Every node of a navigator window's tree in turn, so that its tables follow the window's navigator.
void walkNavigators(TfmMain &main)
{
    for (QMdiSubWindow *sub : main.MdiArea()->subWindowList())
        if (auto *form = qobject_cast<TfmAbsDbNvg *>(sub->widget()))
            for (QTreeWidgetItem *node : form->twNavig->AllNodes())
                form->twNavig->setCurrentItem(node);
    settle();
}

void closeAll(TfmMain &main)
{
    for (QMdiSubWindow *sub : main.MdiArea()->subWindowList())
        sub->close();
    settle();
}

// Opens every agenda window; answers the class names of those that opened.
QStringList openAll(TfmMain &main)
{
    QStringList opened;
    for (const QString &name : RegisteredAgendas()) {
        if (DialogAgendas.contains(name))
            continue;
        const QStringList before = openWindows(main);
        OpenAgenda(name);
        settle();
        for (const QString &window : openWindows(main))
            if (!before.contains(window))
                opened << window;
    }
    walkNavigators(main);
    return opened;
}

int createFirma(const QString &name, const QString &typ, const QString &folder)
{
    TBoFirmy list(&DbFirmy(), &DbFirma());
    QString error;
    const int id = list.CreateFirma(name, name + QStringLiteral(" s.r.o."), true, folder, typ, QDate(2026, 1, 1),
                                    false, false, error);
    EXPECT_GT(id, 0) << error.toStdString();
    return id;
}

// The program on a fresh root, the body run in its main window before the message loop.
void inProgram(const std::function<void(TfmMain &, AnsweringMessages &)> &body)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    TestProgramRoot programRoot(root.path());
    AnsweringMessages messages;
    RegisterProgram();
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [&] {
        TfmMain *main = MainForm();
        EXPECT_NE(main, nullptr);
        if (main)
            body(*main, messages);
        return false;
    };
    EXPECT_EQ(RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks), 0);
}

// Every window of an agenda is opened, closed and opened again, in a company of double entry and in one
// of single entry, also when the company changes under open windows: the tables of the data modules
// outlive the windows and must keep nothing of a window that is gone.
TEST(AgendaWindows, OpenCloseAndReopenAlsoAcrossACompanySwitch)
{
    inProgram([](TfmMain &mainWindow, AnsweringMessages &messages) {
        TfmMain *main = &mainWindow;
        const int podvojna = createFirma(QStringLiteral("Alfa"), QStringLiteral("P"), QStringLiteral("ALFA"));
        const int jednoducha = createFirma(QStringLiteral("Beta"), QStringLiteral("J"), QStringLiteral("BETA"));
        QString error;
        QSet<QString> everOpened;
        for (const int firma : {podvojna, jednoducha, podvojna}) {
            SCOPED_TRACE(firma);
            EXPECT_TRUE(TryOpenFirmaById(firma, error, false)) << error.toStdString();
            settle();
            walkNavigators(*main); // the windows that stayed open through the switch
            closeAll(*main);
            EXPECT_EQ(openWindows(*main), QStringList());
            const QStringList first = openAll(*main);
            closeAll(*main);
            EXPECT_EQ(openWindows(*main), QStringList());
            const QStringList second = openAll(*main);
            EXPECT_EQ(second, first) << "the windows open again as they did the first time";
            for (const QString &name : second)
                everOpened << name;
        }
        // the windows stay open into the program's end
        for (const QString &name : RegisteredAgendas())
            if (!DialogAgendas.contains(name) && name != QLatin1String("TfmFirmy"))
                EXPECT_TRUE(everOpened.contains(name))
                    << name.toStdString() << " never opened a window; the messages: "
                    << messages.Texts.join(QStringLiteral(" | ")).toStdString();
    });
}

// Right after a switch to the example company and back, every agenda window is opened in quick
// succession, the program's timers and queued work running in between as they do while a user types the
// shortcuts; then the company switches again under the open windows. Many rounds: nothing may crash.
TEST(AgendaWindows, QuickSuccessionAfterACompanySwitchManyTimes)
{
    inProgram([](TfmMain &mainWindow, AnsweringMessages &) {
        TfmMain *main = &mainWindow;
        const int vlastni = createFirma(QStringLiteral("Alfa"), QStringLiteral("P"), QStringLiteral("ALFA"));
        TBoFirmy list(&DbFirmy(), &DbFirma());
        QString error;
        const int priklad = list.CreateFirmaFromExample(QStringLiteral("Příklad"), QStringLiteral("Příklad"), true,
                                                        QStringLiteral("PRIKLAD"), QStringLiteral("P"), false, false,
                                                        error);
        EXPECT_GT(priklad, 0) << error.toStdString();
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(round);
            for (const int firma : {priklad, vlastni}) {
                EXPECT_TRUE(TryOpenFirmaById(firma, error, false)) << error.toStdString();
                QCoreApplication::processEvents();
            }
            for (const QString &name : RegisteredAgendas()) {
                if (DialogAgendas.contains(name))
                    continue;
                OpenAgenda(name);
                QTest::qWait(5);
            }
            if (round % 2 == 1)
                closeAll(*main);
        }
        closeAll(*main);
    });
}

} // namespace
