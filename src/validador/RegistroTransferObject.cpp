/*
 * Turns the lines of a declaration into inputs of stored procedures and runs those procedures, one
 * object per slot of a dispatcher. Lines reach the object of the current slot through
 * CarregaLinha, NovoObjeto tells when a line starts another object, and Grava writes what has been
 * gathered. The objects share a TDataAccess, which carries the generated keys and the current
 * revenue code from parent to child, and the run state in TArquivoDados, which holds flags,
 * counters and the standing answer to duplicates. Children copy the parent's key while their lines
 * are loaded, so a parent has to be written before the first line of its children is loaded.
 */
#include "validador/RegistroTransferObject.h"

#include <limits>
#include <tuple>
#include <vector>

#include "database/LinhaItem.h"
#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/ZorvItem.h"
#include "validador/ArquivoDados.h"
#include "validador/ItemConflito.h"

namespace transferencia {

// Digits only, blanks around them allowed; anything else (a sign, a
// separator, a number too large) reads as 0. Read in place: a large file
// brings millions of amounts.
qint64 Centavos(const QString &campo)
{
    // The view trims without copying the text. Empty or blank text runs through no digit and gives
    // 0, the same result as unreadable text, so a caller that must tell blank from zero has to
    // test the field itself.
    const QStringView t = QStringView(campo).trimmed();
    qint64 v = 0;
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9')
            return 0;
        // Tests before multiplying, because signed overflow is undefined. With v =
        // 922337203685477580, a next digit of 7 still fits and gives the largest qint64, while an
        // 8 makes the right side 922337203685477579 and the whole field reads as 0.
        if (v > (std::numeric_limits<qint64>::max() - (u - u'0')) / 10)
            return 0;
        v = v * 10 + (u - u'0');
    }
    return v;
}

fb::Value Valor(const QString &campo)
{
    // The amount stays an integer with a scale of two, so no floating point rounding comes in:
    // "12345" stands for 123.45.
    return fb::Value::scaled(Centavos(campo), 2);
}

fb::Value Decimos(const QString &campo)
{
    // One decimal place instead of two: "25" stands for 2.5. It serves the month counts of
    // accumulated income.
    return fb::Value::scaled(Centavos(campo), 1);
}

fb::Value Data(const QString &campo)
{
    // Text that is not a real calendar date, such as "20230230", gives an invalid QDate and
    // therefore an empty value, so neither a wrong date nor an error reaches the procedure.
    const QDate d = QDate::fromString(campo.trimmed(), QStringLiteral("yyyyMMdd"));
    return d.isValid() ? fb::Value(d) : fb::Value();
}

} // namespace transferencia

using namespace transferencia;

namespace {

// Sets an input when the procedure has it (the catalogue's and the
// declaration's header procedures differ in a few inputs).
void Define(fb::StoredProc *p, const QString &nome, const fb::Value &v)
{
    // An input the procedure does not have is skipped without any sign, so a misspelt name here is
    // lost silently. The comparison ignores case, and a null procedure is accepted.
    if (p && p->inputNames().contains(nome, Qt::CaseInsensitive))
        p->setParam(nome, v);
}

// --- slot 0: header, responsible person, declarant ------------------------------------
class TRegistroZorv : public TRegistroTransferObject {
public:
    // The same procedure is prepared twice, Principal for the declaration and Segundo for the
    // catalogue. SegundoPendente is raised here and nowhere else in the class, so the catalogue
    // row is written once in the life of the object, however many times Grava runs.
    TRegistroZorv(TDataAccess *d, TTipos t) : TRegistroTransferObject(d, t)
    {
        Dados->Confirma();
        Principal = Dados->PreparaProcedure(QStringLiteral("INCLUI_ATU_ZORV"));
        Segundo = Dados->PreparaProcedure(QStringLiteral("INCLUI_ATU_ZORV"), true);
        SegundoPendente = true;
        ReiniciaParametros();
    }

    // Gives one value to both procedures. Inputs that exist on one side, or that differ between
    // the two, go through Define directly.
    void Ambos(const QString &nome, const fb::Value &v)
    {
        Define(Principal.get(), nome, v);
        Define(Segundo.get(), nome, v);
    }

    void CarregaLinha(const TLinhaI &l) override
    {
        const TArquivoDados &a = TArquivoDados::Instancia();
        fb::StoredProc *dec = Principal.get();
        fb::StoredProc *cat = Segundo.get();
        switch (l.TipoRegistro()) {
        case RZORV:
            // The header line starts from empty inputs, so nothing of an earlier header stays in
            // fields that the following lines leave unset. It must therefore come before the
            // responsible person and the declarant, whose values it would otherwise erase.
            ReiniciaParametros();
            // Source key 1 is the starting parent. It holds until a fund, a process or a payment
            // abroad is written and puts its own key in ChavePai.
            Dados->ChavePai = 1;
            Ambos(QStringLiteral("AN_RETENCA"), a.AnoCalendario);
            // "S" in either case becomes "R"; whatever else the field holds, blank included,
            // becomes "O".
            Ambos(QStringLiteral("IN_RETIFIC"), l.Campo(3).toUpper() == QLatin1String("S") ? "R" : "O");
            Define(dec, QStringLiteral("IN_TIPO"), 0);
            Ambos(QStringLiteral("NR_RECIBO"), l.Campo(4));
            // The catalogue key starts empty and stays so for a new declaration; Grava fills it
            // when the declaration already exists.
            Define(cat, QStringLiteral("ZORV_DK"), fb::Value());
            break;
        case RESPO:
            // The database keeps the number without its two check digits: a CPF of 11 digits is
            // cut to 9, and a CNPJ of 14 to 12 further down. "12345678909" is stored as
            // "123456789".
            Ambos(QStringLiteral("RESP_PF"), l.Campo(1).left(9));
            // The declaration gets the name trimmed and the catalogue gets it as it stands in the
            // line, which is why the name does not go through Ambos.
            Define(dec, QStringLiteral("NM_RESP"), l.Campo(2).trimmed());
            Define(cat, QStringLiteral("NM_RESP"), l.Campo(2));
            Ambos(QStringLiteral("ED_DDD"), l.Campo(3));
            Ambos(QStringLiteral("ED_TELEFONE"), l.Campo(4));
            Ambos(QStringLiteral("ED_RAMAL"), l.Campo(5));
            Ambos(QStringLiteral("ED_FAX"), l.Campo(6));
            Ambos(QStringLiteral("ED_EMAIL"), l.Campo(7));
            Ambos(QStringLiteral("NR_DISQUETES"), 0);
            Ambos(QStringLiteral("NR_ESTABES"), 0);
            Ambos(QStringLiteral("IN_LUCDIV"), "N");
            Ambos(QStringLiteral("IN_PAGTITMIC"), "N");
            break;
        case DECPF:
            Ambos(QStringLiteral("IN_PF_PJ"), "1");
            Ambos(QStringLiteral("NR_PF_PJ"), l.Campo(1).left(9));
            Define(dec, QStringLiteral("NM_NM_EMPR"), l.Campo(2).trimmed());
            Define(cat, QStringLiteral("NM_NM_EMPR"), l.Campo(2));
            // A person's line carries no nature, so a fixed 9 is stored; for a company the value
            // comes from field 3.
            Ambos(QStringLiteral("IN_NATUREZADECLAR"), 9);
            Ambos(QStringLiteral("IN_REMESSA"), a.IndNaoResidentes ? "S" : "N");
            // The event date is set only in a special situation and with a filled field. Otherwise
            // the input keeps the empty value it got on the header line.
            if (a.IndSituacaoEspecial && !l.Campo(7).isEmpty())
                Ambos(QStringLiteral("DATA_EVENTO"), Data(l.Campo(7)));
            Ambos(QStringLiteral("IN_ENCERRA"), a.IndSituacaoEspecial ? 1 : 0);
            if (a.IndSituacaoEspecial)
                Ambos(QStringLiteral("TIPO_EVENTO"), int(Centavos(l.Campo(8))));
            Ambos(QStringLiteral("IN_PLANOSAUDE"), a.IndPlanoSaude ? 1 : 0);
            Ambos(QStringLiteral("IN_SERVICONOTARIAL"), a.IndTitularCartorio ? 1 : 0);
            // The inputs from here to IN_COPA have no source in a person's line. They get fixed
            // values, so that the row is as complete as a company's.
            Ambos(QStringLiteral("IN_GERACAO"), "0");
            Ambos(QStringLiteral("RESP_NO_CNPJ"), QString());
            Ambos(QStringLiteral("IN_OSTENSIVO"), "N");
            Ambos(QStringLiteral("IN_ADVOGADO"), 0);
            Ambos(QStringLiteral("IN_ADM_FC"), 0);
            Ambos(QStringLiteral("IN_COPA"), 0);
            Define(cat, QStringLiteral("ARQUIVO"), a.ArquivoBanco);
            break;
        case DECPJ:
            Ambos(QStringLiteral("IN_PF_PJ"), "2");
            Ambos(QStringLiteral("NR_PF_PJ"), l.Campo(1).left(12));
            Define(dec, QStringLiteral("NM_NM_EMPR"), l.Campo(2).trimmed());
            Define(cat, QStringLiteral("NM_NM_EMPR"), l.Campo(2));
            Ambos(QStringLiteral("IN_NATUREZADECLAR"), int(Centavos(l.Campo(3))));
            Ambos(QStringLiteral("RESP_NO_CNPJ"), l.Campo(4).left(9));
            Ambos(QStringLiteral("IN_OSTENSIVO"), a.IndSocioOstensivo ? "S" : "N");
            Define(cat, QStringLiteral("SCP"), a.IndSocioOstensivo ? "V" : "F");
            Ambos(QStringLiteral("IN_ADVOGADO"), a.IndDepositario ? 1 : 0);
            Ambos(QStringLiteral("IN_ADM_FC"), a.IndAdministradorFundo ? 1 : 0);
            Ambos(QStringLiteral("IN_REMESSA"), a.IndNaoResidentes ? "S" : "N");
            // The company's event date is taken from the run state, not from this line, so it must
            // have been set there before the line is loaded. An invalid date leaves the input
            // empty.
            if (a.IndSituacaoEspecial && a.DataEvento.isValid())
                Ambos(QStringLiteral("DATA_EVENTO"), a.DataEvento);
            Ambos(QStringLiteral("IN_ENCERRA"), a.IndSituacaoEspecial ? 1 : 0);
            Ambos(QStringLiteral("IN_PLANOSAUDE"), a.IndPlanoSaude ? 1 : 0);
            Ambos(QStringLiteral("IN_COPA"), a.IndCopa ? 1 : 0);
            Ambos(QStringLiteral("IN_SERVICONOTARIAL"), 0);
            Ambos(QStringLiteral("IN_GERACAO"), "0");
            Ambos(QStringLiteral("TIPO_EVENTO"), 0);
            Define(cat, QStringLiteral("ARQUIVO"), a.ArquivoBanco);
            break;
        default:
            break;
        }
    }

