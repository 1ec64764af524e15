#pragma once
// Judges one month row of an item's grids: whether deductions, withheld tax,
// compensations and deposits fit the income of that month, whether the
// dependants' deduction is a multiple of the legal amount, and the limits of
// some exempt columns. Message codes are queued, not raised: the monthly
// grids show them while the user types, the item's full check turns them into
// warnings.
#include <QString>
#include <QtGlobal>
#include <deque>

class TZorvItem;
class TRendimentosTributaveis;

class TZorvItemGridValida {
public:
    TZorvItemGridValida();

    // Appends a code; 0 is ignored.
    void Adiciona(quint16 codigo);
    int Quantidade() const { return static_cast<int>(mensagens_.size()); }
    void LimpaMensagens() { mensagens_.clear(); }
    bool PossuiMensagens() const { return !mensagens_.empty(); }
    // Takes the first code out of the queue (0 when it is empty).
    quint16 ProximaMensagem();

    // The row checks of a period 1 to 13. All but ValidaLinhaIsentos empty
    // the queue first; ValidaLinhaIsentos only appends.
    void ValidaLinhaRendimentos(TZorvItem *item, quint8 periodo);
    void ValidaLinhaSubJudice(TZorvItem *item, quint8 periodo);
    void ValidaLinhaCompensacao(TZorvItem *item, quint8 periodo);
    void ValidaLinhaIsentos(TZorvItem *item, quint8 periodo);

    QString CodigosEspeciais() const { return codigosEspeciais_; }
    // The codes without deductions whose tax is judged on its own.
    bool EhCodigoEspecial(const QString &codigo) const;

    bool RegraDeducoes = false;
    bool RegraDependentes = false;
    bool RegraImposto = false;
    bool RegraDeducoesSubJudice = false;
    bool RegraDependentesSubJudice = false;
    bool RegraRetidoEspecial = false;
    bool RegraSubJudiceCompensacao = false;
    bool RegraLimite = false;

private:
    void SelecionaRegras();
    void ValidaDeducoes(quint8 periodo);
    void ValidaDependentes(TRendimentosTributaveis &grade, quint8 periodo);
    void ValidaImposto(quint8 periodo);
    void ValidaRetido(quint8 periodo);
    void ValidaLimiteRendimento(quint8 periodo);
    void ValidaDeducoesSubJudice(quint8 periodo);
    void ValidaImpostoDeposito(quint8 periodo);
    void ValidaSubJudiceCompensacao(quint8 periodo);
    // Above (first) or equal to (second) the limit; nothing below it.
    void Compara(qint64 valor, qint64 limite, quint16 acima, quint16 igual);
    QString AnoCalendario() const;

    TZorvItem *item_ = nullptr;
    std::deque<quint16> mensagens_;
    QString codigosEspeciais_;
};
