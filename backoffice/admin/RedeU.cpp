/*
 * Moves a station between its own database server and that of a main machine. The address is kept
 * in table rede, and dm_.conexaoA is the connection that gets switched: confirming stores the
 * address first and then turns the connection to the server, while leaving, or a failed switch,
 * turns it back first and then empties rede. The order matters because the same SQL reaches
 * whichever server the connection points to at that moment. FormShow sets the controls to match
 * the mode in force.
 */
#include "RedeU.h"

#include "Guarded.h"
#include "MessageBoxes.h"
#include "NetworkMode.h"
#include "Paths.h"
#include "ProcessLauncher.h"
#include "ScriptsInstalacao.h"
#include "Udm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kordane {

namespace {
// The width of rede.IP.
constexpr int kTamanhoIp = 20;
} // namespace

TfrmConfigRede::TfrmConfigRede(TDmDados& dm, QWidget* parent) : ComFormShow<QDialog>(parent), dm_(dm) {
    setObjectName(QStringLiteral("frmConfigRede"));
    setWindowTitle(QStringLiteral("Conectar via rede"));

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(20, 16, 20, 16);
    auto* titulo = new QLabel(QStringLiteral("Configurar Rede"), this);
    QFont grande = titulo->font();
    grande.setPointSize(16);
    grande.setBold(true);
    titulo->setFont(grande);
    coluna->addWidget(titulo);
    coluna->addSpacing(8);
    coluna->addWidget(new QLabel(QStringLiteral("Informe o IP da maquina principal "), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(kTamanhoIp);
    coluna->addWidget(Edit1);
    coluna->addSpacing(8);

    auto* botoes = new QHBoxLayout();
    BitBtn1 = new QPushButton(QStringLiteral("Confirmar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("Sair da rede"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    // Out of sight until FormShow finds the station in network mode.
    BitBtn2->setVisible(false);
    BitBtn2->setEnabled(false);
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    botoes->addStretch(1);
    coluna->addLayout(botoes);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn2Click(); }); });
    resize(420, 200);
}


void TfrmConfigRede::keyPressEvent(QKeyEvent* event) {
    // The window has no keys of its own: Esc does not close it, Enter presses nothing.
    switch (event->key()) {
    // QDialog would close on Escape and press a default button on Enter; accepting the event here
    // prevents both.
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

void TfrmConfigRede::FormShow() {
    // The address can be typed only outside network mode and the leaving button shows only inside
    // it, so a station leaves one server before it names another.
    const bool emRede = NetworkMode::isActive(dm_.conexaoA);
    Edit1->setEnabled(!emRede);
    BitBtn2->setVisible(emRede);
    BitBtn2->setEnabled(emRede);
    dm_.ztblRede.open();
}

void TfrmConfigRede::BitBtn1Click() {
    const QString endereco = Edit1->text().trimmed();
    if (endereco.isEmpty())
        return;
    try {
        // The station's own table: its first row holds the address.
        dm_.ztblRede.open();
        if (dm_.ztblRede.isEmpty()) {
            dm_.conexaoA.execute(QStringLiteral("insert into rede (IP) values (:IP)"), {{QStringLiteral("IP"), endereco}});
        } else {
            // The first row is updated by its id, and a row is inserted only into an empty table,
            // so confirming again does not pile up addresses.
            dm_.ztblRede.first();
            dm_.conexaoA.execute(QStringLiteral("update rede set IP = :IP where id = :ID"),
                                 {{QStringLiteral("IP"), endereco}, {QStringLiteral("ID"), dm_.ztblRede.field(u"id")}});
        }
        // Up to here the SQL went to the station's own server. If the new one cannot be opened,
        // the Db::Error leads to the way back below.
        dm_.conexaoA.setSettings(NetworkMode::serverSettings(dm_.conexaoA.settings(), endereco));
        dm_.conexaoA.open();
        dm_.ztblRede.open(); // now the server's table
        Edit1->setEnabled(false);
        BitBtn1->setEnabled(false);
        showMessage(QStringLiteral("O banco de dados foi conectado com sucesso"));
        showMessage(QStringLiteral("Reinicie a máquina para validar suas configurações"));
    } catch (const Db::Error&) {
        // Back on the station's own server, out of network mode.
        dm_.conexaoA.setSettings(NetworkMode::localSettings(dm_.conexaoA.settings()));
        dm_.conexaoA.open();
        dm_.ztblRede.open();
        // Must follow the switch back: run earlier, it could empty the table on the main machine
        // instead of the station's.
        dm_.conexaoA.execute(QStringLiteral("delete from rede where id >= 0"));
        showMessage(QStringLiteral("Erro ao conectar o banco"));
    }
}

void TfrmConfigRede::BitBtn2Click() {
    try {
        // Local settings first, for the same reason as after a failed switch: the delete is meant
        // for the station's own table.
        dm_.conexaoA.setSettings(NetworkMode::localSettings(dm_.conexaoA.settings()));
        dm_.conexaoA.open();
        dm_.conexaoA.execute(QStringLiteral("delete from rede where id >= 0"));
        showMessage(QStringLiteral("Conexão com rede terminada!"));
        dm_.ztblRede.close();
        BitBtn2->setVisible(false);
        BitBtn2->setEnabled(false);
        Edit1->setEnabled(true);
        // Passed to /bin/sh as an argument, the script needs no execute permission. It is started
        // only after the database part succeeded, and detached, so the window does not wait for
        // it.
        LaunchRequest sair;
        sair.program = QStringLiteral("/bin/sh");
        sair.arguments = {ScriptsInstalacao::caminho(ScriptsInstalacao::SairDaRede)};
        sair.workingDirectory = Paths::installDir();
        sair.hidden = true;
        processLauncher().startDetached(sair);
    } catch (const Db::Error&) {
        showMessage(QStringLiteral("Erro ao tentar remover rede!"));
    }
}

} // namespace Kordane
