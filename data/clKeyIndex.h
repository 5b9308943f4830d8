#pragma once

#include <QString>

// Walks the indexed entries of a record ("person_id0", "person_id1", ...):
// a number together with its decimal text, so that loops build keys without
// converting the index again for every field.
//
//     for (clKeyIndex i; record.contains("person_id" + i.text()); i++) ...
class clKeyIndex
{
public:
    clKeyIndex() = default;

    int number() const { return m_number; }
    const QString &text() const { return m_text; }

    // Post-increment: yields the pair as it was and advances to the next.
    clKeyIndex operator++(int);
    clKeyIndex &operator++();

private:
    int m_number = 0;
    QString m_text = QStringLiteral("0");
};
