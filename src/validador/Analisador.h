#pragma once
// The analysis pass of an import: the header pre-scan (declarant data), then
// every line checked against the line, field and record rules, with the
// importable-line bits, the fields to blank and the import log as result.
#include <QString>
#include <functional>

#include "validador/Declaracao.h"
#include "validador/Linha.h"

class TFachadaAnalise {
public:
    // The run's layout version (TArquivoDados::Versao) must be set first.
    TFachadaAnalise() = default;
    TArquivoA &Arquivo() { return arquivo_; }
    TDeclaracao &Declaracao() { return declaracao_; }

private:
    TArquivoA arquivo_;
    TDeclaracao declaracao_;
};

class TFachadaImportacao {
public:
    TArquivoI &Arquivo() { return arquivo_; }

private:
    TArquivoI arquivo_;
};

// The layout version of a file from its first line, both texts searched
// anywhere in the upper-cased line: 4 "F8UCL6S" and "ZORV|2014|", 3 "7C2DE7J"
// and "ZORV|2013|", 2 "1A4MA1R" and "ZORV|2012|", else 0.
quint8 VersaoDoLeiaute(const QString &primeiraLinha);

// The pre-scan, after TArquivo::Abre succeeded. Sets Abortado on failure.
void AnalisaCabecalhoArquivo(TFachadaAnalise &fachada);
// The analysis proper, on the same facade; aoLer is told each line's number.
void AnalisaArquivo(TFachadaAnalise &fachada, const std::function<void(qint64)> &aoLer = {});

// Both calls on a file: version from its first line (unless given), open,
// pre-scan, analysis, close. Answers false when the file could not be opened
// or its layout is unknown. The caller reads the run state afterwards.
bool AnalisaArquivoCompleto(const QString &nome, quint8 versao = 0);
