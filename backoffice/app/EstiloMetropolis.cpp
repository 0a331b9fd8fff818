/*
 * Holds the application's style sheet as one text and installs it together with the Fusion style
 * and a default font. It needs a QApplication that already exists, because the sheet is set
 * through qApp.
 */
#include "EstiloMetropolis.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

namespace Kordane {

// Rules with #Panel1 or #GroupBox1 match by object name, so they reach a widget only while
// setObjectName gives it that name. Order counts too: a pressed button is usually hovered as well,
// and between equally specific rules the later one wins, so :pressed must stay after :hover.
QString EstiloMetropolisUIBlue() {
    return QStringLiteral(R"(
QMainWindow, QDialog { background-color: #1f5fa8; color: white; }
QLabel { color: white; }
QMenuBar { background-color: #174a86; color: white; }
QMenuBar::item { padding: 4px 10px; background: transparent; }
QMenuBar::item:selected { background-color: #2f78cc; }
QMenuBar::item:disabled { color: #9db8d9; }
QMenu { background-color: #ffffff; color: #1b1b1b; border: 1px solid #174a86; }
QMenu::item { padding: 5px 24px 5px 20px; }
QMenu::item:selected { background-color: #2f78cc; color: white; }
QMenu::item:disabled { color: #9a9a9a; }
QMenu::separator { height: 1px; background: #c8d6e8; margin: 3px 6px; }
QGroupBox { border: 1px solid #8fb3de; border-radius: 0; margin-top: 14px; padding: 8px; color: white;
            font-weight: bold; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; }
QGroupBox#GroupBox1 { background-color: #174a86; }
QPushButton, QToolButton { background-color: #2f78cc; color: white; border: 1px solid #5e98db; padding: 5px 14px; }
QPushButton:hover, QToolButton:hover { background-color: #3d88de; }
QPushButton:pressed, QToolButton:pressed { background-color: #174a86; }
QPushButton:disabled, QToolButton:disabled { background-color: #5a7fab; color: #b9cbe2; border-color: #6f8fb8; }
QLineEdit { background-color: white; color: #1b1b1b; border: 1px solid #8fb3de; padding: 4px; }
QLineEdit:disabled { background-color: #d7e1ee; color: #6b6b6b; }
QLineEdit:focus { border: 1px solid #ffb900; }
QStatusBar { background-color: #174a86; color: white; }
QStatusBar QLabel { color: white; border-right: 1px solid #3b6ea8; padding: 0 4px; }
QToolTip { background-color: #ffffe1; color: black; border: 1px solid #767676; }
QWidget#Panel1 { background-color: white; }
QWidget#Panel1 QToolButton { background-color: white; color: #174a86; border: none; padding: 4px 10px; }
QWidget#Panel1 QToolButton:hover { background-color: #dce9f8; }
QWidget#Panel1 QToolButton:disabled { color: #a5b4c6; background-color: white; }
QWidget#Panel1 QToolButton:focus { border: 2px solid #ffb900; background-color: #fff4cc; }
)");
}

void AplicaEstiloMetropolisUIBlue() {
    // create gives null when the style is not available; the current style then stays and the
    // sheet is still applied. setStyle takes ownership of the object.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 10));
    qApp->setStyleSheet(EstiloMetropolisUIBlue());
}

} // namespace Kordane