    // Writes the catalogue row first and the declaration's header after it. The lookup reads its
    // search values back from Segundo's inputs, so the header and declarant lines must have been
    // loaded by then.
    bool Grava() override
    {
        const TArquivoDados &a = TArquivoDados::Instancia();
        // For a declaration that already exists, the key of its catalogue row is looked up by kind
        // of person, number and year, and handed to the procedure. The query runs in a short
        // transaction of its own, apart from the one that writes the row.
        if (SegundoPendente && a.DeclaracaoExistente && Segundo) {
            int chave = 0;
            try {
                fb::Transaction t(Segundo->database());
                t.start();
                fb::Statement q(Segundo->database(), &t);
                q.setSql(QStringLiteral("SELECT ZORV_DK from ZORVS WHERE IN_PF_PJ = :IN_PF_PJ\n"
                                        "AND NR_PF_PJ = :NR_PF_PJ\nAND AN_RETENCA = :AN_RETENCA"));
                q.setParam(QStringLiteral("IN_PF_PJ"), Segundo->param(QStringLiteral("IN_PF_PJ")).asInt());
                q.setParam(QStringLiteral("NR_PF_PJ"), Segundo->param(QStringLiteral("NR_PF_PJ")));
                q.setParam(QStringLiteral("AN_RETENCA"), Segundo->param(QStringLiteral("AN_RETENCA")));
                q.open();
                if (!q.eof())
                    chave = q.field(0).asInt();
                q.close();
                t.end();
            } catch (const fb::Error &) {
                // A failed lookup does not stop the run: the key becomes 0, as when no row
                // matches, and the catalogue procedure is still called.
                chave = 0;
            }
            Segundo->setParam(QStringLiteral("ZORV_DK"), chave);
        }
        // The catalogue row: a failure to write or commit it stops the run
        // (the declaration would be missing from the list of declarations).
        // It is committed with the run, right after the file.
        if (SegundoPendente) {
            if (!Dados->Executa(Segundo.get()))
                return false;
            // The transaction is handed over uncommitted. The flag falls only after a successful
            // write, so a failed attempt remains pending.
            Dados->CatalogoPendente = Segundo->transaction();
            SegundoPendente = false;
        }
        if (!Dados->Executa(Principal.get()))
            return false;
        return Dados->Confirma();
    }
};

// --- slot 18: beneficiary item ------------------------------------------------------------
class TRegistroZorvItem : public TRegistroTransferObject {
public:
    // Groups of 13 periods in the order of the item's value columns.
    enum { GRend, GDed, GPo, GPp, GDp, GPa, GRet, GMol, QtdGrupos };
    // Groups of the court-suspended row, laid out like those of the item. The order is part of the
    // data: PassaValores sends position i to the input VL_RENDIME_JAN + i, so moving a name here
    // moves amounts to other columns. JPo is 2, so its March amount sits at 2 * 13 + 2 = 28.
    enum { JRend, JDed, JPo, JPp, JDp, JPa, JRet, JDep, JAtual, JAnterior, QtdJud };
    // Groups of the exempt row, bound in the same way to the inputs that start at VL_RIP65_JAN.
    enum { I65, IBolsa, IDac, IPdv, IAp, ICopa, QtdIsentos };

    // One item may need three rows: the item itself, the court-suspended values and the exempt
    // values. The last two are written only when a line of their kind has raised its pending flag.
    TRegistroZorvItem(TDataAccess *d, TTipos t) : TRegistroTransferObject(d, t)
    {
        Principal = Dados->PreparaProcedure(QStringLiteral("INCLUI_ATU_ZORV_ITEM"));
        Segundo = Dados->PreparaProcedure(QStringLiteral("INCLUI_ATU_JUDICIAL"));
        Terceiro = Dados->PreparaProcedure(QStringLiteral("INCLUI_ATU_ISENTO"));
        Limpa();
    }

    // Brings the object back to an item without lines. The arrays must be zeroed because a line
    // type absent from the next item leaves its group untouched, and the previous beneficiary's
    // amounts would be written again. Grava calls it on its successful exits; after a failure the
    // gathered values stay.
    void Limpa()
    {
        ReiniciaParametros();
        valores_.fill(0);
        judiciais_.fill(0);
        isentos_.fill(0);
        anualOutro_ = anualLucros_ = anualTitular_ = 0;
        descricaoOutro_.clear();
        SegundoPendente = TerceiroPendente = false;
        conflito_ = TConflitoItem();
        if (Principal)
            Principal->setParam(EntradaItem::ZORV_ITEM_DK, fb::Value());
    }

    // The months read: up to the event's month, and always the 13th salary.
    static int Meses()
    {
        // An event in months 1 to 11 limits the reading, while 0, 12 or any other value means the
        // full year. With MesEvento 5, January to May are read, and the 13th salary with them.
        const quint8 m = TArquivoDados::Instancia().MesEvento;
        return m >= 1 && m <= 11 ? m : 12;
    }

