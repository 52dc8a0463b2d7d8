#include "platform/TextWidth.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <fontconfig/fontconfig.h>

namespace platform {

namespace {

constexpr double POINTS_PER_INCH = 72;
constexpr double BOLD_FACTOR = 1.1;
// A glyph's advance on the page is its design advance rounded to the dots of the device, which a
// hinted face may round up: half a dot at the 600 dots an inch the print program draws in, so that
// text is never measured narrower than drawn.
constexpr double ROUNDING_INCHES = 1.0 / 1200;
// What a bold drawn from a regular face gains on each glyph, in ems (FreeType's emboldening).
constexpr double SYNTHETIC_BOLD_EMS = 1.0 / 24;
// No font file is larger; a larger one is not read.
constexpr qint64 MAX_FONT_BYTES = qint64(64) << 20;
// The characters a cmap may map at most; the rest are estimated.
constexpr qsizetype MAX_MAPPED = 1 << 18;

// The estimated advance of one character in ems, by classes of letters of like width.
double estimatedAdvance(QChar c)
{
    struct Class
    {
        const char16_t* letters;
        double ems;
    };

    static const Class classes[] = {
        {u" .,:;'`|!iIlJj", 0.32},
        {u"frt()[]{}/\\-\"", 0.42},
        {u"csz", 0.56},
        {u"EFLT", 0.64},
        {u"CDGHNOQU", 0.8},
        {u"mwMW@%", 1.0},
    };
    for (const Class& k : classes) {
        if (QStringView(k.letters).contains(c)) {
            return k.ems;
        }
    }
    return c.isUpper() ? 0.72 : 0.63;
}

// The advances of one face, read from its font file: in ems by character.
struct Face
{
    QHash<char16_t, double> ems;
    double synthetic = 0; // ems a synthesised bold adds to each glyph
};

// Big-endian reads that treat a read past the end as a broken file.
class Bytes
{
public:
    explicit Bytes(const QByteArray& data)
        : m_data(data)
    {
    }

    bool has(qint64 at, qint64 size) const
    {
        return at >= 0 && size >= 0 && at + size <= m_data.size();
    }

    quint16 u16(qint64 at) const
    {
        if (!has(at, 2)) {
            m_broken = true;
            return 0;
        }
        return quint16((quint8(m_data[at]) << 8) | quint8(m_data[at + 1]));
    }

    quint32 u32(qint64 at) const
    {
        return (quint32(u16(at)) << 16) | u16(at + 2);
    }

