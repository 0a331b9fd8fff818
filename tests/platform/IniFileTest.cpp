/*
 * Each test writes an ini file into its own temporary folder, runs IniFile on it and compares
 * either the values read or the exact bytes left on disk. The fixture supplies the paths, a raw
 * byte writer and a raw byte reader, so what is checked never passes through IniFile's own
 * parsing. Together the tests pin down lookup without regard to letter case, whole-number parsing,
 * edits that keep the surrounding lines, text encodings, file permissions and failed writes.
 * IniFile keeps no cached content between calls, which is why a const object can both write and
 * then see its own change.
 */
#include "IniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <iterator>
#include <string>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString pathOf(const QString& name) const { return m_dir.filePath(name); }

    // Opening with WriteOnly truncates, so a second call with the same name replaces the file,
    // which the re-read and encoding tests rely on. Without the Text flag the bytes go out
    // unchanged, line endings included. The local QFile closes and flushes on return, before a
    // caller can hand the path to IniFile.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = pathOf(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Returns the raw bytes, so line endings and encoding take part in the comparison. The marker
    // text keeps a file that cannot be opened from looking like an empty one.
    static std::string contents(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "<unreadable>";
        return file.readAll().toStdString();
    }

    // googletest builds a new fixture for each test, so names such as e.ini never clash between
    // tests, and the folder is removed with the fixture.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(IniFileTest, FindsSectionsAndKeysInAnyLetterCase)
{
    // The text packs the parsing rules into one file: a line before the first section, blanks
    // around a key and its value, quotes that protect inner blanks, a second '=' inside a value, a
    // line with no '=' and a section that appears twice. "Novo" exists only in the second [ geral
    // ], so its lookup must miss: repeated sections are not merged.
    const IniFile ini(writeFile(QStringLiteral("a.ini"),
                                "; Porta=1\r\n"
                                "antes=sem secao\r\n"
                                "[Geral]\r\n"
                                "  Porta = 3310  \r\n"
                                "Impressora=\\\\localhost\\Epson\r\n"
                                "Lista=a,b, c\r\n"
                                "Vazio=\r\n"
                                "Aspas=\"  com espacos  \"\r\n"
                                "Url=http://x/?a=b\r\n"
                                "semigual\r\n"
                                "[ geral ]\r\n"
                                "Porta=9999\r\n"
                                "Novo=so na segunda\r\n"
                                "[Outra]\r\n"
                                "porta=1\r\n"));
    const struct {
        const char* section;
        const char* key;
        const char* expected; // nullptr: missing, the default comes back
    } cases[] = {
        {"GERAL", "porta", "3310"},                 // the first of repeated sections counts
        {"geral", "IMPRESSORA", "\\\\localhost\\Epson"},
        {"Geral", "Lista", "a,b, c"},
        {"Geral", "Vazio", ""},
        {"Geral", "Aspas", "  com espacos  "},
        {"Geral", "Url", "http://x/?a=b"},
        {"Geral", "semigual", nullptr},
        {"Geral", "; Porta", nullptr},
        {"Geral", "antes", nullptr},
        {"Geral", "Novo", nullptr},
        {"Nada", "Porta", nullptr},
        {"OUTRA", "PORTA", "1"},
    };
    // The default is a text that no line of the file holds, so a returned default cannot be
    // mistaken for a stored value.
    const QString fallback = QStringLiteral("<padrao>");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        const QString section = QString::fromUtf8(c.section);
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(ini.readString(section, key, fallback).toStdString(), c.expected ? c.expected : "<padrao>");
        // A key with nothing after '=' still exists: "Vazio" gives an empty string and not the
        // default, while "semigual" has no '=' and counts as missing.
        EXPECT_EQ(ini.valueExists(section, key), c.expected != nullptr);
    }
}