    // Stores field p of the line at grupo * 13 + p - 1 and, when somaEm is given, adds it to that
    // group too. If March is 1000 in an RTPO line and 500 in an RTPP line, positions 28 and 41 get
    // those values and position 15, March of GDed, gets 1500. The detail is overwritten but the
    // sum accumulates, so a line type may be loaded only once per item.
    template <size_t N> static void Le(std::array<qint64, N> &v, int grupo, const TLinhaI &l, int somaEm = -1)
    {
        const int n = Meses();
        for (int p = 1; p <= 13; ++p) {
            // Months after the event are passed over even if the line has amounts for them, and
            // their cells keep the zero set by Limpa. Period 13 is never cut.
            if (p <= 12 && p > n)
                continue;
            const qint64 c = Centavos(l.Campo(p));
            v[size_t(grupo * 13 + p - 1)] = c;
            if (somaEm >= 0)
                v[size_t(somaEm * 13 + p - 1)] += c;
        }
    }

    // A beneficiary line sets who the item belongs to and returns. The other lines gather amounts
    // in the arrays and raise the pending flags, and nothing reaches the value inputs until
    // PassaValores.
    void CarregaLinha(const TLinhaI &l) override
    {
        TArquivoDados &a = TArquivoDados::Instancia();
        const int t = l.TipoRegistro();
        if (t == BPFDEC || t == BPJDEC || t == BPFFCI || t == BPJFCI || t == BPFPROC || t == BPJPROC) {
            const bool pf = t == BPFDEC || t == BPFFCI || t == BPFPROC;
            fb::StoredProc *p = Principal.get();
            if (!p)
                return;
            // The standing answer to duplicates, where 0 means that none has been given. It is
            // copied when the line is loaded, so an answer given "for all" applies from the next
            // beneficiary line on.
            p->setParam(EntradaItem::ACAO, int(a.EscolhaConflito));
            // Look for an item of the same source, code and beneficiary: a second
            // import must ask, not add the item twice (a staged load into a
            // declaration without items has nothing to find).
            p->setParam(EntradaItem::CONTROLA_DUPLICATAS, Dados->CargaItens() ? 0 : 1);
            p->setParam(EntradaItem::ZORV_ITEM_DK, fb::Value());
            // The parent's key and the revenue code are taken as they are now. The source and the
            // code line have to be dealt with before the beneficiary, or the item hangs from the
            // previous ones.
            p->setParam(EntradaItem::E_FONTE_DK, Dados->ChavePai);
            p->setParam(EntradaItem::TRIB_TRIBU, Dados->CodigoReceitaAtual);
            p->setParam(EntradaItem::E_IN_PF_PJ, pf ? "1" : "2");
            p->setParam(EntradaItem::E_NR_PF_PJ, l.Campo(1).left(pf ? 9 : 12));
            p->setParam(EntradaItem::NM_NM_EMPR, l.Campo(2).trimmed());
            // What the entry screen stores for an item: no serious illness
            // until a report date or a serious-illness line says so, and the
            // deductions kept in detail.
            p->setParam(EntradaItem::IN_MOLESTIA, "N");
            p->setParam(EntradaItem::DEDUCAO_ESPECIALIZADA, "T");
            a.NiBeneficiario = l.Campo(1);
            conflito_.ChaveFonte = Dados->ChavePai;
            conflito_.CodigoReceita = Dados->CodigoReceitaAtual;
            conflito_.TipoBeneficiario = pf ? QStringLiteral("1") : QStringLiteral("2");
            conflito_.NiBeneficiario = l.Campo(1);
            conflito_.NomeBeneficiario = l.Campo(2).trimmed();
            // Must come after the "N" above, which it overrides. Only a person's line has a report
            // date; for a company the illness flag can still be raised by an RIMOG line.
            if (pf && !l.Campo(3).trimmed().isEmpty()) {
                p->setParam(EntradaItem::DATA_LAUDO, Data(l.Campo(3)));
                p->setParam(EntradaItem::IN_MOLESTIA, "S");
            }
            return;
        }
        // These range tests rely on the order of the record type enumeration. A type placed
        // between CJAA and ESDJ, or between RIP65 and RIVC, would mark a complementary row as
        // pending even without a case in the switch below.
        if (t >= CJAA && t <= ESDJ) {
            if (Segundo)
                Segundo->setParam(QStringLiteral("ACAO"), int(a.EscolhaConflito));
            SegundoPendente = true;
        } else if ((t >= RIP65 && t <= RIVC) || t == RIL96 || t == RIPTS || t == RIO) {
            if (Terceiro)
                Terceiro->setParam(QStringLiteral("ACAO"), int(a.EscolhaConflito));
            TerceiroPendente = true;
        }
        switch (t) {
        case RTRT: Le(valores_, GRend, l); break;
        // The four deduction lines, RTPO, RTPP, RTDP and RTPA, keep their detail and also feed the
        // total in GDed, which has no line of its own. The ES lines do the same with JDed.
        case RTPO: Le(valores_, GPo, l, GDed); break;
        case RTPP: Le(valores_, GPp, l, GDed); break;
        case RTDP: Le(valores_, GDp, l, GDed); break;
        case RTPA: Le(valores_, GPa, l, GDed); break;
        case RTIRF: Le(valores_, GRet, l); break;
        case RIMOG:
            Le(valores_, GMol, l);
            if (Principal)
                Principal->setParam(EntradaItem::IN_MOLESTIA, "S");
            break;
        case CJAA: Le(judiciais_, JAnterior, l); break;
        case CJAC: Le(judiciais_, JAtual, l); break;
        case ESRT: Le(judiciais_, JRend, l); break;
        case ESPO: Le(judiciais_, JPo, l, JDed); break;
        case ESPP: Le(judiciais_, JPp, l, JDed); break;
        case ESDP: Le(judiciais_, JDp, l, JDed); break;
        case ESPA: Le(judiciais_, JPa, l, JDed); break;
        case ESIR: Le(judiciais_, JRet, l); break;
        case ESDJ: Le(judiciais_, JDep, l); break;
        case RIP65: Le(isentos_, I65, l); break;
        case RIBMR: Le(isentos_, IBolsa, l); break;
        case RIDAC: Le(isentos_, IDac, l); break;
        case RIIRP: Le(isentos_, IPdv, l); break;
        case RIAP: Le(isentos_, IAp, l); break;
        case RIVC: Le(isentos_, ICopa, l); break;
        case RIO:
            // The annual amounts have a single value in field 1, outside the 13 periods, so
            // neither the event month nor the group layout applies to them.
            anualOutro_ = Centavos(l.Campo(1));
            descricaoOutro_ = l.Campo(2);
            break;
        case RIL96: anualLucros_ = Centavos(l.Campo(1)); break;
        case RIPTS: anualTitular_ = Centavos(l.Campo(1)); break;
        default: break; // DAJUD and QTMESES belong to accumulated income only
        }
    }

    // Copies the gathered amounts to the procedures by position, not by name, which keeps the cost
    // low for large files but needs the inputs to be consecutive and in the order of the enums.
    // Principal must not be null; Grava tests it before calling.
    void PassaValores()
    {
        for (int i = 0; i < QtdGrupos * 13; ++i)
            Principal->setParam(EntradaItem::VL_RENDIME_JAN + i, Valor2(valores_[size_t(i)]));
        if (Segundo)
            for (int i = 0; i < QtdJud * 13; ++i)
                Segundo->setParam(LinhaJudicial::VL_RENDIME_JAN + i, Valor2(judiciais_[size_t(i)]));
        if (Terceiro) {
            for (int i = 0; i < QtdIsentos * 13; ++i)
                Terceiro->setParam(LinhaIsento::VL_RIP65_JAN + i, Valor2(isentos_[size_t(i)]));
            Terceiro->setParam(LinhaIsento::VL_ANUAL_OUTRO, Valor2(anualOutro_));
            Terceiro->setParam(LinhaIsento::VL_ANUAL_DESCOUTRO, descricaoOutro_);
            Terceiro->setParam(LinhaIsento::VL_ANUAL_LUCDIV, Valor2(anualLucros_));
            Terceiro->setParam(LinhaIsento::VL_ANUAL_TITSOC, Valor2(anualTitular_));
        }
    }
    static fb::Value Valor2(qint64 c) { return fb::Value::scaled(c, 2); }

