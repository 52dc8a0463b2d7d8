#include "platform/TextWidth.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QTextBoundaryFinder>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <hb-ft.h>
#include <hb.h>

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
    // Whether another file holds a face of the same family and style: text drawing draws from one of
    // them, and which cannot be told, nor whether it kerns (a Type 1 file is drawn unkerned).
    bool rivalled = false;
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
// equals never measures narrower; rivalled where another file holds a face of the same style.
std::optional<FontFile> bestOf(const std::vector<FontFile>& faces, double weight)
{
    const FontFile* best = nullptr;
    auto rank = [weight](const FontFile& f) {
        return std::make_tuple(
            f.slant != FC_SLANT_ROMAN, std::abs(f.weight - weight), std::abs(f.width - NORMAL_WIDTH), -f.width);
    };
    for (const FontFile& f : faces) {
        if (!best || rank(f) < rank(*best)) {
            best = &f;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    FontFile chosen = *best;
    chosen.rivalled = std::any_of(
        faces.begin(), faces.end(), [&](const FontFile& f) { return f.path != best->path && rank(f) == rank(*best); });
    return chosen;
}

// Whether font belongs to the family name as text drawing groups faces into families: a face is of
// the family it names first, and of a further name it gives with a style of its own (a subfamily).
// Any other further name is another name of its first family, which alias answers.
bool isOfFamily(FcPattern* font, const QString& name, QString* alias)
{
    auto stringAt = [font](const char* object, int at) {
        FcChar8* value = nullptr;
        return FcPatternGetString(font, object, at, &value) == FcResultMatch
            ? QString::fromUtf8(reinterpret_cast<const char*>(value))
            : QString();
    };
    const QString first = stringAt(FC_FAMILY, 0);
    if (first.compare(name, Qt::CaseInsensitive) == 0) {
        return true;
    }
    for (int k = 1;; ++k) {
        const QString further = stringAt(FC_FAMILY, k);
        if (further.isNull()) {
            return false;
        }
        if (further.compare(name, Qt::CaseInsensitive) != 0) {
            continue;
        }
        const QString style = stringAt(FC_STYLE, k);
        const QString lang = stringAt(FC_FAMILYLANG, k);
        if ((lang.isNull() ? stringAt(FC_FAMILYLANG, 0) : lang) == stringAt(FC_FAMILYLANG, 0) && !style.isNull()
            && style != stringAt(FC_STYLE, 0)) {
            return true;
        }
        if (alias) {
            *alias = first;
        }
        return false;
    }
}

// The faces the configuration lists under family (of foundry, when one is named), as text drawing
// groups them: a name that only some face gives as another name of its family ("DejaVu Sans Light"
// of DejaVu Sans ExtraLight) stands for that whole family, bold and all.
std::vector<FontFile> facesOf(FcConfig* config, const FamilyName& name, bool followAlias = true)
{
    Pattern pattern(FcPatternCreate());
    const QByteArray family = name.family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    if (!name.foundry.isEmpty()) {
        const QByteArray foundry = name.foundry.toUtf8();
        FcPatternAddString(pattern.get(), FC_FOUNDRY, reinterpret_cast<const FcChar8*>(foundry.constData()));
    }
    std::unique_ptr<FcObjectSet, FcObjectSetFree> objects(FcObjectSetBuild(
        FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_CHARSET, FC_FAMILY, FC_STYLE, FC_FAMILYLANG, nullptr));
    FontSet set(FcFontList(config, pattern.get(), objects.get()));
    std::vector<FontFile> faces;
    QString alias;
    for (int i = 0; set && i < set->nfont; ++i) {
        if (!isOfFamily(set->fonts[i], name.family, &alias)) {
            continue;
        }
        if (std::optional<FontFile> f = fontFileOf(set->fonts[i])) {
            faces.push_back(std::move(*f));
        }
    }
    if (faces.empty() && !alias.isEmpty() && followAlias) {
        return facesOf(config, {alias, name.foundry}, false);
    }
    return faces;
}

// The language text drawing sorts faces by for text of script, by fontconfig's code; null for a
// script it sorts by no language (Latin, and characters of no script).
const char* languageOf(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Greek:
        return "el";
    case QChar::Script_Cyrillic:
        return "ru";
    case QChar::Script_Armenian:
        return "hy";
    case QChar::Script_Hebrew:
        return "he";
    case QChar::Script_Arabic:
        return "ar";
    case QChar::Script_Thai:
        return "th";
    case QChar::Script_Lao:
        return "lo";
    case QChar::Script_Tibetan:
        return "bo";
    case QChar::Script_Myanmar:
        return "my";
    case QChar::Script_Georgian:
        return "ka";
    case QChar::Script_Han:
        return "zh-cn";
    case QChar::Script_Hiragana:
        return "ja";
    case QChar::Script_Hangul:
        return "ko";
    default:
        return nullptr;
    }
}

// The families the configuration offers for family, best first, as text drawing falls back to
// them: fontconfig's sorted set for the name (and the language of the text, when given) after its
// substitutions.
QStringList sortedFamilies(FcConfig* config, const QString& family, const char* language = nullptr)
{
    Pattern pattern(FcPatternCreate());
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    if (language) {
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language));
    }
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