TEST_F(IniFileTest, ReadIntegerFallsBackOnAnythingButAWholeNumber)
{
    // Hexadecimal is accepted with "$" or "0x" and may carry a sign: "$1A" is 1*16+10 = 26 and
    // "-$10" is -16. Text that is only partly a number gives the default, so "12x" is 77 and not
    // 12. Values must fit a 32-bit int, and "$FFFFFFFF" is out of range instead of wrapping to -1.
    // The lowest int is spelled -2147483647 - 1 because the literal 2147483648 does not fit an
    // int.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"abc", 77},         {"12x", 77},          {"", 77},           {"$1A", 26},         {"-5", -5},
        {"0x1A", 26},        {"0X1a", 26},         {"-$10", -16},      {"+7", 7},           {" 42 ", 42},
        {"\"8\"", 8},        {"1.5", 77},          {"1,5", 77},        {"$", 77},           {"0x", 77},
        {"- 5", 77},         {"2147483647", 2147483647},               {"2147483648", 77},
        {"-2147483648", -2147483647 - 1},          {"-2147483649", 77}, {"$FFFFFFFF", 77},
    };
    // Case i is stored under the key "k" plus i in section [n] and read back as "K" plus i from
    // "N", so the integer reader is also tested for letter case.
    QByteArray file = "[n]\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        file += "k" + QByteArray::number(qulonglong(i)) + "=" + cases[i].text + "\n";
    const IniFile ini(writeFile(QStringLiteral("n.ini"), file));

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(ini.readInteger(QStringLiteral("N"), QStringLiteral("K%1").arg(i), 77), cases[i].expected);
    }
    EXPECT_EQ(ini.readInteger(QStringLiteral("n"), QStringLiteral("faltando"), 77), 77);
    // k3 holds "$1A" in n.ini, but this path names a file that was never made, so a missing file
    // behaves like a missing key.
    EXPECT_EQ(IniFile(pathOf(QStringLiteral("nao-existe.ini"))).readInteger(QStringLiteral("n"), QStringLiteral("k3"), 77), 77);
}

TEST_F(IniFileTest, WriteKeepsEveryOtherLineAndUpdatesTheKeyInPlace)
{
    const IniFile ini(writeFile(QStringLiteral("w.ini"),
                                "; configuracao da loja\r\n"
                                "[Conexao]\r\n"
                                "Host=localhost\r\n"
                                "keyM=1\r\n"
                                "; fim da conexao\r\n"
                                "\r\n"
                                "[Impressao]\r\n"
                                "Porta=\\\\localhost\\Epson\r\n"));

    EXPECT_TRUE(ini.writeInteger(QStringLiteral("CONEXAO"), QStringLiteral("KeyM"), 2));
    // A new key goes right after the section's last key. "Porta" therefore lands below keyM and
    // above the closing comment and blank line, not at the end of the section's text.
    EXPECT_TRUE(ini.writeString(QStringLiteral("conexao"), QStringLiteral("Porta"), QStringLiteral("3310")));
    EXPECT_TRUE(ini.writeString(QStringLiteral("Caixa"), QStringLiteral("Numero"), QStringLiteral("a,b\\c")));

    // The first write already turns the CRLF endings into LF. The updated key keeps the spelling
    // of the file, "keyM", and not that of the call, "KeyM". A new section is appended after a
    // blank line with the caller's spelling, and backslashes and commas are stored without
    // escaping.
    EXPECT_EQ(contents(ini.path()),
              "; configuracao da loja\n"
              "[Conexao]\n"
              "Host=localhost\n"
              "keyM=2\n"
              "Porta=3310\n"
              "; fim da conexao\n"
              "\n"
              "[Impressao]\n"
              "Porta=\\\\localhost\\Epson\n"
              "\n"
              "[Caixa]\n"
              "Numero=a,b\\c\n");
    EXPECT_EQ(ini.readInteger(QStringLiteral("conexao"), QStringLiteral("KEYM"), 0), 2);
}

TEST_F(IniFileTest, EveryCallReadsTheFileAgain)
{
    const QString path = writeFile(QStringLiteral("r.ini"), "[a]\nb=1\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.readInteger(QStringLiteral("a"), QStringLiteral("b"), 0), 1);
    // The file changes behind the same IniFile object, which must report 2 on its next read and
    // fall back to the default once the file is gone.
    writeFile(QStringLiteral("r.ini"), "[a]\nb=2\n");
    EXPECT_EQ(ini.readInteger(QStringLiteral("a"), QStringLiteral("b"), 0), 2);
    EXPECT_TRUE(QFile::remove(path));
    EXPECT_EQ(ini.readInteger(QStringLiteral("a"), QStringLiteral("b"), 0), 0);
}

TEST_F(IniFileTest, SectionExistsOnlyWithAKey)
{
    // A comment does not make a section exist, but a key with an empty value does.
    const IniFile ini(writeFile(QStringLiteral("s.ini"), "[Vazia]\n; so comentario\n[Cheia]\nx=\n"));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("vazia")));
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("CHEIA")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("outra")));
}

