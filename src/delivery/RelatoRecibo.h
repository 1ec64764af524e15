#pragma once
// Unit RelatoRecibo, its data side: the checks of a delivery file and of the
// receipt file that the transmission left beside it, and the reading of the
// receipt's content and of the declaration's extract from the delivery file
// itself. The printed report shows what this object fills; it holds no
// widgets.
//
// A check of one entry (Confere) establishes, in this order: the receipt file
// exists; the delivery file's records still have the digest sealed in its
// envelope; the receipt file names this declarant, carries an unbroken CRC-32
// chain, and the signature library confirms its reception data. A receipt file
// is whole only as the reception writes it (CR LF line ends, nothing after its
// TC line); an unbroken receipt the signature does not confirm for this file
// is another declaration's (message 5), not a damaged one (message 4). Files are
// found without regard to the case of their names, and are closed and the
// signature library released before Confere returns, whatever the outcome.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class TFoRelatoRecibo {
public:
    // SituacaoRecibo.
    enum : quint8 {
        ReciboValido = 0,
        ReciboCorrompido = 1,     // message 4
        DeclaracaoAlterada = 2,   // message 5
        SemBibliotecaAssinatura = 3, // message 6
        OutroDeclarante = 4,      // message 5
        ReciboInexistente = 5,    // the receipt file is missing
    };
    static constexpr int LinhasExtrato = 34;

    // The receipt path of an entry (its last three characters "REC") and the
    // delivery path (the receipt's name less ".REC", plus ".DEC"), each the
    // existing file of that name in any case when there is one.
    static QString CaminhoRecibo(const QString &entrada);
    static QString CaminhoDeclaracao(const QString &entrada);

    // What the receipt file beside a delivery file is, read alone (without the
    // delivery file and the signature): none there, whole as the reception
    // writes it (its lines in order, CR LF, the CRC-32 chain unbroken), empty,
    // or cut or damaged. A declaration counts as sent only with a whole one:
    // a reception stopped while it wrote leaves an empty or cut file.
    enum class TArquivoRecibo { Ausente, Inteiro, Vazio, Incompleto };
    static TArquivoRecibo EstadoArquivo(const QString &caminhoRecibo);
    // The clerk's text for an empty or cut receipt: the file, what it is, and
    // what to do (transmit again); empty for the other states.
    static QString MensagemArquivo(TArquivoRecibo estado, const QString &caminhoRecibo);

    // The whole check of one entry; answers SituacaoRecibo. On success every
    // value below is filled.
    quint8 Confere(const QString &entrada);
    // The text shown for a state other than 0.
    static QString MensagemSituacao(quint8 situacao);

    // --- delivery file checks ----------------------------------------------------
    // Base64 of the MD5 of the file without its envelope; "Erro no Calculo!" on failure.
    static QString CalculaHashDeclaracao(const QString &caminho);
    // The digest stored in the envelope; "Erro de leitura!" on failure.
    static QString LeHashDeclaracao(const QString &caminho);
    static bool HashConfere(const QString &calculado, const QString &armazenado) { return calculado == armazenado; }

    // --- the receipt file ------------------------------------------------------------------
    // Reads and checks the receipt (the delivery file must have been read by
    // LeDeclaracao); sets SituacaoRecibo on failure.
    void LeRecibo(const QString &caminhoRecibo);
    bool ConfereCrc(const QString &hc, const QString &rc, const QString &terceira, const QString &tc,
                    const QString &vc) const;
    // The CRC-32 of a text's Windows-1252 bytes as 10 digits.
    static QString Crc(const QString &texto);

    // --- the declaration's extract --------------------------------------------------------------
    // Reads the delivery file from its header to its trailer, then the control
    // value of its envelope.
    void LeDeclaracao(const QString &caminhoDeclaracao);
    // An amount line (3 to 34) as shown: "#,##0.00".
    QString TotalFormatado(int linha) const;
    // The caption of an extract line (1 to 34), as printed.
    static QString Legenda(int linha);

    quint8 SituacaoRecibo = ReciboValido;

    // Extract: whole centavos per amount line, counts per count line (index = line).
    std::array<std::int64_t, LinhasExtrato + 1> Totais{};
    std::array<std::int32_t, LinhasExtrato + 1> Contagens{};
    QStringList Fundos; // formatted CNPJs, in order; five per printed row

    // Identification.
    QString Exercicio, AnoCalendario, TipoTexto, TipoDeclarante, NiDeclarante, NiFormatado, NomeDeclarante;
    QString NaturezaDeclarante, IndicadorSituacao, DataEvento, TipoEvento, SituacaoTexto, ExercicioImpresso;
    QString CpfResponsavel, NomeResponsavel, DddResponsavel, TelefoneResponsavel, RamalResponsavel, FaxResponsavel,
        EmailResponsavel;
    QString ValorControle; // the envelope's control number (10 digits)
    QString NumeroRecibo;  // formatted "99.99.99.99.99-99"

    // Reception.
    QString NiRecibo, CodigoControleRecepcao, DataRecepcao, HoraRecepcao, TextoObservacao, TextoRecepcao,
        DataHoraEntrega;
    QStringList Atencao;
    bool Notificacao = false, Intimacao = false;
    QString LinhaNC;
    QChar TipoNotificacao;
    QString CargoAuditor;
    QStringList AnosBatimentoPagamentos, AnosBatimentoPessoaFisica, AnosRejeitados;

private:
    bool LePendencias(const QString &vc);
};
