#pragma once
// The frame every report run function follows:
//
//   void ImprimeAlgo(bool preview) {
//       ReportRunFrame<TFoAlgo> frame(g_foAlgo, ReportInstance::ReturnWhenOpen);
//       if (frame.skipped())
//           return;                                  // a run of this report is open
//       TFoAlgo &form = *frame.form();
//       PrepareReportForm(form.report(), true, QStringLiteral("qrlVersao"));
//       ... load the data ...
//       form.setPreview(preview);                    // beforePrint attaches the preview
//       RunReport(form.report(), preview);
//   }                                                // form released, reference cleared
//
// The frame holds the form's one global reference while the run lasts and
// releases the form on every way out, an exception included (the exception goes
// on to the caller, whose slot shows it).
#include <QImage>
#include <QString>
#include <memory>
#include <utility>

class Report;

enum class ReportInstance {
    ReturnWhenOpen, // a second run while the form exists does nothing
    Reuse,          // a second run uses the existing form; the first run releases it
    AlwaysNew,      // every run makes its own form
};

template <class Form> class ReportRunFrame {
public:
    template <class... Args>
    ReportRunFrame(Form *&global, ReportInstance policy, Args &&...args) : global_(global), previous_(global)
    {
        if (global_ && policy == ReportInstance::ReturnWhenOpen) {
            skipped_ = true;
            return;
        }
        if (global_ && policy == ReportInstance::Reuse) {
            form_ = global_;
            return;
        }
        owned_ = std::make_unique<Form>(std::forward<Args>(args)...);
        form_ = owned_.get();
        global_ = form_;
    }
    ~ReportRunFrame()
    {
        if (owned_)
            global_ = previous_;
    }
    ReportRunFrame(const ReportRunFrame &) = delete;
    ReportRunFrame &operator=(const ReportRunFrame &) = delete;

    bool skipped() const { return skipped_; }
    Form *form() const { return form_; }

private:
    Form *&global_;
    Form *previous_;
    std::unique_ptr<Form> owned_;
    Form *form_ = nullptr;
    bool skipped_ = false;
};

// The main window's emblem, which report headers copy into their picture;
// the main window sets it at start-up (a null image until then).
QImage ReportEmblem();
void SetReportEmblem(const QImage &image);

// The footer text of the report forms.
QString ReportVersionText();

// Every label takes the font "Arial"; with `applyPrinter` the report takes the
// current printer and its paper; the label named `versionLabel` (when given and
// present) shows ReportVersionText().
void PrepareReportForm(Report &report, bool applyPrinter, const QString &versionLabel);

// A label of a report form's band: its font size and weight, its place and
// width (0: as wide as its text), its height that of one line of its font.
class ReportBand;
class ReportLabel;
ReportLabel *AddReportLabel(ReportBand *band, const QString &name, const QString &text, qreal left, qreal top,
                            qreal width, qreal size = 9, bool bold = false);

// Shows the report in the preview (preview true) or prints it.
// Printing failures throw ReportError.
void RunReport(Report &report, bool preview);
