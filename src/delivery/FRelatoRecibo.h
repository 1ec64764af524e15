#pragma once
// The printed delivery receipt "Recibo de Entrega Zorv": for each delivery
// file it is given, the checks of the file and of the receipt the
// transmission left beside it (TFoRelatoRecibo), then one report: the
// declarant, the extract of the declaration's totals, the responsible person,
// the reception data with the receipt number, the pendencies the receipt
// lists and, when the receipt carries one, the notice of assessment and the
// summons, followed by the payment form of the fine (the payment-form
// library). A pair that fails a check is not printed: its message says why.
//
// The report goes to the current printer ("Arquivo PDF" asks for a file
// name). Free of widgets: messages go through the message seam.
#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>

#include "delivery/RelatoRecibo.h"
#include "platform/report/Report.h"

// The payment-form library, "KUFA32CB.so" in the program folder: its entry
// "KufaPreto" takes the 17 texts of the form and answers 1 when the form was
// printed. The program tells it first where the form goes ("KufaSaida": the
// current printer, or the PDF file the user names for "Arquivo PDF").
namespace kufa {
QString NomeBiblioteca();
// The library's answer; 0 when it is missing or lacks its entry; -1 when the
// user gave up the PDF file's name (nothing printed, nothing to report).
int ImprimeKufa(const QStringList &argumentos);
} // namespace kufa

class TRelatoRecibo {
public:
    TRelatoRecibo();
    TRelatoRecibo(const TRelatoRecibo &) = delete;
    TRelatoRecibo &operator=(const TRelatoRecibo &) = delete;

    Report &report() { return QRRelatoRecibo; }

    // The checks and readings of an entry; the report's handlers show them.
    TFoRelatoRecibo Dados;

    // The notice and summons values of the entry, read from the receipt's NC line.
    struct TNotificacao {
        QString Unidade, MesesAtraso, ImpostoDeclarado, TextoMulta, Multa, Matricula, NomeAuditor;
        QString Prazo, SegundaData, Vencimento; // "dd/mm/yyyy"
        QString Quantidade1, Quantidade2, Grupos;
        QString ValorKufa;                      // half the fine, formatted
        QString NumeroNotificacao, NumeroIntimacao;
    } Nc;
    QString TotalPaginas; // the page count of the second preparation (text)

    // Reads the notice values from Dados (LinhaNC, NumeroRecibo, NiDeclarante).
    void LeNotificacao();
    // Sets the notice's captions and paragraphs by its kind (a kind that is
    // not a digit keeps the default captions and has no paragraphs).
    void MontaNotificacao();
    // The 17 texts of the payment form.
    QStringList ArgumentosKufa() const;
    // The revenue code of the notice's kind.
    QString CodigoReceita() const;

    // Amount helpers: whole centavos (digits) as "1.234,56"; half of them
    // rounded to centavos.
    static QString FormataMoeda(const QString &centavos);
    static QString MetadeFormatada(const QString &centavos);
    // The numbers of the notice and of the summons, with their check digits,
    // from the formatted receipt number and the declarant's NI.
    static QString NumeroNotificacao(const QString &numeroRecibo, const QString &ni);
    static QString NumeroIntimacao(const QString &numeroRecibo, const QString &ni);

    // Prepares the entry's sections (state 0 only): header, extract, funds,
    // reception, pendencies; the notice and summons sections disabled.
    void IniciaEntrada();

    // Report handlers.
    void QRRelatoReciboBeforePrint();
    void QRBand1BeforePrint(bool &imprime);
    void CBObservacaoBeforePrint();
    void CBAssinaturaBeforePrint(bool &imprime);
    void CBAssinaturaAfterPrint();
    void ChildBand2BeforePrint(bool &imprime);
    void QRBand2BeforePrint(bool &imprime);

    Report QRRelatoRecibo;
    ReportBand *QRBand1 = nullptr;
    ReportBand *QRBExtrato = nullptr;
    ReportBand *QRBCompensacao = nullptr;
    ReportBand *ChildBand1 = nullptr;
    ReportSubDetail *QRSubDetail1 = nullptr;
    ReportBand *ChildBand2 = nullptr;
    ReportSubDetail *QRSubDetail2 = nullptr;
    ReportSubDetail *QRSubDetail3 = nullptr;
    ReportBand *QRBand4 = nullptr;
    ReportBand *CBObservacao = nullptr;
    ReportBand *CBAssinatura = nullptr;
    ReportBand *CBAutoInfracao = nullptr;
    ReportBand *CBIntimacao = nullptr;
    ReportBand *QrBand2 = nullptr;
    ReportLabel *QRLNumAssinatura = nullptr;
    ReportLabel *QRMFatos = nullptr;
    ReportLabel *QRLNomeAuditor = nullptr;
    ReportLabel *QRLCargoDelegado = nullptr;
    bool PendenciasHabilitadas = false;

private:
    // What stands below the declarant's name on the pages after the first.
    void DispoeResponsavel();

    ReportLabel *L(const QString &nome) const { return QRRelatoRecibo.findLabel(nome); }
    void Texto(const QString &nome, const QString &texto) const;
    void MontaCabecalho(ReportBand *band, const QString &sufixo, qreal top, qreal alturaNome);
    void MontaSecao(ReportBand *band, const QString &titulo, int de, int ate);
    int registro1_ = 0, registro2_ = 0, registro3_ = 0;
};

// Prints the receipt of each entry of `lista` (a delivery file's path; with
// `umArquivo` every entry is `arquivo` and the list only counts), shows the
// message of each entry that fails a check, then "Fim da Impressão.". While a
// run is in progress a further call returns at once.
void ImprimeRecibo(const QStringList &lista, bool umArquivo, const QString &arquivo);
bool ImpressaoReciboEmCurso();

// Called after each receipt printed, with its pages (tests read them).
using TObservadorRecibo = std::function<void(const TRelatoRecibo &relato, const ReportPages &paginas)>;
void DefineObservadorRecibo(TObservadorRecibo observador);
