#pragma once
// The real-X keyboard monkey's clerk (test_macaco_x.cpp says what he does
// and how to run him): what the parts share, and the class whose steps they
// define: the keys in MacacoXTeclas.cpp, the ways off a page in
// MacacoXSaidas.cpp, the file's comparison in MacacoXArquivo.cpp, the rest
// (reaching a page, its save and its records read, recovery, failures) in
// MacacoX.cpp.
#include <deque>
#include <random>

#include "Passos.h"

namespace macacox {

using janela::Condutor;
using janela::Linhas;

inline int Ambiente(const char *nome, int padrao)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(nome, &ok);
    return ok && n > 0 ? n : padrao;
}

// The suite's seed. On the key keeper that handed the keys it held for a
// box back to itself (each key given to the box asked its shortcut stage
// again and was taken as a new key behind those waiting), its keys on the
// beneficiaries' page brought the program down (SIGSEGV, the stack used up)
// in four runs of five, after 172 to 188 keys or at the save, an error box
// ("CPF inválido") up; when the keys land follows the machine's pace.
constexpr quint64 kSementeDaSuite = 1;

inline quint64 SementeBase()
{
    bool ok = false;
    const quint64 s = qEnvironmentVariable("ZORV_MACACO_SEMENTE").toULongLong(&ok);
    return ok ? s : kSementeDaSuite;
}

inline const QString kDeclaracao = QStringLiteral("Zorv 2014 - .* - Versão 1\\.2");
// The declarant's name the fixture gives.
inline const QString kNomeDeclarante = QStringLiteral("EMPRESA MACACO LTDA");

// The question that ends the program: the monkey's clerk stays (Esc).
inline const QString kSair = QStringLiteral("Sair do programa");
// The automatic backup's window, which the program's end may bring up.
inline const QString kCopiaAutomatica = QStringLiteral("Cópia de segurança automática");

// A box's answers.
inline const QStringList kRespostas{QStringLiteral("Return"), QStringLiteral("Escape"), QStringLiteral("alt+s"),
                                    QStringLiteral("alt+n")};

class Macaco {
public:
    Macaco(Condutor &c, janela::Programa &programa, QString caso) : c_(c), programa_(programa), caso_(std::move(caso)) {}
    QList<std::pair<int, QString>> Paginas();

    // The keys (MacacoXTeclas.cpp).
    bool NaPagina(int codigo, const QString &caminho, int teclas, int segundos);

    // The ways off a page (MacacoXSaidas.cpp).
    bool SaiDaPagina();
    QStringList Vistas() const;
    bool Reinicia();

    // The file's comparison with what the page showed (MacacoXArquivo.cpp).
    bool ConfereArquivo(const QStringList &registros, const QString &como);
    bool LeLinhas(const QString &sql, QMap<QString, std::vector<QStringList>> &lidas, const QString &como);
    bool ConfereRegistros(const QMap<QString, QString> &campos, QMap<QString, std::vector<QStringList>> &lidas, QStringList *faltas,
                          const QString &como);
    bool ConfereGrades(const QMap<QString, QString> &campos, QMap<QString, std::vector<QStringList>> &lidas, QStringList *faltas,
                       const QString &como);
    // The declaration's file the program let go at each close (without
    // GuardaDeclaracao's copy).
    void UsaArquivo(const QString &arquivo) { arquivo_ = arquivo; }
    bool GuardaDeclaracao(const QString &arquivo);

    // The page reached and shown again, its save and its records read, the
    // declaration closed and opened again, recovery and failures (MacacoX.cpp).
    bool Fecha();
    bool Renova();
    bool Recupera(const std::function<bool()> &fechada = {});
    QString Presa();
    bool Desfaz(bool apaga = false);
    bool ClicaBotao(const QString &botao);
    bool Navega(bool primeiro);
    bool Reencontra();
    bool Reabre();
    bool AchaPagina();
    bool Abre();
    bool FechaMenus();
    bool Grava(const QString &fora = QString());
    bool Registros(QStringList *registros);
    bool MesmaPagina(const QString &caminho, int codigo) const;
    QString Pai(const QString &caminho) const;
    bool Percorre(const QString &caminho, const std::function<bool()> &visita);
    bool Mostra(const QString &caminho);
    bool SaiDoRegistro(const QString &oque, const std::function<bool()> &passo);
    bool Mostrada(const QString &caminho) const;
    QString Campos(QString *posicao, QString *nome = nullptr);
    bool NaPrincipal(const QString &oque);
    bool PorRegistro(const std::function<bool()> &visita);
    bool PorBeneficiario(const std::function<bool()> &visita);
    bool DaPagina(QStringList *registros);
    bool Le(QStringList *registros);
    bool Confere(const std::function<bool()> &fechada = {});
    bool VoltaAPagina(bool aoSumir = false);
    bool ClicaNaArvore() { return ClicaNaArvore(caminho_); }
    bool ClicaNaArvore(const QString &caminho);
    bool Vivo();
    bool Falha(const QString &motivo);
    QString Relato() const;
    bool Falhou() const { return falhou_; }
    int Enviadas() const { return enviadas_; }

private:
    static bool Principal(const QString &titulo);
    static bool SemDeclaracao(const QString &titulo);
    static int Sorteia(std::mt19937_64 &sorte, int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(sorte)); }
    bool Desperta();
    QStringList SorteiaTecla();
    QStringList ValorInteiro();
    void Anota(const QString &linha);

    Condutor &c_;
    janela::Programa &programa_;
    QString caso_;
    int codigo_ = 0;
    QString caminho_;
    QList<std::pair<int, QString>> paginas_;
    int mostrado_ = 0; // the program's page code while the page is shown
    quint64 semente_ = 0;
    std::mt19937_64 sorteTeclas_;
    std::mt19937_64 sorteRespostas_;
    int enviadas_ = 0;
    int respostas_ = 0; // answers typed to a box or window of the program
    int total_ = 0;
    int reaberturas_ = 0;
    int renovacoes_ = 0; // times the declaration was put back as the case began (Renova)
    int saidas_ = 0;     // ways off the page taken (SaiDaPagina)
    // The program's windows shown before the last burst was typed (none
    // typed yet in this program or on this page: -1).
    qsizetype vistasNaRajada_ = -1;
    QString arquivo_, copia_; // the declaration's file, and its copy as the case began
    bool sumiu_ = false; // the page's node is not in the tree
    QStringList vistas_; // the windows met since the page last had the keyboard
    bool falhou_ = false;
    int falhas_ = 0;
    QString ativa_, pagina_, foco_;
    std::deque<QString> ultimas_;
};

} // namespace macacox