    // The run state's current item gets the beneficiary and every value of
    // the item gathered so far. It is filled only when it is shown (a
    // duplicate), so that the bulk path of large files does not pay for it.
    void PreencheItemCorrente(TZorvItem &item) const
    {
        item.Limpa();
        const bool pf = conflito_.TipoBeneficiario == QLatin1String("1");
        TBeneficiarioZorv &b = item.Beneficiario();
        b.SetTipo(pf ? TipoNiCpf : TipoNiCnpj);
        // The number is cut to its root again, because conflito_ holds it as it came in the line,
        // check digits included.
        b.AtribuiNiSemDV(conflito_.NiBeneficiario.left(pf ? 9 : 12));
        b.Nome().AtribuiNome(conflito_.NomeBeneficiario);
        item.CodigoRetencao().SetCodigo(conflito_.CodigoReceita);
        item.SetAcaoImportacao(quint8(TArquivoDados::Instancia().EscolhaConflito));
        const auto celula = [](qint64 centavos) { return Money(centavos) * 100; };
        TRendimentosTributaveis &t = item.Tributaveis();
        TSubJudice &s = item.SubJudice();
        TCompensacao &c = item.Compensacao();
        TRendimentosIsentos &r = item.Isentos();
        for (quint8 p = 1; p <= 13; ++p) {
            const auto v = [&](int grupo) { return celula(valores_[size_t(grupo * 13 + p - 1)]); };
            const auto j = [&](int grupo) { return celula(judiciais_[size_t(grupo * 13 + p - 1)]); };
            const auto i = [&](int grupo) { return celula(isentos_[size_t(grupo * 13 + p - 1)]); };
            t.Rendimento(p)->SetValor(v(GRend));
            t.Deducoes(p)->SetValor(v(GDed));
            t.PrevidenciaOficial(p)->SetValor(v(GPo));
            t.PrevidenciaPrivada(p)->SetValor(v(GPp));
            t.Dependentes(p)->SetValor(v(GDp));
            t.PensaoAlimenticia(p)->SetValor(v(GPa));
            t.ImpostoRetido(p)->SetValor(v(GRet));
            t.MolestiaGrave(p)->SetValor(v(GMol));
            s.Rendimento(p)->SetValor(j(JRend));
            s.Deducoes(p)->SetValor(j(JDed));
            s.PrevidenciaOficial(p)->SetValor(j(JPo));
            s.PrevidenciaPrivada(p)->SetValor(j(JPp));
            s.Dependentes(p)->SetValor(j(JDp));
            s.PensaoAlimenticia(p)->SetValor(j(JPa));
            s.ImpostoRetido(p)->SetValor(j(JRet));
            s.DepositoJudicial(p)->SetValor(j(JDep));
            c.GetAnoAtual(p)->SetValor(j(JAtual));
            c.GetAnoAnterior(p)->SetValor(j(JAnterior));
            r.GetParcelaIsenta65(p)->SetValor(i(I65));
            r.GetBolsaMedicoResidente(p)->SetValor(i(IBolsa));
            r.GetDiarias(p)->SetValor(i(IDac));
            r.GetIndenizacaoRescisao(p)->SetValor(i(IPdv));
            r.GetAbonoPecuniario(p)->SetValor(i(IAp));
            r.GetVoluntarioCopa(p)->SetValor(i(ICopa));
        }
        r.AnualOutros()->SetValor(celula(anualOutro_));
        r.EspecificarOutros()->SetTexto(descricaoOutro_);
        r.AnualLucrosDividendos()->SetValor(celula(anualLucros_));
        r.AnualTitularSocio()->SetValor(celula(anualTitular_));
    }

    // Writes the pending complementary rows under the item's key, court-suspended before exempt.
    // The key is known only after the item has been written, so this cannot run earlier. With
    // nothing pending it returns true without calling the database.
    bool Complementos(int chave, int acao)
    {
        for (auto [p, pendente] : {std::pair{Segundo.get(), &SegundoPendente}, std::pair{Terceiro.get(), &TerceiroPendente}}) {
            if (!*pendente || !p)
                continue;
            p->setParam(QStringLiteral("E_ZORV_ITEM_DK"), chave);
            // An acao of 0 leaves the ACAO set while the lines were loaded; a decision taken
            // afterwards on a duplicate has to replace it.
            if (acao)
                p->setParam(QStringLiteral("ACAO"), acao);
            if (!Dados->Executa(p, false))
                return false;
            *pendente = false;
        }
        return true;
    }

    // The court-suspended and exempt rows of a new item of the staged load,
    // each inserted whole.
    bool ComplementosNovos(int chave)
    {
        for (auto [p, pendente, tabela] : {std::tuple{Segundo.get(), &SegundoPendente, "JUDICIAIS"},
                                           std::tuple{Terceiro.get(), &TerceiroPendente, "ISENTOS"}}) {
            if (!*pendente || !p)
                continue;
            p->setParam(QStringLiteral("E_ZORV_ITEM_DK"), chave);
            // The procedure serves only as the holder of the values here. The row goes straight
            // into the named table, so the name must go with the right set of inputs.
            if (!Dados->InsereValoresItem(*p, QLatin1String(tabela)))
                return false;
            *pendente = false;
        }
        return true;
    }

    // 1 counts as added, 2 as replaced and 3 as consolidated. A 0 means that the item met a stored
    // one and was not written, so no counter moves.
    static void Conta(int resultado)
    {
        TArquivoDados &a = TArquivoDados::Instancia();
        if (resultado == 1)
            a.IncrementaAdicionados();
        else if (resultado == 2)
            a.IncrementaSubstituidos();
        else if (resultado == 3)
            a.IncrementaConsolidados();
    }

