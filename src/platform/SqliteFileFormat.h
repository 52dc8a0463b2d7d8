#pragma once

#include <QByteArray>
#include <QtGlobal>

// The SQLite database file's format as its bytes lay it out, for the readers of a file's bytes that
// do not go through SQLite (a damaged file's pages, the bound of a journal, a file's first bytes):
// the file's header, its page sizes, the kinds of its b-tree pages, varints and how much of a cell's
// payload a table leaf holds on the page itself.
namespace platform::sqlitefile {

// The file's header, on its first page.
constexpr int HEADER_BYTES = 100;
constexpr int PAGE_SIZE_AT = 16; // two bytes; 1 stands for 65536
constexpr int RESERVED_AT = 20; // one byte: the bytes at the end of each page that hold no cell
constexpr int FREE_LIST_TRUNK_AT = 32;
constexpr int TEXT_ENCODING_AT = 56;

constexpr quint32 SMALLEST_PAGE = 512;
constexpr quint32 LARGEST_PAGE = 65536;
// The smallest usable size of a page (its size less the reserved bytes) SQLite reads.
constexpr quint32 SMALLEST_USABLE = 480;

// The kind byte of a b-tree page.
constexpr uchar INTERIOR_INDEX = 0x02;
constexpr uchar INTERIOR_TABLE = 0x05;
constexpr uchar LEAF_INDEX = 0x0a;
constexpr uchar LEAF_TABLE = 0x0d;

// The first 16 bytes of every database file, with its NUL.
QByteArray magic();

// Whether bytes (a file's first bytes) start as a database file does.
bool hasMagic(const QByteArray& bytes);

quint32 u16(const uchar* p);
quint32 u32(const uchar* p);

// The page size the header's field stores, as stored (1 read as 65536): not checked.
quint32 pageSizeOf(quint32 stored);

// Whether a page size is one SQLite reads: a power of two from SMALLEST_PAGE to LARGEST_PAGE.
bool isPageSize(quint32 pageSize);

// The bytes of a page that hold its b-tree: its size less the reserved bytes at its end.
quint32 usableSize(quint32 pageSize, quint32 reserved);

// Reads a varint of at most nine bytes from p, of which `left` may be read: the bytes it takes, 0
// when it runs past them.
int varint(const uchar* p, qint64 left, quint64& v);

// How many bytes of a table leaf cell's payload of `size` bytes lie on the page itself, on pages of
// `usable` bytes: the whole payload up to usable - 35 bytes; above that, the rest going to overflow
// pages of usable - 4 bytes each, as little as keeps the last overflow page full, but at least the
// least a cell holds.
qint64 localPayload(quint64 size, quint32 usable);

} // namespace platform::sqlitefile
