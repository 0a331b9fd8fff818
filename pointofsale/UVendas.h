#pragma once

#include <QMainWindow>

// The point of sale's sales screen, its main window.
class TFrmVendas : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmVendas(QWidget* parent = nullptr);
};
