#include "app/settings/EnvironmentValues.h"

#include "app/MainSettings.h"
#include "lib/util/FileNames.h"

std::optional<int> WholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

TEnvValues TEnvValues::Basic(const QString &defaultBackupDir)
{
    TEnvValues v;
    v.DirZaloh = defaultBackupDir;
    return v;
}

TEnvValues TEnvValues::From(const TMainSettings &s, int interval)
{
    TEnvValues v;
    v.IM = s.IM;
    v.AskDupl = s.AskDupl;
    v.ConfDel = s.ConfDel;
    v.ConfPost = s.ConfPost;
    v.TiEdEn = s.TiEdEn;
    v.TiToEd = QString::number(s.TiToEd);
    v.TiToAb = QString::number(s.TiToAb);
    v.SepThousand = s.SepThousand;
    v.Hints = s.Hints;
    v.GenerovatProtokol = s.GenerovatProtokol;
    v.ZipEmail = s.ZipEmail;
    v.PrintOznFy = s.PrintOznFy;
    v.InsInForm = s.InsInForm;
    v.UkladatPohledy = s.UkladatPohledy;
    v.ModalPreview = s.ModalPreview;
    v.PrintDate = s.PrintDate;
    v.SpravaKlientu = s.SpravaKlientu;
    v.DirZaloh = s.DirZaloh;
    v.Interval = QString::number(interval);
    return v;
}

bool TEnvValues::IsBasic(const QString &defaultBackupDir) const
{
    const TEnvValues b = Basic(defaultBackupDir);
    const auto sameNumber = [](const QString &a, const QString &basic) {
        const std::optional<int> n = WholeNumber(a);
        return n && *n == WholeNumber(basic);
    };
    return IM == b.IM && AskDupl == b.AskDupl && ConfDel == b.ConfDel && ConfPost == b.ConfPost && TiEdEn == b.TiEdEn &&
           sameNumber(TiToEd, b.TiToEd) && sameNumber(TiToAb, b.TiToAb) && SepThousand == b.SepThousand &&
           Hints == b.Hints && GenerovatProtokol == b.GenerovatProtokol && ZipEmail == b.ZipEmail &&
           PrintOznFy == b.PrintOznFy && InsInForm == b.InsInForm && UkladatPohledy == b.UkladatPohledy &&
           ModalPreview == b.ModalPreview && PrintDate == b.PrintDate && SpravaKlientu == b.SpravaKlientu &&
           IsSamePath(DirZaloh, b.DirZaloh) && sameNumber(Interval, b.Interval);
}

void TEnvValues::ApplyTo(TMainSettings &s) const
{
    s.IM = IM;
    s.AskDupl = AskDupl;
    s.ConfDel = ConfDel;
    s.ConfPost = ConfPost;
    s.SepThousand = SepThousand;
    s.Hints = Hints;
    s.GenerovatProtokol = GenerovatProtokol;
    s.ZipEmail = ZipEmail;
    s.PrintOznFy = PrintOznFy;
    s.InsInForm = InsInForm;
    s.UkladatPohledy = UkladatPohledy;
    s.ModalPreview = ModalPreview;
    s.PrintDate = PrintDate;
    s.SpravaKlientu = SpravaKlientu;
    s.DirZaloh = DirZaloh;
    const std::optional<int> ed = WholeNumber(TiToEd);
    const std::optional<int> ab = WholeNumber(TiToAb);
    if (ed && ab) {
        s.TiEdEn = TiEdEn;
        s.TiToEd = quint16(*ed);
        s.TiToAb = quint16(*ab);
    }
}
