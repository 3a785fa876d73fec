#include "platform/ui/QtMessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Presses the button with the given text on the box once it is up; records the buttons it saw.
void PressWhenShown(const QString &buttonText, QStringList &seen, QString &title)
{
    QTimer::singleShot(0, [=, &seen, &title] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            PressWhenShown(buttonText, seen, title);
            return;
        }
        title = box->windowTitle();
        for (QAbstractButton *b : box->buttons()) {
            seen << b->text();
            if (b->text() == buttonText)
                b->click();
        }
    });
}

} // namespace

TEST(QtMessageService, MapsButtonsToTheirIdsWithCzechTexts)
{
    struct Case
    {
        const char *Name;
        int Flags;
        const char *Press;
        int Expected;
        QStringList Buttons;
    };
    const Case cases[] = {
        {"yes-no question answered no", MB_YESNO | MB_ICONQUESTION, "&Ne", IDNO, {"&Ano", "&Ne"}},
        {"yes-no-cancel answered yes", MB_YESNOCANCEL, "&Ano", IDYES, {"&Ano", "&Ne", "Storno"}},
        {"ok-cancel cancelled", MB_OKCANCEL, "Storno", IDCANCEL, {"OK", "Storno"}},
        {"error with ok", MB_OK | MB_ICONHAND, "OK", IDOK, {"OK"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QtMessageService service;
        QStringList seen;
        QString title;
        PressWhenShown(QString::fromUtf8(c.Press), seen, title);
        const int result =
            service.Show({MessageKind::Question, QStringLiteral("Dotaz"), QStringLiteral("Pokračovat?"), c.Flags});
        EXPECT_EQ(result, c.Expected) << c.Press;
        seen.sort();
        QStringList expected = c.Buttons;
        expected.sort();
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(title, QStringLiteral("Dotaz"));
    }
}