    bool broken() const
    {
        return m_broken;
    }

private:
    const QByteArray& m_data;
    mutable bool m_broken = false;
};

struct Table
{
    qint64 offset = -1;
    qint64 length = 0;
};

Table findTable(const Bytes& b, qint64 font, const char* tag)
{
    const quint32 wanted = (quint32(quint8(tag[0])) << 24) | (quint32(quint8(tag[1])) << 16)
        | (quint32(quint8(tag[2])) << 8) | quint8(tag[3]);
    const int tables = b.u16(font + 4);
    for (int i = 0; i < tables && !b.broken(); ++i) {
        const qint64 record = font + 12 + qint64(i) * 16;
        if (b.u32(record) == wanted) {
            const Table t {b.u32(record + 8), b.u32(record + 12)};
            return b.has(t.offset, t.length) ? t : Table {};
        }
    }
    return {};
}

// The glyphs of the characters of the Basic Multilingual Plane, from a format 4 or 12 subtable.
QHash<char16_t, quint32> glyphsOf(const Bytes& b, qint64 sub)
{
    QHash<char16_t, quint32> glyphs;
    const quint16 format = b.u16(sub);
    if (format == 4) {
        const int segments = b.u16(sub + 6) / 2;
        const qint64 ends = sub + 14;
        const qint64 starts = ends + 2 * segments + 2;
        const qint64 deltas = starts + 2 * segments;
        const qint64 ranges = deltas + 2 * segments;
        for (int s = 0; s < segments && !b.broken(); ++s) {
            const quint16 end = b.u16(ends + 2 * s);
            const quint16 start = b.u16(starts + 2 * s);
            const quint16 delta = b.u16(deltas + 2 * s);
            const quint16 range = b.u16(ranges + 2 * s);
            for (quint32 c = start; c <= end && c != 0xFFFF && glyphs.size() < MAX_MAPPED && !b.broken(); ++c) {
                quint32 glyph = 0;
                if (range == 0) {
                    glyph = quint16(c + delta);
                } else {
                    glyph = b.u16(ranges + 2 * s + range + 2 * (c - start));
                    glyph = glyph == 0 ? 0 : quint16(glyph + delta);
                }
                if (glyph != 0) {
                    glyphs.insert(char16_t(c), glyph);
                }
            }
        }
    } else if (format == 12) {
        const quint32 groups = b.u32(sub + 12);
        for (quint32 g = 0; g < groups && !b.broken(); ++g) {
            const qint64 group = sub + 16 + qint64(g) * 12;
            const quint32 start = b.u32(group);
            const quint32 end = std::min<quint32>(b.u32(group + 4), 0xFFFE);
            const quint32 first = b.u32(group + 8);
            for (quint32 c = start; c <= end && glyphs.size() < MAX_MAPPED; ++c) {
                if (const quint32 glyph = first + (c - start); glyph != 0) {
                    glyphs.insert(char16_t(c), glyph);
                }
            }
        }
    }
    return glyphs;
}

// The advances of the face at index in a TrueType or OpenType file (or collection); empty when
// the file cannot be read as one.
QHash<char16_t, double> advancesOf(const QString& path, int index)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MAX_FONT_BYTES) {
        return {};
    }
    const QByteArray data = file.read(MAX_FONT_BYTES);
    const Bytes b(data);
    qint64 font = 0;
    if (data.startsWith("ttcf")) {
        if (index < 0 || quint32(index) >= b.u32(8)) {
            return {};
        }
        font = b.u32(12 + qint64(index) * 4);
    }
    const Table head = findTable(b, font, "head");
    const Table hhea = findTable(b, font, "hhea");
    const Table hmtx = findTable(b, font, "hmtx");
    const Table cmap = findTable(b, font, "cmap");
    if (head.offset < 0 || hhea.offset < 0 || hmtx.offset < 0 || cmap.offset < 0) {
        return {};
    }
    const double unitsPerEm = b.u16(head.offset + 18);
    const quint32 metrics = b.u16(hhea.offset + 34);
    if (unitsPerEm <= 0 || metrics == 0 || !b.has(hmtx.offset, qint64(metrics) * 4)) {
        return {};
    }
    // The Unicode subtable: full repertoire (3, 10) before the BMP (3, 1) and Unicode (0, x).
    qint64 best = -1;
    int bestRank = 0;
    const int subtables = b.u16(cmap.offset + 2);
    for (int i = 0; i < subtables && !b.broken(); ++i) {
        const qint64 record = cmap.offset + 4 + qint64(i) * 8;
        const quint16 platformId = b.u16(record);
        const quint16 encoding = b.u16(record + 2);
        const qint64 sub = cmap.offset + b.u32(record + 4);
        const quint16 format = b.u16(sub);
        if (format != 4 && format != 12) {
            continue;
        }
        const int rank = platformId == 3 && encoding == 10 ? 3
            : platformId == 3 && encoding == 1             ? 2
            : platformId == 0                              ? 1
                                                           : 0;
        if (rank > bestRank) {
            best = sub;
            bestRank = rank;
        }
    }
    if (best < 0) {
        return {};
    }
    const QHash<char16_t, quint32> glyphs = glyphsOf(b, best);
    QHash<char16_t, double> ems;
    for (auto it = glyphs.cbegin(); it != glyphs.cend(); ++it) {
        const quint32 metric = std::min(it.value(), metrics - 1);
        ems.insert(it.key(), b.u16(hmtx.offset + qint64(metric) * 4) / unitsPerEm);
    }
    if (b.broken()) {
        return {};
    }
    return ems;
}