// The scripts whose text is drawn only in a face with OpenType layout for them; a face without it
// is refused for their text, which is then drawn in another face that has it, or as boxes.
bool needsLayout(QChar::Script script)
{
    return (script >= QChar::Script_Syriac && script <= QChar::Script_Sinhala) || script == QChar::Script_Khmer
        || script == QChar::Script_Nko;
}

// The OpenType script tags a face's layout may hold for script, new and old.
std::vector<quint32> layoutTags(QChar::Script script)
{
    auto tag = [](const char(&t)[5]) {
        return quint32(quint8(t[0])) << 24 | quint32(quint8(t[1])) << 16 | quint32(quint8(t[2])) << 8 | quint8(t[3]);
    };
    switch (script) {
    case QChar::Script_Syriac:
        return {tag("syrc")};
    case QChar::Script_Thaana:
        return {tag("thaa")};
    case QChar::Script_Devanagari:
        return {tag("dev3"), tag("dev2"), tag("deva")};
    case QChar::Script_Bengali:
        return {tag("bng3"), tag("bng2"), tag("beng")};
    case QChar::Script_Gurmukhi:
        return {tag("gur3"), tag("gur2"), tag("guru")};
    case QChar::Script_Gujarati:
        return {tag("gjr3"), tag("gjr2"), tag("gujr")};
    case QChar::Script_Oriya:
        return {tag("ory3"), tag("ory2"), tag("orya")};
    case QChar::Script_Tamil:
        return {tag("tml3"), tag("tml2"), tag("taml")};
    case QChar::Script_Telugu:
        return {tag("tel3"), tag("tel2"), tag("telu")};
    case QChar::Script_Kannada:
        return {tag("knd3"), tag("knd2"), tag("knda")};
    case QChar::Script_Malayalam:
        return {tag("mlm3"), tag("mlm2"), tag("mlym")};
    case QChar::Script_Sinhala:
        return {tag("sinh")};
    case QChar::Script_Khmer:
        return {tag("khmr")};
    case QChar::Script_Nko:
        return {tag("nko ")};
    default:
        return {};
    }
}

