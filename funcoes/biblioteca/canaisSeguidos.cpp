#include "biblioteca/canaisSeguidos.h"

#include "base/erro.h"
#include "biblioteca/bancoDadosInterno.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace mirvane {

using namespace Qt::StringLiterals;
using interno::executar;
using interno::tentar;
using interno::texto;
using interno::Transacao;

namespace {

// Words kept of one title, and their length: enough for any real title.
constexpr int maximoPalavras = 60;
constexpr qsizetype maximoLetrasPalavra = 60;
// A video the service did not give is asked again at most this many times.
constexpr int maximoConsultas = 3;

template <typename T> QVariant opcional(const std::optional<T>& v) {
    return v ? QVariant::fromValue(*v) : QVariant();
}

std::optional<qint64> inteiroOpcional(const QVariant& v) {
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

TipoVideoFeed tipoDe(const QVariant& v) {
    const int n = v.toInt();
    return n >= 0 && n <= 3 ? static_cast<TipoVideoFeed>(n) : TipoVideoFeed::normal;
}

// The FROM and WHERE of the filtered feed, with its values, ordered by the columns named ordem ("p" the
// words table when the filter has words, else "f" the feed itself).
struct ConsultaFeed {
    QString de;
    QStringList condicoes;
    QVariantList valores;
    QString ordem; // the alias whose feed_publicado and feed_codigo give the order
};

// comFeed: the feed's own row is wanted (its video), whatever the filter.
ConsultaFeed consultaFeed(const FiltroFeed& filtro, bool comFeed = false) {
    ConsultaFeed c;
    const QStringList palavras = palavrasTitulo(filtro.palavras);
    if (palavras.isEmpty()) {
        c.de = u"tb_feed f"_s;
        c.ordem = u"f"_s;
    } else {
        // The first word's entries come in the feed's order from the words table, which carries the marks
        // "only new" and "hide shorts" test; the other words are looked up by their keys, and the feed's
        // own row only for a channel.
        c.de = comFeed || !filtro.canal.isEmpty()
                   ? u"tb_feed_palavras p JOIN tb_feed f ON f.feed_codigo = p.feed_codigo"_s
                   : u"tb_feed_palavras p"_s;
        c.ordem = u"p"_s;
        c.condicoes.append(u"p.palavra = ?"_s);
        c.valores.append(palavras.first());
        for (qsizetype i = 1; i < palavras.size(); ++i) {
            c.condicoes.append(
                u"EXISTS (SELECT 1 FROM tb_feed_palavras o WHERE o.palavra = ?"
                " AND o.feed_publicado = p.feed_publicado AND o.feed_codigo = p.feed_codigo)"_s);
            c.valores.append(palavras[i]);
        }
    }
    if (!filtro.canal.isEmpty()) {
        c.condicoes.append(u"f.feed_canal = ?"_s);
        c.valores.append(filtro.canal);
    }
    if (filtro.soNovos)
        c.condicoes.append(palavras.isEmpty() ? u"f.feed_novo = 1"_s : u"p.palavra_novo = 1"_s);
    if (filtro.semCurtos)
        c.condicoes.append(palavras.isEmpty() ? u"f.feed_tipo <> 1"_s : u"p.palavra_curto = 0"_s);
    return c;
}

QString onde(const QStringList& condicoes) {
    return condicoes.isEmpty() ? QString() : u" WHERE "_s + condicoes.join(u" AND "_s);
}

const QString colunasLinha =
    u"f.feed_video, f.feed_canal, coalesce(c.canal_nome, ''), f.feed_titulo, f.feed_publicado,"
    " f.feed_visto_em, f.feed_duracao, f.feed_visualizacoes, f.feed_tipo, f.feed_novo"_s;

LinhaFeed lerLinhaFeed(const QSqlQuery& q) {
    LinhaFeed l;
    l.id = q.value(0).toString();
    l.canalId = q.value(1).toString();
    l.canalNome = q.value(2).toString();
    l.titulo = q.value(3).toString();
    l.publicado = horaFeed(q.value(4).toString());
    l.vistoEm = horaFeed(q.value(5).toString());
    l.duracao = inteiroOpcional(q.value(6));
    l.visualizacoes = inteiroOpcional(q.value(7));
    l.tipo = tipoDe(q.value(8));
    l.novo = q.value(9).toInt() != 0;
    return l;
}

// comMarcas: the layout's words carry the marks (a repair rebuilds a file at its own version, which the
// upgrade after it brings up to date).
void gravarPalavras(const QSqlDatabase& bd, qint64 codigo, const QString& titulo, const QString& publicado,
                    bool comMarcas = true) {
    QSqlQuery q(bd);
    // The marks come from the entry as stored (a trigger keeps them after).
    if (!q.prepare(comMarcas
                       ? u"INSERT OR IGNORE INTO tb_feed_palavras"
                         " (palavra, feed_publicado, feed_codigo, palavra_novo, palavra_curto)"
                         " SELECT ?, ?, feed_codigo, feed_novo, feed_tipo = 1 FROM tb_feed"
                         " WHERE feed_codigo = ?"_s
                       : u"INSERT OR IGNORE INTO tb_feed_palavras (palavra, feed_publicado, feed_codigo)"
                         " VALUES (?, ?, ?)"_s))
        throw Erro(q.lastError().text());
    for (const QString& p : palavrasTitulo(titulo)) {
        q.bindValue(0, p);
        q.bindValue(1, publicado);
        q.bindValue(2, codigo);
        if (!q.exec())
            throw Erro(q.lastError().text());
    }
}

const QString sqlInserirEntrada =
    u"INSERT INTO tb_feed (feed_video, feed_canal, feed_titulo, feed_publicado, feed_duracao,"
    " feed_visualizacoes, feed_tipo, feed_visto_em) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING feed_codigo"_s;

// A new entry of the feed with its words, by the prepared sqlInserirEntrada.
void inserirEntrada(const QSqlDatabase& bd, QSqlQuery& inserir, const QString& idCanal, const EntradaFeed& e,
                    const QString& publicado, const QString& hora) {
    inserir.bindValue(0, e.id);
    inserir.bindValue(1, idCanal);
    inserir.bindValue(2, texto(e.titulo));
    inserir.bindValue(3, publicado);
    inserir.bindValue(4, opcional(e.duracao));
    inserir.bindValue(5, opcional(e.visualizacoes));
    inserir.bindValue(6, static_cast<int>(e.tipo));
    inserir.bindValue(7, hora);
    if (!inserir.exec())
        throw Erro(inserir.lastError().text());
    if (!inserir.next())
        throw Erro(u"the feed entry was not stored"_s);
    const qint64 codigo = inserir.value(0).toLongLong();
    inserir.finish();
    gravarPalavras(bd, codigo, e.titulo, publicado);
}

} // namespace

QString textoHoraFeed(const QDateTime& quando) {
    return quando.isValid() ? quando.toUTC().toString(Qt::ISODate) : QString();
}

QDateTime horaFeed(const QString& texto) {
    QDateTime d = QDateTime::fromString(texto, Qt::ISODate);
    return d.isValid() ? d.toUTC() : QDateTime();
}

QStringList palavrasTitulo(const QString& titulo) {
    static const QRegularExpression separador(u"[^\\p{L}\\p{N}]+"_s);
    QString dobrado;
    dobrado.reserve(titulo.size());
    for (const QChar c : titulo.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            dobrado += c;
    QStringList palavras;
    QSet<QString> vistas;
    for (const QString& p : dobrado.toCaseFolded().split(separador, Qt::SkipEmptyParts)) {
        const QString palavra = p.left(maximoLetrasPalavra);
        if (vistas.contains(palavra))
            continue;
        vistas.insert(palavra);
        palavras.append(palavra);
        if (palavras.size() >= maximoPalavras)
            break;
    }
    return palavras;
}

EstadoSeguir seguirCanal(QSqlDatabase bd, const CanalParaSeguir& canal, const QDateTime& agora) {
    const ResumoSeguir r = seguirCanais(bd, {canal}, agora);
    return r.novos > 0        ? EstadoSeguir::novo
           : r.existentes > 0 ? EstadoSeguir::existente
                              : EstadoSeguir::recusado;
}

ResumoSeguir seguirCanais(QSqlDatabase bd, const QList<CanalParaSeguir>& canais, const QDateTime& agora) {
    ResumoSeguir r;
    try {
        Transacao escrita(bd);
        QSqlQuery inserir(bd);
        QSqlQuery completar(bd);
        if (!inserir.prepare(
                u"INSERT INTO tb_canais_seguidos (canal_id, canal_nome, canal_handle, canal_desde)"
                " VALUES (?, ?, ?, ?) ON CONFLICT (canal_id) DO NOTHING"_s) ||
            !completar.prepare(u"UPDATE tb_canais_seguidos SET"
                               " canal_nome = CASE WHEN canal_nome = '' THEN ? ELSE canal_nome END,"
                               " canal_handle = CASE WHEN canal_handle = '' THEN ? ELSE canal_handle END"
                               " WHERE canal_id = ?"_s))
            throw Erro(inserir.lastError().text() + completar.lastError().text());
        const QString desde = textoHoraFeed(agora);
        for (const CanalParaSeguir& c : canais) {
            inserir.bindValue(0, c.id);
            inserir.bindValue(1, texto(c.nome));
            inserir.bindValue(2, texto(c.handle));
            inserir.bindValue(3, desde);
            if (!inserir.exec()) {
                ++r.recusados;
                continue;
            }
            if (inserir.numRowsAffected() > 0) {
                ++r.novos;
                continue;
            }
            ++r.existentes;
            completar.bindValue(0, texto(c.nome));
            completar.bindValue(1, texto(c.handle));
            completar.bindValue(2, c.id);
            completar.exec();
        }
        escrita.confirmar();
    } catch (const Erro&) {
        return ResumoSeguir{0, 0, static_cast<int>(canais.size())};
    }
    return r;
}

bool deixarDeSeguir(QSqlDatabase bd, const QString& idCanal) {
    bool havia = false;
    const bool ok = tentar([&] {
        Transacao escrita(bd);
        executar(bd, u"DELETE FROM tb_feed WHERE feed_canal = ?"_s, {idCanal});
        QSqlQuery q = executar(bd, u"DELETE FROM tb_canais_seguidos WHERE canal_id = ?"_s, {idCanal});
        havia = q.numRowsAffected() > 0;
        escrita.confirmar();
    });
    return ok && havia;
}

bool segueCanal(QSqlDatabase bd, const QString& idCanal) {
    return executar(bd, u"SELECT 1 FROM tb_canais_seguidos WHERE canal_id = ?"_s, {idCanal}).next();
}

namespace {

const QString colunasCanal =
    u"c.canal_id, c.canal_nome, c.canal_handle, c.canal_desde, c.canal_atualizado, c.canal_resultado,"
    " c.canal_resultado_texto, c.canal_falhou,"
    " (SELECT count(*) FROM tb_feed f WHERE f.feed_canal = c.canal_id),"
    " (SELECT count(*) FROM tb_feed f WHERE f.feed_canal = c.canal_id AND f.feed_novo = 1)"_s;

CanalSeguido lerCanal(const QSqlQuery& q) {
    CanalSeguido c;
    c.id = q.value(0).toString();
    c.nome = q.value(1).toString();
    c.handle = q.value(2).toString();
    c.desde = horaFeed(q.value(3).toString());
    c.atualizado = horaFeed(q.value(4).toString());
    c.resultado = ResultadoCanal{q.value(5).toInt(), q.value(6).toString(), q.value(7).toInt() != 0};
    c.videos = q.value(8).toLongLong();
    c.novos = q.value(9).toLongLong();
    return c;
}

} // namespace

std::optional<CanalSeguido> lerCanalSeguido(QSqlDatabase bd, const QString& id) {
    QSqlQuery q = executar(
        bd, u"SELECT "_s + colunasCanal + u" FROM tb_canais_seguidos c WHERE c.canal_id = ?"_s, {id});
    if (!q.next())
        return std::nullopt;
    return lerCanal(q);
}

QList<CanalSeguido> listarCanaisSeguidos(QSqlDatabase bd) {
    QSqlQuery q =
        executar(bd, u"SELECT "_s + colunasCanal +
                         u" FROM tb_canais_seguidos c"
                         " ORDER BY lower(CASE WHEN c.canal_nome = '' THEN c.canal_id ELSE c.canal_nome END),"
                         " c.canal_codigo"_s);
    QList<CanalSeguido> canais;
    while (q.next())
        canais.append(lerCanal(q));
    return canais;
}

QStringList idsCanaisSeguidos(QSqlDatabase bd) {
    QSqlQuery q = executar(bd, u"SELECT canal_id FROM tb_canais_seguidos ORDER BY canal_codigo"_s);
    QStringList ids;
    while (q.next())
        ids.append(q.value(0).toString());
    return ids;
}

GravacaoFeed gravarFeedCanal(QSqlDatabase bd, const QString& idCanal, const QString& nome,
                             const QList<EntradaFeed>& entradas, const ResultadoCanal& resultado,
                             const QDateTime& agora) {
    GravacaoFeed g;
    Transacao escrita(bd);
    {
        QSqlQuery q =
            executar(bd, u"SELECT canal_atualizado FROM tb_canais_seguidos WHERE canal_id = ?"_s, {idCanal});
        if (!q.next()) {
            g.seguido = false;
            return g;
        }
        g.primeira = q.value(0).isNull();
    }
    const QString hora = textoHoraFeed(agora);
    QSqlQuery procurar(bd);
    QSqlQuery inserir(bd);
    QSqlQuery atualizar(bd);
    QSqlQuery limparPalavras(bd);
    if (!procurar.prepare(u"SELECT feed_codigo, feed_titulo, feed_publicado, feed_tipo FROM tb_feed"
                          " WHERE feed_video = ?"_s) ||
        !inserir.prepare(sqlInserirEntrada) ||
        !atualizar.prepare(
            u"UPDATE tb_feed SET feed_titulo = ?, feed_publicado = ?,"
            " feed_visualizacoes = coalesce(?, feed_visualizacoes),"
            " feed_duracao = coalesce(feed_duracao, ?), feed_tipo = ? WHERE feed_codigo = ?"_s) ||
        !limparPalavras.prepare(u"DELETE FROM tb_feed_palavras WHERE feed_codigo = ?"_s))
        throw Erro(procurar.lastError().text());
    const auto rodar = [](QSqlQuery& q) {
        if (!q.exec())
            throw Erro(q.lastError().text());
    };
    for (const EntradaFeed& e : entradas) {
        const QString publicado = textoHoraFeed(e.publicado.isValid() ? e.publicado : agora);
        procurar.bindValue(0, e.id);
        rodar(procurar);
        if (procurar.next()) {
            const qint64 codigo = procurar.value(0).toLongLong();
            const bool mudou =
                procurar.value(1).toString() != e.titulo || procurar.value(2).toString() != publicado;
            const TipoVideoFeed antes = tipoDe(procurar.value(3));
            procurar.finish();
            // The feed tells shorts only; a broadcast's kind comes from the lookups.
            const TipoVideoFeed tipo = e.tipo != TipoVideoFeed::normal ? e.tipo : antes;
            atualizar.bindValue(0, texto(e.titulo));
            atualizar.bindValue(1, publicado);
            atualizar.bindValue(2, opcional(e.visualizacoes));
            atualizar.bindValue(3, opcional(e.duracao));
            atualizar.bindValue(4, static_cast<int>(tipo));
            atualizar.bindValue(5, codigo);
            rodar(atualizar);
            if (mudou) {
                limparPalavras.bindValue(0, codigo);
                rodar(limparPalavras);
                gravarPalavras(bd, codigo, e.titulo, publicado);
            }
            ++g.conhecidos;
            continue;
        }
        procurar.finish();
        inserirEntrada(bd, inserir, idCanal, e, publicado, hora);
        g.novos.append(e.id);
    }
    executar(bd,
             u"UPDATE tb_canais_seguidos SET canal_nome = CASE WHEN ? = '' THEN canal_nome ELSE ? END,"
             " canal_atualizado = ?, canal_resultado = ?, canal_resultado_texto = ?, canal_falhou = ?"
             " WHERE canal_id = ?"_s,
             {texto(nome), texto(nome), hora, resultado.mensagem, texto(resultado.texto),
              resultado.falhou ? 1 : 0, idCanal});
    escrita.confirmar();
    return g;
}

GravacaoFeed gravarVideosAntigos(QSqlDatabase bd, const QString& idCanal, const QList<EntradaFeed>& entradas,
                                 const QDateTime& agora) {
    GravacaoFeed g;
    Transacao escrita(bd);
    if (!executar(bd, u"SELECT 1 FROM tb_canais_seguidos WHERE canal_id = ?"_s, {idCanal}).next()) {
        g.seguido = false;
        return g;
    }
    const QString hora = textoHoraFeed(agora);
    QSqlQuery procurar(bd);
    QSqlQuery completar(bd);
    QSqlQuery inserir(bd);
    if (!procurar.prepare(u"SELECT feed_publicado FROM tb_feed WHERE feed_video = ?"_s) ||
        !completar.prepare(
            u"UPDATE tb_feed SET feed_duracao = coalesce(feed_duracao, ?) WHERE feed_video = ?"_s) ||
        !inserir.prepare(sqlInserirEntrada))
        throw Erro(procurar.lastError().text() + completar.lastError().text() + inserir.lastError().text());
    const auto rodar = [](QSqlQuery& q) {
        if (!q.exec())
            throw Erro(q.lastError().text());
    };
    // The list goes newest first, and its dates are the day or "3 years ago" of the web: a video is put
    // no later than the one listed before it, so that the feed keeps the channel's own order.
    QDateTime anterior;
    for (const EntradaFeed& e : entradas) {
        procurar.bindValue(0, e.id);
        rodar(procurar);
        if (procurar.next()) {
            anterior = horaFeed(procurar.value(0).toString());
            procurar.finish();
            ++g.conhecidos;
            if (e.duracao) {
                completar.bindValue(0, *e.duracao);
                completar.bindValue(1, e.id);
                rodar(completar);
            }
            continue;
        }
        procurar.finish();
        QDateTime quando = e.publicado.isValid() ? e.publicado : agora;
        if (anterior.isValid() && quando >= anterior)
            quando = anterior.addSecs(-1);
        anterior = quando;
        const QString publicado = textoHoraFeed(quando);
        inserirEntrada(bd, inserir, idCanal, e, publicado, hora);
        g.novos.append(e.id);
    }
    escrita.confirmar();
    return g;
}

bool gravarFalhaCanal(QSqlDatabase bd, const QString& idCanal, const ResultadoCanal& resultado,
                      const QDateTime& agora) {
    return tentar([&] {
        executar(bd,
                 u"UPDATE tb_canais_seguidos SET canal_atualizado = ?, canal_resultado = ?,"
                 " canal_resultado_texto = ?, canal_falhou = 1 WHERE canal_id = ?"_s,
                 {textoHoraFeed(agora), resultado.mensagem, texto(resultado.texto), idCanal});
    });
}

QStringList idsSemDuracao(QSqlDatabase bd, int limite) {
    QSqlQuery q = executar(bd,
                           u"SELECT feed_video FROM tb_feed INDEXED BY ix_feed_sem_duracao"
                           " WHERE feed_duracao IS NULL AND (feed_consultas < ? OR feed_tipo IN (2, 3))"
                           " ORDER BY feed_publicado DESC, feed_codigo DESC LIMIT ?"_s,
                           {maximoConsultas, limite});
    QStringList ids;
    while (q.next())
        ids.append(q.value(0).toString());
    return ids;
}

bool gravarDuracoesFeed(QSqlDatabase bd, const QStringList& perguntados, const QList<DuracaoFeed>& achados) {
    return tentar([&] {
        Transacao escrita(bd);
        QSqlQuery contar(bd);
        QSqlQuery gravar(bd);
        if (!contar.prepare(
                u"UPDATE tb_feed SET feed_consultas = feed_consultas + 1 WHERE feed_video = ?"_s) ||
            !gravar.prepare(
                u"UPDATE tb_feed SET feed_duracao = ?,"
                " feed_tipo = CASE WHEN feed_tipo = 1 AND ? = 0 THEN 1 ELSE ? END WHERE feed_video = ?"_s))
            throw Erro(contar.lastError().text());
        for (const QString& id : perguntados) {
            contar.bindValue(0, id);
            if (!contar.exec())
                throw Erro(contar.lastError().text());
        }
        for (const DuracaoFeed& d : achados) {
            gravar.bindValue(0, opcional(d.duracao));
            gravar.bindValue(1, static_cast<int>(d.tipo));
            gravar.bindValue(2, static_cast<int>(d.tipo));
            gravar.bindValue(3, d.id);
            if (!gravar.exec())
                throw Erro(gravar.lastError().text());
        }
        escrita.confirmar();
    });
}

QList<LinhaFeed> listarPaginaFeed(QSqlDatabase bd, const FiltroFeed& filtro, int pagina) {
    ConsultaFeed c = consultaFeed(filtro);
    c.valores.append(entradasPorPaginaFeed);
    c.valores.append(static_cast<qint64>(std::max(1, pagina) - 1) * entradasPorPaginaFeed);
    // The page is found on the indexes alone (a row skipped there costs a fraction of one read); then its
    // 50 rows are read.
    const QString pagina50 =
        u"SELECT %1.feed_codigo AS codigo, %1.feed_publicado AS publicado FROM "_s.arg(c.ordem) + c.de +
        onde(c.condicoes) +
        u" ORDER BY %1.feed_publicado DESC, %1.feed_codigo DESC LIMIT ? OFFSET ?"_s.arg(c.ordem);
    QSqlQuery q = executar(bd,
                           u"SELECT "_s + colunasLinha + u" FROM ("_s + pagina50 +
                               u") pagina JOIN tb_feed f ON f.feed_codigo = pagina.codigo"
                               " LEFT JOIN tb_canais_seguidos c ON c.canal_id = f.feed_canal"
                               " ORDER BY pagina.publicado DESC, pagina.codigo DESC"_s,
                           c.valores);
    QList<LinhaFeed> linhas;
    while (q.next())
        linhas.append(lerLinhaFeed(q));
    return linhas;
}

qint64 contarFeed(QSqlDatabase bd, const FiltroFeed& filtro) {
    const ConsultaFeed c = consultaFeed(filtro);
    QSqlQuery q = executar(bd, u"SELECT count(*) FROM "_s + c.de + onde(c.condicoes), c.valores);
    return q.next() ? q.value(0).toLongLong() : 0;
}

std::optional<QString> vizinhoNoFeed(QSqlDatabase bd, const FiltroFeed& filtro, const QString& idVideo,
                                     int passo) {
    if (passo == 0)
        return std::nullopt;
    QSqlQuery chave =
        executar(bd, u"SELECT feed_publicado, feed_codigo FROM tb_feed WHERE feed_video = ?"_s, {idVideo});
    if (!chave.next())
        return std::nullopt;
    const QString publicado = chave.value(0).toString();
    const qint64 codigo = chave.value(1).toLongLong();
    ConsultaFeed c = consultaFeed(filtro);
    // Next is older (the list is newest first).
    const bool adiante = passo > 0;
    c.condicoes.append(
        u"(%1.feed_publicado, %1.feed_codigo) %2 (?, ?)"_s.arg(c.ordem, adiante ? u"<"_s : u">"_s));
    c.valores.append(publicado);
    c.valores.append(codigo);
    QSqlQuery q = executar(
        bd,
        u"SELECT v.feed_video FROM tb_feed v WHERE v.feed_codigo = (SELECT %1.feed_codigo FROM "_s.arg(
            c.ordem) +
            c.de + onde(c.condicoes) +
            u" ORDER BY %1.feed_publicado %2, %1.feed_codigo %2 LIMIT 1)"_s.arg(c.ordem, adiante ? u"DESC"_s
                                                                                                 : u"ASC"_s),
        c.valores);
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

bool marcarAssistido(QSqlDatabase bd, const QString& idVideo, const QDateTime& agora) {
    return tentar([&] {
        executar(bd,
                 u"INSERT INTO tb_assistidos (video_codigo, assistido_em) VALUES (?, ?)"
                 " ON CONFLICT (video_codigo) DO NOTHING"_s,
                 {idVideo, textoHoraFeed(agora)});
    });
}

qint64 marcarFeedAssistido(QSqlDatabase bd, const FiltroFeed& filtro, const QDateTime& agora) {
    qint64 marcados = -1;
    tentar([&] {
        // Only new ones: the feed's own rows are joined, whose videos are marked.
        FiltroFeed novos = filtro;
        novos.soNovos = true;
        ConsultaFeed c = consultaFeed(novos, true);
        QVariantList valores{textoHoraFeed(agora)};
        valores += c.valores;
        Transacao escrita(bd);
        QSqlQuery q = executar(
            bd,
            u"INSERT INTO tb_assistidos (video_codigo, assistido_em) SELECT f.feed_video, ? FROM "_s + c.de +
                onde(c.condicoes) + u" ON CONFLICT (video_codigo) DO NOTHING"_s,
            valores);
        marcados = q.numRowsAffected();
        escrita.confirmar();
    });
    return marcados;
}

void interno::refazerPalavrasFeed(const QSqlDatabase& bd) {
    const bool comMarcas =
        executar(bd, u"SELECT 1 FROM pragma_table_info('tb_feed_palavras') WHERE name = 'palavra_novo'"_s)
            .next();
    executar(bd, u"DELETE FROM tb_feed_palavras"_s);
    QSqlQuery q = executar(bd, u"SELECT feed_codigo, feed_titulo, feed_publicado FROM tb_feed"_s);
    while (q.next())
        gravarPalavras(bd, q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), comMarcas);
}

bool assistido(QSqlDatabase bd, const QString& idVideo) {
    return executar(bd, u"SELECT 1 FROM tb_assistidos WHERE video_codigo = ?"_s, {idVideo}).next();
}

} // namespace mirvane
