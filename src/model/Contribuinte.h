#pragma once
// Identification numbers (CPF, CNPJ, judicial process) and the taxpayer: a
// number plus a name whose rules follow the kind of the number.
//
// Every number is held twice: digits only (the mask characters "-", "." and
// "/" removed) and formatted. The raising setters (SetNi, SetTexto) check and
// raise EContribuinteInvalido; the collecting ones (AtribuiNi, AtribuiNome)
// store whatever comes, notify, and report a failure to the linked TErros.
#include <QString>
#include <QtGlobal>
#include <memory>

#include "model/DadoBasico.h"
#include "model/Erros.h"

// Number kinds.
enum : quint8 { TipoNiIndefinido = 0, TipoNiCpf = 1, TipoNiCnpj = 2, TipoNiProcesso = 3 };

class TNi : public TDadoBasico {
public:
    QString GetTextoExibicao() const override { return GetNiFormatado(); }
    void SetTexto(const QString &texto) override { SetNi(texto); }
    QString GetTexto() const override { return GetNi(); }

    // Checks the number (mask removed) and raises EContribuinteInvalido with
    // the formatted number; stores nothing on failure.
    virtual void SetNi(const QString &texto);
    // Stores the number whatever it is, notifies, and adds a failure to Erros.
    virtual void AtribuiNi(const QString &texto);
    virtual QString GetNiFormatado() const { return niFormatado_; }
    virtual QString GetNi() const { return ni_; }
    virtual QString GetNiSemDV() const;
    virtual QString RaizCnpj() const { return ni_.left(8); }
    virtual void RemoveDV(QString &texto) const = 0;
    virtual quint16 Valida(const QString &texto) const = 0;
    virtual void Formata(QString &texto) const = 0;
    virtual QString CalculaDVs(const QString &texto) const = 0;
    virtual void SetErros(TErros *erros) { erros_ = erros; }
    // Empties both texts, then notifies.
    virtual void Limpa();
    // Appends the computed check digits, then SetNi / AtribuiNi.
    virtual void SetNiSemDV(const QString &texto);
    virtual void AtribuiNiSemDV(const QString &texto);

    QString Ni() const { return ni_; }
    QString NiFormatado() const { return niFormatado_; }
    TErros *Erros() const { return erros_; }

    // Deletes every "-", "." and "/".
    static void RemoveMascara(QString &texto);
    // The 4 branch digits of a valid CNPJ; empty for a CPF or an invalid number.
    static QString FilialCnpj(const QString &texto, bool matriz);

protected:
    TNi() = default;
    void Armazena(const QString &digitos);

private:
    QString niFormatado_;
    QString ni_;
    TErros *erros_ = nullptr;
};

class TCpf : public TNi {
public:
    TCpf() = default;
    void RemoveDV(QString &texto) const override;
    quint16 Valida(const QString &texto) const override;
    void Formata(QString &texto) const override { FormataCpf(texto); }
    QString CalculaDVs(const QString &texto) const override { return CalculaDV(texto); }

    // 11 characters become 999.999.999-99; other lengths stay.
    static void FormataCpf(QString &texto);
    // 0, 35 (invalid) or 38 (empty).
    static quint16 ValidaCpf(const QString &texto, bool aceitaVazio);
    // The 2 check digits of 9 digits; empty for anything else.
    static QString CalculaDV(const QString &texto);
};

// The CPF of the person responsible before the CNPJ of the declarant: any
// failure reads as 192.
class TRespCnpj : public TCpf {
public:
    quint16 Valida(const QString &texto) const override;
};

class TCnpj : public TNi {
public:
    TCnpj() = default;
    void RemoveDV(QString &texto) const override;
    quint16 Valida(const QString &texto) const override;
    void Formata(QString &texto) const override { FormataCnpj(texto); }
    QString CalculaDVs(const QString &texto) const override { return CalculaDV(texto); }

    // The head-office rule (branch "0001"); off unless the owner sets it.
    bool Matriz() const { return matriz_; }
    void SetMatriz(bool matriz) { matriz_ = matriz; }

    // 14 characters become 99.999.999/9999-99; other lengths stay.
    static void FormataCnpj(QString &texto);
    // 0, 36 (invalid), 39 (empty) or 20 (not the head office under the rule).
    static quint16 ValidaCnpj(const QString &texto, bool matriz, bool aceitaVazio);
    // The 2 check digits of 12 digits; empty for anything else.
    static QString CalculaDV(const QString &texto);

private:
    bool matriz_ = false;
};

// A judicial process number: up to 20 letters and digits, no check digits.
class TNiProcesso : public TNi {
public:
    void RemoveDV(QString &) const override {}
    quint16 Valida(const QString &texto) const override { return ValidaProcesso(texto, AceitaVazio()); }
    void Formata(QString &) const override {}
    QString CalculaDVs(const QString &) const override { return QString(); }

    // 0, 37 (invalid or all zeros), 40 (empty), 173 (other characters),
    // 174 (fewer digits than letters).
    static quint16 ValidaProcesso(const QString &texto, bool aceitaVazio);
    static QString CalculaDV(const QString &) { return QString(); }
};

// How a taxpayer number is created.
enum class TCriacaoNi {
    Create,          // kind decided by the text
    CreateCpf,       // kind 1
    CreateCnpj,      // kind 2, always a CNPJ
    CreateCnpjMatriz // kind 2, always a CNPJ, which must be the head office
};