// Whether text drawing sets c in the face of the character before it: a joiner or a variation
// selector.
bool joinsPrevious(char32_t c)
{
    return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

struct HbBufferFree
{
    void operator()(hb_buffer_t* b) const
    {
        hb_buffer_destroy(b);
    }
};

struct HbFontFree
{
    void operator()(hb_font_t* f) const
    {
        hb_font_destroy(f);
    }
};

// The units of an em of the box font.
constexpr int BOX_UNITS = 1000;

// HarfBuzz's font of the boxes text drawing draws where no face draws a script: a glyph for every
// character, each an em wide, as the drawing's box face answers. A run shaped in it decomposes,
// reorders and sets its marks as drawn: a vowel sign drawn in parts a box for each part, a sign
// without its letter set on a dotted circle of its own, the marks of scripts shaped like Arabic and
// a hidden joiner without width. (An empty face would leave a sign whole, lacking its parts.)
hb_font_t* boxFont()
{
    static hb_font_t* const font = [] {
        hb_font_funcs_t* funcs = hb_font_funcs_create();
        hb_font_funcs_set_nominal_glyph_func(
            funcs,
            [](hb_font_t*, void*, hb_codepoint_t unicode, hb_codepoint_t* glyph, void*) -> hb_bool_t {
                *glyph = unicode;
                return unicode != 0;
            },
            nullptr,
            nullptr);
        hb_font_funcs_set_glyph_h_advance_func(
            funcs,
            [](hb_font_t*, void*, hb_codepoint_t, void*) -> hb_position_t { return BOX_UNITS; },
            nullptr,
            nullptr);
        hb_font_funcs_make_immutable(funcs);
        // A face of no tables, with a glyph for every character.
        hb_face_t* face = hb_face_create_for_tables(
            [](hb_face_t*, hb_tag_t, void*) -> hb_blob_t* { return nullptr; }, nullptr, nullptr);
        hb_face_set_upem(face, BOX_UNITS);
        hb_face_set_glyph_count(face, 0x110000);
        hb_font_t* f = hb_font_create(face);
        hb_face_destroy(face);
        hb_font_set_funcs(f, funcs, nullptr, nullptr);
        hb_font_set_scale(f, BOX_UNITS, BOX_UNITS);
        hb_font_make_immutable(f);
        return f;
    }();
    return font;
}

// The advance a code point of a shaped run takes: its cluster's glyphs at its first code point.
struct Shaped
{
    double ems = 0;
    int glyphs = 0;
};

// Runs are shaped at this size, so that HarfBuzz's whole units are fine enough.
constexpr FT_UInt SHAPING_PIXELS = 1024;
// How many shaped runs a face keeps before it forgets them all.
constexpr qsizetype SHAPED_KEPT = 20000;

// The advances of points shaped whole in font with features, each cluster of glyphs at its first
// code point; advanceOf gives a glyph's advance in ems from its information, its position and the
// font's units an em.
template <typename AdvanceOf>
std::vector<Shaped> shapeRun(
    hb_font_t* font, const QList<uint>& points, std::span<const hb_feature_t> features, AdvanceOf advanceOf)
{
    std::vector<Shaped> advances(std::size_t(points.size()));
    if (points.isEmpty()) {
        return advances;
    }
    std::unique_ptr<hb_buffer_t, HbBufferFree> buffer(hb_buffer_create());
    hb_buffer_add_utf32(buffer.get(), points.constData(), int(points.size()), 0, int(points.size()));
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(font, buffer.get(), features.data(), unsigned(features.size()));
    unsigned int count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
    int scale = 0;
    hb_font_get_scale(font, &scale, nullptr);
    for (unsigned int g = 0; g < count; ++g) {
        Shaped& at = advances.at(std::min<std::size_t>(glyphs[g].cluster, advances.size() - 1));
        at.ems += advanceOf(glyphs[g], positions[g], scale);
        ++at.glyphs;
    }
    return advances;
}

// A glyph's advance in ems as the shaping positions it.
double positionedAdvance(const hb_glyph_info_t&, const hb_glyph_position_t& at, int scale)
{
    return scale > 0 ? double(at.x_advance) / scale : 0.0;
}

// The advances of a run of one script that no face draws, drawn as boxes.
std::vector<Shaped> boxesOf(QStringView run)
{
    return shapeRun(boxFont(), run.toString().toUcs4(), {}, positionedAdvance);
}

// One face opened by FreeType, every format it reads (TrueType, CFF, Type 1, a variable font's
// named instance, a colour bitmap face): the advances of its glyphs in ems, by character, read as
// they are asked for, and of runs of characters shaped in it, kept as they are asked for. Finding a
// character's glyph and its advance costs the same whatever the font file holds.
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
        if (face->units_per_EM != 0) {
            return opened;
        }
        // A face of bitmaps alone (colour emoji) is drawn from its largest strike scaled to the size,
        // an em being the strike's height.
        if (!FT_HAS_FIXED_SIZES(face) || face->num_fixed_sizes < 1) {
            return nullptr;
        }
        int strike = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i) {
            if (face->available_sizes[i].height > face->available_sizes[strike].height) {
                strike = i;
            }
        }
        if (face->available_sizes[strike].height <= 0 || FT_Select_Size(face, strike) != 0) {
            return nullptr;
        }
        opened->m_strikeHeight = face->available_sizes[strike].height;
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

    // The advances of a run of code points set in this face, shaped whole as text drawing shapes it:
    // a cluster of glyphs (a conjunct, a vowel sign drawn in parts, a syllable of jamo, letters
    // joined, an emoji sequence or a flag) counted at its first code point, in ems and glyphs. A face
    // that may be drawn from a file without kerning (see FontFile::rivalled) counts each cluster at
    // the larger of its advance with and without kerning and ligatures.
    const std::vector<Shaped>& shaped(QStringView view)
    {
        const QString run = view.toString();
        if (auto it = m_shaped.constFind(run); it != m_shaped.cend()) {
            return *it;
        }
        if (m_shaped.size() >= SHAPED_KEPT) {
            m_shaped.clear();
        }
        const QList<uint> points = run.toUcs4();
        std::vector<Shaped> advances = shapedWith(points, {});
        if (m_rivalled && !points.isEmpty()) {
            const hb_feature_t plain[] = {
                {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
                {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
            };
            advances = widerOf(advances, shapedWith(points, plain));
        }
        return *m_shaped.insert(run, std::move(advances));
    }

    // Drawn from a file that another of the same family and style rivals.
    void setRivalled()
    {
        if (!m_rivalled) {
            m_rivalled = true;
            m_shaped.clear();
        }
    }

    // Whether text drawing takes this face for text of script: it has layout for it where the
    // script needs it (OpenType's script list, or the tables of the other layout system).
    bool draws(QChar::Script script)
    {
        if (!needsLayout(script)) {
            return true;
        }
        if (!m_layoutRead) {
            m_layoutRead = true;
            readLayout();
        }
        if (m_otherLayout) {
            return true;
        }
        const std::vector<quint32> tags = layoutTags(script);
        return std::any_of(tags.begin(), tags.end(), [this](quint32 t) {
            return std::find(m_scriptTags.begin(), m_scriptTags.end(), t) != m_scriptTags.end();
        });
    }

private:
    // The advances of points shaped with features: a face of bitmaps alone by its strike's advance
    // of each glyph shaped.
    std::vector<Shaped> shapedWith(const QList<uint>& points, std::span<const hb_feature_t> features)
    {
        hb_font_t* font = points.isEmpty() ? nullptr : shapingFont();
        if (!font) {
            std::vector<Shaped> advances(std::size_t(points.size()));
            for (std::size_t i = 0; i < advances.size(); ++i) {
                advances[i] = {advance(points[qsizetype(i)]).value_or(missing()), 1};
            }
            return advances;
        }
        if (m_strikeHeight == 0) {
            return shapeRun(font, points, features, positionedAdvance);
        }
        hb_codepoint_t space = 0;
        if (!hb_font_get_nominal_glyph(font, ' ', &space)) {
            space = hb_codepoint_t(-1);
        }
        return shapeRun(
            font, points, features, [this, space](const hb_glyph_info_t& glyph, const hb_glyph_position_t& at, int) {
                // A joiner or a selector the shaping hides is set as a space of no advance.
                const bool hidden = glyph.codepoint == space && at.x_advance == 0;
                return hidden ? 0.0 : std::max(0.0, strikeAdvance(glyph.codepoint));
            });
    }

    // Of two shapings of one run, each cluster of either (a cluster of one that spans several of the
    // other taken whole) at the larger advance.
    static std::vector<Shaped> widerOf(const std::vector<Shaped>& a, const std::vector<Shaped>& b)
    {
        std::vector<Shaped> wider(a.size());
        for (std::size_t from = 0; from < a.size();) {
            Shaped sumA = a[from];
            Shaped sumB = b[from];
            std::size_t to = from + 1;
            for (; to < a.size() && (a[to].glyphs == 0 || b[to].glyphs == 0); ++to) {
                sumA.ems += a[to].ems;
                sumA.glyphs += a[to].glyphs;
                sumB.ems += b[to].ems;
                sumB.glyphs += b[to].glyphs;
            }
            wider[from] = {std::max(sumA.ems, sumB.ems), std::max(sumA.glyphs, sumB.glyphs)};
            from = to;
        }
        return wider;
    }

    // The advance of a glyph of a face of bitmaps alone, in ems, read once.
    double strikeAdvance(FT_UInt glyph)
    {
        if (auto it = m_strikeEms.constFind(glyph); it != m_strikeEms.cend()) {
            return *it;
        }
        return *m_strikeEms.insert(glyph, glyphAdvance(glyph));
    }

    // HarfBuzz's font over the face, made at the first run shaped: for a face of bitmaps alone, at
    // its strike, for the glyphs its sequences and flags are drawn as.
    hb_font_t* shapingFont()
    {
        if (!m_shapingRead) {
            m_shapingRead = true;
            if (m_strikeHeight > 0 || FT_Set_Pixel_Sizes(m_face.get(), 0, SHAPING_PIXELS) == 0) {
                m_shaping.reset(hb_ft_font_create_referenced(m_face.get()));
                hb_ft_font_set_load_flags(m_shaping.get(),
                    m_strikeHeight > 0 ? FT_LOAD_COLOR | FT_LOAD_BITMAP_METRICS_ONLY
                                       : FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING);
            }
        }
        return m_shaping.get();
    }

    double glyphAdvance(FT_UInt glyph) const
    {
        if (m_strikeHeight > 0) {
            if (FT_Load_Glyph(m_face.get(), glyph, FT_LOAD_COLOR | FT_LOAD_BITMAP_METRICS_ONLY) != 0) {
                return -1;
            }
            return double(m_face->glyph->metrics.horiAdvance) / 64 / m_strikeHeight;
        }
        FT_Fixed advance = 0;
        if (FT_Get_Advance(m_face.get(), glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance) != 0) {
            return -1;
        }
        return double(advance) / m_face->units_per_EM;
    }

    QByteArray table(FT_ULong tag) const
    {
        FT_ULong length = 0;
        if (!FT_IS_SFNT(m_face.get()) || FT_Load_Sfnt_Table(m_face.get(), tag, 0, nullptr, &length) != 0
            || length == 0) {
            return {};
        }
        QByteArray bytes(qsizetype(length), Qt::Uninitialized);
        if (FT_Load_Sfnt_Table(m_face.get(), tag, 0, reinterpret_cast<FT_Byte*>(bytes.data()), &length) != 0) {
            return {};
        }
        return bytes;
    }

    // The script tags of the face's glyph substitution table, read within its bounds.
    void readLayout()
    {
        m_otherLayout = !table(TTAG_mort).isEmpty() || !table(TTAG_morx).isEmpty();
        const QByteArray gsub = table(TTAG_GSUB);
        auto u16 = [&gsub](qsizetype at) {
            return at + 2 <= gsub.size() ? quint32(quint8(gsub[at])) << 8 | quint8(gsub[at + 1]) : 0;
        };
        const qsizetype list = u16(4);
        if (list == 0) {
            return;
        }
        const quint32 count = u16(list);
        for (quint32 i = 0; i < count; ++i) {
            const qsizetype record = list + 2 + qsizetype(i) * 6;
            if (record + 4 > gsub.size()) {
                break;
            }
            m_scriptTags.push_back(u16(record) << 16 | u16(record + 2));
        }
    }

    std::unique_ptr<FT_FaceRec_, FtFaceFree> m_face;
    QHash<char32_t, double> m_ems;
    bool m_shapingRead = false;
    std::unique_ptr<hb_font_t, HbFontFree> m_shaping;
    QHash<QString, std::vector<Shaped>> m_shaped; // by run
    QHash<FT_UInt, double> m_strikeEms; // by glyph, for a face of bitmaps alone
    bool m_rivalled = false;
    double m_missing = -1;
    int m_strikeHeight = 0; // pixels, for a face of bitmaps alone
    bool m_layoutRead = false;
    bool m_otherLayout = false;
    std::vector<quint32> m_scriptTags;
};

// The fonts text in one family text and weight is drawn in, as the print program's text drawing
// picks them for each run of one script: the family's own face where the configuration has the
// family by name, else the first face of the families fontconfig sorts for the name and the language
// of the run's script; a run of a script that needs a face's layout for it in the first face that
// has it, or as boxes where none has. A character the run's face lacks is drawn in the first face
// of the families sorted for the name and that language that covers it, else by the run's face's
// glyph for a missing character. Holds the configuration it was resolved in while it lives.
class FontChain
{
public:
    FontChain(FT_Library library, const QString& familyText, bool bold)
        : m_library(library)
        , m_weight(bold ? BOLD_WEIGHT : REGULAR_WEIGHT)
    {
        m_config = FcConfigReference(nullptr);
        if (!m_config) {
            return;
        }
        const QList<FamilyName> names = familyNames(familyText);
        m_requested = names.isEmpty() ? familyText : names.front().family;
        // The first family of the list the configuration has, as it is named ...
        for (const FamilyName& name : names) {
            if (std::optional<FontFile> f = bestOf(facesOf(m_config, name), m_weight)) {
                m_primary = opened(*f);
                m_byName = true;
                break;
            }
        }
        // ... else the family fontconfig gives for the first.
        if (!m_primary) {
            m_primary = sortedFace(nullptr);
        }
    }

    ~FontChain()
    {
        if (m_config) {
            FcConfigDestroy(m_config);
        }
    }

    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    bool valid() const
    {
        return m_primary != nullptr;
    }

    // The face c is drawn in, in text of script where the first character of the script in it is
    // first; null where the text is drawn as boxes.
    Face* faceOf(char32_t c, QChar::Script script, char32_t first)
    {
        Face* face = runFace(script, first);
        if (!face || face->advance(c)) {
            return face;
        }
        const quint64 key = quint64(script) << 32 | c;
        if (auto it = m_fallen.constFind(key); it != m_fallen.cend()) {
            return *it ? *it : face;
        }
        Face* fallback = coveringFallback(c, languageOf(script), [](Face&) { return true; });
        m_fallen.insert(key, fallback);
        return fallback ? fallback : face;
    }

private:
    // The face a file holds, opened once for every list it is in; null where FreeType cannot open it.
    std::shared_ptr<Face> opened(const FontFile& file)
    {
        const QByteArray key = file.path + '\n' + QByteArray::number(file.index);
        auto it = m_opened.constFind(key);
        if (it == m_opened.cend()) {
            it = m_opened.insert(key, m_library ? Face::open(m_library, file) : nullptr);
        }
        if (*it && file.rivalled) {
            (*it)->setRivalled();
        }
        return *it;
    }

    // The faces text of language falls back to (of no language when null), best first.
    std::vector<FontFile>& fallbacks(const char* language)
    {
        const QByteArray key(language ? language : "");
        if (auto it = m_fallbacks.find(key); it != m_fallbacks.end()) {
            return *it;
        }
        std::vector<FontFile> files;
        for (const QString& family : sortedFamilies(m_config, m_requested, language)) {
            if (family.compare(m_requested, Qt::CaseInsensitive) == 0) {
                continue;
            }
            if (std::optional<FontFile> f = bestOf(facesOf(m_config, {family, {}}), m_weight)) {
                files.push_back(*f);
            }
        }
        return *m_fallbacks.insert(key, std::move(files));
    }

    // The first fallback face for language that covers c and that accept takes, opened; null where
    // none does.
    template <typename Accept> Face* coveringFallback(char32_t c, const char* language, Accept accept)
    {
        for (const FontFile& file : fallbacks(language)) {
            if (!file.charset || !FcCharSetHasChar(file.charset.get(), c)) {
                continue;
            }
            Face* face = opened(file).get();
            if (face && face->advance(c) && accept(*face)) {
                return face;
            }
        }
        return nullptr;
    }

    // The face of the first family fontconfig sorts for the name asked for and language (none when
    // null) that the configuration has; null where it has none.
    std::shared_ptr<Face> sortedFace(const char* language)
    {
        for (const QString& family : sortedFamilies(m_config, m_requested, language)) {
            if (std::optional<FontFile> f = bestOf(facesOf(m_config, {family, {}}), m_weight)) {
                if (std::shared_ptr<Face> face = opened(*f)) {
                    return face;
                }
            }
        }
        return nullptr;
    }

    // The face a run of script is drawn in; null for boxes.
    Face* runFace(QChar::Script script, char32_t first)
    {
        if (needsLayout(script)) {
            return layoutFace(script, first);
        }
        const char* language = languageOf(script);
        if (m_byName || !language) {
            return m_primary.get();
        }
        if (auto it = m_runFaces.constFind(script); it != m_runFaces.cend()) {
            return *it;
        }
        const std::shared_ptr<Face> sorted = sortedFace(language);
        Face* face = sorted ? sorted.get() : m_primary.get();
        m_runFaces.insert(script, face);
        return face;
    }

    // The face text of script is drawn in: the family's own where it has layout for the script,
    // else the first face that covers the script's first character and has it.
    Face* layoutFace(QChar::Script script, char32_t first)
    {
        if (m_primary->draws(script)) {
            return m_primary.get();
        }
        const quint64 key = quint64(script) << 32 | first;
        if (auto it = m_layoutFaces.constFind(key); it != m_layoutFaces.cend()) {
            return *it;
        }
        Face* face = coveringFallback(first, nullptr, [script](Face& f) { return f.draws(script); });
        m_layoutFaces.insert(key, face);
        return face;
    }

    FT_Library m_library;
    double m_weight;
    FcConfig* m_config = nullptr;
    std::shared_ptr<Face> m_primary;
    QString m_requested; // the first family named
    bool m_byName = false; // whether the configuration has a family named
    QHash<QByteArray, std::shared_ptr<Face>> m_opened; // by file and face
    QHash<QByteArray, std::vector<FontFile>> m_fallbacks; // by language
    QHash<quint64, Face*> m_fallen; // by script and a character its run's face lacks: the face drawing it, or null
    QHash<QChar::Script, Face*> m_runFaces; // by a script of a language, where no family is had by name
    QHash<quint64, Face*> m_layoutFaces; // by script and its first character: the face drawing it, or null
};

QMutex g_mutex;
std::atomic<qint64> g_unitsMeasured {0};
QString g_printFont = QStringLiteral("Arial");

FT_Library freeType()
{
    static FT_Library library = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return library;
}

using Chains = QHash<QString, std::shared_ptr<FontChain>>;

// The fonts of each family and weight, resolved in the current font configuration. Used with
// g_mutex held.
Chains& chains()
{
    static Chains resolved;
    return resolved;
}

// The fonts text in family is measured by, resolved once a configuration; null where the estimate
// measures it. Called with g_mutex held.
FontChain* chainOf(const QString& family, bool bold)
{
    const QString key = family + (bold ? QStringLiteral("\nbold") : QString());
    if (auto it = chains().constFind(key); it != chains().cend()) {
        return it->get();
    }
    std::shared_ptr<FontChain> chain;
    if (FT_Library library = freeType()) {
        chain = std::make_shared<FontChain>(library, family, bold);
        if (!chain->valid()) {
            chain.reset();
        }
    }
    chains().insert(key, chain);
    return chain.get();
}

// The code point at i of text, and how many UTF-16 units it takes.
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        return {QChar::surrogateToUcs4(c, text[i + 1]), 2};
    }
    return {c.unicode(), 1};
}

