#pragma once

#include <QList>
#include <QString>

namespace scoring {

// The play log list: one item per Play row, its text the row's Desc and its item data the row's ID.
// The loader's item for a game's first blank row carries no item data.
class PlayLogList
{
public:
    struct Item
    {
        QString text;
        qint64 itemData = 0;
        bool hasItemData = false;
    };

    int count() const;
    const Item& item(int index) const;
    const QList<Item>& items() const;
    void addItem(const QString& text); // without item data
    void addItem(const QString& text, qint64 itemData);
    void setItemText(int index, const QString& text);
    void removeItem(int index);
    void clear();

    int topIndex = 0; // the first item in view
    int listIndex = -1; // the selected item, -1 for none

private:
    QList<Item> m_items;
};

} // namespace scoring
