#pragma once

#include "PrinterOutput.h"

#include <vector>

// Stands in for the printer while it lives: keeps what was printed and how.
class RecordingPrinter : public PrinterOutput {
public:
    struct Print {
        bool canvas;
        QStringList lines;
        CanvasLayout layout;
        int fontSize;
        QString queue; // printed to a named queue; empty: the default printer
    };

    RecordingPrinter() { setPrinterOutput(this); }
    ~RecordingPrinter() override { setPrinterOutput(nullptr); }

    int printOnCanvas(const QStringList& lines, const CanvasLayout& layout) override {
        if (fail)
            throw std::runtime_error("impressora desligada");
        prints.push_back({true, lines, layout, layout.fontSize, QString()});
        return 1;
    }
    void printText(const QStringList& lines, int fontSize) override {
        if (fail)
            throw std::runtime_error("impressora desligada");
        prints.push_back({false, lines, {}, fontSize, QString()});
    }
    void printTextToQueue(const QString& queue, const QStringList& lines, int fontSize) override {
        if (fail)
            throw std::runtime_error("impressora desligada");
        prints.push_back({false, lines, {}, fontSize, queue});
    }

    std::vector<Print> prints;
    bool fail = false; // every print throws, like a printer that is off
};
