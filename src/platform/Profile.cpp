#include "platform/Profile.h"

#include <algorithm>
#include <optional>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

#include "platform/FileKind.h"
#include "platform/Paths.h"
#include "platform/UserFile.h"

namespace platform {

namespace {

const QByteArray UTF8_BOM = QByteArrayLiteral("\xEF\xBB\xBF");

// One line of the file as byte offsets: its text is [begin, textEnd), its line end (LF, CR LF or
// nothing on an unterminated last line) is [textEnd, end).
struct Line
{
    qsizetype begin = 0;
    qsizetype textEnd = 0;
    qsizetype end = 0;
    enum class Kind
    {
        Other,
        Section,
        Key
    } kind
        = Kind::Other;
    QString name; // section or key name
    QString value; // key value, blanks and one pair of quotes removed
};

QString unquoted(const QString& text)
{
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front()) {
        return text.mid(1, text.size() - 2);
    }
    return text;
}

QList<Line> parse(const QByteArray& bytes)
{
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        Line line;
        line.begin = pos;
        const qsizetype lf = bytes.indexOf('\n', pos);
        if (lf < 0) {
            line.textEnd = line.end = bytes.size();
        } else {
            line.end = lf + 1;
            line.textEnd = (lf > pos && bytes.at(lf - 1) == '\r') ? lf - 1 : lf;
        }
        QByteArray raw = bytes.mid(line.begin, line.textEnd - line.begin);
        if (line.begin == 0 && raw.startsWith(UTF8_BOM)) {
            raw.remove(0, UTF8_BOM.size());
        }
        const QString text = QString::fromUtf8(raw).trimmed();
        if (text.startsWith(u'[')) {
            const qsizetype close = text.indexOf(u']');
            line.kind = Line::Kind::Section;
            line.name = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
        } else if (!text.startsWith(u';') && !text.startsWith(u'#') && text.contains(u'=')) {
            const qsizetype eq = text.indexOf(u'=');
            line.kind = Line::Kind::Key;
            line.name = text.left(eq).trimmed();
            line.value = unquoted(text.mid(eq + 1).trimmed());
        }
        lines.append(line);
        pos = line.end;
    }
    return lines;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a section's lines are: its header, and the index of its last key line (the header when it
// has no key) and of the key asked for (-1 when absent).
struct Place
{
    qsizetype header = -1;
    qsizetype lastKey = -1;
    qsizetype key = -1;
};

Place find(const QList<Line>& lines, const QString& section, const QString& key)
{
    Place place;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& line = lines.at(i);
        if (place.header < 0) {
            if (line.kind == Line::Kind::Section && sameName(line.name, section)) {
                place.header = place.lastKey = i;
            }
            continue;
        }
        if (line.kind == Line::Kind::Section) {
            break;
        }
        if (line.kind == Line::Kind::Key) {
            place.lastKey = i;
            if (place.key < 0 && sameName(line.name, key)) {
                place.key = i;
            }
        }
    }
    return place;
}

bool hasLineBreak(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Whether text holds a character the reader takes for a byte that is not text (notSettingsText): a
// control character other than the tab and the line ends, or DEL.
bool hasControl(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c.unicode() == 0x7f;
    });
}

// A settings file holds a few kilobytes; a larger one is no settings file of ours.
constexpr qint64 MAX_SETTINGS_BYTES = 1024 * 1024;

// The settings files refused in this run, by absolute name, with the warning that refused them:
// none is read or written again until the program starts anew.
QHash<QString, QString>& refusedFiles()
{
    static QHash<QString, QString> files;
    return files;
}

QString refuse(const QString& path, const QString& why)
{
    const QFileInfo info(path);
    const QString name = info.isSymLink()
        ? QStringLiteral("%1 (a link to %2)")
              .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(info.symLinkTarget()))
        : QDir::toNativeSeparators(path);
    const QString warning = QStringLiteral("The settings file %1 %2 Tallyvane starts with the default settings "
                                           "and leaves the file untouched until it is started again.")
                                .arg(name, why);
    refusedFiles().insert(QFileInfo(path).absoluteFilePath(), warning);
    return warning;
}

QString refusalOf(const QString& path)
{
    if (const auto it = refusedFiles().constFind(QFileInfo(path).absoluteFilePath()); it != refusedFiles().cend()) {
        return it.value();
    }
    // Reading a pipe would wait for ever, a device need never end.
    const FileKind kind = fileKind(path);
    if (kind == FileKind::Folder) {
        return refuse(path, QStringLiteral("is a folder, not a file."));
    }
    if (kind == FileKind::Other) {
        return refuse(path, QStringLiteral("is not a regular file."));
    }
    if (kind == FileKind::Regular && QFileInfo(path).size() > MAX_SETTINGS_BYTES) {
        return refuse(path, QStringLiteral("is larger than 1 MB."));
    }
    return {};
}

