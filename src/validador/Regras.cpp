/*
 * Checks the fields of an imported file against named rules and logs and counts each failure that
 * applies. A single shared table holds every rule's text and severity; an element registers rule
 * names, and Valida runs the matching methods over Valor in registration order. A failed rule goes
 * to Falha, which writes the log line, raises the error or warning count in TArquivoDados and
 * decides whether the element's later rules still run. Some rules also store their field in
 * TArquivoDados for others to read, so the country and the kinds of declarant and beneficiary must
 * be known before a revenue code is checked.
 */
#include "validador/Regras.h"

#include <algorithm>

#include <QDate>
#include <cassert>
#include <stdexcept>

#include "model/Contribuinte.h"
#include "model/Email.h"
#include "model/Erros.h"
#include "model/NumeroRecibo.h"
#include "model/RegistroAns.h"
#include "model/qmtNaturezaRra.h"
#include "platform/ui/MessageService.h"
#include "validador/ArquivoDados.h"

namespace {

// Must stand before the include below, whose kEntradas array is made of this type. CarregaRegras
// reads nome as Latin-1 and mensagem as UTF-8, so accented text belongs in mensagem.
struct TEntradaRegra {
    const char *nome;
    const char *mensagem;
};

#include "validador/TabelaRegras.inc"

// Rules whose severity drops from 2 to 1, which makes them warnings while the element's Categoria
// is 0. Each name must also be in kEntradas: CarregaRegras looks it up without a check, and an
// absent name would give index 0 and change the first rule instead.
const char *const kAvisos[] = {"RN_CPF_nao_informado_dependente",
                               "RN_Fonte_pagadora_PJ_Beneficiario_PJ_Valida",
                               "RN_Declarante_PJ_Beneficiario_PJ_Valida",
                               "RN_Relacao_Tabela_PJPJ",
                               "ER_ExisteRegistroPROCObrigatorio",
                               "ER_ExisteRegistroFCIObrigatorio",
                               "ER_ExisteRegistroRPDEObrigatorio",
                               "ER_ExisteRegistroOPSEObrigatorio",
                               "ER_MemoriaRegistro",
                               "ER_Data_do_Laudo_indevido",
                               "ER_Data_Nascimento_Valida",
                               "RN_Tamanho_Nome_advogado",
                               "RN_JaExisteRra",
                               "RN_NIF_Dispensa",
                               "RN_Justificativa_Dupla_NIF_Invalida",
                               "RN_Telefone_valido",
                               "RN_Valor_apos_encerramento"};

// An empty text passes, so callers that need content test for it themselves. Only ASCII 0 to 9
// count; a sign, a space or a digit of another script fails.
bool SoDigitos(const QString &texto)
{
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Characters 7-8, 5-6 and 1-4 of a YYYYMMDD text as a date (invalid when the
// parts are not numbers or make no date).
QDate DataAaaaMmDd(const QString &v)
{
    bool okD = false, okM = false, okA = false;
    const int d = v.mid(6, 2).toInt(&okD);
    const int m = v.mid(4, 2).toInt(&okM);
    const int a = v.left(4).toInt(&okA);
    // The year test also stops negative years, which toInt would accept. Seven characters are
    // enough: "2013115" splits into 2013, 11 and 5 and gives 5 November 2013. Anything past the
    // eighth character is ignored.
    if (!okD || !okM || !okA || a < 1 || v.size() < 7)
        return QDate();
    return QDate(a, m, d);
}

TArquivoDados &Dados()
{
    return TArquivoDados::Instancia();
}

} // namespace

// --- the rule table ---------------------------------------------------------------

TListaValidadores::TListaValidadores()
{
    CarregaRegras();
}

void TListaValidadores::CarregaRegras()
{
    for (const TEntradaRegra &e : kEntradas) {
        TRegraNegocio r;
        r.Nome = QString::fromLatin1(e.nome);
        r.Mensagem = QString::fromUtf8(e.mensagem);
        r.Severidade = 2;
        // The index is the size before the push, so this insert has to come before push_back. Keys
        // are lower case, which makes every lookup by name ignore case.
        indices_.insert(r.Nome.toLower(), int(regras_.size()));
        regras_.push_back(r);
    }
    // Reads indices_ directly because this runs inside the constructor: IndiceRegra would call
    // Instancia again while its static object is still being built.
    for (const char *aviso : kAvisos)
        regras_[size_t(indices_.value(QString::fromLatin1(aviso).toLower()))].Severidade = 1;
}

TListaValidadores &TListaValidadores::Instancia()
{
    static TListaValidadores instancia;
    return instancia;
}

// Gives -1 for an unknown name, which callers must test before they use the index.
int TListaValidadores::IndiceRegra(const QString &nome)
{
    return Instancia().indices_.value(nome.toLower(), -1);
}

// Hands out the shared entry itself, so a change made through the reference is seen by every
// element that uses the rule. The access is checked: -1 turns into a huge index and throws.
TRegraNegocio &TListaValidadores::Regra(int indice)
{
    return Instancia().regras_.at(size_t(indice));
}

int TListaValidadores::Quantidade()
{
    return int(Instancia().regras_.size());
}

// Replaces each %s, in order, with the next piece of `parametros`, split at semicolons. With
// "Campo %s: %s" and "A;B", the first search finds the semicolon at 1 and takes "A", the second
// starts at 2, finds none and takes the rest, "B"; the result is "Campo A: B.". The final period
// is left out when the text already ends in one or has a question mark anywhere.
QString TListaValidadores::FormataMensagem(const QString &mensagem, const QString &parametros)
{
    QString resultado;
    resultado.reserve(mensagem.size() + parametros.size());
    qsizetype posParametro = 0;
    bool restamArgumentos = true;
    for (qsizetype i = 0; i < mensagem.size(); ++i) {
        if (mensagem[i] == QLatin1Char('%') && i + 1 < mensagem.size() && mensagem[i + 1] == QLatin1Char('s')) {
            QString argumento;
            if (restamArgumentos) {
                const qsizetype fim = parametros.indexOf(QLatin1Char(';'), posParametro);
                if (fim < 0) {
                    argumento = parametros.mid(posParametro);
                    // The last piece has been used; without this flag a further %s would get the
                    // same piece again, since posParametro no longer moves.
                    restamArgumentos = false;
                } else {
                    argumento = parametros.mid(posParametro, fim - posParametro);
                    posParametro = fim + 1;
                }
            }
            if (!argumento.isEmpty()) {
                resultado += argumento;
                i += 1;
            } else {
                i += 2; // the placeholder and the character after it
            }
            continue;
        }
        resultado += mensagem[i];
    }
    if (!resultado.contains(QLatin1Char('?')) && !resultado.endsWith(QLatin1Char('.')))
        resultado += QLatin1Char('.');
    return resultado;
}

// Changes the text in the shared table, where it stays until the next change. Rules call it just
// before they return false, so that Falha, which reads the table afterwards, logs the specific
// reason. An unknown name is ignored.
void TListaValidadores::AlteraMensagem(const QString &nome, const QString &mensagem)
{
    const int i = IndiceRegra(nome);
    if (i >= 0)
        Regra(i).Mensagem = mensagem;
}

// --- running a rule -------------------------------------------------------------------

TMetodoRegra TRegras::BuscaMetodo(const QString &nome) const
{
    // Built once, at the first call. A new rule needs an entry here as well as in kEntradas: this
    // table gives the method, the other the text and severity. An unlisted name gives nullptr,
    // which ExecutaRegra reports to the user.
    static const QHash<QString, TMetodoRegra> metodos = {
        ZORV_REGRA(TRegras, RN_CPF_valido),
        ZORV_REGRA(TRegras, RN_CPF_valido_ou_branco),
        ZORV_REGRA(TRegras, RN_CNPJ_valido),
        ZORV_REGRA(TRegras, RN_Nome_valido),
        ZORV_REGRA(TRegras, RN_Nome_Empresarial_Valido),
        ZORV_REGRA(TRegras, RN_Correio_eletronico_valido),
        ZORV_REGRA(TRegras, RN_Numero_do_Recibo_Valido),
        ZORV_REGRA(TRegras, RN_Numero_do_Processo_Valido),
        ZORV_REGRA(TRegras, RN_Numero_do_Processo_Valido_RRA),
        ZORV_REGRA(TRegras, RN_Registro_ANS_valido),
        ZORV_REGRA(TRegras, ER_Natureza_RRA_Valida),
        ZORV_REGRA(TRegras, ER_Data_Valida),
        ZORV_REGRA(TRegras, RN_Data_de_Evento_Valida),
        ZORV_REGRA(TRegras, RN_Data_do_Laudo_Valida),
        ZORV_REGRA(TRegras, ER_Data_Inferior_do_Laudo_Valida),
        ZORV_REGRA(TRegras, ER_Data_Nascimento_Valida),
        ZORV_REGRA(TRegras, ER_Data_Nascimento_Valida_Intervalo),
        ZORV_REGRA(TRegras, RN_Data_Pagamento_valida),
        ZORV_REGRA(TRegras, RN_Declaracao_situacao_especial_valida),
        ZORV_REGRA(TRegras, RN_Declaracao_situacao_normal_valida),
        ZORV_REGRA(TRegras, RN_Relacao_dependencia_valida),
        ZORV_REGRA(TRegras, RN_Valor_pago_Titular_valido),
        ZORV_REGRA(TRegras, RN_Tipo_Advogado),
        ZORV_REGRA(TRegras, RN_Nome_remessa_valido),
        ZORV_REGRA(TRegras, RN_NIF_caracter_valido),
        ZORV_REGRA(TRegras, RN_Telefone_valido),
        ZORV_REGRA(TRegras, ER_Registro_Inf_Branco),
        ZORV_REGRA(TRegras, ER_ExisteBeneficiarioInf),
        ZORV_REGRA(TRegras, ER_ExisteRemessa),
        ZORV_REGRA(TRegras, RN_Codigo_de_pais_valido),
        ZORV_REGRA(TRegras, RN_Codigo_Receita_Valido),
        ZORV_REGRA(TRegras, RN_Codigo_Receita_Valido_Para_Pais),
        ZORV_REGRA(TRegras, Max_Erros_Avisos),
    };
    return metodos.value(nome, nullptr);
}

bool TRegras::ExecutaRegra(const QString &nome)
{
    TMetodoRegra metodo = nullptr;
    bool resolvido = false;
    return ExecutaRegra(nome, metodo, resolvido);
}

// The caller keeps `cache` and `resolvido` beside the rule, so the search by name is done once per
// registered rule. A failed search leaves `resolvido` false and is repeated on the next run.
bool TRegras::ExecutaRegra(const QString &nome, TMetodoRegra &cache, bool &resolvido)
{
    if (!resolvido) {
        cache = BuscaMetodo(nome.toLower());
        resolvido = cache != nullptr;
    }
    if (!cache) {
        MessageService::instance().show(QStringLiteral("Erro. Validador não implementado nesta classe ") + nome +
                                            QLatin1Char(' ') + QString::fromLatin1(NomeClasse()),
                                        QString(), 0);
        // Turns the element off, so Valida and ValidaRegra don't take this false for a bad field:
        // they ignore failures unless Habilitado is 1.
        Habilitado = 0;
        return false;
    }
    // Set only around the call, so that shared methods can learn under which name they run and
    // change that rule's message. It points at the caller's string, which must outlive the call.
    regraAtual_ = &nome;
    const bool passou = cache(*this);
    regraAtual_ = nullptr;
    return passou;
}

// --- elements ---------------------------------------------------------------------------

TPrimitivo::TPrimitivo(std::initializer_list<const char *> nomes)
{
    for (const char *n : nomes)
        RegistraRegra(QString::fromLatin1(n));
}

// Refuses a rule with no entry or an empty message at registration, so a mistyped name shows up
// when the element is built and not in the middle of a file. The order of registration is the
// order in which Valida runs the rules.
void TPrimitivo::RegistraRegra(const QString &nome)
{
    const int indice = TListaValidadores::IndiceRegra(nome);
    if (indice < 0 || TListaValidadores::Regra(indice).Mensagem.isEmpty())
        throw std::logic_error(("Validador " + nome + " sem descrição").toStdString());
    regras_.push_back({nome, indice, nullptr, false});
}

// Can be called once per element; a second call throws, even with the same value.
void TPrimitivo::DefineCategoria(quint8 categoria)
{
    if (categoriaDefinida_)
        throw std::logic_error("Já setada a categoria para o validador");
    categoriaDefinida_ = true;
    Categoria = categoria;
}

// Logs and counts one failure; true tells Valida to stop. Under Categoria 0 the rule's own
// severity decides: 1 counts a warning, keeps the element valid and lets the next rule run,
// anything else counts an error and stops. Categoria 1 counts every failure as a warning and other
// values count it as an error, but both stop and leave the element invalid.
bool TPrimitivo::Falha(int indice, bool &valido)
{
    const TRegraNegocio &entrada = TListaValidadores::Regra(indice);
    GravaMensagem(entrada);
    valido = false;
    TArquivoDados &dados = TArquivoDados::Instancia();
    if (Categoria == 0) {
        if (entrada.Severidade == 1) {
            dados.IncrementaAvisos();
            // Cannot hide an earlier error, because an error ends the loop in Valida before
            // another rule is tried.
            valido = true;
            return false;
        }
        dados.IncrementaErros();
        return true;
    }
    if (Categoria == 1)
        dados.IncrementaAvisos();
    else
        dados.IncrementaErros();
    return true;
}

void TPrimitivo::Valida()
{
    if (regras_.empty())
        throw std::logic_error(std::string("Falta Registrar Validador: ") + NomeClasse());
    bool valido = true;
    for (TRegraRegistrada &r : regras_) {
        // Habilitado is read after the rule has run, since the run itself may clear it. A disabled
        // element therefore still executes its rules, with whatever they store, but its failures
        // are neither logged nor counted.
        if (ExecutaRegra(r.nome, r.metodo, r.resolvido) || Habilitado != 1)
            continue;
        if (Falha(r.indice, valido))
            break;
    }
    Valido = valido;
}

// Runs one rule outside the registered list and keeps it in avulsas_, so that later calls reuse
// the method found. A name with no table entry is still run, but its failure has no effect. Unlike
// Valida, a failure clears Valido even when it is only a warning, and a pass leaves Valido as it
// was.
void TPrimitivo::ValidaRegra(const QString &nome)
{
    auto achada = std::find_if(avulsas_.begin(), avulsas_.end(), [&](const TRegraRegistrada &a) { return a.nome == nome; });
    TRegraRegistrada &r = achada != avulsas_.end()
                              ? *achada
                              : avulsas_.emplace_back(TRegraRegistrada{nome, TListaValidadores::IndiceRegra(nome), nullptr, false});
    if (ExecutaRegra(r.nome, r.metodo, r.resolvido) || Habilitado != 1 || r.indice < 0)
        return;
    bool valido = true;
    Falha(r.indice, valido);
    Valido = false;
}

void TPrimitivo::GravaMensagem(const TRegraNegocio &entrada)
{
    TArquivoDados &dados = TArquivoDados::Instancia();
    const QString mensagem = TListaValidadores::FormataMensagem(entrada.Mensagem, Parametros);
    const qint64 n = dados.LinhaAtual();
    QString numero = QString::number(n);
    // Pads the line number to two digits: 7 becomes "07", 123 stays as it is.
    if (n < 10)
        numero.prepend(QLatin1Char('0'));
    // The padded text is stored back, so the columns after it line up and later messages find it
    // already 17 characters wide.
    if (ContextoRegistro.size() < 17)
        ContextoRegistro = ContextoRegistro.leftJustified(17, QLatin1Char(' '));
    // Has to agree with the choice made in Falha, or a line labelled as a warning would be counted
    // as an error.
    const bool aviso = Categoria == 1 || (Categoria == 0 && entrada.Severidade == 1);
    QString linha = QStringLiteral("Linha: ") + numero + QLatin1Char(' ') + ContextoRegistro + QLatin1Char(' ') +
                    ContextoCampo + QLatin1Char(' ');
    if (!ContextoValor.isEmpty()) {
        linha += QStringLiteral("Valor: ") + ContextoValor + QStringLiteral("     ");
        // The value serves one message only. The next one shows XXXXX unless ContextoValor is
        // filled again.
        ContextoValor.clear();
    } else {
        linha += QStringLiteral("Valor: XXXXX     ");
    }
    linha += aviso ? QStringLiteral("Aviso: ") : QStringLiteral(" Erro: ");
    linha += mensagem;
    try {
        dados.GravaLog(linha);
    } catch (...) {
    }
}

// --- the checks every element publishes ------------------------------------------------------------

bool TRegras::RN_CPF_valido()
{
    // The validators return 0 for a good value. The code is kept in CodigoErro, so it describes
    // the last check that set it.
    CodigoErro = TCpf::ValidaCpf(Valor, false);
    return CodigoErro == 0;
}

bool TRegras::RN_CPF_valido_ou_branco()
{
    // Leaves before CodigoErro is set, so after a blank field it still holds the code of an
    // earlier check.
    if (Valor.trimmed().isEmpty())
        return true;
    CodigoErro = TCpf::ValidaCpf(Valor, false);
    return CodigoErro == 0;
}

bool TRegras::RN_CNPJ_valido()
{
    CodigoErro = TCnpj::ValidaCnpj(Valor, false, false);
    if (CodigoErro == 0)
        return true;
    // Tells a missing CNPJ from a wrong one. The text is set on every failure, because the table
    // still holds whatever the previous failure left there.
    TListaValidadores::AlteraMensagem(QStringLiteral("RN_CNPJ_valido"),
                                      Valor.isEmpty() ? QStringLiteral("Campo obrigatório e não informado")
                                                      : QStringLiteral("CNPJ inválido"));
    return false;
}

bool TRegras::RN_Nome_valido()
{
    // Works on a copy, so Valor stays as read whatever ValidaNome does with its argument.
    QString texto = Valor;
    CodigoErro = TNomeContribuinte::ValidaNome(texto, TipoNiCpf, true);
    return CodigoErro == 0;
}

bool TRegras::RN_Nome_Empresarial_Valido()
{
    QString texto = Valor;
    CodigoErro = TNomeContribuinte::ValidaNome(texto, TipoNiCnpj, true);
    return CodigoErro == 0;
}

bool TRegras::RN_Correio_eletronico_valido()
{
    const QString texto = Valor.trimmed();
    if (texto.isEmpty())
        return true;
    TEmail email;
    return email.Valida(texto) == 0;
}

bool TRegras::RN_Numero_do_Recibo_Valido()
{
    if (Valor.trimmed().isEmpty())
        return true;
    // The length is taken from the trimmed text but the digits from the raw one, so twelve digits
    // with a space around them fail.
    return Valor.trimmed().size() == 12 && SoDigitos(Valor) && TNumeroRecibo::Valida(Valor) == 0;
}

bool TRegras::RN_Numero_do_Processo_Valido()
{
    CodigoErro = TNiProcesso::ValidaProcesso(Valor, false);
    if (CodigoErro == 0)
        return true;
    // Uses the name under which the rule is running, and the catalogue text of the code replaces
    // the table's message.
    TListaValidadores::AlteraMensagem(RegraAtual(), TErro::TextoMensagem(CodigoErro));
    return false;
}

bool TRegras::RN_Numero_do_Processo_Valido_RRA()
{
    // Differs from the rule above in two ways: an empty field passes, and the message stays the
    // one in the table.
    return Valor.isEmpty() || TNiProcesso::ValidaProcesso(Valor, false) == 0;
}

bool TRegras::RN_Registro_ANS_valido()
{
    CodigoErro = TRegistroAns::Valida(Valor);
    if (CodigoErro == 0)
        return true;
    TListaValidadores::AlteraMensagem(RegraAtual(), TErro::TextoMensagem(CodigoErro));
    return false;
}

bool TRegras::ER_Natureza_RRA_Valida()
{
    CodigoErro = TNaturezaRra::Valida(Valor);
    if (CodigoErro == 0)
        return true;
    TListaValidadores::AlteraMensagem(RegraAtual(), TErro::TextoMensagem(CodigoErro));
    return false;
}

bool TRegras::ER_Data_Valida()
{
    if (Valor.isEmpty())
        return true;
    // Digits are tested first because toInt would also accept signs and blanks inside the parts.
    return SoDigitos(Valor) && DataAaaaMmDd(Valor).isValid();
}

bool TRegras::RN_Data_de_Evento_Valida()
{
    if (Valor.isEmpty())
        return true;
    const QString ano = Dados().AnoCalendario;
    // Compares texts, which works because YYYYMMDD sorts by date. For 2013 the value must be above
    // "20130000" and at most "20131231"; whether the day exists in the calendar is left to
    // ER_Data_Valida.
    return ano + QStringLiteral("0000") < Valor && Valor <= ano + QStringLiteral("1231");
}

bool TRegras::RN_Data_do_Laudo_Valida()
{
    // Only the upper limit is tested: any earlier year passes here, and
    // ER_Data_Inferior_do_Laudo_Valida holds the lower limit.
    return Valor.isEmpty() || Valor <= Dados().AnoCalendario + QStringLiteral("1231");
}

bool TRegras::ER_Data_Inferior_do_Laudo_Valida()
{
    return Valor.isEmpty() || Valor >= QLatin1String("18991231");
}

bool TRegras::ER_Data_Nascimento_Valida()
{
    const QString dia = Valor.mid(6, 2), mes = Valor.mid(4, 2), ano = Valor.left(4);
    if ((dia + mes + ano).isEmpty())
        return true;
    bool okD = false, okM = false, okA = false;
    dia.toInt(&okD);
    mes.toInt(&okM);
    const int a = ano.toInt(&okA);
    if (!okD || !okM || !okA)
        return false;
    // "20120229" passes and "20130229" fails, as 2013 is not a leap year. The rule is in kAvisos,
    // so under Categoria 0 a failure is only a warning.
    if (dia == QLatin1String("29") && mes == QLatin1String("02"))
        return QDate::isLeapYear(a) && a != 0;
    return true;
}

bool TRegras::ER_Data_Nascimento_Valida_Intervalo()
{
    // Both ends are included, from 1 January 1851 to the last day of the calendar year.
    return Valor.isEmpty() ||
           (QLatin1String("18510101") <= Valor && Valor <= Dados().AnoCalendario + QStringLiteral("1231"));
}

bool TRegras::RN_Data_Pagamento_valida()
{
    if (Valor.isEmpty())
        return true;
    return DataAaaaMmDd(Valor).isValid() && Valor.left(4) == Dados().AnoCalendario;
}

bool TRegras::RN_Declaracao_situacao_especial_valida()
{
    // "S" needs calendar year 2013 or later and the next rule allows "N" up to 2013, so in 2013
    // both are accepted. Other values pass both rules. Comparing years as text works for four
    // digits.
    return Valor.toUpper() != QLatin1String("S") || Dados().AnoCalendario >= QLatin1String("2013");
}

bool TRegras::RN_Declaracao_situacao_normal_valida()
{
    return Valor.toUpper() != QLatin1String("N") || Dados().AnoCalendario <= QLatin1String("2013");
}

bool TRegras::RN_Relacao_dependencia_valida()
{
    return Valor.isEmpty() || Valor == QLatin1String("03") || Valor == QLatin1String("04") ||
           Valor == QLatin1String("06") || Valor == QLatin1String("08") || Valor == QLatin1String("10");
}

bool TRegras::RN_Valor_pago_Titular_valido()
{
    return true;
}

// Never fails; it runs as a rule to keep the kind in TArquivoDados. Any value but "1" and "2"
// resets it to 0, so the kind of an earlier line doesn't linger.
bool TRegras::RN_Tipo_Advogado()
{
    Dados().TipoAdvogado = Valor == QLatin1String("1") ? 1 : Valor == QLatin1String("2") ? 2 : 0;
    return true;
}

bool TRegras::RN_Nome_remessa_valido()
{
    // The blank test is needed beside SoDigitos, and a name made only of digits is refused.
    return !Valor.trimmed().isEmpty() && !SoDigitos(Valor);
}

bool TRegras::RN_NIF_caracter_valido()
{
    for (QChar c : std::as_const(Valor))
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    return true;
}

bool TRegras::RN_Telefone_valido()
{
    return Valor.isEmpty() || Valor.size() == 8 || Valor.size() == 9;
}

bool TRegras::ER_Registro_Inf_Branco()
{
    return !Valor.trimmed().isEmpty();
}

bool TRegras::ER_ExisteBeneficiarioInf()
{
    return Dados().BeneficiarioInfExiste;
}

bool TRegras::ER_ExisteRemessa()
{
    // Passes while the flag is false, the reverse of the check above: here it is existence that
    // fails.
    return !Dados().RemessaExiste;
}

bool TRegras::RN_Codigo_de_pais_valido()
{
    TArquivoDados &d = Dados();
    // Stored before any check, even when the value is bad, because ChecaCodigoRemessa compares the
    // revenue code with it later.
    d.PaisRemessa = Valor;
    bool ok = false;
    const int codigo = Valor.toInt(&ok);
    if (!ok)
        return true; // a country that is no number is refused by the field's own checks
    return d.Consulta().PaisExiste(codigo);
}

namespace {

// The first finding of the revenue-code check of a payment abroad: 0 when
// none, else the catalogue code (208 unknown or not allowed, 69 nature of the
// declarant, 67/68 kind of beneficiary, 312 not allowed for the country).
quint16 ChecaCodigoRemessa(TArquivoDados &d, const QString &codigo)
{
    TCodigoRetencao c;
    if (!d.Consulta().BuscaCodigoRemessa(codigo, c) || c.GetCodigo().isEmpty())
        return 208;
    // The nature is compared only once the kind of declarant is known; with TipoNiDeclaracao 0 the
    // check moves on.
    if (d.TipoNiDeclaracao != 0 && !c.NatDeclarante.contains(QString::number(d.Natureza)))
        return 69;
    if (!d.AdministradorFundoDeclaracao && c.GetAnexo() == QLatin1String("S"))
        return 208;
    const QString letra = d.TipoNiRemessa == 1 ? QStringLiteral("F") : d.TipoNiRemessa == 2 ? QStringLiteral("J")
                                                                                           : QString();
    const QString tipo = c.GetPfPjAmbos();
    // "A" accepts either kind. With TipoNiRemessa 2 the letter is "J", so a code for "F" gives 68;
    // with 1 the letter is "F" and a code for "J" gives 67.
    if (tipo != letra && tipo != QLatin1String("A"))
        return tipo == QLatin1String("J") ? 67 : 68;
    // Comes last, so 312 means that everything else about the code was accepted. The two rules
    // below rely on that to split the findings between them.
    if (codigo == QLatin1String("0610") && d.PaisRemessa.toInt() != 586)
        return 312;
    return 0;
}

} // namespace

bool TRegras::RN_Codigo_Receita_Valido()
{
    TArquivoDados &d = Dados();
    d.CodigoRetencaoRemessa = Valor;
    const quint16 erro = ChecaCodigoRemessa(d, Valor);
    // 312 passes here because RN_Codigo_Receita_Valido_Para_Pais reports it; otherwise one bad
    // code could be logged twice.
    if (erro == 0 || erro == 312)
        return true;
    TListaValidadores::AlteraMensagem(RegraAtual(), TErro::TextoMensagem(erro));
    return false;
}

bool TRegras::RN_Codigo_Receita_Valido_Para_Pais()
{
    TArquivoDados &d = Dados();
    const quint16 erro = ChecaCodigoRemessa(d, Valor);
    // Looks only for the country finding, the one RN_Codigo_Receita_Valido lets through. Any other
    // code passes, since that rule already fails on it.
    if (erro != 312)
        return true;
    TListaValidadores::AlteraMensagem(RegraAtual(), TErro::TextoMensagem(erro));
    return false;
}

// 4999 errors still pass; from 5000 on the rule fails and records stop reason 2. QtdErros alone is
// tested, whatever the name says about warnings.
bool TRegras::Max_Erros_Avisos()
{
    TArquivoDados &d = Dados();
    if (d.QtdErros < 5000)
        return true;
    d.DefineMotivoParada(2);
    return false;
}