    // Writes the item in one of three ways: a direct insert in a staged load, a single call when
    // the procedure settles the matter, or a second call after the duplicate question. The item
    // comes before its complementary rows in all three, since they need its key.
    bool Grava() override
    {
        if (!Principal)
            return false;
        PassaValores();
        // A staged load adds every item as new, straight into the item table.
        if (Dados->CargaItens()) {
            const int nova = Dados->InsereItem(*Principal);
            // A key of 0 means that the insert failed. The complementary rows are tried only with
            // a real key.
            if (nova == 0 || !ComplementosNovos(nova))
                return false;
            Conta(1);
            Limpa();
            return true;
        }
        if (!Dados->Executa(Principal.get()))
            return false;
        const int chave = Principal->param(QStringLiteral("ZORV_ITEM_DK_OUT")).asInt();
        int resultado = Principal->param(QStringLiteral("RESULTADO")).asInt();
        // A result other than 0 means that the procedure wrote the item, and chave is the key of
        // the written row. With 0 nothing was written and chave is that of the stored item in
        // conflict.
        if (resultado != 0) {
            if (!Complementos(chave, 0))
                return false;
            Conta(resultado);
            Limpa();
            return true;
        }
        TArquivoDados &a = TArquivoDados::Instancia();
        // The question is asked only while there is no standing answer. If there is one and the
        // result is still 0, the stored item stays as it is and the imported one is dropped by the
        // Limpa at the end.
        if (a.EscolhaConflito == 0) {
            conflito_.ChaveExistente = chave;
            // The two items the question shows: the stored one read back in
            // this transaction, the imported one from what the lines gave.
            TZorvItem &importado = a.ItemCorrente();
            PreencheItemCorrente(importado);
            TZorvItem atual(nullptr, nullptr);
            CarregaItemGuardado(*Dados, chave, atual);
            conflito_.Atual = &atual;
            conflito_.Importado = &importado;
            bool paraTodos = false;
            // Without a handler the decision is 1, which enters neither the replace nor the add
            // branch and so keeps the stored item.
            const quint8 decisao = Dados->TratadorConflito ? Dados->TratadorConflito(conflito_, paraTodos) : 1;
            // atual lives only in this block, so the pointer to it is cleared as soon as the
            // question has been answered.
            conflito_.Atual = nullptr;
            importado.SetAcaoImportacao(decisao);
            // Later beneficiary lines send this answer as ACAO, and their duplicates are then
            // settled by the first call, without a question.
            if (paraTodos)
                a.EscolhaConflito = decisao;
            if (decisao == 2 || decisao == 3) {
                // The same item again, now on the stored item's key and with
                // the answer: the procedure replaces it or adds the two.
                Principal->setParam(EntradaItem::ACAO, int(decisao));
                Principal->setParam(EntradaItem::ZORV_ITEM_DK, chave);
                if (!Dados->Executa(Principal.get()))
                    return false;
                resultado = Principal->param(QStringLiteral("RESULTADO")).asInt();
                // A replaced item loses court-suspended and exempt values the
                // file does not bring; a summed one keeps them.
                if (decisao == 2) {
                    // This must run before Complementos, which lowers the flags: afterwards the
                    // rows just written would look as if the file had not brought them, and would
                    // be deleted. If the file has court-suspended lines but no exempt ones,
                    // Segundo is skipped here and written below, while Terceiro is called with
                    // EXCLUIR.
                    for (auto [p, pendente] :
                         {std::pair{Segundo.get(), SegundoPendente}, std::pair{Terceiro.get(), TerceiroPendente}}) {
                        if (pendente || !p)
                            continue;
                        // The inputs go back to their empty values first, so that the deleting
                        // call carries the item's key and the EXCLUIR mark and nothing gathered
                        // before.
                        const auto &vazios = Dados->ValoresIniciais(p);
                        for (size_t i = 0; i < vazios.size(); ++i)
                            p->setParam(int(i), vazios[i]);
                        p->setParam(QStringLiteral("E_ZORV_ITEM_DK"), chave);
                        p->setParam(QStringLiteral("EXCLUIR"), 1);
                        if (!Dados->Executa(p))
                            return false;
                    }
                }
                if (!Complementos(chave, decisao))
                    return false;
                Conta(resultado);
            }
            // Confirmed whatever the decision was, also when the stored item is kept.
            if (!Dados->Confirma())
                return false;
        }
        Limpa();
        return true;
    }

private:
    // Amounts in cents by group and period. They are gathered here and not in the procedure's
    // inputs because the deduction totals add up over several lines before they are sent.
    std::array<qint64, QtdGrupos * 13> valores_{};
    std::array<qint64, QtdJud * 13> judiciais_{};
    std::array<qint64, QtdIsentos * 13> isentos_{};
    qint64 anualOutro_ = 0, anualLucros_ = 0, anualTitular_ = 0;
    QString descricaoOutro_;
    // The identity of the current item, noted at the beneficiary line because a duplicate is
    // discovered only in Grava, when that line is no longer at hand.
    TConflitoItem conflito_;
};

// --- slots 3 and 6: fund or club, judicial process --------------------------------------
class TRegistroAnexo : public TRegistroTransferObject {
public:
    TRegistroAnexo(TDataAccess *d, TTipos t) : TRegistroTransferObject(d, t)
    {
        Principal = Dados->PreparaProcedure(QStringLiteral("INCLUI_ATU_FONTE"));
        ReiniciaParametros();
    }
    // Funds and judicial processes are rows of the same procedure, told apart by TIPO_PROCESSO,
    // which is "0" for a fund. The inputs are reset for each one, so a fund cannot inherit the
    // lawyer of the process before it.
    void CarregaLinha(const TLinhaI &l) override
    {
        fb::StoredProc *p = Principal.get();
        if (!p)
            return;
        TArquivoDados &a = TArquivoDados::Instancia();
        if (l.TipoRegistro() == FCI) {
            ReiniciaParametros();
            p->setNull(QStringLiteral("FONTE_DK"));
            p->setParam(QStringLiteral("IN_PF_PJ"), "2");
            p->setParam(QStringLiteral("NR_PF_PJ"), l.Campo(1).left(12));
            p->setParam(QStringLiteral("NM_NM_EMPR"), l.Campo(2).trimmed());
            p->setParam(QStringLiteral("TIPO_PROCESSO"), "0");
            a.IncrementaFundos();
        } else if (l.TipoRegistro() == PROC) {
            ReiniciaParametros();
            p->setNull(QStringLiteral("FONTE_DK"));
            p->setParam(QStringLiteral("IN_PF_PJ"), "2");
            p->setParam(QStringLiteral("TIPO_PROCESSO"), int(Centavos(l.Campo(1))));
            p->setParam(QStringLiteral("NR_PF_PJ"), l.Campo(2).trimmed());
            p->setParam(QStringLiteral("IN_TIPO"), 1);
            const QString adv = l.Campo(4).trimmed();
            // A lawyer's number that is blank or "0" means no lawyer, and all three inputs are
            // then made null together.
            if (adv != QLatin1String("0") && !adv.isEmpty()) {
                p->setParam(QStringLiteral("IN_PF_PJ_ADVOGADO"), l.Campo(3));
                // The kind in field 3 decides the length of the root: 9 digits for "1", 12 for
                // anything else.
                p->setParam(QStringLiteral("NR_ADVOGADO"), l.Campo(4).left(l.Campo(3) == QLatin1String("1") ? 9 : 12));
                p->setParam(QStringLiteral("NM_ADVOGADO"), l.Campo(5).trimmed());
            } else {
                p->setNull(QStringLiteral("IN_PF_PJ_ADVOGADO"));
                p->setNull(QStringLiteral("NR_ADVOGADO"));
                p->setNull(QStringLiteral("NM_ADVOGADO"));
            }
            const QString justica = l.Campo(1).trimmed();
            // The counters move when the line is loaded, not when the row is written. A kind other
            // than 1, 2 or 3 is still loaded but enters no counter.
            if (justica == QLatin1String("2"))
                a.IncrementaProcessosTrabalho();
            else if (justica == QLatin1String("1"))
                a.IncrementaProcessosFederal();
            else if (justica == QLatin1String("3"))
                a.IncrementaProcessosEstadual();
        }
    }
    bool Grava() override
    {
        // The new key becomes the current parent, so the beneficiaries that follow hang from this
        // fund or process until another source replaces it.
        return ExecutaGuardando(QStringLiteral("FONTE_DK_OUT"), Dados->ChavePai);
    }
};

// --- slots 10, 11, 15, 20: revenue code, markers, trailer ---------------------------------
class TRegistroMarcador : public TRegistroTransferObject {
public:
    enum Tipo { Receita, Marcador, Nulo };
    TRegistroMarcador(TDataAccess *d, TTipos t, Tipo tipo) : TRegistroTransferObject(d, t), tipo_(tipo) {}
    void CarregaLinha(const TLinhaI &l) override
    {
        // The revenue code writes no row. It is kept in the shared state, from where each
        // beneficiary item copies it.
        if (tipo_ == Receita && l.TipoRegistro() == IDREC)
            Dados->CodigoReceitaAtual = l.Campo(1);
    }
    // Only the trailer's object does something here: it confirms what is still open. The other two
    // kinds have nothing to write and report success.
    bool Grava() override { return tipo_ == Nulo ? Dados->Confirma() : true; }

private:
    Tipo tipo_;
};

// --- slot 19: complementary information ---------------------------------------------------
class TRegistroInf : public TRegistroTransferObject {
public:
    TRegistroInf(TDataAccess *d) : TRegistroTransferObject(d, TTipos())
    {
        Dados->Confirma();
        Principal = Dados->PreparaProcedure(QStringLiteral("INCLUI_ATU_COMPROV_PF"));
        ReiniciaParametros();
    }
    void CarregaLinha(const TLinhaI &l) override
    {
        if (l.TipoRegistro() != INF || !Principal)
            return;
        ReiniciaParametros();
        Principal->setParam(QStringLiteral("NR_PF"), l.Campo(1).left(9));
        Principal->setParam(QStringLiteral("INFO_COMPL"), l.Campo(2));
    }
    // Each record is confirmed by itself, and only after the procedure has succeeded.
    bool Grava() override { return Dados->Executa(Principal.get()) && Dados->Confirma(); }
};

// --- slots 16 and 17: payments abroad ------------------------------------------------------
class TRegistroBRPDE : public TRegistroTransferObject {
public:
    TRegistroBRPDE(TDataAccess *d, TTipos t) : TRegistroTransferObject(d, t)
    {
        Principal = Dados->PreparaProcedure(QStringLiteral("INCLUI_REMESSA"));
        ReiniciaParametros();
    }
    void CarregaLinha(const TLinhaI &l) override
    {
        fb::StoredProc *p = Principal.get();
        if (l.TipoRegistro() != BRPDE || !p)
            return;
        ReiniciaParametros();
        p->setParam(QStringLiteral("TREM_NIF"), l.Campo(3));
        p->setParam(QStringLiteral("TREM_CD_PAIS"), int(Centavos(l.Campo(2))));
        p->setParam(QStringLiteral("TREM_IN_TIPO_BENEFICIARIO"), l.Campo(1));
        const QString f4 = l.Campo(4), f5 = l.Campo(5);
        const QString s = QStringLiteral("S"), n = QStringLiteral("N");
        QString benef, pais;
        // A tax number abroad makes both waivers "N", and so do two equal flags. Past this test,
        // at most one of the flags is "S": with field 3 blank, "S" and "N" give a waiver for the
        // beneficiary, "N" and "S" one for the country. If neither is "S" here, both inputs are
        // sent empty.
        if (!l.Campo(3).trimmed().isEmpty() || (f4 == s && f5 == s) || (f4 == n && f5 == n)) {
            benef = pais = n;
        } else if (f4 == s) {
            benef = s;
            pais = n;
        } else if (f5 == s) {
            benef = n;
            pais = s;
        }
        p->setParam(QStringLiteral("TREM_IN_BENEF_DISPENSA_NIF"), benef);
        p->setParam(QStringLiteral("TREM_IN_PAIS_DISPENSA_NIF"), pais);
        // The kind of the Brazilian number; without one, the kind of person
        // abroad (field 1: "2" a company), as the screen stores it.
        const QString ni = l.Campo(6).trimmed();
        // The length tells the kind: 14 characters are a CNPJ and any other filled length counts
        // as a person. With field 6 blank, a "2" in field 1 gives a company.
        const bool empresa = ni.isEmpty() ? l.Campo(1).trimmed() == QLatin1String("2") : ni.size() == 14;
        p->setParam(QStringLiteral("TREM_IN_PF_PJ"), empresa ? 2 : 1);
        p->setParam(QStringLiteral("TREM_NI"), l.Campo(6));
        p->setParam(QStringLiteral("TREM_NOME"), l.Campo(7));
        if (l.Campo(1) == QLatin1String("2"))
            p->setParam(QStringLiteral("TREM_CD_REL_FONTE_BENEFICIARIO"), l.Campo(8));
        p->setParam(QStringLiteral("TREM_LOGRADOURO"), l.Campo(9));
        // A street number of more than six characters is not sent, and the input keeps its empty
        // value.
        if (l.Campo(10).size() <= 6)
            p->setParam(QStringLiteral("TREM_NUMERO"), l.Campo(10));
        const char *nomes[] = {"TREM_COMPLEMENTO", "TREM_BAIRRO", "TREM_CX_POSTAL", "TREM_CIDADE", "TREM_ESTADO",
                               "TREM_TELEFONE"};
        // Fields 11 to 16 in the order of the names above, so the list and the line's layout must
        // change together.
        for (int i = 0; i < 6; ++i)
            p->setParam(QString::fromLatin1(nomes[i]), l.Campo(11 + i));
        TArquivoDados::Instancia().IncrementaRemessas();
    }
    bool Grava() override
    {
        // The key of the remittance takes the place of the parent key, and the VRPDE lines that
        // follow read it from there.
        return ExecutaGuardando(QStringLiteral("TREM_ID_O"), Dados->ChavePai);
    }
};

// One payment of the remittance written last. It takes the remittance's key from ChavePai while
// the line is loaded, so the BRPDE object must have been written before.
class TRegistroVRPDE : public TRegistroTransferObject {
public:
    TRegistroVRPDE(TDataAccess *d, TTipos t) : TRegistroTransferObject(d, t)
    {
        Principal = Dados->PreparaProcedure(QStringLiteral("INCLUI_VL_REMESSA"));
        ReiniciaParametros();
    }
    void CarregaLinha(const TLinhaI &l) override
    {
        fb::StoredProc *p = Principal.get();
        if (l.TipoRegistro() != VRPDE || !p)
            return;
        ReiniciaParametros();
        p->setParam(QStringLiteral("TVRE_DATA"), Data(l.Campo(1)));
        p->setParam(QStringLiteral("TVRE_CD_RETENCAO"), l.Campo(2));
        p->setParam(QStringLiteral("TVRE_CD_TIPO_RENDIMENTO"), int(Centavos(l.Campo(3))));
        // A blank field has to be tested apart, because Centavos would turn it into 0, which the
        // database could not tell from a code given as 0.
        if (l.Campo(6).trimmed().isEmpty())
            p->setNull(QStringLiteral("TVRE_CD_FORMA_TRIBUTACAO"));
        else
            p->setParam(QStringLiteral("TVRE_CD_FORMA_TRIBUTACAO"), int(Centavos(l.Campo(6))));
        p->setParam(QStringLiteral("TVRE_VL_RENDIMENTO_PAGO"), Valor(l.Campo(4)));
        p->setParam(QStringLiteral("TVRE_VL_IRRF"), Valor(l.Campo(5)));
        p->setParam(QStringLiteral("TREM_ID"), Dados->ChavePai);
    }
    bool Grava() override { return Dados->Executa(Principal.get()); }
};

// --- slots 12, 13, 14: health plan ----------------------------------------------------------
class TRegistroOPSE : public TRegistroTransferObject {
public:
    TRegistroOPSE(TDataAccess *d, TTipos t) : TRegistroTransferObject(d, t)
    {
        Principal = Dados->PreparaProcedure(QStringLiteral("INCLUI_PS_OPERADORA"));
        // The second procedure here does not write a complementary row: it looks for an operator
        // with the same number, and Grava calls it before the insert.
        Segundo = Dados->PreparaProcedure(QStringLiteral("CONSULT_PS_OPERADORA_JA_EXISTE"));
        ReiniciaParametros();
    }
    void CarregaLinha(const TLinhaI &l) override
    {
        if (!Principal || !Segundo)
            return;
        ReiniciaParametros();
        Principal->setParam(QStringLiteral("TPO_IN_PF_PJ"), "2");
        Principal->setParam(QStringLiteral("TPO_NR_PF_PJ"), l.Campo(1).left(12));
        Principal->setParam(QStringLiteral("TPO_REGISTRO_ANS"), l.Campo(3));
        Principal->setParam(QStringLiteral("NM_NM_EMPR"), l.Campo(2).trimmed());
        Segundo->setParam(QStringLiteral("TPO_IN_PF_PJ"), "2");
        Segundo->setParam(QStringLiteral("TPO_NR_PF_PJ"), l.Campo(1).left(12));
        TArquivoDados::Instancia().IncrementaOperadoras();
    }
    // An operator that is already stored is reused: its id goes to IdOperadora and nothing is
    // inserted, so importing again does not duplicate it. The id is set on both successful paths,
    // since the plan holders are linked through it.
    bool Grava() override
    {
        if (!Dados->Executa(Segundo.get()))
            return false;
        const int existente = Segundo->param(QStringLiteral("TPO_ID_R")).asInt();
        if (existente != 0) {
            Dados->IdOperadora = existente;
            return true;
        }
        return ExecutaGuardando(QStringLiteral("TPO_ID_R"), Dados->IdOperadora) && Dados->Confirma();
    }
};

// A plan holder, linked to the operator whose id OPSE's Grava left in IdOperadora. Its own id goes
// to IdTitular, for the dependants that follow, and each holder is confirmed separately.
class TRegistroTPSE : public TRegistroTransferObject {
public:
    TRegistroTPSE(TDataAccess *d, TTipos t) : TRegistroTransferObject(d, t)
    {
        Principal = Dados->PreparaProcedure(QStringLiteral("INCLUI_PS_TITULAR"));
        ReiniciaParametros();
    }
    void CarregaLinha(const TLinhaI &l) override
    {
        if (!Principal)
            return;
        ReiniciaParametros();
        Principal->setParam(QStringLiteral("TPT_TPO_ID"), Dados->IdOperadora);
        Principal->setParam(QStringLiteral("TPT_IN_PF_PJ"), "1");
        Principal->setParam(QStringLiteral("TPT_NR_PF_PJ"), l.Campo(1).left(9));
        Principal->setParam(QStringLiteral("TPT_VL_PAGO"), Valor(l.Campo(3)));
        Principal->setParam(QStringLiteral("NM_NM_EMPR"), l.Campo(2).trimmed());
    }
    bool Grava() override
    {
        return ExecutaGuardando(QStringLiteral("TPT_ID_R"), Dados->IdTitular) && Dados->Confirma();
    }
};

// A dependant of the holder written last, linked through IdTitular. The holder has to be written
// before this line is loaded.
class TRegistroDTPSE : public TRegistroTransferObject {
public:
    TRegistroDTPSE(TDataAccess *d, TTipos t) : TRegistroTransferObject(d, t)
    {
        Principal = Dados->PreparaProcedure(QStringLiteral("INCLUI_PS_DEPENDENTE"));
        ReiniciaParametros();
    }
    void CarregaLinha(const TLinhaI &l) override
    {
        fb::StoredProc *p = Principal.get();
        if (l.TipoRegistro() != DTPSE || !p)
            return;
        ReiniciaParametros();
        p->setParam(QStringLiteral("TPD_TPT_ID"), Dados->IdTitular);
        // A dependant may come without a CPF. Kind and number are then both null, so that no kind
        // is stored without its number.
        if (l.Campo(1).trimmed().isEmpty()) {
            p->setNull(QStringLiteral("TPD_IN_PF_PJ"));
            p->setNull(QStringLiteral("TPD_NR_PF_PJ"));
        } else {
            p->setParam(QStringLiteral("TPD_IN_PF_PJ"), "1");
            p->setParam(QStringLiteral("TPD_NR_PF_PJ"), l.Campo(1).left(9));
        }
        if (l.Campo(2).isEmpty())
            p->setNull(QStringLiteral("TPD_DT_NASC"));
        else
            p->setParam(QStringLiteral("TPD_DT_NASC"), l.Campo(2));
        p->setParam(QStringLiteral("NM_NM_EMPR"), l.Campo(3).trimmed());
        if (l.Campo(4).isEmpty())
            p->setNull(QStringLiteral("TPD_TPRD_CD"));
        else
            p->setParam(QStringLiteral("TPD_TPRD_CD"), l.Campo(4));
        p->setParam(QStringLiteral("TPD_VL_PAGO"), Valor(l.Campo(5)));
        TArquivoDados::Instancia().IncrementaDependentes();
    }
    bool Grava() override { return Dados->Executa(Principal.get()); }
};

// --- slot 9: accumulated income -------------------------------------------------------------
class TRegistroRraItem : public TRegistroTransferObject {
public:
    TRegistroRraItem(TDataAccess *d, TTipos t) : TRegistroTransferObject(d, t)
    {
        Principal = Dados->PreparaProcedure(QStringLiteral("INCLUI_ATU_RRA_ITEM"));
        ReiniciaParametros();
    }
    // Builds the input's name from the group and the month, as in VL_RENDIME_JAN, and fills it
    // from fields 1 to 12. Unlike the ordinary item there is no 13th period and no cut at the
    // event month. With decimos the fields are read as tenths, which only the month counts use.
    static void Meses(fb::StoredProc *p, const char *grupo, const TLinhaI &l, bool decimos)
    {
        static const char *kMeses[12] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                         "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
        for (int m = 0; m < 12; ++m)
            p->setParam(QStringLiteral("%1_%2").arg(QLatin1String(grupo), QLatin1String(kMeses[m])),
                        decimos ? Decimos(l.Campo(m + 1)) : Valor(l.Campo(m + 1)));
    }
    void CarregaLinha(const TLinhaI &l) override
    {
        fb::StoredProc *p = Principal.get();
        if (!p)
            return;
        TArquivoDados &a = TArquivoDados::Instancia();
        switch (l.TipoRegistro()) {
        // The process and lawyer of this line are kept in members, not put into the inputs,
        // because several beneficiaries may follow one RRA line and Grava resets the inputs after
        // each of them. The beneficiary line copies them in again.
        case RRA: {
            acao_ = 1;
            tipo_ = l.Campo(1);
            processo_ = l.Campo(2);
            niAdv_ = l.Campo(4).trimmed();
            const QString k = l.Campo(3);
            // The kind given in field 3 wins when it is "1" or "2". Otherwise it is deduced from
            // the length of the number, 11 giving "1" and 14 giving "2"; any other length leaves
            // it empty.
            tipoAdv_ = k == QLatin1String("1") || k == QLatin1String("2") ? k
                       : niAdv_.size() == 11                              ? QStringLiteral("1")
                       : niAdv_.size() == 14                              ? QStringLiteral("2")
                                                                          : QString();
            // Needs tipoAdv_ to be settled first: 9 digits for kind "1", and 12 for "2" or an
            // empty kind.
            raizAdv_ = niAdv_.left(tipoAdv_ == QLatin1String("1") ? 9 : 12);
            nomeAdv_ = l.Campo(5).trimmed();
            break;
        }
        case BPFRRA:
            p->setParam(QStringLiteral("ACAO"), acao_);
            p->setParam(QStringLiteral("IN_TIPO_RRA"), tipo_);
            p->setParam(QStringLiteral("RRA_PROCESSO"), processo_);
            if (niAdv_ != QLatin1String("0") && !niAdv_.isEmpty()) {
                p->setParam(QStringLiteral("IN_PF_PJ_ADVOGADO"), tipoAdv_);
                p->setParam(QStringLiteral("NR_ADVOGADO"), raizAdv_);
                p->setParam(QStringLiteral("NM_ADVOGADO"), nomeAdv_);
            } else {
                p->setNull(QStringLiteral("IN_PF_PJ_ADVOGADO"));
                p->setNull(QStringLiteral("NR_ADVOGADO"));
                p->setNull(QStringLiteral("NM_ADVOGADO"));
            }
            // A kind of "1" counts as income of the declarant and any other as income of a
            // process. The count is per beneficiary, not per RRA line.
            if (tipo_ == QLatin1String("1"))
                a.IncrementaRraDeclarante();
            else
                a.IncrementaRraProcesso();
            p->setNull(QStringLiteral("RRA_ITEM_ID"));
            p->setParam(QStringLiteral("IN_PF_PJ"), "1");
            p->setParam(QStringLiteral("NR_PF_PJ"), l.Campo(1).left(9));
            a.NiBeneficiarioRra = l.Campo(1);
            p->setParam(QStringLiteral("NM_NM_EMPR"), l.Campo(2).trimmed());
            p->setParam(QStringLiteral("NATUREZA"), l.Campo(3));
            // The flag is written in both cases so that the input is never left empty. An RIMOG
            // line loaded later can still turn "N" into "S".
            if (!l.Campo(4).trimmed().isEmpty()) {
                p->setParam(QStringLiteral("DATA_LAUDO"), Data(l.Campo(4)));
                p->setParam(QStringLiteral("IN_MOLESTIA"), "S");
            } else {
                p->setParam(QStringLiteral("IN_MOLESTIA"), "N");
            }
            break;
        case RTRT: Meses(p, "VL_RENDIME", l, false); break;
        case RTIRF: Meses(p, "VL_RETIDO", l, false); break;
        case RTPO: Meses(p, "VL_DEDUCAO_PO", l, false); break;
        case RTPA: Meses(p, "VL_DEDUCAO_PA", l, false); break;
        case RIMOG:
            Meses(p, "VL_MOLESTIA", l, false);
            p->setParam(QStringLiteral("IN_MOLESTIA"), "S");
            break;
        case DAJUD: Meses(p, "VL_CUSTAS", l, false); break;
        case QTMESES: Meses(p, "QTDE_MESES", l, true); break;
        default: break;
        }
    }
    bool Grava() override
    {
        if (!Dados->Executa(Principal.get()))
            return false;
        // Clears the beneficiary just written so that months without a line do not pass to the
        // next one. After a failure the inputs are left as they were.
        ReiniciaParametros();
        return true;
    }

private:
    int acao_ = 0;
    QString tipo_, processo_, niAdv_, tipoAdv_, raizAdv_, nomeAdv_;
};

} // namespace

