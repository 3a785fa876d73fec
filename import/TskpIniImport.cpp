#include "import/TskpIniImport.h"

#include "import/vuvo/LedgerCompany.h"
#include "office/DataModK.h"
#include "office/tskp/KnownTskps.h"
#include "office/tskp/TskpBody.h"
#include "office/tskp/TskpRegister.h"

#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

QStringList tskpIniLines(const QString &iniFile)
{
    QFile file(iniFile);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // a file of the export is text; anything else is not taken for one
    if (!file.isOpen() || file.error() != QFileDevice::NoError || bytes.contains('\0'))
        throw Exception(QStringLiteral("Soubor %1 exportu firmy nelze přečíst jako text.").arg(QDir::toNativeSeparators(iniFile)));
    return FromCp1250(bytes).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
}

int tskpIniInt(const TExIniFile &ini, const QString &section, const QString &key, int fallback)
{
    bool ok = false;
    const int value = ini.ReadString(section, key, QString()).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

void writeTskpIniRow(TdmK &dm, const TTskpIniType &type, const QString &usrPozn, const QString &body)
{
    std::unique_ptr<TTable> tskp = CreateTableClone(*dm.taTskp);
    tskp->Open();
    const int klic = NextTskpKlic(dm);
    tskp->Append();
    const auto set = [&tskp](const char *name, const QVariant &value) { tskp->FieldByName(QLatin1String(name))->SetValue(value); };
    set("Klic", klic);
    set("Tskp", type.Tskp);
    set("RokZdanovaciObdobi", type.RokZdanovaciObdobi);
    set("RokPodani", type.RokPodani);
    set("AuxOrder", type.AuxOrder);
    set("AuxSubTskp", kRadne);
    set("SysPozn", FilingKindWord(type.Tskp, kRadne));
    set("UsrPozn", usrPozn.left(30));
    set("Body", body);
    tskp->Post();
}

} // namespace

bool ReadTskpIniValues(TTskpBody &body, const QStringList &lines, const QString &section, QChar decimalSeparator)
{
    const qsizetype header = lines.indexOf(u'[' + section + u']');
    if (header < 0)
        return false;
    for (qsizetype i = header + 1; i < lines.size() && !lines[i].startsWith(u'['); ++i) {
        const QString &line = lines[i];
        const QChar first = line.isEmpty() ? QChar(u' ') : line.front();
        if (first != u'%' && first != u'.' && first != u'*')
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString id = line.mid(1, eq - 1);
        QString value = line.mid(eq + 1);
        if (const qsizetype comment = value.indexOf(QStringLiteral("(*")); comment >= 0)
            value = value.left(comment);
        value = value.trimmed();
        bool flag = false;
        quint8 kind = TTskpBody::kValue;
        if (first == u'%') {
            if (value == u"NAN")
                continue;
            value.replace(u'.', decimalSeparator);
        } else if (first == u'*') {
            kind = TTskpBody::kTick;
            flag = value != u"0";
        }
        body.SetItem(id, kind, flag, value, value);
    }
    return true;
}

void ImportTskpIniFile(TdmK &dm, TBoFirma &firma, const QString &iniFile, const QList<TTskpIniType> &types,
                       QChar decimalSeparator, int currentYear, TImportProtocol &protocol)
{
    const QStringList lines = tskpIniLines(iniFile);
    const TExIniFile ini(iniFile);
    const int rokMin = tskpIniInt(ini, QStringLiteral("Params"), QStringLiteral("RokMin"), currentYear);
    const int rokMax = tskpIniInt(ini, QStringLiteral("Params"), QStringLiteral("RokMax"), currentYear);
    TDatabase &db = *dm.dbS();
    TUnitOfWork unit(db);
    ImportFirmaFromIni(db, firma, ini);
    for (int year = rokMin; year <= rokMax; ++year)
        for (const TTskpIniType &type : types) {
            if (type.RokZdanovaciObdobi != year || type.KeyName.trimmed().isEmpty())
                continue;
            const int count = tskpIniInt(ini, QStringLiteral("Rok.%1").arg(year), type.KeyName, 0);
            for (int n = 1; n <= count; ++n) {
                const QString section = QStringLiteral("%1.%2.%3").arg(year).arg(type.KeyName).arg(n);
                TTskpBody body;
                if (!ReadTskpIniValues(body, lines, section, decimalSeparator)) {
                    protocol << QStringLiteral("Tiskopis %1 nemá v souboru své hodnoty, nepřevádí se.").arg(section);
                    continue;
                }
                try {
                    TUnitOfWork row(db, TUnitOfWork::Savepoint);
                    writeTskpIniRow(dm, type, ini.ReadString(section, QStringLiteral("UsrPozn"), QString()), body.Text());
                    row.Commit();
                } catch (const Exception &e) {
                    protocol << QStringLiteral("Systémová chyba ImportTskpFromIni") << QStringLiteral("Chyba při vytváření tiskopisu.")
                             << e.Message();
                }
            }
        }
    unit.Commit();
    if (dm.taTskp->Active() && dm.taTskp->State() == dsBrowse)
        dm.taTskp->Refresh();
}
