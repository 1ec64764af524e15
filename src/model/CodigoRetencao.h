#pragma once
// One row of the revenue-code table of a calendar year: what may be reported
// under the code (which deductions, which kinds of exempt income, a 13th
// period, suspended liability, persons or companies). The four-letter names
// of the flags are the record names of the delivery-file layout.
#include <QString>
#include <QtGlobal>

class TCodigoRetencao {
public:
    QString GetCodigo() const { return codigo_; }
    void SetCodigo(const QString &v) { codigo_ = v; }
    // "F" persons only, "J" companies only, "A" both.
    QString GetPfPjAmbos() const { return pfPjAmbos_; }
    void SetPfPjAmbos(const QString &v) { pfPjAmbos_ = v; }
    QString GetResumo() const { return resumo_; }
    void SetResumo(const QString &v) { resumo_ = v; }
    QString GetRegime() const { return regime_; }
    void SetRegime(const QString &v) { regime_ = v; }
    QString GetComprovante() const { return comprovante_; }
    void SetComprovante(const QString &v) { comprovante_ = v; }
    // The attachment the row belongs to.
    QString GetAnexo() const { return anexo_; }
    void SetAnexo(const QString &v) { anexo_ = v; }
    // Deductions as one total; the program always takes them in detail, so
    // the loader leaves it false.
    bool GetDeducaoTotal() const { return deducaoTotal_; }
    void SetDeducaoTotal(bool v) { deducaoTotal_ = v; }
    bool GetDeducaoRTPO() const { return deducaoRTPO_; } // official pension
    void SetDeducaoRTPO(bool v) { deducaoRTPO_ = v; }
    bool GetDeducaoRTPP() const { return deducaoRTPP_; } // private pension
    void SetDeducaoRTPP(bool v) { deducaoRTPP_ = v; }
    bool GetDeducaoRTDP() const { return deducaoRTDP_; } // dependants
    void SetDeducaoRTDP(bool v) { deducaoRTDP_ = v; }
    bool GetDeducaoRTPA() const { return deducaoRTPA_; } // alimony
    void SetDeducaoRTPA(bool v) { deducaoRTPA_ = v; }
    bool GetIsentoRIP65() const { return isentoRIP65_; } // over-65 exempt part
    void SetIsentoRIP65(bool v) { isentoRIP65_ = v; }
    bool GetIsentoRIDAC() const { return isentoRIDAC_; } // daily allowances
    void SetIsentoRIDAC(bool v) { isentoRIDAC_ = v; }
    bool GetIsentoRIBMR() const { return isentoRIBMR_; } // medical residency
    void SetIsentoRIBMR(bool v) { isentoRIBMR_ = v; }
    bool GetIsentoRIIRP() const { return isentoRIIRP_; } // indemnities
    void SetIsentoRIIRP(bool v) { isentoRIIRP_ = v; }
    bool GetIsentoRIAP() const { return isentoRIAP_; } // cash allowance
    void SetIsentoRIAP(bool v) { isentoRIAP_ = v; }
    bool GetIsentoRIVC() const { return isentoRIVC_; } // cup volunteers
    void SetIsentoRIVC(bool v) { isentoRIVC_ = v; }
    bool GetIsentoRIO() const { return isentoRIO_; } // other exempt income
    void SetIsentoRIO(bool v) { isentoRIO_ = v; }
    bool GetIsentoRIMOG() const { return isentoRIMOG_; } // serious illness
    void SetIsentoRIMOG(bool v) { isentoRIMOG_ = v; }
    bool GetIsentoRIL96() const { return isentoRIL96_; } // profits, partners
    void SetIsentoRIL96(bool v) { isentoRIL96_ = v; }
    bool GetIn4() const { return in4_; }
    void SetIn4(bool v) { in4_ = v; }
    // A 13th period is allowed.
    bool GetDecimoTerceiro() const { return decimoTerceiro_; }
    void SetDecimoTerceiro(bool v) { decimoTerceiro_ = v; }

    // Empties every text, clears every flag and code.
    void Limpa();
    void CopiaPara(TCodigoRetencao &outro) const;
    // True when this code allows every deduction and exempt kind the other
    // allows (profits and dividends and the total deduction take no part):
    // the amounts of an item survive a change from the other code to this one.
    bool CompativelCom(const TCodigoRetencao &outro) const;

    // Loading helpers for a row of the table.
    // The detailed deduction flags from the DEDUCAO letters "1" to "4".
    void AtribuiDeducoes(const QString &deducao);
    // The exempt flags from the RENDIMENTOS_ISENTOS letters, those limited to
    // some natures of declarant only for them, then PossuiIsentos.
    void AtribuiIsentos(const QString &isentos, quint8 codigoNatureza);
    // Any exempt kind of the exempt-income grid (serious illness has its own
    // column in the taxable grid and does not count).
    bool CalculaPossuiIsentos() const;
    // 1 for 5928, 2 for 5936, 3 for 1895, from calendar year 2005 on; else 0.
    static quint8 CalculaCodigoAnoRecebimento(const QString &ano, const QString &codigo);

    QString Ano;
    bool SubJudice = false;
    bool PossuiIsentos = false;
    // The natures of declarant that may use the code.
    QString NatDeclarante;
    quint8 CodigoAnoRecebimento = 0;

private:
    QString codigo_;
    QString pfPjAmbos_;
    QString resumo_;
    QString regime_;
    QString comprovante_;
    QString anexo_;
    bool deducaoTotal_ = false;
    bool deducaoRTPO_ = false;
    bool deducaoRTPP_ = false;
    bool deducaoRTDP_ = false;
    bool deducaoRTPA_ = false;
    bool isentoRIP65_ = false;
    bool isentoRIDAC_ = false;
    bool isentoRIBMR_ = false;
    bool isentoRIIRP_ = false;
    bool isentoRIAP_ = false;
    bool isentoRIVC_ = false;
    bool isentoRIO_ = false;
    bool isentoRIMOG_ = false;
    bool isentoRIL96_ = false;
    bool in4_ = false;
    bool decimoTerceiro_ = false;
};