// --- the base ---------------------------------------------------------------------------------

TRegistroTransferObject::TRegistroTransferObject(TDataAccess *dados, TTipos tipos) : Dados(dados), tipos_(tipos) {}

TRegistroTransferObject::~TRegistroTransferObject() = default;

TRegistroTransferObject::TTipos TRegistroTransferObject::Tipos(std::initializer_list<int> tipos)
{
    TTipos t;
    for (int i : tipos)
        t.set(size_t(i));
    return t;
}

// The person and company beneficiary types are alternatives for the same place in an item, so each
// names the other as its partner. -1 means that the type has none.
static int Parceiro(int t)
{
    switch (t) {
    case BPFDEC: return BPJDEC;
    case BPJDEC: return BPFDEC;
    case BPFFCI: return BPJFCI;
    case BPJFCI: return BPFFCI;
    case BPFPROC: return BPJPROC;
    case BPJPROC: return BPFPROC;
    default: return -1;
    }
}

// Asking has an effect. The first time a type is seen it is marked and the answer is false; when
// it, or its partner, comes again, the answer is true and all marks are cleared. BPFDEC and RTRT
// give false, and a BPJDEC after them gives true because BPFDEC is marked. The repeated type is
// not marked then, so asking again for the same line gives false.
bool TRegistroTransferObject::TipoJaCarregado(int tipo)
{
    if (tipo < 0 || tipo >= QtdTiposRegistro)
        return false;
    const int p = Parceiro(tipo);
    if (!marcas_.test(size_t(tipo)) && (p < 0 || !marcas_.test(size_t(p)))) {
        marcas_.set(size_t(tipo));
        return false;
    }
    marcas_.reset();
    return true;
}


