/*
 * Holds the play log's items in a list, with the view position and the selection kept as public
 * fields beside it.
 */
#include "scoring/PlayLogList.h"

namespace scoring {

int PlayLogList::count() const
{
    return int(m_items.size());
}

const PlayLogList::Item& PlayLogList::item(int index) const
{
    // at() needs a valid index; nothing here adjusts an index that is out of range.
    return m_items.at(index);
}

const QList<PlayLogList::Item>& PlayLogList::items() const
{
    return m_items;
}

void PlayLogList::addItem(const QString& text)
{
    m_items.append(Item {text, 0, false});
}

void PlayLogList::addItem(const QString& text, qint64 itemData)
{
    m_items.append(Item {text, itemData, true});
}

void PlayLogList::setItemText(int index, const QString& text)
{
    m_items[index].text = text;
}

void PlayLogList::removeItem(int index)
{
    m_items.removeAt(index);
}

void PlayLogList::clear()
{
    m_items.clear();
    // Clearing also puts the view back at the top and drops the selection, since old indexes would
    // point past the empty list.
    topIndex = 0;
    listIndex = -1;
}

} // namespace scoring