// One code point of a text, with the script text drawing sets it in.
struct Point
{
    char32_t c;
    qsizetype units;
    QChar::Script script;
    char32_t first; // the first character of that script in its run
};

// The code points of text, in runs of one script as text drawing splits it: a character of no
// script (a blank, a comma, a digit) and a combining mark go with the run before them, those at the
// start with the first run.
std::vector<Point> pointsOf(QStringView text)
{
    std::vector<Point> points;
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, units] = codePointAt(text, i);
        points.push_back({c, units, QChar::script(c), c});
        i += units;
    }
    std::size_t start = 0;
    QChar::Script script = QChar::Script_Common;
    char32_t first = 0;
    auto close = [&](std::size_t end) {
        for (std::size_t k = start; k < end; ++k) {
            points[k].script = script;
            points[k].first = first;
        }
        start = end;
    };
    for (std::size_t k = 0; k < points.size(); ++k) {
        const QChar::Script next = points[k].script;
        if (next == script || next <= QChar::Script_Common) {
            continue;
        }
        if (script <= QChar::Script_Common) {
            script = next;
            first = points[k].c;
            continue;
        }
        if (QChar::isMark(points[k].c)) {
            continue;
        }
        close(k);
        script = next;
        first = points[k].c;
    }
    close(points.size());
    return points;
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

    // The advances of text's code points, in inches: each run of one face and script shaped whole,
    // a cluster's advance at its first code point.
    std::vector<double> operator()(QStringView text)
    {
        const std::vector<Point> points = pointsOf(text);
        std::vector<double> inches(points.size());
        if (!m_chain) {
            for (std::size_t k = 0; k < points.size(); ++k) {
                inches[k] = estimatedAdvance(points[k].c) * m_inchesPerEm * (m_bold ? BOLD_FACTOR : 1.0);
            }
            return inches;
        }
        std::vector<Face*> faces(points.size());
        for (std::size_t k = 0; k < points.size(); ++k) {
            faces[k] = m_chain->faceOf(points[k].c, points[k].script, points[k].first);
            // A joiner or a variation selector after a character of another face is drawn in that
            // face where it has one, so that a sequence of that face is shaped whole (a family of
            // emoji drawn as the one glyph of a colour face).
            if (k > 0 && joinsPrevious(points[k].c) && faces[k - 1] && faces[k - 1] != faces[k]
                && faces[k - 1]->advance(points[k].c)) {
                faces[k] = faces[k - 1];
            }
        }
        qsizetype unit = 0;
        for (std::size_t k = 0; k < points.size();) {
            std::size_t end = k;
            qsizetype units = 0;
            while (end < points.size() && faces[end] == faces[k] && points[end].script == points[k].script) {
                units += points[end].units;
                ++end;
            }
            // Where no face draws the script, boxes an em wide.
            std::vector<Shaped> boxes;
            const std::vector<Shaped>& shaped
                = faces[k] ? faces[k]->shaped(text.mid(unit, units)) : (boxes = boxesOf(text.mid(unit, units)));
            for (std::size_t i = k; i < end; ++i) {
                const Shaped& s = shaped[i - k];
                inches[i] = (s.ems * m_dotsPerEm + ROUNDING_DOTS * s.glyphs) / DEVICE_DPI;
            }
            unit += units;
            k = end;
        }
        return inches;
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

} // namespace

