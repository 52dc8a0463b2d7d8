#include "platform/TextWidth.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace platform {

namespace {

constexpr double POINTS_PER_INCH = 72;
constexpr double BOLD_FACTOR = 1.1;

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

// The print program draws on a PDF device of 600 dots an inch, at a size of whole dots per em.
constexpr double DEVICE_DPI = 600;
// A glyph's advance on the page is its design advance rounded to the device's dots, which a hinted
// face may round up: half a dot, so that text is never measured narrower than drawn.
constexpr double ROUNDING_DOTS = 0.5;
// The weights text asks for, on the OpenType scale.
constexpr double REGULAR_WEIGHT = 400;
constexpr double BOLD_WEIGHT = 700;
constexpr int NORMAL_WIDTH = FC_WIDTH_NORMAL;

// One family of a layout's font text as the print program's text drawing reads it: "Name",
// "Name [foundry]", in a list separated by commas, each name maybe quoted.
struct FamilyName
{
    QString family;
    QString foundry;
};

QList<FamilyName> familyNames(const QString& text)
{
    QList<FamilyName> names;
    for (QString name : text.split(u',')) {
        name = name.trimmed();
        if (name.size() >= 2 && (name.front() == u'"' || name.front() == u'\'') && name.back() == name.front()) {
            name = name.mid(1, name.size() - 2);
        }
        FamilyName n;
        const qsizetype open = name.indexOf(u'[');
        const qsizetype close = name.lastIndexOf(u']');
        if (open >= 0 && close > open) {
            n.foundry = name.mid(open + 1, close - open - 1);
            n.family = name.left(open).trimmed();
        } else {
            n.family = name;
        }
        if (!n.family.isEmpty()) {
            names << n;
        }
    }
    return names;
}

struct FcPatternFree
{
    void operator()(FcPattern* p) const
    {
        FcPatternDestroy(p);
    }
};

struct FcFontSetFree
{
    void operator()(FcFontSet* s) const
    {
        FcFontSetDestroy(s);
    }
};

struct FcObjectSetFree
{
    void operator()(FcObjectSet* s) const
    {
        FcObjectSetDestroy(s);
    }
};

struct FcCharSetFree
{
    void operator()(FcCharSet* s) const
    {
        FcCharSetDestroy(s);
    }
};

using Pattern = std::unique_ptr<FcPattern, FcPatternFree>;
using FontSet = std::unique_ptr<FcFontSet, FcFontSetFree>;

// A font file the configuration lists: where it is, what it covers, and its style.
struct FontFile
{
    QByteArray path;
    int index = 0; // the face in the file, with a variable font's named instance
    std::shared_ptr<FcCharSet> charset;
    double weight = REGULAR_WEIGHT; // OpenType scale
    int slant = FC_SLANT_ROMAN;
    int width = NORMAL_WIDTH;
};

std::optional<FontFile> fontFileOf(FcPattern* font)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    FontFile f;
    f.path = QByteArray(reinterpret_cast<const char*>(file));
    FcPatternGetInteger(font, FC_INDEX, 0, &f.index);
    double weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetDouble(font, FC_WEIGHT, 0, &weight) != FcResultMatch) {
        int whole = FC_WEIGHT_REGULAR;
        if (FcPatternGetInteger(font, FC_WEIGHT, 0, &whole) == FcResultMatch) {
            weight = whole;
        }
    }
    f.weight = FcWeightToOpenTypeDouble(weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &f.slant);
    FcPatternGetInteger(font, FC_WIDTH, 0, &f.width);
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch && charset) {
        f.charset.reset(FcCharSetCopy(charset), FcCharSetFree());
    }
    return f;
}

// The face of a family that text of the given weight is drawn in: upright before slanted, the
// nearest weight, the normal width, and of faces alike the widest, so that a choice between
// equals never measures narrower.
std::optional<FontFile> bestOf(const std::vector<FontFile>& faces, double weight)
{
    const FontFile* best = nullptr;
    auto rank = [weight](const FontFile& f) {
        return std::make_tuple(
            f.slant != FC_SLANT_ROMAN, std::abs(f.weight - weight), std::abs(f.width - NORMAL_WIDTH));
    };
    for (const FontFile& f : faces) {
        if (!best || rank(f) < rank(*best) || (rank(f) == rank(*best) && f.width > best->width)) {
            best = &f;
        }
    }
    return best ? std::optional<FontFile>(*best) : std::nullopt;
}

// The faces the configuration lists under family (of foundry, when one is named).
std::vector<FontFile> facesOf(FcConfig* config, const FamilyName& name)
{
    Pattern pattern(FcPatternCreate());
    const QByteArray family = name.family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    if (!name.foundry.isEmpty()) {
        const QByteArray foundry = name.foundry.toUtf8();
        FcPatternAddString(pattern.get(), FC_FOUNDRY, reinterpret_cast<const FcChar8*>(foundry.constData()));
    }
    std::unique_ptr<FcObjectSet, FcObjectSetFree> objects(
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_CHARSET, nullptr));
    FontSet set(FcFontList(config, pattern.get(), objects.get()));
    std::vector<FontFile> faces;
    for (int i = 0; set && i < set->nfont; ++i) {
        if (std::optional<FontFile> f = fontFileOf(set->fonts[i])) {
            faces.push_back(std::move(*f));
        }
    }
    return faces;
}

