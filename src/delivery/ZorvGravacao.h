#pragma once
// Unit ZorvGravacao: the writer of the delivery file. One run reads the
// declaration's database file with forward-only queries and writes the
// official pipe-delimited layout "F8UCL6S" record by record (header,
// responsible person, declarant, the declarant's revenue codes and
// beneficiaries, funds and clubs, judicial processes, accumulated income,
// health plans, payments abroad, complementary information, trailer), makes
// the optional ".TXT" copy and seals the file with the envelope.
//
// The file is written under a temporary name beside the official one and
// takes the official name only once it is complete and sealed: a run that
// fails or is cancelled leaves neither the ".DEC" nor the ".TXT" behind.
//
// GUI-free: the writing page drives it through the progress gauge's callback
// and the pause callback (where it lets window events through, and where its
// cancel button can set GravacaoCancelada).
#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <QFile>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

namespace fb {
class Database;
class Transaction;
class Statement;
class StoredProc;
} // namespace fb

// The writing page's cancel request, tested by the record writers between steps.
extern bool GravacaoCancelada;
// Set when a run fails; the writing page shows TfoGravacao::MensagemErro.
extern bool FalhaGravacao;
// The delivery file being written (empty when no run has started).
extern QString NomeArquivoDeclaracao;

// The writing page's progress gauge.
struct TProgressoGravacao {
    int Maximo = 0;
    int Posicao = 0;
    // Called after every step with the new position.
    std::function<void(int posicao)> AoAvancar;
    void Avanca(int passos = 1)
    {
        Posicao += passos;
        if (AoAvancar)
            AoAvancar(Posicao);
    }
};

// A failure of the run that is not the database's: file, envelope, digest.
class EGravacao : public std::runtime_error {
public:
    explicit EGravacao(const QString &texto) : std::runtime_error(texto.toStdString()) {}
};

// The system refused to write a file of the run: its name and the error
// number (errno); the text names the cause in the user's words.
class EGravacaoArquivo : public EGravacao {
public:
    EGravacaoArquivo(const QString &arquivo, int erro);
    // A failure worded by the caller (a reading's cause, in the user's words).
    EGravacaoArquivo(const QString &arquivo, int erro, const QString &texto);
    QString Arquivo;
    int Erro = 0;
};

class TfoGravacao {
public:
    // Results of GravaDeclaracao.
    enum : qint16 {
        Gravado = 0,
        SemEspaco = 99,        // the volume filled up; nothing was left on disk
        NaoGravado = 102,      // overwrite declined or run cancelled
        ArquivoNaoCriado = 233, // the catalogue's code; the work file's creation fails as FalhaNaGravacao
        FalhaNaGravacao = 234, // the run failed midway; nothing was left on disk
    };

    TfoGravacao();
    ~TfoGravacao();
    TfoGravacao(const TfoGravacao &) = delete;
    TfoGravacao &operator=(const TfoGravacao &) = delete;

    // The declaration's database file.
    QString ArquivoBanco;

    int IntervaloAtualizacao = 10;
    int AnoCodigos = 0;
    int AnoCalendario = 0;
    int Exercicio = 2014;
    QString Retificadora;      // "O" or "R" from the caller; "N" or "S" once the header is written
    QString ReciboRetificado;  // 10 digits; the header appends the check digits when rectifying
    bool GravaTxt = false;
    QString UF;                // federative unit of transmission (envelope)

    // Kept by the declarant record for the envelope.
    QString NomeDeclarante, NiDeclarante, CpfResponsavel, NaturezaDeclarante, IndicadorEncerra;
    QDate DataEvento;
    std::int32_t TipoEvento = 0;
    bool AdministraFundos = false;
    bool IndicadorCopa = false;

    // Counts and totals of the run (totals in ten-thousandths).
    std::int32_t QtdBeneficiariosPF = 0, QtdBeneficiariosPJ = 0;
    std::int64_t TotalRetido = 0, TotalRetidoJudicial = 0, TotalRetidoRra = 0, TotalRetidoExterior = 0;