void setPrintFont(const QString& family)
{
    QMutexLocker lock(&g_mutex);
    g_printFont = family.isEmpty() ? QStringLiteral("Arial") : family;
}

void followInstalledFonts()
{
    QMutexLocker lock(&g_mutex);
    if (FcConfigUptoDate(nullptr)) {
        return;
    }
    // A new configuration of what is installed now; the chains of the old one keep it, and the faces
    // they opened, while any is in use.
    if (FcInitReinitialize()) {
        chains().clear();
    }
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

double sumOf(const std::vector<double>& advances)
{
    double width = 0;
    for (double inches : advances) {
        width += inches;
    }
    return width;
}

// The advances of text as drawn, by a measure of the drawn width, counted in what it costs.
std::vector<double> drawnBy(Measure& measure, QStringView text)
{
    g_unitsMeasured += text.size();
    return measure(text);
}

double drawnWidthBy(Measure& measure, QStringView text)
{
    return sumOf(drawnBy(measure, text));
}

} // namespace

double textWidthInches(QStringView text, double pointSize, bool bold)
{
    Measure measure(pointSize, bold, false);
    return sumOf(measure(text));
}

double drawnWidthInches(QStringView text, double pointSize, bool bold, const QString& family)
{
    Measure measure(pointSize, bold, true, family);
    return drawnWidthBy(measure, text);
}

