/*
 * Runs scripts/copies as a separate process over small generated sources and checks which repeated
 * token runs it prints. The helpers build functions of a known token and line count, so the
 * expected places and sizes can be worked out by hand. A test first writes its files into the
 * fixture's temporary folder, then calls run and compares the lines it returns.
 */
#include "tests/support/SourceTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Ten statements of six tokens each, one per line, each with an operator of its own (so that no run of
// them repeats inside the body, even with the names normalised), the names taken from Prefix.
QString statements(const QString &prefix)
{
    static const char *const ops[] = {"+", "-", "*", "/", "%", "&", "|", "^", "<<", ">>"};
    QString text;
    // With the prefix a the first line is "a0 = ax + ay;", whose six tokens are a0, =, ax, +, ay
    // and the semicolon.
    for (int i = 0; i < 10; ++i)
        text += QStringLiteral("    %1%2 = %1x %3 %1y;\n").arg(prefix).arg(i).arg(QLatin1String(ops[i]));
    return text;
}

// Adds six tokens around the body (void, the name, two parentheses, two braces), so ten statements
// make 66 in all, and three lines, so the text is 13 lines long.
QString function(const QString &name, const QString &body)
{
    return QStringLiteral("void %1()\n{\n%2}\n").arg(name, body);
}

// scripts/copies over a folder of sources written by each case.
class CopiesScript : public testing::Test
{
protected:
    void write(const QString &name, const QString &text)
    {
        QFile file(dir.filePath(name));
        // Truncating lets a later case replace the file of an earlier one. A failed open returns
        // from write alone; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    // The lines printed, with the folder's path cut off.
    QStringList run(const QStringList &options)
    {
        QProcess copies;
        copies.start(QStringLiteral("python3"),
                     QStringList{SourceTreePath(QStringLiteral("scripts/copies"))} + options + QStringList{dir.path()});
        EXPECT_TRUE(copies.waitForFinished(60000));
        EXPECT_EQ(copies.exitStatus(), QProcess::NormalExit);
        // Exit code 0 is expected whether copies are found or not.
        EXPECT_EQ(copies.exitCode(), 0) << copies.readAllStandardError().toStdString();
        QString out = QString::fromUtf8(copies.readAllStandardOutput());
        out.replace(dir.path() + QLatin1Char('/'), QString());
        // Skipping empty parts turns empty output into an empty list, which the cases expecting no
        // copy compare with.
        return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
};

TEST_F(CopiesScript, ReportsEachCopyOnceWithBothPlaces)
{
    const QString body = statements(QStringLiteral("a"));
    const struct
    {
        const char *name;
        QString first, second;
        QStringList options;
        QStringList expected;
    } cases[] = {
        {"a function written in two files",
         function(QStringLiteral("f"), body),
         QStringLiteral("// another file\n\n") + function(QStringLiteral("f"), body),
         {QStringLiteral("--min"), QStringLiteral("40")},
         {QStringLiteral("one.cpp:1 two.h:3 66 tokens")}},
        {"comments and preprocessor lines inside a copy are left out",
         function(QStringLiteral("f"), body),
         QStringLiteral("#include <vector>\n") +
             function(QStringLiteral("f"), QStringLiteral("    /* kept */\n") + body.left(body.indexOf(u'\n') + 1) +
                                               QStringLiteral("#if 1\n    // why\n#endif\n") +
                                               body.mid(body.indexOf(u'\n') + 1)),
         {QStringLiteral("--min"), QStringLiteral("40")},
         {QStringLiteral("one.cpp:1 two.h:2 66 tokens")}},
        {"a copy shorter than the minimum is not reported",
         function(QStringLiteral("f"), body),
         function(QStringLiteral("f"), body),
         {QStringLiteral("--min"), QStringLiteral("70")},
         {}},
        {"a copy with other names differs token by token",
         function(QStringLiteral("f"), body),
         function(QStringLiteral("g"), statements(QStringLiteral("b"))),
         {QStringLiteral("--min"), QStringLiteral("40")},
         {}},
        {"with names normalised the renamed copy is one",
         function(QStringLiteral("f"), body),
         function(QStringLiteral("g"), statements(QStringLiteral("b"))),
         {QStringLiteral("--min"), QStringLiteral("40"), QStringLiteral("--names")},
         {QStringLiteral("one.cpp:1 two.h:1 66 tokens")}},
        {"a copy inside one file",
         function(QStringLiteral("f"), body) + function(QStringLiteral("f"), body),
         QStringLiteral("int unrelated;\n"),
         {QStringLiteral("--min"), QStringLiteral("40")},
         {QStringLiteral("one.cpp:1 one.cpp:14 66 tokens")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        write(QStringLiteral("one.cpp"), c.first);
        write(QStringLiteral("two.h"), c.second);
        EXPECT_EQ(run(c.options), c.expected);
    }
}

TEST_F(CopiesScript, OtherFilesThanSourcesAreNotRead)
{
    // All three files hold the same 66 tokens, above the minimum of 40, so reading either of the
    // other two would print a copy.
    const QString text = function(QStringLiteral("f"), statements(QStringLiteral("a")));
    write(QStringLiteral("one.cpp"), text);
    write(QStringLiteral("notes.txt"), text);
    write(QStringLiteral("one.cpp.orig"), text);
    EXPECT_TRUE(run({QStringLiteral("--min"), QStringLiteral("40")}).isEmpty());
}

} // namespace
