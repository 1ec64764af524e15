#pragma once
// Lines of a declaration text file and the readers of the two passes. A line
// is one record: fields separated by "|", the last one ended by "|". Files are
// Windows-1252 with CR LF or LF line ends; lengths are counted in characters.
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "validador/Regras.h"

// Splits a text on "|"; a field that begins with a quote runs to its closing
// quote (doubled quotes inside are one quote, a "|" inside stays). A text that
// ends with "|" gets one more empty item, not counted in Contagem.
class TLinhaStringList {
public:
    void Divide(const QString &texto);
    qsizetype Quantidade() const { return itens_.size(); }
    qsizetype Contagem() const { return contagem_; }
    const QString &Item(qsizetype i) const { return itens_[i]; }
    QString &Item(qsizetype i) { return itens_[i]; }

private:
    QStringList itens_;
    qsizetype contagem_ = 0;
};

// The line of the analysis pass, with its two rules.
class TLinha : public TPrimitivo {
public:
    TLinha();
    void AtribuiTexto(const QString &texto);
    // The text given was only the beginning of the line: the line is
    // `noArquivo` bytes long in the file, and `terminaComDelimitador` tells
    // whether it ends with "|" there. Such a line is still a line of its
    // record type; its record fails on its length (TRegistro).
    void MarcaCortada(qint64 noArquivo, bool terminaComDelimitador);
    bool Cortada() const { return noArquivo_ >= 0; }
    qint64 NoArquivo() const { return noArquivo_; }
    const QString &Texto() const { return texto_; }
    qint64 Comprimento() const { return texto_.size(); }
    // Item count minus 2: the last field's index when the line ends with "|".
    qsizetype UltimoCampo() const { return itens_.Quantidade() - 2; }
    qsizetype Quantidade() const { return itens_.Quantidade(); }
    // Item i; item 0 (the identifier) in upper case; empty beyond the end.
    QString Campo(qsizetype i) const;
    void Valida() override;

    quint8 TipoLinha = 0;

    bool ER_RegistroDesconhecido();
    bool ER_NumeroDeDelimitadores();

protected:
    TMetodoRegra BuscaMetodo(const QString &nome) const override;
    const char *NomeClasse() const override { return "TLinha"; }

private:
    QString texto_;
    qint64 noArquivo_ = -1;
    bool terminaComDelimitador_ = false;
    QString identificador_; // item 0 in upper case
    TLinhaStringList itens_;
};

// The line of the import pass: split only, its marked fields blanked.
class TLinhaI {
public:
    void AtribuiTexto(const QString &texto);
    QString Campo(qsizetype i) const;
    qint64 Comprimento() const { return texto_.size(); }
    qsizetype UltimoCampo() const { return itens_.Quantidade() - 2; }
    int TipoRegistro() const { return tipo_; }
    const QString &Texto() const { return texto_; }
    // Empties each index of a "4|7|" list; an index without its "|" is ignored.
    void BrancoCampos(const QString &lista);

private:
    QString texto_;
    TLinhaStringList itens_;
    int tipo_ = -1;
};

// Reads lines of a Windows-1252 file in blocks: never the whole file.
// Lines of a text file read in blocks. Only a regular file is opened (a
// fifo or a device would block the reader or never end). A line ends at LF,
// CR LF or a lone CR. A file that begins with the UTF-8 byte-order mark is
// read as UTF-8, and so is a line that is valid UTF-8 with accented letters;
// any other line is Windows-1252, as the layout asks.
class TLeitorLinhas {
public:
    bool Abre(const QString &nome);
    // Why `nome` cannot be read as a declaration text file, in the words the
    // file page shows; empty when it can (its layout is not looked at).
    static QString Recusa(const QString &nome);
    void Fecha();
    bool Aberto() const { return arquivo_.isOpen(); }
    // False at end of file or on a read error (Erro() tells which).
    bool Le(QString &linha);
    bool Fim();
    bool Erro() const { return erro_; }
    // The last line's length in the file, in bytes (its line end left out),
    // whether it was longer than kMaxLinha, so that only its beginning was
    // kept, and whether it ends with "|" in the file.
    qint64 ComprimentoLido() const { return comprimento_; }
    bool Cortada() const { return comprimento_ > kMaxLinha; }
    bool TerminaComDelimitador() const { return ultimo_ == '|'; }

    // Longest line kept; the rest of a longer line is read and dropped.
    static constexpr qsizetype kMaxLinha = 4 * 1024 * 1024;

private:
    bool Enche();
    QFile arquivo_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool eof_ = false;
    bool erro_ = false;
    bool inicio_ = true;
    bool utf8_ = false;
    qint64 comprimento_ = 0;
    char ultimo_ = 0; // the last byte of the last line
};

class TArquivo : public TPrimitivo {
public:
    TArquivo();
    bool Abre(const QString &nome);
    bool FimArquivo();
    static qint64 TamanhoArquivo(const QString &nome);
    void Fecha();

    virtual bool ER_RegistroZORV() { return false; }

protected:
    TMetodoRegra BuscaMetodo(const QString &nome) const override;
    const char *NomeClasse() const override { return "TArquivo"; }
    TLeitorLinhas leitor_;
};

class TArquivoA : public TArquivo {
public:
    TLinha &Linha() { return linha_; }
    bool LeProximaLinha();
    static QString LePrimeiraLinha(const QString &nome);
    bool ER_RegistroZORV() override;

protected:
    const char *NomeClasse() const override { return "TArquivoA"; }

private:
    TLinha linha_;
};

class TArquivoI : public TArquivo {
public:
    TLinhaI &Linha() { return linha_; }
    bool LeProximaLinha();

protected:
    const char *NomeClasse() const override { return "TArquivoI"; }

private:
    TLinhaI linha_;
};