// The families the configuration offers for family, best first, as text drawing falls back to
// them: fontconfig's sorted set for the name after its substitutions.
QStringList sortedFamilies(FcConfig* config, const QString& family)
{
    Pattern pattern(FcPatternCreate());
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    FontSet set(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
    QStringList families;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* f = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &f) == FcResultMatch) {
            const QString sorted = QString::fromUtf8(reinterpret_cast<const char*>(f));
            if (!families.contains(sorted, Qt::CaseInsensitive)) {
                families << sorted;
            }
        }
    }
    return families;
}

struct FtFaceFree
{
    void operator()(FT_Face face) const
    {
        FT_Done_Face(face);
    }
};

// One face opened by FreeType, every format it reads (TrueType, CFF, Type 1, a variable font's
// named instance): the advances of its glyphs in ems, by character, read as they are asked for.
// Finding a character's glyph and its advance costs the same whatever the font file holds.
class Face
{
public:
    static std::shared_ptr<Face> open(FT_Library library, const FontFile& file)
    {
        FT_Face face = nullptr;
        if (FT_New_Face(library, file.path.constData(), file.index, &face) != 0 || !face) {
            return nullptr;
        }
        auto opened = std::make_shared<Face>();
        opened->m_face.reset(face);
        if (face->units_per_EM == 0) {
            return nullptr;
        }
        return opened;
    }

    // The advance of c in ems; nothing where the face has no glyph for it.
    std::optional<double> advance(char32_t c)
    {
        if (auto it = m_ems.constFind(c); it != m_ems.cend()) {
            return *it < 0 ? std::nullopt : std::optional<double>(*it);
        }
        const FT_UInt glyph = FT_Get_Char_Index(m_face.get(), c);
        const double ems = glyph == 0 ? -1 : glyphAdvance(glyph);
        m_ems.insert(c, ems);
        return ems < 0 ? std::nullopt : std::optional<double>(ems);
    }

    // The advance of the glyph drawn for a character no face has.
    double missing()
    {
        if (m_missing < 0) {
            m_missing = std::max(0.0, glyphAdvance(0));
        }
        return m_missing;
    }

private:
    double glyphAdvance(FT_UInt glyph) const
    {
        FT_Fixed advance = 0;
        if (FT_Get_Advance(m_face.get(), glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance) != 0) {
            return -1;
        }
        return double(advance) / m_face->units_per_EM;
    }

    std::unique_ptr<FT_FaceRec_, FtFaceFree> m_face;
    QHash<char32_t, double> m_ems;
    double m_missing = -1;
};

// The fonts text in one family text and weight is drawn in: the face the family resolves to, as the
// print program's text drawing resolves it, and for a character that face lacks, the first face
// of the families fontconfig sorts for it that covers it.
class FontChain
{
public:
    FontChain(FT_Library library, const QString& familyText, bool bold)
        : m_library(library)
        , m_weight(bold ? BOLD_WEIGHT : REGULAR_WEIGHT)
    {
        m_config = FcConfigGetCurrent();
        if (!m_config) {
            return;
        }
        const QList<FamilyName> names = familyNames(familyText);
        // The first family of the list the configuration has, as it is named ...
        for (const FamilyName& name : names) {
            if (std::optional<FontFile> f = bestOf(facesOf(m_config, name), m_weight)) {
                m_primary = Face::open(m_library, *f);
                m_family = name.family;
                break;
            }
        }
        // ... else the family fontconfig gives for the first.
        if (!m_primary) {
            const QStringList sorted = sortedFamilies(m_config, names.isEmpty() ? familyText : names.front().family);
            for (const QString& family : sorted) {
                if (std::optional<FontFile> f = bestOf(facesOf(m_config, {family, {}}), m_weight)) {
                    m_primary = Face::open(m_library, *f);
                    m_family = family;
                    break;
                }
            }
        }
    }

    bool valid() const
    {
        return m_primary != nullptr;
    }

    // The advance of c in ems; nothing where no face holds it.
    std::optional<double> advance(char32_t c)
    {
        if (std::optional<double> ems = m_primary->advance(c)) {
            return ems;
        }
        if (auto it = m_fallen.constFind(c); it != m_fallen.cend()) {
            return *it < 0 ? std::nullopt : std::optional<double>(*it);
        }
        const std::optional<double> ems = fallbackAdvance(c);
        m_fallen.insert(c, ems.value_or(-1));
        return ems;
    }

