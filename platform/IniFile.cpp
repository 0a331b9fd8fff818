/*
 * Reads and writes single values of an INI file, keeping nothing between calls but the path. Each
 * call loads the file into a list of lines, and locate() finds the section and the key in it. A
 * write changes or inserts lines in that list and saves the whole of it, so comments and lines
 * that are not understood stay in place. Reads take an unreadable file as empty, while a write
 * refuses it, since saving would wipe out its contents.
 */
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace {

// A missing file is readable with no lines, which lets writeString() create it; readable is false
// when an existing file cannot be opened.
struct Content {
    QStringList lines;
    bool readable = true;
    QString error;
};

Content load(const QString& path)
{
    Content content;
    QFile file(path);
    if (!file.exists())
        return content;
    if (!file.open(QIODevice::ReadOnly)) {
        content.readable = false;
        content.error = QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString());
        return content;
    }
    QByteArray bytes = file.readAll();
    // A byte order mark left in place would stand before the first '[' and hide that section.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // waiting for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Text that is not valid UTF-8 is read as Latin-1, where each byte is one character. The next
    // write saves it as UTF-8.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);

    content.lines = text.split(QLatin1Char('\n'));
    // A final line break leaves an empty last piece: "a\nb\n" splits into "a", "b" and "".
    // writeString() puts the break back, so without this step each save would add a blank line.
    if (!content.lines.isEmpty() && content.lines.last().isEmpty())
        content.lines.removeLast();
    for (QString& line : content.lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return content;
}

std::optional<QString> sectionName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // The last bracket closes the name and what follows it is ignored: "[ Main ] x" gives "Main".
    const qsizetype close = trimmed.lastIndexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

struct KeyLine {
    QString key;
    QString value;
};

std::optional<KeyLine> keyLine(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || sectionName(line))
        return std::nullopt;
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    // Covers both a line without '=' and one with nothing before it. The first '=' divides the
    // line, so "a=b=c" is key "a" with value "b=c".
    if (equals <= 0)
        return std::nullopt;
    KeyLine parsed{trimmed.left(equals).trimmed(), trimmed.mid(equals + 1).trimmed()};
    if (parsed.key.isEmpty())
        return std::nullopt;
    // One pair of quotes is taken off after trimming, which lets a value keep blanks at its ends.
    // The length test stops a lone quote from counting as both the opening and the closing one.
    if (parsed.value.size() >= 2 && parsed.value.startsWith(QLatin1Char('"')) && parsed.value.endsWith(QLatin1Char('"')))
        parsed.value = parsed.value.mid(1, parsed.value.size() - 2);
    return parsed;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a section and a key sit among the lines; -1 when missing.
struct Location {
    qsizetype section = -1;
    qsizetype key = -1;
    // The last key line of the section, whatever its name: new keys go after it, and
    // sectionExists() tests it.
    qsizetype lastKey = -1;
    std::optional<KeyLine> found;
};

Location locate(const QStringList& lines, const QString& section, const QString& key)
{
    Location where;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
            // The next header ends the search, so when a section name is repeated only its first
            // block is seen. Within it the first of several equal keys wins.
            if (where.section >= 0)
                break;
            if (sameName(*name, section))
                where.section = i;
            continue;
        }
        if (where.section < 0)
            continue;
        if (auto parsed = keyLine(lines[i])) {
            where.lastKey = i;
            if (where.key < 0 && sameName(parsed->key, key)) {
                where.key = i;
                where.found = std::move(parsed);
            }
        }
    }
    return where;
}

// Reads a whole text as an optional sign, an optional "$" or "0x" for hexadecimal, and digits:
// "$FF" gives 255 and "-0x10" gives -16. A sign or prefix without digits, or any other character,
// gives no number.
std::optional<int> parseInteger(const QString& text)
{
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == QLatin1Char('-') || text[pos] == QLatin1Char('+'))) {
        negative = text[pos] == QLatin1Char('-');
        ++pos;
    }
    int base = 10;
    if (text.mid(pos, 1) == QLatin1String("$")) {
        base = 16;
        pos += 1;
    } else if (text.mid(pos, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        pos += 2;
    }
    if (pos >= text.size())
        return std::nullopt;

    // One more than the largest int, the magnitude of the smallest. Checking it after each digit
    // keeps the 64-bit sum from overflowing, and the test after the loop refuses 2147483648 while
    // -2147483648 passes.
    constexpr int64_t limit = int64_t(std::numeric_limits<int>::max()) + 1;
    int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text[pos].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Location where = locate(load(m_path).lines, section, key);
    return where.found ? where.found->value : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const Location where = locate(load(m_path).lines, section, key);
    if (!where.found)
        return defaultValue;
    // A value that is not a number gives the default, just as a missing key does.
    return parseInteger(where.found->value).value_or(defaultValue);
}

bool IniFile::sectionExists(const QString& section) const
{
    // A section counts as existing only if it holds at least one key line; a bare header does not.
    return locate(load(m_path).lines, section, QString()).lastKey >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return locate(load(m_path).lines, section, key).found.has_value();
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value, QString* error) const
{
    return writeString(section, key, QString::number(value), error);
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value, QString* error) const
{
    const QString cleanSection = section.trimmed();
    const QString cleanKey = key.trimmed();
    // Refuses text that would read back as something else: a line break would start a new line, a
    // key "a=b" would be cut at the '=', and a key beginning with ';' would become a comment.
    if (cleanSection.isEmpty() || cleanKey.isEmpty() || hasLineBreak(section) || hasLineBreak(key)
        || hasLineBreak(value) || section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('='))
        || cleanKey.startsWith(QLatin1Char(';')) || cleanKey.startsWith(QLatin1Char('[')))
        return fail(error, QStringLiteral("Seção, chave ou valor inválido para o arquivo %1").arg(m_path));

    Content content = load(m_path);
    if (!content.readable)
        return fail(error, content.error);
    QStringList& lines = content.lines;

    const Location where = locate(lines, cleanSection, cleanKey);
    if (where.found) {
        // Keeps the key's spelling from the file, since names match without regard to case.
        lines[where.key] = where.found->key + QLatin1Char('=') + value;
    } else if (where.section >= 0) {
        const qsizetype after = where.lastKey >= 0 ? where.lastKey : where.section;
        lines.insert(after + 1, cleanKey + QLatin1Char('=') + value);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + cleanSection + QLatin1Char(']'));
        lines.append(cleanKey + QLatin1Char('=') + value);
    }

    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("Não foi possível criar a pasta %1").arg(folder));

    // Must be asked before the commit, which creates the file. A new file is limited to its owner,
    // while QSaveFile gives a replacement the permissions of the existing one.
    const bool created = !QFileInfo::exists(m_path);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(m_path, file.errorString()));
    if (created)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // The text has gone to a temporary file that takes the old one's place only here. A failed
    // write() also makes the commit fail, leaving the old file as it was.
    if (!file.commit())
        return fail(error, QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(m_path, file.errorString()));
    return true;
}

bool IniFile::ownerOnly() const {
    const QFileInfo info(m_path);
    // A missing file passes, because writeString() would create it for its owner alone.
    if (!info.exists())
        return true;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // One bit for group or others is enough to fail: mode 0640 does, 0600 passes.
    return (info.permissions() & others) == 0;
}