// The face the system's font configuration gives for family, as text drawing asks for it.
std::optional<Face> resolvedFace(const QString& family, bool bold)
{
    FcConfig* config = FcConfigGetCurrent();
    if (!config) {
        return std::nullopt;
    }
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        return std::nullopt;
    }
    std::optional<Face> face;
    FcChar8* file = nullptr;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        QHash<char16_t, double> ems = advancesOf(QString::fromUtf8(reinterpret_cast<const char*>(file)), index);
        if (!ems.isEmpty()) {
            face = Face {std::move(ems), bold && weight < FC_WEIGHT_DEMIBOLD ? SYNTHETIC_BOLD_EMS : 0};
        }
    }
    FcPatternDestroy(match);
    return face;
}

QMutex g_mutex;
QString g_printFont = QStringLiteral("Arial");

// The face text in family is measured by, read once; null where the estimate measures it.
const Face* faceOf(const QString& family, bool bold)
{
    static QHash<QString, std::shared_ptr<const Face>> faces;
    const QString key = family.toLower() + (bold ? QStringLiteral("\nbold") : QString());
    QMutexLocker lock(&g_mutex);
    if (auto it = faces.constFind(key); it != faces.cend()) {
        return it->get();
    }
    std::optional<Face> face = resolvedFace(family, bold);
    auto kept = face ? std::make_shared<const Face>(std::move(*face)) : nullptr;
    faces.insert(key, kept);
    return kept.get();
}

// Measures the characters of one text at one size, in inches: drawn by face, or estimated where
// face is null or lacks the character.
class Measure
{
public:
    Measure(double pointSize, bool bold, const Face* face)
        : m_inchesPerEm(pointSize / POINTS_PER_INCH)
        , m_bold(bold)
        , m_face(face)
    {
    }

    double operator()(QChar c) const
    {
        if (m_face) {
            if (auto it = m_face->ems.constFind(c.unicode()); it != m_face->ems.cend()) {
                return (*it + m_face->synthetic) * m_inchesPerEm + ROUNDING_INCHES;
            }
        }
        return estimatedAdvance(c) * m_inchesPerEm * (m_bold ? BOLD_FACTOR : 1.0);
    }

private:
    double m_inchesPerEm;
    bool m_bold;
    const Face* m_face;
};

} // namespace

void setPrintFont(const QString& family)
{
    QMutexLocker lock(&g_mutex);
    g_printFont = family.isEmpty() ? QStringLiteral("Arial") : family;
}

QString printFont()
{
    QMutexLocker lock(&g_mutex);
    return g_printFont;
}

namespace {

double widthBy(const Measure& measure, QStringView text)
{
    double width = 0;
    for (const QChar c : text) {
        width += measure(c);
    }
    return width;
}

// The face a drawn width is measured by: family's, the print font's when none is named.
const Face* drawnFace(const QString& family, bool bold)
{
    return faceOf(family.isEmpty() ? printFont() : family, bold);
}

} // namespace

double textWidthInches(QStringView text, double pointSize, bool bold)
{
    return widthBy(Measure(pointSize, bold, nullptr), text);
}

double drawnWidthInches(QStringView text, double pointSize, bool bold, const QString& family)
{
    return widthBy(Measure(pointSize, bold, drawnFace(family, bold)), text);
}

QString fitTextToWidth(const QString& text, double widthInches, double pointSize, bool bold, const QString& family)
{
    const Measure measure(pointSize, bold, drawnFace(family, bold));
    double width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        width += measure(text[i]);
        if (width > widthInches + 1e-9) {
            return text.left(i);
        }
    }
    return text;
}

QStringList wrapText(const QString& text, double widthInches, double pointSize, bool bold, const QString& family)
{
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        const QString fits = fitTextToWidth(rest, widthInches, pointSize, bold, family);
        if (fits.size() == rest.size()) {
            lines << rest;
            break;
        }
        const qsizetype blank = fits.lastIndexOf(u' ');
        const qsizetype take = blank >= 0 ? blank : std::max<qsizetype>(1, fits.size());
        lines << rest.left(take);
        rest = rest.mid(blank >= 0 ? blank + 1 : take);
    }
    return lines;
}

} // namespace platform
