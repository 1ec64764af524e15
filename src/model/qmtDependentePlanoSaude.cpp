/*
 * Clears a health-plan dependant, checks birth dates and reshapes date and CPF text. A typed date
 * gets its century in ComSeculo and is then turned into year-month-day order, where comparing two
 * dates as numbers also compares them in time.
 */
#include "model/qmtDependentePlanoSaude.h"

#include <QDate>

namespace {

bool Bissexto(int ano)
{
    return ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0);
}

} // namespace

// The link to the holder is kept too.
void TqmtDependentePlanoSaude::Limpa()
{
    id_ = 0;
    valorPago_.Limpa();
    dependente_.Limpa();
    dataNascimento_.clear();
}

quint16 TqmtDependentePlanoSaude::ValidaDataNascimento(const QString &data, int anoReferencia,
                                                       const QString &dataEvento, bool situacaoEspecial)
{
    const QString d = DataParaAnoMesDia(ComSeculo(data));
    if (d.size() != 8)
        return 251;
    const QString textoAno = d.left(4);
    const QString mes = d.mid(4, 2);
    const QString dia = d.mid(6, 2);
    bool okAno = false;
    bool okMes = false;
    bool okDia = false;
    const int ano = textoAno.toInt(&okAno);
    const int numeroMes = mes.toInt(&okMes);
    const int numeroDia = dia.toInt(&okDia);
    if (!okAno || !okMes || !okDia)
        return 251;
    const bool bissexto = Bissexto(ano);
    // 29 February skips the calendar check so that a common year gets its own code: 29/02/2001
    // ends as 271, while 30/02/2001 is refused here with 251.
    const bool vinteNoveFevereiro = dia == QStringLiteral("29") && mes == QStringLiteral("02");
    if (!vinteNoveFevereiro) {
        // Years before 1900 are checked on a stand-in year of the same kind.
        const int anoTeste = ano >= 1900 ? ano : (bissexto ? 2000 : 2001);
        if (!QDate(anoTeste, numeroMes, numeroDia).isValid())
            return 251;
    }
    quint16 codigo = 0;
    if (ano <= 1850)
        return 250;
    // Provisional: the tests below may replace 265 with 250 or 264, but 271 needs a code still at
    // 0, so 29/02/1900 stays 265.
    if (ano <= 1900)
        codigo = 265;
    if (ano > anoReferencia) {
        codigo = 250;
    } else if (situacaoEspecial) {
        const QString evento = dataEvento.trimmed();
        // An empty event date or 30/12/1899 skips the comparison. Birth on 15/03/2013 with an
        // event on 10/03/2013 gives 20130310 < 20130315, hence 264; birth on the event day passes.
        if (!evento.isEmpty() && evento != QStringLiteral("30/12/1899")
            && DataParaAnoMesDia(RetiraBarras(evento)).toLongLong() < d.toLongLong())
            codigo = 264;
    }
    if (codigo == 0 && vinteNoveFevereiro && !bissexto)
        codigo = 271;
    return codigo;
}

QString TqmtDependentePlanoSaude::ComSeculo(const QString &data)
{
    const QString d = RetiraBarras(data);
    if (d.size() != 6)
        return d;
    bool ok = false;
    const int aa = d.mid(4, 2).toInt(&ok);
    if (!ok)
        return d;
    // "150310" becomes "15032010", and "150311" becomes "15031911".
    return d.left(4) + (aa <= 10 ? QStringLiteral("20") : QStringLiteral("19")) + d.mid(4, 2);
}

QString TqmtDependentePlanoSaude::RetiraBarras(const QString &texto)
{
    QString limpo = texto;
    limpo.remove(u'/');
    return limpo;
}

QString TqmtDependentePlanoSaude::AplicaBarras(const QString &texto)
{
    if (texto.size() != 8)
        return texto;
    return texto.left(2) + u'/' + texto.mid(2, 2) + u'/' + texto.mid(4);
}

QString TqmtDependentePlanoSaude::DataParaAnoMesDia(const QString &texto)
{
    const QString d = RetiraBarras(texto);
    // Shorter text gives a shorter result instead of failing, which is why ValidaDataNascimento
    // tests for eight characters.
    return d.mid(4, 4) + d.mid(2, 2) + d.left(2);
}

QString TqmtDependentePlanoSaude::AnoMesDiaParaData(const QString &texto)
{
    return texto.mid(6, 2) + texto.mid(4, 2) + texto.left(4);
}

QString TqmtDependentePlanoSaude::AplicaMascaraCpf(const QString &texto)
{
    if (texto.size() != 11)
        return texto;
    return texto.left(3) + u'.' + texto.mid(3, 3) + u'.' + texto.mid(6, 3) + u'-' + texto.mid(9);
}

QString TqmtDependentePlanoSaude::RetiraMascaraCpf(const QString &texto)
{
    QString limpo = texto;
    limpo.remove(u'-');
    limpo.remove(u'.');
    limpo.remove(u'/');
    return limpo;
}

bool TqmtDependentePlanoSaude::AcimaDe17Anos(const QString &data, int ano)
{
    // Only the years count: someone born on 31/12/1995 is already above 17 for the whole of 2013.
    return ano - data.left(4).toInt() > 17;
}