qint64 drawnUnitsMeasured()
{
    return g_unitsMeasured;
}

std::vector<double> drawnAdvancesInches(QStringView text, double pointSize, bool bold, const QString& family)
{
    Measure measure(pointSize, bold, true, family);
    std::vector<double> advances(std::size_t(text.size()));
    qsizetype at = 0;
    for (double inches : drawnBy(measure, text)) {
        advances[std::size_t(at)] = inches;
        at += codePointAt(text, at).second;
    }
    return advances;
}

qsizetype characterStart(QStringView text, qsizetype at)
{
    if (at <= 0) {
        return 0;
    }
    if (at >= text.size()) {
        return text.size();
    }
    // Whether a character starts at a place is settled by what stands before it and the code point
    // there, so a beginning of the text that holds that code point tells it.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.left(std::min(text.size(), at + 2)));
    finder.setPosition(at);
    if (finder.isAtBoundary()) {
        return at;
    }
    return std::max<qsizetype>(0, finder.toPreviousBoundary());
}

qsizetype characterCount(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0) {
        ++count;
    }
    return count;
}

qsizetype charactersLength(QStringView text, qsizetype count)
{
    if (count <= 0) {
        return 0;
    }
    // A beginning of the text, twice as long each time it does not settle the answer, so that the
    // first characters of a long text are found without reading all of it. An end short of the
    // beginning's last code unit holds in the whole text, as characterStart says.
    for (qsizetype length = 64;; length *= 2) {
        const QStringView part = text.left(std::min(length, text.size()));
        const bool whole = part.size() == text.size();
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, part);
        qsizetype end = 0;
        for (qsizetype n = 0; n < count && end >= 0 && end < part.size(); ++n) {
            end = finder.toNextBoundary();
        }
        if (whole) {
            return end < 0 ? text.size() : end;
        }
        if (end >= 0 && end < part.size() - 1) {
            return end;
        }
    }
}

