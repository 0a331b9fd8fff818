// The receipt's settings as every reader sees them: missing keys and keys that are no
// number read as none, and what is written reads back the same.
#include "ConfiguracaoCupom.h"

#include "IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ConfiguracaoCupomTest, MissingAndNonNumericKeysReadAsNone) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("Cofiguracao.ini"));
    // The text is written raw, not through grava, so that ler meets a lowercase section, CRLF line
    // ends and a value that is no number.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[cupom]\r\nfonte=9\r\nColunas=abc\r\nTipoCupo=0\r\nporta=TCP:10.0.0.5:9100\r\nModelo=-1\r\n");
    // Closing flushes the text to disk; ler opens the file by its path and could otherwise find it
    // empty.
    f.close();
    const ConfiguracaoCupom c = ConfiguracaoCupom::ler(arquivo);
    EXPECT_EQ(c.Fonte, 9) << "section and key without regard to case";
    EXPECT_EQ(c.colunas, std::nullopt);
    EXPECT_EQ(c.TipoCupo, 0) << "a stored 0 is a value";
    EXPECT_EQ(c.Modelo, -1);
    EXPECT_EQ(c.porta, QStringLiteral("TCP:10.0.0.5:9100"));
    EXPECT_EQ(c.LarguraCupom, std::nullopt);
    // The fallback counts only when colunas is none: "abc" gives 40 here, while the 45 stored in
    // the next test wins over the same 40.
    EXPECT_EQ(c.colunasOu(40), 40);

    // No file has this name, and ler must still return an object whose fields are none.
    const ConfiguracaoCupom vazio = ConfiguracaoCupom::ler(dir.filePath(QStringLiteral("nenhum.ini")));
    EXPECT_EQ(vazio.Fonte, std::nullopt);
    EXPECT_EQ(vazio.porta, std::nullopt);
}

TEST(ConfiguracaoCupomTest, WhatIsWrittenReadsBackAndOtherLinesStay) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("Cofiguracao.ini"));
    // A foreign section is there before grava runs, so grava has to keep what it finds. The last
    // check reads it with default 0, so a lost line would show as 0 instead of 7.
    ASSERT_TRUE(IniFile(arquivo).writeInteger(QStringLiteral("backup"), QStringLiteral("Dia"), 7));
    ConfiguracaoCupom c;
    c.Fonte = 8;
    // Zero must come back as a stored 0, distinct from none.
    c.EspacoLinha = 0;
    c.MargemSuperior = 10;
    c.MargemEsquerda = 5;
    c.LarguraCupom = 450;
    c.TipoCupo = 2;
    c.ClienteCupom = 0;
    c.porta = QStringLiteral("/dev/usb/lp0");
    c.colunas = 45;
    c.SaltarLinha = 3;
    c.Modelo = 1;
    ASSERT_TRUE(c.grava(arquivo));
    const ConfiguracaoCupom lido = ConfiguracaoCupom::ler(arquivo);
    EXPECT_EQ(lido.Fonte, 8);
    EXPECT_EQ(lido.EspacoLinha, 0);
    EXPECT_EQ(lido.LarguraCupom, 450);
    EXPECT_EQ(lido.TipoCupo, 2);
    EXPECT_EQ(lido.porta, QStringLiteral("/dev/usb/lp0"));
    EXPECT_EQ(lido.colunasOu(40), 45);
    EXPECT_EQ(lido.SaltarLinha, 3);
    EXPECT_EQ(lido.Modelo, 1);
    EXPECT_EQ(IniFile(arquivo).readInteger(QStringLiteral("backup"), QStringLiteral("Dia"), 0), 7);
}

// The point of sale's receipt settings as the installation brings them: made when
// missing (its folder too), in the 80 mm layout with the receipt sent as text; a file
// already there stays byte for byte, whatever it holds.
TEST(ConfiguracaoCupomTest, TheInstallationMakesThePointOfSaleSettingsOnlyWhenMissing) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("RoviroZUR-Pro/Cofiguracao.ini"));
    QString erro;
    ASSERT_TRUE(InstalaConfiguracaoCupomDoPdv(arquivo, &erro)) << erro.toStdString();
    const ConfiguracaoCupom c = ConfiguracaoCupom::ler(arquivo);
    EXPECT_EQ(c.TipoCupo, 2);
    EXPECT_EQ(c.colunas, 45);
    EXPECT_EQ(c.Fonte, 8);
    EXPECT_EQ(c.LarguraCupom, 450);
    EXPECT_EQ(c.MargemSuperior, 10);
    EXPECT_EQ(c.MargemEsquerda, 5);
    EXPECT_EQ(c.EspacoLinha, 0);
    EXPECT_FALSE(QFile::exists(arquivo + QStringLiteral(".novo")));

    const QByteArray daLoja = "[Cupom]\r\nTipoCupo=1\r\n";
    for (const QByteArray& conteudo : {daLoja, QByteArray()}) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        ASSERT_TRUE(InstalaConfiguracaoCupomDoPdv(arquivo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), conteudo);
    }
}

} // namespace
