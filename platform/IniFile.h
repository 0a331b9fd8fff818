#pragma once

#include <QString>

// An INI file read and written with the rules of the Windows profile functions
// behind Delphi's TIniFile:
// - section and key names match without regard to letter case; when a name occurs
//   more than once, the first section and the first key in it count;
// - a value is the raw text after the first '=' to the end of the line, trimmed,
//   with one pair of surrounding double quotes removed; backslashes and commas are
//   plain characters;
// - lines starting with ';' are comments; lines before the first section are ignored.
//
// Nothing is cached: every call reads the file again. Files are read as UTF-8 (a
// leading byte order mark is skipped), or as Latin-1 when the bytes are not valid
// UTF-8; both "\n" and "\r\n" line ends are read. A write keeps every other line
// as it was, writes UTF-8 with "\n" line ends and replaces the file atomically. A
// file that a write creates is readable and writable by its owner only (settings may
// hold passwords); an existing file keeps its permissions.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }

    // The value, or defaultValue when the file, the section or the key is missing.
    // A key present with nothing after '=' reads as an empty text.
    QString readString(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    // The value read as a whole number: an optional sign, then decimal digits, or
    // hex digits after "$" or "0x". Anything else, a missing key, or a number out
    // of int's range gives defaultValue.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

    // Sets the value, creating the folder, the file and the section when missing.
    // An existing key is replaced in place whatever its letter case, keeping its
    // spelling; a new key goes after the section's last key. Returns false, with a
    // text in *error when given, when the file cannot be read or written, or when a
    // name or the value would not survive as one line (line breaks, '=' in a key,
    // ']' in a section, an empty name).
    bool writeString(const QString& section, const QString& key, const QString& value, QString* error = nullptr) const;
    bool writeInteger(const QString& section, const QString& key, int value, QString* error = nullptr) const;

    // As TIniFile: a section exists when it holds at least one key, so a bare
    // "[name]" line does not count.
    bool sectionExists(const QString& section) const;
    // The key is present in the section, even with an empty value.
    bool valueExists(const QString& section, const QString& key) const;

    // The file is missing, or nobody but its owner may read or write it.
    bool ownerOnly() const;

private:
    QString m_path;
};