// Runs the main procedure and keeps the key it returns. The destination changes only on success,
// so after a failure the shared state still holds the previous key.
bool TRegistroTransferObject::ExecutaGuardando(const QString &saida, int &destino)
{
    if (!Dados->Executa(Principal.get()))
        return false;
    destino = Principal->param(saida).asInt();
    return true;
}

void TRegistroTransferObject::ReiniciaParametros()
{
    // The empty values of each procedure are asked for once: an item's three
    // procedures are reset for every item of the file.
    fb::StoredProc *const procedimentos[] = {Principal.get(), Segundo.get(), Terceiro.get()};
    for (size_t n = 0; n < iniciais_.size(); ++n) {
        fb::StoredProc *p = procedimentos[n];
        if (!p)
            continue;
        // The cache is tied to the procedure's address and is filled again if the slot holds
        // another procedure. It points at the values and does not copy them, so the vector
        // returned by ValoresIniciais has to stay alive and in place.
        if (iniciais_[n].first != p)
            iniciais_[n] = {p, &Dados->ValoresIniciais(p)};
        const std::vector<fb::Value> &vazios = *iniciais_[n].second;
        // Values are set by position, so the list must follow the order of the procedure's inputs.
        for (size_t i = 0; i < vazios.size(); ++i)
            p->setParam(int(i), vazios[i]);
    }
}