std::vector<qsizetype> characterEnds(QStringView text)
{
    std::vector<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        ends.push_back(end);
    }
    return ends;
}

QString firstCharacters(const QString& text, qsizetype count)
{
    return text.left(charactersLength(text, count));
}

namespace {

// How many code units of the beginning of text fit in the width, measured as they are printed: on
// their own, so that the last kept letter takes the form it ends on (an Arabic letter joined to the
// next is narrower than the final form the cut leaves). A beginning of the text, twice as long each
// time it fits whole, gives the first guess, so that wrapping a long text measures about what each
// line takes, never the whole rest again for every line; then a character less, again, until the
// beginning fits alone.
qsizetype fittingLength(Measure& measure, QStringView text, double widthInches)
{
    qsizetype fits = text.size();
    for (qsizetype length = 16;; length *= 2) {
        if (length < text.size() && text.at(length - 1).isHighSurrogate()) {
            ++length;
        }
        const bool whole = length >= text.size();
        double width = 0;
        qsizetype i = 0;
        for (double advance : drawnBy(measure, text.left(whole ? text.size() : length))) {
            width += advance;
            if (width > widthInches + 1e-9) {
                fits = characterStart(text, i);
                break;
            }
            i += codePointAt(text, i).second;
        }
        if (whole || fits < text.size()) {
            break;
        }
    }
    while (fits > 0 && fits < text.size() && drawnWidthBy(measure, text.left(fits)) > widthInches + 1e-9) {
        fits = characterStart(text, fits - 1);
    }
    return fits;
}

} // namespace

