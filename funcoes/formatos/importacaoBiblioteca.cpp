#include "formatos/importacaoBiblioteca.h"

#include "base/textoJson.h"
#include "biblioteca/bancoDados.h"
#include "biblioteca/canaisSeguidos.h"
#include "youtube/registros.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <memory>

namespace mirvane {

using namespace Qt::StringLiterals;

namespace {

QString dataCurta(const QString& iso) {
    const QDate d = QDate::fromString(iso, Qt::ISODate);
    return d.isValid() ? QLocale().toString(d, formatoDataCurta()) : iso;
}

// The details of the untitled entries, asked in batches; a batch that fails leaves its videos as they
// were, and their ids go into naoConsultados.
QHash<QString, DetalhesVideo> consultarTitulos(const ResultadoImportacao& resultado,
                                               const ConsultaDetalhes& consulta,
                                               const std::function<void(int, int)>& andamento,
                                               QSet<QString>& naoConsultados) {
    QHash<QString, DetalhesVideo> achados;
    if (!consulta)
        return achados;
    QStringList pendentes;
    QSet<QString> vistos;
    for (const ListaImportada& l : resultado.listas)
        for (const EntradaImportada& e : l.entradas)
            if (e.titulo.isEmpty() && !vistos.contains(e.id)) {
                vistos.insert(e.id);
                pendentes.append(e.id);
            }
    const int total = static_cast<int>(pendentes.size());
    if (andamento && total > 0)
        andamento(0, total);
    for (qsizetype i = 0; i < pendentes.size(); i += loteConsultaDetalhes) {
        const QStringList lote = pendentes.mid(i, loteConsultaDetalhes);
        try {
            // Services that ask one video at a time count each, so a long list never seems to stand.
            const auto consultados = [&](int n) {
                if (andamento)
                    andamento(static_cast<int>(i) + std::min(n, static_cast<int>(lote.size())), total);
            };
            for (const DetalhesVideo& d : consulta(lote, consultados))
                if (vistos.contains(d.id) && !d.titulo.isEmpty())
                    achados.insert(d.id, d);
        } catch (const ErroCancelado&) {
            throw;
        } catch (const Erro&) {
            for (const QString& id : lote)
                naoConsultados.insert(id);
        }
        if (andamento)
            andamento(static_cast<int>(std::min<qsizetype>(i + loteConsultaDetalhes, total)), total);
    }
    return achados;
}

// A category name as the library compares them: letter case ignored, as its upper() does.
QString chaveCategoria(const QString& nome) {
    return nome.toUpper();
}

// The import's categories by name, read once from the library: a lookup that read the library's list
// for every list made 100,000 lists take an hour. A name met later is found or made by the library in one
// step (another copy of the program may have made it meanwhile, in another letter case too).
class MapaCategorias {
public:
    MapaCategorias(QSqlDatabase bd, qint64 biblioteca)
        : bd_(bd), biblioteca_(biblioteca), criacao_(bd, biblioteca) {
        // The first of the library's order, as categoriaImportacao finds it.
        for (const LinhaCategoria& c : listarCategorias(bd_, biblioteca_)) {
            const QString chave = chaveCategoria(c.nome);
            if (!codigos_.contains(chave))
                codigos_.insert(chave, c.codigo);
        }
    }

