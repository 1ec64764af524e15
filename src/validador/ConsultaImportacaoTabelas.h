#pragma once
// The look-ups of the import analysis answered from reference tables held in
// memory: filled from the readable data files the databases are seeded from
// (CarregaArquivos), or from the template database (TConsultaImportacaoBanco).
// The rows of an existing declaration are empty unless a caller adds them.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "validador/ConsultaImportacao.h"

class TConsultaImportacaoTabelas : public IConsultaImportacao {
public:
    // One row of the revenue-code table, as stored.
    struct TLinhaCodigo {
        QString ano, codigo, anexo, pfPjAmbos, resumo, regime, comprovante, deducao, isentos, natureza;
        bool in4 = false, subJudice = false, decimoTerceiro = false;
    };
    struct TLinhaCodigoRemessa {
        QString codigo, fundoClube, tipoBeneficiario, naturezas;
    };

    // Reads codret.csv, tb_cd_retencao_remessa.csv, tb_pais.csv,
    // tb_rel_fonte_beneficiario.csv, tb_tipo_rendimento.csv and
    // tb_forma_tributacao.csv of a folder; false when one is missing.
    bool CarregaArquivos(const QString &pasta);

    void AdicionaCodigo(const TLinhaCodigo &linha);
    void AdicionaCodigoRemessa(const TLinhaCodigoRemessa &linha) { codigosRemessa_[linha.codigo] = linha; }
    void AdicionaPais(int codigo) { paises_.insert(codigo); }
    void AdicionaRelacao(const QString &codigo) { relacoes_.insert(codigo); }
    void AdicionaTipoRendimento(const QString &codigo) { tiposRendimento_.insert(codigo); }
    void AdicionaFormaTributacao(int codigo, bool zero, bool naoZero) { formas_[codigo] = {zero, naoZero}; }

    bool BuscaCodigo(const QString &ano, const QString &codigo, const QString &anexo, quint8 natureza,
                     TCodigoRetencao &c) override;
    bool BuscaCodigoRemessa(const QString &codigo, TCodigoRetencao &c) override;
    bool PaisExiste(int codigo) override { return paises_.contains(codigo); }
    bool RelacaoFonteBeneficiarioExiste(const QString &codigo) override { return relacoes_.contains(codigo.trimmed()); }
    bool TipoRendimentoExiste(const QString &codigo) override { return tiposRendimento_.contains(codigo); }
    bool FormaTributacaoValida(const QString &forma, qint64 impostoCentavos) override;

    // Rows of an existing declaration (tests).
    bool ExistemRra() override { return !rras_.isEmpty(); }
    bool RraExiste(quint8 tipo, const QString &processo, quint8 tipoAdvogado, const QString &niAdvogado,
                   const QString &cpfSemDv) override;
    qint64 ConsultaOperadora(const QString &cnpjSemDv) override { return operadoras_.value(cnpjSemDv, 0); }
    bool TitularExiste(qint64 operadora, const QString &cpfSemDv) override
    {
        return titulares_.contains(QString::number(operadora) + QLatin1Char('/') + cpfSemDv);
    }
    qint64 ConsultaRemessa(const QString &tipo, const QString &nif, int pais) override
    {
        return remessas_.value(tipo + QLatin1Char('/') + nif + QLatin1Char('/') + QString::number(pais), 0);
    }
    void AdicionaRra(quint8 tipo, const QString &processo, const QString &cpfSemDv)
    {
        rras_.insert(QString::number(tipo) + QLatin1Char('/') + processo + QLatin1Char('/') + cpfSemDv);
    }
    void AdicionaOperadora(const QString &cnpjSemDv, qint64 chave) { operadoras_[cnpjSemDv] = chave; }
    void AdicionaTitular(qint64 operadora, const QString &cpfSemDv)
    {
        titulares_.insert(QString::number(operadora) + QLatin1Char('/') + cpfSemDv);
    }
    void AdicionaRemessa(const QString &tipo, const QString &nif, int pais, qint64 chave)
    {
        remessas_[tipo + QLatin1Char('/') + nif + QLatin1Char('/') + QString::number(pais)] = chave;
    }

private:
    static void Preenche(const TLinhaCodigo &linha, quint8 natureza, TCodigoRetencao &c);
    // Codes by "code"; each code's rows of every year and attachment.
    QHash<QString, std::vector<TLinhaCodigo>> codigos_;
    QHash<QString, TLinhaCodigoRemessa> codigosRemessa_;
    QSet<int> paises_;
    QSet<QString> relacoes_;
    QSet<QString> tiposRendimento_;
    struct TForma {
        bool zero = false, naoZero = false;
    };
    std::map<int, TForma> formas_;
    QSet<QString> rras_;
    QHash<QString, qint64> operadoras_;
    QSet<QString> titulares_;
    QHash<QString, qint64> remessas_;
};
