// Every window of the back office's main menu and toolbar, opened as the user opens it
// on the two screens a shop has (1024 x 768 and 1366 x 768): it fits the screen, no
// control lies outside it, and every caption can be read on what is drawn behind it.
// With ORVIA_TELAS_PNG naming a folder, each window is also saved there as a picture.
#include "../backoffice/BackofficeTestSupport.h"
#include "../backoffice/ReportTestSupport.h"
#include "EstiloMetropolis.h"
#include "ScriptedMessageBoxes.h"
#include "SangriasU.h"
#include "UFrmOutrasEntradas.h"
#include "UFrmOutrasSaidas.h"
#include "UPrincipal.h"
#include "Udm.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOption>
#include <QTabBar>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The two screens, as the platform of the tests draws them (set before the program's
// QApplication starts).
struct DuasTelas {
    DuasTelas() {
        const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
        if (plataforma.isEmpty() || plataforma == "offscreen")
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ORVIA_TELAS_JSON);
    }
} duasTelas;

// What a desktop takes of a screen: the window's title bar and borders, and a panel.
constexpr int kBordas = 16;
constexpr int kTituloEPainel = 32 + 48;

double luminancia(QRgb c) {
    auto canal = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(qRed(c)) + 0.7152 * canal(qGreen(c)) + 0.0722 * canal(qBlue(c));
}

double contraste(QRgb a, QRgb b) {
    const double la = luminancia(a), lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a caption drawn in `area` of the rendered window: the colour that
// covers most of the area is what lies behind the text; the text is the pixel that
// stands out most from it.
double contrasteDaLegenda(const QImage& imagem, const QRect& area) {
    QHash<QRgb, int> cores;
    const QRect r = area.intersected(imagem.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++cores[imagem.pixel(x, y) | 0xff000000u];
    if (cores.isEmpty())
        return 21;
    QRgb fundo = 0;
    int maisVista = -1;
    for (auto it = cores.cbegin(); it != cores.cend(); ++it)
        if (it.value() > maisVista) {
            maisVista = it.value();
            fundo = it.key();
        }
    double melhor = 1;
    for (auto it = cores.cbegin(); it != cores.cend(); ++it)
        melhor = std::max(melhor, contraste(fundo, it.key()));
    return melhor;
}

// A caption of a window: its text and where the window draws it.
struct Legenda {
    QString texto;
    QRect area;
};

// The part of a widget that the window shows, in the window's coordinates.
QRect areaVisivel(QWidget* janela, QWidget* w, const QRect& dentro) {
    const QRect visivel = w->visibleRegion().boundingRect().intersected(dentro);
    if (visivel.isEmpty())
        return {};
    return QRect(w->mapTo(janela, visivel.topLeft()), visivel.size());
}

QList<Legenda> legendasDe(QWidget* janela) {
    QList<Legenda> legendas;
    auto junta = [&](QWidget* w, const QString& texto, const QRect& dentro) {
        if (texto.trimmed().isEmpty() || !w->isVisible())
            return;
        const QRect area = areaVisivel(janela, w, dentro);
        if (!area.isEmpty())
            legendas.push_back({texto, area});
    };
    for (QLabel* l : janela->findChildren<QLabel*>())
        if (l->pixmap().isNull())
            junta(l, l->text(), l->contentsRect());
    for (QGroupBox* g : janela->findChildren<QGroupBox*>()) {
        QStyleOptionGroupBox opcao;
        opcao.initFrom(g);
        opcao.text = g->title();
        opcao.textAlignment = g->alignment();
        opcao.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opcao.lineWidth = 1;
        junta(g, g->title(), g->style()->subControlRect(QStyle::CC_GroupBox, &opcao, QStyle::SC_GroupBoxLabel, g));
    }
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QCheckBox*>(b) && !qobject_cast<QRadioButton*>(b))
            continue;
        QStyleOptionButton opcao;
        opcao.initFrom(b);
        opcao.text = b->text();
        const auto elemento = qobject_cast<QCheckBox*>(b) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
        junta(b, b->text(), b->style()->subElementRect(elemento, &opcao, b));
    }
    for (QTabBar* t : janela->findChildren<QTabBar*>())
        for (int i = 0; i < t->count(); ++i)
            junta(t, t->tabText(i), t->tabRect(i).adjusted(4, 3, -4, -3));
    // What the inputs hold, inside their borders.
    for (QLineEdit* e : janela->findChildren<QLineEdit*>())
        junta(e, e->displayText(), e->rect().adjusted(4, 4, -4, -4));
    for (QComboBox* c : janela->findChildren<QComboBox*>()) {
        if (c->isEditable())
            continue; // its line edit
        QStyleOptionComboBox opcao;
        opcao.initFrom(c);
        opcao.editable = false;
        junta(c, c->currentText(),
              c->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, c).adjusted(1, 2, -1, -2));
    }
    return legendas;
}