qsizetype lastBlankBetweenCharacters(QStringView text)
{
    // A blank a mark joins to (a lone accent) is part of its character; one the text ends on is not.
    for (qsizetype blank = text.lastIndexOf(u' '); blank >= 0;
         blank = blank > 0 ? text.lastIndexOf(u' ', blank - 1) : -1) {
        if (characterStart(text, blank + 1) == blank + 1) {
            return blank;
        }
    }
    return -1;
}

QString fitTextToWidth(const QString& text, double widthInches, double pointSize, bool bold, const QString& family)
{
    Measure measure(pointSize, bold, true, family);
    return text.left(fittingLength(measure, text, widthInches));
}

QStringList wrapText(const QString& text, double widthInches, double pointSize, bool bold, const QString& family)
{
    Measure measure(pointSize, bold, true, family);
    QStringList lines;
    // The rest is a view of the text, so that a long text is not copied again for every line.
    QStringView rest(text);
    while (!rest.isEmpty()) {
        const qsizetype fits = fittingLength(measure, rest, widthInches);
        if (fits == rest.size()) {
            lines << rest.toString();
            break;
        }
        const qsizetype blank = lastBlankBetweenCharacters(rest.left(fits));
        qsizetype take = blank >= 0 ? blank : fits > 0 ? fits : charactersLength(rest, 1);
        // A line is drawn on its own, apart from the text after it: one that ends at a blank, a
        // character less while it does not fit so (a cut fits so already), but one character at least.
        const qsizetype least = charactersLength(rest, 1);
        bool atBlank = blank >= 0;
        while (take > least && take != fits && drawnWidthBy(measure, rest.left(take)) > widthInches + 1e-9) {
            take = characterStart(rest, take - 1);
            atBlank = false;
        }
        lines << rest.left(take).toString();
        rest = rest.mid(atBlank ? take + 1 : take);
    }
    return lines;
}

} // namespace platform
