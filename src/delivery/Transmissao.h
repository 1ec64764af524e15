#pragma once
// The transmission library, loaded at run time: found through the
// transmission program's settings file "quorvex.ini" in the program folder
// (section "Quorvex": "Versao", at least 200801, and "Path", the program's
// folder holding "KORDAN21.so"), and its entry "EnviarDeclaracaoEx" called
// once per delivery file. GUI-free: the results frame shows what it answers.
#include <QLibrary>
#include <QString>
#include <cstdint>
#include <memory>

// Transmit with a digital certificate: set by the writing wizard's transmit
// step and the transmission wizard's first page, passed to the library; it
// keeps its last value between runs.
extern bool UsaCertificadoDigital;

class TBibliotecaTransmissao {
public:
    // Status prefixes of the results list.
    static constexpr const char *Enviando = "30";
    static constexpr const char *Aceita = "20";
    static constexpr const char *AceitaComAviso = "40";
    static constexpr const char *Recusada = "10";

    // The answer given for a file whose path does not fit the library's
    // 256-byte buffer: the library is not called and the file is refused.
    static constexpr std::int32_t CaminhoLongo = -2;
    static constexpr int TamanhoMaximoCaminho = 255;

    TBibliotecaTransmissao();
    ~TBibliotecaTransmissao();

    static QString ArquivoConfiguracao();
    // Loads the library; an empty text on success, else the text to show.
    // The current folder becomes the transmission program's folder first (the
    // caller puts it back); a folder that cannot be entered is said so.
    QString Carrega();
    void Libera();
    bool Carregada() const { return enviar_ != nullptr; }

    // Sends one file; `mensagem` gets the library's message with each line
    // feed replaced by two blanks. A path longer than the library's buffer
    // answers CaminhoLongo with its own message, without calling the library.
    std::int32_t Envia(const QString &caminho, bool certificado, QString &mensagem);

    // "20" for 0, "40" for 2, 1004, 4896 and 6200, "10" for anything else.
    static QString Status(std::int32_t resultado);
    // A receipt may exist (results 0 and 2).
    static bool GeraRecibo(std::int32_t resultado) { return resultado == 0 || resultado == 2; }

private:
    using Enviar = std::int32_t (*)(void *, const char *, std::int32_t, char *, char *);
    std::unique_ptr<QLibrary> biblioteca_;
    Enviar enviar_ = nullptr;
};