// A widget inside a list, a grid or a scrolled page may lie beyond what is shown.
bool dentroDeAreaRolavel(QWidget* w, QWidget* janela) {
    for (QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return true;
    return false;
}

// Lets the window settle as the event loop would: its layouts done, its events handled.
void assenta() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// What is wrong with a window as it is shown on its screen.
QStringList faltasDe(QWidget* janela) {
    QStringList faltas;
    assenta();
    const QRect tela = janela->screen()->availableGeometry();
    const bool maximizada = janela->isMaximized() || janela->geometry() == tela;
    if (!maximizada && (janela->width() > tela.width() - kBordas || janela->height() > tela.height() - kTituloEPainel))
        faltas << QStringLiteral("a janela (%1x%2) não cabe na tela").arg(janela->width()).arg(janela->height());
    if (!tela.contains(janela->frameGeometry()))
        faltas << QStringLiteral("a janela está fora da tela (%1,%2)").arg(janela->x()).arg(janela->y());

    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow() || dentroDeAreaRolavel(w, janela))
            continue;
        if (!w->parentWidget()->rect().contains(w->geometry()))
            faltas << QStringLiteral("%1 \"%2\" sai de %3").arg(w->metaObject()->className(), w->objectName(),
                                                             w->parentWidget()->objectName());
        if (w->objectName() == QStringLiteral("qt_toolbar_ext_button"))
            faltas << QStringLiteral("a barra %1 esconde botões").arg(w->parentWidget()->objectName());
        // A button's caption whole.
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty() && b->width() < b->sizeHint().width())
            faltas << QStringLiteral("botão \"%1\" cortado (%2 de %3)").arg(b->text()).arg(b->width()).arg(b->sizeHint().width());
        // A grid's titles whole.
        if (auto* cabecalho = qobject_cast<QHeaderView*>(w); cabecalho && cabecalho->orientation() == Qt::Horizontal)
            for (int i = 0; i < cabecalho->count(); ++i) {
                if (cabecalho->isSectionHidden(i))
                    continue;
                const QString titulo = cabecalho->model()->headerData(i, Qt::Horizontal).toString();
                if (cabecalho->sectionSize(i) < cabecalho->sectionSizeHint(i))
                    faltas << QStringLiteral("título \"%1\" cortado em %2").arg(titulo, cabecalho->parentWidget()->objectName());
            }
    }

    // Captions as the window opens, then with the whole window disabled.
    for (bool habilitada : {true, false}) {
        janela->setEnabled(habilitada);
        const QImage imagem = janela->grab().toImage();
        for (const Legenda& l : legendasDe(janela)) {
            const double c = contrasteDaLegenda(imagem, l.area);
            if (c < 4.5)
                faltas << QStringLiteral("\"%1\"%2: contraste %3").arg(l.texto, habilitada ? QString() : QStringLiteral(" (desabilitada)"))
                              .arg(c, 0, 'f', 1);
        }
    }
    janela->setEnabled(true);
    return faltas;
}

void guardaImagem(QWidget* janela, const QString& nome) {
    const QString pasta = qEnvironmentVariable("ORVIA_TELAS_PNG");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    QString arquivo = nome;
    arquivo.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    janela->grab().save(pasta + QLatin1Char('/') + arquivo + QStringLiteral(".png"));
}

// The leaf entries of a menu, with their path ("Cadastros > Produto > Marcas").
void entradasDe(QMenu* menu, const QString& caminho, QList<std::pair<QString, QAction*>>& entradas) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QString aqui = caminho + QStringLiteral(" > ") + QString(a->text()).remove(QLatin1Char('&'));
        if (a->menu())
            entradasDe(a->menu(), aqui, entradas);
        else
            entradas.push_back({aqui, a});
    }
}

class TelasTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the two screens of the tests";
        AplicaEstiloMetropolisUIBlue();
        db.execute(QStringLiteral("delete from usuario"));
        usuario = static_cast<int>(
            db.execute(QStringLiteral("insert into usuario (NOME_USU, SENHA_USU, COD_EMPR, OPERADOR_CAIXA, COD_VEND) "
                                      "values ('ADMIN', '', 1, 'N', 1)"))
                .insertId);
    }

    void TearDown() override { qApp->setStyleSheet(QString()); }

    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
    int usuario = 0;
};

// The windows opened from inside another one that the walk looks at too: the path of
// the outer window, the button that opens the inner one, and the inner one's name.
struct JanelaDeDentro {
    const char* caminho;
    const char* botao;
    const char* nome;
};
const JanelaDeDentro kDeDentro[] = {
    {"Relatórios > Cadastro > Marcas", "BtnVis", "visualização do relatório"},
    {"Controle de Estoque > Entradas no Estoque", "BtnConsPro", "busca de produtos"},
    {"Controle de Estoque > Entradas no Estoque", "BtnConsFor", "busca de fornecedores"},
};