// A number of any kind. The kind comes from the creation or SetTipo, else
// from the length of the text.
class TNiContribuinte : public TNi {
public:
    explicit TNiContribuinte(TCriacaoNi criacao = TCriacaoNi::Create);
    // The number with its kind set (Matriz and CnpjFixo off).
    explicit TNiContribuinte(quint8 tipo);

    void RemoveDV(QString &texto) const override;
    quint16 Valida(const QString &texto) const override;
    void Formata(QString &texto) const override;
    QString CalculaDVs(const QString &texto) const override;

    // The kind that rules the text: 2 when the number is a fixed CNPJ; a
    // kind 2 meeting a text shorter than 12 characters falls back to the
    // automatic kind for good; then the set kind, or the kind by length.
    virtual quint8 TipoDoTexto(const QString &texto) const;
    // The effective kind of the stored number.
    virtual quint8 Tipo() const { return TipoDoTexto(GetNi()); }
    virtual void SetTipo(quint8 tipo) { tipo_ = tipo; }

    bool Matriz() const { return matriz_; }
    void SetMatriz(bool matriz) { matriz_ = matriz; }
    bool CnpjFixo() const { return cnpjFixo_; }
    void SetCnpjFixo(bool fixo) { cnpjFixo_ = fixo; }

    // Pending errors of the event date and kind of a declaration of special
    // situation ("30/12/1899" or an empty text is no date).
    void VerificaEvento(TErros *erros, const QString &aQuemPertence, const QString &quemEh, quint8 objeto,
                        const QString &dataEvento, qint16 tipoEvento, bool situacaoEspecial,
                        const QString &anoCalendario) const;

    // By length: 9 or 11 -> 1; 12 to 14 -> 2; 15 to 20 -> 3; otherwise 0.
    static quint8 TipoNi(const QString &texto);
    // CPF or CNPJ mask by the kind of the text; a process is left alone.
    static void FormataNi(QString &texto);
    // Kind 0 is taken from the text; any kind but 1, 2 or 3 gives 34.
    static quint16 ValidaNi(const QString &texto, quint8 tipo, bool matriz, bool aceitaVazio);
    static QString CalculaDV(const QString &texto);
    // A number stored without its check digits, completed and formatted for
    // a list (empty for an empty text).
    static QString ComDVFormatado(const QString &semDV);

protected:
    quint8 TipoArmazenado() const { return tipo_; }

private:
    mutable quint8 tipo_ = TipoNiIndefinido;
    bool matriz_ = false;
    bool cnpjFixo_ = false;
};

// The name of a taxpayer, normalised (trimmed, single blanks). Kind 1 follows
// the person rules, 0 and 2 the company rules; other kinds pass every name.
class TNomeContribuinte : public TDadoBasico {
public:
    explicit TNomeContribuinte(quint8 tipo = TipoNiIndefinido) : tipo_(tipo) {}

    // Switches AceitaVazio on, then checks; raises EContribuinteInvalido (82
    // or 83 with the refused characters for a character failure).
    void SetTexto(const QString &texto) override;
    QString GetTexto() const override { return nome_; }
    virtual void SetErros(TErros *erros) { erros_ = erros; }

    void AtribuiNome(const QString &texto);
    void Limpa();
    // Trims the text; answers " " followed by every refused character, each
    // followed by a blank.
    QString CaracteresInvalidos(QString &texto) const;

    QString Nome() const { return nome_; }
    quint8 Tipo() const { return tipo_; }
    void SetTipo(quint8 tipo) { tipo_ = tipo; }
    TErros *Erros() const { return erros_; }

    // Normalises the text in place and answers 0 or the code of the rule it breaks.
    static quint16 ValidaNome(QString &texto, quint8 tipo, bool aceitaVazio);

private:
    QString nome_;
    quint8 tipo_;
    TErros *erros_ = nullptr;
};

// A person or company that the declaration names: number plus name.
class TContribuinte : public TNiContribuinte {
public:
    explicit TContribuinte(TCriacaoNi criacao = TCriacaoNi::Create);
    explicit TContribuinte(quint8 tipo);

    // As for the number, then the name takes the number's effective kind.
    void SetNi(const QString &texto) override;
    void AtribuiNi(const QString &texto) override;
    void SetErros(TErros *erros) override;
    void SetTipo(quint8 tipo) override;
    void Limpa() override;
    bool Alterado() const override;
    void SetAlterado(bool alterado) override;

    using TNiContribuinte::Valida;
    using TNiContribuinte::ValidaNi;
    // The number's code, then the name's.
    virtual quint16 Valida() const;
    quint16 ValidaNi() const;
    void VerificaNi(TErros *erros, const QString &aQuemPertence, const QString &quemEh, quint8 objeto) const;
    void VerificaNome(TErros *erros, const QString &aQuemPertence, const QString &quemEh, quint8 objeto) const;
    // Copies number and name through the other's collecting setters.
    void CopiaPara(TContribuinte &outro) const;

    TNomeContribuinte &Nome() { return nome_; }
    const TNomeContribuinte &Nome() const { return nome_; }
    quint16 CodigoTipo() const { return codigoTipo_; }
    void SetCodigoTipo(quint16 codigo) { codigoTipo_ = codigo; }

private:
    TNomeContribuinte nome_;
    quint16 codigoTipo_ = 0;
};
