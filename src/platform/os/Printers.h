#pragma once
// The installed printers. The PDF printer always counts as installed, so every
// print command works on a machine without printers: with no system printer it
// is also the default one. The program installs the system-backed service
// (gui/QtPrinters) at start-up; without it only the PDF printer exists, and
// tests install a FakePrinters.
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPainter;

// Pages to print: each is painted on the printer's painter (origin at the
// paper's top-left corner) by `paint`, with its own paper and orientation.
struct PrintJob {
    QString title;
    std::vector<int> pages;                              // page indices, in printing order
    std::function<QPageLayout(int page)> layout;
    std::function<void(QPainter &painter, int page)> paint;
};

class Printers {
public:
    // Paper codes as printer settings number them (1 letter, 9 A4, ...).
    enum PaperSize : int { PaperLetter = 1, PaperLegal = 5, PaperA4 = 9 };

    virtual ~Printers() = default;

    // System printers first, then the PDF printer.
    virtual QStringList installedPrinters() const = 0;
    // The default printer; the PDF printer when the system names none.
    virtual QString defaultPrinter() const = 0;
    // Whether the printer can take work now (false for an unknown name).
    virtual bool isAvailable(const QString &name) const = 0;
    // The printer's default paper code; 0 when unknown.
    virtual int paperSize(const QString &name) const = 0;

    // Sends the job to a system printer (never the PDF printer, which the
    // report printing writes itself); false with the reason in *error when it
    // fails. Without a print system every system printer fails.
    virtual bool print(const QString &printer, const PrintJob &job, QString *error);

    // The printer chosen for printing (the printer set-up dialog changes it);
    // the default printer until one is chosen or when the chosen one is gone.
    QString currentPrinter() const;
    void setCurrentPrinter(const QString &name) { current_ = name; }
    // Position of the current printer in installedPrinters(); -1 when none.
    int currentIndex() const;

    static QString pdfPrinterName();

    static Printers &instance();
    static void setInstance(Printers *printers); // not owned; nullptr restores the PDF-only one

private:
    QString current_;
};

// Only the PDF printer (engines and tools without the print system).
class PdfOnlyPrinters : public Printers {
public:
    QStringList installedPrinters() const override { return {pdfPrinterName()}; }
    QString defaultPrinter() const override { return pdfPrinterName(); }
    bool isAvailable(const QString &name) const override { return name == pdfPrinterName(); }
    int paperSize(const QString &name) const override { return name == pdfPrinterName() ? PaperA4 : 0; }
};

// System printers set by the test; the PDF printer is added as the real service does.
class FakePrinters : public Printers {
public:
    QStringList systemPrinters;
    QString systemDefault;             // empty: the system names no default
    QStringList unavailable;           // printers reporting an error state
    int defaultPaper = PaperA4;
    QString failure;                   // not empty: every print fails with this text
    struct Printed {
        QString printer;
        QString title;
        std::vector<int> pages;
    };
    std::vector<Printed> printed;      // the jobs sent

    QStringList installedPrinters() const override;
    QString defaultPrinter() const override;
    bool isAvailable(const QString &name) const override;
    int paperSize(const QString &name) const override;
    bool print(const QString &printer, const PrintJob &job, QString *error) override;
};