TEST_F(IniFileTest, ReadsUtf8AndFallsBackToLatin1)
{
    // In the last case the byte E9 is followed by a line feed, which is not a valid UTF-8
    // sequence, so the content has to be read as Latin-1. All three must give the same text, and
    // the byte order mark must not hide the [Empresa] header that follows it.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"utf8", "[Empresa]\nNome=Jos\xc3\xa9\n"},
        {"utf8 with byte order mark", "\xef\xbb\xbf[Empresa]\nNome=Jos\xc3\xa9\n"},
        {"latin1", "[Empresa]\nNome=Jos\xe9\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const IniFile ini(writeFile(QStringLiteral("e.ini"), c.bytes));
        EXPECT_EQ(ini.readString(QStringLiteral("empresa"), QStringLiteral("nome")), QString::fromUtf8("Jos\xc3\xa9"));
    }

    // A write brings a Latin-1 file over to UTF-8.
    const IniFile ini(pathOf(QStringLiteral("e.ini")));
    // The file at this path is the one from the loop's last round, the Latin-1 case. Its E9 must
    // come back as C3 A9 along with the new line, or the file would mix two encodings.
    ASSERT_TRUE(ini.writeString(QStringLiteral("Empresa"), QStringLiteral("Cidade"), QString::fromUtf8("S\xc3\xa3o Paulo")));
    EXPECT_EQ(contents(ini.path()), "[Empresa]\nNome=Jos\xc3\xa9\nCidade=S\xc3\xa3o Paulo\n");
}

TEST_F(IniFileTest, WriteCreatesAMissingFileAndFolder)
{
    // Neither "nova" nor "pasta" exists yet, so the write has to create both levels. A section
    // that starts the file gets no blank line before it.
    const IniFile ini(pathOf(QStringLiteral("nova/pasta/Cofiguracao.ini")));
    QString error;
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("configuracao"), QStringLiteral("keyM"), 5, &error)) << error.toStdString();
    EXPECT_EQ(contents(ini.path()), "[configuracao]\nkeyM=5\n");
}

TEST_F(IniFileTest, WriteKeepsTheFilePermissions)
{
    const QString path = writeFile(QStringLiteral("instalacao.ini"), "[suporte]\nCodigo=x\n");
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(path, ownerOnly));
    ASSERT_TRUE(IniFile(path).writeString(QStringLiteral("suporte"), QStringLiteral("Codigo"), QStringLiteral("y")));
    // Qt reports the current user's rights in the ReadUser and WriteUser bits besides the owner's.
    // They are masked out so that only owner, group and other rights are compared.
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), ownerOnly);
}

TEST_F(IniFileTest, WriteFailureReturnsFalseWithText)
{
    // A plain file where the folder should be: not writable even for root.
    writeFile(QStringLiteral("arquivo"), "x");
    // The first two cases fail in the file system, the other three because of their arguments. A
    // line break in a value would otherwise add a line that reads as a section header, and '=' in
    // a key would move the point where key and value split.
    const struct {
        const char* name;
        QString path;
        QString section;
        QString key;
        QString value;
    } cases[] = {
        {"folder is a file", pathOf(QStringLiteral("arquivo/sub/a.ini")), QStringLiteral("a"), QStringLiteral("b"),
         QStringLiteral("1")},
        {"file is a folder", m_dir.path(), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("1")},
        {"line break in value", pathOf(QStringLiteral("ok.ini")), QStringLiteral("a"), QStringLiteral("b"),
         QStringLiteral("1\n[x]")},
        {"'=' in key", pathOf(QStringLiteral("ok.ini")), QStringLiteral("a"), QStringLiteral("b=c"),
         QStringLiteral("1")},
        {"empty section", pathOf(QStringLiteral("ok.ini")), QString(), QStringLiteral("b"), QStringLiteral("1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(IniFile(c.path).writeString(c.section, c.key, c.value, &error));
        EXPECT_FALSE(error.isEmpty());
        // The error pointer is optional, so failure must also be reported properly without one.
        EXPECT_FALSE(IniFile(c.path).writeString(c.section, c.key, c.value)); // no error text wanted
    }
    // Refused arguments must not leave even an empty file behind, and the plain file standing in
    // the folder's place keeps its content.
    EXPECT_FALSE(QFile::exists(pathOf(QStringLiteral("ok.ini"))));
    EXPECT_EQ(contents(pathOf(QStringLiteral("arquivo"))), "x");
}