    // Called at every pause (every IntervaloAtualizacao steps and after the
    // rows the sections name); the writing page lets window events through.
    std::function<void()> ProcessaMensagens;
    // Where the records go in place of the temporary file when set (a
    // device: a full disk is tried on /dev/full).
    QString Dispositivo;

    // The text the writing page shows after a failure.
    QString MensagemErro;
    // The text of SemEspaco for the delivery file `caminho`: the file, its
    // folder and what to do, worded as every full disk of the program is.
    static QString TextoSemEspaco(const QString &caminho);

    // The file steps of a run, in their order: the work file created (before
    // the records), the text copy, the digest read, the envelope appended,
    // the official names. The observer is told before each (empty in the
    // program: a test makes the step fail there).
    enum class TPassoArquivo { Trabalho, Copia, Digesto, Selo, Nomes };
    static std::function<void(TPassoArquivo)> &AntesDoPasso();

    // Writes the delivery file. `caminho` gets "DEC" in place of its last three
    // characters; `cancelado` becomes false once the records are written.
    qint16 GravaDeclaracao(QString &caminho, bool &cancelado, TProgressoGravacao &gauge, bool gravaTxt);

    // Shared routines.
    static QString GeraCPF(const QString &numero);
    static QString GeraCNPJ(const QString &numero);
    static QString Substituistring(QString texto, const QString &padrao, const QString &novo);
    static bool testapoderjudicial(const QString &atributo) { return atributo == QStringLiteral("T"); }
    // Names and free texts: NormalizaNome, with the apostrophe blanked whenever
    // `nomePessoa` is set (whatever report was printed last), and any "|", CR
    // or LF turned into a blank so that no text can shift the fields.
    static QString Limpa(const QString &texto, bool nomePessoa);
    // NormalizaNome alone, with the same apostrophe rule (whole records whose
    // fields were made safe one by one).
    static QString Normaliza(const QString &texto, bool nomePessoa);
    // A free text taken as stored, made safe for a field.
    static QString Campo(const QString &texto);
    // Whole centavos of an amount in ten-thousandths, halves away from zero.
    static std::int64_t Centavos(std::int64_t dezMilesimos);
    // The CRC-32 of the whole file as 10 digits; raises EGravacao when it cannot be read.
    static QString CrcArquivo(const QString &arquivo);
    static QString CompletaBrancos(const QString &texto, int largura);
    // The reserved area of the envelope from the writer's fields, the funds'
    // roots and the operators' numbers.
    QString AreaReservada(const QStringList &raizesFundos, const QStringList &operadoras) const;

private:
    class Saida;

    void GeraCabecalho();
    void GeraRespo();
    void GeraIDREC();
    void GeraPFBene(const QString &codigo, const QString &isentos, bool subJudice);
    void GeraPJBene(const QString &codigo);
    void GeraPFBeneJudicial(std::int32_t item);
    // The court-suspended rows from their nine families (previous year,
    // current year, income, the four deductions, withheld tax, deposit).
    using Judiciais = std::array<std::array<std::int64_t, 13>, 9>;
    void EscreveJudiciais(const Judiciais &v);
    void GeraFCI();
    void GeraBenePFFCI(fb::Statement &itens);
    void GeraProcesso();
    void GeraRRA();
    void GeraPlanoSaude();
    void GeraRemessa();
    void GeraInfoComp();
    void FinalizaProcesso();
    void GravaEnvelope();
    void MostraErroEnvelope(std::int32_t codigo);
    void Passo(TPassoArquivo passo);
    // A work file of the run gone from its folder (a removable disk taken out
    // and put back, the folder emptied by another program).
    bool TrabalhoSumiu() const;

    void EscreveLinha(const QString &linha);
    void AvancaGauge();
    void Pausa();
    std::unique_ptr<fb::Statement> Consulta(const QString &sql);

    std::unique_ptr<fb::Database> banco_;
    std::unique_ptr<fb::Transaction> transacao_;
    std::unique_ptr<fb::StoredProc> judiciais_;
    std::unique_ptr<Saida> saida_;
    TProgressoGravacao *gauge_ = nullptr;
    QString caminhoTemporario_;
    QString txtTemporario_;
    bool trabalhoCriado_ = false;
    bool txtCriado_ = false;
};
