// The registration windows as the screen shows them: they fit a 1024 x 768 screen,
// a remembered place is brought within the screen, and the state of the toolbar, the
// focus and the captions can be seen.
#include "BackofficeTestSupport.h"
#include "EstiloMetropolis.h"
#include "IniFile.h"
#include "ScriptedMessageBoxes.h"
#include "UFrmConsProduto.h"
#include "UFrmMarcas.h"
#include "UFrmProdutos.h"
#include "UFrmSecaoGrupo.h"
#include "UFrmUnidadesMedidas.h"
#include "Udm.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace Kordane;

namespace {

// The windows with the program's look, which the main window gives them.
class JanelasTest : public ::testing::Test {
protected:
    // The style sheet belongs to the application, not to the fixture, so it outlives a test:
    // TearDown empties it, or windows made by later tests in the same process would still wear it.
    void SetUp() override { AplicaEstiloMetropolisUIBlue(); }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
    ScriptedMessageBoxes boxes;
};

// The relative luminance of a colour.
double luminancia(QRgb c) {
    // Undoes the sRGB curve of one channel: near black it is a straight line, above that a power.
    // For 128, s is 0.502 and the result 0.216, so a middle grey gives much less than half the
    // light of white.
    auto canal = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(qRed(c)) + 0.7152 * canal(qGreen(c)) + 0.0722 * canal(qBlue(c));
}

// The contrast between the darkest and the lightest colour of a picture.
double contraste(const QImage& imagem) {
    // Both start at the opposite end, so the first pixel replaces them. Black on white gives 1.05
    // / 0.05 = 21, a picture of one colour 1, and an empty one about 0.05, which fails a minimum
    // of 3.
    double menor = 1, maior = 0;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            const double l = luminancia(imagem.pixel(x, y));
            menor = std::min(menor, l);
            maior = std::max(maior, l);
        }
    return (maior + 0.05) / (menor + 0.05);
}

TEST_F(JanelasTest, EveryWindowFitsA1024By768Screen) {
    // The table holds functions and not windows: a window is built inside the loop, under its own
    // trace, and is gone before the next one is made.
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> janelas[] = {
        {"produtos", [this] { return std::make_unique<TFrmProdutos>(dm); }},
        {"busca de produtos", [this] { return std::make_unique<TFrmConsProduto>(dm); }},
        {"secoes", [this] { return std::make_unique<TFrmSecaoGrupo>(dm); }},
        {"marcas", [this] { return std::make_unique<TfrmMarcas>(dm); }},
        {"unidades", [this] { return std::make_unique<TFrmUnidadesMedidas>(dm); }},
    };
    for (const auto& [nome, cria] : janelas) {
        SCOPED_TRACE(nome);
        std::unique_ptr<QWidget> janela = cria();
        janela->show();
        // The title bar and the desktop's panel take their part of the 768.
        EXPECT_LE(janela->width(), 1024 - 16);
        // 768 less 32 and 48 leaves 688 pixels of height; the width above may take 1008.
        EXPECT_LE(janela->height(), 768 - 32 - 48);
        janela->close();
    }
}

