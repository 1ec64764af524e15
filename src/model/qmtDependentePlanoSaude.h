#pragma once
// A dependant of a health-plan holder (TB_PS_DEPENDENTE): optional CPF, name,
// birth date as stored ("yyyymmdd"), relation and the amount paid; and the
// date and mask routines of the entry screen.
#include <QString>
#include <QtGlobal>

#include "model/Contribuinte.h"
#include "model/Monetario.h"
#include "model/qmtTitularPlanoSaude.h"

class TqmtDependentePlanoSaude : public TDadoBasico {
public:
    explicit TqmtDependentePlanoSaude(TqmtTitularPlanoSaude *titular) : titular_(titular) {}

    qint32 Id() const { return id_; }
    void SetId(qint32 id) { id_ = id; }
    TContribuinte *Dependente() { return &dependente_; }
    QString DataNascimento() const { return dataNascimento_; }
    void SetDataNascimento(const QString &data) { dataNascimento_ = data; }
    QString Relacao() const { return relacao_; }
    void SetRelacao(const QString &relacao) { relacao_ = relacao; }
    // Not owned.
    TqmtTitularPlanoSaude *Titular() const { return titular_; }
    void SetTitular(TqmtTitularPlanoSaude *titular) { titular_ = titular; }
    TMonetario *ValorPago() { return &valorPago_; }
    // Key 0, amount, taxpayer and birth date cleared; the relation stays.
    void Limpa();

    // 0 when valid, else 251, 250, 265, 264 or 271. The date comes as
    // "ddmmyyyy", "dd/mm/yyyy" or in the six-digit forms; the event date as
    // "dd/mm/yyyy".
    static quint16 ValidaDataNascimento(const QString &data, int anoReferencia, const QString &dataEvento,
                                        bool situacaoEspecial);
    // A date typed with a two-digit year ("ddmmyy" or "dd/mm/yy") with its
    // century: 00 to 10 are this century, 11 to 99 the last. The check and
    // the stored date both go through it, so what is checked is what is
    // stored. Other texts come back without slashes.
    static QString ComSeculo(const QString &data);
    static QString RetiraBarras(const QString &texto);
    // "ddmmyyyy" becomes "dd/mm/yyyy"; other texts stay.
    static QString AplicaBarras(const QString &texto);
    // "ddmmyyyy" (slashes removed first) becomes "yyyymmdd".
    static QString DataParaAnoMesDia(const QString &texto);
    // "yyyymmdd" becomes "ddmmyyyy".
    static QString AnoMesDiaParaData(const QString &texto);
    static QString AplicaMascaraCpf(const QString &texto);
    static QString RetiraMascaraCpf(const QString &texto);
    // The year minus the year of the date ("yyyymmdd") is above 17.
    static bool AcimaDe17Anos(const QString &data, int ano);

private:
    qint32 id_ = 0;
    TContribuinte dependente_{TCriacaoNi::CreateCpf};
    QString dataNascimento_;
    QString relacao_;
    TqmtTitularPlanoSaude *titular_ = nullptr;
    TMonetario valorPago_;
};
