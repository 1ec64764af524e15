#pragma once
// How a screen prints income statements: the program installs the reports'
// run at start-up (the screens do not reach the reports themselves). Without
// it nothing prints and the call answers false.
#include <QString>
#include <functional>

class TZorv;

// Statements of the declaration: every beneficiary (empty `ni`) or the one
// with that number, in the preview or straight to the current printer.
using TImprimeComprovante = std::function<void(TZorv &declaracao, const QString &ni, bool visualizar)>;

TImprimeComprovante &ImprimeComprovanteInstalado();

// Runs the installed printing; false when none is installed.
bool ImprimeComprovanteTela(TZorv &declaracao, const QString &ni, bool visualizar);