// The four values are written under the window's section before it is built, and the window is not
// shown: the place must be settled by the time its constructor returns.
TEST_F(JanelasTest, ARememberedPlaceIsBroughtWithinTheScreen) {
    const IniFile posicoes(Paths::installDir() + QStringLiteral("/Kordane.ini"));
    const QString secao = QStringLiteral("TFrmConsProduto");
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    struct Caso {
        const char* nome;
        QRect guardado;
    };
    // On a screen of 1024 x 768 at the origin right() is 1023, so the second case starts at 1323,
    // 968, wholly outside. The first is then 1624 x 1168, larger than the screen both ways.
    const Caso casos[] = {
        {"larger than the screen", QRect(0, 0, tela.width() + 600, tela.height() + 400)},
        {"beyond the right and bottom edges", QRect(tela.right() + 300, tela.bottom() + 200, 600, 400)},
        {"above and to the left", QRect(-900, -700, 600, 400)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        posicoes.writeInteger(secao, QStringLiteral("Left"), c.guardado.x());
        posicoes.writeInteger(secao, QStringLiteral("Top"), c.guardado.y());
        posicoes.writeInteger(secao, QStringLiteral("Width"), c.guardado.width());
        posicoes.writeInteger(secao, QStringLiteral("Height"), c.guardado.height());
        TFrmConsProduto busca(dm);
        EXPECT_TRUE(tela.contains(QRect(busca.pos(), busca.size()))) << busca.x() << ',' << busca.y() << ' '
                                                                     << busca.width() << 'x' << busca.height();
        // Leaves out the first case, whose size has to shrink; the 600 x 400 of the others must
        // survive the move.
        if (c.guardado.width() <= tela.width()) {
            EXPECT_EQ(busca.size(), c.guardado.size()) << "a size that fits is kept";
        }
    }
}

TEST_F(JanelasTest, TheProductSearchTakesWhatIsTypedAsItOpens) {
    TFrmConsProduto busca(dm);
    busca.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&busca));
    // The keys go to whatever has the focus, not to EdtCons by name, so the text found there
    // proves where the window puts the focus. Without the wait above, focusWidget() could still be
    // null.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("arroz"));
    EXPECT_EQ(busca.EdtCons->text(), QStringLiteral("ARROZ"));
    EXPECT_EQ(busca.ComboCons->currentText(), QStringLiteral("NOME"));
}

TEST_F(JanelasTest, TheToolbarShowsItsStateAndItsFocus) {
    TfrmMarcas f(dm);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Each picture of the toolbar looks faint when its button is off.
    for (QToolButton* b : {f.BtnNovo, f.BtnGravar, f.BtnCancelar, f.BtnAlterar, f.BtnExcluir, f.BtnConsultar}) {
        const QImage ligado = b->icon().pixmap(f.ToolBar1->iconSize(), QIcon::Normal).toImage();
        const QImage desligado = b->icon().pixmap(f.ToolBar1->iconSize(), QIcon::Disabled).toImage();
        qint64 alfaLigado = 0, alfaDesligado = 0;
        for (int y = 0; y < ligado.height(); ++y)
            for (int x = 0; x < ligado.width(); ++x) {
                alfaLigado += qAlpha(ligado.pixel(x, y));
                alfaDesligado += qAlpha(desligado.pixel(x, y));
            }
        // The faint picture must have less than half the opacity of the normal one: against 1000,
        // 499 passes and 500 does not. A button without a picture gives 0 < 0 and fails as well.
        EXPECT_LT(alfaDesligado * 2, alfaLigado) << b->objectName().toStdString();
    }
    // A button that has the focus is marked.
    ASSERT_TRUE(f.BtnGravar->isEnabled());
    const QImage semFoco = f.BtnGravar->grab().toImage();
    f.BtnGravar->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(f.BtnGravar->hasFocus());
    EXPECT_NE(f.BtnGravar->grab().toImage(), semFoco);
}

TEST_F(JanelasTest, TheSectionsCaptionsCanBeRead) {
    TFrmSecaoGrupo f(dm);
    f.show();
    ASSERT_FALSE(f.PG->isEnabled()) << "read while the group area is off too";
    QList<QLabel*> legendas{f.StatusGrupos};
    for (QLabel* l : f.TabSheet1->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Grupos") || l->text() == QStringLiteral("Sub-Grupos"))
            legendas << l;
    // A caption renamed or doubled changes the count and stops the test here, so the loop below
    // cannot pass by looking at fewer labels.
    ASSERT_EQ(legendas.size(), 3);
    for (QLabel* l : legendas)
        EXPECT_GE(contraste(l->grab().toImage()), 3.0) << l->text().toStdString();
}

} // namespace
