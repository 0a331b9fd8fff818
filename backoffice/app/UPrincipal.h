#pragma once

#include <QMainWindow>

// The back office's main window.
class TFrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmPrincipal(QWidget* parent = nullptr);
};
