/*
 * Checks how Windows-style paths are mapped onto the root folder named by TAVORY_ROOT, where the
 * named locations lie below it, and which file names count as plain. The fixture points the
 * variable at a temporary folder before its tests and restores it afterwards, so a test may change
 * it midway. The last test works on names alone and needs no fixture.
 */
#include "Paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

// Points TAVORY_ROOT at a temporary folder and puts the variable back afterwards.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Unset and empty both read as an empty array, so TearDown needs this flag to choose
        // between restoring the variable and removing it.
        m_wasSet = qEnvironmentVariableIsSet("TAVORY_ROOT");
        m_saved = qgetenv("TAVORY_ROOT");
        // Comes after the saving: TearDown still runs when this fails and would otherwise restore
        // the wrong state.
        ASSERT_TRUE(m_root.isValid());
        qputenv("TAVORY_ROOT", QFile::encodeName(m_root.path()));
    }

    void TearDown() override
    {
        if (m_wasSet)
            qputenv("TAVORY_ROOT", m_saved);
        else
            qunsetenv("TAVORY_ROOT");
    }

    QTemporaryDir m_root;
    bool m_wasSet = false;
    QByteArray m_saved;
};

} // namespace

TEST_F(PathsTest, MapsDriveCToTheRoot)
{
    const std::string root = m_root.path().toStdString();
    EXPECT_EQ(Paths::root().toStdString(), root);

    // Only drive C, in either case and followed by a separator, moves to the root; "C:" alone
    // stays as it is. Other drives, shares and relative paths just get forward slashes. A trailing
    // slash is kept on a folder, but "C:\" gives the bare root.
    const struct {
        const char* windows;
        std::string mapped;
    } cases[] = {
        {"C:\\TavoryOrvia\\Cofiguracao.ini", root + "/TavoryOrvia/Cofiguracao.ini"},
        {"c:\\TavoryOrvia\\imgProdutos\\789.jpg", root + "/TavoryOrvia/imgProdutos/789.jpg"},
        {"C:/RoviroZUR-Pro/Cofiguracao.ini", root + "/RoviroZUR-Pro/Cofiguracao.ini"},
        {"C:\\TavoryOrvia-Backup\\", root + "/TavoryOrvia-Backup/"},
        {"C:\\", root},
        {"C:", "C:"},
        {"D:\\dados\\a.txt", "D:/dados/a.txt"},
        {"\\\\servidor\\c\\TavoryOrvia", "//servidor/c/TavoryOrvia"},
        {"imagens\\logo.jpg", "imagens/logo.jpg"},
        {"/ja/unix", "/ja/unix"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(Paths::fromWindows(QString::fromUtf8(c.windows)).toStdString(), c.mapped);
    }
}

TEST_F(PathsTest, NamedLocationsLieUnderTheRoot)
{
    const struct {
        QString (*location)();
        const char* underRoot;
    } cases[] = {
        {Paths::installDir, "/TavoryOrvia"},
        {Paths::configIni, "/TavoryOrvia/Cofiguracao.ini"},
        {Paths::pointOfSaleConfigIni, "/RoviroZUR-Pro/Cofiguracao.ini"},
        {Paths::backupDir, "/TavoryOrvia-Backup"},
        {Paths::databaseDir, "/TavoryOrvia/mysql"},
        {Paths::installationSettingsFile, "/TavoryOrvia/instalacao.ini"},
        {Paths::logoFile, "/TavoryOrvia/images/logo.jpg"},
        {Paths::logoCopyFile, "/TavoryOrvia/logo.jpg"},
        {Paths::updaterDir, "/TavoryOrvia/Atualizador"},
        {Paths::productPhotosDir, "/TavoryOrvia/imgProdutos"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.underRoot);
        EXPECT_EQ(c.location().toStdString(), m_root.path().toStdString() + c.underRoot);
    }
}

TEST_F(PathsTest, RootLosesATrailingSlashAndFallsBackToHome)
{
    // The slash must go, or every location joined to the root would hold a double one.
    qputenv("TAVORY_ROOT", QFile::encodeName(m_root.path() + QStringLiteral("/")));
    EXPECT_EQ(Paths::root().toStdString(), m_root.path().toStdString());

    // Set but empty counts the same as unset: both fall back to the home folder.
    qputenv("TAVORY_ROOT", QByteArray());
    EXPECT_EQ(Paths::root().toStdString(), QDir::homePath().toStdString());

    qunsetenv("TAVORY_ROOT");
    EXPECT_EQ(Paths::root().toStdString(), QDir::homePath().toStdString());
    EXPECT_EQ(Paths::configIni().toStdString(), QDir::homePath().toStdString() + "/TavoryOrvia/Cofiguracao.ini");

    // With the file system root as the base, the result must begin with one slash, not two.
    qputenv("TAVORY_ROOT", "/");
    EXPECT_EQ(Paths::installDir().toStdString(), "/TavoryOrvia");
}

TEST(Paths, PlainFileNames)
{
    const struct {
        // A QString and not a C string, because the last name holds a NUL character, which would
        // cut a C string short after "a".
        QString name;
        bool plain;
    } cases[] = {
        {QStringLiteral("7891234567890.jpg"), true},
        {QStringLiteral("foto produto.JPG"), true},
        {QStringLiteral("..jpg"), true},
        {QStringLiteral(".oculto"), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("../segredo"), false},
        {QStringLiteral("a/b.jpg"), false},
        {QStringLiteral("a\\b.jpg"), false},
        {QStringLiteral("/etc"), false},
        {QString(QStringLiteral("a")) + QChar(u'\0') + QStringLiteral("b"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(Paths::isPlainFileName(c.name), c.plain);
    }
}