    // The category's code; 0 when it could not be created.
    qint64 codigo(const QString& nome) {
        const QString chave = chaveCategoria(nome);
        if (const auto it = codigos_.constFind(chave); it != codigos_.cend())
            return *it;
        const qint64 codigo = criacao_.criar(nome).codigo;
        if (codigo != 0)
            codigos_.insert(chave, codigo);
        return codigo;
    }

private:
    QSqlDatabase bd_;
    qint64 biblioteca_;
    QHash<QString, qint64> codigos_;
    CriacaoCategorias criacao_;
};

} // namespace

qint64 categoriaImportacao(QSqlDatabase bd, qint64 codigoBiblioteca, const QString& nome) {
    // Found or made in one step, since another import may be making it at the same time.
    return criarCategoria(bd, nome, codigoBiblioteca).codigo;
}

ResumoCanaisImportados seguirCanaisImportados(QSqlDatabase bd, const QList<CanalImportado>& canais,
                                              const QDateTime& agora) {
    ResumoCanaisImportados r;
    QList<CanalParaSeguir> seguir;
    QSet<QString> vistos;
    for (const CanalImportado& c : canais) {
        if (c.id.isEmpty()) {
            ++r.semId;
            continue;
        }
        if (vistos.contains(c.id))
            continue;
        vistos.insert(c.id);
        // A handle in the address is kept with the channel.
        const qsizetype arroba = c.endereco.indexOf(u"/@"_s);
        seguir.append(
            {c.id, c.nome, arroba < 0 ? QString() : c.endereco.mid(arroba + 1).section(u'/', 0, 0)});
    }
    const ResumoSeguir s = seguirCanais(bd, seguir, agora);
    r.novos = s.novos;
    r.existentes = s.existentes;
    r.recusados = s.recusados;
    return r;
}

ResumoArmazenamento armazenarImportacao(QSqlDatabase bd, const ResultadoImportacao& resultado,
                                        qint64 codigoBiblioteca, const QString& categoria,
                                        const QString& nomeSemNome, const ConsultaDetalhes& consulta,
                                        const std::function<void(int, int)>& andamento,
                                        const std::function<void(int, int)>& andamentoConsulta) {
    ResumoArmazenamento resumo;
    int total = 0;
    for (const ListaImportada& l : resultado.listas)
        total += static_cast<int>(l.entradas.size());
    QSet<QString> naoConsultados;
    QHash<QString, DetalhesVideo> achados;
    try {
        achados = consultarTitulos(resultado, consulta, andamentoConsulta, naoConsultados);
    } catch (const ErroCancelado&) {
        // Given up while the titles were looked up: nothing was stored yet.
        resumo.cancelado = true;
        return resumo;
    }
    if (!resultado.canais.isEmpty())
        resumo.canais = seguirCanaisImportados(bd, resultado.canais, QDateTime::currentDateTimeUtc());
    SerieVideos serie(bd);
    LoteEscrita lote(bd);
    MapaCategorias categorias(bd, codigoBiblioteca);
    QSet<qint64> escritas;
    int feitos = 0;
    // What the open transaction holds, counted in the summary once it is committed: the file may roll
    // it back when it refuses a write as a whole.
    ResumoArmazenamento pendente;
    QSet<qint64> escritasPendentes;
    int inicioPendente = 1;
    const auto juntarPendente = [&] {
        resumo.listas += pendente.listas;
        resumo.copiados += pendente.copiados;
        resumo.existentes += pendente.existentes;
        resumo.falhas += pendente.falhas;
        resumo.semTitulo += pendente.semTitulo;
        resumo.consultados += pendente.consultados;
        resumo.naoConsultados += pendente.naoConsultados;
        resumo.retomadas += pendente.retomadas;
        pendente = {};
        escritas.unite(escritasPendentes);
        escritasPendentes.clear();
        inicioPendente = feitos + 1;
    };
    // The file refused a write as a whole at the entry feitos: what the transaction held is kept when
    // it is still open and can be committed, else the storing ended at its first entry.
    const auto parar = [&](const ErroEscritaBloqueada& erro) {
        resumo.parada = erro.motivo();
        resumo.paradaEm = feitos;
        if (lote.aberta()) {
            try {
                lote.confirmar();
                juntarPendente();
                return;
            } catch (const Erro&) {
            }
        }
        lote.desfazer();
        resumo.paradaEm = inicioPendente;
    };
    const auto confirmarSeDevido = [&] {
        if (lote.confirmarSeDevido())
            juntarPendente();
    };
    try {
        for (const ListaImportada& lista : resultado.listas) {
            lote.abrir();
            // Names and titles past a wide margin over YouTube's limits are cut, whichever reader gave
            // them.
            QString nome = cortarTexto(!categoria.isEmpty() ? categoria : lista.nome.trimmed());
            if (nome.isEmpty())
                nome = nomeSemNome;
            const qint64 codigo = categorias.codigo(nome);
            if (codigo == 0)
                throw Erro(u"the category could not be created: "_s + nome);
            if (!escritas.contains(codigo) && !escritasPendentes.contains(codigo)) {
                escritasPendentes.insert(codigo);
                ++pendente.listas;
            }
            // Lists without entries still let the window handle its events.
            if (lista.entradas.isEmpty()) {
                confirmarSeDevido();
                if (andamento)
                    andamento(feitos, total);
            }
            for (const EntradaImportada& e : lista.entradas) {
                confirmarSeDevido();
                if (andamento)
                    andamento(feitos, total);
                ++feitos;
                lote.abrir();
                if (e.retomar > 0 && serie.gravarRetomar(e.id, e.retomar))
                    ++pendente.retomadas;
                if (serie.videoNaCategoria(e.id, codigo)) {
                    ++pendente.existentes;
                    continue;
                }
                LinhaVideo v;
                v.codigo = e.id;
                v.titulo = cortarTexto(e.titulo);
                v.canal = cortarTexto(e.canal);
                v.canalId = e.canalId;
                v.tempo = std::max<qint64>(0, e.duracao);
                v.data = dataCurta(e.data);
                v.descricao = e.descricao;
                v.tempoSalvo = e.tempoSalvo;
                v.categoria = codigo;
                if (v.titulo.isEmpty()) {
                    const auto achado = achados.constFind(e.id);
                    if (achado != achados.cend()) {
                        v.titulo = cortarTexto(achado->titulo);
                        if (v.canal.isEmpty())
                            v.canal = cortarTexto(achado->canal);
                        if (v.canalId.isEmpty())
                            v.canalId = achado->canalId;
                        if (e.duracao < 0)
                            v.tempo = achado->duracao == duracaoAoVivo || achado->duracao == duracaoAgendada
                                          ? achado->duracao
                                          : std::max<qint64>(0, achado->duracao);
                        if (e.data.isEmpty())
                            v.data = dataCurta(achado->data);
                    }
                }
                const bool semTitulo = v.titulo.isEmpty();
                const bool consultado = e.titulo.isEmpty() && !semTitulo;
                if (semTitulo)
                    v.titulo = e.id;
                if (serie.inserirVideo(v)) {
                    ++pendente.copiados;
                    if (semTitulo)
                        ++pendente.semTitulo;
                    if (semTitulo && naoConsultados.contains(e.id))
                        ++pendente.naoConsultados;
                    if (consultado)
                        ++pendente.consultados;
                } else
                    ++pendente.falhas;
            }
        }
        lote.confirmar();
        juntarPendente();
    } catch (const ErroEscritaBloqueada& erro) {
        parar(erro);
        return resumo;
    } catch (const ErroCancelado&) {
        // Given up while storing: what was stored stays.
        resumo.cancelado = true;
        try {
            lote.confirmar();
            juntarPendente();
        } catch (const ErroEscritaBloqueada& erro) {
            parar(erro);
        }
        return resumo;
    }
    if (andamento)
        andamento(feitos, total);
    return resumo;
}

} // namespace mirvane
