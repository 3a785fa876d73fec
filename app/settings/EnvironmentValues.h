#pragma once

#include <QString>

#include <optional>

struct TMainSettings;

// The values of the settings page "Prostředí" as the page shows them: the two times and the backup
// interval as typed, so that a text that is not a number can be refused without losing anything.
struct TEnvValues
{
    int IM = 0;
    bool AskDupl = true;
    bool ConfDel = true;
    bool ConfPost = true;
    bool TiEdEn = false;
    QString TiToEd = QStringLiteral("60");
    QString TiToAb = QStringLiteral("60");
    bool SepThousand = true;
    bool Hints = true;
    bool GenerovatProtokol = false;
    bool ZipEmail = true;
    bool PrintOznFy = true;
    bool InsInForm = true;
    bool UkladatPohledy = true;
    bool ModalPreview = false;
    bool PrintDate = true;
    bool SpravaKlientu = false;
    QString DirZaloh;
    QString Interval = QStringLiteral("0");

    // The basic values, with the default backup folder.
    static TEnvValues Basic(const QString &defaultBackupDir);
    static TEnvValues From(const TMainSettings &settings, int interval);
    // Every value equal to its basic value: the folder compared as a path, the numbers as whole numbers
    // (a text that is not one is never basic).
    bool IsBasic(const QString &defaultBackupDir) const;
    // Into the settings; the two times only when both are whole numbers.
    void ApplyTo(TMainSettings &settings) const;
};

// A whole number typed into an edit; none for anything else.
std::optional<int> WholeNumber(const QString &text);