// --- the dispatcher -----------------------------------------------------------------------------

TobjectPersistencia::TobjectPersistencia(TDataAccess *dados)
{
    using T = TRegistroTransferObject;
    // The index is the slot number used by the dispatcher. Slots not filled here stay null, and
    // the methods below accept that. Most sets name the line types that belong to one object, and
    // NovoObjeto uses them to notice where the next object begins.
    slots_[0] = std::make_unique<TRegistroZorv>(dados, T::Tipos({RZORV, RESPO, DECPF, DECPJ}));
    slots_[3] = std::make_unique<TRegistroAnexo>(dados, T::Tipos({FCI}));
    slots_[6] = std::make_unique<TRegistroAnexo>(dados, T::Tipos({PROC}));
    // Several of these types also belong to slot 18. The current slot decides whether an RTRT line
    // is accumulated income or part of an ordinary item.
    slots_[9] = std::make_unique<TRegistroRraItem>(
        dados, T::Tipos({IDREC, RRA, BPFRRA, RTRT, RTPO, RTPA, RTIRF, RIMOG, DAJUD, QTMESES}));
    slots_[10] = std::make_unique<TRegistroMarcador>(dados, T::Tipos({IDREC}), TRegistroMarcador::Receita);
    slots_[11] = std::make_unique<TRegistroMarcador>(dados, T::Tipos({PSE}), TRegistroMarcador::Marcador);
    slots_[12] = std::make_unique<TRegistroOPSE>(dados, T::Tipos({OPSE}));
    slots_[13] = std::make_unique<TRegistroTPSE>(dados, T::Tipos({TPSE}));
    slots_[14] = std::make_unique<TRegistroDTPSE>(dados, T::Tipos({DTPSE}));
    slots_[15] = std::make_unique<TRegistroMarcador>(dados, T::Tipos({RPDE}), TRegistroMarcador::Marcador);
    slots_[16] = std::make_unique<TRegistroBRPDE>(dados, T::Tipos({BRPDE}));
    slots_[17] = std::make_unique<TRegistroVRPDE>(dados, T::Tipos({VRPDE}));
    T::TTipos item = T::Tipos({BPFDEC, BPJDEC, BPFFCI, BPJFCI, BPFPROC, BPJPROC, RIL96, RIPTS, RIO});
    // Takes in every type numbered from RTRT to RIMOG, so the set follows the order of the
    // enumeration. RIL96, RIPTS and RIO are named one by one above.
    for (int t = RTRT; t <= RIMOG; ++t)
        item.set(size_t(t));
    slots_[18] = std::make_unique<TRegistroZorvItem>(dados, item);
    slots_[19] = std::make_unique<TRegistroInf>(dados);
    slots_[20] = std::make_unique<TRegistroMarcador>(dados, T::Tipos({FIMZORV}), TRegistroMarcador::Nulo);
}

TobjectPersistencia::~TobjectPersistencia() = default;

bool TobjectPersistencia::AceitaTipo(int tipo) const
{
    const auto &o = slots_[slot_];
    return o && o->AceitaTipo(tipo);
}

// True also when the slot is empty or its object does not take this type, since the line then
// cannot continue the current object. For an accepted type the answer comes from TipoJaCarregado
// and changes its marks, so this is not a plain query to repeat at will.
bool TobjectPersistencia::NovoObjeto(const TLinhaI &linha)
{
    const auto &o = slots_[slot_];
    if (!o || !o->AceitaTipo(linha.TipoRegistro()))
        return true;
    return o->TipoJaCarregado(linha.TipoRegistro());
}

bool TobjectPersistencia::Grava()
{
    const auto &o = slots_[slot_];
    if (!o)
        return true;
    // The result is kept and returned at the end, so the marks below are reset even when writing
    // fails.
    const bool ok = o->Grava();
    // The objects that hang below the one written begin afresh.
    std::vector<int> dependentes;
    switch (slot_) {
    case 0: dependentes = {3, 6, 16, 17, 18}; break;
    case 3:
    case 6: dependentes = {6, 3, 16, 17, 18}; break;
    case 9: dependentes = {9}; break;
    case 12: dependentes = {12}; break;
    case 13: dependentes = {13}; break;
    case 14: dependentes = {14}; break;
    case 16: dependentes = {3, 6, 17, 18}; break;
    case 17: dependentes = {3, 6, 16, 18}; break;
    case 18: dependentes = {18}; break;
    default: break;
    }
    // Without this, marks left from the object before would make the first line of the next one
    // look repeated. After a fund (slot 3), for instance, the item slot 18 starts unmarked and its
    // first beneficiary line is taken as the start of a fresh item.
    for (int s : dependentes)
        if (slots_[size_t(s)])
            slots_[size_t(s)]->ReiniciaTipos();
    return ok;
}

// With no object in the current slot the line is ignored, in line with Grava, which reports
// success there.
void TobjectPersistencia::CarregaLinha(const TLinhaI &linha)
{
    if (const auto &o = slots_[slot_])
        o->CarregaLinha(linha);
}