    double missing()
    {
        return m_primary->missing();
    }

private:
    std::optional<double> fallbackAdvance(char32_t c)
    {
        if (!m_fallbacksRead) {
            m_fallbacksRead = true;
            for (const QString& family : sortedFamilies(m_config, m_family)) {
                if (family.compare(m_family, Qt::CaseInsensitive) == 0) {
                    continue;
                }
                if (std::optional<FontFile> f = bestOf(facesOf(m_config, {family, {}}), m_weight)) {
                    m_fallbacks.push_back({*f, nullptr});
                }
            }
        }
        for (Fallback& fallback : m_fallbacks) {
            if (!fallback.file.charset || !FcCharSetHasChar(fallback.file.charset.get(), c)) {
                continue;
            }
            if (!fallback.face) {
                fallback.face = Face::open(m_library, fallback.file);
                if (!fallback.face) {
                    fallback.file.charset.reset();
                    continue;
                }
            }
            if (std::optional<double> ems = fallback.face->advance(c)) {
                return ems;
            }
        }
        return std::nullopt;
    }

    struct Fallback
    {
        FontFile file;
        std::shared_ptr<Face> face;
    };

    FT_Library m_library;
    double m_weight;
    FcConfig* m_config = nullptr;
    std::shared_ptr<Face> m_primary;
    QString m_family;
    bool m_fallbacksRead = false;
    std::vector<Fallback> m_fallbacks;
    QHash<char32_t, double> m_fallen; // by character the face lacks: its fallback's advance, or -1
};

QMutex g_mutex;
QString g_printFont = QStringLiteral("Arial");

FT_Library freeType()
{
    static FT_Library library = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return library;
}

// The fonts text in family is measured by, resolved once; null where the estimate measures it.
// Called with g_mutex held.
FontChain* chainOf(const QString& family, bool bold)
{
    static QHash<QString, std::shared_ptr<FontChain>> chains;
    const QString key = family + (bold ? QStringLiteral("\nbold") : QString());
    if (auto it = chains.constFind(key); it != chains.cend()) {
        return it->get();
    }
    std::shared_ptr<FontChain> chain;
    if (FT_Library library = freeType()) {
        chain = std::make_shared<FontChain>(library, family, bold);
        if (!chain->valid()) {
            chain.reset();
        }
    }
    chains.insert(key, chain);
    return chain.get();
}

// Measures the characters of one text at one size, in inches: as drawn by its fonts, or estimated
// where it has none. Holds the lock while it lives.
class Measure
{
public:
    // drawn: as the print program draws it in family (the print font when empty); else estimated.
    Measure(double pointSize, bool bold, bool drawn, const QString& family = {})
        : m_lock(&g_mutex)
        , m_inchesPerEm(pointSize / POINTS_PER_INCH)
        , m_bold(bold)
    {
        if (drawn) {
            m_chain = chainOf(family.isEmpty() ? g_printFont : family, bold);
            // The size in whole dots an em, as text is set on the device.
            m_dotsPerEm = std::max(1.0, std::round(pointSize * DEVICE_DPI / POINTS_PER_INCH));
        }
    }

    double operator()(char32_t c)
    {
        if (m_chain) {
            std::optional<double> ems = m_chain->advance(c);
            const double estimate = estimatedAdvance(c) * m_dotsPerEm;
            const double dots = ems ? *ems * m_dotsPerEm : std::max(m_chain->missing() * m_dotsPerEm, estimate);
            return (dots + ROUNDING_DOTS) / DEVICE_DPI;
        }
        return estimatedAdvance(c) * m_inchesPerEm * (m_bold ? BOLD_FACTOR : 1.0);
    }

private:
    static double estimatedAdvance(char32_t c)
    {
        return c > 0xFFFF ? 1.0 : platform::estimatedAdvance(QChar(char16_t(c)));
    }

    QMutexLocker<QMutex> m_lock;
    double m_inchesPerEm;
    bool m_bold;
    FontChain* m_chain = nullptr;
    double m_dotsPerEm = 0;
};

// The code point at i of text, and how many UTF-16 units it takes.
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        return {QChar::surrogateToUcs4(c, text[i + 1]), 2};
    }
    return {c.unicode(), 1};
}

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

QString familyOf(const QString& fontText)
{
    const QList<FamilyName> names = familyNames(fontText);
    if (names.isEmpty()) {
        return fontText.trimmed();
    }
    if (names.size() == 1) {
        return names.front().family;
    }
    QMutexLocker lock(&g_mutex);
    if (FcConfig* config = FcConfigGetCurrent()) {
        for (const FamilyName& name : names) {
            if (!facesOf(config, {name.family, {}}).empty()) {
                return name.family;
            }
        }
    }
    return names.front().family;
}

namespace {

double widthBy(Measure& measure, QStringView text)
{
    double width = 0;
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, units] = codePointAt(text, i);
        width += measure(c);
        i += units;
    }
    return width;
}

} // namespace

double textWidthInches(QStringView text, double pointSize, bool bold)
{
    Measure measure(pointSize, bold, false);
    return widthBy(measure, text);
}

double drawnWidthInches(QStringView text, double pointSize, bool bold, const QString& family)
{
    Measure measure(pointSize, bold, true, family);
    return widthBy(measure, text);
}

QString fitTextToWidth(const QString& text, double widthInches, double pointSize, bool bold, const QString& family)
{
    Measure measure(pointSize, bold, true, family);
    double width = 0;
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, units] = codePointAt(text, i);
        width += measure(c);
        if (width > widthInches + 1e-9) {
            return text.left(i);
        }
        i += units;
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
