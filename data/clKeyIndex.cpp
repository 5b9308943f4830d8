/*
 * Steps the index forward, rebuilding its decimal text with each number.
 */
#include "clKeyIndex.h"

clKeyIndex clKeyIndex::operator++(int)
{
    clKeyIndex before = *this;
    ++*this;
    return before;
}

clKeyIndex &clKeyIndex::operator++()
{
    ++m_number;
    // Kept in step here, so text() never converts again: 9 gives "10".
    m_text = QString::number(m_number);
    return *this;
}
