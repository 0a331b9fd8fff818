/*
 * Supplies the style sheet of the back office and installs it for the whole application, together
 * with the Fusion style and a common font. The sheet is one constant text, and applying it sets
 * style, font and sheet in turn on the running QApplication. Its rules reach widgets by class, by
 * object name and by one dynamic property, so the names given with setObjectName elsewhere are
 * part of its contract.
 */
#include "EstiloMetropolis.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

namespace Kordane {

// More specific selectors win, so the tab-widget rules can darken labels that the plain QLabel
// rule makes white. Rules with # match object names: renaming PrincipalCentral, Panel1 or
// Pprincipal in the window's code would drop their rules without an error. The parent in such a
// selector matters too: the settings dialog also has a GroupBox1, but it does not lie directly in
// Pprincipal and keeps the general look.
QString EstiloMetropolisUIBlue() {
    // White captions on the blue of the windows; dark ones on the light pages of tab
    // widgets. Disabled captions stay readable (a contrast of 4.5 or more with what is
    // behind them), a little paler. Rules for one widget name that widget alone: the
    // main window's toolbar and stock monitor, the registration windows' toolbar.
    return QStringLiteral(R"(
QMainWindow, QDialog { background-color: #1f5fa8; color: white; }
QLabel, QCheckBox, QRadioButton { color: white; }
QLabel:disabled, QCheckBox:disabled, QRadioButton:disabled { color: #e6edf6; }
QMenuBar { background-color: #174a86; color: white; }
QMenuBar::item { padding: 4px 10px; background: transparent; }
QMenuBar::item:selected { background-color: #2f78cc; }
QMenuBar::item:disabled { color: #9db8d9; }
QMenu { background-color: #ffffff; color: #1b1b1b; border: 1px solid #174a86; }
QMenu::item { padding: 5px 24px 5px 20px; }
QMenu::item:selected { background-color: #2f78cc; color: white; }
QMenu::item:disabled { color: #6b6b6b; }
QMenu::separator { height: 1px; background: #c8d6e8; margin: 3px 6px; }
QGroupBox { border: 1px solid #8fb3de; border-radius: 0; margin-top: 14px; padding: 8px; color: white;
            font-weight: bold; }
QGroupBox:disabled { color: #e6edf6; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; }
QTabWidget::pane { background-color: white; border: 1px solid #8fb3de; }
QTabBar::tab { background-color: #d7e1ee; color: #174a86; border: 1px solid #8fb3de; border-bottom: none;
               padding: 5px 12px; margin-right: 2px; }
QTabBar::tab:selected { background-color: white; font-weight: bold; }
QTabBar::tab:disabled { color: #3f5b7d; }
QTabWidget QLabel, QTabWidget QCheckBox, QTabWidget QRadioButton, QTabWidget QGroupBox { color: #174a86; }
QTabWidget QLabel:disabled, QTabWidget QCheckBox:disabled, QTabWidget QRadioButton:disabled,
QTabWidget QGroupBox:disabled { color: #3f5b7d; }
QPushButton, QToolButton { background-color: #2f78cc; color: white; border: 1px solid #5e98db; padding: 5px 14px; }
QPushButton:hover, QToolButton:hover { background-color: #3d88de; }
QPushButton:pressed, QToolButton:pressed { background-color: #174a86; }
QPushButton:focus { border: 2px solid #ffb900; }
QPushButton:disabled, QToolButton:disabled { background-color: #5a7fab; color: #b9cbe2; border-color: #6f8fb8; }
QPushButton[pequeno="true"] { padding: 2px; }
QLineEdit { background-color: white; color: #1b1b1b; border: 1px solid #8fb3de; padding: 4px; }
QLineEdit:disabled { background-color: #d7e1ee; color: #3d4a5a; }
QLineEdit:focus { border: 1px solid #ffb900; }
QComboBox:disabled, QAbstractSpinBox:disabled { color: #3d4a5a; }
QStatusBar { background-color: #174a86; color: white; }
QStatusBar QLabel { color: white; border-right: 1px solid #3b6ea8; padding: 0 4px; }
QToolTip { background-color: #ffffe1; color: black; border: 1px solid #767676; }
QWidget#PrincipalCentral > QWidget#Panel1 { background-color: white; }
QWidget#PrincipalCentral > QWidget#Panel1 QToolButton, QFrame#Panel1 > QToolBar#ToolBar1 QToolButton {
    background-color: white; color: #174a86; border: none; padding: 4px 10px; }
QWidget#PrincipalCentral > QWidget#Panel1 QToolButton:hover, QFrame#Panel1 > QToolBar#ToolBar1 QToolButton:hover {
    background-color: #dce9f8; }
QWidget#PrincipalCentral > QWidget#Panel1 QToolButton:disabled, QFrame#Panel1 > QToolBar#ToolBar1 QToolButton:disabled {
    color: #a5b4c6; background-color: white; }
QWidget#PrincipalCentral > QWidget#Panel1 QToolButton:focus, QFrame#Panel1 > QToolBar#ToolBar1 QToolButton:focus {
    border: 2px solid #ffb900; background-color: #fff4cc; }
QWidget#Pprincipal > QGroupBox#GroupBox1 { background-color: #174a86; }
QToolBar#BarraDoRelatorio QToolButton { background-color: transparent; border: 1px solid transparent; padding: 3px 6px; }
QToolBar#BarraDoRelatorio QToolButton:hover { background-color: #2f78cc; border-color: #5e98db; }
QToolBar#BarraDoRelatorio QToolButton:disabled { color: #b9cbe2; }
)");
}

// Needs an existing QApplication. Calling it again just sets the same look again.
void AplicaEstiloMetropolisUIBlue() {
    // The factory returns null for a style it does not know, and the current style then stays.
    // QApplication takes ownership of the object, so it is not deleted here.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    // Qt picks a substitute when this font is not installed, so text widths can differ between
    // machines.
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 10));
    // Replaces the application's previous sheet as a whole. A widget with a style sheet of its
    // own, like the stock counters of the main window, still overrides the rules it repeats.
    qApp->setStyleSheet(EstiloMetropolisUIBlue());
}

} // namespace Kordane
