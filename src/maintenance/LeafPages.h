#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

namespace maintenance::filework {

// One cell of a table's leaf page whose record decodes whole: its key and its values as the file
// stores them (null, integer, real, text, blob), in the order the record holds them.
struct LeafRecord
{
    qint64 key = 0;
    QVariantList values;
};

// How many cells a table's leaf holds, with the keys of its first and last cell.
struct LeafSpan
{
    quint32 cells = 0;
    qint64 first = 0;
    qint64 last = 0;
};

// A table leaf as one tree reaches it, with the keys the interior pages above it give it: above low
// (none when it is the first of its tree) and up to high (none when it is the last).
struct TreeLeaf
{
    quint32 page = 0;
    std::optional<qint64> low;
    std::optional<qint64> high;

    bool bounds(qint64 key) const
    {
        return (!low || key > *low) && (!high || key <= *high);
    }
};

// A table's leaf page as its bytes read, without the help of the tree above it.
struct LeafPage
{
    quint32 page = 0;
    // The keys of the cells whose keys read, in the page's order.
    QList<qint64> keys;
    // The cells whose records decode whole, in the page's order (of the keys asked for).
    QList<LeafRecord> records;
    // A cell that does not decode (its place, its sizes, its record or its overflow pages), or keys
    // out of order: damage met on the page.
    bool damaged = false;
};

// The pages of an SQLite database file read as SQLite's file format lays them out, for a salvage that
// finds the rows a damaged tree no longer reaches: the file's header, its free pages, the pages its
// trees reach through interior pages that read, and its table leaves cell by cell, overflow pages
// included. The file is mapped, not read into memory, and never written; every loop over its bytes is
// bounded by the page count, so that damage of any kind ends in a page or cell passed over.
class LeafPages
{
public:
    // Throws dao::Error when the file cannot be read or holds no database of a kind read here (a
    // page size that is none, text other than UTF-8).
    explicit LeafPages(const QString& path);

    quint32 pageCount() const
    {
        return m_pages;
    }

    // The pages on the file's free list, as far as its trunk pages read.
    QSet<quint32> freePages() const;

    // The table leaves that the trees of the given root pages reach through interior pages that
    // read whole (their kind, cell places and child pages sound), each with the root that reaches it.
    // Each page is walked once in the whole survey: one met before, in any place, is not walked again.
    QHash<quint32, quint32> leavesReached(const QList<quint32>& roots) const;

    // The table leaves one tree reaches as SQLite follows it, every child an interior page names
    // taken (the first page too), each page once, each leaf with the keys its parents give it.
    // Independent of the survey of leavesReached. The children that are neither a table's leaf nor
    // its interior page (damaged ones) go to unreadable, when given, with the keys they would hold.
    QList<TreeLeaf> treeLeaves(quint32 root, QList<TreeLeaf>* unreadable = nullptr) const;

    // Whether a page is marked as a table's leaf by its kind byte.
    bool isTableLeaf(quint32 page) const;

    // The page read as a table's leaf; nothing when its kind byte marks none, or its header does not
    // read. Only the records of the keys `wanted` takes are decoded (every one when it is empty); the
    // others are read as far as their keys.
    std::optional<LeafPage> tableLeaf(quint32 page, const std::function<bool(qint64)>& wanted = {}) const;

    // The page's cell count and the keys of its first and last cells, read as far as that; nothing
    // when it is no table leaf or they do not read. A quick look that tells a leaf whose every key the
    // copy holds.
    std::optional<LeafSpan> keySpan(quint32 page) const;

    // The number of values of the record of the page's first cell, without decoding them: 0 when it
    // does not read. A quick look that tells which tables a leaf may belong to.
    int firstRecordColumns(quint32 page) const;

private:
    // The bytes of page n (1 the first), or empty when there is none.
    const uchar* pageAt(quint32 n) const;

    // The offset of a page's b-tree header (100 on the first page, past the file's header).
    static int headerAt(quint32 n)
    {
        return n == 1 ? 100 : 0;
    }

    // A table leaf's header as far as it reads: the page's bytes, where its b-tree header starts, its
    // cell count and where its array of cell places ends.
    struct LeafHead
    {
        const uchar* p = nullptr;
        int h = 0;
        quint32 cells = 0;
        int headerEnd = 0;
    };

    // The page's header read as a table leaf's; nothing when its kind byte marks none or its cell
    // places run past the page.
    std::optional<LeafHead> leafHead(quint32 page) const;

    // The cell at `cell` of a table leaf: its payload's size and its key, and the bytes they take; 0
    // when they do not read.
    int cellHead(const uchar* page, int cell, int headerEnd, quint64& size, qint64& key) const;
    std::optional<QByteArray> payloadOf(const uchar* page, int cell, int headerEnd) const;

    QFile m_file;
    const uchar* m_map = nullptr;
    qint64 m_size = 0;
    quint32 m_pageSize = 0;
    quint32 m_usable = 0;
    quint32 m_pages = 0;
    // The pages the survey has met, each with its place: a page of a tree (its number, shifted up
    // 32 bits), or an overflow page of a cell (its leaf's number, shifted, and the cell's offset).
    mutable QHash<quint32, quint64> m_used;
};

// Decodes an SQLite record (its header of serial types, then the values); nothing when it does not
// decode exactly (a type that is none, values running past it or falling short of its end).
std::optional<QVariantList> decodeRecord(const QByteArray& record);

} // namespace maintenance::filework
