#pragma once

#include <QString>

#include <functional>

class TestProgramRoot;

// A company made once per CTest run (MadeOnce.h; by hand, once per test program) and copied into the root
// of each test that only needs one to work in: making a company runs the whole creation (seconds on the
// server), copying it a fraction of that. Each image is made on a program root of its own by a routine
// that runs the program there and answers the company's id; on the server its database is kept as the
// template of the tests' databases. Tests of the creation itself make their companies as before.
class CompanyImage
{
public:
    using Make = std::function<int(const QString &root)>;

    // The image named Key, made by Make at the first call of the run with that key: a key names the same
    // company in every test executable.
    static const CompanyImage &Of(const QString &key, const Make &make);
    // Opens the company Id, made by the running program, and closes it again, as the new-company wizard
    // ends by opening it: the first opening makes what a company has from then on (its key generators),
    // which an image taken before it would leave to every copy. Answers Id; 0, told why, when it does not open.
    static int OpenedOnce(int id);

    // Puts the image's folders and data in place of those of a root that TestProgramRoot has prepared and
    // no program has run on yet.
    void CopyInto(TestProgramRoot &programRoot, const QString &root) const;

    int FirmaId() const { return m_firmaId; }

    CompanyImage(QString folder, QString database, int firmaId)
        : m_folder(std::move(folder))
        , m_database(std::move(database))
        , m_firmaId(firmaId)
    {}

private:
    QString m_folder;
    QString m_database; // empty on local files
    int m_firmaId = 0;
};