// Why bytes are not the text of a settings file, for the user; empty when every line is blank, a
// comment, a [section] or a key=value line. A file of any other text (a link that names another
// program's file) or of bytes that are not text is none of ours to rewrite.
QString notSettingsText(const QByteArray& bytes)
{
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7f) {
            return QStringLiteral("is not a settings file: it holds bytes that are not text.");
        }
    }
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (i == 0 && line.startsWith(UTF8_BOM)) {
            line.remove(0, UTF8_BOM.size());
        }
        line = line.trimmed();
        const bool fits = line.isEmpty() || line.startsWith(';') || line.startsWith('#')
            || (line.startsWith('[') && line.contains(']')) || (!line.startsWith('[') && line.contains('='));
        if (!fits) {
            return QStringLiteral("is not a settings file: its line %1 is neither blank, a comment, a [section] nor a "
                                  "key=value line.")
                .arg(i + 1);
        }
    }
    return {};
}

// The file's bytes; an empty array when it does not exist; nothing when it exists but cannot be
// read, or is refused.
std::optional<QByteArray> readFile(const QString& path)
{
    if (!refusalOf(path).isEmpty()) {
        return std::nullopt;
    }
    if (fileKind(path) == FileKind::None) {
        return QByteArray();
    }
    QFile file(path);
    if (!openRegularFile(file, nullptr)) {
        return std::nullopt;
    }
    QByteArray bytes = file.read(MAX_SETTINGS_BYTES + 1);
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    if (bytes.size() > MAX_SETTINGS_BYTES) {
        refuse(path, QStringLiteral("is larger than 1 MB."));
        return std::nullopt;
    }
    if (const QString why = notSettingsText(bytes); !why.isEmpty()) {
        refuse(path, why);
        return std::nullopt;
    }
    return bytes;
}

QByteArray encodedValue(const QString& value)
{
    // Blanks around a value, or quotes around all of it, would be lost on reading: quote it.
    const bool quote = value != value.trimmed() || unquoted(value) != value;
    return quote ? '"' + value.toUtf8() + '"' : value.toUtf8();
}

} // namespace

Profile::Profile()
    : m_filePath(iniFilePath())
{
}

Profile::Profile(QString filePath)
    : m_filePath(std::move(filePath))
{
}

const QString& Profile::filePath() const
{
    return m_filePath;
}

QString Profile::refusal() const
{
    // What makes a file unfit to read is found as it is read.
    readFile(m_filePath);
    return refusalOf(m_filePath);
}

QString Profile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty()) {
        return defaultValue;
    }
    const std::optional<QByteArray> bytes = readFile(m_filePath);
    if (!bytes) {
        return defaultValue;
    }
    const QList<Line> lines = parse(*bytes);
    const Place place = find(lines, section.trimmed(), key.trimmed());
    return place.key < 0 ? defaultValue : lines.at(place.key).value;
}

bool Profile::writeString(const QString& section, const QString& key, const QString& value)
{
    // Nothing is written that the reader would refuse the whole file for.
    if (hasControl(section) || hasControl(key) || hasControl(value)) {
        return false;
    }
    if (section.trimmed().isEmpty() || section != section.trimmed() || hasLineBreak(section)
        || section.contains(u']')) {
        return false;
    }
    if (key.isEmpty() || key != key.trimmed() || hasLineBreak(key) || key.contains(u'=') || key.startsWith(u'[')
        || key.startsWith(u';') || key.startsWith(u'#') || hasLineBreak(value)) {
        return false;
    }
    const std::optional<QByteArray> read = readFile(m_filePath);
    if (!read) {
        return false;
    }
    const QByteArray& bytes = *read;
    const QList<Line> lines = parse(bytes);
    const Place place = find(lines, section, key);

    // New lines take the line end the file already uses.
    QByteArray eol = QByteArrayLiteral("\n");
    for (const Line& line : lines) {
        if (line.end > line.textEnd) {
            eol = bytes.mid(line.textEnd, line.end - line.textEnd);
            break;
        }
    }
    const QByteArray keyLine = key.toUtf8() + '=' + encodedValue(value);

    QByteArray result = bytes;
    if (place.key >= 0) {
        // Keep the line's own spelling of the key and its spacing up to the value.
        const Line& line = lines.at(place.key);
        qsizetype valueStart = bytes.indexOf('=', line.begin) + 1;
        while (valueStart < line.textEnd && (bytes.at(valueStart) == ' ' || bytes.at(valueStart) == '\t')) {
            ++valueStart;
        }
        const QByteArray newValue = encodedValue(value);
        if (bytes.mid(valueStart, line.textEnd - valueStart) == newValue) {
            return true;
        }
        result.replace(valueStart, line.textEnd - valueStart, newValue);
    } else if (place.header >= 0) {
        const Line& after = lines.at(place.lastKey);
        if (after.end == after.textEnd) {
            result.insert(after.end, eol + keyLine);
        } else {
            result.insert(after.end, keyLine + eol);
        }
    } else {
        QByteArray tail;
        if (!lines.isEmpty()) {
            const Line& last = lines.constLast();
            if (last.end == last.textEnd) {
                tail += eol;
            }
            if (bytes.mid(last.begin, last.textEnd - last.begin).trimmed().size() > 0) {
                tail += eol; // a blank line between the sections
            }
        }
        tail += '[' + section.toUtf8() + ']' + eol + keyLine + eol;
        result += tail;
    }

    if (result.size() > MAX_SETTINGS_BYTES) {
        return false;
    }
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath())) {
        return false;
    }
    UserFile file(m_filePath);
    if (!file.open()) {
        return false;
    }
    if (file.file().write(result) != result.size()) {
        return false;
    }
    return file.commit();
}

} // namespace platform
