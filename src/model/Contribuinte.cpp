/*
 * Checks, formats and stores CPF, CNPJ and judicial process numbers, together with the names that
 * belong to them. Static functions hold the rules for each kind and answer 0 or a message code;
 * the members strip the mask, pick the rule by the number's kind and then store, raise or report.
 * The kind is either set or read from the length of the unmasked text, so the mask has to go
 * before a kind is asked for. A taxpayer passes the kind of its number on to its name, which
 * decides whether person or company rules apply, so the number should be set before the name.
 */
#include "model/Contribuinte.h"

#include <QStringList>

#include "model/DigitoVerificador.h"

namespace {

// Takes ASCII digits only; QChar::isDigit would also let through the decimal digits of other
// scripts.
bool ehDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool ehLetraAscii(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Built once, on first use. An accented letter absent from this list, such as Ñ, counts as no
// letter and is refused in both person and company names.
const QString &acentuadas()
{
    static const QString s = QStringLiteral("ÀÁÂÃÇÉÊÍÓÔÕÚÜàáâãçéêíóôõúü");
    return s;
}

// Letters of the name rules: A-Z, a-z and the accented letters of a person's name.
bool ehLetra(QChar c)
{
    return ehLetraAscii(c) || acentuadas().contains(c);
}

bool conjuntoPessoa(QChar c)
{
    return c == u' ' || ehLetra(c);
}

// Everything a person's name may hold, plus digits and these signs. A sign outside the list, such
// as %, makes the name fail with 81.
bool conjuntoEmpresa(QChar c)
{
    static const QString extras = QStringLiteral("@`!&'()*+,-./:<>?_");
    return conjuntoPessoa(c) || ehDigito(c) || extras.contains(c);
}

// The company set as CaracteresInvalidos lists it: the backslash is not listed.
bool conjuntoEmpresaListagem(QChar c)
{
    return conjuntoEmpresa(c) || c == u'\\';
}

// 30/12/1899 is day zero of OLE Automation dates, so a date value of 0 written out as text also
// counts as no date.
bool dataVazia(const QString &data)
{
    const QString d = data.trimmed();
    return d.isEmpty() || d == QStringLiteral("30/12/1899");
}

} // namespace

// --- TNi -------------------------------------------------------------------

void TNi::RemoveMascara(QString &texto)
{
    texto.remove(QLatin1Char('-'));
    texto.remove(QLatin1Char('.'));
    texto.remove(QLatin1Char('/'));
}

// Works on an unmasked copy, because the branch is cut out by position: 12.345.678/0001-95 becomes
// 12345678000195, whose characters 8 to 11 are 0001. With matriz on, a valid number of another
// branch also gives an empty text.
QString TNi::FilialCnpj(const QString &texto, bool matriz)
{
    QString digitos = texto;
    RemoveMascara(digitos);
    if (TNiContribuinte::ValidaNi(digitos, TipoNiIndefinido, matriz, false) != 0)
        return QString();
    // A valid CPF or process number gets past the check above, since the kind was left to the
    // length; only a CNPJ has a branch.
    if (TNiContribuinte::TipoNi(digitos) != TipoNiCnpj)
        return QString();
    return digitos.mid(8, 4);
}

QString TNi::GetNiSemDV() const
{
    QString texto = ni_;
    RemoveDV(texto);
    return texto;
}

// The one place that fills both texts, so they cannot drift apart. Formata is virtual and works in
// place, hence the copy.
void TNi::Armazena(const QString &digitos)
{
    ni_ = digitos;
    QString formatado = digitos;
    Formata(formatado);
    niFormatado_ = formatado;
}

void TNi::SetNi(const QString &texto)
{
    QString digitos = texto;
    RemoveMascara(digitos);
    // Nothing is stored before this check, so a refused number leaves the previous one in place
    // and sends no notification.
    const quint16 codigo = Valida(digitos);
    if (codigo != 0) {
        QString formatado = digitos;
        TNiContribuinte::FormataNi(formatado);
        throw EContribuinteInvalido::Create(codigo, formatado, 0);
    }
    Armazena(digitos);
    Notifica();
}

void TNi::AtribuiNi(const QString &texto)
{
    QString digitos = texto;
    RemoveMascara(digitos);
    const quint16 codigo = Valida(digitos);
    // Storing comes before reporting because the error below quotes niFormatado_, which has to be
    // that of the new number.
    Armazena(digitos);
    Notifica();
    if (codigo != 0 && erros_)
        erros_->Adiciona(EContribuinteInvalido::Create(codigo, niFormatado_, 0));
}

void TNi::Limpa()
{
    ni_.clear();
    niFormatado_.clear();
    Notifica();
}

// When no check digits can be computed, CalculaDVs answers an empty text and the number goes on as
// it came, leaving SetNi to judge it. SetNi is virtual, so in a TContribuinte the name's kind
// follows as well.
void TNi::SetNiSemDV(const QString &texto)
{
    QString digitos = texto;
    RemoveMascara(digitos);
    SetNi(digitos + CalculaDVs(digitos));
}

void TNi::AtribuiNiSemDV(const QString &texto)
{
    QString digitos = texto;
    RemoveMascara(digitos);
    AtribuiNi(digitos + CalculaDVs(digitos));
}

// --- TCpf ------------------------------------------------------------------

void TCpf::RemoveDV(QString &texto) const
{
    RemoveMascara(texto);
    texto.truncate(9);
}

quint16 TCpf::Valida(const QString &texto) const
{
    return ValidaCpf(texto, AceitaVazio());
}

// Looks at the length only, so an invalid number of 11 characters is still masked and can be shown
// in an error message.
void TCpf::FormataCpf(QString &texto)
{
    if (texto.size() != 11)
        return;
    texto = texto.left(3) + u'.' + texto.mid(3, 3) + u'.' + texto.mid(6, 3) + u'-' + texto.mid(9, 2);
}

quint16 TCpf::ValidaCpf(const QString &texto, bool aceitaVazio)
{
    if (texto.isEmpty())
        return aceitaVazio ? 0 : 38;
    if (texto.size() != 11)
        return 35;
    const QString dvs = CalculaDV(texto.left(9));
    // CalculaDV answers an empty text when the first nine characters are not all digits, so
    // letters end here as 35.
    if (dvs.isEmpty() || texto.right(2) != dvs)
        return 35;
    // Numbers made of one repeated digit, such as 11111111111, satisfy the check digit sum and
    // have to be refused by name.
    if (texto == QStringLiteral("00000000191") || texto == QString(11, texto.at(0)))
        return 35;
    return 0;
}

QString TCpf::CalculaDV(const QString &texto)
{
    return dv::Calcula(texto, 9, 11);
}

quint16 TRespCnpj::Valida(const QString &texto) const
{
    return ValidaCpf(texto, AceitaVazio()) != 0 ? 192 : 0;
}

// --- TCnpj -----------------------------------------------------------------

void TCnpj::RemoveDV(QString &texto) const
{
    RemoveMascara(texto);
    texto.truncate(12);
}

quint16 TCnpj::Valida(const QString &texto) const
{
    return ValidaCnpj(texto, matriz_, AceitaVazio());
}

void TCnpj::FormataCnpj(QString &texto)
{
    if (texto.size() != 14)
        return;
    texto = texto.left(2) + u'.' + texto.mid(2, 3) + u'.' + texto.mid(5, 3) + u'/' + texto.mid(8, 4) + u'-'
        + texto.mid(12, 2);
}

quint16 TCnpj::ValidaCnpj(const QString &texto, bool matriz, bool aceitaVazio)
{
    if (texto.isEmpty())
        return aceitaVazio ? 0 : 39;
    if (texto.size() != 14)
        return 36;
    const QString raiz = texto.left(8);
    const QString filial = texto.mid(8, 4);
    if (filial == QStringLiteral("0000"))
        return 36;
    const QString dvs = CalculaDV(raiz + filial);
    if (dvs.isEmpty() || texto.right(2) != dvs)
        return 36;
    // Refuses roots of one repeated digit from 2 to 9, such as 22222222. Roots of eight zeros or
    // eight ones are let through.
    if (raiz.at(0) >= u'2' && raiz.at(0) <= u'9' && raiz == QString(8, raiz.at(0)))
        return 36;
    // Comes last, so 20 is only given for a number that is otherwise valid but belongs to another
    // branch.
    if (matriz && filial != QStringLiteral("0001"))
        return 20;
    return 0;
}

QString TCnpj::CalculaDV(const QString &texto)
{
    return dv::Calcula(texto, 12, 9);
}

// --- TNiProcesso -----------------------------------------------------------

quint16 TNiProcesso::ValidaProcesso(const QString &texto, bool aceitaVazio)
{
    if (texto.isEmpty())
        return aceitaVazio ? 0 : 40;
    // Text of zeros alone is caught before the counts below, which it would pass.
    if (dv::SoDigitos(texto) && texto.size() <= 20 && texto == QString(texto.size(), u'0'))
        return 37;
    int digitos = 0;
    int letras = 0;
    for (QChar c : texto) {
        if (ehDigito(c))
            ++digitos;
        else if (ehLetraAscii(c))
            ++letras;
        else
            return 173;
    }
    // Equal counts pass: AB12 has two of each and is accepted, while ABC12 has three letters to
    // two digits and gives 174.
    if (digitos < letras)
        return 174;
    // Length is judged last, so an overlong text with a foreign character answers 173 and not 37.
    return texto.size() <= 20 ? 0 : 37;
}

// --- TNiContribuinte -------------------------------------------------------

TNiContribuinte::TNiContribuinte(TCriacaoNi criacao)
{
    // Only the CNPJ forms fix the kind. A number created as a CPF keeps kind 1 until SetTipo
    // changes it, whatever the length of its text.
    switch (criacao) {
    case TCriacaoNi::Create:
        break;
    case TCriacaoNi::CreateCpf:
        tipo_ = TipoNiCpf;
        break;
    case TCriacaoNi::CreateCnpj:
        tipo_ = TipoNiCnpj;
        cnpjFixo_ = true;
        break;
    case TCriacaoNi::CreateCnpjMatriz:
        tipo_ = TipoNiCnpj;
        cnpjFixo_ = true;
        matriz_ = true;
        break;
    }
}

TNiContribuinte::TNiContribuinte(quint8 tipo)
    : tipo_(tipo)
{
}

// Expects the text without its mask. The lengths 9 and 12 are a CPF and a CNPJ still lacking their
// check digits; a text of 10 characters has no kind.
quint8 TNiContribuinte::TipoNi(const QString &texto)
{
    const qsizetype n = texto.size();
    if (n == 9 || n == 11)
        return TipoNiCpf;
    if (n >= 12 && n <= 14)
        return TipoNiCnpj;
    if (n >= 15 && n <= 20)
        return TipoNiProcesso;
    return TipoNiIndefinido;
}

void TNiContribuinte::FormataNi(QString &texto)
{
    switch (TipoNi(texto)) {
    case TipoNiCpf:
        TCpf::FormataCpf(texto);
        break;
    case TipoNiCnpj:
        TCnpj::FormataCnpj(texto);
        break;
    default:
        break;
    }
}

// The length only chooses the rule, which then makes its own check: 13 characters count as a CNPJ
// and fail there with 36, while 10 characters have no rule and give 34.
quint16 TNiContribuinte::ValidaNi(const QString &texto, quint8 tipo, bool matriz, bool aceitaVazio)
{
    if (tipo == TipoNiIndefinido)
        tipo = TipoNi(texto);
    switch (tipo) {
    case TipoNiCpf:
        return TCpf::ValidaCpf(texto, aceitaVazio);
    case TipoNiCnpj:
        return TCnpj::ValidaCnpj(texto, matriz, aceitaVazio);
    case TipoNiProcesso:
        return TNiProcesso::ValidaProcesso(texto, aceitaVazio);
    default:
        return 34;
    }
}

// For example 123456789 has 9 characters, so it is a CPF, gains 09 and comes out as
// 123.456.789-09. The mask is chosen after the digits are added, since the formatters need the
// full length.
QString TNiContribuinte::ComDVFormatado(const QString &semDV)
{
    const QString numero = semDV.trimmed();
    if (numero.isEmpty())
        return QString();
    QString completo = numero + CalculaDV(numero);
    FormataNi(completo);
    return completo;
}

QString TNiContribuinte::CalculaDV(const QString &texto)
{
    switch (TipoNi(texto)) {
    case TipoNiCpf:
        return TCpf::CalculaDV(texto);
    case TipoNiCnpj:
        return TCnpj::CalculaDV(texto);
    default:
        return QString();
    }
}

quint8 TNiContribuinte::TipoDoTexto(const QString &texto) const
{
    if (cnpjFixo_ && tipo_ != TipoNiProcesso)
        return TipoNiCnpj;
    // This writes the mutable tipo_ even though the method is const, so merely asking for Tipo()
    // while the number is empty drops a kind 2 that is not fixed. From then on the length decides:
    // 11 characters read as a CPF, 14 as a CNPJ again.
    if (tipo_ == TipoNiCnpj && texto.size() < 12)
        tipo_ = TipoNiIndefinido;
    return tipo_ != TipoNiIndefinido ? tipo_ : TipoNi(texto);
}

void TNiContribuinte::RemoveDV(QString &texto) const
{
    // The mask must go first: a formatted CPF such as 123.456.789-09 has 14 characters and would
    // otherwise be taken for a CNPJ by its length.
    RemoveMascara(texto);
    switch (TipoDoTexto(texto)) {
    case TipoNiCpf:
        texto.truncate(9);
        break;
    case TipoNiCnpj:
        texto.truncate(12);
        break;
    case TipoNiProcesso:
        texto.truncate(20);
        break;
    default:
        break;
    }
}

quint16 TNiContribuinte::Valida(const QString &texto) const
{
    switch (TipoDoTexto(texto)) {
    case TipoNiCpf:
        return TCpf::ValidaCpf(texto, AceitaVazio());
    case TipoNiCnpj:
        return TCnpj::ValidaCnpj(texto, matriz_, AceitaVazio());
    case TipoNiProcesso:
        return TNiProcesso::ValidaProcesso(texto, AceitaVazio());
    default:
        return texto.isEmpty() ? 41 : 34;
    }
}

void TNiContribuinte::Formata(QString &texto) const
{
    switch (TipoDoTexto(texto)) {
    case TipoNiCpf:
        TCpf::FormataCpf(texto);
        break;
    case TipoNiCnpj:
        TCnpj::FormataCnpj(texto);
        break;
    default:
        break;
    }
}

QString TNiContribuinte::CalculaDVs(const QString &texto) const
{
    switch (TipoDoTexto(texto)) {
    case TipoNiCpf:
        return TCpf::CalculaDV(texto);
    case TipoNiCnpj:
        return TCnpj::CalculaDV(texto);
    default:
        return QString();
    }
}

// A company can only lack its date (127). For other numbers the date and the event kind are
// checked separately, so kind 0 without a date adds two errors, 128 and then 130. Outside a
// special situation nothing is added.
void TNiContribuinte::VerificaEvento(TErros *erros, const QString &aQuemPertence, const QString &quemEh,
                                     quint8 objeto, const QString &dataEvento, qint16 tipoEvento,
                                     bool situacaoEspecial, const QString &anoCalendario) const
{
    Q_UNUSED(anoCalendario);
    if (!erros)
        return;
    auto pendencia = [&](quint16 codigo, const QString &argumento) {
        erros->Adiciona(ETipoDataEventoInvalida::CreatePendencia(codigo, argumento, TErro::Erro, TErro::BotaoOk, 0,
                                                                 aQuemPertence, quemEh, objeto));
    };
    const bool semData = dataVazia(dataEvento);
    // Goes by the length of the stored digits, not by the set kind, and so leaves tipo_ untouched.
    if (TipoNi(GetNi()) == TipoNiCnpj) {
        if (situacaoEspecial && semData)
            pendencia(127, QString());
        return;
    }
    if (situacaoEspecial && semData) {
        if (tipoEvento == 1)
            pendencia(129, QStringLiteral("encerramento de espólio"));
        else if (tipoEvento == 2)
            pendencia(129, QStringLiteral("saída definitiva do país"));
        else
            pendencia(128, QString());
    }
    if (situacaoEspecial && (tipoEvento == -1 || tipoEvento == 0))
        pendencia(130, QString());
}

// --- TNomeContribuinte -----------------------------------------------------

quint16 TNomeContribuinte::ValidaNome(QString &texto, quint8 tipo, bool aceitaVazio)
{
    if (aceitaVazio && texto.isEmpty())
        return 0;
    const bool empresa = tipo == TipoNiIndefinido || tipo == TipoNiCnpj;
    const bool pessoa = tipo == TipoNiCpf;
    if (!empresa && !pessoa)
        return 0;

    // The text is left trimmed and with single blanks whatever the outcome,
    // since the setters store it so; the first offending character decides.
    QString normal;
    quint16 codigo = 0;
    const QString aparado = TrimControle(texto);
    normal.reserve(aparado.size());
    for (QChar c : aparado) {
        // Only the first offending character sets the code, but the loop runs on so that the text
        // is normalised to its end.
        if (codigo == 0) {
            if (pessoa && ehDigito(c))
                codigo = 80;
            else if (pessoa ? !conjuntoPessoa(c) : !conjuntoEmpresa(c))
                codigo = 81;
        }
        if (c == u' ' && normal.endsWith(u' '))
            continue;
        normal += c;
    }
    texto = TrimControle(normal);
    if (codigo != 0)
        return codigo;

    // Needs four characters, blanks included, and at least one letter: 1234 gives 50 and 123A
    // passes. An empty name that is not accepted also ends here.
    if (empresa) {
        if (texto.size() < 4)
            return 50;
        for (QChar c : texto)
            if (ehLetra(c))
                return 0;
        return 50;
    }

    int naoBrancos = 0;
    for (QChar c : texto)
        if (c != u' ')
            ++naoBrancos;
    if (naoBrancos < 2)
        return 75;
    const QStringList partes = texto.split(u' ', Qt::SkipEmptyParts);
    if (partes.size() > 15)
        return 76;
    for (const QString &parte : partes) {
        if (parte.size() > 20)
            return 78;
        // Finds four equal characters in a row within a word, so Annna passes and Annnna gives 79.
        // Upper and lower case count as different.
        for (qsizetype i = 3; i < parte.size(); ++i)
            if (parte.at(i) == parte.at(i - 1) && parte.at(i) == parte.at(i - 2) && parte.at(i) == parte.at(i - 3))
                return 79;
    }
    return 0;
}

QString TNomeContribuinte::CaracteresInvalidos(QString &texto) const
{
    texto = TrimControle(texto);
    QString lista = QStringLiteral(" ");
    for (QChar c : texto) {
        const bool aceito = tipo_ == TipoNiCpf ? conjuntoPessoa(c) : conjuntoEmpresaListagem(c);
        if (!aceito) {
            lista += c;
            lista += u' ';
        }
    }
    return lista;
}

void TNomeContribuinte::SetTexto(const QString &texto)
{
    // Stays on after the call, so a later AtribuiNome also takes an empty name without reporting
    // it.
    SetAceitaVazio(true);
    QString normal = texto;
    const quint16 codigo = ValidaNome(normal, tipo_, true);
    // The general code 81 is swapped for one that fits the kind, and the message carries the
    // refused characters instead of the name. The copy is needed because CaracteresInvalidos trims
    // its argument.
    if (codigo == 81) {
        QString copia = texto;
        throw EContribuinteInvalido::Create(tipo_ == TipoNiCpf ? 82 : 83, CaracteresInvalidos(copia), 0);
    }
    if (codigo != 0)
        throw EContribuinteInvalido::Create(codigo, normal, 0);
    nome_ = normal;
    Notifica();
}

void TNomeContribuinte::AtribuiNome(const QString &texto)
{
    QString normal = texto;
    const quint16 codigo = ValidaNome(normal, tipo_, AceitaVazio());
    // The normalised name is stored even when it breaks a rule; the error is added only if a list
    // is linked.
    nome_ = normal;
    Notifica();
    if (codigo != 0 && erros_)
        erros_->Adiciona(EContribuinteInvalido::Create(codigo, normal, 0));
}

void TNomeContribuinte::Limpa()
{
    nome_.clear();
    Notifica();
}

// --- TContribuinte ---------------------------------------------------------

TContribuinte::TContribuinte(TCriacaoNi criacao)
    : TNiContribuinte(criacao)
    , nome_(TipoArmazenado())
{
}

TContribuinte::TContribuinte(quint8 tipo)
    : TNiContribuinte(tipo)
    , nome_(tipo)
{
}

void TContribuinte::SetNi(const QString &texto)
{
    // Raises on a refused number, and the name then keeps its former kind. The notification is
    // sent inside this call, before the name's kind changes; the stored name is not checked again
    // under the new rules.
    TNiContribuinte::SetNi(texto);
    nome_.SetTipo(Tipo());
}

void TContribuinte::AtribuiNi(const QString &texto)
{
    TNiContribuinte::AtribuiNi(texto);
    nome_.SetTipo(Tipo());
}

void TContribuinte::SetErros(TErros *erros)
{
    TNiContribuinte::SetErros(erros);
    nome_.SetErros(erros);
}

void TContribuinte::SetTipo(quint8 tipo)
{
    TNiContribuinte::SetTipo(tipo);
    nome_.SetTipo(tipo);
}

// Number and name each send their own notification, and the kinds are not reset here.
void TContribuinte::Limpa()
{
    TNiContribuinte::Limpa();
    nome_.Limpa();
}

bool TContribuinte::Alterado() const
{
    return TNiContribuinte::Alterado() || nome_.Alterado();
}

void TContribuinte::SetAlterado(bool alterado)
{
    TNiContribuinte::SetAlterado(alterado);
    nome_.SetAlterado(alterado);
}

quint16 TContribuinte::ValidaNi() const
{
    return ValidaNi(GetNi(), Tipo(), Matriz(), AceitaVazio());
}

quint16 TContribuinte::Valida() const
{
    const quint16 codigo = ValidaNi();
    if (codigo != 0)
        return codigo;
    // A copy, because ValidaNome normalises its argument and checking must not alter the stored
    // name.
    QString nome = nome_.Nome();
    return TNomeContribuinte::ValidaNome(nome, Tipo(), AceitaVazio());
}

void TContribuinte::VerificaNi(TErros *erros, const QString &aQuemPertence, const QString &quemEh,
                               quint8 objeto) const
{
    const quint16 codigo = ValidaNi();
    if (codigo != 0 && erros)
        erros->Adiciona(EContribuinteInvalido::CreatePendencia(codigo, GetNi(), TErro::Erro, TErro::BotaoOk, 0,
                                                               aQuemPertence, quemEh, objeto));
}

void TContribuinte::VerificaNome(TErros *erros, const QString &aQuemPertence, const QString &quemEh,
                                 quint8 objeto) const
{
    QString nome = nome_.Nome();
    const quint16 codigo = TNomeContribuinte::ValidaNome(nome, Tipo(), AceitaVazio());
    if (codigo != 0 && erros)
        erros->Adiciona(EContribuinteInvalido::CreatePendencia(codigo, nome_.Nome() + u' ' + GetNiFormatado(),
                                                               TErro::Erro, TErro::BotaoOk, 0, aQuemPertence,
                                                               quemEh, objeto));
}

// The number goes first, so that the other's name already has the right kind when it is checked.
// Failures are reported to the other's error list, not to this one's.
void TContribuinte::CopiaPara(TContribuinte &outro) const
{
    // An empty number is cleared instead of assigned, since AtribuiNi would check it and could
    // report it as missing. The qualified call clears the number alone; the virtual Limpa would
    // empty the name too.
    if (GetNiFormatado().isEmpty())
        outro.TNiContribuinte::Limpa();
    else
        outro.AtribuiNi(GetNiFormatado());
    if (nome_.Nome().isEmpty())
        outro.Nome().Limpa();
    else
        outro.Nome().AtribuiNome(nome_.Nome());
}
