#pragma once

#include <QStringList>

// The pictures of the rights, 14 × 14 pixels with white as the transparent colour, kept by name; a
// picture's index is its position in the list.
class TAccessRightImages
{
public:
    static constexpr int ImageSize = 14;

    TAccessRightImages();

    const QStringList &Names() const { return m_names; }
    int Count() const { return static_cast<int>(m_names.size()); }
    // The index of the named picture, -1 when there is none.
    int IndexOf(const QString &name) const { return static_cast<int>(m_names.indexOf(name)); }

private:
    QStringList m_names;
};
