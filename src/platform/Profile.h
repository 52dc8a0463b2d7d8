#pragma once

#include <QString>

namespace platform {

// One settings file in the classic profile (INI) format: "[Section]" lines followed by "key=value"
// lines. Sections and keys are found case-insensitively; blanks around keys and values are ignored,
// and a value in matching quotes is read without them. Lines starting with ";" or "#" are comments.
//
// Every call reads the file afresh, so several Profile objects (or other programs) may share a file.
// A write changes only the line of its key, or adds that line at the end of its section, or adds the
// section at the end of the file; every other byte stays as it was (line ends, comments, blank lines,
// order). The file and its folders are created when missing; the new file is replaced in one step.
class Profile
{
public:
    // The program's "tally.ini" (platform::iniFilePath()).
    Profile();
    explicit Profile(QString filePath);

    const QString& filePath() const;

    // Empty when the file is read and written; otherwise the warning for the user that names it: a
    // file that is not a regular file (links followed), is larger than 1 MB, or whose text is not in
    // the settings form (a line that is neither blank, a comment, a [section] nor a key=value line,
    // or bytes that are not text) is neither read nor written for the rest of the run, and every key
    // reads as its default.
    QString refusal() const;

    // The value of key in section; defaultValue when the file, the section or the key is missing.
    // A key that is present with nothing after "=" reads as the empty text.
    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;

    // Writes one key. Returns false, leaving the file as it was, when the section or key name is
    // empty or cannot stand in the file (line breaks, "]" in a section, "=" in a key, blanks around
    // a key), when the value holds a line break, when any of them holds a control character that
    // refusal() would refuse the file for, when the file would grow past what is read, or when the
    // file cannot be read or written.
    bool writeString(const QString& section, const QString& key, const QString& value);

private:
    QString m_filePath;
};

} // namespace platform