TEST_F(TelasTest, EveryWindowOfTheMenuFitsItsScreenAndCanBeRead) {
    installShippedTemplates();
    for (QScreen* tela : QGuiApplication::screens()) {
        const QString nomeDaTela = QStringLiteral("%1x%2").arg(tela->size().width()).arg(tela->size().height());
        SCOPED_TRACE(nomeDaTela.toStdString());
        ScriptedMessageBoxes boxes;
        TFrmPrincipal principal(dm);
        principal.SpCod_Usuario = usuario;
        principal.setGeometry(tela->availableGeometry());
        principal.showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
        principal.AguardaContagens();
        QCoreApplication::processEvents();
        EXPECT_EQ(faltasDe(&principal), QStringList()) << "janela principal";
        guardaImagem(&principal, nomeDaTela + QStringLiteral("_principal"));

        // Every entry of the menu, and the toolbar's one of its own.
        QList<std::pair<QString, std::function<void()>>> entradas;
        {
            QList<std::pair<QString, QAction*>> acoes;
            for (QAction* a : principal.Menu->actions())
                entradasDe(a->menu(), QString(a->text()).remove(QLatin1Char('&')), acoes);
            for (const auto& [caminho, acao] : acoes)
                if (!caminho.endsWith(QStringLiteral("> Sair")) && !caminho.endsWith(QStringLiteral("> Suporte")))
                    entradas.push_back({caminho, [acao = acao] { acao->trigger(); }});
        }
        entradas.push_back({principal.SpeedButton3->text(), [&] { principal.SpeedButton3->click(); }});

        int abertas = 0;
        for (const auto& [caminho, abre] : entradas) {
            SCOPED_TRACE(caminho.toStdString());
            QStringList abertasAqui;
            std::function<void(QWidget*, const QString&)> examina = [&](QWidget* janela, const QString& nome) {
                if (!janela || janela == &principal)
                    return;
                abertasAqui << nome;
                assenta(); // what the window does as it opens
                guardaImagem(janela, nomeDaTela + QLatin1Char('_') + nome);
                EXPECT_EQ(faltasDe(janela), QStringList()) << nome.toStdString();
                for (const JanelaDeDentro& d : kDeDentro) {
                    if (nome != QString::fromUtf8(d.caminho))
                        continue;
                    auto* botao = janela->findChild<QAbstractButton*>(QString::fromLatin1(d.botao));
                    EXPECT_TRUE(botao) << d.botao;
                    if (!botao)
                        continue;
                    const QString dentro = nome + QStringLiteral(" > ") + QString::fromUtf8(d.nome);
                    quandoAbrir([&, dentro](QWidget* w) { examina(w, dentro); });
                    botao->click();
                }
                janela->close();
            };
            quandoAbrir([&](QWidget* w) { examina(w, caminho); });
            abre();
            QCoreApplication::processEvents(); // a modal window shown without waiting (the updater)
            EXPECT_FALSE(abertasAqui.isEmpty()) << "nenhuma janela abriu";
            abertas += abertasAqui.size();
        }
        EXPECT_GE(abertas, 39 + int(std::size(kDeDentro)));
        principal.hide();
    }
}

// Captions that a window shows in some states only: the status of an open and of a
// paid document of goods in and out, the withdrawal's panel that changes the master
// password and its refusals of a password.
TEST_F(TelasTest, CaptionsOfTheWindowsStatesCanBeRead) {
    ScriptedMessageBoxes boxes;
    // A document of the supplier or client 1, paid or not.
    auto documento = [this](const char* tabela, int paga) {
        const QString colunas = QLatin1String(tabela) == QLatin1String("entradas") ? QStringLiteral("COD_FOR")
                                                                                 : QStringLiteral("COD_CLI, COD_TIPO");
        const QString valores = colunas.contains(u',') ? QStringLiteral("1, 0") : QStringLiteral("1");
        return QString::number(
            db.execute(QStringLiteral("insert into %1 (DATA_OUTRA, %2, COD_EMP, CANCELADA, COD_USU) "
                                      "values ('2024-05-10', %3, 1, :P, :U)")
                           .arg(QLatin1String(tabela), colunas, valores),
                       {{"P", paga}, {"U", usuario}})
                .insertId);
    };
    for (int paga : {0, 1}) {
        SCOPED_TRACE(paga ? "NOTA PAGA" : "EM ABERTO");
        TFrmOutrasEntradas entradas(dm, usuario);
        entradas.show();
        entradas.CarregaParaAlterar(documento("entradas", paga));
        ASSERT_FALSE(entradas.lbStatus->text().isEmpty());
        EXPECT_EQ(faltasDe(&entradas), QStringList()) << "entradas";
        TFrmOutrasSaidas saidas(dm, usuario);
        saidas.show();
        saidas.CarregaParaAlterar(documento("outras_saidas", paga));
        ASSERT_FALSE(saidas.lbStatus->text().isEmpty());
        EXPECT_EQ(faltasDe(&saidas), QStringList()) << "saídas";
    }

    TForm_Sangria sangria(dm, usuario);
    sangria.show();
    QTest::keyClick(&sangria, Qt::Key_F2);
    ASSERT_TRUE(sangria.pnSenhaMestre->isVisible());
    sangria.Label6->show();
    sangria.Label7->show();
    EXPECT_EQ(faltasDe(&sangria), QStringList());
}

} // namespace
